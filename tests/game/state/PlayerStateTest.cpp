/*
 * Checks the player's coins, keys and hearts and the event raised when they change. Coins live in
 * the settings store under zt_coins and are cached after the first read, while keys do not survive
 * a new run. The fixture counts events, and Restart imitates a new run by running the start hooks
 * over the same store. A case that plants a stored total must therefore write it first, then
 * restart, then read.
 */
#include "game/state/PlayerState.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/StartHooks.h"
#include "engine/io/Prefs.h"
#include "support/Fixtures.h"

namespace {

using kadiro::game::PlayerState;

class PlayerStateTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    token = PlayerState::Changed().Subscribe([this] { ++events; });
  }
  // A new run of the game on the same settings store.
  void Restart() {
    // The hooks drop the subscribers too, so the fixture has to subscribe again. Were the old
    // handler still attached, the spending cases below would count two events instead of one.
    engine::StartHooks::RunAll();
    token = PlayerState::Changed().Subscribe([this] { ++events; });
    // Cleared last, so that a case counts only what it causes itself.
    events = 0;
  }
  int events = 0;
  engine::SubscriptionToken token = 0;
};

TEST_F(PlayerStateTest, CoinsPersistAcrossRuns) {
  EXPECT_EQ(PlayerState::Coins(), 0);
  PlayerState::AddCoins(50);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(engine::Prefs::GetInt("zt_coins"), 50);
  Restart();
  EXPECT_EQ(PlayerState::Coins(), 50);
}

// This cache is the reason the table cases below restart after writing zt_coins themselves.
TEST_F(PlayerStateTest, StoredTotalIsReadOnFirstUseThenCached) {
  engine::Prefs::SetInt("zt_coins", 30);
  EXPECT_EQ(PlayerState::Coins(), 30);
  engine::Prefs::SetInt("zt_coins", 999);  // someone else writing the store is not seen
  EXPECT_EQ(PlayerState::Coins(), 30);
}

// A price equal to the total is allowed and leaves 0. One coin short is refused as a whole: 19
// stays 19, in the store as well, and no event is raised.
TEST_F(PlayerStateTest, SpendingCoins) {
  struct Case {
    int held, price;
    bool ok;
    int left, events;
  } cases[] = {{20, 20, true, 0, 1}, {19, 20, false, 19, 0}, {100, 15, true, 85, 1}};
  for (const auto& c : cases) {
    engine::Prefs::SetInt("zt_coins", c.held);
    Restart();
    EXPECT_EQ(PlayerState::SpendCoins(c.price), c.ok) << c.held;
    EXPECT_EQ(PlayerState::Coins(), c.left);
    EXPECT_EQ(engine::Prefs::GetInt("zt_coins"), c.left);
    EXPECT_EQ(events, c.events);
  }
}

// Results are held between 0 and the largest int. Adding -20 to 5 would give -15 and becomes 0;
// adding 5 to max - 1 would overflow and becomes max; 5 minus the smallest int does not fit either
// and also stops at max. A stored -40 counts as 0 before the sum, so adding 10 gives 10 and not
// -30.
TEST_F(PlayerStateTest, TotalNeverGoesNegativeOrWraps) {
  const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
  struct Case {
    int stored;
    const char* op;
    int n, coins;
  } cases[] = {
      {-40, "read", 0, 0},  // a damaged store: no coins, and read once, not on every call
      {-40, "add", 10, 10},
      {max - 1, "add", 5, max},
      {5, "add", -20, 0},
      {5, "spend", min, max},  // a price below zero pays out, up to the limit
  };
  for (const auto& c : cases) {
    engine::Prefs::SetInt("zt_coins", c.stored);
    Restart();
    // op is a char pointer, so it is wrapped in a string to compare the text and not the address.
    if (std::string(c.op) == "add") PlayerState::AddCoins(c.n);
    if (std::string(c.op) == "spend") EXPECT_TRUE(PlayerState::SpendCoins(c.n));
    EXPECT_EQ(PlayerState::Coins(), c.coins) << c.stored << " " << c.op << " " << c.n;
    if (std::string(c.op) != "read") EXPECT_EQ(engine::Prefs::GetInt("zt_coins"), c.coins);
  }
  engine::Prefs::SetInt("zt_coins", -40);
  Restart();
  // This refused purchase is also the first use after the restart, so it is what fills the cache
  // with 0.
  EXPECT_FALSE(PlayerState::SpendCoins(1));
  engine::Prefs::SetInt("zt_coins", 30);  // the damaged total was read once and is kept
  EXPECT_EQ(PlayerState::Coins(), 0);
}

