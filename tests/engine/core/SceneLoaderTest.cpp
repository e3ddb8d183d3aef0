/*
 * Loads scenes from JSON text and from files, then checks the objects, fields and references that
 * result and the log lines for whatever could not be read. Walker is the component that gets
 * loaded: its VisitFields ties each JSON key to a member. References may name objects listed later
 * in the scene, yet they are in place by the time Awake runs. A bad entry costs a log line while
 * the rest still loads. Scenes loaded by name are swapped in only when the frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/Fixtures.h"

namespace engine_test_scene {
using engine::GameObject;

class Walker : public engine::Behaviour {
 public:
  float speed = 1;
  std::string label;
  bool loud = false;
  engine::Color tint = engine::Color::White();
  std::vector<int> steps;
  engine::Ref<GameObject> target;
  engine::Ref<Walker> peer;
  // Stays -1 while Awake has not run; Awake sets 0 if peer was still empty and 1 if it was filled
  // in.
  int awakeSawPeer = -1;  // whether references were resolved before Awake

  // The names here are the keys used in scene files. A key that is not listed is reported as an
  // unknown field, as 'sped' is in a test below, so renaming one breaks existing scenes.
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("label", label);
    v.Field("loud", loud);
    v.Field("tint", tint);
    v.Field("steps", steps);
    v.Field("target", target);
    v.Field("peer", peer);
  }
  void Awake() override { awakeSawPeer = peer ? 1 : 0; }
};
// Makes "Walker" known to the loader as a component type; an unregistered name is logged as
// unknown.
ENGINE_COMPONENT(Walker);

class SceneLoaderTest : public kadiro::test::EngineTest {
 protected:
  static nlohmann::json Parse(const char* text) { return nlohmann::json::parse(text); }
};

// Hero points ahead to Guide and Gate, and Guide points back to Hero, so references are tried in
// both directions. Guide is also inactive and its walker disabled, which must not stop either
// reference from resolving.
const char* kScene = R"({
  "objects": [
    {"name": "World", "transform": {"position": [1, 2, 0], "rotation": 0, "scale": [1, 1, 1]},
     "components": []},
    {"name": "Hero", "parent": "World", "components": [
       {"type": "Walker", "speed": 3.2, "label": "بسكرة", "tint": "#D98C26", "steps": [1, 2, 3],
        "target": "World/Gate", "peer": "World/Guide"}]},
    {"name": "Guide", "parent": "World", "active": false, "components": [
       {"type": "Walker", "enabled": false, "peer": "World/Hero"}]},
    {"name": "Gate", "parent": "World"}
  ]
})";

TEST_F(SceneLoaderTest, LoadsObjectsFieldsAndReferencesForwardAndBack) {
  engine::SceneManager::LoadFromJson(Parse(kScene), "T", "Scenes/T.json");
  // The text after << is evaluated only if the check fails, so Lines()[0] is not touched when the
  // log is empty.
  EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines()[0].text;
  GameObject* hero = GameObject::Find("World/Hero");
  ASSERT_NE(hero, nullptr);
  auto* w = hero->GetComponent<Walker>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->speed, 3.2f);
  EXPECT_EQ(w->label, "بسكرة");
  EXPECT_EQ(w->tint, engine::Color::Bytes(0xD9, 0x8C, 0x26));
  EXPECT_EQ(w->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w->target.Get(), GameObject::Find("World/Gate"));
  ASSERT_TRUE(w->peer);
  EXPECT_EQ(w->awakeSawPeer, 1);
  // Guide is reached through peer because Find does not return inactive objects.
  EXPECT_FALSE(w->peer->enabled());
  EXPECT_FALSE(w->peer->gameObject().ActiveSelf());
  EXPECT_EQ(w->peer->peer.Get(), w);
  EXPECT_NEAR(hero->transform().Position().x, 1, 1e-6);
}

TEST_F(SceneLoaderTest, WrittenBackSceneComesOutTheSame) {
  engine::SceneManager::LoadFromJson(Parse(kScene), "T", "Scenes/T.json");
  nlohmann::json first = engine::SceneManager::Dump();
  engine::SceneManager::LoadFromJson(first, "T", "Scenes/T.json");
  EXPECT_EQ(engine::SceneManager::Dump(), first);
  // As a float, 3.2 is really about 3.20000005. Widened to double as it stands it would not equal
  // 3.2, so the dump has to write the short decimal.
  EXPECT_EQ(first["objects"][1]["components"][0]["speed"], nlohmann::json(3.2));
}

TEST_F(SceneLoaderTest, FaultsAreLoggedOnceEachNamingFileObjectAndFieldAndTheRestLoads) {
  // Holds five separate faults among good entries. The peer "A" is one of the good ones: a
  // reference to a component is written as the name of its object, here the walker's own.
  const char* bad = R"({"objects": [
    {"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "Walker", "sped": 2, "speed": "fast",
      "target": "Nowhere/Else", "peer": "A"}]},
    {"name": "B", "parent": "Missing", "components": [{"type": "Walker", "speed": 5}]}
  ]})";
  engine::SceneManager::LoadFromJson(Parse(bad), "Bad", "Scenes/Bad.json");
  struct Expected {
    const char* text;
  };
  const Expected expected[] = {
      {"[Engine] Scenes/Bad.json: object 'A': unknown component type 'NoSuchThing'"},
      {"[Engine] Scenes/Bad.json: object 'A', Walker: unknown field 'sped'"},
      {"[Engine] Scenes/Bad.json: object 'A', Walker.speed: value of the wrong kind: \"fast\""},
      {"[Engine] Scenes/Bad.json: object 'A', Walker: broken reference 'Nowhere/Else'"},
      {"[Engine] Scenes/Bad.json: object 'B': broken parent reference 'Missing'"},
  };
  for (const auto& e : expected) EXPECT_EQ(engine::Log::Count(e.text), 1) << e.text;
  // With each expected line found once, an equal total proves that nothing else was logged.
  EXPECT_EQ(engine::Log::Lines().size(), std::size(expected));
  // What could load did: A's walker keeps its default speed and its good reference.
  auto* a = GameObject::Find("A")->GetComponent<Walker>();
  EXPECT_FLOAT_EQ(a->speed, 1);
  EXPECT_EQ(a->peer.Get(), a);
  // B is kept although its parent is missing, and its component still loads.
  EXPECT_FLOAT_EQ(GameObject::Find("B")->GetComponent<Walker>()->speed, 5);
}

TEST_F(SceneLoaderTest, NameOrTypeOfAnotherKindIsLoggedAndTheRestLoads) {
  const char* bad = R"({"objects": [
    {"name": 7, "components": [{"type": "Walker", "speed": 2}]},
    {"name": "B", "components": [{"type": ["Walker"]}, {"type": "Walker", "speed": 5}]}
  ]})";
  ASSERT_NO_THROW(engine::SceneManager::LoadFromJson(Parse(bad), "Bad", "Scenes/Bad.json"));
  EXPECT_EQ(engine::Log::Count(
                "[Engine] Scenes/Bad.json: an object's name must be a text, not a number"),
            1);
  // A type that is not a text is treated as an empty one, so it goes down the same path as an
  // unknown type name.
  EXPECT_EQ(engine::Log::Count("[Engine] Scenes/Bad.json: object 'B': unknown component type ''"), 1);
  EXPECT_EQ(engine::Log::Lines().size(), 2u);
  // The object whose name was the number 7 is still created, under the default name "GameObject".
  ASSERT_NE(GameObject::Find("GameObject"), nullptr);
  EXPECT_FLOAT_EQ(GameObject::Find("GameObject")->GetComponent<Walker>()->speed, 2);
  EXPECT_FLOAT_EQ(GameObject::Find("B")->GetComponent<Walker>()->speed, 5);
}

TEST_F(SceneLoaderTest, AWrongValueNestedDeepOrWrittenLongIsLoggedShort) {
  const size_t depth = 300000;  // far past what writing it out could recurse through
  std::string deep = std::string(depth, '[') + "1" + std::string(depth, ']');
  // Both bad values sit in one component: speed gets the nested array and tint a text of 5000
  // characters that is no colour.
  std::string scene = R"({"objects": [{"name": "A", "components": [{"type": "Walker", "speed": )" +
                      deep + R"(, "tint": ")" + std::string(5000, 'x') + R"("}]}]})";
  ASSERT_NO_THROW(engine::SceneManager::LoadFromJson(nlohmann::json::parse(scene), "Bad",
                                                     "Scenes/Bad.json"));
  EXPECT_EQ(engine::Log::Count("[Engine] Scenes/Bad.json: object 'A', Walker.speed: value of the "
                               "wrong kind: (a deeply nested array)"),
            1);
  // The value is cut after 200 characters as written. The opening quote takes one of them, which
  // leaves 199 x's before the dots, and no closing quote.
  EXPECT_EQ(engine::Log::Count("[Engine] Scenes/Bad.json: object 'A', Walker.tint: value of the "
                               "wrong kind: \"" +
                               std::string(199, 'x') + "..."),
            1);
  EXPECT_FLOAT_EQ(GameObject::Find("A")->GetComponent<Walker>()->speed, 1);
}

TEST_F(SceneLoaderTest, AFractionalOrOutOfRangeNumberIsNoInteger) {
  // Converting a double to an integer type that cannot hold it is undefined; such values are
  // refused like any other value of the wrong kind.
  const char* scene = R"({"objects": [{"name": "A", "components": [
    {"type": "Walker", "steps": [3.0, -2.0, 1e308, 4294967296.0, -1e10, 2.5, 7]}]}]})";
  engine::SceneManager::LoadFromJson(Parse(scene), "Bad", "Scenes/Bad.json");
  // Whole numbers written with a fraction, such as 3.0, are accepted. A refused entry becomes 0
  // instead of being dropped, so 7 keeps its index 6. 4294967296 is 2 to the power 32, too large
  // for a 32-bit int.
  EXPECT_EQ(GameObject::Find("A")->GetComponent<Walker>()->steps,
            (std::vector<int>{3, -2, 0, 0, 0, 0, 7}));
  // Five entries are refused, yet the field is logged once rather than once per entry.
  EXPECT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("Walker.steps: value of the wrong kind"));
}

TEST_F(SceneLoaderTest, SceneFilesLoadByNameAtTheEndOfTheFrameKeepingSurvivors) {
  // The macro must expand to a string literal, since it is joined to "/engine" by the compiler.
  engine::Resources::SetRoot(KADIRO_FIXTURES_DIR "/engine");
  EXPECT_TRUE(engine::SceneManager::CanLoad("Two"));
  EXPECT_FALSE(engine::SceneManager::CanLoad("Nope"));
  // A name that climbs out with ".." is refused, although "Two" itself can be loaded.
  EXPECT_FALSE(engine::SceneManager::CanLoad("../engine/Scenes/Two"));
  auto* keep = GameObject::Create("Keeper");
  engine::SceneManager::DontDestroyOnLoad(keep);
  engine::Ref<GameObject> old = GameObject::Create("Old");
  std::vector<std::string> loaded;
  // The handler captures the local list by reference while the event outlasts this test, so it
  // must be unsubscribed before the list goes out of scope.
  auto token = engine::SceneManager::SceneLoaded().Subscribe(
      [&](const std::string& n) { loaded.push_back(n); });
  engine::SceneManager::Load("Two");
  EXPECT_TRUE(old);  // nothing happens before the frame ends
  Frames(1);
  engine::SceneManager::SceneLoaded().Unsubscribe(token);
  EXPECT_FALSE(old);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Two"}));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Two");
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  ASSERT_NE(GameObject::Find("Gate"), nullptr);
  // The file's own reference is resolved among the newly loaded objects, just as it is for scenes
  // loaded from text.
  EXPECT_EQ(GameObject::Find("Walker")->GetComponent<Walker>()->target.Get(), GameObject::Find("Gate"));
}

TEST_F(SceneLoaderTest, UnknownSceneNameIsLoggedAndIgnored) {
  // Tells whether the current scene was left alone: had the failed load still unloaded it, this
  // reference would read as empty after the frame.
  engine::Ref<GameObject> stays = GameObject::Create("Stays");
  engine::SceneManager::Load("DoesNotExist");
  Frames(1);
  EXPECT_TRUE(stays);
  EXPECT_TRUE(engine::Log::Contains("Scene 'DoesNotExist' cannot be loaded"));
}

}  // namespace engine_test_scene
