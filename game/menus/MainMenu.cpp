/*
 * Runs the menu as a set of pages built in code, one at a time, under a single root node. Awake
 * fills the shared UiKit fonts and finds that root; Start then opens the map or the start page.
 * Each Show method first calls Page, which wipes the root, resets the page state and gives back a
 * scaled frame, or null when there is no root, and then nothing is drawn. Update turns Escape into
 * a step back or the quit question. The child's name and hero live in Prefs, and HasProfile reads
 * the name to decide where Play leads.
 */
#include "game/menus/MainMenu.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/content/UiText.h"
#include "game/missions/MissionUi.h"
#include "game/ui/UiKit.h"

namespace kadiro::game {

using missions::RectOf;
using missions::UiKit;
using missions::UiText;
using missions::White;
using A = UiKit::Align;
using engine::Color;
using engine::Vector2;

// Static because the request has to outlive a scene change: GoToMap sets it in one scene, and the
// Start of the next MainMenu reads it.
bool MainMenu::OpenMapNext = false;
engine::Ref<MainMenu> MainMenu::_i;
// Indexed by station in journey order, like MapPos, so the two have to be reordered together.
// LoadStation checks an index against this size before using it.
const std::array<std::string, 5> MainMenu::Scenes = {"Biskra_Prototype", "Ouargla", "Bechar",
                                                     "Tamanrasset", "Djanet"};

namespace {
constexpr Color NoColor{0.6f, 0.52f, 0.42f, 1};
constexpr Color DimColor{0, 0, 0, 0.6f};

void Click() {
  AudioManager::Play(Sfx::UiClick, 1);
}

// Takes a text key, not the words themselves. The action is moved into the button's own closure
// because it runs long after this call has returned, and the click sounds before it since the
// action may replace the whole page.
engine::Button* PageButton(engine::RectTransform* row, const std::string& name,
                           const std::string& key, Color bg, Color fg, float font, Vector2 size,
                           std::function<void()> act) {
  auto* b = UiKit::Btn(row, name, UiText::Get(key), bg, fg, font, [act = std::move(act)] {
    Click();
    act();
  });
  UiKit::Size(b, size.x, size.y);
  return b;
}

// Spaces of every width a phone keyboard gives, and the invisible marks and joiners that show
// nothing at either end of a name.
bool Blank(char32_t c) {
  // The run from 0x2000 to 0x200D takes in the zero-width space, non-joiner and joiner as well as
  // the wide and narrow spaces; 0xFEFF is the byte order mark.
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || (c >= 0x2000 && c <= 0x200D) ||
         c == 0x202F || c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}
}  // namespace

// Lists every scene field by name. A field added to the class but not here would never reach the
// visitor.
void MainMenu::VisitFields(engine::FieldVisitor& v) {
  v.Field("boldFont", boldFont);
  v.Field("regularFont", regularFont);
  v.Field("roundSprite", roundSprite);
  v.Field("logoZenor", logoZenor);
  v.Field("logoPalto", logoPalto);
  v.Field("boyIdle", boyIdle);
  v.Field("girlIdle", girlIdle);
  v.Field("idleFrames", idleFrames);
  v.Field("backdrop", backdrop);
  v.Field("board", board);
  v.Field("stationCircle", stationCircle);
  v.Field("lockIcon", lockIcon);
}

// The root must be found here because Start draws on it. An empty font path leaves the UiKit font
// as it was, while the round sprite is assigned even when it is null.
void MainMenu::Awake() {
  _i = this;
  if (!boldFont.empty()) UiKit::Bold = engine::Font::Load(boldFont);
  if (!regularFont.empty()) UiKit::Regular = engine::Font::Load(regularFont);
  UiKit::Round = roundSprite;
  if (auto* ui = engine::GameObject::Find("UI")) _root = ui->GetComponent<engine::RectTransform>();
  if (!_root) engine::Log::Error("[Kadiro] The main menu needs a UI object to build its pages on");
}

void MainMenu::OnDestroy() {
  // Another menu may have taken over _i in its own Awake by now; only the current holder may clear
  // it.
  if (_i.Get() == this) _i = nullptr;
}

void MainMenu::Start() {
  if (OpenMapNext) {
    // Used up before the map is drawn, so the next ordinary start of the scene opens the start
    // page again.
    OpenMapNext = false;
    ShowMap();
  } else {
    ShowStart();
  }
}

bool MainMenu::HasProfile() {
  // A saved name is what makes a profile; ConfirmProfile refuses to store an empty one.
  return !engine::Prefs::GetString("zt_name").empty();
}

void MainMenu::GoToMap() {
  OpenMapNext = true;
  if (engine::SceneManager::CanLoad(SceneName)) engine::SceneManager::Load(std::string(SceneName));
}

std::string MainMenu::ScreenName() const {
  // The question lies over a page without replacing it, so _page still holds the name to report
  // once it closes.
  return _quitAsk ? "quit" : _page;
}

// Walks whole code points, noting the byte where the first visible one starts and the byte after
// the last one. " Ali " gives begin 1 and end 4, so "Ali"; blanks between words stay. With nothing
// visible, begin stays at the size and end at 0, which yields an empty string.
std::string MainMenu::TrimName(std::string_view name) {
  size_t begin = name.size(), end = 0;  // of the first and past the last visible character
  for (size_t i = 0; i < name.size();) {
    const size_t at = i;
    if (!Blank(engine::utf8::Next(name, i))) {
      begin = std::min(begin, at);
      end = i;
    }
  }
  return begin < end ? std::string(name.substr(begin, end - begin)) : std::string();
}

engine::RectTransform* MainMenu::Page(Color bg, std::string_view name) {
  // Clearing the root also takes away an open quit question, so its reference is dropped with it.
  // ShowStart raises _onStart again once its page is built.
  _quitAsk = nullptr;
  _onStart = false;
  _page = name;
  auto* root = _root.Get();
  if (!root) return nullptr;
  UiKit::Clear(root);
  UiKit::Stretch(RectOf(UiKit::Img(root, "Bg", bg, false)));
  // OpenQuitAsk finds this frame by the name "Page" to copy its scale, so the name must stay the
  // same in both places.
  auto* page = UiKit::Place(UiKit::Rect(root, "Page"), {0.5f, 0.5f}, {0, 0}, {1600, 900});
  // The root's size is read on the next line, so the layout has to be brought up to date first.
  engine::UiSystem::ForceLayout();
  const float w = root->rect().width, h = root->rect().height;
  // A root of 800 by 600 gives min(790 / 1600, 590 / 900), about 0.49, so the width decides. The
  // lower bound of 0.05 keeps the scale positive on a tiny root, and with no width yet the frame
  // keeps the scale it has.
  if (w > 0) {
    // Ample on a wide phone, all of it on a tablet: the page frame keeps its shape and fits.
    const float s = std::max(0.05f, std::min((w - 10) / 1600, (h - 10) / 900));
    page->localScale() = {s, s, 1};
  }
  return page;
}

engine::Image* MainMenu::Logo(engine::RectTransform* parent,
                              const std::shared_ptr<engine::Sprite>& s, Vector2 anchor, Vector2 pos,
                              Vector2 size) {
  auto* img = UiKit::Img(parent, "Logo", White, false);
  img->sprite = s;
  img->preserveAspect = true;
  img->raycastTarget = false;
  UiKit::Place(RectOf(img), anchor, pos, size);
  // With no sprite the image would be a plain white box, so a missing logo is switched off
  // instead.
  img->SetEnabled(s != nullptr);
  return img;
}

void MainMenu::ShowStart() {
  auto* page = Page(Sand, "start");
  if (!page) return;
  if (backdrop) {
    // The landscape lies under the whole window, not only the page frame, so no sand-coloured
    // bars show beside it on a wide phone.
    // It covers the window whatever its shape, cut at the sides or top rather than squeezed.
    auto* bg = UiKit::Img(_root.Get(), "Backdrop", White, false);
    bg->sprite = backdrop;
    const engine::Rect& r = _root->rect();
    const float pw = backdrop->rect.width, ph = backdrop->rect.height;
    // The larger ratio wins. A 1600 by 900 picture on a 2000 by 900 root gets max(1.25, 1),
    // becomes 2000 by 1125, and loses 225 units of height.
    const float k = std::max(r.width / pw, r.height / ph);
    UiKit::Place(RectOf(bg), {0.5f, 0.5f}, {0, 0}, {pw * k, ph * k});
    // Page has already added the flat background and the frame, so a picture added now would cover
    // both. Index 1 slots it between them.
    RectOf(bg)->SetSiblingIndex(1);
  }
  auto* band = RectOf(UiKit::Img(page, "Band", {1, 1, 1, 0.85f}));
  UiKit::Place(band, {0.5f, 1}, {0, -20}, {1500, 170});
  Logo(band, logoZenor, {1, 0.5f}, {-30, 0}, {330, 150});
  Logo(band, logoPalto, {0, 0.5f}, {30, 0}, {150, 150});
  UiKit::Place(RectOf(UiKit::Ar(band, "Credit", UiText::Get("menu_credit"), 30, UiKit::Brown, true,
                                A::Center)),
               {0.5f, 0.5f}, {0, 0}, {900, 140});
  UiKit::Place(
      RectOf(UiKit::Ar(page, "Title", UiText::Get("menu_title"), 130, Dusk, true, A::Center)),
      {0.5f, 0.5f}, {0, 110}, {1400, 180});
  UiKit::Place(RectOf(UiKit::Ar(page, "Sub", UiText::Get("menu_subtitle"), 44, UiKit::BrownSoft,
                                false, A::Center)),
               {0.5f, 0.5f}, {0, 0}, {1400, 70});
  const bool profile = HasProfile();
  if (profile)
    UiKit::Place(RectOf(UiKit::Ar(page, "Hello",
                                  UiText::Format("menu_hello", engine::Prefs::GetString("zt_name")),
                                  40, UiKit::Orange, true, A::Center)),
                 {0.5f, 0.5f}, {0, -70}, {1400, 60});
  auto* row = UiKit::Place(UiKit::Rect(page, "Buttons"), {0.5f, 0}, {0, 150}, {1500, 110});
  UiKit::HList(row, 30, true);
  PageButton(row, "Play", "menu_play", UiKit::Good, White, 46, {380, 110}, [this] {
    // Passing true makes ConfirmProfile go on into the journey after saving, instead of coming
    // back to this page.
    if (HasProfile())
      ShowMap();
    else
      ShowProfile(true);
  });
  PageButton(row, "Progress", "menu_progress", UiKit::Orange, White, 40, {340, 110},
             [this] { ShowProgress(); });
  if (profile)
    PageButton(row, "Profile", "menu_profile", UiKit::Muted, UiKit::Brown, 36, {300, 110},
               [this] { ShowProfile(false); });
  // Tells Update that Escape should now ask about quitting rather than go back.
  _onStart = true;
}

void MainMenu::ShowProfile(bool firstTime) {
  auto* page = Page(Sand, "profile");
  if (!page) return;
  // Kept for ConfirmProfile, which runs later from the button and has to know where to go next.
  _firstTime = firstTime;
  UiKit::Place(
      RectOf(UiKit::Ar(page, "Title", UiText::Get("profile_title"), 60, Dusk, true, A::Center)),
      {0.5f, 1}, {0, -40}, {1400, 90});
  auto* field = UiKit::Input(page, "Name", UiText::Get("profile_name_ph"), true, NameLimit, 46);
  UiKit::Place(RectOf(field), {0.5f, 1}, {0, -150}, {760, 110});
  field->SetText(engine::Prefs::GetString("zt_name"));
  _name = field;

  _pick = engine::Prefs::GetString("zt_character", "boy");
  // The position in this table is the number SelectCharacter takes: 0 is the boy, on the right,
  // and 1 the girl, on the left.
  const struct {
    const char* name;
    const char* label;
    float x;
    const std::shared_ptr<engine::Texture>* strip;
  } cards[2] = {{"Boy", "profile_boy", 260, &boyIdle}, {"Girl", "profile_girl", -260, &girlIdle}};
  for (std::int32_t i = 0; i < 2; ++i) {
    const auto& c = cards[i];
    auto* card = UiKit::Img(page, c.name, UiKit::Option);
    card->raycastTarget = true;
    UiKit::Place(RectOf(card), {0.5f, 0.5f}, {c.x, -50}, {380, 430});
    auto* pic = UiKit::Img(RectOf(card), "Pic", White, false);
    pic->texture = *c.strip;
    // The frames stand side by side in one texture, so showing 1 / idleFrames of its width gives
    // the first: 0.125 for 8 frames. The max guards against dividing by zero.
    pic->uvRect = {0, 0, 1.0f / static_cast<float>(std::max(1, idleFrames)), 1};
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    pic->SetEnabled(*c.strip != nullptr);
    UiKit::Place(RectOf(pic), {0.5f, 1}, {0, -20}, {200, 320});
    UiKit::Place(RectOf(UiKit::Ar(RectOf(card), "Label", UiText::Get(c.label), 40, UiKit::Brown,
                                  true, A::Center)),
                 {0.5f, 0}, {0, 20}, {360, 60});
    auto* b = card->gameObject().AddComponent<engine::Button>();
    b->targetGraphic = card;
    // The index is captured by value because the loop variable is gone by the time the card is
    // pressed.
    b->onClick.Subscribe([this, i] {
      Click();
      SelectCharacter(i);
    });
    _cards[static_cast<size_t>(i)] = card;
  }
  // Has to follow the loop, since it tints both cards. Any saved value other than "girl" selects
  // the boy.
  SelectCharacter(_pick == "girl" ? 1 : 0);

  _msg = UiKit::Ar(page, "Msg", "", 30, UiKit::Bad, true, A::Center);
  UiKit::Place(RectOf(_msg.Get()), {0.5f, 0}, {0, 134}, {1200, 48});
  // A refusal answers the last press only: once the child types, it has done its job.
  engine::Ref<engine::Text> msg = _msg;
  field->onValueChanged.Subscribe([msg](const std::string&) { missions::SetText(msg.Get(), ""); });
  // Plays no click of its own: ConfirmProfile picks between the click and the refusal sound.
  auto* ok = UiKit::Btn(page, "Ok", UiText::Get(firstTime ? "profile_start" : "profile_save"),
                        UiKit::Good, White, 44, [this] { ConfirmProfile(); });
  UiKit::Place(RectOf(ok), {0.5f, 0}, {0, 40}, {420, 100});
  // Back to the start page, keeping what was saved before: the way out a child can see, where
  // Escape and the phone's back gesture do the same.
  auto* back = UiKit::Btn(page, "Back", UiText::Get("act_back"), UiKit::Muted, UiKit::Brown, 36,
                          [this] {
                            Click();
                            ShowStart();
                          });
  UiKit::Place(RectOf(back), {1, 1}, {-40, -40}, {240, 96});
}

// The choice stays in memory until ConfirmProfile writes it, so leaving by Back or Escape drops
// it.
void MainMenu::SelectCharacter(std::int32_t i) {
  _pick = i == 1 ? "girl" : "boy";
  for (std::int32_t k = 0; k < 2; ++k)
    if (auto* card = _cards[static_cast<size_t>(k)].Get())
      card->color = k == i ? UiKit::Selected : UiKit::Option;
}

void MainMenu::ConfirmProfile() {
  auto* field = _name.Get();
  // A missing field counts as an empty name and is refused like one, before anything is saved.
  const std::string name = TrimName(field ? field->text() : std::string());
  if (name.empty()) {
    missions::SetText(_msg.Get(), UiText::Get("profile_need_name"));
    AudioManager::Play(Sfx::GateLocked, 1);
    return;
  }
  Click();
  engine::Prefs::SetString("zt_name", name);
  engine::Prefs::SetString("zt_character", _pick);
  engine::Prefs::Save();
  // An edited profile returns to the start page. A first one goes on to the opening cinematic or,
  // when that scene cannot be loaded, straight to the first station.
  if (!_firstTime) {
    ShowStart();
    return;
  }
  if (engine::SceneManager::CanLoad(CinematicScene))
    engine::SceneManager::Load(std::string(CinematicScene));
  else
    LoadStation(0);
}

void MainMenu::OpenQuitAsk() {
  auto* root = _root.Get();
  if (!root) return;
  auto* ask = UiKit::Stretch(UiKit::Rect(root, "QuitAsk"));
  _quitAsk = &ask->gameObject();
  auto* dim = UiKit::Img(ask, "Dim", DimColor, false);
  // Catches presses outside the card, so the buttons of the page underneath cannot be used while
  // the question is open.
  dim->raycastTarget = true;
  UiKit::Stretch(RectOf(dim));
  auto* card = RectOf(UiKit::Img(ask, "Card", UiKit::Parchment));
  UiKit::Place(card, {0.5f, 0.5f}, {0, 0}, {900, 400});
  // The question sits over the page, so it takes the page frame's scale.
  if (auto* page = root->gameObject().FindChild("Page"))
    card->localScale() = page->transform().localScale;
  UiKit::Place(
      RectOf(UiKit::Ar(card, "Q", UiText::Get("ask_quit"), 52, UiKit::Brown, true, A::Center)),
      {0.5f, 1}, {0, -50}, {820, 140});
  auto* yes = UiKit::Btn(card, "Yes", UiText::Get("ask_yes"), UiKit::Orange, White, 44, [] {
    Click();
    if (auto* app = engine::App::Current()) app->Quit(0);
  });
  UiKit::Place(RectOf(yes), {0.5f, 0}, {170, 60}, {280, 100});
  auto* no = UiKit::Btn(card, "No", UiText::Get("ask_no"), NoColor, White, 44, [this] {
    Click();
    CloseQuitAsk();
  });
  UiKit::Place(RectOf(no), {0.5f, 0}, {-170, 60}, {280, 100});
}

void MainMenu::CloseQuitAsk() {
  if (auto* g = _quitAsk.Get()) engine::GameObject::Destroy(g);
  // Dropped at once, so ScreenName and Update treat the question as closed from here on.
  _quitAsk = nullptr;
}

void MainMenu::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // Tested first because the question opens over the start page, where _onStart is still true;
  // otherwise a second Escape would open another one.
  if (_quitAsk) {
    CloseQuitAsk();
  } else if (!_onStart) {
    Click();
    ShowStart();
  } else {
    OpenQuitAsk();
  }
}

}  // namespace kadiro::game
