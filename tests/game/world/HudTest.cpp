/*
 * Checks what the HUD shows of the player's hearts, coins and keys and of the station's name. Make
 * builds the labels and heart images by hand and wires them to the HUD's fields, and the first
 * frame then starts the HUD. From there it redraws through the PlayerState::Changed event, so a
 * change made in a test shows without another frame. PlayerState is static and outlives the scene.
 */
#include "game/world/Hud.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerState.h"
#include "game/state/StationInfo.h"
#include "support/Fixtures.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::Text;
using kadiro::game::Hud;
using kadiro::game::PlayerState;
using kadiro::game::StationInfo;

class HudTest : public kadiro::test::EngineTest {
 protected:
  // A HUD with `slots` heart images, its labels on child objects.
  Hud* Make(int slots, const char* stationId = nullptr) {
    // The station context is made before the HUD, which takes the station from it when it starts;
    // without a context the HUD falls back on its own stationId field.
    if (stationId)
      GameObject::Create("Station")->AddComponent<StationInfo>()->stationId = stationId;
    auto* root = GameObject::Create("UI");
    auto label = [&](const char* name) {
      auto* t = GameObject::Create(name, root)->AddComponent<Text>();
      t->text = "scene text";
      return t;
    };
    coins = label("Coins");
    keys = label("Keys");
    station = label("Station");
    hearts.clear();
    for (int i = 0; i < slots; ++i)
      hearts.push_back(GameObject::Create("Heart", root)->AddComponent<Image>());
    auto* hud = root->AddComponent<Hud>();
    hud->coins = coins;
    hud->keys = keys;
    hud->station = station;
    for (auto* h : hearts) hud->hearts.emplace_back(h);
    hud->heartFull = full;
    hud->heartEmpty = empty;
    return hud;
  }
  std::string HeartsShown() const {
    std::string s;
    // F is a full heart, e an empty one, and a question mark an image holding neither sprite.
    for (auto* h : hearts) s += h->sprite == full ? 'F' : h->sprite == empty ? 'e' : '?';
    return s;
  }
  // Two blank sprites are enough, because they are told apart by pointer.
  std::shared_ptr<engine::Sprite> full = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> empty = std::make_shared<engine::Sprite>();
  Text *coins = nullptr, *keys = nullptr, *station = nullptr;
  std::vector<Image*> hearts;
};

TEST_F(HudTest, AStationStartsWithFullHeartsAndItsNameAndRank) {
  PlayerState::ResetStation(3);
  PlayerState::LoseHeart();
  PlayerState::LoseHeart();  // one heart left from the last station
  Make(3, "ouargla");
  // Starting the HUD refills the hearts to 3, over the one left by the last station.
  Frames(1);
  EXPECT_EQ(HeartsShown(), "FFF");
  EXPECT_EQ(PlayerState::Hearts(), 3);
  EXPECT_EQ(station->text, "ورقلة — المحطة الثانية");
  EXPECT_EQ(coins->text, "0");
  EXPECT_EQ(keys->text, "0");
}

TEST_F(HudTest, WithoutAStationContextTheFieldNamesTheStation) {
  Hud* hud = Make(3);
  hud->stationId = "djanet";
  Frames(1);
  EXPECT_EQ(station->text, "جانت — المحطة الخامسة");
}

TEST_F(HudTest, AnUnknownStationKeepsTheSceneTextButStillRefillsTheHearts) {
  PlayerState::ResetStation(3);
  PlayerState::LoseHeart();
  Make(3, "atlantis");
  Frames(1);
  EXPECT_EQ(station->text, "scene text");
  EXPECT_EQ(HeartsShown(), "FFF");
}

TEST_F(HudTest, ChangesShowInTheSameFrame) {
  Make(4, "biskra");  // one slot more than the allowance: shown as a lost heart
  Frames(1);
  EXPECT_EQ(HeartsShown(), "FFFe");
  struct Step {
    const char* what;
    void (*change)();
    const char* hearts;
    const char* coins;
    const char* keys;
  } steps[] = {
      {"a heart lost", [] { PlayerState::LoseHeart(); }, "FFee", "0", "0"},
      {"a key found", [] { PlayerState::AddKey(); }, "FFee", "0", "1"},
      {"coins won", [] { PlayerState::AddCoins(60); }, "FFee", "60", "1"},
      {"all hearts lost",
       [] { PlayerState::LoseHeart(), PlayerState::LoseHeart(), PlayerState::LoseHeart(); }, "eeee",
       "60", "1"},
      {"a heart won back", [] { PlayerState::GainHeart(); }, "Feee", "60", "1"},
      {"the key used", [] { PlayerState::UseKey(); }, "Feee", "60", "0"},
  };
  // The steps build on one another, with no frame between them. Losing three hearts with two left
  // stops at zero, which the single heart after GainHeart confirms: a count of -1 would have risen
  // only to 0.
  for (const auto& s : steps) {
    s.change();
    EXPECT_EQ(HeartsShown(), s.hearts) << s.what;
    EXPECT_EQ(coins->text, s.coins) << s.what;
    EXPECT_EQ(keys->text, s.keys) << s.what;
  }
}

TEST_F(HudTest, AHiddenHudStopsRedrawingAndCatchesUpWhenShown) {
  Hud* hud = Make(3, "biskra");
  Frames(1);
  hud->gameObject().SetActive(false);
  PlayerState::AddCoins(5);
  EXPECT_EQ(coins->text, "0");
  // Enabling redraws at once, picking up the 5 coins added while the HUD was hidden.
  hud->gameObject().SetActive(true);
  EXPECT_EQ(coins->text, "5");
  GameObject::Destroy(&hud->gameObject());
  Frames(1);
  PlayerState::AddCoins(5);  // a destroyed HUD is no longer called
  EXPECT_EQ(PlayerState::Changed().Count(), 0u);
}

TEST_F(HudTest, MissingLabelsAndSlotsAreSkipped) {
  Hud* hud = Make(2, "biskra");
  hud->coins = nullptr;
  hud->station = nullptr;
  // A null label or slot must not stop the rest from being drawn, so keys is still written.
  hud->hearts.emplace_back(nullptr);
  Frames(1);
  PlayerState::LoseHeart();
  EXPECT_EQ(HeartsShown(), "FF");  // 2 hearts of 3: both slots still full
  EXPECT_EQ(keys->text, "0");
}

}  // namespace
