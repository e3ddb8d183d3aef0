/*
 * Exercises asset loading by path under a root folder, then the mapping of JSON onto plain
 * structs. Root and cache are static state shared between calls, so a test sets the root before it
 * loads and compares addresses to tell a cached object from one read again. Forget drops one path,
 * while ReleaseUnused drops what only the cache still holds. The JSON test needs no files: it
 * reads a literal through the Fields templates of the two structs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/JsonMap.h"
#include "support/Fixtures.h"

namespace {
using engine::Resources;

class ResourcesTest : public kadiro::test::EngineTest {};

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetsFolderAreRefused) {
  struct Case {
    const char* path;
    bool safe;
  };
  // a/./b stays inside the root once resolved, yet is refused like the paths that climb out. The
  // drive path and the empty one are refused too.
  const Case cases[] = {{"Content/ui_ar", true},   {"Scenes/Empty", true}, {"../etc/passwd", false},
                        {"/etc/passwd", false},     {"a/../../b", false},   {"a/./b", false},
                        {"C:\\windows", false},     {"", false},            {"Music/MUS_x", true}};
  for (const auto& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path;
  EXPECT_EQ(Resources::LoadText("../tests/TestMain"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Refused asset path outside the assets folder: ../tests/TestMain"));
}

TEST_F(ResourcesTest, TextIsFoundWithoutItsExtensionAndCached) {
  Resources::SetRoot(KADIRO_FIXTURES_DIR "/engine");
  auto a = Resources::LoadText("Scenes/Two");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->find("Walker"), std::string::npos);
  // With a still held, equal addresses show that the second load returned the cached object and
  // not a fresh copy.
  EXPECT_EQ(Resources::LoadText("Scenes/Two").get(), a.get());
  EXPECT_EQ(Resources::LoadText("Scenes/Missing"), nullptr);
}

TEST_F(ResourcesTest, AForgottenPathIsReadAgainAndTheRestStaysCached) {
  kadiro::test::TempDir root;
  std::filesystem::create_directories(root.path() / "Content");
  std::ofstream(root.path() / "Content/a.json") << "one";
  std::ofstream(root.path() / "Content/ab.json") << "kept";
  Resources::SetRoot(root.path());
  // The name ab begins with a, so this catches a Forget that drops by prefix. Holding kept also
  // stops a reread from landing at the same address.
  auto kept = Resources::LoadText("Content/ab");
  ASSERT_EQ(*Resources::LoadText("Content/a"), "one");
  std::ofstream(root.path() / "Content/a.json") << "two";
  EXPECT_EQ(*Resources::LoadText("Content/a"), "one");  // cached
  Resources::Forget("Content/a");
  EXPECT_EQ(*Resources::LoadText("Content/a"), "two");
  EXPECT_EQ(Resources::LoadText("Content/ab").get(), kept.get());
}

// Fields pairs each member with its key for whatever visitor v is passed, so one list serves
// reading and writing. The initial values matter: they are what remains when a key is absent or of
// the wrong kind.
struct Station {
  std::string id;
  int rank = 0;
  float scale = 0;
  bool coop = false;
  std::vector<std::string> tasks;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("rank", rank);
    v("scale", scale);
    v("coop", coop);
    v("tasks", tasks);
  }
};
struct Root {
  std::vector<Station> stations;
  int hearts = 0;
  template <class V>
  void Fields(V& v) {
    v("stations", stations);
    v("hearts", hearts);
  }
};

TEST_F(ResourcesTest, JsonMapsFieldsByNameIgnoringUnknownKeysAndWrongKinds) {
  Root r;
  ASSERT_TRUE(engine::json::ReadText(R"({"stations": [
      {"id": "biskra", "rank": 0, "scale": 1.5, "coop": false, "tasks": ["01", "02"], "extra": 1},
      {"id": 7, "rank": "high", "coop": true}],
    "unknown": {"deep": [1]}})", r));
  ASSERT_EQ(r.stations.size(), 2u);
  EXPECT_EQ(r.stations[0].id, "biskra");
  EXPECT_FLOAT_EQ(r.stations[0].scale, 1.5f);
  EXPECT_EQ(r.stations[0].tasks, (std::vector<std::string>{"01", "02"}));
  EXPECT_EQ(r.stations[1].id, "");  // wrong kind: the zero value stays
  EXPECT_EQ(r.stations[1].rank, 0);
  EXPECT_TRUE(r.stations[1].coop);
  EXPECT_EQ(r.hearts, 0);  // absent
  Root bad;
  EXPECT_FALSE(engine::json::ReadText("{not json", bad));
  EXPECT_EQ(engine::json::Write(r.stations[0])["tasks"], nlohmann::json({"01", "02"}));
}

}  // namespace

namespace {

// A scene change lets go of what only the old scene used: what something still holds stays
// the same object, what nothing holds is gone, and a remembered miss stays remembered.
TEST(ResourcesRelease, UnusedAssetsGoAndHeldOnesStay) {
  Resources::SetRoot(KADIRO_FIXTURES_DIR "/engine");
  auto held = Resources::LoadText("Scenes/Two");
  std::weak_ptr<const std::string> dropped;
  {
    auto once = Resources::LoadText("Prefabs/Lamp");
    ASSERT_NE(once, nullptr);
    dropped = once;
  }
  EXPECT_EQ(Resources::LoadText("Scenes/Missing"), nullptr);
  EXPECT_FALSE(dropped.expired());  // the cache alone keeps it until a release
  // Only the lamp counts: Scenes/Two is still held and the remembered miss stays. The exact 1 also
  // needs a cache with no other unheld asset in it.
  EXPECT_EQ(Resources::ReleaseUnused(), 1u);
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(Resources::LoadText("Scenes/Two").get(), held.get());
  EXPECT_TRUE(Resources::IsCached<const std::string>("Scenes/Missing"));
  Resources::ClearCache();
}

}  // namespace
