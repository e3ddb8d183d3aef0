#pragma once
// Scene fields: a component declares its public fields once, in VisitFields, and the same list
// serves loading a scene, checking it and writing it back.
//
//   void VisitFields(engine::FieldVisitor& v) override {
//     v.Field("speed", speed);
//     v.Field("target", target);   // engine::Ref<GameObject> or Ref<SomeComponent>: a path
//   }
//
// A value type takes part by a FieldTraits<T> specialisation with
//   static nlohmann::json Save(const T&);
//   static bool Load(const nlohmann::json&, T&, FieldContext&);   // false: wrong kind, value kept
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

// What a field's loader may ask of the scene being loaded.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The object at a path of names joined by "/" (from a root; "#N" picks the N-th match).
  virtual GameObject* FindObject(std::string_view path) = 0;
  // Runs `resolve` once every object of the scene exists; it answers an error text or "".
  virtual void Defer(std::function<std::string()> resolve) = 0;
};

template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
// Floats are written in their shortest form so a scene read and written back is unchanged.
inline nlohmann::json FloatJson(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return nlohmann::json(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static nlohmann::json Save(const bool& v) { return v; }
  static bool Load(const nlohmann::json& j, bool& v, FieldContext&) {
    if (j.is_boolean()) { v = j.get<bool>(); return true; }
    if (j.is_number_integer()) { v = j.get<long long>() != 0; return true; }
    return false;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static nlohmann::json Save(const T& v) { return v; }
  static bool Load(const nlohmann::json& j, T& v, FieldContext&) {
    if (j.is_number_integer()) { v = static_cast<T>(j.get<long long>()); return true; }
    if (j.is_number_float()) {
      // Only whole values the type holds: converting any other double to it is undefined.
      static const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
      double d = j.get<double>();
      bool fits = d < limit && (std::is_signed_v<T> ? d >= -limit : d >= 0);
      if (fits && d == std::trunc(d)) { v = static_cast<T>(d); return true; }
    }
    return false;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static nlohmann::json Save(const T& v) { return static_cast<long long>(v); }
  static bool Load(const nlohmann::json& j, T& v, FieldContext&) {
    if (!j.is_number_integer()) return false;
    v = static_cast<T>(j.get<long long>());
    return true;
  }
};

template <>
struct FieldTraits<float> {
  static nlohmann::json Save(const float& v) { return detail::FloatJson(v); }
  static bool Load(const nlohmann::json& j, float& v, FieldContext&) {
    if (!j.is_number()) return false;
    v = j.get<float>();
    return true;
  }
};

template <>
struct FieldTraits<double> {
  static nlohmann::json Save(const double& v) { return v; }
  static bool Load(const nlohmann::json& j, double& v, FieldContext&) {
    if (!j.is_number()) return false;
    v = j.get<double>();
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static nlohmann::json Save(const std::string& v) { return v; }
  static bool Load(const nlohmann::json& j, std::string& v, FieldContext&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
};

namespace detail {
template <size_t N>
bool LoadFloats(const nlohmann::json& j, float (&out)[N], size_t minCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > N) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
  return true;
}
}  // namespace detail

template <>
struct FieldTraits<Vector2> {
  static nlohmann::json Save(const Vector2& v) {
    return nlohmann::json::array({detail::FloatJson(v.x), detail::FloatJson(v.y)});
  }
  static bool Load(const nlohmann::json& j, Vector2& v, FieldContext&) {
    float f[2] = {0, 0};
    if (!detail::LoadFloats(j, f, 2)) return false;
    v = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldTraits<Vector3> {
  static nlohmann::json Save(const Vector3& v) {
    return nlohmann::json::array(
        {detail::FloatJson(v.x), detail::FloatJson(v.y), detail::FloatJson(v.z)});
  }
  static bool Load(const nlohmann::json& j, Vector3& v, FieldContext&) {
    float f[3] = {0, 0, 0};
    if (!detail::LoadFloats(j, f, 2)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
};

// Colours are written "#RRGGBBAA" or as [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
  static nlohmann::json Save(const Color& c) {
    return nlohmann::json::array({detail::FloatJson(c.r), detail::FloatJson(c.g),
                                  detail::FloatJson(c.b), detail::FloatJson(c.a)});
  }
  static bool Load(const nlohmann::json& j, Color& c, FieldContext&) {
    if (j.is_string()) {
      Color bad{-1, -1, -1, -1};
      Color v = Color::Hex(j.get<std::string>().c_str(), bad);
      if (v == bad) return false;
      c = v;
      return true;
    }
    float f[4] = {0, 0, 0, 1};
    if (!detail::LoadFloats(j, f, 3)) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

template <>
struct FieldTraits<Rect> {
  static nlohmann::json Save(const Rect& r) {
    return nlohmann::json::array({detail::FloatJson(r.x), detail::FloatJson(r.y),
                                  detail::FloatJson(r.width), detail::FloatJson(r.height)});
  }
  static bool Load(const nlohmann::json& j, Rect& r, FieldContext&) {
    float f[4] = {0, 0, 0, 0};
    if (!detail::LoadFloats(j, f, 4)) return false;
    r = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static nlohmann::json Save(const std::vector<T>& v) {
    auto a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::Save(e));
    return a;
  }
  static bool Load(const nlohmann::json& j, std::vector<T>& v, FieldContext& ctx) {
    if (!j.is_array()) return false;
    // Elements may defer (references), so they are filled in place and never moved afterwards.
    v.clear();
    v.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) ok = FieldTraits<T>::Load(j[i], v[i], ctx) && ok;
    return ok;
  }
};

// FNV-1a over values, for change signatures (no heap; a steady frame hashes every frame).
struct FieldHasher {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// A field's value into a signature: texts and lists by content, shared assets and references by
// what they point at, plain values by their bytes.
template <class T>
void HashField(FieldHasher& h, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    h.Add(v);
  } else if constexpr (detail::IsVector<T>::value) {
    h.Add(v.size());
    for (const auto& e : v) HashField<typename T::value_type>(h, e);
  } else if constexpr (detail::IsSharedPtr<T>::value) {
    h.Add(static_cast<const void*>(v.get()));
  } else if constexpr (requires { v.Get(); }) {
    h.Add(static_cast<const void*>(v.Get()));
  } else {
    h.Add(v);
  }
}

// Visits the declared fields of a component (or of any record with such a list).
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void Field(const char* name, T& value) {
    Slot<T> slot(value);
    Visit(name, slot);
  }

  struct FieldSlot {
    virtual ~FieldSlot() = default;
    virtual nlohmann::json Save() const = 0;
    virtual bool Load(const nlohmann::json& j, FieldContext& ctx) = 0;
    virtual void Hash(FieldHasher& h) const = 0;
  };

 protected:
  virtual void Visit(const char* name, FieldSlot& slot) = 0;

 private:
  template <class T>
  struct Slot final : FieldSlot {
    explicit Slot(T& v) : value(v) {}
    nlohmann::json Save() const override { return FieldTraits<T>::Save(value); }
    bool Load(const nlohmann::json& j, FieldContext& ctx) override {
      return FieldTraits<T>::Load(j, value, ctx);
    }
    void Hash(FieldHasher& h) const override { HashField(h, value); }
    T& value;
  };
};

// Hashes every declared field of what it visits: a signature that changes with any of them,
// however many a type declares later.
class FieldHashVisitor final : public FieldVisitor {
 public:
  explicit FieldHashVisitor(FieldHasher& h) : _h(h) {}

 protected:
  void Visit(const char*, FieldSlot& slot) override { slot.Hash(_h); }

 private:
  FieldHasher& _h;
};

}  // namespace engine
