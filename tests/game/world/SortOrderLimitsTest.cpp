// Gates placed so far down or up the station that their height sorts them to an end of the
// drawing order. Found by fuzzing the scene loader: the glow's halo and sparks and the gate's
// doorway were ordered "a step in front of" or "behind" the gate with plain sums, which overflow
// at the ends and wrapped round to the other end (a halo drawn over everything, or behind the
// ground). Every picture of such a gate now stays at its end.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderComponent.h"
#include "support/Fixtures.h"

namespace {

class SortOrderLimitsTest : public kadiro::test::EngineTest {};

TEST_F(SortOrderLimitsTest, AGateSortedToAnEndKeepsItsGlowAndDoorwayAtThatEnd) {
  std::ifstream in(KADIRO_FIXTURES_DIR "/fuzz/scene_gates_far_out.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  engine::SceneManager::LoadFromJson(doc, "Gates", "tests/fixtures/fuzz/scene_gates_far_out.json");
  Frames(30);

  struct Case {
    const char* gate;
    bool front;  // sorted to the front end (far down the station) or the back end
  };
  for (const Case& c : {Case{"Below", true}, Case{"Above", false}}) {
    SCOPED_TRACE(c.gate);
    auto* gate = engine::GameObject::Find(c.gate);
    ASSERT_NE(gate, nullptr);
    std::vector<engine::RenderComponent*> pictures;
    gate->GetComponentsInChildren(pictures, true);
    int checked = 0;
    for (auto* p : pictures) {
      const std::string& name = p->gameObject().Name();
      // What is ordered from the gate: itself, its doorway, the glow's halo and sparks (the
      // prompt and the glow's arrow are drawn over the whole world wherever the gate stands).
      if (name != c.gate && name != "View" && name != "GlowHalo" && name.rfind("Spark", 0) != 0)
        continue;
      SCOPED_TRACE(name);
      ++checked;
      if (c.front)
        EXPECT_GE(p->sortingOrder, INT_MAX - 10);
      else
        EXPECT_LE(p->sortingOrder, INT_MIN + 10);
    }
    EXPECT_EQ(checked, 11);  // the gate, the doorway, the halo and the prefab's 8 sparks
  }
}

}  // namespace
