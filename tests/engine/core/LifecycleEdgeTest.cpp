// Moments at the edges: objects made, moved and destroyed while the engine is walking the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/Fixtures.h"

namespace {
using engine::GameObject;
using engine::Ref;

// One log for the whole program run, built on first use. It outlives each test, which is why SetUp
// and the looping tests clear it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> c;
  return c;
}
bool Heard(const std::string& call) {
  return std::find(Calls().begin(), Calls().end(), call) != Calls().end();
}

// Logs "tag.Moment" for each callback. The tag comes in through the constructor because Awake can
// run inside AddComponent, before a caller could assign a member.
class Probe : public engine::Behaviour {
 public:
  explicit Probe(std::string t = "p") : tag(std::move(t)) {}
  std::string tag;
  void Awake() override { Calls().push_back(tag + ".Awake"); }
  void OnEnable() override { Calls().push_back(tag + ".OnEnable"); }
  void Start() override { Calls().push_back(tag + ".Start"); }
  void Update() override { Calls().push_back(tag + ".Update"); }
  void OnDisable() override { Calls().push_back(tag + ".OnDisable"); }
  void OnDestroy() override { Calls().push_back(tag + ".OnDestroy"); }
};

// Leaves something behind when it goes, as a broken pot leaves its shards.
class Spawner : public engine::Behaviour {
 public:
  Ref<GameObject> under;  // where the debris goes; a root of the active scene when null
  void OnDestroy() override {
    // Runs in the middle of a teardown. In the unload test the new object is active, so
    // AddComponent awakes the probe at once and "debris.Awake" is logged while the old scene is
    // still going away.
    auto* debris = GameObject::Create("Debris", under.Get());
    debris->AddComponent<Probe>("debris");
  }
};

// Moves its own object to the top of the scene the moment it hears `when`.
class Leaver : public engine::Behaviour {
 public:
  // Both flags are read when the callback runs, so onAwake must be set while the object is still
  // inactive; otherwise Awake has already passed.
  bool onAwake = false, onDisable = false;
  void Awake() override {
    Calls().push_back("leaver.Awake");
    // Leaving here changes the parent's list of children while the parent is still passing the
    // activation down to them.
    if (onAwake) gameObject().SetParent(nullptr);
  }
  void OnDisable() override {
    Calls().push_back("leaver.OnDisable");
    if (onDisable) gameObject().SetParent(nullptr);
  }
};

// A scene type of this file's own, so a scene file can carry a probe.
class EdgeProbe : public Probe {
 public:
  EdgeProbe() : Probe("edge") {}
};
// Makes the type name usable as "type" in scene JSON; the probe's tag is fixed to "edge" because
// the scene text gives no other fields.
ENGINE_COMPONENT(EdgeProbe);

class LifecycleEdgeTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Calls().clear();
  }
};

