// The content pipeline on any content file: both catalogues answer every question the screens
// ask, the writers' check reports instead of failing, and every task the file holds is built and
// played on the mission card of the sandbox station under a child's hand: right answers, wrong
// ones (whole calculations wrong until the hearts run out and the drill starts), taps anywhere,
// the back key and waits. No crash, no undefined behaviour, no exception escaping or caught by
// the engine's guard; hearts and coins stay in their ranges.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "game/content/ContentChecker.h"
#include "game/content/GameContent.h"
#include "game/content/MiniJson.h"
#include "game/content/MissionData.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/state/PlayerState.h"

namespace {

using namespace kadiro::fuzz;
using kadiro::game::PlayerState;
using kadiro::game::missions::GameContent;
using kadiro::game::missions::MiniJson;
using kadiro::game::missions::MissionData;
using kadiro::game::missions::MissionScreen;
using kadiro::game::missions::UiText;
constexpr std::string_view kTarget = "fuzz_content";
// A file may hold any number of tasks; each case plays this many at most, in file order.
constexpr size_t kMaxTasks = 24;
constexpr int kMovesPerTask = 40;

// An assets folder sharing every shipped folder but Content, where the case's file goes beside
// the shipped text table and film.
const fs::path& Assets() {
  static const fs::path root = [] {
    const fs::path r = OwnFolder("content-assets");
    const fs::path shipped = KADIRO_ASSETS_DIR;
    std::error_code ec;
    fs::remove_all(r, ec);
    fs::create_directories(r / "Content");
    for (const auto& e : fs::directory_iterator(shipped))
      if (e.path().filename() != "Content")
        fs::create_directory_symlink(e.path(), r / e.path().filename());
    for (const auto& e : fs::directory_iterator(shipped / "Content"))
      if (e.path().filename() != "kadiro_content.json")
        fs::create_symlink(e.path(), r / "Content" / e.path().filename());
    return r;
  }();
  return root;
}

bool TapNamed(std::string_view name) {
  engine::UiSystem::Layout();
  engine::RectTransform* found = nullptr;
  engine::SceneManager::ForEachObject(
      [&](engine::GameObject& g) {
        if (found || g.Name() != name || !g.ActiveInHierarchy() || g.IsDestroying()) return;
        found = g.GetComponent<engine::RectTransform>();
      },
      false);
  if (!found) return false;
  Tap(found->ScreenRect().Center());
  return true;
}

void CheckSane(const std::string& where) {
  if (const auto* l = LoggedException()) Finding(kTarget, where + ": " + l->text);
  if (PlayerState::Hearts() < 0 || PlayerState::Hearts() > PlayerState::MaxHearts())
    Finding(kTarget, where + ": hearts " + std::to_string(PlayerState::Hearts()));
  if (PlayerState::Coins() < 0)
    Finding(kTarget, where + ": coins " + std::to_string(PlayerState::Coins()));
}

// Every question the station screens, the offer panel and the card ask of the catalogues.
void AskCatalogues(const std::vector<std::string>& taskIds) {
  for (const auto& s : GameContent::Stations()) {
    GameContent::GetStation(s.id);
    GameContent::NameOf(s.id);
    MissionData::RankOf(s.id);
    for (const auto& t : MissionData::OfStation(s.id))
      if (!t) Finding(kTarget, "a null task of station " + s.id);
  }
  for (const auto& id : taskIds) {
    GameContent::GetTask(id);
    MissionData::Get(id);
  }
  MissionData::OfStation("nowhere");
  MissionData::Units();
  for (std::int32_t stars = 0; stars <= 4; ++stars) MissionData::HintCost(stars);
  for (const auto& op : MissionScreen::Ops) MissionData::Range(op);
  if (GameContent::HeartsPerStation() <= 0) Finding(kTarget, "no hearts per station");
  GameContent::Credits();
  UiText::Format("ms_hint_button", 20);
}

// The card's live buttons, the close button left out (a child who closes every card half-way
// never reaches the later stages; closing is a move of its own).
std::vector<engine::Button*> CardButtons() {
  std::vector<engine::Button*> out;
  if (auto* screen = MissionScreen::Instance()) {
    screen->gameObject().GetComponentsInChildren(out);
    std::erase_if(out, [](engine::Button* b) {
      return !b->enabled() || b->gameObject().IsDestroying() || b->gameObject().Name() == "Close";
    });
  }
  return out;
}

bool PressNamed(std::string_view name) {
  for (auto* b : CardButtons())
    if (b->gameObject().Name() == name) {
      b->Press();
      return true;
    }
  return false;
}

// One move on the card: mostly what a child does (any button, a tap anywhere, the back key, a
// pause), now and then the right answer so the later stages and the end are reached, and in a
// calculation a whole wrong entry, which soon costs the last heart and starts the drill. Buttons
// are pressed directly; the taps go the whole way through input and the UI's hit test.
void CardMove(Hand& hand) {
  const int roll = hand.Below(100);
  if (roll < 35) {
    MissionScreen::DebugAnswerRight();
  } else if (roll < 50 && MissionScreen::DebugState().find(" stage Calc ") != std::string::npos) {
    PressNamed("K" + std::to_string(hand.Below(10)));
    PressNamed("K" + std::to_string(hand.Below(10)));
    PressNamed("KOK");
  } else if (roll < 90) {
    const auto buttons = CardButtons();
    if (!buttons.empty())
      buttons[static_cast<size_t>(hand.Below(static_cast<int>(buttons.size())))]->Press();
  } else if (roll < 96) {
    Move(hand, "Close");
  } else if (!TapNamed("Close")) {
    Frames(1 + hand.Below(20), 0.25f);
  }
  MissionScreen::DebugFlush();
  Frames(1, 0.25f);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
  return JsonAwareMutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  engine::Resources::SetRoot(Assets());
  QuietMixer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const fs::path dataDir = OwnFolder("content-data");
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(Assets() / "Content/kadiro_content.json", std::ios::binary) << text;
  const std::uint64_t seed = Seed(data, size);
  FreshRun(dataDir, seed);
  engine::Resources::Forget(MissionData::ContentPath);  // the last case's file

  // The tasks as the file lists them (the catalogue has no list of its own).
  bool parses = true;
  std::vector<std::string> taskIds;
  try {
    const MiniJson::Value root = MiniJson::Parse(text);
    for (const auto& t : MiniJson::L(MiniJson::Field(MiniJson::D(root), "tasks")))
      taskIds.push_back(MiniJson::S(MiniJson::Field(MiniJson::D(t), "id")));
  } catch (const MiniJson::FormatError&) {
    parses = false;
  }
  try {
    // The mission catalogue lets a format error out of its first lookup, once.
    MissionData::Get("01");
  } catch (const MiniJson::FormatError&) {
    if (parses) Finding(kTarget, "the catalogue refused a file the reader takes");
  }
  AskCatalogues(taskIds);
  std::ostringstream report;
  kadiro::game::missions::RunContentCheck(Assets(), report);
  if (!parses) return 0;

  if (!engine::SceneManager::LoadNow("MissionSandbox"))
    Finding(kTarget, "the sandbox did not load");
  Frames(2);
  CheckSane("the sandbox");
  Hand hand(seed);
  taskIds.resize(std::min(taskIds.size(), kMaxTasks));
  for (const auto& id : taskIds) {
    // The back key or a button may have left the station: the next task starts in it again.
    if (engine::SceneManager::ActiveSceneName() != "MissionSandbox") {
      engine::SceneManager::LoadNow("MissionSandbox");
      Frames(2);
    }
    MissionScreen::Begin(id, nullptr);
    for (int m = 0; m < kMovesPerTask && MissionScreen::IsOpen(); ++m) {
      CardMove(hand);
      CheckSane("task " + id + " move " + std::to_string(m));
    }
    MissionScreen::CloseIfOpen();
    Frames(1);
  }
  engine::Prefs::Save();
  engine::SceneManager::UnloadAll();
  return 0;
}
