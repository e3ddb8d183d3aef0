#pragma once
// Field-by-name mapping of the lenient reader's values onto plain records. A record lists its
// fields once, the same way the engine's mapping expects:
//
//   struct Pair {
//     std::string key, value;
//     template <class V> void Fields(V& v) { v("key", key); v("value", value); }
//   };
//
// Absent keys leave the field as it was (its default, empty, false, no elements); undeclared
// keys are ignored; a value of the wrong kind reads as absent (in a list: an element left at its
// default). Maps take an object's members. Text fields also take numbers (written in plain
// decimal), so a label written 12 reads "12"; integers take what MiniJson::I takes.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/content/MiniJson.h"

namespace kadiro::game::missions {

class JsonFieldReader {
 public:
  explicit JsonFieldReader(const MiniJson::Object& obj) : _obj(obj) {}

  template <class T>
  void operator()(std::string_view key, T& field) {
    const MiniJson::Value& v = MiniJson::Field(_obj, key);
    if (v.IsNull()) return;
    ReadValue(v, field);
  }

  template <class T>
  static void ReadValue(const MiniJson::Value& v, T& out) {
    using K = MiniJson::Kind;
    if constexpr (std::is_same_v<T, bool>) {
      if (v.kind() == K::Boolean) out = MiniJson::B(v);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      out = MiniJson::I(v, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (v.kind() == K::Text || v.kind() == K::Number) out = MiniJson::S(v);
    } else if constexpr (requires { typename T::mapped_type; }) {
      if (v.kind() != K::Object) return;
      out.clear();
      for (const auto& [key, e] : MiniJson::D(v)) {
        typename T::mapped_type item{};
        ReadValue(e, item);
        out[key] = std::move(item);
      }
    } else if constexpr (requires {
                           typename T::value_type;
                           out.push_back({});
                         }) {
      if (v.kind() != K::List) return;
      out.clear();
      for (const auto& e : MiniJson::L(v)) {
        typename T::value_type item{};
        ReadValue(e, item);
        out.push_back(std::move(item));
      }
    } else {
      if (v.kind() != K::Object) return;
      JsonFieldReader nested(MiniJson::D(v));
      out.Fields(nested);
    }
  }

 private:
  const MiniJson::Object& _obj;
};

// Fields a record keeps flat but the file writes nested, declared in the record's own list:
//
//   FieldGroup asked{[&](auto& g) { g("correct", askedCorrect); g("wrong", askedWrong); }};
//   v("asked", asked);
template <class F>
struct FieldGroup {
  F declare;
  template <class V>
  void Fields(V& v) {
    declare(v);
  }
};
template <class F>
FieldGroup(F) -> FieldGroup<F>;

// Maps a whole value (normally a parsed file's root) onto a record.
template <class T>
void MapFields(const MiniJson::Value& v, T& out) {
  JsonFieldReader::ReadValue(v, out);
}

}  // namespace kadiro::game::missions
