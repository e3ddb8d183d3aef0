#pragma once
// Components live on game objects; behaviours are components that receive the engine's moments.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Component;

namespace detail {
struct ComponentOrigin;
struct SceneFileAccess;
// Every type a lookup asks for gets a small number the first time it is asked for (-1 once
// they run out); a component remembers per number whether it is of that type, so the walks
// that visit every node every frame do not search the class hierarchy again and again.
int NextComponentQuerySlot();
template <class T>
int ComponentQuerySlot() {
  static const int slot = NextComponentQuerySlot();
  return slot;
}
}  // namespace detail

// `c` as a T (a component class, a base class or an interface it implements), or null: what
// dynamic_cast answers, remembered on the component.
template <class T>
T* ComponentCast(Component* c);

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  // The registered type name ("" for types never registered).
  const std::string& TypeName() const;

  // Declares the public fields that scenes set. Override it once per class.
  virtual void VisitFields(FieldVisitor&) {}

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Behaviour;
  friend class SceneManager;
  friend class ComponentRegistry;
  friend struct detail::SceneFileAccess;
  template <class T>
  friend T* ComponentCast(Component* c);
  GameObject* _gameObject = nullptr;
  // Where a scene file wrote the component; null for one added by code.
  std::shared_ptr<const detail::ComponentOrigin> _origin;
  bool _awoken = false;
  bool _destroyed = false;
  // Per query slot: whether the answer is known, and whether it is yes. A component never
  // changes type, so what is learnt here stays true for its whole life.
  static constexpr int kQueryWords = 2;
  std::uint64_t _castKnown[kQueryWords] = {};
  std::uint64_t _castIs[kQueryWords] = {};
};

template <class T>
T* ComponentCast(Component* c) {
  const int slot = detail::ComponentQuerySlot<T>();
  if (slot < 0 || slot >= Component::kQueryWords * 64) return dynamic_cast<T*>(c);
  const int word = slot / 64;
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  if (c->_castKnown[word] & bit) {
    if (!(c->_castIs[word] & bit)) return nullptr;
    // Known to be a T: a plain downcast when the language allows one (not for interfaces
    // beside Component, nor through a virtual base).
    if constexpr (requires(Component* p) { static_cast<T*>(p); }) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  T* t = dynamic_cast<T*>(c);
  c->_castKnown[word] |= bit;
  if (t) c->_castIs[word] |= bit;
  return t;
}

class Behaviour : public Component {
 public:
  // The moments, in the order a frame calls them. Awake comes the first time the object is
  // active, OnEnable each time it becomes active and enabled, Start once before the first
  // Update, FixedUpdate at every 0.02 s physics step the frame's game time needs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle& handle);
  void StopAllTasks();

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SceneManager;
  friend struct detail::SceneFileAccess;
  bool _enabled = true;
  bool _started = false;
  bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine
