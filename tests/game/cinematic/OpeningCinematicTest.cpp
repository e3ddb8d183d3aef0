/*
 * Plays the shipped opening film headless in simulated time and checks its skip button, its
 * ending, its sound and its art. A test loads the film's scene through the fixture, steps frames
 * with `Seconds` or `Frames`, then reads the director's public state or the stored preferences.
 * Preferences decide how the film starts, so the tests write them before the scene is loaded.
 * Tests that loop over cases unload the scenes first, so that each pass gets a new director.
 */
#include "game/cinematic/OpeningCinematic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/effects/WindSway2D.h"
#include "support/Fixtures.h"

namespace {

using kadiro::cinematic::OpeningCinematic;

class OpeningCinematicTest : public kadiro::test::EngineTest {
 protected:
  // The shipped film, loaded as the game loads it; its director starts at the first frame.
  OpeningCinematic* Open() {
    EXPECT_TRUE(engine::SceneManager::LoadNow("OpeningCinematic"));
    auto* film = OpeningCinematic::Current();
    // The checks here are EXPECTs because an ASSERT cannot be used in a function that returns a
    // value. A failed load can therefore return null, and each test asserts on the pointer before
    // using it.
    EXPECT_NE(film, nullptr);
    return film;
  }
  // A film without a skip button counts as not showing one. The whole parent chain must be active,
  // so a button under a hidden parent is not shown either.
  static bool SkipShown(OpeningCinematic& film) {
    return film.skipButton && film.skipButton->gameObject().ActiveInHierarchy();
  }
  // Reads the preferences file itself, not the values in memory, so it shows only what has been
  // written to disk. A file that cannot be opened gives an empty string.
  std::string SavedText() const {
    std::ifstream in(engine::Prefs::FilePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(OpeningCinematicTest, TheSkipButtonWaitsThreeSecondsTheFirstTimeAndAMomentOnceSeen) {
  struct Case {
    int seen;
    // The two times bracket the moment the button appears: between 2.9 and 3.1 s on a first
    // viewing, between 0.25 and 0.35 s once seen.
    float hiddenAt, shownAt;
  } cases[] = {{0, 2.9f, 3.1f}, {1, 0.25f, 0.35f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    engine::SceneManager::UnloadAll();
    engine::Time::Reset();
    engine::Prefs::DeleteAll();
    // Set after `DeleteAll`, which would erase it, and before `Open`, so the film starts with the
    // flag in place.
    if (c.seen) engine::Prefs::SetInt(OpeningCinematic::SeenKey, 1);
    auto* film = Open();
    ASSERT_NE(film, nullptr);
    Seconds(c.hiddenAt);
    EXPECT_FALSE(SkipShown(*film));
    // Time runs on from the first check, so only the difference is stepped: 0.2 s in the first
    // case, 0.1 s in the second.
    Seconds(c.shownAt - c.hiddenAt);
    EXPECT_TRUE(SkipShown(*film));
  }
}

TEST_F(OpeningCinematicTest, SkippingOrFinishingMarksTheFilmSeenOnDiskAtOnceThenLoadsTheStation) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip);
    engine::SceneManager::UnloadAll();
    engine::Prefs::DeleteAll();
    // Writes the emptied preferences out. Otherwise the seen key saved by the skipping pass would
    // still be in the file, and the second pass would find it there without the film having
    // written it.
    engine::Prefs::Save();
    auto* film = Open();
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(OpeningCinematic::ShouldAutoPlay());
    if (skip) {
      // The seen flag was just deleted, so the long wait of three seconds applies before the
      // button can be pressed.
      Seconds(3.2f);
      film->skipButton->Press();
      film->skipButton->Press();  // a second tap changes nothing
      EXPECT_TRUE(film->Skipping());
    } else {
      // The film must end by itself between 44.5 and 45.5 s. The coarser step of 0.05 s covers the
      // first stretch in 890 frames.
      Seconds(44.5f, 0.05f);
      EXPECT_FALSE(film->Finished());
      EXPECT_EQ(engine::Prefs::GetInt(OpeningCinematic::SeenKey), 0);
      Seconds(1.0f, 0.05f);
      EXPECT_FALSE(film->Skipping());
    }
    EXPECT_TRUE(film->Finished());
    EXPECT_FALSE(SkipShown(*film));
    // Nothing is left unsaved while the film's own scene is still active, so the flag does not
    // depend on the next scene loading or on a later save.
    EXPECT_FALSE(engine::Prefs::Dirty());
    EXPECT_NE(SavedText().find(OpeningCinematic::SeenKey), std::string::npos);
    EXPECT_FALSE(OpeningCinematic::ShouldAutoPlay());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "OpeningCinematic");
    // After a skip the station must be up within 0.9 s; after a film that ran to its end, 2.4 s
    // are allowed.
    Seconds(skip ? 0.9f : 2.4f, 0.05f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Biskra_Prototype");
  }
}

TEST_F(OpeningCinematicTest, ANextSceneThatCannotLoadIsLoggedAndTheMenuComesInstead) {
  for (const char* next : {"Nowhere", ""}) {
    SCOPED_TRACE(next);
    engine::SceneManager::UnloadAll();
    engine::Log::Clear();
    auto* film = Open();
    ASSERT_NE(film, nullptr);
    // Replaces the name from the shipped scene after loading and before the skip that leads to its
    // use.
    film->nextSceneName = next;
    Frames(1);
    film->Skip();
    Seconds(1.0f);
    const std::string warning =
        std::string("[OpeningCinematic] Scene '") + next + "' is not in Build Settings.";
    bool logged = false;
    // The text must match in full. For the empty name the warning carries a pair of empty quotes.
    for (const auto& line : engine::Log::Lines()) logged = logged || line.text == warning;
    EXPECT_TRUE(logged) << warning;
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  }
}

TEST_F(OpeningCinematicTest, NarrationDucksTheMusicAndLetsItBackAfterTheLine) {
  engine::Prefs::SetInt("zt_music_level", 1);  // the player's level is part of the volume
  auto* film = Open();
  ASSERT_NE(film, nullptr);
  Seconds(1.4f);  // before the first line
  EXPECT_FLOAT_EQ(film->Duck(), 1);
  Seconds(0.5f);  // the line began at 1.5 s: down at 3 a second, there within a quarter second
  ASSERT_NE(film->Narrator(), nullptr);
  EXPECT_TRUE(film->Narrator()->IsPlaying());
  EXPECT_FLOAT_EQ(film->Duck(), OpeningCinematic::DuckLevel);
  // The audible volume is a product of three factors: the film's own music level, the ducking and
  // the player's setting.
  float expected = film->MusicBase() * film->Duck() * kadiro::game::AudioManager::MusicScale();
  EXPECT_NEAR(film->music->volume, expected, 1e-4);
  // A fixed ceiling of about 0.14, which does not come from the film's accessors, so the product
  // above cannot agree with itself while the music stays loud.
  EXPECT_LT(film->music->volume, 0.62f * 0.45f * 0.5f);
  // The first line lasts about 7.6 s; half a second after it the music is rising at 0.8 a second.
  while (film->Narrator()->IsPlaying()) Frames(1);
  Seconds(0.5f);
  // Half a second at 0.8 a second gives 0.4 above the ducked level. The tolerance allows about two
  // frames, at some 0.013 each.
  EXPECT_NEAR(film->Duck(), OpeningCinematic::DuckLevel + 0.4f, 0.03f);
  EXPECT_FALSE(film->Narrator()->IsPlaying());
}

TEST_F(OpeningCinematicTest, SkippingMidLineFadesTheVoiceQuickerThanTheMusic) {
  auto* film = Open();
  ASSERT_NE(film, nullptr);
  Seconds(3.5f);
  ASSERT_NE(film->Narrator(), nullptr);
  ASSERT_TRUE(film->Narrator()->IsPlaying());
  // Taken before the skip, as the level from which the fade is measured.
  const float music0 = film->MusicBase();
  ASSERT_GT(music0, 0);
  film->Skip();
  Seconds(0.24f);  // half of the voice's 0.48 s; the music fades over 1.4 s
  EXPECT_NEAR(film->Narrator()->volume, 0.5f, 0.05f);
  // 1 - 0.24 / 1.4 leaves about 83 % of the music while the voice is already at half.
  EXPECT_NEAR(film->MusicBase(), music0 * (1 - 0.24f / 1.4f), 0.02f);
  // 0.54 s after the skip the voice's fade is over, while the music still has about 61 % of its
  // level.
  Seconds(0.3f);
  EXPECT_FALSE(film->Narrator()->IsPlaying());
  EXPECT_GT(film->MusicBase(), 0);
}

TEST_F(OpeningCinematicTest, TheProfileChoosesTheBoysOrTheGirlsArt) {
  struct Case {
    const char* stored;  // nullptr: no choice stored
    // Only the exact stored text "girl" brings the girl's art in these cases; a missing choice and
    // one in capitals both fall back to the boy.
    const char* who;
  } cases[] = {{"boy", "boy"}, {"girl", "girl"}, {nullptr, "boy"}, {"GIRL", "boy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    engine::SceneManager::UnloadAll();
    engine::Prefs::DeleteAll();
    if (c.stored) engine::Prefs::SetString("zt_character", c.stored);
    auto* film = Open();
    ASSERT_NE(film, nullptr);
    const std::string who = c.who;
    EXPECT_EQ(film->heroWide->texture->Name(), "Art/characters/" + who + "_stand");
    EXPECT_EQ(film->heroFace->texture->Name(), "Art/film/" + who + "_face_curious");
    EXPECT_EQ(film->hand->texture->Name(), "Art/film/" + who + "_hand_open");
    EXPECT_NE(film->Describe().find("hero=" + who), std::string::npos);
    // Standing on the crest, turned to the side.
    EXPECT_EQ(film->heroWide->frame, 4);
    EXPECT_NEAR(film->heroWide->transform().Position().y,
                film->SurfaceY(film->heroWide->transform().Position().x), 1e-4);
    // Later the face turns determined and the hero runs with the run strip.
    Seconds(31.0f, 0.05f);
    // Checked at 31 s, and the run strip at 40 s, because the same two renderers change their
    // texture as the film goes on.
    EXPECT_EQ(film->heroFace->texture->Name(), "Art/film/" + who + "_face_determined");
    Seconds(9.0f, 0.05f);
    EXPECT_EQ(film->heroWide->texture->Name(), "Art/film/" + who + "_run_film");
  }
}

TEST_F(OpeningCinematicTest, TheCrestHeightFollowsItsProfileOrTheHeroWithoutOne) {
  auto* film = Open();
  ASSERT_NE(film, nullptr);
  const float cy = film->crest->transform().Position().y;
  const float w = film->crestWidth, h = film->crestHeight, sink = film->footSink;
  ASSERT_GT(w, 0);
  // The index is tied to the shipped profile. The assertion below stops the test if the ridge is
  // reshaped and its top moves.
  const size_t top = 21;  // the ridge's highest sample, 1
  ASSERT_FLOAT_EQ(film->crestProfile[top], 1);
  // The number of gaps between samples, one less than the samples, so sample i lies at -w/2 + w *
  // i / n. Half a gap past the top, the expected height is the mean of the two neighbouring
  // samples.
  const float n = static_cast<float>(film->crestProfile.size() - 1);
  struct Case {
    float x, want;
  } cases[] = {
      {-w / 2, cy - sink},                    // left end of the profile
      {w * 5, cy - sink},                     // beyond the right end: held at it
      {-w / 2 + w * top / n, cy + h - sink},  // the top of the ridge
      {-w / 2 + w * (top + 0.5f) / n,
       cy + h * (1 + film->crestProfile[top + 1]) / 2 - sink},  // between
  };
  for (const auto& c : cases) EXPECT_NEAR(film->SurfaceY(c.x), c.want, 1e-3) << c.x;
  // One sample leaves no gap to interpolate across, so the hero's present height is returned
  // whatever x is asked for.
  film->crestProfile = {0.5f};
  EXPECT_FLOAT_EQ(film->SurfaceY(3), film->heroWide->transform().Position().y);
  // Inputs outside 0 to 1 are held at the ends of the curve.
  EXPECT_FLOAT_EQ(OpeningCinematic::EaseInOut(-1), 0);
  EXPECT_FLOAT_EQ(OpeningCinematic::EaseInOut(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(OpeningCinematic::EaseInOut(2), 1);
}

}  // namespace
