/*
 * Builds a gear button and a use button on a scene's HUD and runs the settings card and the yes/no
 * question they lead to. A start hook subscribes Install to scene loading; Install attaches the
 * component to the HUD, and Start creates the buttons. Update shows or hides the use button and
 * hands Escape to OnEscape. Both overlays come from MakeOverlay and share one input lock through
 * Lock, so closing one releases the explorer only when the other is closed too. Voice and music
 * choices go through the preferences store.
 */
#include "game/world/GameControls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ScreenName.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/ui/UiKit.h"
#include "game/world/Hud.h"
#include "game/world/Interactable.h"
#include "game/world/MissionPanel.h"

namespace kadiro::game {

using missions::MissionScreen;
using missions::RectOf;
using missions::UiKit;
using missions::UiText;
using missions::White;
using A = UiKit::Align;
using engine::Color;

// Static, so the picture outlives a scene and GearSprite draws it only on the first request.
std::shared_ptr<engine::Sprite> GameControls::_gear;

namespace {
constexpr Color UseColor{0.36f, 0.64f, 0.3f, 0.95f};
constexpr Color NoColor{0.6f, 0.52f, 0.42f, 1};
constexpr Color DimColor{0.05f, 0.03f, 0.01f, 0.6f};
constexpr const char* MusicKey = "zt_music_level";
constexpr float GearX = -740;  // centre, from the HUD's right edge

void Click() {
  AudioManager::Play(Sfx::UiClick, 1);
}

// Subscribes once at program start and keeps no token, so Install runs after each scene load for
// as long as the program lives.
void Hook() {
  engine::SceneManager::SceneLoaded().Subscribe(
      [](const std::string&) { GameControls::Install(); });
}
}  // namespace

ENGINE_START_HOOK(Hook);

GameControls* GameControls::Find() {
  return engine::FindObjectOfType<GameControls>(true);
}

void GameControls::Install() {
  Hud* hud = engine::FindObjectOfType<Hud>(true);
  if (!hud || hud->GetComponent<GameControls>()) return;
  hud->gameObject().AddComponent<GameControls>();
}

std::string ControlsScreen() {
  const GameControls* c = GameControls::Find();
  if (!c) return "";
  // The question is tested before the settings, the same precedence OnEscape gives them when both
  // are open.
  if (c->ConfirmOpen()) return "confirm";
  if (c->SettingsOpen()) return "settings";
  return "";
}

int GameControls::MusicLevel() {
  return std::clamp(engine::Prefs::GetInt(MusicKey, 2), 0, 2);
}

int GameControls::CycleMusic() {
  const int level = MusicLevel();
  const int next = level == 0 ? 2 : level - 1;
  engine::Prefs::SetInt(MusicKey, next);
  engine::Prefs::Save();
  return next;
}

std::string GameControls::VoiceLabel() {
  return UiText::Get(VoiceGuide::Muted() ? "set_voice_off" : "set_voice_on");
}

std::string GameControls::MusicLabel() {
  // MusicLevel is clamped, so the key is one of set_music_0, set_music_1 and set_music_2 whatever
  // the store holds.
  return UiText::Get("set_music_" + std::to_string(MusicLevel()));
}

std::shared_ptr<engine::Sprite> GameControls::GearSprite() {
  if (_gear) return _gear;
  constexpr int N = 128;
  auto tex = engine::Texture::Create(N, N);
  tex->SetName("Gear");
  std::vector<engine::Color32> px(static_cast<size_t>(N * N));
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Pixel indices run 0..127, so 63.5 is the exact centre; r below is then 1 at the middle of
      // each side.
      const float dx = static_cast<float>(x) - 63.5f, dy = static_cast<float>(y) - 63.5f;
      const float theta = std::atan2(dy, dx);
      // cos(8 theta) peaks eight times around the circle, giving eight teeth. The factor 3 with
      // the clamp makes steep flanks: full tooth from a cosine of about 0.43, none below 0.1.
      const float tooth = std::clamp(3 * (std::cos(8 * theta) - 0.1f), 0.0f, 1.0f);
      const float r = std::sqrt(dx * dx + dy * dy) / 63.5f;
      // The outline lies at 0.95 on a tooth and 0.72 in a gap, and 31.75 (half of 63.5) fades the
      // edge over two pixels. At r = 0.8 a tooth gives 0.15 * 31.75 = 4.8, held to 1 and opaque; a
      // gap gives -2.5, held to 0 and clear.
      const float outer = std::clamp((0.72f + 0.23f * tooth - r) * 31.75f, 0.0f, 1.0f);
      // The same two-pixel fade cuts the round hole, clear up to r = 0.3.
      const float inner = std::clamp((r - 0.3f) * 31.75f, 0.0f, 1.0f);
      px[static_cast<size_t>(y * N + x)] = {255, 255, 255,
                                            static_cast<std::uint8_t>(255 * outer * inner)};
    }
  tex->SetPixels32(px);
  tex->Apply();
  _gear = engine::Sprite::Create(tex, {0, 0, N, N});
  _gear->name = "Gear";
  return _gear;
}

