/*
 * Plays the ending as a one-way walk through three phases on a single page. Show adds the node and
 * builds the chest, the chest's tap calls Open, and Update then counts the time until the chest
 * gives way to the certificate, whose buttons save a picture or leave for the map. The phase is
 * the shared state behind all this: it decides whether a tap counts, whether the timer runs and
 * which screen name is reported.
 */
#include "game/menus/TreasureEnding.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/GameContent.h"
#include "game/content/UiText.h"
#include "game/menus/MainMenu.h"
#include "game/missions/MissionUi.h"
#include "game/state/Progress.h"
#include "game/state/Team.h"
#include "game/ui/Toast.h"
#include "game/ui/UiKit.h"

namespace kadiro::game {

using engine::Color;
using engine::Vector2;
using missions::GameContent;
using missions::Progress;
using missions::RectOf;
using missions::StarGold;
using missions::Toast;
using missions::UiKit;
using missions::UiText;
using missions::White;
using A = UiKit::Align;

engine::Ref<TreasureEnding> TreasureEnding::_i;

namespace {
constexpr Vector2 PageSize{1600, 900};
constexpr Color GlowColor{0.18f, 0.1f, 0.04f, 1};
constexpr Color TitleGold{1, 0.85f, 0.4f, 1};
constexpr Color Paper{1, 0.96f, 0.86f, 1};
constexpr Color BorderGold{0.85f, 0.62f, 0.2f, 0.25f};
constexpr Color InnerPaper{1, 0.97f, 0.9f, 1};

void Click() {
  AudioManager::Play(Sfx::UiClick, 1);
}

engine::Text* Label(engine::RectTransform* parent, const char* name, const std::string& text,
                    float size, Color c, bool bold, Vector2 anchor, Vector2 pos, Vector2 box) {
  auto* t = UiKit::Ar(parent, name, text, size, c, bold, A::Center);
  UiKit::Place(RectOf(t), anchor, pos, box);
  return t;
}
}  // namespace

TreasureEnding* TreasureEnding::Show(engine::RectTransform* root,
                                     std::shared_ptr<engine::Sprite> closed,
                                     std::shared_ptr<engine::Sprite> open) {
  if (!root) return nullptr;
  auto* node = UiKit::Stretch(UiKit::Rect(root, "Treasure"));
  auto* te = node->gameObject().AddComponent<TreasureEnding>();
  // The sprites can be handed over only once the component exists, so Build is called from here
  // and not from Awake. Called before these two lines, it would put an empty sprite on the chest.
  te->_closed = std::move(closed);
  te->_open = std::move(open);
  te->Build();
  return te;
}

void TreasureEnding::Awake() {
  _i = this;
}

void TreasureEnding::OnDestroy() {
  // Cleared only while it still names this ending: an older one destroyed late must not wipe out a
  // newer one that took the place in its own Awake.
  if (_i.Get() == this) _i = nullptr;
}

std::string TreasureEnding::ScreenName() const {
  switch (_phase) {
    case Waiting:
      return "chest";
    case Opening:
      return "chest_open";
    case Certificate:
      return "certificate";
  }
  return "chest";
}

std::string TreasureEnding::FileName(const engine::LocalDateTime& at) {
  return "Kadiro_Certificate_" + engine::WallClock::Stamp(at) + ".png";
}

std::string TreasureEnding::NamesLine() {
  std::string line;
  for (const auto& n : Team::Names()) {
    // The comma is added only once the line holds something, so a single name stands alone and an
    // empty list gives an empty line.
    if (!line.empty()) line += " \xD8\x8C ";  // space, Arabic comma, space
    line += n;
  }
  return line;
}

std::pair<std::int32_t, std::int32_t> TreasureEnding::JourneyStars() {
  std::int32_t got = 0, total = 0;
  for (const auto& st : GameContent::Stations()) {
    // Tallies of 7 out of 9 and 9 out of 9 add up to {16, 18}.
    const Progress::StarTally c = Progress::StationStars(st.id);
    got += c.got;
    total += c.total;
  }
  return {got, total};
}

void TreasureEnding::Fit() {
  // Called every frame from Update, so the page is fitted again whenever the root changes size.
  auto* page = _page.Get();
  auto* root = gameObject().GetComponent<engine::RectTransform>();
  if (page && root) UiKit::FitPage(page, *root, PageSize);
}

void TreasureEnding::Build() {
  auto* root = gameObject().GetComponent<engine::RectTransform>();
  auto* glow = UiKit::Img(root, "Glow", GlowColor, false);
  glow->raycastTarget = true;  // the world below is done with
  UiKit::Stretch(RectOf(glow));
  auto* page = UiKit::CentredPage(root, PageSize);
  _page = page;
  Label(page, "Title", UiText::Get("treasure_title"), 64, TitleGold, true, {0.5f, 1}, {0, -20},
        {1500, 90});
  auto* chest = UiKit::Img(page, "Chest", White, false);
  chest->sprite = _closed;
  chest->preserveAspect = true;
  chest->raycastTarget = true;
  UiKit::Place(RectOf(chest), {0.5f, 0.5f}, {0, -20}, {560, 560});
  auto* button = chest->gameObject().AddComponent<engine::Button>();
  // The handler keeps a Ref and asks it at the click, so a click that finds the ending gone does
  // nothing.
  engine::Ref<TreasureEnding> self(this);
  button->onClick.Subscribe([self] {
    if (auto* t = self.Get()) t->Open();
  });
  _chest = chest;
  Label(page, "Tap", UiText::Get("treasure_tap"), 40, White, true, {0.5f, 0}, {0, 40}, {1500, 70});
}

void TreasureEnding::Open() {
  // Without this check a second tap would set the timer back, add another audio source and start
  // the finale over the first one.
  if (_phase != Waiting) return;
  _t = 0;
  _phase = Opening;
  if (auto* c = _chest.Get()) c->sprite = _open;
  AudioManager::Play(Sfx::BoxOpen, 1);
  AudioManager::StopMusic(1.2f);
  // A clip that fails to load costs only the music; the chest still opens, the guide still speaks
  // and the timer still runs.
  if (auto clip = engine::AudioClip::Load(FinaleClip)) {
    auto* src = gameObject().AddComponent<engine::AudioSource>();
    src->clip = clip;
    // The child's music level holds for the finale too: no music means none here either.
    src->volume = FinaleVolume * AudioManager::MusicScale();
    src->loop = false;
    src->Play();
    _music = src;
  }
  VoiceGuide::Say("treasure_open", false, 1, 0);
  // Stored at the tap and not with the certificate, so the flag stays set even if the child leaves
  // during the opening.
  engine::Prefs::SetInt(FoundKey, 1);
  engine::Prefs::Save();
  if (auto* page = _page.Get())
    if (auto* tap = page->gameObject().FindChild("Tap")) tap->SetActive(false);
}

// A fading swing around 1. The sine takes about one second a turn (2π / 6) and the exponential
// damps it: at 0.26 s the scale is near its peak of about 1.046, and at 4.5 s it is less than
// 0.001 away from 1, so the chest is at rest when the page changes.
float TreasureEnding::ChestScale() const {
  return 1 + std::exp(-_t) * std::sin(6 * _t) * 0.06f;
}

void TreasureEnding::Update() {
  Fit();
  if (_phase != Opening) return;
  // Unscaled time keeps the wait the same length even when the game's time is slowed or stopped.
  _t += engine::Time::UnscaledDeltaTime();
  const float s = ChestScale();
  if (auto* c = _chest.Get()) c->transform().localScale = {s, s, s};
  if (_t > OpenTime) {
    // The phase moves on as the certificate is built, so the next Update returns early and the
    // page is built only once.
    _phase = Certificate;
    BuildCertificate();
  }
}

void TreasureEnding::BuildCertificate() {
  auto* page = _page.Get();
  if (!page) return;
  UiKit::Clear(page);
  // The chest went with the rest of the page's content, so its reference is dropped too. The page
  // itself stays, and Fit goes on sizing it.
  _chest = nullptr;
  auto* cert = RectOf(UiKit::Img(page, "Certificate", Paper, true));
  UiKit::Place(cert, {0.5f, 0.5f}, {0, 40}, {1400, 720});
  UiKit::Stretch(RectOf(UiKit::Img(cert, "Border", BorderGold, true)), 18, 18, 18, 18);
  // Inset 30 against the border's 18, so a band 12 wide of the border shows around the inner
  // sheet.
  UiKit::Stretch(RectOf(UiKit::Img(cert, "Inner", InnerPaper, true)), 30, 30, 30, 30);

  Label(cert, "Head", UiText::Get("cert_title"), 70, UiKit::Brown, true, {0.5f, 1}, {0, -60},
        {1300, 100});
  Label(cert, "Given", UiText::Get("cert_given"), 34, UiKit::BrownSoft, false, {0.5f, 1}, {0, -170},
        {1300, 60});
  auto* name =
      Label(cert, "Name", NamesLine(), 62, UiKit::Orange, true, {0.5f, 1}, {0, -240}, {1300, 100});
  // A team's joined names can be long: the text may shrink from 62 down to 30 to fit its box.
  name->autoSize = true;
  name->minSize = 30;
  name->maxSize = 62;
  Label(cert, "Why", UiText::Get("cert_why"), 34, UiKit::Brown, false, {0.5f, 1}, {0, -350},
        {1250, 110});
  auto* stars = UiKit::Place(UiKit::Rect(cert, "Stars"), {0.5f, 1}, {0, -470}, {700, 70});
  UiKit::HList(stars, 14, true);
  auto* star = UiKit::Img(stars, "Star", StarGold, false);
  star->sprite = UiKit::Star();
  star->preserveAspect = true;
  UiKit::Size(star, 60, 60);
  const auto [got, total] = JourneyStars();
  auto* count = UiKit::Num(stars, "Count", std::to_string(got) + " / " + std::to_string(total), 44,
                           UiKit::Brown, true);
  // Wide enough for "45 / 45", and no wider: the star stays beside its count.
  UiKit::Size(count, 180, 64);
  Label(cert, "Credit", UiText::Get("cert_credit"), 26, UiKit::BrownSoft, false, {0.5f, 0}, {0, 60},
        {1300, 50});

  engine::Ref<TreasureEnding> self(this);
  auto* save = UiKit::Btn(page, "Save", UiText::Get("cert_save"), UiKit::Good, White, 36, [self] {
    if (auto* t = self.Get()) t->SavePng();
  });
  UiKit::Place(RectOf(save), {0.5f, 0}, {240, 0}, {420, 90});
  // "To the map": the journey's map, where the child sees every badge just won.
  auto* map = UiKit::Btn(page, "Map", UiText::Get("cert_map"), UiKit::Orange, White, 36, [] {
    Click();
    MainMenu::GoToMap();
  });
  UiKit::Place(RectOf(map), {0.5f, 0}, {-240, 0}, {420, 90});
  AudioManager::Play(Sfx::MissionStart, 1);
}

void TreasureEnding::SavePng() {
  Click();
  if (_saving) return;  // one picture at a time; a second tap in the same frame adds nothing
  engine::Renderer* r = engine::Renderer::Current();
  // The name is fixed at the tap, so the file and the log lines written when the capture ends all
  // carry the same moment.
  const std::string file = FileName(engine::WallClock::Now());
  if (!r || !r->IsOpen()) {
    engine::Log::Error("[Kadiro] The certificate could not be saved: nothing is drawn");
    Toast::Show(UiText::Get("cert_not_saved"), 3);
    return;
  }
  // The message of a moment ago is no part of the certificate.
  Toast::Hide();
  // Set only after the check for a renderer, because the capture's callback is what clears it. Set
  // any earlier, a failed attempt would leave it true and every later tap would be ignored.
  _saving = true;
  const std::string path = (engine::Prefs::DataDir() / file).string();
  // The capture may end after the ending is gone, so the flag is reached through the Ref. The log
  // line and the toast don't need the ending and come either way.
  engine::Ref<TreasureEnding> self(this);
  r->CaptureToPngInBackground(path, PrintWidth, PrintHeight, [self, file](bool ok) {
    if (auto* t = self.Get()) t->_saving = false;
    if (ok) {
      engine::Log::Info("[Kadiro] Certificate saved as " + file);
      Toast::Show(UiText::Get("cert_saved"), 3);
    } else {
      engine::Log::Error("[Kadiro] The certificate could not be saved as " + file);
      Toast::Show(UiText::Get("cert_not_saved"), 3);
    }
  });
}

}  // namespace kadiro::game
