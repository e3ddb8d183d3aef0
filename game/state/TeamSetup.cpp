// The dialog that asks who plays together in a team station: how many players, and their names.
#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/content/UiText.h"
#include "game/menus/MainMenu.h"
#include "game/missions/MissionUi.h"
#include "game/state/Team.h"
#include "game/ui/UiKit.h"
#include "game/world/Interactable.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

using engine::Color;
using engine::Vector2;
using missions::RectOf;
using missions::UiKit;
using missions::UiText;
using missions::White;

namespace {

constexpr Vector2 CardSize{1300, 860};
constexpr Color DimColor{0.05f, 0.03f, 0.01f, 0.7f};

// The open dialog: its fields and buttons, the players chosen, and what runs after "Go".
class TeamSetupDialog final : public engine::Behaviour {
 public:
  std::function<void()> onDone;
  engine::Ref<engine::RectTransform> card;
  std::array<engine::Ref<engine::InputField>, Team::MaxPlayers> fields;
  std::array<engine::Ref<engine::Image>, Team::MaxPlayers> counts;
  engine::Ref<PlayerController2D> explorer;
  std::int32_t players = 1;
  bool confirmed = false;

  static engine::Ref<TeamSetupDialog> open;

  void Awake() override { open = this; }
  void OnDestroy() override {
    if (open.Get() == this) open = nullptr;
  }
  // Follows the screen: a dialog opened before the first layout, or on a turned phone, fits.
  void LateUpdate() override { Fit(); }

  void Fit() {
    auto* root = gameObject().GetComponent<engine::RectTransform>();
    auto* c = card.Get();
    // Before the first layout the kit keeps unit scale: a scale from a size of nothing would be
    // negative and hide the card while the dim layer still takes every tap.
    if (root && c) UiKit::FitPage(c, *root, CardSize, 20);
  }

  void Refresh() {
    for (std::int32_t i = 0; i < Team::MaxPlayers; ++i) {
      if (auto* f = fields[i].Get()) f->gameObject().SetActive(i < players);
      if (auto* b = counts[i].Get()) b->color = i + 1 == players ? UiKit::Selected : UiKit::Option;
    }
  }

  void Confirm() {
    if (confirmed) return;
    confirmed = true;
    AudioManager::Play(Sfx::UiClick, 1);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < players; ++i) {
      auto* f = fields[i].Get();
      std::string name = f ? MainMenu::TrimName(f->text()) : std::string();
      if (name.empty()) name = UiText::Format("team_player_n", i + 1);
      names.push_back(std::move(name));
    }
    Team::Save(names);
    if (auto* p = explorer.Get()) p->InputLocked = false;
    Interactable::Suppress(0.35f);
    auto done = std::move(onDone);
    engine::GameObject::Destroy(&gameObject());
    if (done) done();
  }
};

engine::Ref<TeamSetupDialog> TeamSetupDialog::open;

}  // namespace

bool Team::SetupOpen() {
  auto* d = TeamSetupDialog::open.Get();
  return d && !d->confirmed;
}

