/*
 * Checks when an object in the station can be used, by key, tap, finger or the on-screen button,
 * and what its prompt shows. Readiness joins three things: the explorer within range, its input
 * not locked, and no suppression window running. Uses, prompt and glow follow from it, while
 * AnyUnderPointer, which serves the steering, goes by position and range and ignores locks and the
 * window. Probe objects count their uses, and the tests place them, run interface frames and
 * compare the counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Image.h"

namespace {

using engine::Key;
using engine::Vector2;
using kadiro::game::Interactable;
using kadiro::test::ProbeInteractable;

class InteractableTest : public kadiro::test::WorldTest {
 protected:
  // Whether the prompt's picture is drawn.
  static bool PromptDrawn(const Interactable* t) {
    auto* sr = t->Prompt()->GetComponent<engine::SpriteRenderer>();
    return sr && sr->IsActiveAndEnabled();
  }
};

TEST_F(InteractableTest, ReadinessNeedsRangeInclusiveAFreeExplorerAndNoWindow) {
  struct Case {
    const char* name;
    float distance;
    float range;
    bool locked;
    float suppressedAgo;  // < 0: no window
    bool ready;
  };
  const Case cases[] = {
      {"exactly at range", 1.6f, 1.6f, false, -1, true},
      {"just beyond", 1.61f, 1.6f, false, -1, false},
      {"a wider range", 2.9f, 3, false, -1, true},
      {"explorer locked", 0.5f, 1.6f, true, -1, false},
      {"window still open", 0.5f, 1.6f, false, 0.3f, false},
      {"window closed", 0.5f, 1.6f, false, 0.4f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is shared by all interactables, so one left from the former case is cleared
    // first.
    Interactable::Suppress(0);
    explorer->InputLocked = c.locked;
    PlaceExplorer({0, 0});
    auto* t = Thing("Thing", {c.distance, 0});
    t->range = c.range;
    if (c.suppressedAgo >= 0) {
      Interactable::Suppress(0.35f);
      Seconds(c.suppressedAgo);
    } else {
      UiFrame();
    }
    UiFrame();
    EXPECT_EQ(t->Ready(), c.ready);
    EXPECT_EQ(t->PromptShown(), c.ready);
    Press(Key::E);
    EXPECT_EQ(t->uses, c.ready ? 1 : 0);
    engine::GameObject::Destroy(&t->gameObject());
    UiFrame();
  }
}

// Objects take their turn one after another, and each checks its readiness when its turn comes. A
// locks the explorer during its own use, so B, next in turn, keeps its count of 2.
TEST_F(InteractableTest, OnePressOfEUsesEveryObjectStillReadyWhenItsTurnComes) {
  auto* a = Thing("A", {1, 0});
  auto* b = Thing("B", {-1, 0});
  UiFrames(2);
  Press(Key::E);
  EXPECT_EQ(a->uses, 1);
  EXPECT_EQ(b->uses, 1);
  Press(Key::Space);
  EXPECT_EQ(a->uses, 2);
  EXPECT_EQ(b->uses, 2);

  // One that opens a screen locks the explorer, and the rest are no longer ready.
  a->locksExplorer = true;
  Press(Key::E);
  EXPECT_EQ(a->uses, 3);
  EXPECT_EQ(b->uses, 2);
  EXPECT_FALSE(a->PromptShown());
  EXPECT_FALSE(b->PromptShown());
}

// First and Second are both 0.8 away and Far is 1.2, so the tie at 0.8 goes to the one enabled
// first.
TEST_F(InteractableTest, TheUseButtonTakesTheNearestReadyOneAndTheFirstEnabledAmongEquals) {
  auto* far = Thing("Far", {1.2f, 0});
  auto* first = Thing("First", {0, 0.8f});
  auto* second = Thing("Second", {0, -0.8f});
  UiFrames(2);
  EXPECT_EQ(Interactable::NearestReady(), first);
  Interactable::NearestReady()->Use();
  EXPECT_EQ(first->uses, 1);
  EXPECT_EQ(second->uses + far->uses, 0);

  first->oneShot = true;  // used: it leaves the running
  EXPECT_EQ(Interactable::NearestReady(), second);
  engine::GameObject::Destroy(&second->gameObject());
  UiFrame();
  EXPECT_EQ(Interactable::NearestReady(), far);
  explorer->InputLocked = true;
  EXPECT_EQ(Interactable::NearestReady(), nullptr);
  far->Use();  // a wired button does nothing while the explorer is held
  EXPECT_EQ(far->uses, 0);
}

TEST_F(InteractableTest, ThePromptBobsAndTheColourWarmsOnlyWhileReady) {
  auto* t = Thing("Thing", {3, 0});
  auto* sr = t->GetComponent<engine::SpriteRenderer>();
  const engine::Color base = sr->color;
  UiFrames(3);
  ASSERT_NE(t->Prompt(), nullptr);
  EXPECT_FALSE(PromptDrawn(t));
  EXPECT_EQ(sr->color, base);

  PlaceExplorer({2, 0});
  // The extremes start outside any height the prompt can have, so the first frame sets both. Over
  // 120 frames the prompt swings 0.08 either way around 1.6, between 1.52 and 1.68.
  float lowest = 10, highest = -10;
  for (int i = 0; i < 120; ++i) {
    UiFrame();
    float y = t->Prompt()->transform().localPosition.y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    // Warmed toward cream by 0.1 to 0.6 of the way, never past it.
    float k = (sr->color.r - base.r) / (1 - base.r);
    EXPECT_GE(k, 0.1f - 1e-3f);
    EXPECT_LE(k, 0.6f + 1e-3f);
  }
  EXPECT_TRUE(PromptDrawn(t));
  EXPECT_NEAR(lowest, 1.6f - 0.08f, 0.01f);
  EXPECT_NEAR(highest, 1.6f + 0.08f, 0.01f);

  PlaceExplorer({10, 0});  // mid-pulse
  UiFrame();
  EXPECT_FALSE(PromptDrawn(t));
  EXPECT_EQ(sr->color, base);

  // A one-shot thing, once used, stays dark for good.
  t->oneShot = true;
  PlaceExplorer({2, 0});
  UiFrame();
  Press(Key::E);
  UiFrames(30);
  EXPECT_EQ(t->uses, 1);
  EXPECT_FALSE(PromptDrawn(t));
  EXPECT_EQ(sr->color, base);
}

// A tap at 0.6 lies within 0.5 + 0.15 = 0.65 and one at 0.7 does not. Above the prompt the bob
// cannot change the outcome: 0.5 away is at most 0.58, under 0.6, and 0.7 away is at least 0.62.
TEST_F(InteractableTest, ATapOnThePictureOrNearThePromptUsesTheObject) {
  struct Case {
    const char* name;
    Vector2 offset;  // from the object's position
    bool hits;
  };
  // The picture spans ±0.5 units; taps count 0.15 beyond it, and within 0.6 of the prompt at
  // (0, 1.6) (which bobs 0.08).
  const Case cases[] = {
      {"on the picture", {0.2f, -0.3f}, true},    {"in the margin", {0.6f, 0}, true},
      {"beyond the margin", {0.7f, 0}, false},    {"half a unit above the prompt", {0, 2.1f}, true},
      {"0.7 above the prompt", {0, 2.3f}, false},
  };
  auto* t = Thing("Thing", {1, 0});
  UiFrames(2);
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapWorld(Vector2{1, 0} + c.offset);
    expected += c.hits ? 1 : 0;
    EXPECT_EQ(t->uses, expected);
    EXPECT_EQ(Interactable::AnyUnderPointer(ScreenOf(Vector2{1, 0} + c.offset)), c.hits);
  }
  // A finger works as the mouse does.
  engine::Input::AddTouch({1, ScreenOf({1, 0}), engine::TouchPhase::Began});
  UiFrame();
  EXPECT_EQ(t->uses, expected + 1);
}

// The same touch could serve both the interactable and the steering, so each case checks both
// results. On the door the use must win and the explorer stays put; on open ground it walks faster
// than 1 unit per second.
TEST_F(InteractableTest, AFingerOnAUsableObjectUsesItAndNeverAlsoWalksThere) {
  engine::Physics2D::Reset();
  auto* t = Thing("Door", {1.2f, 0});
  UiFrames(2);
  struct Case {
    const char* name;
    Vector2 at;
    bool uses;
    bool walks;
  };
  const Case cases[] = {
      {"on the door", {1.2f, 0.2f}, true, false},
      {"on open ground", {-3, -3}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceExplorer({0, 0});
    Interactable::Suppress(0);
    const int before = t->uses;
    engine::Input::AddTouch({1, ScreenOf(c.at), engine::TouchPhase::Began});
    for (int i = 0; i < 12; ++i) {  // the finger stays down a fifth of a second
      // Physics is stepped here as well, so that steering can show in the explorer's velocity.
      // Input advances last, so the first pass still sees the finger as just down.
      engine::UiSystem::BeginFrame();
      engine::Physics2D::StepFrame(1.0f / 60);
      engine::Input::BeginFrame();
    }
    EXPECT_EQ(t->uses - before, c.uses ? 1 : 0);
    EXPECT_EQ(explorer->Velocity().Length() > 1, c.walks);
    engine::Input::Reset();
    explorer->InputLocked = false;
    UiFrames(2);
  }
  engine::Physics2D::Reset();
}

TEST_F(InteractableTest, ATapOverTheInterfaceIsNotForTheWorld) {
  auto* t = Thing("Door", {1, 0});
  // A band of interface across the middle of the screen, where the door is drawn.
  auto* rt = Node("Band", root, {0, 0.2f}, {1, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->gameObject().AddComponent<engine::Image>();
  UiFrames(2);
  TapWorld({1, 0});
  EXPECT_EQ(t->uses, 0);
  // With the band gone the same tap lands, which shows that the band stopped the first one.
  rt->gameObject().SetActive(false);
  UiFrame();
  TapWorld({1, 0});
  EXPECT_EQ(t->uses, 1);
}

// The window and the lock stop use but not the pointer test, so a tap on the object does not turn
// into a walk there. Distance still counts: from x 5 the object at 1 is out of reach and the tap
// is open ground.
TEST_F(InteractableTest, AfterAScreenClosesNothingReactsForItsWindowAndThePointerTestIgnoresLocks) {
  auto* t = Thing("Thing", {1, 0});
  UiFrames(2);
  Interactable::Suppress();
  Press(Key::E);
  TapWorld({1, 0});
  EXPECT_EQ(t->uses, 0);
  EXPECT_FALSE(t->PromptShown());
  // The steering still leaves taps on the thing alone: they are meant for it.
  EXPECT_TRUE(Interactable::AnyUnderPointer(ScreenOf({1, 0})));
  explorer->InputLocked = true;
  EXPECT_TRUE(Interactable::AnyUnderPointer(ScreenOf({1, 0})));
  PlaceExplorer({5, 0});
  EXPECT_FALSE(Interactable::AnyUnderPointer(ScreenOf({1, 0})));

  explorer->InputLocked = false;
  PlaceExplorer({0, 0});
  Seconds(0.35f);
  Press(Key::E);
  EXPECT_EQ(t->uses, 1);
}

TEST_F(InteractableTest, WithoutAnExplorerNothingIsEverReady) {
  engine::GameObject::Destroy(explorerObject);
  UiFrame();
  auto* t = Thing("Thing", {0, 0});
  UiFrames(2);
  Press(Key::E);
  EXPECT_FALSE(t->PromptShown());
  EXPECT_EQ(t->uses, 0);
  EXPECT_EQ(Interactable::NearestReady(), nullptr);
  EXPECT_FALSE(Interactable::AnyUnderPointer(ScreenOf({0, 0})));
}

TEST_F(InteractableTest, TheTapPromptIsAWarmRingAroundACreamDot) {
  auto s = Interactable::TapSprite();
  ASSERT_TRUE(s && s->texture);
  EXPECT_EQ(s->texture->Width(), 96);
  EXPECT_EQ(s->texture->Height(), 96);
  // 96 pixels at 100 to the unit make 0.96 units.
  EXPECT_NEAR(s->WorldSize().x, 0.96f, 1e-5f);
  EXPECT_EQ(s, Interactable::TapSprite());  // shared
  struct Px {
    int x, y;
    engine::Color32 want;
  };
  // The radius is measured from pixel centres as a share of the half width of 48: (85.5 - 48) / 48
  // = 0.781 on the ring and (66.5 - 48) / 48 = 0.385 in the fill.
  const Px pixels[] = {
      {48, 48, {255, 255, 230, 255}},  // the dot
      {85, 48, {255, 225, 150, 252}},  // on the ring (r = 0.781)
      {66, 48, {255, 225, 150, 150}},  // between: the faint fill (r = 0.385, dot 0.58)
      {0, 0, {255, 225, 150, 0}},      // the corner
  };
  for (const Px& p : pixels) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    engine::Color32 got = s->texture->GetPixel32(p.x, p.y);
    // Here the fill and the dot's edge mix, so lower limits are checked and the table's value is
    // not compared.
    if (p.x == 66) {
      // Inside the dot's soft edge the green and blue climb with it.
      EXPECT_GT(got.a, 100);
      EXPECT_GT(got.g, 225);
      continue;
    }
    EXPECT_EQ(got, p.want);
  }
}

}  // namespace
