// Prints the fuzzers' dictionary: the words a mutation should be able to drop into a scene, a
// content file or a settings file whole, since guessing them byte by byte takes a fuzzer ages.
// Component types and their fields come from the registry itself, content keys from the records'
// own field lists and the shipped content, so a new field joins with `scripts/fuzz --dict`.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "game/content/GameContent.h"
#include "game/content/MissionTask.h"
#include "game/content/UiText.h"
#include "game/state/PlayerState.h"
#include "game/state/Team.h"

namespace {

namespace fs = std::filesystem;

// Keeps the name of a visited field and leaves its slot alone, so the component's values are
// neither read nor changed. The set belongs to the caller and must outlive the visitor; a name
// shared by several component types is kept once.
class FieldNames final : public engine::FieldVisitor {
 public:
  explicit FieldNames(std::set<std::string>& out) : _out(out) {}

 protected:
  void Visit(const char* name, FieldSlot&) override { _out.insert(name); }

 private:
  std::set<std::string>& _out;
};

// A record's keys, nested records' keys included, through the same Fields list the readers use.
struct KeyNames {
  std::set<std::string>& out;
  template <class T>
  void operator()(std::string_view name, T& field) {
    out.insert(std::string(name));
    Into(field);
  }
  // Goes down by type, not by data: a record's Fields calls operator() for its members, which
  // comes back here. A list of a default record may be empty, so one default element stands in for
  // its contents. std::string also has value_type and push_back, hence its exclusion; a type that
  // fits neither branch ends the descent. A record holding a list of its own type would recurse
  // without end.
  template <class T>
  void Into(T& field) {
    if constexpr (requires { field.Fields(*this); }) {
      field.Fields(*this);
    } else if constexpr (requires {
                           typename T::value_type;
                           field.push_back({});
                         } &&
                         !std::is_same_v<T, std::string>) {
      typename T::value_type element{};
      Into(element);
    }
  }
};

// Values that are neither object nor array add nothing, and that includes the discarded value of a
// failed parse.
void JsonKeys(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object())
    for (const auto& [k, v] : j.items()) {
      out.insert(k);
      JsonKeys(v, out);
    }
  else if (j.is_array())
    for (const auto& v : j) JsonKeys(v, out);
}

std::string Escaped(std::string_view word) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up don't turn negative, which would pass the wrong range
  // test and print as more than two hex digits. The bytes E2 88 92 come out as the twelve
  // characters \xE2\x88\x92.
  for (unsigned char c : word) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// With quoted set, the JSON quotes become part of the word: name prints as "\"name\"", while an
// unquoted + prints as "+". The set gives sorted lines without repeats.
void Section(const char* title, const std::set<std::string>& words, bool quoted) {
  std::printf("\n# %s\n", title);
  for (const auto& w : words)
    std::printf("\"%s\"\n", Escaped(quoted ? "\"" + w + "\"" : w).c_str());
}

}  // namespace

int main() {
  std::printf(
      "# Words for the fuzzers (libFuzzer -dict): scene format, component types and fields,\n"
      "# content keys and symbols, settings keys. Written by `scripts/fuzz --dict`; do not "
      "edit.\n");

  std::set<std::string> scene = {"objects",  "name",     "parent",   "active",     "transform",
                                 "position", "rotation", "scale",    "components", "type",
                                 "enabled",  "prefab",   "overrides"};
  std::set<std::string> types, fields;
  auto host = engine::detail::SceneFileAccess::Detached("host");
  for (const auto& name : engine::ComponentRegistry::Names()) {
    types.insert(name);
    // A type that yields no component is still listed by name, only without fields.
    if (auto c = engine::ComponentRegistry::CreateDetached(name, *host)) {
      FieldNames v(fields);
      c->VisitFields(v);
    }
  }
  for (const auto& e : fs::directory_iterator(fs::path(KADIRO_ASSETS_DIR) / "Prefabs"))
    scene.insert(e.path().stem().string());
  Section("scene format and shipped prefabs", scene, true);
  Section("component types", types, true);
  Section("component fields", fields, true);

  std::set<std::string> content = {"hint_cost", "remediation", "ranges", "items", "key", "value"};
  kadiro::game::missions::GameContent::Root root;
  KeyNames{content}.Into(root);
  kadiro::game::missions::MissionTask task;
  KeyNames{content}.Into(task);
  std::ifstream in(fs::path(KADIRO_ASSETS_DIR) / "Content/kadiro_content.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Exceptions are off: a content file that is missing or doesn't parse adds no keys, and the
  // section still prints those gathered above.
  JsonKeys(nlohmann::json::parse(text.str(), nullptr, false), content);
  Section("content keys", content, true);
  Section("content symbols",
          {"+", "\xE2\x88\x92", "\xC3\x97", "\xC3\xB7", "\xD8\x9F", ":", "1:15", "-1", "1e9"},
          false);

  Section("settings keys",
          {kadiro::game::PlayerState::CoinsKey, kadiro::game::Team::Key, "zt_name", "zt_character",
           "zt_stars_", "zt_badge_", "zt_err_", "zt_music_level", "zt_voice_muted",
           "zt_opening_seen", "zt_treasure_found"},
          true);
  return 0;
}
