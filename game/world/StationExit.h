#pragma once
// The way out of a station: a trigger at its gate. Once every mission of the station has stars,
// walking into it holds the explorer, walks the figure into the doorway while it shrinks and
// fades the screen to black; then the travel screen shows the journey's route with a star
// hopping on to the next town, the missions just finished with their stars, and two buttons:
// on to the next town, or back into this one. The last town's exit opens the treasure instead.
// Everything runs on real time, so a paused game cannot stop it halfway.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Collider2D;
}

namespace kadiro::game {

class PlayerController2D;

class StationExit : public engine::Behaviour {
 public:
  enum class Phase : std::int32_t {
    Idle = 0,
    StepIn = 1,
    Travel = 2,
    Arrived = 3,
    Leaving = 4,
    FadeBack = 5
  };

  // Scene fields; the station context's names replace the first three at entry.
  std::string stationId = "biskra";
  std::string nextStationId = "ouargla";
  std::string nextScene = "Ouargla";
  engine::Vector2 walkIn{1, 0};        // step-in target from the entry point, without a gate
  engine::Vector2 pushBack{-1.8f, 0};  // where going back leaves the explorer, from the entry point
  bool finalTreasure = false;
  std::shared_ptr<engine::Sprite> chestClosed;
  std::shared_ptr<engine::Sprite> chestOpen;

  // Timings of the phases, in seconds.
  static constexpr float StepInTime = 0.8f;
  static constexpr float TravelTime = 3.0f;
  static constexpr float HopDelay = 0.6f;  // the marker rests on this town first
  static constexpr float HopTime = 2.2f;
  static constexpr float LeaveTime = 0.45f;
  static constexpr float FadeBackTime = 0.6f;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // The travel screen's buttons; each acts only once the screen has arrived, and only once.
  void Go();
  void Back();
  // A next scene is named and can be loaded.
  bool NextReady() const;

  Phase CurrentPhase() const { return _phase; }
  float PhaseTime() const { return _t; }
  // Route position of journey station `i` of `count`, relative to the route strip's centre:
  // the first town at the right end, the journey running leftwards.
  static engine::Vector2 RoutePosition(std::int32_t i, std::int32_t count);
  // The exit of the running scene that is not idle, or null.
  static StationExit* Busy();
  // "exit" while stepping in, "travel", "arrived", "leaving", "going_back"; "" when idle.
  std::string ScreenName() const;

  // Entry by `player`, as the trigger does it.
  void Enter(PlayerController2D& player);

 private:
  void BuildBlack(engine::RectTransform& ui);
  void SetBlack(float a);
  void MovePlayer(engine::Vector2 p);
  void BuildTravel();
  void Arrive();
  void FitPage();
  void Finish();

  Phase _phase = Phase::Idle;
  float _t = 0;
  engine::Ref<PlayerController2D> _player;
  engine::Vector2 _from;
  engine::Ref<engine::GameObject> _root;
  engine::Ref<engine::Image> _black;
  engine::Ref<engine::RectTransform> _page;
  engine::Ref<engine::RectTransform> _marker;
  engine::Ref<engine::RectTransform> _trail;
  engine::Vector2 _a, _b;
  engine::Ref<engine::Text> _status;
  engine::Ref<engine::Button> _go, _back;
  engine::Vector3 _scale{1, 1, 1};
  engine::Vector2 _door;
  std::int32_t _remaining = 0;
  bool _loading = false;
};

}  // namespace kadiro::game
