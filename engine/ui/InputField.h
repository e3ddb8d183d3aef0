#pragma once
// A one-line text field. A tap focuses it; while focused it takes the text typed this frame
// (SDL text input, or the automation driver's `type`), Backspace removes the last character,
// Return ends editing. The value is the text as typed (never shaped); the text component
// shows it, and the placeholder is shown only while the value is empty.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField final : public Selectable {
 public:
  Ref<RectTransform> textViewport;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // characters (code points); 0: no limit
  bool richText = false;
  bool customCaretColor = false;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  int caretWidth = 1;
  float caretBlinkRate = 0.85f;  // blinks a second; 0: steady

  // Raised with the new value whenever it changes (typing, Backspace or SetText).
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void VisitFields(FieldVisitor& v) override {
    Selectable::VisitFields(v);
    v.Field("textViewport", textViewport);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("characterLimit", characterLimit);
    v.Field("richText", richText);
    v.Field("customCaretColor", customCaretColor);
    v.Field("caretColor", caretColor);
    v.Field("caretWidth", caretWidth);
    v.Field("caretBlinkRate", caretBlinkRate);
    v.Field("text", _text);
  }

  const std::string& text() const { return _text; }
  // Sets the value (cut to the limit) and tells the listeners when it changed.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);

  bool isFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // The focused field, if any.
  static InputField* Focused();

  void OnPointerClick() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // The caret's rectangle in window pixels while focused and in its visible blink phase.
  bool CaretRect(Rect& out) const;

 protected:
  bool Selected() const override { return _focused; }

 private:
  void Apply(const std::string& value, bool notify);
  void ShowValue();
  std::string _text;
  bool _focused = false;
  float _blinkStart = 0;
};

}  // namespace engine