TEST_F(PlayerStateTest, CoinsAreWrittenToTheStoreButNotFlushed) {
  PlayerState::AddCoins(5);
  EXPECT_TRUE(engine::Prefs::Dirty());
}

// A failed UseKey raises nothing, so the three events are the two keys added and the one used.
TEST_F(PlayerStateTest, KeysLastForTheRunOnly) {
  EXPECT_FALSE(PlayerState::UseKey());
  EXPECT_EQ(events, 0);
  PlayerState::AddKey();
  PlayerState::AddKey();
  EXPECT_EQ(PlayerState::Keys(), 2);
  EXPECT_TRUE(PlayerState::UseKey());
  EXPECT_EQ(PlayerState::Keys(), 1);
  EXPECT_EQ(events, 3);
  // A new station scene keeps them; a new run does not.
  PlayerState::ResetStation(3);
  EXPECT_EQ(PlayerState::Keys(), 1);
  Restart();
  EXPECT_EQ(PlayerState::Keys(), 0);
}

// The gain at full and the fourth loss change nothing but still raise, which makes one plus four
// events.
TEST_F(PlayerStateTest, HeartsStayWithinTheAllowanceAndAlwaysRaise) {
  EXPECT_EQ(PlayerState::Hearts(), 3);
  EXPECT_EQ(PlayerState::MaxHearts(), 3);
  PlayerState::GainHeart();  // already full
  EXPECT_EQ(PlayerState::Hearts(), 3);
  for (int i = 0; i < 4; ++i) PlayerState::LoseHeart();
  EXPECT_EQ(PlayerState::Hearts(), 0);
  EXPECT_EQ(events, 5);
  PlayerState::GainHeart();
  EXPECT_EQ(PlayerState::Hearts(), 1);
}

// Starting a station refills the hearts as well as moving the limit, and a smaller allowance cuts
// them down: from 5 to 2.
TEST_F(PlayerStateTest, StationStartSetsTheAllowance) {
  PlayerState::LoseHeart();
  PlayerState::ResetStation(5);
  EXPECT_EQ(PlayerState::Hearts(), 5);
  EXPECT_EQ(PlayerState::MaxHearts(), 5);
  for (int i = 0; i < 3; ++i) PlayerState::GainHeart();
  EXPECT_EQ(PlayerState::Hearts(), 5);
  PlayerState::ResetStation(2);
  EXPECT_EQ(PlayerState::Hearts(), 2);
}

// The total must be updated before the event is raised, or the handler would read 0 here. After it
// leaves, the total becomes 8 while seen stays at 7.
TEST_F(PlayerStateTest, HandlersSeeTheNewValueAndCanLeave) {
  int seen = -1;
  auto t = PlayerState::Changed().Subscribe([&] { seen = PlayerState::Coins(); });
  PlayerState::AddCoins(7);
  EXPECT_EQ(seen, 7);
  PlayerState::Changed().Unsubscribe(t);
  PlayerState::AddCoins(1);
  EXPECT_EQ(seen, 7);
}

// The fixture's own handler goes as well, which is why the count is zero without unsubscribing.
TEST_F(PlayerStateTest, ResetDropsSubscribersAndRestoresDefaults) {
  PlayerState::AddKey();
  PlayerState::ResetStation(6);
  PlayerState::ResetStatics();
  EXPECT_EQ(PlayerState::Changed().Count(), 0u);
  EXPECT_EQ(PlayerState::Keys(), 0);
  EXPECT_EQ(PlayerState::Hearts(), 3);
  EXPECT_EQ(PlayerState::MaxHearts(), 3);
}

}  // namespace
