#pragma once
// The content reader's tree in the strict reader's terms, so that what both read from one text
// can be compared with ==. Numbers compare by value: the strict reader keeps whole numbers as
// integers where the content reader holds every number as a double.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/MiniJson.h"

namespace kadiro::test {

inline nlohmann::json AsStrictTree(const game::missions::MiniJson::Value& v) {
  using J = game::missions::MiniJson;
  switch (v.kind()) {
    case J::Kind::Null:
      return nullptr;
    case J::Kind::Boolean:
      return std::get<bool>(v.data);
    case J::Kind::Number:
      return std::get<double>(v.data);
    case J::Kind::Text:
      return std::get<std::string>(v.data);
    case J::Kind::Object: {
      auto out = nlohmann::json::object();
      for (const auto& [k, e] : J::D(v)) out[k] = AsStrictTree(e);
      return out;
    }
    case J::Kind::List: {
      auto out = nlohmann::json::array();
      for (const auto& e : J::L(v)) out.push_back(AsStrictTree(e));
      return out;
    }
  }
  return nullptr;
}

}  // namespace kadiro::test
