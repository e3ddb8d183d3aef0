#pragma once
// The vocabulary every code-made screen is built from: named UI nodes, placement by one anchor
// or by stretching with margins, plain and rounded images, right-to-left Arabic labels, plain
// number labels, buttons, one-line input fields, lists, size hints, the shared palette, the two
// fonts and the star picture. The kit keeps no state beyond the fonts, the rounded sprite, the
// palette and the cached star.
//
// Every node it makes is a new scene object under the given parent, owned by the scene: it
// lives until it or an ancestor is destroyed. Positions and sizes are canvas units.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace kadiro::game::missions {

class UiKit {
 public:
  using Color = engine::Color;
  using Vector2 = engine::Vector2;
  using Align = engine::Text::Align;  // Right (the default), Center, RightOnMidline

  // Handed in by the screen that owns them (the mission screen, the main menu). Labels made
  // while a font is missing use the shipped Noto Sans Arabic of that weight.
  static std::shared_ptr<engine::Font> Bold;
  static std::shared_ptr<engine::Font> Regular;
  // The rounded sprite of every sliced image; without it sliced images are plain rectangles.
  static std::shared_ptr<engine::Sprite> Round;

  static constexpr Color Parchment{0.98f, 0.93f, 0.82f, 1};  // card background
  static constexpr Color Brown{0.35f, 0.2f, 0.08f, 1};       // main text
  static constexpr Color BrownSoft{0.55f, 0.38f, 0.2f, 1};   // secondary text
  static constexpr Color Orange{0.85f, 0.55f, 0.15f, 1};     // calls to action, highlights
  static constexpr Color Option{1, 0.97f, 0.9f, 1};          // choices and cards at rest
  static constexpr Color Selected{0.97f, 0.78f, 0.42f, 1};   // a selected card
  static constexpr Color Good{0.36f, 0.64f, 0.3f, 1};        // right answers, finished stages
  static constexpr Color Bad{0.82f, 0.33f, 0.25f, 1};        // wrong answers, warnings
  static constexpr Color Muted{0.8f, 0.74f, 0.64f, 1};       // placeholders, future stages

  // A new node `name` under `parent`, at the parent's origin, unit scale.
  static engine::RectTransform* Rect(engine::RectTransform* parent, const std::string& name);
  static engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name);
  // Fixed-size placement: pivot and both anchors at `anchor` ((0,0) bottom left, (1,1) top
  // right of the parent), anchored position `pos`, size `size`.
  static engine::RectTransform* Place(engine::RectTransform* rt, Vector2 anchor, Vector2 pos,
                                      Vector2 size);
  // A node "Page" of the design size `size` centred in `root`, laid out and fitted at once.
  static engine::RectTransform* CentredPage(engine::RectTransform* root, Vector2 size);
  // Scales `page` (of design size `size`) down to fit inside `root` less `margin` units all
  // round, never up; unit scale while `root` is not laid out yet, rather than a negative one.
  static void FitPage(engine::RectTransform* page, const engine::RectTransform& root, Vector2 size,
                      float margin = 10);
  // Fills the parent less the margins.
  static engine::RectTransform* Stretch(engine::RectTransform* rt, float l = 0, float r = 0,
                                        float t = 0, float b = 0);
  // A node with an image of colour `c`: rounded (nine-sliced `Round`) or a flat rectangle.
  // Never a pointer target.
  static engine::Image* Img(engine::RectTransform* parent, const std::string& name, Color c,
                            bool sliced = true);
  // A right-to-left Arabic label, wrapping at the node's width.
  static engine::Text* Ar(engine::RectTransform* parent, const std::string& name,
                          const std::string& text, float size, Color color, bool bold = false,
                          Align align = Align::Right);
  // A plain left-to-right label for numbers and formulas: centred, no wrapping.
  static engine::Text* Num(engine::RectTransform* parent, const std::string& name,
                           const std::string& text, float size, Color color, bool bold = true);
  // A rounded button with a centred label "Label"; `onClick` may be empty.
  static engine::Button* Btn(engine::RectTransform* parent, const std::string& name,
                             const std::string& label, Color bg, Color fg, float fontSize,
                             std::function<void()> onClick, bool arabic = true);
  // A one-line text field; with `arabic` the typed text is shown shaped while the field's
  // value stays the text as typed.
  static engine::InputField* Input(engine::RectTransform* parent, const std::string& name,
                                   const std::string& placeholder, bool arabic, int maxChars,
                                   float fontSize = 40);
  // The first label among the button's descendants, inactive ones included.
  static engine::Text* LabelOf(engine::Button* b);
  // Removes every child of `t` at once (destruction completes at the end of the frame).
  static void Clear(engine::RectTransform* t);
  static void Clear(engine::GameObject* t);
  // Size hints on `c`'s object: w > 0 sets preferred and minimum width, h > 0 the height.
  static engine::LayoutElement* Size(engine::Component* c, float w, float h);
  static engine::VerticalLayoutGroup* VList(engine::RectTransform* rt, float spacing,
                                            engine::TextAnchor align = engine::TextAnchor::UpperCenter);
  // With rightToLeft the first child sits at the right end.
  static engine::HorizontalLayoutGroup* HList(
      engine::RectTransform* rt, float spacing, bool rightToLeft,
      engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
  // Whether the UI is shown on a phone (engine::Display::PhoneSized): screens whose controls sit
  // closer than a finger lay them out bigger there.
  static bool Phone();
  // The white five-pointed star, drawn on first use and shared.
  static std::shared_ptr<engine::Sprite> Star();
  // Even-odd (crossing number) point-in-polygon test.
  static bool Inside(const std::vector<Vector2>& poly, float x, float y);

 private:
  static std::shared_ptr<engine::Sprite> _star;
};

}  // namespace kadiro::game::missions
