/*
 * Edits a single line of text for the field that holds the focus and works out where its caret is
 * drawn. Focus lives in two places, a reference shared by the whole program and each field's own
 * flag, and activating or deactivating a field changes both. While focused, the per-frame update
 * gathers Backspace and typed text into one new value and hands it to Apply, as the setters do.
 * Apply stores it, refreshes the label and placeholder, then tells the listeners.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
Ref<InputField>& FocusedRef() {
  static Ref<InputField> f;
  return f;
}

// Keeps at most `limit` code points (0: all).
std::string CutTo(const std::string& s, int limit) {
  if (limit <= 0) return s;
  // The cut is made at a character boundary: a limit of 2 on three two-byte letters keeps 4 bytes.
  return s.substr(0, utf8::Advance(s, static_cast<size_t>(limit)));
}

// A one-line field takes no line breaks or other control characters.
std::string Printable(std::string_view s) {
  std::string out;
  // Testing single bytes is enough, since every byte of a multi-byte character is 0x80 or above;
  // the unsigned cast keeps those from comparing as negative.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

// The first Latin or right-to-left letter decides; digits, spaces and signs are passed over, and
// text without either kind counts as left-to-right.
bool StartsRightToLeft(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const char32_t cp = utf8::Next(s, i);
    if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFEFF)) return true;
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return false;
  }
  return false;
}
}  // namespace

InputField* InputField::Focused() { return FocusedRef().Get(); }

void InputField::SetText(const std::string& value) { Apply(CutTo(value, characterLimit), true); }
void InputField::SetTextWithoutNotify(const std::string& value) {
  Apply(CutTo(value, characterLimit), false);
}

void InputField::Apply(const std::string& value, bool notify) {
  // Update calls this on every focused frame, so an unchanged value must stop here or listeners
  // would hear of it each time.
  if (value == _text) return;
  _text = value;
  ShowValue();
  if (notify) {
    std::string v = _text;  // a listener may change the field again
    onValueChanged.Invoke(v);
  }
}

void InputField::ShowValue() {
  if (Text* t = textComponent.Get()) t->text = _text;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  InputField* current = Focused();
  if (current == this) return;
  // The old field ends first, so its SDL_StopTextInput cannot cancel the start below.
  if (current) current->DeactivateInputField();
  _focused = true;
  FocusedRef() = this;
  _blinkStart = Time::UnscaledTime();
  // On a phone this brings up the keyboard.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  // Cleared before onEndEdit runs, so a listener that deactivates the field again returns at once.
  _focused = false;
  if (FocusedRef() == this) FocusedRef() = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  std::string v = _text;
  onEndEdit.Invoke(v);
}

void InputField::OnPointerClick() { ActivateInputField(); }

// A value loaded through VisitFields goes straight into _text, past Apply, so it is first shown
// here.
void InputField::Start() { ShowValue(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  Selectable::Update();
  if (!_focused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string value = _text;
  // The last character goes, however the text was damaged: a stray continuation byte is a
  // character of its own.
  if (Input::GetKeyDown(Key::Backspace) && !value.empty()) value.erase(utf8::Previous(value, value.size()));
  std::string typed = Printable(Input::TypedText());
  if (!typed.empty()) {
    value = CutTo(value + typed, characterLimit);
    _blinkStart = Time::UnscaledTime();
  }
  Apply(value, true);
  if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

bool InputField::CaretRect(Rect& out) const {
  if (!_focused) return false;
  if (caretBlinkRate > 0) {
    float period = 1.0f / caretBlinkRate;
    // At 0.85 blinks a second the period is about 1.18 s, and the caret shows for the first 0.59 s
    // of it.
    float phase = std::fmod(Time::UnscaledTime() - _blinkStart, period);
    if (phase > period * 0.5f) return false;
  }
  Text* t = textComponent.Get();
  RectTransform* area = t ? t->rectTransform() : nullptr;
  if (!area) return false;
  Rect box = area->ScreenRect();
  Canvas* canvas = area->RootCanvas();
  float ppu = (canvas ? canvas->scaleFactor() : 1) * area->ToCanvas().scale.x;
  float w = std::max(1.0f, caretWidth * ppu);
  float h = std::min(box.height, t->fontSize * ppu * 1.1f);
  float x;
  const Rect& ink = t->InkPixels();
  bool rtl = StartsRightToLeft(_text);
  if (_text.empty() || ink.width <= 0) {
    x = t->alignment == Text::Align::Center ? box.Center().x
        : t->alignment == Text::Align::Left ? box.x
                                            : box.xMax() - w;
  } else {
    // The caret sits where the next character goes: the left end of Arabic, the right end of
    // everything else.
    x = rtl ? ink.x - w - 2 * ppu : ink.xMax() + 2 * ppu;
  }
  out = {x, box.Center().y - h * 0.5f, w, h};
  return true;
}

}  // namespace engine
