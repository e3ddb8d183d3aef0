// Pickups, the gate, date boxes, water tanks and the glow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WorldTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/state/StationInfo.h"
#include "game/ui/Toast.h"
#include "game/world/DateBoxInteractable.h"
#include "game/world/GateInteractable.h"
#include "game/world/Glow.h"
#include "game/world/Pickup.h"
#include "game/world/SpriteStates.h"
#include "game/world/WaterTankInteractable.h"
#include "game/world/YSort.h"

namespace {

using engine::Key;
using engine::Vector2;
using kadiro::game::DateBoxInteractable;
using kadiro::game::GateInteractable;
using kadiro::game::Glow;
using kadiro::game::Pickup;
using kadiro::game::PlayerState;
using kadiro::game::SpriteStates;
using kadiro::game::StationInfo;
using kadiro::game::VoiceGuide;
using kadiro::game::WaterTankInteractable;
using kadiro::game::missions::Progress;
using kadiro::game::missions::UiText;

// Adds a working toast and three pictures to the world fixture, so tests can check what a piece
// shows, says and looks like after it is used.
class StationPiecesTest : public kadiro::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto* t = engine::GameObject::Create("Toast", canvasObject);
    // The toast object is kept inactive until its group and label are assigned, so both are in
    // place when it is first switched on.
    t->SetActive(false);
    t->AddComponent<engine::RectTransform>();
    auto* group = t->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    auto* label = engine::GameObject::Create("Label", t);
    label->AddComponent<engine::RectTransform>();
    toastLabel = label->AddComponent<engine::Text>();
    auto* toast = t->AddComponent<kadiro::game::missions::Toast>();
    toast->group = group;
    toast->label = toastLabel;
    toastGroup = group;
    t->SetActive(true);
    // Three separate sprites over one texture. They look the same, but the tests compare pointers,
    // so each state can still be told apart.
    for (int i = 0; i < 3; ++i)
      pictures.push_back(engine::Sprite::Create(Square()->texture, {0, 0, 100, 100}));
  }

  // The line the guide is saying now ("" when silent).
  static std::string Speaking() {
    auto* g = engine::GameObject::Find("VoiceGuide");
    auto* s = g ? g->GetComponent<engine::AudioSource>() : nullptr;
    if (!s || !s->IsPlaying() || !s->clip) return "";
    // Cuts the first nine characters off the clip's name, which leaves the line's id, such as
    // "got_key".
    return s->clip->Name().substr(9);
  }
  // Seconds the toast on show stays fully visible, measured from now.
  float ToastHold() {
    // Waits up to 1 s for the toast to reach full alpha, then counts frames until it drops below,
    // so the fade in is not part of the result. The limits of 1 s and 10 s end the loops when a
    // toast never shows or never goes. Frames really run here, so check text and speech before
    // calling it.
    float t = 0;
    while (toastGroup->alpha < 1 && t < 1) {
      UiFrame();
      t += 1.0f / 60;
    }
    float held = 0;
    while (toastGroup->alpha >= 1 && held < 10) {
      UiFrame();
      held += 1.0f / 60;
    }
    return held;
  }
  // Picture states on the thing's own renderer.
  SpriteStates* StatesOn(engine::Component* c, int count) {
    // The count may be at most 3, the number of pictures made in SetUp; a larger one would read
    // past the end of the list. No state is set here, so the renderer keeps its own picture until
    // the piece changes it.
    auto* s = c->gameObject().AddComponent<SpriteStates>();
    s->target = c->GetComponent<engine::SpriteRenderer>();
    s->states.assign(pictures.begin(), pictures.begin() + count);
    return s;
  }

  engine::Text* toastLabel = nullptr;
  engine::CanvasGroup* toastGroup = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
};

// ---- Pickups ----

