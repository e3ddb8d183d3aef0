/*
 * A click on the button and a press of the shortcut key both end in Go(); only the key, polled in
 * Update, asks Blocked() first.
 */
#include "game/menus/MapButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/audio/AudioManager.h"
#include "game/menus/MainMenu.h"
#include "game/missions/MissionScreen.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

void MapButton::Awake() {
  _b = GetComponent<engine::Button>();
  if (auto* b = _b.Get()) b->onClick.Subscribe([this] { Go(); });
}

void MapButton::Start() {
  _key = engine::Input::KeyFromName(shortcut);
}

void MapButton::Go() {
  AudioManager::Play(Sfx::UiClick, 1);
  MainMenu::GoToMap();
}

bool MapButton::Blocked() {
  // Looked up again whenever the reference is empty. Without a player in the scene, only an open
  // mission card holds the key back.
  if (!_pc) _pc = engine::FindObjectOfType<PlayerController2D>(false);
  const PlayerController2D* pc = _pc.Get();
  return (pc && pc->InputLocked) || missions::MissionScreen::IsOpen();
}

void MapButton::Update() {
  if (_key != engine::Key::None && engine::Input::GetKeyDown(_key) && !Blocked()) Go();
}

}  // namespace kadiro::game
