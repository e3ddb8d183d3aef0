// The program's options: what each one accepts, and what it refuses with a message instead of
// starting a run that cannot go right (a clock stopped by nan, a count with junk after it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"

namespace {

using engine::App;

TEST(AppOptions, ReadsEveryOption) {
  std::string error;
  auto o = App::ParseOptions(
      {"--headless", "--size", "2340x1080", "--data-dir", "/tmp/d", "--assets", "a", "--seed", "42",
       "--scene", "UiGallery", "--script", "-", "--frames", "120", "--dt", "0.02"},
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->width, 2340);
  EXPECT_EQ(o->height, 1080);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->assetsDir, "a");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->scene, "UiGallery");
  EXPECT_EQ(o->script, "-");
  EXPECT_EQ(o->frames, 120);
  EXPECT_FLOAT_EQ(o->dt, 0.02f);
}

TEST(AppOptions, RefusesWhatCannotMakeARun) {
  const std::vector<std::vector<std::string>> cases = {
      {"--dt", "nan"},  {"--dt", "inf"},     {"--dt", "0"},       {"--dt", "-0.1"},
      {"--dt", "2"},    {"--dt", "0.01x"},   {"--frames", "5x"},  {"--frames", "-1"},
      {"--frames", ""}, {"--seed", "12abc"}, {"--size", "10x10"}, {"--size", "wide"},
      {"--frames"},     {"--whatever"},
  };
  for (const auto& args : cases) {
    std::string error;
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_FALSE(App::ParseOptions(args, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

namespace {

// The engine names no program of its own: the usage speaks the name it is given and lists the
// tools and script commands that were registered.
TEST(AppUsage, SpeaksTheProgramsNameAndListsToolsAndCommands) {
  engine::App::RegisterTool(
      "--count-palms", [](const std::vector<std::string>&) { return 0; },
      "[DIR] — counts the palms");
  engine::AppIdentity identity;
  identity.program = "oasis";
  const std::string usage = App::Usage(identity);
  for (const char* part :
       {"usage: oasis [--headless]", "       oasis --count-palms [DIR] — counts the palms\n",
        "       oasis --help\n", "  wait S — ", "  help [NAME] — "})
    EXPECT_NE(usage.find(part), std::string::npos) << part << "\n" << usage;
  EXPECT_EQ(usage.find("kadiro"), std::string::npos) << usage;
}

}  // namespace

namespace {

// A desktop without a display would have SDL draw nowhere and the game run unseen, for ever:
// it says so instead. Any display, a driver asked for, or --headless lets it start.
TEST(AppNoDisplay, RefusesOnlyWhenNoWindowCouldOpen) {
  struct Case {
    bool headless;
    const char* display;
    const char* wayland;
    const char* driver;
    bool refused;
  };
  const Case cases[] = {
      {false, nullptr, nullptr, nullptr, true},      {false, "", "", "", true},
      {false, ":0", nullptr, nullptr, false},        {false, nullptr, "wayland-0", nullptr, false},
      {false, nullptr, nullptr, "offscreen", false}, {true, nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    engine::AppOptions o;
    o.headless = c.headless;
    auto env = [&c](const char* name) -> const char* {
      std::string n = name;
      return n == "DISPLAY"           ? c.display
             : n == "WAYLAND_DISPLAY" ? c.wayland
             : n == "SDL_VIDEODRIVER" ? c.driver
                                      : nullptr;
    };
    const std::string why = App::NoDisplayReason(o, env);
    EXPECT_EQ(!why.empty(), c.refused) << c.headless << " " << (c.display ? c.display : "-");
    if (c.refused) EXPECT_NE(why.find("--headless"), std::string::npos) << why;
  }
}

}  // namespace