TEST_F(StationPiecesTest, TheCoinSpinsZeroToThreeThenBackMirroredWhateverItsStrip) {
  struct Case {
    float ticks;
    int frames;
    int frame;
    bool mirrored;
  };
  // The sequence repeats every six ticks: pictures 0, 1, 2, then 3, 2, 1 mirrored. So 13.2 is tick
  // 13, and 13 mod 6 = 1 gives picture 1. Going backwards, -6.5 rounds down to -7, which is place
  // 5 in the cycle: picture 1 mirrored. A short strip clamps the picture but keeps the mirroring,
  // so tick 3 with two pictures is picture 1 mirrored.
  const Case cases[] = {
      {0, 4, 0, false},
      {1.5f, 4, 1, false},
      {3.0f, 4, 3, true},
      {5.99f, 4, 1, true},
      {6.0f, 4, 0, false},
      {13.2f, 4, 1, false},
      {1e9f, 4, 4 % 2, false},
      {3.0f, 1, 0, false},  // one picture: no spin
      {3.0f, 2, 1, true},
      {2.0f, 3, 2, false},
      {3.0f, 3, 2, true},  // short strips clamp
      {-1.0f, 4, 1, true},
      {-6.5f, 4, 1, true},  // a clock running backwards stays in the sequence
      {std::nanf(""), 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ticks) + " ticks, " + std::to_string(c.frames) + " frames");
    Pickup::Spin s = Pickup::SpinAt(c.ticks, c.frames);
    // Floats near 1e9 lie 64 apart, far more than the six ticks of a cycle, so the exact place
    // means nothing. This row's expected frame and mirroring are not compared.
    if (c.ticks == 1e9f) {  // far out: still a frame of the strip
      EXPECT_GE(s.frame, 0);
      EXPECT_LE(s.frame, 3);
      continue;
    }
    EXPECT_EQ(s.frame, c.frame);
    EXPECT_EQ(s.mirrored, c.mirrored);
  }
}

TEST_F(StationPiecesTest, ACoinGivesItsValueOnceThenRisesGrowsFadesAndGoes) {
  auto* g = engine::GameObject::Create("Coin");
  g->transform().localPosition = {2, 1};
  auto* sr = g->AddComponent<engine::SpriteRenderer>();
  auto* coin = g->AddComponent<Pickup>();
  coin->value = 5;
  coin->sr = sr;
  coin->frames.assign(pictures.begin(), pictures.begin() + 1);
  UiFrames(30);
  EXPECT_FALSE(sr->flipX);                                 // a single picture never mirrors
  EXPECT_NEAR(g->transform().localPosition.y, 1, 0.081f);  // bobbing around its place

  const int before = PlayerState::Coins();
  auto* stranger = engine::GameObject::Create("Stranger");
  // Anyone but the explorer leaves the coin untouched and still there to be taken.
  coin->Collect(*stranger);
  EXPECT_FALSE(coin->Taken());
  coin->Collect(*explorerObject);
  coin->Collect(*explorerObject);  // the explorer's collider touching twice
  EXPECT_EQ(PlayerState::Coins(), before + 5);
  EXPECT_EQ(PlayerState::Keys(), 0);
  engine::Vector3 at = g->transform().Position();
  // The coin destroys itself at the end of its animation, so the reference is asked whether it
  // still exists before g is used again.
  engine::Ref<engine::GameObject> ref(g);
  UiFrames(10);  // 1/6 s of the 0.35 s
  ASSERT_TRUE(ref);
  float u = g->transform().Position().y - at.y;
  EXPECT_GT(u, 0.3f);
  EXPECT_LT(sr->color.a, 0.7f);
  EXPECT_GT(g->transform().localScale.x, 1.1f);
  // 22 frames in all, about 0.37 s, which is just past the 0.35 s animation.
  UiFrames(12);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(toastLabel->text.empty());  // coins come without a word
}