void GameControls::Start() {
  _hud = GetComponent<engine::RectTransform>();
  auto* hud = _hud.Get();
  if (engine::Canvas* canvas = hud ? hud->RootCanvas() : nullptr)
    _canvas = canvas->GetComponent<engine::RectTransform>();
  _pc = engine::FindObjectOfType<PlayerController2D>(true);
  // Without a HUD rectangle or a canvas no buttons are built. The other methods allow for that:
  // Update skips an empty _useBtn and MakeOverlay returns an empty Overlay.
  if (!hud || !_canvas) return;

  auto* gear = UiKit::Img(hud, "SettingsButton", UiKit::Orange);
  gear->raycastTarget = true;
  // On the HUD's band, just left of the station's name plate (which takes its right end), so
  // it covers neither the plate nor the purse on any screen from 4:3 to 21:9.
  UiKit::Place(RectOf(gear), {1, 0.5f}, {GearX, -4}, {GearSize, GearSize});
  auto* gb = gear->gameObject().AddComponent<engine::Button>();
  gb->targetGraphic = gear;
  gb->onClick.Subscribe([this] {
    Click();
    OpenSettings();
  });
  auto* pic = UiKit::Img(RectOf(gear), "Gear", White, false);
  pic->sprite = GearSprite();
  pic->preserveAspect = true;
  pic->raycastTarget = false;
  UiKit::Place(RectOf(pic), {0.5f, 0.5f}, {0, 0}, {GearSize * 0.72f, GearSize * 0.72f});

  auto* use =
      UiKit::Btn(_canvas.Get(), "UseButton", UiText::Get("btn_use"), UseColor, White, 44, [] {
        // Looked up at the press, not remembered from Update, because the nearest thing may have
        // changed or stopped being ready since the button was shown.
        Interactable* it = Interactable::NearestReady();
        if (it && it->Ready()) it->Use();
      });
  UiKit::Place(RectOf(use), {1, 0}, {-50, 60}, {230, 150});
  // Drawn just above the HUD, under anything a screen opens later.
  RectOf(use)->SetSiblingIndex(hud->GetSiblingIndex() + 1);
  use->gameObject().SetActive(false);
  _useBtn = &use->gameObject();
}

void GameControls::Update() {
  if (auto* use = _useBtn.Get()) {
    // Hidden under an overlay as well, so nothing in the world can be used through this button
    // while a question or the settings are open.
    const bool show = Interactable::NearestReady() != nullptr && !_settings && !_confirm;
    if (use->ActiveSelf() != show) use->SetActive(show);
  }
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnEscape();
}

// The tests go from the topmost layer down, and one press handles just one of them. With the
// settings open over a mission, the first press closes the settings, the second asks about
// leaving, and a third closes that question as a No would.
void GameControls::OnEscape() {
  if (_confirm) {
    CloseConfirm();
  } else if (_settings) {
    CloseSettings();
  } else if (MissionScreen::IsOpen()) {
    Ask(UiText::Get("ask_leave_mission"), [] { MissionScreen::CloseIfOpen(); });
  } else if (MissionPanel::CloseIfOpen()) {
    // The panel's own close is all this press meant.
  } else if (_pc && _pc->InputLocked) {
    // Someone else holds the explorer (a team dialog, the way out): that screen decides.
  } else {
    Ask(UiText::Get("ask_to_map"), [] { MainMenu::GoToMap(); });
  }
}

void GameControls::OnDisable() {
  // A HUD taken away under an open overlay must not leave the explorer frozen for good.
  if (_lockedByUs) {
    if (auto* pc = _pc.Get()) pc->InputLocked = false;
    _lockedByUs = false;
  }
}

// Makes a full-canvas root as the last sibling, a dimming picture that takes the touches meant for
// what lies below, and a centred card of w by h. Callers must check root, which stays null when
// there is no canvas.
GameControls::Overlay GameControls::MakeOverlay(const std::string& name, float w, float h) {
  Overlay o;
  auto* canvas = _canvas.Get();
  if (!canvas) return o;
  o.root = UiKit::Stretch(UiKit::Rect(canvas, name));
  o.root->SetAsLastSibling();
  auto* dim = UiKit::Img(o.root, "Dim", DimColor, false);
  dim->raycastTarget = true;
  UiKit::Stretch(RectOf(dim));
  o.card = UiKit::Place(RectOf(UiKit::Img(o.root, "Card", UiKit::Parchment)), {0.5f, 0.5f}, {0, 0},
                        {w, h});
  // The canvas size is read just below, so the layout has to be current first.
  engine::UiSystem::ForceLayout();
  const float cw = canvas->rect().width, ch = canvas->rect().height;
  if (cw > 0) {
    // Shrinks the card to leave 20 units free on each side but never enlarges it. A card of 1000 x
    // 440 on a canvas of 800 x 1080 gets min(1, 0.76, 2.36) = 0.76.
    const float s = std::max(0.05f, std::min({1.0f, (cw - 40) / w, (ch - 40) / h}));
    o.card->localScale() = {s, s, 1};
  }
  Interactable::Suppress(0.5f);
  return o;
}

