#pragma once
// Scenes by name, loaded from "Scenes/NAME.json" under the assets folder.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  const std::string& Name() const { return _name; }
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }

 private:
  friend class GameObject;
  friend class SceneManager;
  std::string _name;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

class SceneManager {
 public:
  // Whether a scene of this name ships with the game.
  static bool CanLoad(std::string_view name);
  // Loads at the end of the current frame: the old scene's objects are destroyed, except the
  // survivors, and the new scene's objects are created. Unknown names are logged and ignored.
  static void Load(std::string name);
  // Loads at once (start-up, tests). False when the file is missing or unreadable.
  static bool LoadNow(const std::string& name);
  // Replaces the scene with one built from JSON (the same format as the files).
  static void LoadFromJson(const nlohmann::json& scene, const std::string& name,
                           const std::string& fileLabel);
  // A scene that is just code: an empty scene with this name.
  static void LoadEmpty(const std::string& name);
  // The scene as data, in the file format, as a person writes it: objects in hierarchy order,
  // only fields that differ from a fresh component's, prefab instances as their reference and
  // what differs from the prefab; objects and components made by code are left out.
  static nlohmann::json Dump();
  // Instantiates the objects of a scene document into the active scene without unloading it.
  static void Instantiate(const nlohmann::json& scene, const std::string& fileLabel);
  // Builds "Prefabs/NAME.json" under `parent` (a root when null), as code does at run time: a
  // dump leaves it out. Null, logged, when the prefab is missing.
  static GameObject* InstantiatePrefab(const std::string& name, GameObject* parent = nullptr);

  static const std::string& ActiveSceneName();
  static Scene& ActiveScene();
  static Scene& SurvivorScene();
  static bool LoadPending();
  static const std::string& PendingName();

  // Raised after a scene's objects exist and have awoken, before their first Start.
  static Event<const std::string&>& SceneLoaded();

  // The object (a root) moves to the survivors and outlives scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  // Every object of the active scene and the survivors, parents before children.
  static void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive);

  // Called by the frame loop at the end of a frame.
  static void ProcessPendingLoad();
  // Destroys everything, survivors too (between tests, at quit).
  static void UnloadAll();
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  SceneManager::ForEachObject(
      [&](GameObject& g) {
        if (!found) found = g.GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  SceneManager::ForEachObject(
      [&](GameObject& g) {
        for (auto* c : g.GetComponents<T>()) out.push_back(c);
      },
      includeInactive);
  return out;
}

}  // namespace engine