TEST_F(StationPiecesTest, AKeyIsHeldToldAndSaid) {
  auto* g = engine::GameObject::Create("Key");
  g->AddComponent<engine::SpriteRenderer>();
  auto* key = g->AddComponent<Pickup>();
  key->kind = Pickup::Kind::Key;
  key->value = 40;  // ignored for keys
  UiFrame();
  const int coins = PlayerState::Coins();
  // A key adds exactly one to the keys whatever its value says, and leaves the coins alone.
  key->Collect(*explorerObject);
  EXPECT_EQ(PlayerState::Keys(), 1);
  EXPECT_EQ(PlayerState::Coins(), coins);
  EXPECT_EQ(Speaking(), "got_key");
  EXPECT_EQ(toastLabel->text, UiText::Get("got_key"));
  // Measured last, because it runs frames until the toast fades and the speech could end
  // meanwhile.
  EXPECT_NEAR(ToastHold(), 2.4f, 0.05f);
}

// ---- The gate ----

TEST_F(StationPiecesTest, WithoutAKeyTheGateSaysHowManyMissionsAreLeftOrThatAKeyIsMissing) {
  // The gate stands one unit from the explorer, within reach, so pressing E uses it.
  auto* gate = Thing<GateInteractable>("Gate", {1, 0});
  gate->states = StatesOn(gate, 3);
  UiFrames(2);

  // Three missions left.
  Press(Key::E);
  EXPECT_EQ(toastLabel->text, UiText::Format("gate_need_missions", 3));
  EXPECT_EQ(Speaking(), "gate_need_missions");
  EXPECT_NEAR(ToastHold(), 3, 0.05f);
  EXPECT_EQ(gate->State(), GateInteractable::Closed);
  EXPECT_FALSE(gate->Used());  // usable again, prompt and all
  EXPECT_TRUE(gate->PromptShown());

  // Again within 6 s: the words again, not the speech.
  VoiceGuide::Stop();
  // Emptied, with the voice stopped, so the checks below see what this second press does and not
  // what is left of the first. Measuring the toast took a little over 3 s, so the press falls
  // inside the 6 s.
  toastLabel->text.clear();
  Press(Key::E);
  EXPECT_EQ(toastLabel->text, UiText::Format("gate_need_missions", 3));
  EXPECT_EQ(Speaking(), "");

  // All done, still no key.
  for (const char* id : {"01", "02", "03"}) Progress::Complete(id, 3);
  // Lets the quiet time run out, so the next refusal is spoken as well as shown.
  Seconds(6);
  Press(Key::E);
  EXPECT_EQ(toastLabel->text, UiText::Get("gate_need_key"));
  EXPECT_EQ(Speaking(), "find_key");
  EXPECT_NEAR(ToastHold(), 2.4f, 0.05f);
}

// The glow follows whether the gate is worth walking to: off while closed without a key, on once a
// key is held, off during the opening, and on again when the way is clear.
TEST_F(StationPiecesTest, AKeyOpensTheGateEvenWithMissionsLeftAndClearsTheWay) {
  auto* gate = Thing<GateInteractable>("Gate", {1, 0});
  auto* states = StatesOn(gate, 3);
  gate->states = states;
  auto* glow = gate->gameObject().AddComponent<Glow>();
  auto* view = engine::GameObject::Create("View", &gate->gameObject())
                   ->AddComponent<engine::SpriteRenderer>();
  gate->portal = view;
  gate->GetComponent<engine::SpriteRenderer>()->sortingOrder = 50;
  auto* blocker = engine::GameObject::Create("Blocker", &gate->gameObject())
                      ->AddComponent<engine::BoxCollider2D>();
  gate->blocker = blocker;
  UiFrames(2);
  EXPECT_FALSE(view->enabled());
  EXPECT_FALSE(glow->On());  // closed and no key: nothing to draw the eye
  PlayerState::AddKey();
  UiFrame();
  EXPECT_TRUE(glow->On());

  Press(Key::E);
  // The key is spent when the opening starts, not when it ends, and the missions still left do not
  // matter.
  EXPECT_EQ(PlayerState::Keys(), 0);
  EXPECT_EQ(gate->State(), GateInteractable::Opening);
  EXPECT_EQ(states->target->sprite, pictures[1]);
  EXPECT_FALSE(gate->Ready());
  EXPECT_FALSE(glow->On());
  EXPECT_TRUE(view->enabled());
  // The view is drawn two steps behind the gate's 50, which leaves 49 free for an explorer
  // standing in the doorway.
  EXPECT_EQ(view->sortingOrder, 48);
  // The way stays blocked while the gate is opening; the blocker goes when the state becomes Open.
  EXPECT_TRUE(blocker->enabled());
  Seconds(0.35f);
  EXPECT_EQ(gate->State(), GateInteractable::Open);
  EXPECT_EQ(states->target->sprite, pictures[2]);
  EXPECT_FALSE(blocker->enabled());
  EXPECT_TRUE(glow->On());
  EXPECT_EQ(toastLabel->text, UiText::Get("gate_walk_in"));
  EXPECT_EQ(Speaking(), "gate_open");
  EXPECT_FALSE(gate->PromptShown());  // open for good
}