TEST_F(LifecycleEdgeTest, WhatAnOnDestroyLeavesBehindInAnUnloadingSceneGoesWithThatScene) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*unload)();
  };
  const Case cases[] = {
      {"scene load", [] { engine::SceneManager::LoadEmpty("Next"); }},
      {"unload all", [] { engine::SceneManager::UnloadAll(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    // The previous case ended by unloading its scene, so each case begins by loading one of its
    // own.
    engine::SceneManager::LoadEmpty("Test");
    GameObject::Create("Pot")->AddComponent<Spawner>();
    Frames(1);
    c.unload();
    // Proves the debris really came into being; without this the later check that it never updated
    // would pass even if nothing had been spawned.
    EXPECT_TRUE(Heard("debris.Awake"));
    EXPECT_TRUE(Heard("debris.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    Frames(2);  // the debris's behaviour must not linger in the frame's lists
    EXPECT_FALSE(Heard("debris.Update"));
  }
}

TEST_F(LifecycleEdgeTest, UnloadingEverythingDropsASceneLoadStillWaiting) {
  kadiro::test::TempDir assets;
  // A temporary root with its own Scenes folder lets the name "Probed" resolve to the file written
  // here.
  std::filesystem::create_directories(assets.path() / "Scenes");
  std::ofstream(assets.path() / "Scenes" / "Probed.json")
      << R"({"objects": [{"name": "Probed", "components": [{"type": "EdgeProbe"}]}]})";
  engine::Resources::SetRoot(assets.path());
  // Load only queues the scene. UnloadAll follows before any frame has run, so the request is
  // still waiting when everything is dropped.
  engine::SceneManager::Load("Probed");
  engine::SceneManager::UnloadAll();
  EXPECT_FALSE(engine::SceneManager::LoadPending());
  EXPECT_FALSE(Heard("edge.Awake"));
  // If the request had survived, these frames would carry it out and the probe would be heard.
  Frames(2);
  EXPECT_FALSE(Heard("edge.Update"));
  EXPECT_EQ(GameObject::Find("Probed"), nullptr);
}

TEST_F(LifecycleEdgeTest, AChildMadeUnderADyingParentDuringOnDestroyIsDestroyedWithIt) {
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent);
  // The child dies as part of its parent's destruction, and its OnDestroy then adds a new child to
  // that same parent. A teardown that settled its list of children beforehand would miss the
  // debris.
  child->AddComponent<Spawner>()->under = parent;
  Frames(1);
  GameObject::Destroy(parent);
  Frames(1);
  EXPECT_TRUE(Heard("debris.OnDestroy"));
  EXPECT_EQ(GameObject::Find("Debris"), nullptr);
  Frames(2);
  EXPECT_FALSE(Heard("debris.Update"));
}

TEST_F(LifecycleEdgeTest, AChildLeavingItsParentDuringActivationDoesNotHideItsSiblings) {
  auto* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject::Create("Leaver", parent)->AddComponent<Leaver>()->onAwake = true;
  GameObject::Create("Stayer", parent)->AddComponent<Probe>("stayer");
  parent->SetActive(true);
  // Leaver is child 0 and Stayer child 1. When Leaver goes, Stayer moves to index 0, so a walk by
  // index over the live list would step past it. Leaver has no OnEnable of its own, hence its
  // single entry.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"leaver.Awake", "stayer.Awake", "stayer.OnEnable"}));
  EXPECT_EQ(GameObject::Find("Leaver")->Parent(), nullptr);
}

TEST_F(LifecycleEdgeTest, AChildLeavingItsParentDuringDeactivationDoesNotKeepItsSiblingsEnabled) {
  auto* parent = GameObject::Create("P");
  GameObject::Create("Leaver", parent)->AddComponent<Leaver>()->onDisable = true;
  GameObject::Create("Stayer", parent)->AddComponent<Probe>("stayer");
  Frames(1);
  // Drops the entries of the first frame, in which the stayer was still enabled, so that what is
  // heard from here on comes after the deactivation.
  Calls().clear();
  parent->SetActive(false);
  EXPECT_TRUE(Heard("stayer.OnDisable"));
  Frames(1);
  EXPECT_FALSE(Heard("stayer.Update"));
}

TEST_F(LifecycleEdgeTest, DestroyingTwiceOrParentAndChildTogetherEndsEachBehaviourOnce) {
  struct Case {
    const char* name;
    void (*act)(GameObject* parent, GameObject* child);
  };
  // Each case asks for overlapping destructions within one frame. The requests are carried out
  // only when that frame ends, so both pointers are still valid for the second call.
  const Case cases[] = {
      {"object twice", [](GameObject* p, GameObject*) { GameObject::Destroy(p); GameObject::Destroy(p); }},
      {"parent then child", [](GameObject* p, GameObject* c) { GameObject::Destroy(p); GameObject::Destroy(c); }},
      {"child then parent", [](GameObject* p, GameObject* c) { GameObject::Destroy(c); GameObject::Destroy(p); }},
      {"component then object", [](GameObject* p, GameObject* c) {
         // Here the component is already marked on its own when its object's parent is marked too,
         // so it is reached by two routes.
         GameObject::Destroy(c->GetComponent<Probe>());
         GameObject::Destroy(p);
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Calls().clear();
    auto* p = GameObject::Create("P");
    p->AddComponent<Probe>("parent");
    auto* c = GameObject::Create("C", p);
    c->AddComponent<Probe>("child");
    Ref<Probe> refChild = c->GetComponent<Probe>();
    Frames(1);
    k.act(p, c);
    Frames(1);
    EXPECT_FALSE(refChild);
    for (const char* who : {"parent", "child"}) {
      // Counts instead of using Heard, so a repeated call fails as surely as a missing one.
      EXPECT_EQ(std::count(Calls().begin(), Calls().end(), std::string(who) + ".OnDisable"), 1) << who;
      EXPECT_EQ(std::count(Calls().begin(), Calls().end(), std::string(who) + ".OnDestroy"), 1) << who;
    }
  }
}

}  // namespace
