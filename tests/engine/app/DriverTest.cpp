/*
 * Runs script commands against the engine in two ways. Most cases build a Driver over a text
 * stream and advance it one frame at a time, reading the engine's input and prefs after each
 * frame; the others hand a single line to Driver::Execute and look at the CommandResult it
 * returns. Input, prefs, log and registered commands are reached through static calls, so what one
 * command changes is seen by the next one and by the test itself. The frame is fixed at 1/60 s,
 * which lets durations be checked as exact frame counts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/Driver.h"
#include "support/Fixtures.h"

namespace {
using engine::Driver;
using engine::Input;
using engine::Key;

class DriverTest : public kadiro::test::EngineTest {
 protected:
  // One frame as the app runs it, as far as the driver and input are concerned.
  static void Frame(Driver& d) {
    // Time and input begin their frame before the driver steps, so the checks after Frame read the
    // presses and releases that Step has just made as belonging to this frame.
    engine::Time::BeginFrame(1.0f / 60.0f);
    Input::BeginFrame();
    d.Step();
  }
  // The string stream keeps its own copy of the text and is handed over to the driver, so a
  // literal can be passed and nothing has to outlive the call.
  static std::unique_ptr<std::istream> Script(const std::string& text) {
    return std::make_unique<std::istringstream>(text);
  }
};

TEST_F(DriverTest, KeyIsDownForExactlyOneFrameAndTheNextCommandWaitsForItsRelease) {
  // The second argument is false for a file script and true for a conversation. The key takes two
  // frames here, down in frame 1 and up in frame 2, and so the pref line cannot run before frame
  // 3.
  Driver d(Script("key E\npref zt_after 1\n"), false);
  Frame(d);
  EXPECT_TRUE(Input::GetKeyDown(Key::E));
  EXPECT_TRUE(Input::GetKey(Key::E));
  EXPECT_FALSE(engine::Prefs::HasKey("zt_after"));
  Frame(d);
  EXPECT_FALSE(Input::GetKey(Key::E));
  EXPECT_TRUE(Input::GetKeyUp(Key::E));
  EXPECT_FALSE(engine::Prefs::HasKey("zt_after"));
  Frame(d);
  EXPECT_EQ(engine::Prefs::GetInt("zt_after"), 1);
  EXPECT_TRUE(d.Finished());
  EXPECT_EQ(d.ExitCode(), 0);
}

TEST_F(DriverTest, HoldKeepsTheKeyDownForItsSecondsAndFeedsTheAxis) {
  Driver d(Script("hold Right 0.5\n"), false);
  int framesHeld = 0;
  // Half a second is 30 frames of 1/60 s. The loop runs for 60, so a key that was never let go
  // would be counted too often.
  for (int i = 0; i < 60; ++i) {
    Frame(d);
    if (Input::GetAxisRaw("Horizontal") > 0) ++framesHeld;
  }
  EXPECT_EQ(framesHeld, 30);
}

TEST_F(DriverTest, WaitLetsItsSecondsPassBeforeTheNextCommand) {
  Driver d(Script("wait 1\npref zt_done 1\n"), false);
  int frames = 0;
  // The limit of 200 frames turns a wait that never ends into a failed count instead of a hung
  // test run.
  while (!engine::Prefs::HasKey("zt_done") && frames < 200) {
    Frame(d);
    ++frames;
  }
  EXPECT_EQ(frames, 61);  // the wait starts in frame 1 and ends once 60 frames have passed
}

TEST_F(DriverTest, TapPressesAndReleasesThePointerAtThePixel) {
  Driver d(Script("tap 120 340\n"), false);
  Frame(d);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), engine::Vector2(120, 340));
  Frame(d);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// A button clicks on the frame the pointer goes up; a frame that also presses again would
// leave the UI seeing the pointer still held, and the first tap would be lost.
TEST_F(DriverTest, TwoTapsInARowAreTwoClicksEachWithAFrameOfItsOwn) {
  Driver d(Script("tap 10 10\ntap 20 20\n"), false);
  int downs = 0, ups = 0, both = 0;
  // Each tap needs a frame down and a frame up, so two taps fill four of the six frames; the last
  // two would show any press or release too many.
  for (int i = 0; i < 6; ++i) {
    Frame(d);
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    downs += down ? 1 : 0;
    ups += up ? 1 : 0;
    both += down && up ? 1 : 0;
  }
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(both, 0);
}

TEST_F(DriverTest, TwoPressesOfAKeyInARowAreTwoPresses) {
  Driver d(Script("key Space\nkey Space\n"), false);
  int downs = 0, ups = 0, both = 0;
  for (int i = 0; i < 6; ++i) {
    Frame(d);
    const bool down = Input::GetKeyDown(Key::Space), up = Input::GetKeyUp(Key::Space);
    downs += down ? 1 : 0;
    ups += up ? 1 : 0;
    both += down && up ? 1 : 0;  // a frame that sees the key go up and down again
  }
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(both, 0);
}

TEST_F(DriverTest, CommandsAnswerOrComplainClearly) {
  struct Case {
    const char* line;
    engine::CommandResult::Kind kind;
    const char* text;  // in the output or the message
  };
  // The expect and print cases below read this pref and this log line, so both must be there
  // before the first case runs.
  engine::Prefs::SetInt("zt_coins", 7);
  engine::Log::Info("[Kadiro] hello");
  const Case cases[] = {
      {"expect pref zt_coins 7", engine::CommandResult::Kind::Ok, ""},
      {"expect pref zt_coins 8", engine::CommandResult::Kind::ExpectFailed,
       "expected zt_coins = 8, found 7"},
      {"expect pref zt_none 1", engine::CommandResult::Kind::ExpectFailed, "found (no such key)"},
      {"expect log hello", engine::CommandResult::Kind::Ok, ""},
      {"expect log goodbye", engine::CommandResult::Kind::ExpectFailed, "containing 'goodbye'"},
      {"print prefs", engine::CommandResult::Kind::Ok, "zt_coins = 7"},
      {"print log", engine::CommandResult::Kind::Ok, "I [Kadiro] hello"},
      {"key Banana", engine::CommandResult::Kind::Error, "unknown key 'Banana'"},
      {"load NoSuchScene", engine::CommandResult::Kind::Error, "no scene 'NoSuchScene'"},
      {"wait soon", engine::CommandResult::Kind::Error, "wait takes seconds"},
      {"dance", engine::CommandResult::Kind::Error, "unknown command 'dance'"},
  };
  for (const auto& c : cases) {
    // Execute answers at once, with no Driver object and no frame in between.
    auto r = Driver::Execute(c.line);
    EXPECT_EQ(r.kind, c.kind) << c.line;
    // The text may stand in the output or in the message, so the two are searched as one. An empty
    // expected text is found in any string, which leaves such a case checking the kind alone.
    std::string all = r.output + r.message;
    EXPECT_NE(all.find(c.text), std::string::npos) << c.line << " -> " << all;
  }
}

TEST_F(DriverTest, TimesAndPointsMustBeFiniteNumbers) {
  // "inf" would wait for ever and hang the script; "nan" would put the pointer nowhere.
  const char* lines[] = {"wait inf", "wait nan", "wait -infinity", "hold E inf", "hold E nan",
                         "tap nan 10", "tap 10 inf"};
  for (const char* line : lines) {
    auto r = Driver::Execute(line);
    EXPECT_EQ(r.kind, engine::CommandResult::Kind::Error) << line;
    // A refused time must not come back as a wait either, or a script would still stop on it.
    EXPECT_EQ(r.waitSeconds, 0) << line;
  }
  // The refused hold and tap lines named a valid key and began with a valid coordinate, yet
  // nothing was pressed: a bad number later in the line has to be found before input is touched.
  EXPECT_FALSE(Input::GetKey(Key::E));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(DriverTest, PrefTakesIntegersAsIntegersAndTheRestAsText) {
  Driver::Execute("pref zt_music_level 2");
  // The value is the whole rest of the line, so a name with spaces is kept in one piece.
  Driver::Execute("pref zt_name سلمى بنت علي");
  // Text that only starts with digits stays text; it must not be stored as 12.
  Driver::Execute("pref zt_code 12a");
  EXPECT_EQ(engine::Prefs::GetInt("zt_music_level"), 2);
  EXPECT_EQ(engine::Prefs::GetString("zt_name"), "سلمى بنت علي");
  EXPECT_EQ(engine::Prefs::GetString("zt_code"), "12a");
}

TEST_F(DriverTest, AFailedExpectEndsAFileScriptButNotAConversation) {
  // The failure in frame 1 ends the file script before its second line, so zt_after is still unset
  // when the conversation below starts and can only come from there.
  Driver file(Script("expect pref zt_x 1\npref zt_after 1\n"), false);
  Frame(file);
  EXPECT_TRUE(file.Finished());
  EXPECT_EQ(file.ExitCode(), 1);
  EXPECT_FALSE(engine::Prefs::HasKey("zt_after"));

  // A failed expect takes no frame of its own, so the conversation reaches the pref line within
  // the same step. It goes on, but the failure still shows in its exit code.
  Driver talk(Script("expect pref zt_x 1\npref zt_after 1\n"), true);
  Frame(talk);
  EXPECT_EQ(engine::Prefs::GetInt("zt_after"), 1);
  EXPECT_EQ(talk.ExitCode(), 1);
}

TEST_F(DriverTest, HoldTakesSeveralKeysTogether) {
  Driver d(Script("hold Up+Right 0.5\nhold D 0.1\n"), false);
  int diagonal = 0, other = 0;
  // The two holds take 30 and 6 frames. The rest of the 45 leaves room for the releases and would
  // show a key that stays down.
  for (int i = 0; i < 45; ++i) {
    Frame(d);
    const float h = Input::GetAxisRaw("Horizontal"), v = Input::GetAxisRaw("Vertical");
    if (h == 1 && v == 1) ++diagonal;
    else if (h != 0 || v != 0) ++other;
  }
  EXPECT_EQ(diagonal, 30);
  EXPECT_EQ(other, 6);  // D alone afterwards, both arrows let go together
  // The first key in both refused lines is valid, and the second is unknown or empty. Every name
  // has to be checked before any key goes down, or Up would be left held.
  EXPECT_EQ(Driver::Execute("hold Up+Banana 1").kind, engine::CommandResult::Kind::Error);
  EXPECT_EQ(Driver::Execute("hold Up+ 1").kind, engine::CommandResult::Kind::Error);
  EXPECT_FALSE(Input::GetKey(Key::Up)) << "a refused line holds nothing";
}

TEST_F(DriverTest, TouchHoldsAFingerAtThePixelForItsSeconds) {
  Driver d(Script("touch 400 300 0.25\n"), false);
  int held = 0, pressed = 0;
  // The finger is held for 0.25 s, which is 15 frames, and counts as pressed in the first of them
  // only. The remaining frames let it disappear, so FirstTouch is null at the end.
  for (int i = 0; i < 30; ++i) {
    Frame(d);
    if (const engine::Touch* t = Input::FirstTouch()) {
      EXPECT_EQ(t->position, engine::Vector2(400, 300));
      held += t->Held() ? 1 : 0;
      pressed += t->pressedThisFrame ? 1 : 0;
    }
  }
  EXPECT_EQ(held, 15);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(Input::FirstTouch(), nullptr);
  for (const char* bad : {"touch 10 10", "touch 10 nan 1", "touch 10 10 -1"})
    EXPECT_EQ(Driver::Execute(bad).kind, engine::CommandResult::Kind::Error) << bad;
}

TEST_F(DriverTest, SceneAndInputExpectations) {
  // The scene name is compared whole: with Oasis loaded, the case that expects Oas must fail.
  engine::SceneManager::LoadEmpty("Oasis");
  Input::SetKey(Key::Left, true);
  struct Case {
    const char* line;
    engine::CommandResult::Kind kind;
  };
  const Case cases[] = {
      {"expect scene Oasis", engine::CommandResult::Kind::Ok},
      {"expect scene Oas", engine::CommandResult::Kind::ExpectFailed},
      {"expect input keys Left axes -1 0", engine::CommandResult::Kind::Ok},
      {"expect input touch 1", engine::CommandResult::Kind::ExpectFailed},
  };
  for (const Case& c : cases) EXPECT_EQ(Driver::Execute(c.line).kind, c.kind) << c.line;
  EXPECT_EQ(Driver::Execute("print input").output, Input::Describe());
}

}  // namespace

namespace {

// The command list is made from the registrations: a command a module registers appears with
// its usage at once, and help narrows the list by the start of a name.
TEST_F(DriverTest, HelpListsEveryRegisteredCommandWithItsUsage) {
  // The name may be two words. Help puts it in front of the usage text, giving "expect oasis NAME
  // — passes when...", so the usage begins with the arguments and does not repeat the name.
  Driver::RegisterCommand(
      "expect oasis", [](const std::string&) { return engine::CommandResult::Ok(); },
      "NAME — passes when the oasis NAME is in view");
  struct Case {
    const char* line;
    engine::CommandResult::Kind kind;
    const char* present;  // in the output or the message
    const char* absent;   // "" for nothing
  };
  const Case cases[] = {
      {"help", engine::CommandResult::Kind::Ok, "  wait S — lets S seconds of real time pass\n",
       ""},
      {"help", engine::CommandResult::Kind::Ok,
       "  expect oasis NAME — passes when the oasis NAME is in view\n", ""},
      {"help", engine::CommandResult::Kind::Ok, "  tap X Y — ", ""},
      {"help", engine::CommandResult::Kind::Ok, "  help [NAME] — ", ""},
      {"help expect", engine::CommandResult::Kind::Ok, "  expect log TEXT — ", "wait"},
      {"help zz", engine::CommandResult::Kind::Error, "no command starts with 'zz'", ""},
      {"dance", engine::CommandResult::Kind::Error,
       "unknown command 'dance' (help lists the commands)", ""},
  };
  for (const auto& c : cases) {
    auto r = Driver::Execute(c.line);
    std::string all = r.output + r.message;
    EXPECT_EQ(r.kind, c.kind) << c.line;
    EXPECT_NE(all.find(c.present), std::string::npos) << c.line << " -> " << all;
    // An empty string is found at position 0 of any text, so this check has to be skipped when
    // nothing is named as absent.
    if (*c.absent) EXPECT_EQ(all.find(c.absent), std::string::npos) << c.line << " -> " << all;
  }
}

}  // namespace

namespace {

// A command whose work ends later (a screenshot written at the end of its frame) is answered
// only then, with what really happened: a caller that reads the file on "ok" finds it whole,
// and a file that could not be written fails the script instead of passing.
TEST_F(DriverTest, ACommandFinishedLaterIsAnsweredWhenItIsDone) {
  struct Case {
    bool interactive;
    bool done;
    const char* answer;
  };
  for (const Case c : {Case{true, true, "ok\n"}, Case{true, false, "error: not written"},
                       Case{false, false, "error: not written"}, Case{false, true, ""}}) {
    SCOPED_TRACE(std::string(c.interactive ? "conversation " : "file ") +
                 (c.done ? "done" : "not done"));
    // The flag is shared because the registered command and its later answer keep their own hold
    // on it, while the test changes it between the two frames.
    auto done = std::make_shared<bool>(false);
    Driver::RegisterCommand("zt_later", [done](const std::string&) {
      // The command asks for one frame of waiting, and answerAfterWait is called only once that
      // has passed. Frame 1 therefore prints nothing, and frame 2 gives the answer according to
      // the flag's value by then.
      engine::CommandResult r = engine::CommandResult::Frames(1);
      r.answerAfterWait = [done] {
        return *done ? engine::CommandResult::Ok() : engine::CommandResult::Error("not written");
      };
      return r;
    });
    Driver d(Script("zt_later\n"), c.interactive);
    testing::internal::CaptureStdout();
    Frame(d);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // nothing said before the work ends
    *done = c.done;
    testing::internal::CaptureStdout();
    Frame(d);
    const std::string out = testing::internal::GetCapturedStdout();
    // A conversation is told of success and failure alike. For the file script that succeeds the
    // expected text is empty, which any output satisfies, so that case rests on Failed below.
    EXPECT_NE(out.find(c.answer), std::string::npos) << out;
    EXPECT_EQ(d.Failed(), !c.done);
  }
}

}  // namespace