void Team::ShowSetup(std::function<void()> onDone) {
  auto* uiObject = engine::GameObject::Find("UI");
  auto* ui = uiObject ? uiObject->GetComponent<engine::RectTransform>() : nullptr;
  if (!ui) {
    if (onDone) onDone();
    return;
  }
  PlayerController2D* explorer = engine::FindObjectOfType<PlayerController2D>();
  if (explorer) explorer->InputLocked = true;

  auto* root = UiKit::Stretch(UiKit::Rect(ui, "TeamSetup"));
  root->gameObject().SetAsLastSibling();
  auto* dialog = root->gameObject().AddComponent<TeamSetupDialog>();
  dialog->onDone = std::move(onDone);
  dialog->explorer = explorer;

  auto* dim = UiKit::Img(root, "Dim", DimColor, false);
  dim->raycastTarget = true;  // the world behind waits for the names
  UiKit::Stretch(RectOf(dim));

  auto* cardImg = UiKit::Img(root, "Card", UiKit::Parchment, true);
  cardImg->raycastTarget = true;
  auto* card = UiKit::Place(RectOf(cardImg), {0.5f, 0.5f}, {0, 0}, CardSize);
  dialog->card = card;

  UiKit::Place(RectOf(UiKit::Ar(card, "Title", UiText::Get("team_title"), 54, UiKit::Brown, true,
                                UiKit::Align::Center)),
               {0.5f, 1}, {0, -30}, {1200, 80});
  UiKit::Place(RectOf(UiKit::Ar(card, "Sub", UiText::Get("team_sub"), 30, UiKit::BrownSoft, false,
                                UiKit::Align::Center)),
               {0.5f, 1}, {0, -115}, {1200, 90});
  auto* countRow = UiKit::Place(UiKit::Rect(card, "Counts"), {0.5f, 1}, {0, -220}, {900, 90});
  UiKit::HList(countRow, 20, true);
  // One name under another; on a phone, where four of them a finger tall would not fit, two to
  // a row, the first at the right where Arabic begins.
  const bool phone = UiKit::Phone();
  auto* nameList = UiKit::Place(UiKit::Rect(card, "Names"), {0.5f, 1},
                                {0, phone ? -345.0f : -330.0f}, {phone ? 1220.0f : 800.0f, 380});
  if (phone) {
    auto* grid = nameList->gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {600, 114};
    grid->spacing = {20, 20};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->rightToLeft = true;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
  } else {
    UiKit::VList(nameList, 14);
  }

  const std::vector<std::string> stored =
      Team::IsSet() ? Team::Names() : std::vector<std::string>{};
  for (std::int32_t i = 0; i < MaxPlayers; ++i) {
    auto* f = UiKit::Input(nameList, "Name" + std::to_string(i),
                           UiText::Format("team_name_ph", i + 1), true, 16, 36);
    UiKit::Size(f, 800, 80);
    if (i < static_cast<std::int32_t>(stored.size()))
      f->SetText(Team::CleanName(stored[static_cast<size_t>(i)]));
    // A child alone is called by the profile's name, not "player 1", unless they change it.
    else if (i == 0 && stored.empty())
      f->SetText(Team::CleanName(engine::Prefs::GetString("zt_name", "")));
    engine::Ref<engine::InputField> ref(f);
    f->onValueChanged.Subscribe([ref](const std::string& v) {
      if (v.find('|') == std::string::npos) return;
      if (auto* field = ref.Get()) field->SetTextWithoutNotify(Team::CleanName(v));
    });
    dialog->fields[static_cast<size_t>(i)] = f;
  }
  dialog->players = stored.empty() ? 1
                                   : std::clamp<std::int32_t>(
                                         static_cast<std::int32_t>(stored.size()), 1, MaxPlayers);

  engine::Ref<TeamSetupDialog> self(dialog);
  for (std::int32_t n = 1; n <= MaxPlayers; ++n) {
    auto* b = UiKit::Btn(countRow, "C" + std::to_string(n), UiText::Format("team_count", n),
                         UiKit::Option, UiKit::Brown, 34, [self, n] {
                           auto* d = self.Get();
                           if (!d || d->confirmed) return;
                           AudioManager::Play(Sfx::UiClick, 1);
                           d->players = n;
                           d->Refresh();
                         });
    // Taller than the card's other rows' text: a finger must hit it on a small phone.
    UiKit::Size(b, 200, 100);
    dialog->counts[static_cast<size_t>(n - 1)] = b->gameObject().GetComponent<engine::Image>();
  }
  dialog->Refresh();

  auto* go = UiKit::Btn(card, "Go", UiText::Get("team_go"), UiKit::Good, White, 40, [self] {
    if (auto* d = self.Get()) d->Confirm();
  });
  UiKit::Place(RectOf(go), {0.5f, 0}, {0, 40}, {420, 96});

  // Lay out first, so the card is scaled by the size it really has.
  engine::UiSystem::ForceLayout();
  dialog->Fit();
}

}  // namespace kadiro::game
