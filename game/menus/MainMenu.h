#pragma once
// The scene the game starts in. Every page of it is built in code under the scene's "UI" node,
// one page at a time: the start page, the profile page (the child's name and hero), the quit
// question, the map of the journey and the progress report. A station returns here straight
// onto the map through GoToMap.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kadiro::game {

class MainMenu final : public engine::Behaviour {
 public:
  static constexpr std::string_view SceneName = "MainMenu";
  static constexpr std::string_view CinematicScene = "OpeningCinematic";
  // Set by a station that wants the map on the next start of this scene; consumed by it.
  static bool OpenMapNext;

  // Scene fields.
  std::string boldFont;
  std::string regularFont;
  std::shared_ptr<engine::Sprite> roundSprite;
  std::shared_ptr<engine::Sprite> logoZenor;
  std::shared_ptr<engine::Sprite> logoPalto;
  std::shared_ptr<engine::Texture> boyIdle;
  std::shared_ptr<engine::Texture> girlIdle;
  std::int32_t idleFrames = 8;
  // Pictures beyond the flat colours: the start page's landscape, the map's board, the
  // station medallion (tinted by the station's state) and the padlock of a closed station.
  // Any may be absent; the page then draws the plain colours.
  std::shared_ptr<engine::Sprite> backdrop;
  std::shared_ptr<engine::Sprite> board;
  std::shared_ptr<engine::Sprite> stationCircle;
  std::shared_ptr<engine::Sprite> lockIcon;

  static constexpr engine::Color Sand{0.96f, 0.86f, 0.66f, 1};
  static constexpr engine::Color Dusk{0.45f, 0.24f, 0.12f, 1};
  // Centres of the station circles on the board, relative to its centre, in journey order.
  static constexpr std::array<engine::Vector2, 5> MapPos = {
      engine::Vector2{120, 290}, engine::Vector2{330, 120}, engine::Vector2{-480, 40},
      engine::Vector2{60, -250}, engine::Vector2{520, -170}};
  static const std::array<std::string, 5> Scenes;

  // Opens the start scene on the map. When the start scene cannot be loaded the flag stays
  // set and nothing else happens.
  static void GoToMap();
  static bool HasProfile();
  // Whether station i (journey order) may be entered: the first always, any other once the
  // one before it is finished.
  static bool Unlocked(std::int32_t i);
  // Loads station i's scene, or tells the child it is not there yet and stays.
  static void LoadStation(std::int32_t i);

  // The running menu, or null.
  static MainMenu* Instance() { return _i.Get(); }
  // "start", "profile", "map" or "progress", or "quit" while the quit question is open.
  std::string ScreenName() const;
  // One "id:state:stars/total" word per station on the map ("open", "locked", "done"), with
  // ":badge" when its badge is held.
  static std::string MapSummary();

  // The profile page's name rules: white space around the name is dropped; a name of nothing
  // else is no name.
  static std::string TrimName(std::string_view name);
  static constexpr std::int32_t NameLimit = 18;  // code points

  // The error kinds most worth practising, most frequent first (ties keep their order).
  static std::vector<std::int32_t> ErrorOrder();

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::RectTransform* Page(engine::Color bg, std::string_view name);
  engine::Image* Logo(engine::RectTransform* parent, const std::shared_ptr<engine::Sprite>& s,
                      engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size);
  void ShowStart();
  void ShowProfile(bool firstTime);
  void SelectCharacter(std::int32_t i);
  void ConfirmProfile();
  void ShowMap();
  void ShowProgress();
  void OpenQuitAsk();
  void CloseQuitAsk();

  engine::Ref<engine::RectTransform> _root;
  bool _onStart = false;
  engine::Ref<engine::GameObject> _quitAsk;
  std::string _page;
  // The profile page while it is shown.
  bool _firstTime = false;
  std::string _pick = "boy";
  std::array<engine::Ref<engine::Image>, 2> _cards;
  engine::Ref<engine::InputField> _name;
  engine::Ref<engine::Text> _msg;

  static engine::Ref<MainMenu> _i;
};

}  // namespace kadiro::game
