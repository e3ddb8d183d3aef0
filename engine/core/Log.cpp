/*
 * Stores log lines in one process-wide list and, while echo is on, prints them to stderr. The
 * level helpers all pass through Write, and the queries scan the stored list, so they see only
 * lines not yet trimmed or cleared.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogStore {
  std::vector<LogLine> lines;
  bool echo = true;
};
LogStore& Store() {
  static LogStore store;
  return store;
}
// A run that logs in a loop must not grow without bound; old lines go first.
constexpr size_t kMaxLines = 20000;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = Store();
  // At 20000 lines the oldest 10000 go in one step, so the cost of shifting the vector is paid
  // rarely rather than on each write.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back({level, std::string(text)});
  if (s.echo) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
}

const std::vector<LogLine>& Log::Lines() { return Store().lines; }

bool Log::Contains(std::string_view fragment) {
  for (const auto& l : Store().lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Compares whole lines without the printed tag, unlike Contains, which accepts a part.
int Log::Count(std::string_view text) {
  int n = 0;
  for (const auto& l : Store().lines) n += l.text == text ? 1 : 0;
  return n;
}

int Log::Count(LogLevel level, std::string_view text) {
  int n = 0;
  for (const auto& l : Store().lines) n += (l.level == level && l.text == text) ? 1 : 0;
  return n;
}

void Log::Clear() { Store().lines.clear(); }
void Log::SetEcho(bool echo) { Store().echo = echo; }

}  // namespace engine
