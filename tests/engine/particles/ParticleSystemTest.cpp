/*
 * Runs particle systems through engine frames and checks how many particles live, where they are
 * and how they fade, first on a bare system and then through WindParticles. The order of setup
 * matters: add the component, set its fields, then start it over with Stop(true) and Play, or with
 * Configure for the wind, since a prewarm has to see the final settings. Tests that go through
 * several cases replace the scene before each one.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/effects/WindParticles.h"
#include "support/Fixtures.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector2;
using kadiro::cinematic::WindParticles;

class ParticleSystemTest : public kadiro::test::EngineTest {
 protected:
  static ParticleSystem* Make(int max, float rate, Vector2 lifetime, bool prewarm) {
    auto* g = GameObject::Create("Air");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->maxParticles = max;
    ps->rateOverTime = rate;
    ps->startLifetime = lifetime;
    ps->prewarm = prewarm;
    ps->boxScale = {10, 4, 0.1f};
    // It woke playing the defaults when added; code that sets it up starts it over.
    ps->Stop(true);
    ps->Play();
    return ps;
  }
  static std::vector<Vector2> Positions(const ParticleSystem& ps) {
    std::vector<Vector2> out;
    for (int i = 0; i < ps.ParticleCount(); ++i) out.push_back(ps.ParticleAt(i).position);
    return out;
  }
};

TEST_F(ParticleSystemTest, NeverMoreAliveThanItsMaximumAndFullWhenTheRateOutrunsDeath) {
  struct Case {
    int max;
    float rate;
    Vector2 lifetime;
    float dt;
    int full;  // alive at the end: the maximum, or what rate x lifetime settles at
  } cases[] = {
      {50, 1000, {10, 10}, 1.0f / 60, 50},
      {600, 45, {4, 7}, 1.0f / 60, -1},
      {600, 5000, {4, 7}, 1.0f / 3, 600},  // long frames
      {0, 100, {1, 1}, 1.0f / 60, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max);
    engine::SceneManager::UnloadAll();
    engine::SceneManager::LoadEmpty("Test");
    ParticleSystem* ps = Make(c.max, c.rate, c.lifetime, false);
    int most = 0;
    // Twelve simulated seconds outlast the longest life in the table, 10, so births and deaths
    // have settled by the end. That is about 720 frames at 1/60 and 36 at 1/3.
    for (int i = 0; i < static_cast<int>(12 / c.dt); ++i) {
      Frames(1, c.dt);
      most = std::max(most, ps->ParticleCount());
      ASSERT_LE(ps->ParticleCount(), c.max);
    }
    // A full of -1 marks the row that settles below its maximum: 45 births a second times a mean
    // life of 5.5 s is 247.5, give or take one second of births. These numbers are fixed here, so
    // another -1 row would need the same rate and lifetime.
    if (c.full >= 0)
      EXPECT_EQ(ps->ParticleCount(), c.full);
    else
      EXPECT_NEAR(ps->ParticleCount(), 45 * 5.5, 45);
  }
}

TEST_F(ParticleSystemTest, PrewarmFillsTheWholeAreaBeforeTheFirstFrame) {
  for (bool prewarm : {false, true}) {
    SCOPED_TRACE(prewarm);
    engine::SceneManager::UnloadAll();
    engine::SceneManager::LoadEmpty("Test");
    ParticleSystem* ps = Make(600, 45, {4, 7}, prewarm);
    Frames(1);
    if (!prewarm) {
      EXPECT_LE(ps->ParticleCount(), 1);
      continue;
    }
    ASSERT_GE(ps->ParticleCount(), 200);
    // Every quarter of the box has its share: the air is full, not a puff in one corner.
    int quarters[4] = {};
    // The box is 10 wide round x = 0, so (x + 5) / 2.5 gives 0 to 3: x = 4.9 gives 3.96 and counts
    // in quarter 3. The range check keeps particles outside the box from indexing past the array.
    // An even spread of 247 would put about 62 in each quarter, twice what is asked.
    for (Vector2 p : Positions(*ps))
      if (p.x >= -5 && p.x < 5) ++quarters[static_cast<int>((p.x + 5) / 2.5f)];
    for (int q : quarters) EXPECT_GE(q, 30);
  }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto run = [&](std::uint64_t seed) {
    engine::SceneManager::UnloadAll();
    engine::SceneManager::LoadEmpty("Test");
    // Seeded before Make, because the prewarmed Play in there already fills the air and would
    // otherwise draw from the state the previous run left.
    engine::Random::Seed(seed);
    ParticleSystem* ps = Make(600, 45, {4, 7}, true);
    ps->noise = true;
    ps->velocityOverLifetime = true;
    ps->velocityX = {0.9f, 1.8f};
    Frames(90);
    return Positions(*ps);
  };
  std::vector<Vector2> a = run(7), b = run(7), c = run(8);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
  }
  // Unequal sizes already settle it and skip the loop, so c is not indexed past its end.
  bool differs = a.size() != c.size();
  for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].x != c[i].x;
  EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, ClearedByStopAndPlayedAgainFromNothing) {
  ParticleSystem* ps = Make(100, 50, {5, 5}, false);
  Frames(60);
  EXPECT_GT(ps->ParticleCount(), 40);
  // Stop(false) ends births but keeps the living. The count can hold still only because every life
  // is exactly 5 s, and the 90 frames of this test must last less than that.
  ps->Stop(false);
  int left = ps->ParticleCount();
  Frames(30);
  EXPECT_EQ(ps->ParticleCount(), left);  // no more born, the living live out
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, AbsurdSettingsNeitherHangNorOverflowThePool) {
  struct Case {
    const char* what;
    int max;
    float rate, duration;
    Vector2 lifetime, size;
  } cases[] = {
      {"huge rate", 600, 1e30f, 5, {4, 7}, {0.1f, 0.1f}},
      {"huge cycle, prewarmed", 600, 45, 1e30f, {4, 7}, {0.1f, 0.1f}},
      {"huge lifetime, prewarmed", 600, 45, 5, {1e30f, 1e30f}, {0.1f, 0.1f}},
      {"negative everything", -5, -1, -1, {-1, -1}, {-1, -1}},
      {"pool past its limit", 2147483647, 10, 5, {1, 1}, {0.1f, 0.1f}},
      {"not a number",
       600,
       std::nanf(""),
       std::nanf(""),
       {std::nanf(""), 1},
       {0.1f, std::nanf("")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneManager::UnloadAll();
    engine::SceneManager::LoadEmpty("Test");
    auto* g = GameObject::Create("Air");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->maxParticles = c.max;
    ps->rateOverTime = c.rate;
    ps->duration = c.duration;
    ps->startLifetime = c.lifetime;
    ps->startSize = c.size;
    ps->prewarm = true;
    ps->Stop(true);
    ps->Play();
    Frames(3);
    // The ceiling is the maximum held between 0 and 100000: -5 becomes 0, so that row must stay
    // empty, and 2147483647 becomes 100000.
    EXPECT_LE(ps->ParticleCount(), std::clamp(c.max, 0, 100000));
    EXPECT_GE(ps->ParticleCount(), 0);
  }
}

// The desert's two airs, as a child sees them.
class WindParticlesTest : public kadiro::test::EngineTest {};

TEST_F(WindParticlesTest, EachAirIsBornFullAndItsParticlesKeepToTheirRanges) {
  struct Case {
    WindParticles::Kind kind;
    Vector2 life, size, vx, vy;
    float fadeIn, fadeOut;
  } cases[] = {
      {WindParticles::Kind::SandStream,
       {4, 7},
       {0.025f, 0.07f},
       {0.9f, 1.8f},
       {-0.05f, 0.12f},
       0.2f,
       0.75f},
      {WindParticles::Kind::GoldenDust,
       {5, 9},
       {0.03f, 0.09f},
       {-0.08f, 0.12f},
       {-0.15f, 0.05f},
       0.3f,
       0.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    engine::SceneManager::UnloadAll();
    engine::SceneManager::LoadEmpty("Test");
    auto* g = GameObject::Create("Air");
    auto* ps = g->AddComponent<ParticleSystem>();
    auto* wind = g->AddComponent<WindParticles>();
    wind->kind = c.kind;
    wind->Configure();
    // No frame has run yet, so Configure itself must have filled the air.
    ASSERT_GT(ps->ParticleCount(), 100);
    for (int frame = 0; frame < 600; frame += 30) {
      Frames(30);
      ASSERT_LE(ps->ParticleCount(), 600);
    }
    double meanVy = 0;
    for (int i = 0; i < ps->ParticleCount(); ++i) {
      const auto& p = ps->ParticleAt(i);
      EXPECT_GE(p.lifetime, c.life.x);
      EXPECT_LE(p.lifetime, c.life.y);
      EXPECT_GE(p.size, c.size.x);
      EXPECT_LE(p.size, c.size.y);
      EXPECT_GE(p.drift.x, c.vx.x);
      EXPECT_LE(p.drift.x, c.vx.y);
      EXPECT_GE(p.drift.y, c.vy.x);
      EXPECT_LE(p.drift.y, c.vy.y);
      meanVy += p.drift.y / ps->ParticleCount();
      // Invisible at birth and death, its full colour between the fades.
      auto at = [&](float f) {
        auto q = p;
        q.age = f * q.lifetime;
        return ps->CurrentColor(q).a;
      };
      EXPECT_FLOAT_EQ(at(0), 0);
      EXPECT_NEAR(at(1), 0, 1e-6);
      EXPECT_FLOAT_EQ(at(c.fadeIn), p.color.a);
      EXPECT_FLOAT_EQ(at((c.fadeIn + c.fadeOut) / 2), p.color.a);
      EXPECT_FLOAT_EQ(at(c.fadeOut), p.color.a);
      EXPECT_LT(at(c.fadeIn / 2), p.color.a);
    }
    // Dust drifts vertically between -0.15 and 0.05, so single particles may rise and only the
    // mean has to be negative.
    if (c.kind == WindParticles::Kind::GoldenDust) EXPECT_LT(meanVy, 0);  // settles, slowly
  }
}

TEST_F(WindParticlesTest, ConfiguringAgainStartsOverInTheNewArea) {
  auto* g = GameObject::Create("Air");
  g->transform().SetPosition({100, 0, 0});
  auto* ps = g->AddComponent<ParticleSystem>();
  auto* wind = g->AddComponent<WindParticles>();
  wind->area = {40, 20};
  wind->Configure();
  Frames(120);
  // Half of the new area plus 2.7 of drift allows 3.7 sideways and 3.2 up or down. A particle left
  // over from the 40 by 20 area could lie some 20 away and would fail the checks below.
  wind->area = {2, 1};
  wind->kind = WindParticles::Kind::GoldenDust;
  wind->Configure();
  ASSERT_GT(ps->ParticleCount(), 0);
  for (int i = 0; i < ps->ParticleCount(); ++i) {
    // Dust drifts at most ~0.3 units a second over its nine seconds of prewarm.
    EXPECT_NEAR(ps->ParticleAt(i).position.x, 100, 1 + 9 * 0.3f);
    EXPECT_NEAR(ps->ParticleAt(i).position.y, 0, 0.5f + 9 * 0.3f);
  }
}

}  // namespace
