#pragma once
// The local date and time of day, for things a person reads (a file named after the moment it
// was made). Automation and tests can hold the clock at a moment of their choosing so that such
// names are known in advance.
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class WallClock {
 public:
  // The moment the clock is held at, else the system's local time.
  static LocalDateTime Now();
  // Holds the clock at `at`; false (and nothing changes) for a date or time that does not exist.
  static bool Hold(const LocalDateTime& at);
  // Back to the system's local time. A start hook.
  static void Release();
  static bool Held();

  // "YYYY-MM-DD HH:MM:SS", every field of its full width and a real date and time.
  static bool Parse(std::string_view text, LocalDateTime& out);
  static bool Valid(const LocalDateTime& t);
  // "yyyyMMdd_HHmmss".
  static std::string Stamp(const LocalDateTime& t);
};

}  // namespace engine
