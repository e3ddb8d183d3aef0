#pragma once
// The end of the journey: a closed chest on a dark glowing page. Tapped, it opens and wobbles
// while the finale plays and the guide speaks; 4.5 seconds later the page becomes the
// certificate, naming the child (or every member of the team) with the stars of the whole
// journey, which can be saved as a picture in the player's data folder.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kadiro::game {

class TreasureEnding final : public engine::Behaviour {
 public:
  enum Phase : std::int32_t { Waiting = 0, Opening = 1, Certificate = 2 };
  static constexpr float OpenTime = 4.5f;
  static constexpr const char* FoundKey = "zt_treasure_found";
  static constexpr const char* FinaleClip = "Music/MUS_Treasure_Finale";
  static constexpr float FinaleVolume = 0.8f;
  // The saved picture is at least this large, whatever the window: it is meant to be printed.
  static constexpr int PrintWidth = 1600;
  static constexpr int PrintHeight = 900;

  // Adds "Treasure" over `root` with the ending on it.
  static TreasureEnding* Show(engine::RectTransform* root, std::shared_ptr<engine::Sprite> closed,
                              std::shared_ptr<engine::Sprite> open);
  // The ending of the running scene, or null.
  static TreasureEnding* Current() { return _i.Get(); }

  // The chest's tap: only the first counts.
  void Open();
  // The save button: writes the screen as it is drawn at the end of this frame into the data
  // folder, then tells whether it was written.
  void SavePng();

  // "Kadiro_Certificate_yyyyMMdd_HHmmss.png" for that moment.
  static std::string FileName(const engine::LocalDateTime& at);
  // The names on the certificate: the team's, or the one child's, joined by an Arabic comma.
  static std::string NamesLine();
  // Stars earned over every task of the journey, and the most there are (3 a task).
  static std::pair<std::int32_t, std::int32_t> JourneyStars();

  Phase CurrentPhase() const { return _phase; }
  // "chest", "chest_open" or "certificate".
  std::string ScreenName() const;
  float ChestScale() const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Build();
  void BuildCertificate();
  void Fit();

  std::shared_ptr<engine::Sprite> _closed, _open;
  engine::Ref<engine::Image> _chest;
  engine::Ref<engine::RectTransform> _page;
  float _t = 0;
  Phase _phase = Waiting;
  engine::Ref<engine::AudioSource> _music;
  bool _saving = false;
  static engine::Ref<TreasureEnding> _i;
};

}  // namespace kadiro::game
