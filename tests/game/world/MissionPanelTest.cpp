/*
 * Plays the mission offer as a child meets it: a giver in the world opens the panel, and the panel
 * either closes or hands its task to the mission card. The fixture puts panel and card on one
 * canvas, and each test drives them through static calls, key presses or the panel's own buttons.
 * The explorer's InputLocked flag is the state shared by panel and card, so the tests check who
 * holds it after each step. Time matters too: a just closed panel holds back interaction for a
 * moment, so tests that use a giver again wait first.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/GameContent.h"
#include "game/missions/MissionScreen.h"
#include "game/state/Progress.h"
#include "game/world/MissionGiver.h"
#include "game/world/MissionPanel.h"

namespace {

using engine::Key;
using kadiro::game::Interactable;
using kadiro::game::MissionGiver;
using kadiro::game::MissionPanel;
using kadiro::game::missions::MissionScreen;
using kadiro::game::missions::Progress;

// A station with the shipped content: the offer panel and the mission card on one canvas.
class MissionPanelTest : public kadiro::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto* screenNode = engine::GameObject::Create("MissionScreen", canvasObject);
    screenNode->AddComponent<engine::RectTransform>();
    screenNode->AddComponent<MissionScreen>();

    // Filled in before it wakes, as a scene sets its fields.
    auto* p = engine::GameObject::Create("OfferPanel", canvasObject);
    p->SetActive(false);
    p->AddComponent<engine::RectTransform>();
    auto* group = p->AddComponent<engine::CanvasGroup>();
    auto text = [p](const char* name) {
      auto* g = engine::GameObject::Create(name, p);
      g->AddComponent<engine::RectTransform>();
      return g->AddComponent<engine::Text>();
    };
    auto button = [p](const char* name) {
      auto* g = engine::GameObject::Create(name, p);
      g->AddComponent<engine::RectTransform>();
      return g->AddComponent<engine::Button>();
    };
    panel = p->AddComponent<MissionPanel>();
    panel->group = group;
    panel->header = text("Header");
    panel->title = text("Title");
    panel->body = text("Body");
    panel->meta = text("Meta");
    panel->startButton = button("Start");
    panel->laterButton = button("Later");
    p->SetActive(true);
    Seconds(0.4f);  // past the window the panel's first hiding opens
  }

  // The task and both sprites are set only after the giver has been made, so callers run at least
  // one frame before they look at its marker. The marker starts with the open sprite even when the
  // task is finished; changing it is left to the giver.
  MissionGiver* Giver(const char* taskId, engine::Vector2 at) {
    auto* g = Thing<MissionGiver>("Giver", at);
    g->taskId = taskId;
    auto* m = engine::GameObject::Create("Marker", &g->gameObject())
                  ->AddComponent<engine::SpriteRenderer>();
    m->sprite = open;
    g->marker = m;
    g->markerDone = done;
    return g;
  }

  MissionPanel* panel = nullptr;
  // Two empty sprites that differ only as objects: the checks compare the pointers, so they must
  // stay separate instances.
  std::shared_ptr<engine::Sprite> open = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> done = std::make_shared<engine::Sprite>();
};

TEST_F(MissionPanelTest, TheOfferNamesTheTaskItsStationStarsDomainAndReward) {
  struct Case {
    const char* task;
    const char* header;
    const char* title;
    const char* meta;
  };
  const Case cases[] = {
      {"01", "المهمة 01 · بسكرة", "تمر الواحة", "الصعوبة: 1 من 3 · الجمع · المكافأة: 50"},
      // A domain of two operations reads its "+" as "_" in the text key.
      {"03", "المهمة 03 · بسكرة", "سواقي النخيل", "الصعوبة: 1 من 3 · الجمع والطرح · المكافأة: 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    MissionPanel::Open(c.task, nullptr);
    EXPECT_TRUE(MissionPanel::IsOpen());
    EXPECT_EQ(panel->header->text, c.header);
    EXPECT_EQ(panel->title->text, c.title);
    // Compared with the loaded content and not with a literal, so the story's wording can change
    // without touching this test.
    EXPECT_EQ(panel->body->text, kadiro::game::missions::GameContent::GetTask(c.task)->text);
    EXPECT_EQ(panel->meta->text, c.meta);
    EXPECT_EQ(panel->group->alpha, 1);
    EXPECT_TRUE(explorer->InputLocked);
    EXPECT_TRUE(MissionPanel::CloseIfOpen());
    // The second close finds nothing open and must say so with false.
    EXPECT_FALSE(MissionPanel::CloseIfOpen());
    EXPECT_FALSE(MissionPanel::IsOpen());
    EXPECT_EQ(panel->group->alpha, 0);
    EXPECT_FALSE(explorer->InputLocked);
    // Interaction stays held back just after closing, yet the next case opens its offer at once:
    // the hold applies to things used in the world and not to a direct Open.
    EXPECT_TRUE(Interactable::Suppressed());
  }
}

// Offers come at about 0, 10 and 26 seconds. The one at 10 must stay silent and the one at 26 must
// speak, so the quiet span may end anywhere between; its exact length is not pinned here.
TEST_F(MissionPanelTest, TheOfferIsSpokenOnceForTwoOffersTenSecondsApart) {
  // Looks the guide up afresh each time and counts a missing object, source or clip as silence.
  // Only the start of the clip's name is compared, so any clip whose name begins that way will do.
  auto speaking = [] {
    auto* g = engine::GameObject::Find("VoiceGuide");
    auto* s = g ? g->GetComponent<engine::AudioSource>() : nullptr;
    return s && s->IsPlaying() && s->clip &&
           s->clip->Name().rfind("Voice/VO_mission_offer", 0) == 0;
  };
  MissionPanel::Open("01", nullptr);
  EXPECT_TRUE(speaking());
  MissionPanel::CloseIfOpen();
  // Cuts the first offer's voice short; if it were still playing, the second check could take it
  // for a new one.
  kadiro::game::VoiceGuide::Stop();
  Seconds(10);
  MissionPanel::Open("02", nullptr);
  EXPECT_FALSE(speaking());
  MissionPanel::CloseIfOpen();
  Seconds(16);
  MissionPanel::Open("03", nullptr);
  EXPECT_TRUE(speaking());  // 26 s after the first
}

TEST_F(MissionPanelTest, AnUnknownTaskIsLoggedAndOpensNothing) {
  MissionPanel::Open("99", nullptr);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "[Kadiro] Task not found: 99"), 1);
  EXPECT_FALSE(MissionPanel::IsOpen());
  EXPECT_FALSE(explorer->InputLocked);
}

TEST_F(MissionPanelTest, UsingAGiverOffersItsTaskAndLaterClosesWhoeverLockedTheExplorer) {
  auto* g = Giver("02", {1, 0});
  UiFrames(2);
  EXPECT_TRUE(g->PromptShown());
  Press(Key::E);
  EXPECT_TRUE(MissionPanel::IsOpen());
  EXPECT_EQ(panel->TaskId(), "02");
  // The prompt is looked at after one more frame, which gives the giver time to notice the lock.
  UiFrame();
  EXPECT_FALSE(g->PromptShown());  // the explorer is held while the offer shows

  panel->laterButton->Press();
  EXPECT_FALSE(MissionPanel::IsOpen());
  EXPECT_FALSE(explorer->InputLocked);
  // The tap that closed the panel does not open it again at once.
  Press(Key::E);
  EXPECT_FALSE(MissionPanel::IsOpen());
  // Long enough to outlast the hold after closing, so the same key that was ignored a moment ago
  // now opens the offer.
  Seconds(0.35f);
  Press(Key::E);
  EXPECT_TRUE(MissionPanel::IsOpen());
}

TEST_F(MissionPanelTest, StartHandsTheOfferToTheCardWhichMarksTheGiverDoneAndItCanBeOfferedAgain) {
  auto* g = Giver("01", {1, 0});
  UiFrames(2);
  EXPECT_EQ(g->marker->sprite, open);
  Press(Key::E);
  ASSERT_TRUE(MissionPanel::IsOpen());
  panel->startButton->Press();
  EXPECT_FALSE(MissionPanel::IsOpen());
  ASSERT_TRUE(MissionScreen::IsOpen());
  EXPECT_TRUE(explorer->InputLocked);  // now the card's
  // Every round answers rightly, flushes what is pending and runs a frame. The limit of 100 rounds
  // keeps a card that never completes from hanging the test; the assertion after the loop then
  // fails.
  for (int guard = 0; guard < 100 && MissionScreen::DebugState() != "complete"; ++guard) {
    MissionScreen::DebugAnswerRight();
    MissionScreen::DebugFlush();
    UiFrame();
  }
  ASSERT_EQ(MissionScreen::DebugState(), "complete");
  // Checked while the card is still open: the marker changes on completion and does not wait for
  // the card to close.
  EXPECT_EQ(g->marker->sprite, done);
  EXPECT_TRUE(Progress::IsDone("01"));
  MissionScreen::CloseIfOpen();
  Seconds(0.4f);
  Press(Key::E);
  EXPECT_TRUE(MissionPanel::IsOpen());  // a finished mission is offered again
  EXPECT_EQ(g->marker->sprite, done);
}

TEST_F(MissionPanelTest, AGiverOfAFinishedTaskShowsItsDoneMarkerFromTheStartAndTheMarkerBobs) {
  // Stored before the giver exists, so its marker has to come from saved progress and not from a
  // completion it witnessed.
  Progress::Complete("02", 2);
  auto* finished = Giver("02", {4, 0});
  auto* fresh = Giver("03", {-4, 0});
  UiFrame();
  EXPECT_EQ(finished->marker->sprite, done);
  EXPECT_EQ(fresh->marker->sprite, open);
  // Both start outside the expected range of 2.25 to 2.45, so the first sample replaces them. The
  // 200 frames must take in both ends of the bob, or the extremes would not be reached.
  float lowest = 10, highest = -10;
  for (int i = 0; i < 200; ++i) {
    UiFrame();
    float y = fresh->marker->transform().localPosition.y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  // The marker swings 0.1 either way around 1.6 + 0.75 = 2.35, so it runs from 2.25 to 2.45.
  EXPECT_NEAR(lowest, 1.6f + 0.75f - 0.1f, 0.01f);
  EXPECT_NEAR(highest, 1.6f + 0.75f + 0.1f, 0.01f);
}

TEST_F(MissionPanelTest, WithoutAPanelAGiverDoesNothing) {
  // The fixture's panel pointer must not be used after this; the checks below go through the
  // static IsOpen.
  engine::GameObject::Destroy(&panel->gameObject());
  UiFrame();
  auto* g = Giver("01", {1, 0});
  UiFrames(2);
  Press(Key::E);
  EXPECT_FALSE(MissionPanel::IsOpen());
  EXPECT_FALSE(explorer->InputLocked);
  // The press did reach the giver, so the closed panel and the free explorer are not simply the
  // result of a key that missed.
  EXPECT_TRUE(g->Used());
}

}  // namespace
