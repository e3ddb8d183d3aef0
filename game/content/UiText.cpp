/*
 * Looks up interface texts by key and fills numbered placeholders in them. Get calls Load first,
 * which parses the JSON table into a map shared by the whole program and keeps it until
 * ResetStatics drops it. FormatText works on any pattern it is given and never touches that map.
 */
#include "game/content/UiText.h"

#include "engine/core/Log.h"
#include "engine/core/StartHooks.h"
#include "engine/io/Resources.h"
#include "game/content/JsonFields.h"
#include "game/content/MiniJson.h"

namespace kadiro::game::missions {

std::unique_ptr<std::map<std::string, std::string, std::less<>>> UiText::_map;

ENGINE_START_HOOK(UiText::ResetStatics);

void UiText::ResetStatics() {
  _map.reset();
}

void UiText::Load() {
  // An existing map counts as loaded even when empty, so a missing or malformed table is tried
  // once, not on each lookup.
  if (_map) return;
  _map = std::make_unique<std::map<std::string, std::string, std::less<>>>();
  auto text = engine::Resources::LoadText(TablePath);
  if (!text) return;  // silent: every lookup shows its key
  Root root;
  try {
    MapFields(MiniJson::Parse(*text), root);
  } catch (const MiniJson::FormatError& e) {
    engine::Log::Error(std::string("[Kadiro] Bad JSON in Resources/Content/ui_ar.json: ") +
                       e.what());
    return;
  }
  // When a key occurs twice in the table, the later item wins.
  for (auto& p : root.items) (*_map)[p.key] = std::move(p.value);
}

std::string UiText::Get(std::string_view key) {
  Load();
  auto it = _map->find(key);
  return it == _map->end() ? std::string(key) : it->second;
}

std::string UiText::FormatText(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size();) {
    char ch = pattern[i];
    // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" instead of an
    // argument.
    if (ch == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    if (ch == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    if (ch == '{') {
      // {n}, or {n,width} / {n:format}, whose extras are ignored.
      size_t j = i + 1;
      size_t index = 0;
      bool digits = false;
      // At most seven digits are read, which keeps index from overflowing; a longer number fails
      // the '}' test below and is copied as text.
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i < 8) {
        index = index * 10 + static_cast<size_t>(pattern[j] - '0');
        digits = true;
        ++j;
      }
      size_t close = j;
      if (digits && close < pattern.size() && (pattern[close] == ',' || pattern[close] == ':'))
        close = pattern.find('}', close);
      if (digits && close != std::string_view::npos && close < pattern.size() &&
          pattern[close] == '}' && index < args.size()) {
        out += args[index];
        i = close + 1;
        continue;
      }
    }
    out += ch;
    ++i;
  }
  return out;
}

}  // namespace kadiro::game::missions
