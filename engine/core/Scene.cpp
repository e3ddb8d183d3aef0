#include "engine/core/Scene.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"
#include "engine/core/StartClock.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
struct SceneState {
  std::unique_ptr<Scene> active = std::make_unique<Scene>("");
  std::unique_ptr<Scene> survivors = std::make_unique<Scene>("DontDestroyOnLoad");
  // Empty while no load waits. ValidSceneName refuses empty names, so the two cases cannot be
  // confused.
  std::string pending;
  Event<const std::string&> loaded;
};
SceneState& S() {
  static SceneState s;
  return s;
}

// Allows 1 to 64 letters, digits, '_' and '-'. Without slashes or dots a name cannot lead out of
// the Scenes folder: "Level-2" passes, "../Level" does not.
bool ValidSceneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // The cast to unsigned char is needed because isalnum is undefined for negative values, which
  // plain char may hold.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Destroys every root of a scene. An OnDestroy may make new roots there (the scene is still the
// active one while it goes); they go too, so nothing of the old scene outlives it unannounced.
void DestroyRoots(std::vector<std::unique_ptr<GameObject>>& roots) {
  for (int round = 0; round < 8 && !roots.empty(); ++round) {
    // Works from weak handles, since DestroyNow takes the root out of `roots` and an OnDestroy may
    // take others with it.
    std::vector<Ref<GameObject>> now;
    for (auto& r : roots) now.emplace_back(r.get());
    for (auto& r : now)
      if (GameObject* g = r.Get()) Runtime::DestroyNow(g);
  }
}

// An object that is being destroyed hides its whole subtree, and so does an inactive one unless
// includeInactive is set.
void ForEachIn(GameObject& g, const std::function<void(GameObject&)>& fn, bool includeInactive) {
  if (g.IsDestroying()) return;
  if (!includeInactive && !g.ActiveSelf()) return;
  fn(g);
  // By index with the size read again, so `fn` may add children during the walk.
  for (size_t i = 0; i < g.Children().size(); ++i) ForEachIn(*g.Children()[i], fn, includeInactive);
}
}  // namespace

bool SceneManager::CanLoad(std::string_view name) {
  if (!ValidSceneName(name)) return false;
  return Resources::Find("Scenes/" + std::string(name), {".json"}).has_value();
}

// The current scene stays until the end of the frame. If several loads are asked for before then,
// the last valid one wins; a refused name leaves an earlier request in place.
void SceneManager::Load(std::string name) {
  if (!CanLoad(name)) {
    Log::Error("[Engine] Scene '" + name + "' cannot be loaded");
    return;
  }
  S().pending = std::move(name);
}

bool SceneManager::LoadPending() { return !S().pending.empty(); }
const std::string& SceneManager::PendingName() { return S().pending; }

void SceneManager::ProcessPendingLoad() {
  if (S().pending.empty()) return;
  std::string name = std::move(S().pending);
  // Cleared before loading, so a Load requested by the old scene's OnDestroy or by the new objects
  // is kept for the next frame. The explicit clear is needed because a moved-from string has no
  // guaranteed content.
  S().pending.clear();
  LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
  StartClock::Mark(StartClock::kSceneBegin);
  const std::string label = "Scenes/" + name + ".json";
  if (!ValidSceneName(name)) {
    Log::Error("[Engine] Scene '" + name + "' cannot be loaded");
    return false;
  }
  auto text = Resources::LoadText("Scenes/" + name);
  if (!text) {
    Log::Error("[Engine] Missing scene " + label);
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("[Engine] " + label + ": not a readable scene file");
    return false;
  }
  LoadFromJson(doc, name, label);
  return true;
}

// Takes the ordinary path with an empty object list, so the old scene is destroyed and SceneLoaded
// still fires.
void SceneManager::LoadEmpty(const std::string& name) {
  LoadFromJson(nlohmann::json::object({{"objects", nlohmann::json::array()}}), name, name);
}

void SceneManager::LoadFromJson(const nlohmann::json& scene, const std::string& name,
                                const std::string& fileLabel) {
  auto& s = S();
  // The old scene goes first, so the new one's objects never meet the old ones.
  DestroyRoots(s.active->_roots);
  s.active = std::make_unique<Scene>(name);
  Instantiate(scene, fileLabel);
  // What only the old scene used goes now; what both use was taken again by the new one.
  Resources::ReleaseUnused();
  s.loaded.Invoke(name);
  StartClock::Mark(StartClock::kSceneEnd);
}

nlohmann::json SceneManager::Dump() { return detail::DumpScene(*S().active); }

const std::string& SceneManager::ActiveSceneName() { return S().active->Name(); }
Scene& SceneManager::ActiveScene() { return *S().active; }
Scene& SceneManager::SurvivorScene() { return *S().survivors; }
Event<const std::string&>& SceneManager::SceneLoaded() { return S().loaded; }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->Parent()) object = object->Parent();  // only whole trees survive
  auto& s = S();
  if (object->_scene == s.survivors.get()) return;
  auto& roots = object->_scene->_roots;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() != object) continue;
    // Ownership is taken before the erase, which would otherwise free the tree.
    auto owned = std::move(*it);
    roots.erase(it);
    // The whole tree has to change scene, as each object stores its own scene pointer.
    std::function<void(GameObject&)> set = [&](GameObject& g) {
      g._scene = s.survivors.get();
      for (auto& ch : g._children) set(*ch);
    };
    set(*owned);
    s.survivors->_roots.push_back(std::move(owned));
    return;
  }
}

// Visits the active scene first, then the survivors. `fn` may add roots, but must not replace the
// active scene directly, as that frees the Scene being walked.
void SceneManager::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  auto& s = S();
  for (Scene* sc : {s.active.get(), s.survivors.get()})
    for (size_t i = 0; i < sc->_roots.size(); ++i) ForEachIn(*sc->_roots[i], fn, includeInactive);
}

void SceneManager::UnloadAll() {
  auto& s = S();
  // A load still waiting would otherwise run inside EndFrame below and build a scene that is
  // then thrown away unannounced.
  s.pending.clear();
  for (Scene* sc : {s.active.get(), s.survivors.get()}) DestroyRoots(sc->_roots);
  s.pending.clear();  // asked for by an OnDestroy just now
  // Frees what was still queued for destruction and drops the finished tasks. With no load pending
  // it builds nothing new.
  Runtime::EndFrame();
  s.active = std::make_unique<Scene>("");
  s.pending.clear();
}

}  // namespace engine
