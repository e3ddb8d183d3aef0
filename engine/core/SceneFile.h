#pragma once
// Inside the scene loader and the dump: what the loader leaves on the objects it builds, so the
// dump can write a scene back the way its file was written (prefab instances as a reference and
// what differs, objects and components made by code left out).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace engine {

GameObject* FindByPathImpl(std::string_view path, bool includeInactive);

namespace detail {

// How paths written in one file read. In a prefab, a path that begins with the name of the
// prefab's root ("Explorer/Body") means the instance being built, wherever it was put and
// whatever it was called; every other path is read from the scene's roots.
struct PathScope {
  std::string rootName;  // empty: scene paths only
  Ref<GameObject> root;
};

GameObject* ResolvePath(const PathScope& scope, std::string_view path);

struct ObjectOrigin {
  // The root of the prefab instance the scene file wrote and this object was built for; null
  // when the file writes the object itself. An instance root points at itself.
  Ref<GameObject> instance;
  std::string prefab;  // on an instance root: the prefab's name
  // What the prefab makes of the object before the scene's own overrides.
  std::string name;
  bool active = true;
  Vector3 position{0, 0, 0};
  float rotation = 0;
  Vector3 scale{1, 1, 1};
};

struct ComponentOrigin {
  bool member = false;  // built by a prefab rather than written in the scene file itself
  // A member's values as the prefab files give them, each read as its own file's paths read.
  struct Value {
    std::string field;
    nlohmann::json value;
    PathScope scope;
  };
  std::vector<Value> values;
  bool enabled = true;
};

struct SceneFileAccess {
  static std::shared_ptr<const ObjectOrigin>& Origin(GameObject& g) { return g._origin; }
  static std::shared_ptr<const ComponentOrigin>& Origin(Component& c) { return c._origin; }
  static void SetActiveSelf(GameObject& g, bool active) { g._activeSelf = active; }
  static void SetEnabled(Behaviour& b, bool enabled) { b._enabled = enabled; }
  // An object in no scene, to host detached components.
  static std::unique_ptr<GameObject> Detached(std::string name) {
    auto g = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    g->_activeSelf = false;
    return g;
  }
};

// The scene's objects in the file format, as a person writes them.
nlohmann::json DumpScene(const Scene& scene);

}  // namespace detail
}  // namespace engine
