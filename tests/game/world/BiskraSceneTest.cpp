// What the station scene promises the rest of the game, checked on the file as shipped: its
// objects carry the names scripts and the next parts use, its givers offer the station's tasks
// in order, whatever a child bumps into has a collider, and the camera's rectangle is all
// ground or sky.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/TiledSpriteRenderer.h"
#include "game/content/MissionData.h"
#include "game/state/StationInfo.h"
#include "game/world/CameraFollow2D.h"
#include "game/world/Hud.h"
#include "game/world/MissionGiver.h"
#include "game/world/PlayerController2D.h"
#include "support/Fixtures.h"

namespace {

using engine::GameObject;

class BiskraSceneTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Physics2D::Reset();
    ASSERT_TRUE(engine::SceneManager::LoadNow("Biskra_Prototype"));
    for (int i = 0; i < 3; ++i) engine::Physics2D::StepFrame(1.0f / 60.0f);
  }
  void TearDown() override {
    engine::SceneManager::UnloadAll();
    engine::Physics2D::Reset();
  }
};

TEST_F(BiskraSceneTest, LoadsQuietlyWithTheObjectsEveryStationNames) {
  for (const auto& line : engine::Log::Lines())
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  for (const char* name : {"Station", "Audio", "Main Camera", "Explorer", "Explorer/Visual", "UI",
                           "UI/Hud", "Giver01", "Giver02", "Giver03"})
    EXPECT_NE(GameObject::Find(name), nullptr) << name;
  EXPECT_NE(GameObject::Find("Explorer")->GetComponent<kadiro::game::PlayerController2D>(),
            nullptr);
  EXPECT_NE(GameObject::Find("UI/Hud")->GetComponent<kadiro::game::Hud>(), nullptr);
  ASSERT_NE(kadiro::game::StationInfo::Current(), nullptr);
  EXPECT_EQ(kadiro::game::StationInfo::Current()->stationId, "biskra");
}

TEST_F(BiskraSceneTest, TheGiversOfferTheStationsTasksInOrder) {
  const auto tasks = kadiro::game::missions::MissionData::OfStation("biskra");
  ASSERT_EQ(tasks.size(), 3u);
  for (size_t i = 0; i < tasks.size(); ++i) {
    const std::string name = "Giver0" + std::to_string(i + 1);
    const GameObject* g = GameObject::Find(name);
    ASSERT_NE(g, nullptr) << name;
    auto* giver = g->GetComponent<kadiro::game::MissionGiver>();
    ASSERT_NE(giver, nullptr) << name;
    EXPECT_EQ(giver->taskId, tasks[i]->id) << name;
  }
}

TEST_F(BiskraSceneTest, WhatAChildBumpsIntoStopsTheExplorer) {
  int checked = 0;
  engine::SceneManager::ForEachObject(
      [&](GameObject& g) {
        const std::string& n = g.Name();
        if (g.Parent()) return;
        for (const char* kind : {"House", "Palm", "Fence", "Rock", "Well", "Giver"})
          if (n.rfind(kind, 0) == 0) {
            auto* c = g.GetComponent<engine::Collider2D>();
            EXPECT_TRUE(c && !c->isTrigger && c->InWorld()) << n;
            ++checked;
          }
      },
      false);
  EXPECT_GE(checked, 40);
}

TEST_F(BiskraSceneTest, TheCamerasRectangleIsAllGroundOrSkyAndHoldsTheWalls) {
  const auto* follow =
      GameObject::Find("Main Camera")->GetComponent<kadiro::game::CameraFollow2D>();
  ASSERT_NE(follow, nullptr);
  const engine::Rect b = follow->bounds;
  const engine::Rect ground =
      GameObject::Find("Ground/Soil")->GetComponent<engine::TiledSpriteRenderer>()->WorldBounds();
  EXPECT_LE(ground.xMin(), b.xMin());
  EXPECT_GE(ground.xMax(), b.xMax());
  EXPECT_LE(ground.yMin(), b.yMin());
  // Above the ground the far layers close the view: the sky reaches past the top when the
  // camera stands furthest north.
  const auto* walls = GameObject::Find("Walls")->GetComponent<engine::Collider2D>();
  ASSERT_TRUE(walls && walls->InWorld());
  const engine::Rect w = walls->bounds();
  const float skin = 0.02f;  // the physics' own margin round a shape
  EXPECT_GE(w.xMin() + skin, b.xMin());
  EXPECT_LE(w.xMax() - skin, b.xMax());
  EXPECT_GE(w.yMin() + skin, b.yMin());
  EXPECT_LE(w.yMax() - skin, b.yMax());
  EXPECT_LT(w.yMax(), ground.yMax());  // no walking onto the horizon
}

}  // namespace
