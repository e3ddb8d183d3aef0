#pragma once
// Every interface text by key, from the Arabic table "Content/ui_ar". A key without a text
// answers the key itself, so a missing or partial table leaves the game playable.
#include <charconv>
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kadiro::game::missions {

class UiText {
 public:
  static constexpr std::string_view TablePath = "Content/ui_ar";

  struct Pair {
    std::string key;
    std::string value;

    template <class V>
    void Fields(V& v) {
      v("key", key);
      v("value", value);
    }
  };

  struct Root {
    std::vector<Pair> items;

    template <class V>
    void Fields(V& v) {
      v("items", items);
    }
  };

  static std::string Get(std::string_view key);

  // Get(key) with {0}, {1}, {2} replaced by the arguments (integers in plain decimal, texts as
  // they are); "{{" and "}}" stand for one brace.
  template <class... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    return FormatText(Get(key), {ToText(args)...});
  }

  // The same placeholder filling, for callers that hold the text already. A placeholder beyond
  // the arguments, or a brace that opens nothing, is kept as written.
  static std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

  // Forgets the table so the next lookup reads it again. A start hook.
  static void ResetStatics();

  template <class T>
  static std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(v);
    } else if constexpr (std::is_floating_point_v<T>) {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, v);
      return std::string(buf, r.ptr);
    } else {
      return std::string(std::string_view(v));
    }
  }

 private:
  static void Load();
  static std::unique_ptr<std::map<std::string, std::string, std::less<>>> _map;
};

}  // namespace kadiro::game::missions
