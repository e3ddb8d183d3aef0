/*
 * Steers an explorer with keys, a finger or the mouse, steps the game frame by frame, then reads
 * back its velocity, its gait and the strip its figure shows. Input is held state: what a test
 * sets stays down until it is released or reset, so cases that share a test clear it between them.
 * Each explorer is built by the fixture with its figure on a child object, and the figure pointer
 * follows the newest one. The later tests add the camera's lead and the skin, which swaps the
 * strips and sets the pace of the footsteps.
 */
#include "game/world/PlayerController2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/effects/WindSway2D.h"
#include "game/world/CameraFollow2D.h"
#include "game/world/PlayerSkin.h"
#include "support/Fixtures.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::Texture;
using engine::Vector2;
using kadiro::cinematic::WindSway2D;
using kadiro::game::PlayerController2D;
using kadiro::game::PlayerSkin;
using Dir = PlayerController2D::Dir;

// A plain coloured strip with cells of 128 x 176, so five frames make 640 x 176. The name matters
// more than the picture: one test tells the strips apart by it.
std::shared_ptr<Texture> Strip(const char* name, int frames) {
  auto t = Texture::Create(128 * frames, 176, {180, 120, 80, 255});
  t->SetName(name);
  return t;
}

class PlayerControllerTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Physics2D::Reset();
    auto* cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    camera = cam;
  }
  // Input is cleared first so that no held key or finger reaches the next test, and physics is
  // reset once the scene's objects have been unloaded.
  void TearDown() override {
    Input::Reset();
    engine::SceneManager::UnloadAll();
    engine::Physics2D::Reset();
  }

  // The explorer with its figure on a child; `withBack` false leaves out the walk away.
  PlayerController2D* Explorer(bool withBack = true) {
    // The strips are assigned after the component is added, so SetIdle is called last to put the
    // standing strip on the figure. Every call points the figure field at the new explorer; a loop
    // that builds several must destroy the old one first.
    auto* g = GameObject::Create("Explorer");
    auto* fig = GameObject::Create("Visual", g)->AddComponent<WindSway2D>();
    auto* pc = g->AddComponent<PlayerController2D>();
    pc->visual = fig;
    pc->idleStrip = idle;
    pc->runStrip = run;
    pc->walkFront = front;
    if (withBack) pc->walkBack = back;
    pc->SetIdle();
    figure = fig;
    return pc;
  }
  static void Run(float seconds, float dt = 1.0f / 60.0f) {
    // Rounded to whole frames: 0.25 s gives 15 and 0.05 s gives 3. Physics moves in steps of 0.02
    // s inside these frames, so some frames hold no step at all.
    int n = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) engine::Physics2D::StepFrame(dt);
  }
  // Releases all four arrows before pressing the listed ones, so the list is the complete state
  // and an empty list lets go of everything.
  static void Keys(std::initializer_list<Key> down) {
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) Input::SetKey(k, false);
    for (Key k : down) Input::SetKey(k, true);
  }
  // A finger held at a world point (it stays down until lifted).
  void Finger(Vector2 world) {
    engine::Touch t;
    t.fingerId = 1;
    // Turned into a screen point once, now. The touch stays at that pixel, so it would mean
    // another world point if the camera moved.
    t.position = camera->WorldToScreenPoint(world);
    t.phase = engine::TouchPhase::Began;
    Input::AddTouch(t);
  }

  engine::Camera* camera = nullptr;
  WindSway2D* figure = nullptr;
  // Made when the fixture is constructed, before SetUp runs, so Strip must not depend on anything
  // SetUp prepares.
  std::shared_ptr<Texture> idle = Strip("boy_stand", 8), run = Strip("boy_walk_side", 5),
                           front = Strip("boy_walk_front", 4), back = Strip("boy_walk_back", 4);
};

// The full speed is 3.2 units a second. On a diagonal each axis gets 0.7071 x 3.2 = 2.26, which
// keeps the length at 3.2 and not 4.5. The distance may be off by 0.1, room for one physics step
// of 0.064, while the velocity must match closely.
TEST_F(PlayerControllerTest, EveryDirectionWalksAtTheSameSpeedDiagonalsToo) {
  struct Case {
    std::initializer_list<Key> keys;
    Vector2 dir;
  } cases[] = {
      {{Key::Right}, {1, 0}},
      {{Key::Left}, {-1, 0}},
      {{Key::Up}, {0, 1}},
      {{Key::Down}, {0, -1}},
      {{Key::Right, Key::Up}, {0.7071f, 0.7071f}},
      {{Key::Left, Key::Down}, {-0.7071f, -0.7071f}},
      {{Key::Left, Key::Right}, {0, 0}},  // both cancel out
  };
  for (const auto& c : cases) {
    PlayerController2D* pc = Explorer();
    Run(0.1f);
    Vector2 start = pc->BodyPosition();
    Keys(c.keys);
    Run(1.0f);
    Vector2 moved = pc->BodyPosition() - start;
    EXPECT_NEAR(moved.x, 3.2f * c.dir.x, 0.1f) << c.dir.x << "," << c.dir.y;
    EXPECT_NEAR(moved.y, 3.2f * c.dir.y, 0.1f) << c.dir.x << "," << c.dir.y;
    EXPECT_NEAR(pc->Velocity().Length(), c.dir.Length() * 3.2f, 1e-3f);
    Keys({});
    GameObject::Destroy(&pc->gameObject());
    // Lets the destroyed explorer leave the world before the next case builds its own.
    Run(0.05f);
  }
}

// The finger's reach is 0.25: from 0.2 away nothing moves, from 0.3 a single step of 0.064 leaves
// 0.236 and the walk is over. From 3.0 the walk takes under a second, well inside the 90 frames.
TEST_F(PlayerControllerTest, AFingerCloseByDoesNothingAndOneFurtherWalksToIt) {
  struct Case {
    float distance;
    bool walks;
  } cases[] = {{0.2f, false}, {0.3f, true}, {3.0f, true}};
  for (const auto& c : cases) {
    PlayerController2D* pc = Explorer();
    Run(0.05f);
    Finger({c.distance, 0});
    // The top speed is kept because the shortest walk lasts one step; by the end of the loop every
    // case stands still.
    float fastest = 0;
    for (int f = 0; f < 90; ++f) {
      engine::Physics2D::StepFrame(1.0f / 60.0f);
      fastest = std::max(fastest, pc->Velocity().Length());
    }
    EXPECT_NEAR(fastest, c.walks ? 3.2f : 0.0f, 1e-3f) << c.distance;
    const float left = c.distance - pc->BodyPosition().x;
    EXPECT_LE(std::abs(left), 0.25f + 1e-3f) << c.distance;
    if (!c.walks) EXPECT_NEAR(pc->BodyPosition().x, 0, 1e-4f);
    EXPECT_EQ(pc->Velocity().Length(), 0) << "stood still within reach of the finger";
    Input::Reset();
    GameObject::Destroy(&pc->gameObject());
    Run(0.05f);
  }
}

TEST_F(PlayerControllerTest, AFingerOrAMouseOnAHudButtonNeverWalks) {
  engine::UiSystem::SetScreenSize({1600, 900});
  auto* ui = GameObject::Create("UI");
  ui->AddComponent<engine::RectTransform>();
  ui->AddComponent<engine::Canvas>();
  auto* button = GameObject::Create("Gear", ui);
  auto* rt = button->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {1, 0.5f};
  rt->pivot = {1, 0.5f};
  // Anchored and pivoted at the middle of the right edge, the button covers x 1000 to 1600 and y
  // 300 to 600. The point 1500, 450 is on it and 1500, 100 is clear of it.
  rt->sizeDelta = {600, 300};  // the right of the screen's middle band
  button->AddComponent<engine::Image>();
  button->AddComponent<engine::Button>();
  // Gives the button its place before the first press is tried.
  engine::UiSystem::ForceLayout();
  PlayerController2D* pc = Explorer();
  const Vector2 under = camera->ScreenToWorldPoint({1500, 450});
  const Vector2 beside = camera->ScreenToWorldPoint({1500, 100});
  struct Case {
    bool finger;
    Vector2 at;
    bool walks;
  } cases[] = {
      {true, under, false}, {false, under, false}, {true, beside, true}, {false, beside, true}};
  for (const auto& c : cases) {
    Input::Reset();
    if (c.finger) {
      Finger(c.at);
    } else {
      Input::SetMousePosition(camera->WorldToScreenPoint(c.at));
      Input::SetMouseButton(0, true);
    }
    Run(0.1f);
    // Over 3 counts as walking at the full 3.2. The explorer is not put back between cases, but in
    // 0.1 s it covers only about 0.32 units, so the far point stays far.
    EXPECT_EQ(pc->Velocity().Length() > 3, c.walks) << c.finger << " " << c.at.x << "," << c.at.y;
  }
  Input::Reset();
  // The fixture's TearDown does not touch the UI system, so this test clears its own screen size
  // and layout.
  engine::UiSystem::Reset();
}

// The finger is never lifted: it lies to the right while the key walks left, so the sign of the
// velocity shows which one is obeyed. Releasing the key needs no new touch for the walk to turn
// round.
TEST_F(PlayerControllerTest, AKeyBeatsAHeldFinger) {
  PlayerController2D* pc = Explorer();
  Finger({4, 0});
  Keys({Key::Left});
  Run(0.5f);
  EXPECT_LT(pc->Velocity().x, -3.1f);
  Keys({});
  Run(0.1f);
  EXPECT_GT(pc->Velocity().x, 3.1f);  // the finger takes over again
}

TEST_F(PlayerControllerTest, AHeldMouseButtonWalksLikeAFinger) {
  PlayerController2D* pc = Explorer();
  Input::SetMousePosition(camera->WorldToScreenPoint({0, -3}));
  Input::SetMouseButton(0, true);
  Run(0.2f);
  EXPECT_LT(pc->Velocity().y, -3.1f);
  EXPECT_EQ(pc->Direction(), Dir::Down);
  Input::SetMouseButton(0, false);
  Run(0.1f);
  EXPECT_EQ(pc->Velocity().Length(), 0);
}

// The limits differ by gait: a sideways walk turns upright only above a ratio of 1.25, and an
// upright one stays so above 0.8. A true diagonal has ratio 1, between the two, so the same keys
// give a different gait depending on what came before. Without that gap the strip could flicker
// near the diagonal.
TEST_F(PlayerControllerTest, TheGaitKeepsWhatItHadOnADiagonal) {
  struct Case {
    Key first;
    Dir before;
    Dir onDiagonal;
  } cases[] = {
      {Key::Right, Dir::Side, Dir::Side},  // 1 is not > 1 x 1.25
      {Key::Up, Dir::Up, Dir::Up},         // 1 > 1 x 0.8
  };
  for (const auto& c : cases) {
    PlayerController2D* pc = Explorer();
    Keys({c.first});
    Run(0.3f);
    EXPECT_EQ(pc->Direction(), c.before);
    Keys({Key::Right, Key::Up});
    Run(0.3f);
    EXPECT_EQ(pc->Direction(), c.onDiagonal);
    EXPECT_EQ(pc->Playing(), c.onDiagonal == Dir::Side ? run.get() : back.get());
    Keys({});
    GameObject::Destroy(&pc->gameObject());
    Run(0.05f);
  }
}

// One explorer plays all the rows in order, and a row can depend on those before it, so they
// cannot be shuffled. Walking up is not mirrored but does not forget the left facing either: the
// walk down two rows later is still flipped, until a walk to the right clears it.
TEST_F(PlayerControllerTest, StripsFacingAndMirroringFollowTheWalk) {
  struct Case {
    std::initializer_list<Key> keys;
    const char* strip;
    bool flip, animated;
    int frame;  // -1: any (the strip plays)
  } cases[] = {
      {{Key::Right}, "boy_walk_side", false, true, -1},
      {{Key::Left}, "boy_walk_side", true, true, -1},
      {{}, "boy_stand", true, false, 0},  // stands facing left: the standing strip faces right
      {{Key::Up}, "boy_walk_back", false, true, -1},
      {{}, "boy_stand", false, false, 7},               // stands facing away, never mirrored
      {{Key::Down}, "boy_walk_front", true, true, -1},  // still facing left
      {{Key::Right}, "boy_walk_side", false, true, -1},
      {{Key::Down}, "boy_walk_front", false, true, -1},
      {{}, "boy_stand", false, false, 0},
  };
  // The returned controller is not needed; the checks read the figure that the call has just set.
  Explorer();
  for (const auto& c : cases) {
    Keys(c.keys);
    Run(0.25f);
    const auto* tex = figure->texture.get();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->Name(), c.strip) << c.strip;
    EXPECT_EQ(figure->flipX, c.flip) << c.strip;
    EXPECT_EQ(figure->playFlipbook, c.animated) << c.strip;
    if (c.frame >= 0) EXPECT_EQ(figure->frame, c.frame) << c.strip;
  }
}

TEST_F(PlayerControllerTest, WithoutAWalkAwayStripTheStandingBackFrameShowsStill) {
  PlayerController2D* pc = Explorer(false);
  // Walking left first makes the figure mirrored, so the later check that the back frame is not
  // flipped tests a real change.
  Keys({Key::Left});
  Run(0.2f);
  Keys({Key::Up});
  Run(1.0f);
  EXPECT_EQ(pc->Direction(), Dir::Up);
  EXPECT_EQ(figure->texture, idle);
  EXPECT_EQ(figure->frame, 7);
  EXPECT_FALSE(figure->playFlipbook);
  EXPECT_FALSE(figure->flipX);
  // The missing strip changes only the picture: the body still walks at full speed.
  EXPECT_NEAR(pc->Velocity().y, 3.2f, 1e-3f);
}

TEST_F(PlayerControllerTest, LockingStopsTheBodyAtTheNextStepAndSilencesTheSteps) {
  PlayerController2D* pc = Explorer();
  Keys({Key::Right});
  Run(0.5f);
  ASSERT_GT(pc->Velocity().x, 3.1f);
  // Half a second is enough for at least one footstep, so the count compared later is not simply
  // zero.
  const auto steps = pc->StepsTaken();
  EXPECT_GE(steps, 1);
  pc->InputLocked = true;
  // Frames of 1/60 s do not all hold a 0.02 s step: run up to the next one.
  const auto stepsBefore = engine::Physics2D::StepCount();
  while (engine::Physics2D::StepCount() == stepsBefore) engine::Physics2D::StepFrame(1.0f / 60.0f);
  EXPECT_EQ(pc->Velocity().Length(), 0);
  EXPECT_EQ(figure->texture, idle);  // standing at once
  EXPECT_EQ(figure->frame, 0);
  // Taken after the stopping step, so any movement from here on would be drift under the lock.
  const Vector2 at = pc->BodyPosition();
  Run(1.0f);
  EXPECT_EQ(pc->StepsTaken(), steps);
  EXPECT_NEAR((pc->BodyPosition() - at).Length(), 0, 1e-4f);
  pc->InputLocked = false;  // the key is still held: it walks on without any other call
  Run(0.2f);
  EXPECT_GT(pc->Velocity().x, 3.1f);
}

// A step sounds every half cycle: five frames at 11 a second last 0.455 s, so steps come 0.227 s
// apart. The upright gait runs at 8 frames a second, and four frames give 0.25 s.
TEST_F(PlayerControllerTest, FootstepsComeTwicePerCycleOfTheStrip) {
  struct Case {
    const char* character;
    Key key;
    float interval;
  } cases[] = {
      {"boy", Key::Right, 5.0f / 11.0f * 0.5f},   // 0.227 s
      {"girl", Key::Right, 4.0f / 11.0f * 0.5f},  // 0.18 s
      {"girl", Key::Up, 4.0f / 8.0f * 0.5f},      // 0.25 s
  };
  for (const auto& c : cases) {
    engine::Prefs::SetString("zt_character", c.character);
    PlayerController2D* pc = Explorer();
    auto* skin = pc->gameObject().AddComponent<PlayerSkin>();
    skin->boyIdle = skin->girlIdle = idle;
    // Both characters share the five frame strip, yet the girl is expected to step at the pace of
    // four frames: the count goes with the character and not with the texture's width.
    skin->boyRun = skin->girlRun = run;
    skin->Apply();
    Run(0.05f);  // standing first, as a child does when the station opens
    Keys({c.key});
    std::vector<float> at;
    auto last = pc->StepsTaken();
    const float start = engine::Time::GameTime();
    // 240 frames are four seconds; even at 0.25 s between steps that gives about 16, comfortably
    // over the ten required below.
    for (int f = 0; f < 240; ++f) {
      engine::Physics2D::StepFrame(1.0f / 60.0f);
      if (pc->StepsTaken() != last) at.push_back(engine::Time::GameTime() - start);
      last = pc->StepsTaken();
    }
    ASSERT_GE(at.size(), 10u) << c.character;
    // The first footfall comes soon after setting off, about 0.06 s, and not after a whole
    // interval. A step is noticed only at the end of a frame, hence the tolerance of one and a
    // half frames.
    EXPECT_NEAR(at[0], 0.06f, 1.5f / 60) << c.character;
    // The time from first to last step is divided by the number of gaps, one fewer than the steps,
    // which evens out the rounding of each step to a frame.
    const float mean = (at.back() - at.front()) / static_cast<float>(at.size() - 1);
    EXPECT_NEAR(mean, c.interval, 1.5f / 60) << c.character;
    Keys({});
    GameObject::Destroy(&pc->gameObject());
    Run(0.05f);
  }
}

// The lead is 0.6 sideways and 0.4 upwards at speeds of 1, 3.2 and 8 alike, so it follows the
// direction of the walk and does not grow with the velocity.
TEST_F(PlayerControllerTest, TheCameraLeadsByItsLookAheadWhateverTheSpeed) {
  auto* follow = camera->gameObject().AddComponent<kadiro::game::CameraFollow2D>();
  for (float speed : {1.0f, 3.2f, 8.0f}) {
    PlayerController2D* pc = Explorer();
    pc->speed = speed;
    follow->target = &pc->gameObject();
    Run(0.1f);
    EXPECT_EQ(follow->Lead(), (Vector2{0, 0}));
    Keys({Key::Left});
    Run(0.2f);
    Vector2 lead = follow->Lead();
    EXPECT_NEAR(lead.x, -0.6f, 1e-4f) << speed;
    EXPECT_NEAR(lead.y, 0, 1e-4f) << speed;
    Keys({Key::Up});
    Run(0.2f);
    EXPECT_NEAR(follow->Lead().y, 0.4f, 1e-4f) << speed;
    Keys({});
    // The camera lets go of the explorer before it is destroyed, so it is not left following an
    // object that is gone.
    follow->target = nullptr;
    GameObject::Destroy(&pc->gameObject());
    Run(0.05f);
  }
}

TEST_F(PlayerControllerTest, TheSkinDressesTheChosenCharacter) {
  auto girlRun = Strip("girl_walk_side", 4), girlIdle = Strip("girl_stand", 6);
  struct Case {
    const char* stored;  // nullptr: nothing stored
    bool girl;
  } cases[] = {{nullptr, false}, {"boy", false}, {"girl", true}, {"Girl", false}, {"", false}};
  // Only the exact word "girl" picks the girl; a missing key, an empty value or a capital letter
  // all give the boy.
  for (const auto& c : cases) {
    if (c.stored)
      engine::Prefs::SetString("zt_character", c.stored);
    else
      engine::Prefs::DeleteKey("zt_character");
    PlayerController2D* pc = Explorer();
    // Differs from the eight frames of the boy's standing strip, so the frameCount of 6 checked
    // below has to come from this field and not from the texture.
    pc->idleFrames = 6;
    auto* skin = pc->gameObject().AddComponent<PlayerSkin>();
    // The boy gets no walk towards the viewer and the girl no walk away. Explorer() had filled
    // both on the controller, so finding them null shows that Apply also clears strips the chosen
    // character lacks.
    skin->boyIdle = idle;
    skin->boyRun = run;
    skin->boyWalkBack = back;
    skin->girlIdle = girlIdle;
    skin->girlRun = girlRun;
    skin->girlWalkFront = front;
    skin->Apply();
    const char* what = c.stored ? c.stored : "(none)";
    EXPECT_EQ(pc->runStrip, c.girl ? girlRun : run) << what;
    EXPECT_EQ(pc->runFrames, c.girl ? 4 : 5) << what;
    EXPECT_EQ(pc->walkFrames, 4) << what;
    EXPECT_EQ(pc->walkBack, c.girl ? nullptr : back) << what;
    EXPECT_EQ(pc->walkFront, c.girl ? front : nullptr) << what;
    // Standing in the new clothes, with the controller's own count of standing frames.
    EXPECT_EQ(figure->texture, c.girl ? girlIdle : idle) << what;
    EXPECT_EQ(figure->frameCount, 6) << what;
    EXPECT_EQ(figure->frame, 0) << what;
    GameObject::Destroy(&pc->gameObject());
    Run(0.05f);
  }
}

// The key stays held throughout. Applying the skin puts the figure in the standing strip at once,
// before any frame runs, and within the next three frames the walk resumes in the new strip with
// its own count of four.
TEST_F(PlayerControllerTest, ASkinAppliedMidWalkStandsThenWalksInTheNewStrip) {
  PlayerController2D* pc = Explorer();
  auto* skin = pc->gameObject().AddComponent<PlayerSkin>();
  auto girlRun = Strip("girl_walk_side", 4);
  skin->boyIdle = skin->girlIdle = idle;
  skin->boyRun = run;
  skin->girlRun = girlRun;
  skin->Apply();
  Keys({Key::Right});
  Run(0.3f);
  EXPECT_EQ(figure->texture, run);
  engine::Prefs::SetString("zt_character", "girl");
  skin->Apply();
  EXPECT_EQ(figure->texture, idle);
  EXPECT_EQ(pc->Playing(), idle.get());
  Run(0.05f);
  EXPECT_EQ(figure->texture, girlRun);
  EXPECT_EQ(figure->frameCount, 4);
  EXPECT_TRUE(figure->playFlipbook);
}

}  // namespace
