// Every station has the desert's air where it suits the city: blown sand over the oasis, the
// ksar and the red cliffs, golden dust over the dark rock of the Hoggar and the Tassili. The air
// is full from the first frame (a child arrives in a sandstorm already blowing, not a clear sky
// filling up).
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "game/effects/WindParticles.h"
#include "support/Fixtures.h"

namespace {

using kadiro::cinematic::WindParticles;

class StationAirTest : public kadiro::test::EngineTest {
 protected:
  void TearDown() override {
    engine::SceneManager::UnloadAll();
    engine::Physics2D::Reset();
  }
};

TEST_F(StationAirTest, EachStationHasTheAirOfItsCityAndItIsFullAtOnce) {
  struct Case {
    const char* scene;
    WindParticles::Kind kind;
  } cases[] = {{"Biskra_Prototype", WindParticles::Kind::SandStream},
               {"Ouargla", WindParticles::Kind::SandStream},
               {"Bechar", WindParticles::Kind::SandStream},
               {"Tamanrasset", WindParticles::Kind::GoldenDust},
               {"Djanet", WindParticles::Kind::GoldenDust}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::Physics2D::Reset();
    ASSERT_TRUE(engine::SceneManager::LoadNow(c.scene));
    Frames(2);
    auto* air = engine::FindObjectOfType<WindParticles>();
    ASSERT_NE(air, nullptr);
    EXPECT_EQ(air->kind, c.kind);
    auto* system = air->gameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_GT(system->ParticleCount(), 100);
    EXPECT_LE(system->ParticleCount(), WindParticles::kMaxParticles);
    engine::SceneManager::UnloadAll();
  }
}

}  // namespace
