/*
 * Keeps two monotonic timestamps per moment, the first and the latest, in file-level arrays that
 * start at zero. Mark fills both from a single clock read, and the accessors answer 0 for a moment
 * outside the enum's range, just as for one never marked.
 */
#include "engine/core/StartClock.h"

#include <ctime>

namespace engine {
namespace {
std::int64_t g_first[StartClock::kCount] = {};
std::int64_t g_last[StartClock::kCount] = {};
}  // namespace

std::int64_t StartClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void StartClock::Mark(Moment m) {
  if (m < 0 || m >= kCount) return;
  const std::int64_t now = Now();
  // Zero doubles as the unmarked state, so a second scene load keeps the first time and moves only
  // the latest.
  if (!g_first[m]) g_first[m] = now;
  g_last[m] = now;
}

std::int64_t StartClock::First(Moment m) {
  return m >= 0 && m < kCount ? g_first[m] : 0;
}
std::int64_t StartClock::Last(Moment m) {
  return m >= 0 && m < kCount ? g_last[m] : 0;
}

const char* StartClock::Name(Moment m) {
  switch (m) {
    case kMain:
      return "main";
    case kVideo:
      return "video";
    case kWindow:
      return "window";
    case kAudio:
      return "audio";
    case kSceneBegin:
      return "scene-begin";
    case kSceneEnd:
      return "scene-end";
    case kPresentBegin:
      return "present-begin";
    case kPresentEnd:
      return "present-end";
    default:
      return "?";
  }
}

}  // namespace engine
