#pragma once
// Field-by-name mapping of JSON onto plain records. A record lists its fields once:
//
//   struct Station {
//     std::string id; int rank = 0; std::vector<std::string> tasks;
//     template <class V> void Fields(V& v) { v("id", id); v("rank", rank); v("tasks", tasks); }
//   };
//
// Read fills each declared field from the key of the same name. An absent key, or a key holding
// the wrong kind of value, leaves the field as it was; undeclared keys are ignored.
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

template <class T>
void Read(const nlohmann::json& j, T& out);
template <class T>
nlohmann::json Write(const T& value);

namespace detail {
struct Reader;
struct Writer;

template <class T>
concept HasFields = requires(T& t, Reader& r) { t.Fields(r); };

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class U>
struct IsStringMap<std::map<std::string, U>> : std::true_type {};

template <class T>
void ReadValue(const nlohmann::json& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if (j.is_number_integer()) out = static_cast<T>(j.get<long long>());
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_integer()) out = static_cast<T>(j.get<long long>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number()) out = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) out = j.get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return;
    out.clear();
    out.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type v{};
      ReadValue(e, v);
      out.push_back(std::move(v));
    }
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) return;
    out.clear();
    for (auto& [k, e] : j.items()) ReadValue(e, out[k]);
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = j;
  } else {
    static_assert(HasFields<T>, "a mapped record declares template <class V> void Fields(V&)");
    if (j.is_object()) Read(j, out);
  }
}

template <class T>
nlohmann::json WriteValue(const T& v) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<long long>(v);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, nlohmann::json>) {
    return v;
  } else if constexpr (IsVector<T>::value) {
    auto a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  } else if constexpr (IsStringMap<T>::value) {
    auto o = nlohmann::json::object();
    for (const auto& [k, e] : v) o[k] = WriteValue(e);
    return o;
  } else {
    return Write(v);
  }
}

struct Reader {
  const nlohmann::json& j;
  template <class F>
  void operator()(const char* name, F& field) {
    auto it = j.find(name);
    if (it != j.end()) ReadValue(*it, field);
  }
};

struct Writer {
  nlohmann::json& j;
  template <class F>
  void operator()(const char* name, const F& field) {
    j[name] = WriteValue(field);
  }
};
}  // namespace detail

template <class T>
void Read(const nlohmann::json& j, T& out) {
  if (!j.is_object()) return;
  detail::Reader r{j};
  out.Fields(r);
}

// Parses `text` and maps it; false (and `out` untouched) when the text is not JSON.
template <class T>
bool ReadText(std::string_view text, T& out) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return false;
  Read(j, out);
  return true;
}

template <class T>
nlohmann::json Write(const T& value) {
  nlohmann::json j = nlohmann::json::object();
  detail::Writer w{j};
  const_cast<T&>(value).Fields(w);
  return j;
}

}  // namespace engine::json
