/*
 * Makes UI nodes in layers: Rect creates the bare object, Place or Stretch positions it, and Img,
 * Ar and Num add one graphic to it. Btn and Input assemble those into working controls, while Size
 * supplies the hints that VList and HList lay children out by. Fonts and the rounded sprite are
 * shared statics read at the moment a node is made, so a screen has to set them before it builds.
 * Star draws its picture once by testing points with Inside and then hands out the cached sprite.
 */
#include "game/ui/UiKit.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Display.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

namespace kadiro::game::missions {

using engine::GameObject;
using engine::RectTransform;

// One set serves all screens. Assigning a new font or sprite affects the nodes made afterwards;
// existing ones keep what they were given.
std::shared_ptr<engine::Font> UiKit::Bold;
std::shared_ptr<engine::Font> UiKit::Regular;
std::shared_ptr<engine::Sprite> UiKit::Round;
std::shared_ptr<engine::Sprite> UiKit::_star;

namespace {
// The screens hand the fonts in; a label made before that still gets an Arabic face.
std::shared_ptr<engine::Font> FontFor(bool bold) {
  if (bold) return UiKit::Bold ? UiKit::Bold : engine::Font::Load("Fonts/NotoSansArabic-Bold");
  return UiKit::Regular ? UiKit::Regular : engine::Font::Load("Fonts/NotoSansArabic-Regular");
}

// Common part of Ar, Num and the raw text of Input. Direction, alignment and wrapping are left to
// the caller. The label takes no pointer hits, so on a button they reach the image behind it.
engine::Text* Label(RectTransform* parent, const std::string& name, const std::string& text,
                    float size, engine::Color color, bool bold) {
  RectTransform* rt = UiKit::Rect(parent, name);
  auto* t = rt->gameObject().AddComponent<engine::Text>();
  t->text = text;
  t->font = FontFor(bold);
  t->fontSize = size;
  t->color = color;
  t->raycastTarget = false;
  t->kerning = false;
  return t;
}
}  // namespace

RectTransform* UiKit::Rect(RectTransform* parent, const std::string& name) {
  return Rect(parent ? &parent->gameObject() : nullptr, name);
}

RectTransform* UiKit::Rect(GameObject* parent, const std::string& name) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = {0, 0, 0};
  g->transform().localRotation = 0;
  g->transform().localScale = {1, 1, 1};
  return g->AddComponent<RectTransform>();
}

