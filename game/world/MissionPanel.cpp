/*
 * Drives one scene-built card through a static reference set in Awake. Open fills the texts, shows
 * the group and locks the explorer; OnStart and OnLater both go through Hide, which undoes this
 * and opens a suppression window. The state lives in the group's blocksRaycasts, which IsOpen
 * reads, so the static calls and the buttons agree on it.
 */
#include "game/world/MissionPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/GameContent.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/world/Interactable.h"
#include "game/world/MissionGiver.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

engine::Ref<MissionPanel> MissionPanel::_i;

void MissionPanel::VisitFields(engine::FieldVisitor& v) {
  v.Field("group", group);
  v.Field("header", header);
  v.Field("title", title);
  v.Field("body", body);
  v.Field("meta", meta);
  v.Field("startButton", startButton);
  v.Field("laterButton", laterButton);
}

void MissionPanel::Awake() {
  _i = this;
  Wire();
  Hide();
}

void MissionPanel::Start() {
  Wire();
}

void MissionPanel::OnDestroy() {
  // Cleared only if it still points here, so a panel that woke later keeps its place.
  if (_i == this) _i = nullptr;
}

void MissionPanel::Wire() {
  // The buttons may be given after the panel is made (code-built panels); wire once both are.
  if (_wired || !startButton || !laterButton) return;
  _wired = true;
  // The handlers hold a reference instead of this, so a click after the panel is destroyed does
  // nothing.
  engine::Ref<MissionPanel> self(this);
  startButton->onClick.Subscribe([self] {
    if (auto* p = self.Get()) p->OnStart();
  });
  laterButton->onClick.Subscribe([self] {
    if (auto* p = self.Get()) p->OnLater();
  });
}

namespace {
void Fill(engine::Text* t, std::string s) {
  if (t) t->text = std::move(s);
}
}  // namespace

void MissionPanel::Open(std::string_view taskId, MissionGiver* giver) {
  MissionPanel* self = _i.Get();
  if (!self) return;
  const auto* task = missions::GameContent::GetTask(taskId);
  // Checked before anything is changed, so an unknown task leaves the panel and the explorer's
  // lock as they were.
  if (!task) {
    engine::Log::Error("[Kadiro] Task not found: " + std::string(taskId));
    return;
  }
  self->Wire();
  const auto* station = missions::GameContent::GetStation(task->station);
  self->_giver = giver;
  self->_taskId = std::string(taskId);

  Fill(self->header.Get(), missions::UiText::Format("mission_header", task->id,
                                                    station ? station->name : task->station));
  Fill(self->title.Get(), task->title);
  Fill(self->body.Get(), task->text);
  std::string domainKey = "domain_" + task->domain;
  // A combined domain such as "a+b" becomes the text key "domain_a_b".
  std::replace(domainKey.begin(), domainKey.end(), '+', '_');
  Fill(self->meta.Get(),
       missions::UiText::Format("mission_meta", task->stars, missions::UiText::Get(domainKey),
                                task->reward_coins));

  if (auto* g = self->group.Get()) {
    g->alpha = 1;
    g->blocksRaycasts = true;
    g->interactable = true;
  }
  AudioManager::Play(Sfx::PanelOpen);
  VoiceGuide::Say("mission_offer", false, 0, 25);

  if (!self->_player) self->_player = engine::FindObjectOfType<PlayerController2D>();
  if (auto* p = self->_player.Get()) p->InputLocked = true;
}

bool MissionPanel::IsOpen() {
  MissionPanel* self = _i.Get();
  if (!self) return false;
  auto* g = self->group.Get();
  return g && g->blocksRaycasts;
}

bool MissionPanel::CloseIfOpen() {
  if (!IsOpen()) return false;
  // IsOpen returned true, so _i is known to be alive.
  _i->OnLater();
  return true;
}

bool MissionPanel::PressStart() {
  if (!IsOpen()) return false;
  _i->OnStart();
  return true;
}

void MissionPanel::OnStart() {
  AudioManager::Play(Sfx::UiClick);
  MissionGiver* giver = _giver.Get();
  std::string id = _taskId;
  // Hide comes before Begin because it clears InputLocked; the other way round it would undo a
  // lock set by Begin.
  Hide();
  missions::MissionScreen::Begin(id, giver);
}

void MissionPanel::OnLater() {
  AudioManager::Play(Sfx::UiClick);
  Hide();
}

void MissionPanel::Hide() {
  if (auto* g = group.Get()) {
    g->alpha = 0;
    g->blocksRaycasts = false;
    g->interactable = false;
  }
  // Null when Awake calls this, since Open is what finds the player. Once the lock is released,
  // the window below is what keeps interactables blocked for another 0.35 s.
  if (auto* p = _player.Get()) p->InputLocked = false;
  Interactable::Suppress(0.35f);
}

}  // namespace kadiro::game
