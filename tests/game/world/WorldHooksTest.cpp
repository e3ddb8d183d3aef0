/*
 * Steps small scenes frame by frame to check the timed suppression of interactables, the
 * explorer's lock at creation and a giver's change to its done picture. Suppression is set and
 * read through static calls, so its cases need no object in the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/Progress.h"
#include "game/world/Interactable.h"
#include "game/world/MissionGiver.h"
#include "game/world/PlayerController2D.h"
#include "support/Fixtures.h"

namespace {

using engine::GameObject;
using kadiro::game::Interactable;
using kadiro::game::MissionGiver;
using kadiro::game::PlayerController2D;

class WorldHooksTest : public kadiro::test::EngineTest {};

TEST_F(WorldHooksTest, ALaterShorterWindowCutsTheEarlierOneShort) {
  EXPECT_FALSE(Interactable::Suppressed());
  Interactable::Suppress(0.35f);
  Interactable::Suppress(0.1f);
  // At 1/60 s a frame this is 3 frames, and the next wait adds 4: about 0.117 s in all, past the
  // 0.1 s window but well inside the 0.35 s one.
  Seconds(0.05f);
  EXPECT_TRUE(Interactable::Suppressed());
  Seconds(0.07f);
  EXPECT_FALSE(Interactable::Suppressed());
}

TEST_F(WorldHooksTest, TheWindowRunsOnRealTimeWhilePaused) {
  engine::Time::SetTimeScale(0);
  Interactable::Suppress();
  // 18 frames, then 6 more: the default window must end between 0.3 and 0.4 s although scaled time
  // stands still.
  Seconds(0.3f);
  EXPECT_TRUE(Interactable::Suppressed());
  Seconds(0.1f);
  EXPECT_FALSE(Interactable::Suppressed());
}

TEST_F(WorldHooksTest, TheExplorerStartsUnlocked) {
  auto* p = GameObject::Create("Explorer")->AddComponent<PlayerController2D>();
  EXPECT_FALSE(p->InputLocked);
}

TEST_F(WorldHooksTest, MarkingAGiverDoneTwiceKeepsTheDonePicture) {
  auto* g = GameObject::Create("Giver")->AddComponent<MissionGiver>();
  auto* marker = GameObject::Create("Marker", &g->gameObject())->AddComponent<engine::SpriteRenderer>();
  // Blank sprites will do, as shared pointers compare by address.
  auto open = std::make_shared<engine::Sprite>();
  auto done = std::make_shared<engine::Sprite>();
  marker->sprite = open;
  g->marker = marker;
  g->markerDone = done;
  Frames(1);
  EXPECT_EQ(marker->sprite, open);
  EXPECT_FALSE(g->ShowsDone());
  g->MarkDone();
  // A second call must not swap the open picture back in.
  g->MarkDone();
  EXPECT_TRUE(g->ShowsDone());
  EXPECT_EQ(marker->sprite, done);
}

TEST_F(WorldHooksTest, AGiverWithoutMarkersTakesTheMarkQuietly) {
  auto* g = GameObject::Create("Giver")->AddComponent<MissionGiver>();
  Frames(1);
  g->MarkDone();
  // ShowsDone stays false even after MarkDone, so it cannot be used to tell whether a giver
  // without markers was marked.
  EXPECT_FALSE(g->ShowsDone());
}

}  // namespace
