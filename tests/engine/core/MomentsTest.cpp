/*
 * Pins down when a behaviour's callbacks run, by having a recorder write each one to a shared list
 * that is compared with an exact sequence. Activating and enabling act at once; frames bring the
 * start, physics, update and late-update calls; destruction takes effect as the frame ends. The
 * remaining tests cover lookups, survival across scene loads, sibling order and transforms. The
 * list outlives each test, so the fixture empties it first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/Fixtures.h"

namespace {
using engine::GameObject;

std::vector<std::string>& Calls() {
  static std::vector<std::string> c;
  return c;
}

class Recorder : public engine::Behaviour {
 public:
  // On an active object Awake has already logged "r" by the time AddComponent returns. Tests that
  // compare logs under another tag therefore add the recorder while the object is inactive.
  std::string tag = "r";
  void Awake() override { Calls().push_back(tag + ".Awake"); }
  void OnEnable() override { Calls().push_back(tag + ".OnEnable"); }
  void Start() override { Calls().push_back(tag + ".Start"); }
  void FixedUpdate() override { Calls().push_back(tag + ".FixedUpdate"); }
  void Update() override { Calls().push_back(tag + ".Update"); }
  void LateUpdate() override { Calls().push_back(tag + ".LateUpdate"); }
  void OnDisable() override { Calls().push_back(tag + ".OnDisable"); }
  void OnDestroy() override { Calls().push_back(tag + ".OnDestroy"); }
};

class Thrower : public engine::Behaviour {
 public:
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the number shows how often Update was entered even though it
    // never finishes.
    ++updates;
    throw std::runtime_error("boom " + std::to_string(updates));
  }
};

class MomentsTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Calls().clear();
  }
};

TEST_F(MomentsTest, ActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
  auto* g = GameObject::Create("A");
  g->AddComponent<Recorder>();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Calls().clear();
  // 0.02 s of game time: exactly one physics step this frame.
  Frames(1, 0.02f);
  // Start comes before even the first physics step, not just before Update.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  Calls().clear();
  // Start is absent from the second frame because it runs once per behaviour.
  Frames(1, 0.02f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(MomentsTest, FixedUpdateRunsAsManyStepsAsGameTimeNeeds) {
  GameObject::Create("A")->AddComponent<Recorder>();
  Frames(1, 0.01f);  // 0.01 s: no step yet
  auto fixedCount = [] { return std::count(Calls().begin(), Calls().end(), "r.FixedUpdate"); };
  EXPECT_EQ(fixedCount(), 0);
  // The 0.01 s left over from the first frame counts: 0.01 + 0.05 = 0.06 s gives three steps of
  // 0.02 s, while 0.05 s alone would give two.
  Frames(1, 0.05f);  // now 0.06 s in all: three steps
  EXPECT_EQ(fixedCount(), 3);
}

TEST_F(MomentsTest, InactiveObjectWaitsToAwakeUntilActivated) {
  auto* g = GameObject::Create("A");
  g->SetActive(false);
  // Adding to an inactive object logs nothing yet; Awake is held back until the first activation.
  g->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(Calls().empty());
  g->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Calls().clear();
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));  // Awake only once
}

TEST_F(MomentsTest, ParentActivationReachesChildrenButNotInactiveOnes) {
  auto* parent = GameObject::Create("P");
  parent->SetActive(false);
  auto* a = GameObject::Create("A", parent);
  a->AddComponent<Recorder>()->tag = "a";
  auto* b = GameObject::Create("B", parent);
  // b is switched off itself, so activating the parent leaves it inactive in the hierarchy and its
  // recorder has not even awoken.
  b->SetActive(false);
  b->AddComponent<Recorder>()->tag = "b";
  parent->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_FALSE(b->ActiveInHierarchy());
}

TEST_F(MomentsTest, DisabledBehaviourGetsNoUpdatesAndNoEnable) {
  auto* g = GameObject::Create("A");
  g->SetActive(false);
  auto* r = g->AddComponent<Recorder>();
  r->SetEnabled(false);
  g->SetActive(true);
  // Awake depends only on the object being active, whereas OnEnable also needs the behaviour to be
  // enabled.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake"}));
  Frames(2);
  EXPECT_EQ(Calls().size(), 1u);
  r->SetEnabled(true);
  // So short a frame brings no further physics step, which keeps FixedUpdate out of the expected
  // list. Start was held back too and comes in the first enabled frame.
  Frames(1, 0.001f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(MomentsTest, DestructionWaitsForTheEndOfTheFrameAndNullsEveryRef) {
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent);
  auto* rec = child->AddComponent<Recorder>();
  // Only the parent is destroyed below; the references to the child and its recorder show that
  // destruction reaches down the tree.
  engine::Ref<GameObject> refParent = parent, refChild = child;
  engine::Ref<Recorder> refRec = rec;
  Frames(1);
  Calls().clear();
  GameObject::Destroy(parent);
  EXPECT_TRUE(refChild);  // still there until the frame ends
  EXPECT_EQ(refRec.Get(), rec);
  Frames(1, 0.001f);
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refRec);
  EXPECT_EQ(refRec.Get(), nullptr);
  // Get answers null for a dead target, but going through the arrow throws, so a stale reference
  // cannot be used unnoticed.
  EXPECT_THROW(refRec->tag, std::runtime_error);
  // The frame still ran the child's moments before it ended, then it was disabled and destroyed.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(MomentsTest, DestroyingOneComponentLeavesTheObject) {
  auto* g = GameObject::Create("A");
  auto* r = g->AddComponent<Recorder>();
  engine::Ref<Recorder> ref = r;
  // The overload for a component removes just that component; the reference to g at the end shows
  // the object lives on.
  GameObject::Destroy(r);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(engine::Ref<GameObject>(g));
}

TEST_F(MomentsTest, AnExceptionInUpdateIsLoggedAndTheNextFrameStillUpdates) {
  auto* g = GameObject::Create("Bomb");
  auto* t = g->AddComponent<Thrower>();
  auto* r = GameObject::Create("Other")->AddComponent<Recorder>();
  (void)r;
  Frames(2);
  // Two updates in two frames: a behaviour that throws is not switched off.
  EXPECT_EQ(t->updates, 2);
  EXPECT_TRUE(engine::Log::Contains("boom 1"));
  EXPECT_TRUE(engine::Log::Contains("boom 2"));
  EXPECT_TRUE(engine::Log::Contains("Update on 'Bomb'"));
  // The other object's recorder updates in both frames as well, so the exception cuts short only
  // the call that threw it.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "r.Update"), 2);
}

TEST_F(MomentsTest, FindsFirstComponentOfTypeAndObjectsByNameOrPath) {
  auto* root = GameObject::Create("Canvas");
  auto* panel = GameObject::Create("Panel", root);
  auto* hidden = GameObject::Create("Hidden", panel);
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>()->tag = "hidden";
  auto* shown = GameObject::Create("Shown", panel);
  shown->AddComponent<Recorder>()->tag = "shown";
  // Hidden comes before Shown in the tree, so this search has to pass over it. With true, inactive
  // objects count and Hidden is the first match.
  EXPECT_EQ(engine::FindObjectOfType<Recorder>()->tag, "shown");
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(true)->tag, "hidden");
  EXPECT_EQ(GameObject::Find("Shown"), shown);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Shown"), shown);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Hidden"), nullptr);  // inactive objects are not found
  // Unlike Find, FindChild takes a path relative to its object and also returns inactive ones.
  EXPECT_EQ(root->FindChild("Panel/Hidden"), hidden);
  EXPECT_EQ(GameObject::Find("Panel/Shown"), nullptr);          // paths start at a root
}

TEST_F(MomentsTest, SurvivorKeepsItsComponentsAcrossSceneLoads) {
  auto* keep = GameObject::Create("Keep");
  keep->AddComponent<Recorder>()->tag = "keep";
  // Without this the load below would destroy Keep along with Gone.
  engine::SceneManager::DontDestroyOnLoad(keep);
  auto* gone = GameObject::Create("Gone");
  engine::Ref<GameObject> refKeep = keep, refGone = gone;
  engine::SceneManager::LoadEmpty("Next");
  EXPECT_TRUE(refKeep);
  EXPECT_FALSE(refGone);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>()->tag, "keep");
}

TEST_F(MomentsTest, SiblingOrderCanBeChanged) {
  auto* p = GameObject::Create("P");
  auto* a = GameObject::Create("A", p);
  auto* b = GameObject::Create("B", p);
  auto* c = GameObject::Create("C", p);
  // The order goes from A B C to C A B, then to C B A after a moves last, and to B C A after b
  // takes index 0, which leaves a at 2.
  c->SetAsFirstSibling();
  EXPECT_EQ(p->Child(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(p->Child(2), a);
  b->SetSiblingIndex(0);
  EXPECT_EQ(p->Child(0), b);
  EXPECT_EQ(a->SiblingIndex(), 2);
}

TEST_F(MomentsTest, TransformsComposeThroughParents) {
  auto* p = GameObject::Create("P");
  p->transform().localPosition = {10, 0, 0};
  p->transform().localRotation = 90;
  p->transform().localScale = {2, 2, 1};
  auto* c = GameObject::Create("C", p);
  c->transform().localPosition = {1, 0, 0};
  // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then shifted by
  // the parent's (10, 0) to (10, 2).
  engine::Vector3 w = c->transform().Position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  // SetPosition takes a world position, so it has to undo the parent's shift, turn and scale to
  // find the local one; reading it back checks both directions.
  c->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(c->transform().Position().x, 0, 1e-4);
  EXPECT_NEAR(c->transform().Position().y, 0, 1e-4);
}

}  // namespace
