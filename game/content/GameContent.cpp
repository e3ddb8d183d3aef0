/*
 * Maps the content file into one Root and answers lookups from it. The accessors go through R(),
 * which loads the file on the first call and returns the same tree until ResetStatics drops it.
 * With a missing or broken file the tree stays empty, and lookups give null, the id itself or a
 * default.
 */
#include "game/content/GameContent.h"

#include "engine/core/Log.h"
#include "engine/core/StartHooks.h"
#include "engine/io/Resources.h"
#include "game/content/JsonFields.h"
#include "game/content/MiniJson.h"
#include "game/content/MissionData.h"

namespace kadiro::game::missions {

std::unique_ptr<GameContent::Root> GameContent::_root;

ENGINE_START_HOOK(GameContent::ResetStatics);

// Pointers and references handed out earlier end with the tree, so callers must not keep them
// across this call.
void GameContent::ResetStatics() {
  _root.reset();
}

const GameContent::Root& GameContent::R() {
  if (_root) return *_root;
  // Set before the file is read, so a missing file also counts as loaded and is logged once, not
  // on each call.
  _root = std::make_unique<Root>();
  auto text = engine::Resources::LoadText(MissionData::ContentPath);
  if (!text) {
    engine::Log::Error(MissionData::MissingLine);
    return *_root;
  }
  try {
    MapFields(MiniJson::Parse(*text), *_root);
  } catch (const MiniJson::FormatError& e) {
    // The screens ask for stations every frame: a broken file is reported once and the
    // catalogue stays empty instead of failing each of them.
    *_root = Root{};
    engine::Log::Error(std::string("[Kadiro] Bad JSON in Resources/Content/kadiro_content.json: ") +
                       e.what());
  }
  return *_root;
}

const std::vector<GameContent::Station>& GameContent::Stations() {
  return R().stations;
}

const GameContent::Station* GameContent::GetStation(std::string_view id) {
  for (const auto& s : R().stations)
    if (s.id == id) return &s;
  return nullptr;
}

const GameContent::Task* GameContent::GetTask(std::string_view id) {
  for (const auto& t : R().tasks)
    if (t.id == id) return &t;
  return nullptr;
}

std::string GameContent::NameOf(std::string_view stationId) {
  const Station* s = GetStation(stationId);
  return s ? s->name : std::string(stationId);
}

std::int32_t GameContent::HeartsPerStation() {
  std::int32_t h = R().hearts_per_station;
  return h > 0 ? h : 3;
}

const std::string& GameContent::Credits() {
  return R().credits;
}

}  // namespace kadiro::game::missions