// As the pivot equals the anchor, `pos` is the distance between matching points of node and
// parent. Anchor {1, 1} with position {-20, -86} puts the node's top right corner 20 left of and
// 86 below the parent's.
RectTransform* UiKit::Place(RectTransform* rt, Vector2 anchor, Vector2 pos, Vector2 size) {
  rt->pivot = anchor;
  rt->anchorMin = anchor;
  rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

RectTransform* UiKit::CentredPage(RectTransform* root, Vector2 size) {
  auto* page = Place(Rect(root, "Page"), {0.5f, 0.5f}, {0, 0}, size);
  // FitPage reads the root's rectangle, which may still be empty before a layout pass; the page
  // would then stay at unit scale. The fit is done once, so a later change of size needs another
  // FitPage call.
  engine::UiSystem::ForceLayout();
  FitPage(page, *root, size);
  return page;
}

void UiKit::FitPage(RectTransform* page, const RectTransform& root, Vector2 size, float margin) {
  const float w = root.rect().width, h = root.rect().height;
  // For a root of 1000 x 600, a page of 1840 x 1040 and a margin of 10 the ratios are 980 / 1840 =
  // 0.533 and 580 / 1040 = 0.558, and the smaller one wins. A root narrower than its two margins
  // would give a negative ratio; the floor of 0.05 prevents a mirrored page.
  float s = 1;
  if (w > 0 && h > 0)
    s = std::max(0.05f,
                 std::min({1.0f, (w - 2 * margin) / size.x, (h - 2 * margin) / size.y}));
  page->localScale() = {s, s, 1};
}

// The margins come in the order left, right, top, bottom. The upper offset is measured from the
// parent's top right corner, hence the minus signs. Margins of 24, 24, 4, 4 in a box of 860 x 68
// leave 812 x 60.
RectTransform* UiKit::Stretch(RectTransform* rt, float l, float r, float t, float b) {
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->SetOffsetMin({l, b});
  rt->SetOffsetMax({-r, -t});
  return rt;
}

engine::Image* UiKit::Img(RectTransform* parent, const std::string& name, Color c, bool sliced) {
  RectTransform* rt = Rect(parent, name);
  auto* img = rt->gameObject().AddComponent<engine::Image>();
  img->color = c;
  img->raycastTarget = false;
  if (sliced) {
    img->sprite = Round;
    // Slicing needs a sprite with borders, so without one the image falls back to the simple type.
    img->type = Round ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
  }
  return img;
}

engine::Text* UiKit::Ar(RectTransform* parent, const std::string& name, const std::string& text,
                        float size, Color color, bool bold, Align align) {
  engine::Text* t = Label(parent, name, text, size, color, bold);
  t->rightToLeft = true;
  t->alignment = align;
  t->wrap = true;
  return t;
}

engine::Text* UiKit::Num(RectTransform* parent, const std::string& name, const std::string& text,
                         float size, Color color, bool bold) {
  engine::Text* t = Label(parent, name, text, size, color, bold);
  t->rightToLeft = false;
  t->alignment = Align::Center;
  t->wrap = false;
  return t;
}

engine::Button* UiKit::Btn(RectTransform* parent, const std::string& name, const std::string& label,
                           Color bg, Color fg, float fontSize, std::function<void()> onClick,
                           bool arabic) {
  engine::Image* img = Img(parent, name, bg, true);
  // Img turns pointer hits off; a button has to receive them.
  img->raycastTarget = true;
  GameObject& g = img->gameObject();
  auto* b = g.AddComponent<engine::Button>();
  b->targetGraphic = img;
  b->transition = engine::Selectable::Transition::ColorTint;
  b->colors.highlightedColor = {1, 1, 1, 1};
  b->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
  b->colors.fadeDuration = 0.06f;
  RectTransform* rt = g.GetComponent<RectTransform>();
  engine::Text* t = arabic ? Ar(rt, "Label", label, fontSize, fg, true, Align::Center)
                           : Num(rt, "Label", label, fontSize, fg, true);
  Stretch(t->rectTransform(), 16, 16, 4, 4);
  // Calling an empty std::function throws, so an empty one is never subscribed.
  if (onClick) b->onClick.Subscribe(std::move(onClick));
  return b;
}

// The frame holds the image and the field component. Under it a masked "TextArea" holds the
// labels: the raw text, the placeholder and, for Arabic, the shaped copy. All of them stretch over
// the same area, so they share its edges.
engine::InputField* UiKit::Input(RectTransform* parent, const std::string& name,
                                 const std::string& placeholder, bool arabic, int maxChars,
                                 float fontSize) {
  engine::Image* frame = Img(parent, name, {1, 1, 1, 1}, true);
  frame->raycastTarget = true;
  RectTransform* frameRt = frame->rectTransform();

  RectTransform* area = Stretch(Rect(frameRt, "TextArea"), 24, 24, 6, 6);
  area->gameObject().AddComponent<engine::RectMask>();

  const Align align = arabic ? Align::RightOnMidline : Align::Center;
  engine::Text* text = Label(area, "Text", "", fontSize, Brown, false);
  text->font = FontFor(false);
  text->rightToLeft = false;
  text->alignment = align;
  text->wrap = false;
  Stretch(text->rectTransform());

  engine::Text* ph = Ar(area, "Placeholder", placeholder, fontSize * 0.85f, Muted, false, align);
  Stretch(ph->rectTransform());

  auto* field = frame->gameObject().AddComponent<engine::InputField>();
  field->targetGraphic = frame;
  field->textViewport = area;
  field->textComponent = text;
  field->placeholder = ph;
  field->characterLimit = maxChars;
  field->richText = false;
  // The caret has its own colour, so it does not depend on the raw text, which becomes transparent
  // for Arabic.
  field->customCaretColor = true;
  field->caretColor = Brown;
  field->caretWidth = 3;
  if (!arabic) return field;

  // What the child types is shown joined and right to left by a second label; the field
  // keeps the text exactly as typed.
  text->color = {0, 0, 0, 0};
  engine::Text* shaped = Ar(area, "Shaped", "", fontSize, Brown, true, Align::RightOnMidline);
  Stretch(shaped->rectTransform());
  engine::Ref<engine::Text> shapedRef = shaped, phRef = ph;
  // The handler holds Refs and checks them, since it may run after a label is gone. Each change
  // copies the whole value to the visible label and shows the placeholder only while the value is
  // empty. The new field is empty too, so the labels start out in step with it.
  field->onValueChanged.Subscribe([shapedRef, phRef](const std::string& v) {
    if (engine::Text* s = shapedRef.Get()) s->text = v;
    if (engine::Text* p = phRef.Get()) p->SetEnabled(v.empty());
  });
  return field;
}

engine::Text* UiKit::LabelOf(engine::Button* b) {
  if (!b) return nullptr;
  return b->gameObject().GetComponentInChildren<engine::Text>(true);
}

void UiKit::Clear(RectTransform* t) {
  if (t) Clear(&t->gameObject());
}

void UiKit::Clear(GameObject* t) {
  if (!t) return;
  // Detaching shortens the child list, so a forward loop would skip every second child; three
  // children are visited as 2, 1, 0. The test comes before the decrement, which lets the unsigned
  // index stop at zero.
  for (size_t i = t->ChildCount(); i-- > 0;) {
    GameObject* ch = t->Child(i);
    // Destruction finishes later, so the child is switched off before it loses its parent and
    // cannot show in the meantime. Once detached it no longer counts as a child, and new nodes can
    // be added at once.
    ch->SetActive(false);
    ch->SetParent(nullptr);
    GameObject::Destroy(ch);
  }
}

// An existing element is reused, so a second call adjusts the same hints. Zero or a negative
// number leaves that axis as it was. Minimum equals preferred, which asks the list not to squeeze
// the child.
engine::LayoutElement* UiKit::Size(engine::Component* c, float w, float h) {
  if (!c) return nullptr;
  GameObject& g = c->gameObject();
  auto* le = g.GetComponent<engine::LayoutElement>();
  if (!le) le = g.AddComponent<engine::LayoutElement>();
  if (w > 0) le->preferredWidth = le->minWidth = w;
  if (h > 0) le->preferredHeight = le->minHeight = h;
  return le;
}

engine::VerticalLayoutGroup* UiKit::VList(RectTransform* rt, float spacing, engine::TextAnchor align) {
  auto* g = rt->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  g->spacing = spacing;
  g->childAlignment = align;
  // The list sets its children's sizes from their hints and does not stretch them over spare room,
  // so children need a Size call or a natural size of their own.
  g->childControlWidth = g->childControlHeight = true;
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  return g;
}

engine::HorizontalLayoutGroup* UiKit::HList(RectTransform* rt, float spacing, bool rightToLeft,
                                            engine::TextAnchor align) {
  auto* g = rt->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  g->spacing = spacing;
  g->childAlignment = align;
  g->childControlWidth = g->childControlHeight = true;
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  // Only the order is reversed. `align` decides separately where the row sits, so a list that
  // should start at the right edge needs a right alignment as well.
  g->reverseArrangement = rightToLeft;
  return g;
}

bool UiKit::Inside(const std::vector<Vector2>& poly, float x, float y) {
  bool inside = false;
  const size_t n = poly.size();
  // `j` trails `i` and starts at the last point, which closes the outline. With no points n - 1
  // wraps round, but the loop does not run and the result is false.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 &a = poly[i], &b = poly[j];
    // Counting one end of the edge as above and the other as not makes a ray through a shared
    // corner count properly. It also leaves out level edges, so the division below never meets
    // zero. For the square (0,0) (4,0) (4,4) (0,4) and the point (1,2), the right edge crosses at
    // 4 and flips the result, the left one at 0 does not: inside.
    if ((a.y > y) != (b.y > y)) {
      float cross = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x < cross) inside = !inside;
    }
  }
  return inside;
}

