/*
 * Supplies the local date and time from one of two sources: a held moment if one is set, otherwise
 * the system clock. Hold and Parse both go through Valid, so text that parses can also be held.
 * The held value is shared by the whole process until Release drops it.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/core/StartHooks.h"

namespace engine {

namespace {
// The function-local static is built on first use, so it is ready even for a call made during
// another file's static set-up.
std::optional<LocalDateTime>& HeldAt() {
  static std::optional<LocalDateTime> at;
  return at;
}

bool Leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table directly, so it must be 1 to 12; Valid checks that before it calls
// here.
int DaysIn(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : days[m - 1];
}

// A field of exactly `width` decimal digits at `pos`.
bool Digits(std::string_view s, size_t pos, size_t width, int& out) {
  if (pos + width > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}
}  // namespace

ENGINE_START_HOOK(WallClock::Release);

LocalDateTime WallClock::Now() {
  if (HeldAt()) return *HeldAt();
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool WallClock::Hold(const LocalDateTime& at) {
  if (!Valid(at)) return false;
  HeldAt() = at;
  return true;
}

void WallClock::Release() {
  HeldAt().reset();
}

bool WallClock::Held() {
  return HeldAt().has_value();
}

bool WallClock::Valid(const LocalDateTime& t) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
  if (t.day < 1 || t.day > DaysIn(t.year, t.month)) return false;
  // 60 is the leap second a local clock may show.
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 60;
}

bool WallClock::Parse(std::string_view s, LocalDateTime& out) {
  // The length test comes first and keeps the separator indexes in range.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return false;
  // Fields are gathered in a local, so a failed parse leaves the caller's value untouched.
  LocalDateTime t;
  if (!Digits(s, 0, 4, t.year) || !Digits(s, 5, 2, t.month) || !Digits(s, 8, 2, t.day) ||
      !Digits(s, 11, 2, t.hour) || !Digits(s, 14, 2, t.minute) || !Digits(s, 17, 2, t.second))
    return false;
  if (!Valid(t)) return false;
  out = t;
  return true;
}

// 2024-03-05 07:08:09 becomes 20240305_070809.
std::string WallClock::Stamp(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

}  // namespace engine
