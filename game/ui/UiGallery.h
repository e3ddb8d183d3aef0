#pragma once
// One screen with every element of the UI kit, with Arabic samples: labels of every alignment,
// digits inside Arabic, a wrapped paragraph, buttons, Arabic input fields, lists in both
// directions, option cards, the star in gold and dimmed, the palette and a toast. It is there
// to be looked at and photographed (its reference picture guards the text and the kit).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kadiro::game::missions {

class UiGallery final : public engine::Behaviour {
 public:
  std::string boldFont = "Fonts/NotoSansArabic-Bold";
  std::string regularFont = "Fonts/NotoSansArabic-Regular";
  std::shared_ptr<engine::Sprite> roundSprite;
  std::string toastText = "رسالة قصيرة تظهر ثم تختفي";
  float toastSeconds = 600;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("boldFont", boldFont);
    v.Field("regularFont", regularFont);
    v.Field("roundSprite", roundSprite);
    v.Field("toastText", toastText);
    v.Field("toastSeconds", toastSeconds);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void BuildTexts(engine::RectTransform* col);
  void BuildControls(engine::RectTransform* col);
  // The start button greets whoever typed a name into the empty field (a script can see the
  // typing and the tap both worked).
  void Greet();

  engine::Ref<engine::RectTransform> _page;
  engine::Ref<engine::InputField> _name;
  engine::Ref<engine::Text> _greeting;
};

}  // namespace kadiro::game::missions
