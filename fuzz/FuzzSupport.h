#pragma once
// What the game-level fuzz targets share: a clean engine for every case (as the unit tests
// begin theirs), a settings folder of the process's own, frames run the way the program runs
// them, and a child's hand (taps, keys, waits) drawn from a generator seeded by the case itself,
// so that a finding replays exactly from its input file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/Mutator.h"

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace kadiro::fuzz {

namespace fs = std::filesystem;

inline constexpr engine::Vector2 kScreen{1600, 900};

[[noreturn]] inline void Finding(std::string_view target, const std::string& what) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(target.size()), target.data(), what.c_str());
  std::abort();
}

// FNV-1a of the case: the seed of everything random in it.
inline std::uint64_t Seed(const std::uint8_t* data, size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

// splitmix64: the hand's own generator, apart from the game's engine::Random.
class Hand {
 public:
  explicit Hand(std::uint64_t seed) : _state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint64_t>(n)) : 0; }

 private:
  std::uint64_t _state;
};

// Byte mutations mostly break a JSON document, and a broken one never reaches the code behind the
// reader. Half the time a case that is JSON is bent as JSON instead (values of other kinds and
// sizes, elements dropped or repeated: the unit tests' damage), so mutations reach the loaders
// and the play; the other half, and for anything else, libFuzzer's own.
inline size_t JsonAwareMutate(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  if (seed % 2 == 0) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (!doc.is_discarded() && doc.is_structured() && !doc.empty()) {
      kadiro::test::Mutator m(seed);
      const std::string bent = m.JsonCase(doc);
      if (bent.size() <= maxSize) {
        std::memcpy(data, bent.data(), bent.size());
        return bent.size();
      }
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

// Headless, the mixer renders sound against the game clock all the same: at a low rate and in one
// channel it runs the same code for a sixth of the samples, and the cases run faster.
inline void QuietMixer() {
  engine::AudioDevice::Mixer().SetFormat(8000, 1);
}

// Every case: no objects, a clean log, clock and input, an empty settings store, the start hooks
// run as at program start, the UI at a phone-like landscape size.
inline void FreshRun(const fs::path& dataDir, std::uint64_t seed) {
  engine::SceneManager::UnloadAll();
  engine::Log::Clear();
  engine::Time::Reset();
  engine::Time::SetTimeScale(1);
  engine::Input::Reset();
  engine::Random::Seed(static_cast<std::uint32_t>(seed));
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  engine::Prefs::Open(dataDir);
  engine::StartHooks::RunAll();
  engine::UiSystem::Reset();
  engine::UiSystem::SetScreenSize(kScreen);
}

// Input first, then the UI's pointer step, then the moments, as the program runs a frame.
inline void Frames(int n, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < n; ++i) {
    engine::UiSystem::BeginFrame();
    engine::Runtime::StepFrame(dt);
    engine::Input::BeginFrame();
  }
}

inline void Tap(engine::Vector2 px) {
  engine::Input::SetMousePosition(px);
  engine::Input::SetMouseButton(0, true);
  Frames(1);
  engine::Input::SetMouseButton(0, false);
  Frames(1);
}

// The centres of the buttons a child could see now; `skip` names one to leave out.
inline std::vector<engine::Vector2> VisibleButtons(std::string_view skip = {}) {
  engine::UiSystem::Layout();
  std::vector<engine::Vector2> out;
  engine::SceneManager::ForEachObject(
      [&](engine::GameObject& g) {
        if (!g.ActiveInHierarchy() || g.IsDestroying() || (!skip.empty() && g.Name() == skip))
          return;
        auto* b = g.GetComponent<engine::Button>();
        auto* rt = g.GetComponent<engine::RectTransform>();
        if (!b || !b->enabled() || !rt) return;
        engine::Rect r = rt->ScreenRect();
        if (r.width <= 0 || r.height <= 0 || engine::CanvasGroup::For(g).alpha <= 0) return;
        out.push_back(r.Center());
      },
      false);
  return out;
}

// One move of a child: a tap on a control or anywhere, a key pressed or held, or a wait.
inline void Move(Hand& hand, std::string_view skipButton = {}) {
  static const engine::Key keys[] = {engine::Key::Left,   engine::Key::Right, engine::Key::Up,
                                     engine::Key::Down,   engine::Key::E,     engine::Key::Space,
                                     engine::Key::Escape, engine::Key::F,     engine::Key::Return};
  const int roll = hand.Below(100);
  if (roll < 45) {
    const auto buttons = VisibleButtons(skipButton);
    if (!buttons.empty()) {
      Tap(buttons[static_cast<size_t>(hand.Below(static_cast<int>(buttons.size())))]);
      return;
    }
  }
  if (roll < 60) {
    Tap({static_cast<float>(hand.Below(static_cast<int>(kScreen.x))),
         static_cast<float>(hand.Below(static_cast<int>(kScreen.y)))});
  } else if (roll < 85) {
    const engine::Key k = keys[hand.Below(static_cast<int>(std::size(keys)))];
    engine::Input::SetKey(k, true);
    Frames(1 + hand.Below(30));
    engine::Input::SetKey(k, false);
    Frames(1);
  } else {
    Frames(1 + hand.Below(90));
  }
}

// An exception caught by the engine's guard: survivable, but a fault of the code that threw.
// The guard's line begins so; other lines may quote the input, which can hold the same words.
inline const engine::LogLine* LoggedException() {
  for (const auto& l : engine::Log::Lines())
    if (l.text.starts_with("[Engine] Exception in ")) return &l;
  return nullptr;
}

}  // namespace kadiro::fuzz