std::shared_ptr<engine::Sprite> UiKit::Star() {
  if (_star) return _star;
  constexpr int kSize = 128;
  std::vector<Vector2> poly;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up. Even ones are tips on the outer radius,
    // odd ones notches on the inner. The first lies at (64, 121.6), within the 128 pixels.
    float angle = static_cast<float>(i) * engine::math::Pi / 5 + engine::math::Pi / 2;
    float radius = i % 2 == 0 ? 61.44f : 25.6f;
    poly.push_back({64 + radius * std::cos(angle), 60.16f + radius * std::sin(angle)});
  }
  auto tex = engine::Texture::Create(kSize, kSize);
  tex->SetName("Star");
  std::vector<engine::Color32> px(kSize * kSize);
  for (int i = 0; i < kSize; ++i) {      // row, 0 at the bottom
    for (int j = 0; j < kSize; ++j) {    // column
      // Counts how many of four sample points in the pixel, at 0.25 and 0.75 each way, lie inside
      // the star. Alpha becomes 0, 63, 127, 191 or 255, which smooths the edges.
      int n = 0;
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
          n += Inside(poly, j + 0.25f + 0.5f * a, i + 0.25f + 0.5f * b) ? 1 : 0;
      // Transparent pixels stay white as well, so filtering at the edge blends in no dark fringe.
      px[i * kSize + j] = {255, 255, 255, static_cast<std::uint8_t>(n * 255 / 4)};
    }
  }
  tex->SetPixels32(px);
  tex->Apply();
  _star = engine::Sprite::Create(tex, {0, 0, kSize, kSize}, {0.5f, 0.5f}, 100);
  _star->name = "Star";
  return _star;
}

bool UiKit::Phone() {
  return engine::Display::PhoneSized(engine::UiSystem::ScreenSize());
}

}  // namespace kadiro::game::missions
