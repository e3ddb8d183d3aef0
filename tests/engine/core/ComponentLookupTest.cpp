// Component lookups remember per component which types it is; what they answer must stay what
// a search of the class hierarchy would answer, through adds, destruction and many types.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/Fixtures.h"

namespace {
using engine::Component;
using engine::GameObject;

struct Shape : Component {};
struct Round : Shape {};
struct Square final : Shape {};
// An interface beside Component: the component and the interface sit at different addresses.
struct Tappable {
  virtual ~Tappable() = default;
  virtual int Id() const { return 7; }
};
// What the last pad to go found when it asked its object for a Tappable while dying.
Tappable* g_seenWhileDying = nullptr;
struct Pad final : engine::Behaviour, Tappable {
  void OnDestroy() override { g_seenWhileDying = gameObject().GetComponent<Tappable>(); }
};

class ComponentLookupTest : public kadiro::test::EngineTest {};

TEST_F(ComponentLookupTest, AnswersAsTheClassHierarchyDoesOnEveryAsking) {
  auto* g = GameObject::Create("Node");
  auto* round = g->AddComponent<Round>();
  auto* square = g->AddComponent<Square>();
  auto* pad = g->AddComponent<Pad>();
  auto* bare = GameObject::Create("Bare");
  for (int asking = 0; asking < 3; ++asking) {  // the first learns, the others remember
    SCOPED_TRACE(asking);
    EXPECT_EQ(g->GetComponent<Shape>(), round);
    EXPECT_EQ(g->GetComponent<Square>(), square);
    EXPECT_EQ(g->GetComponent<Component>(), round);
    EXPECT_EQ(g->GetComponent<engine::Behaviour>(), pad);
    Tappable* t = g->GetComponent<Tappable>();
    ASSERT_EQ(t, static_cast<Tappable*>(pad));
    EXPECT_NE(static_cast<void*>(t), static_cast<void*>(pad));
    EXPECT_EQ(t->Id(), 7);
    EXPECT_EQ(g->GetComponents<Shape>(), (std::vector<Shape*>{round, square}));
    EXPECT_EQ(g->GetComponents<Round>(), (std::vector<Round*>{round}));
    EXPECT_EQ(bare->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Tappable>(), nullptr);
  }
}

TEST_F(ComponentLookupTest, AMissedLookupFindsAComponentAddedLater) {
  auto* g = GameObject::Create("Node");
  auto* round = g->AddComponent<Round>();
  ASSERT_EQ(g->GetComponent<Square>(), nullptr);
  ASSERT_EQ(g->GetComponent<Tappable>(), nullptr);
  auto* square = g->AddComponent<Square>();
  auto* pad = g->AddComponent<Pad>();
  EXPECT_EQ(g->GetComponent<Square>(), square);
  EXPECT_EQ(g->GetComponent<Tappable>(), static_cast<Tappable*>(pad));
  EXPECT_EQ(g->GetComponents<Shape>(), (std::vector<Shape*>{round, square}));
}

TEST_F(ComponentLookupTest, ADestroyedComponentIsSkippedAfterItWasFound) {
  auto* g = GameObject::Create("Node");
  auto* round = g->AddComponent<Round>();
  auto* square = g->AddComponent<Square>();
  auto* pad = g->AddComponent<Pad>();
  ASSERT_EQ(g->GetComponent<Shape>(), round);
  ASSERT_EQ(g->GetComponent<Tappable>(), static_cast<Tappable*>(pad));

  GameObject::Destroy(round);
  GameObject::Destroy(pad);
  Frames(1);
  EXPECT_EQ(g->GetComponent<Shape>(), square);
  EXPECT_EQ(g->GetComponent<Round>(), nullptr);
  EXPECT_EQ(g->GetComponent<Tappable>(), nullptr);
  std::vector<Shape*> visited;
  g->ForEachComponent<Shape>([&](Shape* s) { visited.push_back(s); });
  EXPECT_EQ(visited, (std::vector<Shape*>{square}));
}

TEST_F(ComponentLookupTest, ADyingComponentNoLongerAnswersForItself) {
  auto* g = GameObject::Create("Node");
  auto* pad = g->AddComponent<Pad>();
  ASSERT_EQ(g->GetComponent<Tappable>(), static_cast<Tappable*>(pad));  // learnt: it is one
  engine::Ref<Pad> ref(pad);
  g_seenWhileDying = reinterpret_cast<Tappable*>(pad);
  GameObject::Destroy(pad);
  Frames(1);
  EXPECT_EQ(g_seenWhileDying, nullptr);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(g->GetComponent<Tappable>(), nullptr);
}

// More asked-for types than the components keep room for: the late ones are still answered.
template <int N>
struct Kind : Component {};

template <int... N>
void AddAndFindKinds(GameObject* g, std::integer_sequence<int, N...>) {
  std::vector<Component*> added{g->AddComponent<Kind<N>>()...};
  std::vector<Component*> found{g->GetComponent<Kind<N>>()...};
  std::vector<Component*> again{g->GetComponent<Kind<N>>()...};
  EXPECT_EQ(found, added);
  EXPECT_EQ(again, added);
}

TEST_F(ComponentLookupTest, ManyTypesAreAllFound) {
  auto* g = GameObject::Create("Node");
  AddAndFindKinds(g, std::make_integer_sequence<int, 200>{});
  EXPECT_EQ(g->GetComponent<Shape>(), nullptr);
}

}  // namespace
