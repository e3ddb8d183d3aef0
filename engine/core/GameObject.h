#pragma once
// Game objects: a name, an active flag, a transform, a parent and children, and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;
class GameObject;
namespace detail {
struct ObjectOrigin;
struct SceneFileAccess;
}  // namespace detail

// Position, rotation about the view axis (degrees) and scale, relative to the parent.
class Transform {
 public:
  Vector3 localPosition{0, 0, 0};
  float localRotation = 0;  // degrees, counter-clockwise
  Vector3 localScale{1, 1, 1};

  GameObject& gameObject() const { return *_owner; }
  Transform* Parent() const;

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 LossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  friend class GameObject;
  GameObject* _owner = nullptr;
};

class GameObject final : public Object {
 public:
  // Creates an object under `parent`, or as a root of the active scene. The scene or the parent
  // owns it; keep a Ref, not the pointer, across frames.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Destruction waits for the end of the frame; then every Ref to the object and its
  // components reads null.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // The first active object with this name, or the object at this path ("Canvas/Panel").
  static GameObject* Find(std::string_view nameOrPath);

  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // Names from the root joined by "/".
  std::string Path() const;

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroying() const { return _destroying; }

  GameObject* Parent() const { return _parent; }
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  size_t ChildCount() const { return _children.size(); }
  GameObject* Child(size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
  // A descendant by relative path ("Content/Choices/Opt").
  GameObject* FindChild(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  Scene* GetScene() const { return _scene; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&out](T* t) { out.push_back(t); });
    return out;
  }
  // GetComponents without building a list, for walks that visit every node every frame.
  template <class T, class F>
  void ForEachComponent(F&& fn) const {
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentCast<T>(c.get())) fn(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    ForEachComponent<T>([&out](T* t) { out.push_back(t); });
    for (auto& ch : _children) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_parent)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Adds a component by its registered type name; null for an unknown name.
  Component* AddComponentByName(const std::string& typeName);

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Runtime;
  friend struct detail::SceneFileAccess;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c);
  void Activate();    // the object became active in the hierarchy
  void Deactivate();  // the object stopped being active in the hierarchy
  std::vector<Ref<GameObject>> ChildrenNow() const;  // the children as they are at this moment
  std::unique_ptr<GameObject> DetachFromOwner();

  std::string _name;
  Transform _transform;
  bool _activeSelf = true;
  bool _destroying = false;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  // Where a scene file wrote the object; null for one made by code.
  std::shared_ptr<const detail::ObjectOrigin> _origin;
};

inline Transform& Component::transform() const { return _gameObject->transform(); }
template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

// References in scene fields are paths: "Canvas/Card" for an object, and for a component the
// path of its object (the object's first component of that type is taken).
template <class T>
struct FieldTraits<Ref<T>> {
  static nlohmann::json Save(const Ref<T>& r) {
    T* p = r.Get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return p->Path();
    else return p->gameObject().Path();
  }
  static bool Load(const nlohmann::json& j, Ref<T>& r, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      r = nullptr;
      return true;
    }
    if (!j.is_string()) return false;
    std::string path = j.get<std::string>();
    ctx.Defer([&r, path, &ctx]() -> std::string {
      GameObject* g = ctx.FindObject(path);
      if (!g) return "broken reference '" + path + "'";
      if constexpr (std::is_same_v<T, GameObject>) {
        r = g;
      } else {
        T* c = g->GetComponent<T>();
        if (!c) return "broken reference '" + path + "' (no such component there)";
        r = c;
      }
      return "";
    });
    return true;
  }
};

// Component types register once by name so scenes can create them:
//   ENGINE_COMPONENT(MissionScreen);   // at namespace scope in MissionScreen.cpp
class ComponentRegistry {
 public:
  using Factory = Component* (*)(GameObject&);
  using DetachedFactory = std::unique_ptr<Component> (*)();
  static void Register(const std::string& name, std::type_index type, Factory factory,
                       DetachedFactory detached);
  static Component* Create(const std::string& name, GameObject& on);
  // A fresh component that is on no object's list and never wakes: what a type's fields are
  // before anything sets them. `host` answers gameObject() while it lives. Null for an unknown name.
  static std::unique_ptr<Component> CreateDetached(const std::string& name, GameObject& host);
  static bool Has(const std::string& name);
  static const std::string& NameOf(const Component& c);
  static std::vector<std::string> Names();

  template <class T>
  struct Registrar {
    explicit Registrar(const char* name) {
      Register(
          name, typeid(T), [](GameObject& g) -> Component* { return g.AddComponent<T>(); },
          []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
  };
};

// The first component of type T on an active object in the loaded scenes (survivors included).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#define ENGINE_COMPONENT_CONCAT2(a, b) a##b
#define ENGINE_COMPONENT_CONCAT(a, b) ENGINE_COMPONENT_CONCAT2(a, b)
#define ENGINE_COMPONENT(T)                                             \
  static ::engine::ComponentRegistry::Registrar<T> ENGINE_COMPONENT_CONCAT( \
      _engine_component_, __LINE__)(#T)

#include "engine/core/Scene.h"
