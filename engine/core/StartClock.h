#pragma once
// Moments of the program's start and of each scene load, as `--measure-start` reads them. A
// mark is one clock read, so every build keeps them.
#include <cstdint>

namespace engine {

class StartClock {
 public:
  enum Moment {
    kMain,          // main() entered: the exec, the dynamic linking and static set-up are behind
    kVideo,         // SDL's video subsystem is up
    kWindow,        // the window and its drawing context exist
    kAudio,         // the sound device is open, or the silent clock has taken over
    kSceneBegin,    // a scene starts loading
    kSceneEnd,      // ... and is built
    kPresentBegin,  // a drawn frame is handed to the display
    kPresentEnd,    // ... and the display has it
    kCount
  };
  // Records now for this moment: the first time is kept apart from the latest.
  static void Mark(Moment m);
  // CLOCK_MONOTONIC nanoseconds of the first and the latest mark; 0 when never marked.
  static std::int64_t First(Moment m);
  static std::int64_t Last(Moment m);
  static std::int64_t Now();
  static const char* Name(Moment m);
};

}  // namespace engine
