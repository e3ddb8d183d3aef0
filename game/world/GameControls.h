#pragma once
// The touch controls every station shares, built in code on the station's HUD when a scene
// loads: a gear button opening the settings (guide's voice, music level, back to the start
// menu, continue), a big use button in the bottom-right corner while something can be used, and
// a yes/no question. It also gives Escape (the phone's back key) one meaning at a time: close
// what is open, else ask before leaving the mission or the station.
//
// While an overlay is open the explorer stands still; the controls release only a lock they set
// themselves, so closing the settings over a mission card leaves the card's lock alone.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

class GameControls final : public engine::Behaviour {
 public:
  void VisitFields(engine::FieldVisitor&) override {}
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // The gear's size in canvas units. A finger needs about a centimetre: on a 6-inch phone
  // that is some 120 units of the 1920 x 1080 canvas.
  static constexpr float GearSize = 120;

  void OpenSettings();
  void CloseSettings();
  // A yes/no question; `onYes` runs after the dialog has closed. Nothing when one is open.
  void Ask(const std::string& question, std::function<void()> onYes);
  void CloseConfirm();
  bool SettingsOpen() const { return static_cast<bool>(_settings); }
  bool ConfirmOpen() const { return static_cast<bool>(_confirm); }
  engine::GameObject* UseButton() const { return _useBtn.Get(); }

  // The controls of the running scene, or null.
  static GameControls* Find();
  // Adds the controls to the scene's HUD unless it has them (a scene without a HUD gets none).
  static void Install();
  // The music level the settings store holds, within 0..2 (a hand-edited or damaged value is
  // read as the nearest level), and the next one in the cycle 2 -> 1 -> 0 -> 2, stored.
  static int MusicLevel();
  static int CycleMusic();
  static std::string VoiceLabel();
  static std::string MusicLabel();
  // The white gear picture, drawn once.
  static std::shared_ptr<engine::Sprite> GearSprite();

 private:
  struct Overlay {
    engine::RectTransform* root = nullptr;
    engine::RectTransform* card = nullptr;
  };
  Overlay MakeOverlay(const std::string& name, float w, float h);
  void Lock(bool on);
  void Row(engine::RectTransform* card, int i, const std::string& label, engine::Color c,
           std::function<void(engine::Button*)> click);
  void OnEscape();

  engine::Ref<engine::RectTransform> _canvas;
  engine::Ref<engine::RectTransform> _hud;
  engine::Ref<engine::GameObject> _settings;
  engine::Ref<engine::GameObject> _confirm;
  engine::Ref<engine::GameObject> _useBtn;
  engine::Ref<PlayerController2D> _pc;
  bool _lockedByUs = false;
  static std::shared_ptr<engine::Sprite> _gear;
};

}  // namespace kadiro::game
