// The scene loader on any scene file: it builds what it can (shipped prefabs and every component
// type are there to be named), the scene then plays a second of frames under a child's hand,
// and the scene as written back is a fixed point: loaded again, it writes back the same. No
// crash, no undefined behaviour, no exception escaping or caught by the engine's guard.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"

namespace {

using namespace kadiro::fuzz;
constexpr std::string_view kTarget = "fuzz_scene";

// Builds the scene from `doc` and answers it as written back before any component woke (what
// components do from then on is play, not file).
nlohmann::json LoadAndDump(const nlohmann::json& doc) {
  engine::Runtime::BeginLoading();
  engine::SceneManager::LoadFromJson(doc, "Fuzz", "Scenes/Fuzz.json");
  nlohmann::json dumped = engine::SceneManager::Dump();
  std::vector<engine::GameObject*> all;
  engine::SceneManager::ForEachObject([&](engine::GameObject& g) { all.push_back(&g); }, true);
  engine::Runtime::EndLoading(all);
  return dumped;
}

std::string Shown(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 4000);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
  return JsonAwareMutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  QuietMixer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // As the loader reads a scene file: comments allowed, anything but an object refused.
  const nlohmann::json doc =
      nlohmann::json::parse(data, data + size, nullptr, false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.is_object()) return 0;
  static const fs::path dataDir = OwnFolder("scene");
  const std::uint64_t seed = Seed(data, size);
  FreshRun(dataDir, seed);
  Hand hand(seed);

  const nlohmann::json first = LoadAndDump(doc);
  for (int i = 0; i < 12; ++i) Move(hand);
  if (const auto* l = LoggedException()) Finding(kTarget, l->text);

  engine::Log::Clear();
  const nlohmann::json second = LoadAndDump(first);
  if (second != first)
    Finding(kTarget, "written back and read again, the scene writes back otherwise:\n" +
                         Shown(first) + "\n---\n" + Shown(second) + "\n--- difference:\n" +
                         Shown(nlohmann::json::diff(first, second)));
  Frames(3);
  if (const auto* l = LoggedException()) Finding(kTarget, l->text);
  engine::SceneManager::UnloadAll();
  return 0;
}
