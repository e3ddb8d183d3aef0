#pragma once
// The engine log: every line is kept (tests assert on exact messages) and echoed to stderr.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static const std::vector<LogLine>& Lines();
  // True when some line contains `fragment`.
  static bool Contains(std::string_view fragment);
  // How many lines are exactly `text`.
  static int Count(std::string_view text);
  static int Count(LogLevel level, std::string_view text);
  static void Clear();
  // Whether lines are also written to stderr (on by default; tests turn it off).
  static void SetEcho(bool echo);
};

}  // namespace engine
