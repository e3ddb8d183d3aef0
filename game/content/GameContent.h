#pragma once
// The station catalogue: the content file mapped field by field, for the screens around the
// missions (station names and rank captions, task summaries, hearts per station, credits).
// Loads on first use and keeps the mapped tree for the rest of the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/MissionTask.h"

namespace kadiro::game::missions {

class GameContent {
 public:
  struct Station {
    std::string id;
    std::string name;
    std::string rank;
    std::string blurb;
    std::int32_t stars = 0;

    template <class V>
    void Fields(V& v) {
      v("id", id);
      v("name", name);
      v("rank", rank);
      v("blurb", blurb);
      v("stars", stars);
    }
  };

  // A task as the offer panel summarises it. Unlike the mission catalogue (MissionTask's 1 star
  // and 50 coins), absent "stars" and "reward_coins" stay 0 here: the content check compares
  // the two views to tell a written value from a missing one.
  struct Task : TaskHeader<0, 0> {
    std::string source;
    std::int32_t reward_coins = DefaultReward;
    bool review = false;

    template <class V>
    void Fields(V& v) {
      HeaderFields(v, reward_coins);
      v("source", source);
      v("review", review);
    }
  };

  struct Root {
    std::string game;
    std::string credits;
    std::string level;
    std::vector<Station> stations;
    std::vector<Task> tasks;
    std::int32_t hearts_per_station = 0;

    template <class V>
    void Fields(V& v) {
      v("game", game);
      v("credits", credits);
      v("level", level);
      v("stations", stations);
      v("tasks", tasks);
      v("hearts_per_station", hearts_per_station);
    }
  };

  static const std::vector<Station>& Stations();
  // The first station (or task) with that id, or null. Valid for the rest of the run.
  static const Station* GetStation(std::string_view id);
  static const Task* GetTask(std::string_view id);
  // The station's display name, or its id when the catalogue does not list it (what every
  // screen shows in that case).
  static std::string NameOf(std::string_view stationId);
  // Hearts given on entering a station: the file's value, or 3 when it is absent or not positive.
  static std::int32_t HeartsPerStation();
  static const std::string& Credits();

  // Forgets the mapped tree so the next use reads the file again. A start hook.
  static void ResetStatics();

 private:
  static const Root& R();
  static std::unique_ptr<Root> _root;
};

}  // namespace kadiro::game::missions