TEST_F(StationPiecesTest, TheDoorPointIsTheThresholdAsAFractionOfThePicture) {
  auto* gate = Thing<GateInteractable>("Gate", {0, 2});
  gate->transform().localScale = {4, 4, 1};  // the picture spans (-2, 0) to (2, 4)
  UiFrame();
  // The threshold lies 0.37 across and 0.06 up the picture. Four units wide from -2 gives -2 +
  // 0.37 * 4 = -0.52, and 0.06 * 4 = 0.24.
  Vector2 d = gate->DoorPoint();
  EXPECT_NEAR(d.x, -0.52f, 1e-4f);
  EXPECT_NEAR(d.y, 0.24f, 1e-4f);
}

TEST_F(StationPiecesTest, TheOpenGateHoldsTheExplorerBetweenItsFrontAndItsViewWhileInTheDoorway) {
  // The gate picture spans (-2, 0) to (2, 4); its own sorter lifts it 2.4 units.
  auto* gate = Thing<GateInteractable>("Gate", {0, 2});
  gate->transform().localScale = {4, 4, 1};
  gate->states = StatesOn(gate, 3);
  auto* lift = gate->gameObject().AddComponent<kadiro::game::YSort>();
  auto* view = engine::GameObject::Create("View", &gate->gameObject())
                   ->AddComponent<engine::SpriteRenderer>();
  gate->portal = view;
  auto* sorter = explorerObject->AddComponent<kadiro::game::YSort>();
  sorter->isStatic = false;
  PlaceExplorer({0, -1});
  UiFrames(2);
  // The sorter takes its offset from the picture: 2.4 units become -240. The gate's order is then
  // fixed by its height of 2 and this offset.
  EXPECT_EQ(lift->offset, -240);
  const int gateOrder = gate->GetComponent<engine::SpriteRenderer>()->sortingOrder;
  EXPECT_EQ(gateOrder, kadiro::game::YSort::OrderFor(2, -240));
  PlayerState::AddKey();
  PlaceExplorer({0, 1});
  UiFrame();
  // Used directly instead of with a key press, so the test does not depend on which thing is in
  // reach.
  gate->Use();
  Seconds(0.4f);
  ASSERT_EQ(gate->State(), GateInteractable::Open);

  struct Case {
    const char* name;
    Vector2 at;
    bool held;
  };
  // The lower edge lies about 0.3 below the picture's foot at y = 0, between the rows at -0.29 and
  // -0.31. To the sides, the arch ends somewhere between -0.52 and -1.6 on the left, and between 0
  // and 1.85 on the right.
  const Case cases[] = {
      {"at the threshold", gate->DoorPoint(), true},
      {"deep in the arch", {0, 2.9f}, true},
      {"just below the arch", {0, -0.29f}, true},
      {"stepped down the road", {0, -0.31f}, false},
      {"beside the door, on the left", {-1.6f, 1}, false},
      {"beside the door, on the right", {1.85f, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceExplorer(c.at);
    UiFrame();
    EXPECT_EQ(gate->HoldsExplorer(), c.held);
    // The hold must also be let go when the explorer steps out, otherwise it would keep the
    // doorway's order while walking elsewhere. Held and free places are therefore visited in one
    // run.
    EXPECT_EQ(sorter->hold, c.held);
    if (c.held) {
      // One step behind the gate's front and one in front of the view, which is two steps behind.
      EXPECT_EQ(sorter->heldOrder, gateOrder - 1);
      EXPECT_GT(sorter->heldOrder, view->sortingOrder);  // in front of the view
    }
  }
}

// ---- Date boxes and tanks ----

TEST_F(StationPiecesTest, ALockedBoxTellsTheMissionsLeftAndOpensOnceTheStationIsDone) {
  // One mission done beforehand, so the box must report 2 left and not the full 3.
  Progress::Complete("01", 3);
  auto* box = Thing<DateBoxInteractable>("DateBox", {1, 0});
  box->states = StatesOn(box, 2);
  auto* glow = box->gameObject().AddComponent<Glow>();
  auto* reward = engine::GameObject::Create("Key");
  reward->AddComponent<Pickup>()->kind = Pickup::Kind::Key;
  box->reward = reward;
  UiFrames(2);
  // The box hides its reward from the start, so the key cannot be picked up before the box is
  // opened.
  EXPECT_FALSE(reward->ActiveSelf());
  EXPECT_FALSE(glow->On());  // a locked box does not glow

  Press(Key::E);
  EXPECT_EQ(toastLabel->text, UiText::Format("box_locked", 2));
  EXPECT_EQ(Speaking(), "box_locked");
  EXPECT_FALSE(box->Opened());
  EXPECT_TRUE(box->PromptShown());  // it can be tried again
  VoiceGuide::Stop();
  Press(Key::E);
  EXPECT_EQ(Speaking(), "");  // not said again within 6 s

  // The last mission finished while standing by: the box glows from the next frame.
  Progress::Complete("02", 3);
  Progress::Complete("03", 3);
  // The box does not have to be used or approached again for its glow to change: one frame after
  // the last mission is reported, it is on.
  StationInfo::OnMissionCompleted("03");
  UiFrame();
  EXPECT_TRUE(glow->On());
  Press(Key::E);
  EXPECT_TRUE(box->Opened());
  EXPECT_EQ(box->states->target->sprite, pictures[1]);
  EXPECT_FALSE(glow->On());
  EXPECT_TRUE(reward->ActiveSelf());
  EXPECT_FALSE(box->PromptShown());
}

TEST_F(StationPiecesTest, TheRewardFliesInAnArcToTheRightAndBobsWhereItLands) {
  auto* box = Thing<DateBoxInteractable>("DateBox", {1, 0});
  // Opens although no mission is done, which is what makes it a decoration box.
  box->lockedUntilStationDone = false;
  auto* reward = engine::GameObject::Create("Key");
  auto* pickup = reward->AddComponent<Pickup>();
  pickup->kind = Pickup::Kind::Key;
  box->reward = reward;
  auto* glow = box->gameObject().AddComponent<Glow>();
  UiFrames(2);
  EXPECT_TRUE(glow->On());  // a decoration box glows from the start
  box->Use();
  EXPECT_FALSE(glow->On());
  float highest = -10;
  // Follows the flight frame by frame until the throw ends. Sampling once a frame can miss the
  // exact top, hence the tolerance of 0.05 on 0.3 + 0.9 = 1.2.
  while (box->Throwing()) {
    highest = std::max(highest, reward->transform().Position().y);
    UiFrame();
  }
  EXPECT_NEAR(highest, 0.3f + 0.9f, 0.05f);  // the arc's top, halfway
  // The box stands at (1, 0), so the reward lands 0.9 to the right and 0.35 up.
  EXPECT_EQ(reward->transform().Position(), (engine::Vector3{1.9f, 0.35f, 0}));
  // The pickup bobs around its home, so the throw has to move the home too; otherwise the key
  // would jump away from where it landed.
  EXPECT_EQ(pickup->Home(), (engine::Vector3{1.9f, 0.35f, 0}));
  UiFrames(30);
  EXPECT_NEAR(reward->transform().Position().x, 1.9f, 1e-4f);
  EXPECT_NEAR(reward->transform().Position().y, 0.35f, 0.081f);
}

TEST_F(StationPiecesTest, ARewardCaughtInTheAirIsGivenOnceAndTheThrowLetsGoOfIt) {
  struct Case {
    const char* name;
    int framesBefore;
  };
  for (const Case c : {Case{"at once", 0}, Case{"mid-flight", 12}}) {
    SCOPED_TRACE(c.name);
    // Counted afresh in each round, because the key won in the first round is still held in the
    // second.
    const int keys = PlayerState::Keys();
    auto* box = Thing<DateBoxInteractable>("DateBox", {1, 0});
    box->lockedUntilStationDone = false;
    auto* reward = engine::GameObject::Create("Key");
    reward->AddComponent<Pickup>()->kind = Pickup::Kind::Key;
    box->reward = reward;
    engine::Ref<engine::GameObject> ref(reward);
    UiFrames(2);
    box->Use();
    // No frame at all in the first case, 12 frames (0.2 s) in the second, both before the throw is
    // over.
    UiFrames(c.framesBefore);
    reward->GetComponent<Pickup>()->Collect(*explorerObject);
    // Once collected, the reward is destroyed while the box may still be moving it. The throw must
    // notice that and end, and must not give a second key.
    UiFrames(40);  // past the throw and the collect animation
    EXPECT_FALSE(ref);
    EXPECT_FALSE(box->Throwing());
    EXPECT_EQ(PlayerState::Keys(), keys + 1);
    // Removes the box, so the next round does not start with two of them in the same place.
    engine::GameObject::Destroy(&box->gameObject());
    UiFrame();
  }
}

TEST_F(StationPiecesTest, ABoxWithoutARewardOpensWithItsPictureAlone) {
  auto* box = Thing<DateBoxInteractable>("DateBox", {1, 0});
  box->lockedUntilStationDone = false;
  box->states = StatesOn(box, 2);
  UiFrames(2);
  Press(Key::E);
  EXPECT_TRUE(box->Opened());
  EXPECT_EQ(box->states->target->sprite, pictures[1]);
}

TEST_F(StationPiecesTest, AWaterTankRunsOnceForItsFlowTime) {
  auto* tank = Thing<WaterTankInteractable>("WaterTank", {1, 0});
  tank->states = StatesOn(tank, 3);
  tank->oneShot = false;  // a tank empties once whatever the scene says
  tank->flowSeconds = 1;
  auto* drops = engine::GameObject::Create("Drops", &tank->gameObject());
  tank->drops = drops;
  UiFrames(2);
  EXPECT_FALSE(drops->ActiveSelf());
  Press(Key::E);
  EXPECT_EQ(tank->states->Current(), 1);
  EXPECT_TRUE(drops->ActiveSelf());
  // Still flowing at 0.8 s and finished at 1.1 s, either side of the 1 s flow time. The states run
  // 0 before use, 1 while flowing, 2 when empty, and the drops show only during 1.
  Seconds(0.8f);
  EXPECT_EQ(tank->states->Current(), 1);
  Seconds(0.3f);
  EXPECT_EQ(tank->states->Current(), 2);
  EXPECT_FALSE(drops->ActiveSelf());
  EXPECT_FALSE(tank->PromptShown());
  // Pressing E at the empty tank must not start the flow again, although oneShot is off.
  Press(Key::E);
  EXPECT_EQ(tank->states->Current(), 2);
}

TEST_F(StationPiecesTest, PictureStatesIgnoreIndicesOutsideTheirList) {
  auto* t = Thing("Thing", {9, 9});
  auto* s = StatesOn(t, 2);
  auto* sr = t->GetComponent<engine::SpriteRenderer>();
  auto before = sr->sprite;
  // With two states the valid indices are 0 and 1, so 2 is the first one past the end.
  for (int i : {-1, 2, 99}) s->Set(i);
  // Current is 0 from the start, yet the renderer keeps the picture it had: state 0 is not drawn
  // until something sets it.
  EXPECT_EQ(s->Current(), 0);
  EXPECT_EQ(sr->sprite, before);  // nothing set at start or by a bad index
  s->Set(1);
  EXPECT_EQ(s->Current(), 1);
  EXPECT_EQ(sr->sprite, pictures[1]);
}

// ---- The glow ----

TEST_F(StationPiecesTest, AGlowFadesOutInFourTenthsOfASecondAndStaysDark) {
  auto* t = Thing("Thing", {9, 9});
  auto* glow = t->gameObject().AddComponent<Glow>();
  UiFrame();
  EXPECT_EQ(glow->Fade(), 1);  // on from the start, at once
  EXPECT_TRUE(glow->Halo()->enabled());
  glow->SetOn(false);
  // Half of the 0.4 s fade, so about 0.5 is left and the parts are still drawn.
  Seconds(0.2f);
  EXPECT_NEAR(glow->Fade(), 0.5f, 0.05f);
  EXPECT_TRUE(glow->Arrow()->enabled());
  Seconds(0.21f);
  EXPECT_EQ(glow->Fade(), 0);
  // After the fade the renderers are switched off, not merely left transparent, and nothing turns
  // them on again.
  Seconds(1);
  EXPECT_FALSE(glow->Halo()->enabled());
  EXPECT_FALSE(glow->Arrow()->enabled());
  EXPECT_FALSE(glow->ArrowShadow()->enabled());
  for (auto& s : glow->Sparks()) EXPECT_FALSE(s->enabled());
}

TEST_F(StationPiecesTest, TheGlowMeasuresInWorldUnitsWhateverTheObjectsScaleOrMirror) {
  for (float scale : {1.0f, 2.0f, -1.0f, -2.0f}) {
    SCOPED_TRACE(scale);
    auto* g = engine::GameObject::Create("Prop");
    // Only x takes the sign, so a negative scale mirrors the prop without turning it upside down.
    g->transform().localScale = {scale, std::abs(scale), 1};
    auto* glow = g->AddComponent<Glow>();
    glow->sparkles = 0;
    UiFrame();
    // The halo is twice the default radius of 1.5 wide. The object's scale has to be divided out
    // for this to hold at 2 and at -2.
    EXPECT_NEAR(glow->Halo()->WorldBounds().width, 3, 1e-3f);
    EXPECT_NEAR(glow->Arrow()->WorldBounds().height, 0.8f, 1e-3f);
    EXPECT_TRUE(glow->Sparks().empty());
    // Without a picture on the object the arrow hovers radius + 0.2 above it (and bounces).
    float tip = glow->Arrow()->transform().Position().y;
    // From 1.7 at the bottom of the bounce to 1.98 at the top, given the 0.28 of movement.
    EXPECT_GE(tip, 1.5f + 0.2f - 1e-3f);
    EXPECT_LE(tip, 1.5f + 0.2f + 0.28f + 1e-3f);
    // Two behind the prop's order, which counts as 0 here because the prop has no renderer.
    EXPECT_EQ(glow->Halo()->sortingOrder, -2);
    engine::GameObject::Destroy(g);
    UiFrame();
  }
}

TEST_F(StationPiecesTest, AbsurdNumbersFromASceneAreHeldToSaneRanges) {
  auto* glowing = Thing("Lamp", {9, 9});
  auto* glow = glowing->gameObject().AddComponent<Glow>();
  // Without a cap the glow would try to create two billion sparks; at most 24 are made.
  glow->sparkles = 2000000000;
  glow->radius = std::numeric_limits<float>::infinity();
  auto* tank = Thing<WaterTankInteractable>("WaterTank", {1, 0});
  tank->flowSeconds = 1e30f;
  auto* coin = engine::GameObject::Create("Coin")->AddComponent<Pickup>();
  coin->fps = std::nanf("");
  coin->value = -5;
  auto* box = Thing<DateBoxInteractable>("Box", {-1, 0});
  box->range = -3;
  // The values are read back after frames have run, once the pieces have corrected their own
  // fields.
  UiFrames(2);
  EXPECT_LE(glow->Sparks().size(), 24u);
  // An infinite radius and a NaN fps cannot be clamped to something useful, so they fall back to
  // 1.5 and 10. Finite numbers are pulled to the nearest limit instead: a value of -5 and a range
  // of -3 become 0, and the flow time stops at 30.
  EXPECT_EQ(glow->radius, 1.5f);
  EXPECT_LE(tank->flowSeconds, 30);
  EXPECT_EQ(coin->fps, 10);
  EXPECT_EQ(coin->value, 0);
  EXPECT_EQ(box->range, 0);
  EXPECT_FALSE(box->Ready());  // nobody stands at no distance at all
}

// Parts drawn just behind or in front of a picture whose order a scene set to an end of the
// range stay on their side of it instead of wrapping round to the other end.
TEST_F(StationPiecesTest, PartsBesideAPictureAtAnEndOfTheOrderKeepTheirSide) {
  // At the lowest order a plain "two behind" would overflow for the halo and the view; at the
  // highest, a step in front would do so for the sparks. A part may share the picture's order at
  // an end, which is why the checks allow equality.
  for (int order : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(order);
    auto* lamp = Thing("Lamp", {9, 9});
    lamp->GetComponent<engine::SpriteRenderer>()->sortingOrder = order;
    auto* glow = lamp->gameObject().AddComponent<Glow>();
    auto* gate = Thing<GateInteractable>("Gate", {1, 0});
    gate->GetComponent<engine::SpriteRenderer>()->sortingOrder = order;
    auto* view = engine::GameObject::Create("View", &gate->gameObject())
                     ->AddComponent<engine::SpriteRenderer>();
    gate->portal = view;
    UiFrames(2);
    EXPECT_LE(glow->Halo()->sortingOrder, order);
    ASSERT_FALSE(glow->Sparks().empty());
    for (auto& spark : glow->Sparks()) EXPECT_GE(spark->sortingOrder, order);
    EXPECT_LE(view->sortingOrder, order);
    // Both are destroyed, so the second round looks at fresh pieces sorted to the other end.
    engine::GameObject::Destroy(&lamp->gameObject());
    engine::GameObject::Destroy(&gate->gameObject());
    UiFrame();
  }
}

TEST_F(StationPiecesTest, TheGlowsPicturesAreAWideHaloADownArrowAndAFourPointedSpark) {
  auto halo = Glow::HaloSprite()->texture, arrow = Glow::ArrowSprite()->texture,
       spark = Glow::SparkSprite()->texture;
  EXPECT_EQ(halo->Width(), 128);
  EXPECT_GE(halo->GetPixel32(64, 64).a, 250);
  // 56 pixels to the right of the centre is still inside the halo, whose half width is 64. The
  // same distance upwards is outside, as the half height is 64 / 1.6 = 40.
  EXPECT_GT(halo->GetPixel32(120, 64).a, 0);  // 1.6 times wider than tall
  EXPECT_EQ(halo->GetPixel32(64, 120).a, 0);
  EXPECT_EQ(arrow->GetPixel32(32, 50).a, 255);  // shaft
  EXPECT_EQ(arrow->GetPixel32(10, 50).a, 0);
  // Rows count from the bottom, so the tip is at the low end: row 5 is filled at the middle, row 2
  // is already below it.
  EXPECT_EQ(arrow->GetPixel32(32, 5).a, 255);  // near the tip, pointing down
  EXPECT_EQ(arrow->GetPixel32(32, 2).a, 0);
  EXPECT_EQ(arrow->GetPixel32(10, 30).a, 255);  // the head is wide
  EXPECT_GE(spark->GetPixel32(16, 16).a, 220);  // the core
  EXPECT_GT(spark->GetPixel32(26, 16).a, 30);   // a point of the star, beyond the core
  // The star reaches out along the axes, so (26, 16) is lit 10 pixels from the centre while the
  // diagonal at (28, 28) is empty.
  EXPECT_EQ(spark->GetPixel32(28, 28).a, 0);    // between the points
}

}  // namespace
