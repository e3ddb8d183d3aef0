/*
 * Loads small scenes written as JSON in the tests, with prefabs read from the fixtures folder, and
 * checks the objects, references and log lines that result. Each test hands its scene to
 * SceneManager under the path Scenes/S.json, then looks objects up by slash-separated paths and
 * reads the Lantern on them. The last two tests also go the other way, dumping the live scene to
 * JSON and comparing it with the text it came from. Scene, log and resource root are all reached
 * through static calls, so the tests work on shared state.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "support/Fixtures.h"

namespace engine_test_prefab {
using engine::GameObject;
using engine::SceneManager;

// Has one field of each kind the tests need: a number, a string, a reference to an object and one
// to a component. The initial values act as defaults: JSON that leaves a field out gets them, and
// a dump omits what equals them.
class Lantern : public engine::Behaviour {
 public:
  float brightness = 1;
  std::string label;
  engine::Ref<GameObject> target;
  engine::Ref<Lantern> peer;

  // These strings are the keys used in scenes and overrides, and they appear in expected messages
  // such as Lantern.brightness, so renaming one breaks both.
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("brightness", brightness);
    v.Field("label", label);
    v.Field("target", target);
    v.Field("peer", peer);
  }
};
ENGINE_COMPONENT(Lantern);

// Prefabs under tests/fixtures/engine/Prefabs: Lamp (a root, its Bulb and the Bulb's Glow,
// referring to each other by the prefab's own paths), Post (a Lamp placed inside another prefab,
// with overrides of its own), Ring and Chain (placing each other), Cracked (faults).
class PrefabTest : public kadiro::test::EngineTest {
 protected:
  // The root is changed after the base set-up has run, so that a name such as Lamp resolves to
  // Prefabs/Lamp.json among the fixtures.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Resources::SetRoot(KADIRO_FIXTURES_DIR "/engine");
  }
  // The scene comes from the text alone; the path is what messages about the scene begin with.
  // Malformed text makes parse throw, which fails the test.
  static void Load(const char* text) {
    SceneManager::LoadFromJson(nlohmann::json::parse(text), "S", "Scenes/S.json");
  }
  // Gives null for a missing object, which also records a failure, and for an object without a
  // Lantern. EXPECT_NE does not end the test, so callers that dereference the result at once
  // depend on both being there.
  static Lantern* At(const char* path) {
    GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? g->GetComponent<Lantern>() : nullptr;
  }
  static std::string FirstLine() {
    return engine::Log::Lines().empty() ? "" : engine::Log::Lines()[0].text;
  }
};

// Left has no overrides and shows the prefab's own values; on Right the brightness goes from 2 to
// 5 and the bulb's label from "bulb" to "red". References written in the prefab land inside their
// own instance, but a target given in a scene override is a scene path, so Right's bulb points at
// World/Left.
TEST_F(PrefabTest, InstancesAreBuiltWhereTheSceneSaysWithTheirOwnReferencesAndOverrides) {
  Load(R"({"objects": [
    {"name": "World"},
    {"prefab": "Lamp", "name": "Left", "parent": "World", "transform": {"position": [-4, 0]}},
    {"prefab": "Lamp", "name": "Right", "parent": "World", "transform": {"position": [4, 0]},
     "overrides": {"Lantern": {"brightness": 5},
                   "Bulb/Lantern": {"label": "red", "target": "World/Left"},
                   "Bulb/Glow": {"active": true, "transform": {"scale": [2, 2]}}}}
  ]})");
  EXPECT_TRUE(engine::Log::Lines().empty()) << FirstLine();
  struct Case {
    const char* path;
    float brightness;
    const char* label;
    const char* target;  // "" for none
    const char* peer;    // the object of the peer, "" for none
  };
  const Case cases[] = {
      {"World/Left", 2, "", "World/Left/Bulb", ""},
      {"World/Left/Bulb", 1, "bulb", "", "World/Left"},
      {"World/Right", 5, "", "World/Right/Bulb", ""},
      {"World/Right/Bulb", 1, "red", "World/Left", "World/Right"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Lantern* l = At(c.path);
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->brightness, c.brightness);
    EXPECT_EQ(l->label, c.label);
    EXPECT_EQ(l->target.Get(), *c.target ? GameObject::Find(c.target) : nullptr);
    EXPECT_EQ(l->peer.Get(), *c.peer ? At(c.peer) : nullptr);
  }
  // The left glow is inactive and is reached through its parent; the right one was switched on by
  // its override and is looked up by its full path.
  GameObject* leftGlow = GameObject::Find("World/Left")->FindChild("Bulb/Glow");
  GameObject* rightGlow = GameObject::Find("World/Right/Bulb/Glow");
  ASSERT_NE(leftGlow, nullptr);
  ASSERT_NE(rightGlow, nullptr);
  EXPECT_FALSE(leftGlow->ActiveSelf());
  EXPECT_EQ(rightGlow->transform().localScale, engine::Vector3(2, 2, 1));
  // World sits at the origin and Right at (4, 0), so x comes from the instance and y from the
  // bulb's offset in the prefab.
  EXPECT_NEAR(GameObject::Find("World/Right/Bulb")->transform().Position().x, 4, 1e-6);
  EXPECT_NEAR(GameObject::Find("World/Right/Bulb")->transform().Position().y, 1, 1e-6);
}

// One label shows the order: the lamp says "bulb", the post's override makes it "post bulb", and
// for Second the scene makes it "scene bulb".
TEST_F(PrefabTest, NestedPrefabsTakeTheirOverridesInnerFirstAndTheSceneHasTheLastWord) {
  Load(R"({"objects": [
    {"prefab": "Post"},
    {"prefab": "Post", "name": "Second", "transform": {"position": [10, 0]},
     "overrides": {"Top/Bulb/Lantern": {"label": "scene bulb"}, "Top/Lantern": {"brightness": 9}}}
  ]})");
  EXPECT_TRUE(engine::Log::Lines().empty()) << FirstLine();
  // The lamp inside the post keeps its own paths, the post's overrides reach into it, and the
  // scene's reach through both.
  EXPECT_EQ(At("Post/Top")->target.Get(), GameObject::Find("Post/Top/Bulb"));
  EXPECT_EQ(At("Post/Top/Bulb")->label, "post bulb");
  EXPECT_EQ(At("Post/Top/Bulb")->peer.Get(), At("Post"));
  EXPECT_FLOAT_EQ(At("Post/Top")->brightness, 2);
  EXPECT_EQ(At("Second/Top/Bulb")->label, "scene bulb");
  // Overrides merge field by field: the scene replaced this bulb's label, yet the peer set by the
  // post survives and resolves to Second, not to the first post.
  EXPECT_EQ(At("Second/Top/Bulb")->peer.Get(), At("Second"));
  EXPECT_FLOAT_EQ(At("Second/Top")->brightness, 9);
  EXPECT_NEAR(GameObject::Find("Second/Top/Bulb")->transform().Position().y, 4, 1e-6);
}

TEST_F(PrefabTest, FaultsAreLoggedNamingFileAndObjectAndTheRestIsBuilt) {
  Load(R"({"objects": [
    {"prefab": "Nowhere"},
    {"prefab": "../Scenes/Two"},
    {"prefab": "Ring"},
    {"prefab": "Cracked"},
    {"prefab": "Lamp", "name": "L", "colour": 1,
     "overrides": {"Nope/Lantern": {"brightness": 1}, "Bulb/Lantern": {"glare": 1, "brightness": "dim"}}},
    {"name": "After", "parent": "Nowhere"}
  ]})");
  const char* expected[] = {
      "[Engine] Scenes/S.json: object 'Nowhere': missing prefab Prefabs/Nowhere.json; left out",
      "[Engine] Scenes/S.json: object '../Scenes/Two': prefab must name a file of Prefabs/, not "
      "\"../Scenes/Two\"",
      "[Engine] Prefabs/Chain.json: object 'Ring': prefab 'Ring' places itself (Ring > Chain > "
      "Ring); left out",
      "[Engine] Prefabs/Cracked.json: object 'Cracked', Lantern.brightness: value of the wrong "
      "kind: \"very\"",
      "[Engine] Prefabs/Cracked.json: object 'Loose': a prefab has one root; this object needs a "
      "parent inside it",
      "[Engine] Prefabs/Cracked.json: object 'Cracked': a prefab's root has no parent (the scene "
      "places it)",
      "[Engine] Prefabs/Cracked.json: object 'Lamp': broken parent reference 'Cracked/Missing'",
      "[Engine] Scenes/S.json: object 'L': unknown key 'colour'",
      "[Engine] Scenes/S.json: object 'L/Bulb', Lantern.brightness: value of the wrong kind: "
      "\"dim\"",
      "[Engine] Scenes/S.json: object 'L/Bulb', Lantern: unknown field 'glare'",
      "[Engine] Scenes/S.json: object 'L': override 'Nope/Lantern' matches nothing in prefab "
      "'Lamp'",
      "[Engine] Scenes/S.json: object 'After': broken parent reference 'Nowhere'",
  };
  for (const char* e : expected) EXPECT_EQ(engine::Log::Count(e), 1) << e;
  // Together with the count of one for each message, this proves that nothing else was logged.
  EXPECT_EQ(engine::Log::Lines().size(), std::size(expected));
  EXPECT_EQ(GameObject::Find("Nowhere"), nullptr);
  EXPECT_EQ(GameObject::Find("Lamp"), nullptr);  // not built outside the instance it was meant for
  ASSERT_NE(GameObject::Find("Ring/Chain"), nullptr);  // built up to the loop
  EXPECT_FLOAT_EQ(At("Ring/Chain")->brightness, 3);
  // A value of the wrong kind leaves the field as it was, here at 1, instead of zeroing it.
  EXPECT_FLOAT_EQ(At("Cracked")->brightness, 1);
  EXPECT_FLOAT_EQ(At("L/Bulb")->brightness, 1);
  EXPECT_NE(GameObject::Find("After"), nullptr);
}

// A scene as a person writes it: only what differs from the components' defaults and from the
// prefabs, with objects hung under an instance and a component added to one.
const char* kWritten = R"({"objects": [
  {"name": "World", "transform": {"position": [1, 2]}},
  {"prefab": "Lamp", "parent": "World"},
  {"prefab": "Lamp", "name": "Right", "parent": "World", "transform": {"position": [4, 0], "rotation": 90},
   "overrides": {"Lantern": {"brightness": 5}, "Bulb/Lantern": {"label": "red", "target": "World/Lamp"},
                 "Bulb/Glow": {"active": true}},
   "components": [{"type": "Lantern", "label": "extra"}]},
  {"name": "Sign", "parent": "World/Right/Bulb",
   "components": [{"type": "Lantern", "enabled": false, "peer": "World/Right"}]},
  {"prefab": "Post", "parent": "World", "active": false,
   "overrides": {"Top/Bulb/Lantern": {"brightness": 9}, "Top": {"transform": {"position": [0, 5]}}}}
]})";

// JSON values are compared, not text: key order and 5 against 5.0 make no difference, but the
// order of the objects array does.
TEST_F(PrefabTest, ASceneDumpsAsItWasWritten) {
  Load(kWritten);
  EXPECT_TRUE(engine::Log::Lines().empty()) << FirstLine();
  EXPECT_EQ(SceneManager::Dump(), nlohmann::json::parse(kWritten)) << SceneManager::Dump().dump(1);
}

// Edits to loaded objects must reach the dump as overrides, while the added component, Spark and
// the instantiated prefabs must not appear in it.
TEST_F(PrefabTest, TheDumpKeepsWhatChangedAndLeavesOutWhatCodeMade) {
  Load(kWritten);
  Frames(1);
  At("World/Lamp/Bulb")->label = "changed";
  GameObject* world = GameObject::Find("World");
  ASSERT_NE(world->FindChild("Post/Top/Bulb/Glow"), nullptr);
  world->FindChild("Post/Top/Bulb/Glow")->SetActive(true);
  world->AddComponent<Lantern>();
  GameObject::Create("Spark", world)->AddComponent<Lantern>()->label = "made by code";
  // World already has a child from the same prefab, so the target check below shows that
  // references stay within the new instance.
  GameObject* built = SceneManager::InstantiatePrefab("Lamp", world);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->Parent(), world);
  EXPECT_EQ(built->GetComponent<Lantern>()->target.Get(), built->FindChild("Bulb"));
  ASSERT_NE(SceneManager::InstantiatePrefab("Post"), nullptr);
  EXPECT_EQ(SceneManager::InstantiatePrefab("Nowhere"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("[Engine] Missing prefab Prefabs/Nowhere.json"));

  nlohmann::json expected = nlohmann::json::parse(kWritten);
  // Index 1 is the plain Lamp, which had no overrides, and index 4 is the Post, which gains a key
  // beside its existing ones. The doubled braces matter: {"active", true} alone would build an
  // array, not an object.
  expected["objects"][1]["overrides"] = {{"Bulb/Lantern", {{"label", "changed"}}}};
  expected["objects"][4]["overrides"]["Top/Bulb/Glow"] = {{"active", true}};
  EXPECT_EQ(SceneManager::Dump(), expected) << SceneManager::Dump().dump(1);
  // What was dumped builds the same scene again.
  nlohmann::json dumped = SceneManager::Dump();
  // Loading replaces the current scene, so the objects made by code are gone and a second dump
  // must equal the first.
  SceneManager::LoadFromJson(dumped, "S", "Scenes/S.json");
  EXPECT_EQ(At("World/Lamp/Bulb")->label, "changed");
  EXPECT_EQ(SceneManager::Dump(), dumped);
}

}  // namespace engine_test_prefab