void GameControls::Lock(bool on) {
  auto* pc = _pc.Get();
  if (!pc) return;
  if (on) {
    // This also catches our own lock: a question asked over the settings returns here with
    // _lockedByUs still true, so the later release works once for both.
    if (pc->InputLocked) return;  // someone else's lock
    pc->InputLocked = true;
    _lockedByUs = true;
  } else if (_lockedByUs) {
    pc->InputLocked = false;
    _lockedByUs = false;
    Interactable::Suppress(0.35f);
  }
}

void GameControls::Ask(const std::string& question, std::function<void()> onYes) {
  if (_confirm) return;
  AudioManager::Play(Sfx::PanelOpen, 1);
  Lock(true);
  Overlay o = MakeOverlay("Confirm", 1000, 440);
  if (!o.root) return;
  _confirm = &o.root->gameObject();
  UiKit::Place(RectOf(UiKit::Ar(o.card, "Question", question, 48, UiKit::Brown, true, A::Center)),
               {0.5f, 1}, {0, -50}, {900, 180});
  auto* yes = UiKit::Btn(o.card, "Yes", UiText::Get("ask_yes"), UiKit::Orange, White, 44,
                         [this, onYes = std::move(onYes)] {
                           Click();
                           auto act = onYes;  // closing destroys the button holding this closure
                           CloseConfirm();
                           // By now _confirm is empty and our lock is released unless the settings
                           // hold it, so the action may itself call Ask without being turned away.
                           if (act) act();
                         });
  UiKit::Place(RectOf(yes), {0.5f, 0}, {180, 60}, {300, 100});
  auto* no = UiKit::Btn(o.card, "No", UiText::Get("ask_no"), NoColor, White, 44, [this] {
    Click();
    CloseConfirm();
  });
  UiKit::Place(RectOf(no), {0.5f, 0}, {-180, 60}, {300, 100});
}

void GameControls::CloseConfirm() {
  if (auto* g = _confirm.Get()) engine::GameObject::Destroy(g);
  // Emptied at once, so ConfirmOpen and a following Ask see the dialog as closed without depending
  // on when the object is really destroyed.
  _confirm = nullptr;
  if (!_settings) Lock(false);
}

void GameControls::Row(engine::RectTransform* card, int i, const std::string& label, Color c,
                       std::function<void(engine::Button*)> click) {
  // Built without a handler because the handler needs the finished button: the voice and music
  // rows rewrite its label. It is subscribed right after, through a Ref to the button.
  auto* b = UiKit::Btn(card, "Row" + std::to_string(i), label, c, White, 42, nullptr);
  engine::Ref<engine::Button> self = b;
  b->onClick.Subscribe([self, click = std::move(click)] {
    Click();
    if (auto* btn = self.Get()) click(btn);
  });
  // On a phone the rows stand a little further apart, a finger's share of the gap each.
  const float pitch = UiKit::Phone() ? 140.0f : 125.0f;
  // Row 3 sits at -170 - 3 * 125 = -545, or at -590 on a phone, which is why OpenSettings makes
  // the phone's card 60 units taller.
  UiKit::Place(RectOf(b), {0.5f, 1}, {0, -170.0f - pitch * static_cast<float>(i)}, {680, 100});
}

void GameControls::OpenSettings() {
  if (_settings) return;
  Lock(true);
  Overlay o = MakeOverlay("Settings", 900, UiKit::Phone() ? 760.0f : 700.0f);
  if (!o.root) return;
  _settings = &o.root->gameObject();
  UiKit::Place(RectOf(UiKit::Ar(o.card, "Title", UiText::Get("set_title"), 64, UiKit::Brown, true,
                                A::Center)),
               {0.5f, 1}, {0, -40}, {800, 90});
  Row(o.card, 0, VoiceLabel(), UiKit::Orange, [](engine::Button* b) {
    VoiceGuide::SetMuted(!VoiceGuide::Muted());
    engine::Prefs::Save();
    missions::SetText(UiKit::LabelOf(b), VoiceLabel());
    // Speaks a line only when the voice has just been turned on, so the change is heard at once.
    if (!VoiceGuide::Muted()) VoiceGuide::Say("correct_1");
  });
  Row(o.card, 1, MusicLabel(), UiKit::Orange, [](engine::Button* b) {
    CycleMusic();
    missions::SetText(UiKit::LabelOf(b), MusicLabel());
  });
  Row(o.card, 2, UiText::Get("set_menu"), NoColor, [](engine::Button*) {
    // Where the menu scene can't be loaded the press only clicks and the settings stay open.
    if (engine::SceneManager::CanLoad(MainMenu::SceneName))
      engine::SceneManager::Load(std::string(MainMenu::SceneName));
  });
  Row(o.card, 3, UiText::Get("set_continue"), UiKit::Good,
      [this](engine::Button*) { CloseSettings(); });
}

void GameControls::CloseSettings() {
  if (auto* g = _settings.Get()) engine::GameObject::Destroy(g);
  _settings = nullptr;
  // A question still open keeps the explorer locked; CloseConfirm then does the release.
  if (!_confirm) Lock(false);
}

}  // namespace kadiro::game
