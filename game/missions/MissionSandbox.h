#pragma once
// A board of every task of the content, station by station, whose buttons start that task on
// the scene's mission card: any mission can be played with mouse or touch without walking to
// its giver. A status line above the board shows the child's name, coins and hearts, and every
// task shows the stars it has earned so far.
//
// The board gives the run a default profile when none exists (so hints can be bought) and
// never overwrites one that does. Starting a task refills the hearts as entering its station
// would, and points the scene's station context at the task's station, so a first completion
// is told to the right station.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
}

namespace kadiro::game::missions {

class MissionSandbox final : public engine::Behaviour {
 public:
  // Scene fields.
  std::string title = "كل المهام";
  std::string heartsText = "القلوب: {0}";
  std::string defaultName = "المستكشف";
  std::string defaultCharacter = "boy";
  std::int32_t defaultCoins = 100;
  std::int32_t columns = 3;
  // Where the status line is built: a node drawn above the mission card, so the hearts stay
  // in sight while a mission is played. Without it the line sits on the board.
  engine::Ref<engine::RectTransform> status;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Starts task `id` as its button does.
  void Play(const std::string& id);

 private:
  void GiveDefaultProfile() const;
  void BuildBoard();
  void RefreshStatus();
  void RefreshStars();

  struct Entry {
    std::string id;
    std::vector<engine::Ref<engine::Image>> stars;
  };
  std::vector<Entry> _entries;
  engine::Ref<engine::Text> _status;
  engine::SubscriptionToken _changed = 0;
  bool _wasOpen = false;
};

}  // namespace kadiro::game::missions
