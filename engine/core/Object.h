#pragma once
// Base of everything that lives in a scene, and the weak handle that points at it safely.
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct Anchor {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object() : _anchor(std::make_shared<detail::Anchor>()) {}
  virtual ~Object() { _anchor->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return _anchor->alive; }
  const std::shared_ptr<detail::Anchor>& AnchorHandle() const { return _anchor; }

 protected:
  void MarkDead() { _anchor->alive = false; }

 private:
  std::shared_ptr<detail::Anchor> _anchor;
};

// A weak handle: reads as null once its target is destroyed. A component keeps these, never raw
// pointers, for anything it holds across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : _ptr(p), _anchor(p ? p->AnchorHandle() : nullptr) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}  // NOLINT

  T* Get() const { return (_anchor && _anchor->alive) ? _ptr : nullptr; }
  T* operator->() const {
    T* p = Get();
    if (!p) throw std::runtime_error("use of a destroyed or missing object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() {
    _ptr = nullptr;
    _anchor.reset();
  }

 private:
  T* _ptr = nullptr;
  std::shared_ptr<detail::Anchor> _anchor;
};

}  // namespace engine
