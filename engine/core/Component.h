#pragma once
// Components live on game objects; behaviours are components that receive the engine's moments.
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;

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
  GameObject* _gameObject = nullptr;
  bool _awoken = false;
  bool _destroyed = false;
};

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
  bool _enabled = true;
  bool _started = false;
  bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine
