/*
 * Feeds key, mouse and touch events straight into the engine's static Input state and checks what
 * its queries then answer. The state is shared, so the tests that run several cases call
 * Input::Reset() before each of them. For touches the order of calls matters: BeginFrame() opens a
 * frame, AddTouch() delivers that frame's events, and only then is FirstTouch() read.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "support/Fixtures.h"

namespace {
using engine::Input;
using engine::Key;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public kadiro::test::EngineTest {};

TEST_F(InputTest, RawAxesFromArrowsAndLettersAreMinusOneZeroOrOne) {
  struct Case {
    std::initializer_list<Key> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left, Key::Right}, 0, 0},  // both ways at once go nowhere
      {{Key::D, Key::Left}, 0, 0},
      {{Key::Up, Key::Right}, 1, 1},
      {{Key::S, Key::Down}, 0, -1},  // the same way twice is still one
      {{Key::W, Key::S, Key::D}, 1, 0},
  };
  for (const Case& c : cases) {
    Input::Reset();
    // Keys are pressed and not released, so the Reset() above is what keeps one row's keys out of
    // the next.
    for (Key k : c.held) Input::SetKey(k, true);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.held.size();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.held.size();
  }
  // An unknown axis name reads 0 even now, while the last row's W, S and D are still held and
  // Horizontal reads 1.
  EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0);
}

// A finger's events, frame by frame, and what the first touch reads after each frame's events.
TEST_F(InputTest, TheFirstTouchIsHeldUntilItEndsAndAQuickTapIsSeenOnce) {
  struct Frame {
    std::vector<TouchPhase> events;  // finger 7 at (10, 20), moves to (30, 40)
    bool present;                    // FirstTouch() answers it
    bool held;                       // and it is down now
    bool pressed;                    // it went down this frame
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  using P = TouchPhase;
  // A lift in a later frame makes the touch vanish at once, but a tap that begins and ends in one
  // frame stays visible for that frame, pressed and not held. Without that a quick tap would go
  // unnoticed.
  const Case cases[] = {
      {"down, held, lifted",
       {{{P::Began}, true, true, true},
        {{}, true, true, false},
        {{P::Ended}, false, false, false},
        {{}, false, false, false}}},
      {"down and up in one frame",
       {{{P::Began, P::Ended}, true, false, true}, {{}, false, false, false}}},
      {"cancelled", {{{P::Began}, true, true, true}, {{P::Canceled}, false, false, false}}},
      {"down and moved in one frame keeps the press", {{{P::Began, P::Moved}, true, true, true}}},
      {"a move of a finger never seen down", {{{P::Moved}, true, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::Reset();
    int n = 0;
    for (const Frame& f : c.frames) {
      Input::BeginFrame();
      for (P phase : f.events) {
        Touch t;
        t.fingerId = 7;
        t.phase = phase;
        t.position = phase == P::Moved ? Vector2{30, 40} : Vector2{10, 20};
        Input::AddTouch(t);
      }
      const Touch* first = Input::FirstTouch();
      // Later frames build on this one's state, so a mismatch here ends the whole test.
      ASSERT_EQ(first != nullptr, f.present) << "frame " << n;
      if (first) {
        EXPECT_EQ(first->Held(), f.held) << "frame " << n;
        EXPECT_EQ(first->pressedThisFrame, f.pressed) << "frame " << n;
      }
      ++n;
    }
  }
  // The phase a down-and-moved finger shows is still its press, at the new place.
  Input::Reset();
  // No phase is set before the first AddTouch(), so this relies on a fresh Touch counting as a
  // press.
  Touch t;
  t.fingerId = 1;
  Input::AddTouch(t);
  t.phase = TouchPhase::Moved;
  t.position = {5, 6};
  Input::AddTouch(t);
  EXPECT_EQ(Input::FirstTouch()->phase, TouchPhase::Began);
  EXPECT_EQ(Input::FirstTouch()->position, (Vector2{5, 6}));
}

TEST_F(InputTest, TheFirstTouchIsTheEarliestFingerStillDown) {
  Touch a, b;
  a.fingerId = 1;
  a.position = {1, 1};
  b.fingerId = 2;
  b.position = {2, 2};
  Input::AddTouch(a);
  Input::AddTouch(b);
  Input::BeginFrame();
  EXPECT_EQ(Input::FirstTouch()->fingerId, 1);
  // Finger 1 went down before the last BeginFrame(), so its end takes effect at once and finger 2
  // moves up, with no new frame needed.
  a.phase = TouchPhase::Ended;
  Input::AddTouch(a);
  EXPECT_EQ(Input::FirstTouch()->fingerId, 2);
}

TEST_F(InputTest, DescribeNamesWhatIsHeld) {
  // Up is pressed before Right, yet the text lists Right first: the order is not that of the
  // presses.
  Input::SetKey(Key::Up, true);
  Input::SetKey(Key::Right, true);
  Input::SetMousePosition({800, 450});
  Input::SetMouseButton(0, true);
  EXPECT_EQ(Input::Describe(), "keys Right Up axes 1 1 mouse 1 at 800 450 touch 0");
  Input::Reset();
  Touch t;
  t.position = {12.5f, 30};
  Input::AddTouch(t);
  EXPECT_EQ(Input::Describe(), "keys none axes 0 0 mouse 0 at 0 0 touch 1 at 12.5 30");
}

}  // namespace
