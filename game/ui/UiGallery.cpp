/*
 * Builds a fixed-size page of sample widgets in code and keeps it scaled to the canvas. Awake
 * hands the fonts and the rounded sprite to UiKit, which reads them as each node is made, so this
 * has to come before Start builds anything. Start empties the root, makes the page, fits it once
 * through Update, fills the two columns and shows the toast. BuildTexts leaves the empty input
 * field in _name and BuildControls the hidden label in _greeting; Greet, run by the start button,
 * joins the two.
 */
#include "game/ui/UiGallery.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/Toast.h"
#include "game/ui/UiKit.h"

namespace kadiro::game::missions {

using engine::RectTransform;
using engine::Vector2;

namespace {
constexpr engine::Color kGold{1, 0.78f, 0.15f, 1};
constexpr engine::Color kDim{0.8f, 0.74f, 0.64f, 0.7f};
constexpr engine::Color kSand{0.96f, 0.86f, 0.66f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

// Both columns end above this many canvas units from the bottom: below is the toast's strip,
// so a photograph taken while it shows hides nothing.
constexpr float kColumnHeight = 830;
// A heading box is 46 high, so the row under it starts 6 units below the box.
constexpr float kHeadingStep = 52;
constexpr Vector2 kPageSize{1840, 1040};

// `y` is the offset from the parent's top edge and grows downwards as a negative number. Pivot and
// anchor are both the top right corner, so the box hangs down from `y`.
engine::Text* Heading(RectTransform* parent, const std::string& text, float y) {
  engine::Text* t = UiKit::Ar(parent, "Heading", text, 32, UiKit::BrownSoft, true);
  UiKit::Place(t->rectTransform(), {1, 1}, {0, y}, {860, 46});
  return t;
}

// A row of numbered chips in a list of the given direction.
void Chips(RectTransform* parent, const std::string& name, bool rightToLeft, float y) {
  // Five chips take 5 * 96 + 4 * 10 = 520 of the 860 units. The other 340 stay free at the far
  // end, so the alignment has to follow the direction. The orange first chip shows which end the
  // list starts from.
  RectTransform* row = UiKit::Place(UiKit::Rect(parent, name), {1, 1}, {0, y}, {860, 60});
  UiKit::HList(row, 10, rightToLeft,
               rightToLeft ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft);
  for (int i = 1; i <= 5; ++i) {
    engine::Image* chip =
        UiKit::Img(row, "Chip" + std::to_string(i), i == 1 ? UiKit::Orange : UiKit::Muted);
    UiKit::Size(chip, 96, 54);
    UiKit::Stretch(UiKit::Num(chip->rectTransform(), "T", std::to_string(i), 30,
                              i == 1 ? kWhite : UiKit::Brown)
                       ->rectTransform());
  }
}
}  // namespace

void UiGallery::Awake() {
  UiKit::Bold = engine::Font::Load(boldFont);
  UiKit::Regular = engine::Font::Load(regularFont);
  UiKit::Round = roundSprite;
}

void UiGallery::Start() {
  RectTransform* root = GetComponent<RectTransform>();
  if (!root) root = gameObject().AddComponent<RectTransform>();
  // Building starts from an empty node, whatever the scene had put under it.
  UiKit::Clear(root);
  UiKit::Stretch(UiKit::Img(root, "Bg", kSand, false)->rectTransform());
  RectTransform* page = UiKit::Place(UiKit::Rect(root, "Page"), {0.5f, 0.5f}, {0, 0}, kPageSize);
  _page = page;
  // Fits the page now, so it has its scale before the first regular Update.
  Update();

  engine::Text* title =
      UiKit::Ar(page, "Title", "معرض عناصر الواجهة", 52, UiKit::Brown, true, UiKit::Align::Center);
  UiKit::Place(title->rectTransform(), {0.5f, 1}, {0, -6}, {1400, 72});

  // Right to left: the first column is the right one.
  RectTransform* right =
      UiKit::Place(UiKit::Rect(page, "Texts"), {1, 1}, {-20, -86}, {880, kColumnHeight});
  // Across the page: 20 + 880 + 40 + 880 + 20 = 1840. Down the page: a column starts 86 below the
  // top and is 830 high, so it ends at 916 of 1040 and leaves 124 units for the toast's strip.
  RectTransform* left =
      UiKit::Place(UiKit::Rect(page, "Controls"), {0, 1}, {20, -86}, {880, kColumnHeight});
  right->pivot = {1, 1};
  left->pivot = {0, 1};
  BuildTexts(right);
  BuildControls(left);

  Toast::Show(toastText, toastSeconds);
}

// A canvas shorter or narrower than the page (a wide phone) shrinks the page to fit, so the
// title stays on screen and the toast's strip stays clear.
void UiGallery::Update() {
  // _page is empty until Start has made the page, and the null canvas then ends the call.
  RectTransform* page = _page.Get();
  engine::Canvas* canvas = page ? page->RootCanvas() : nullptr;
  if (!canvas) return;
  const Vector2 screen = engine::UiSystem::ScreenSize();
  // Pixels divided by the canvas factor give canvas units. With a 2400 x 1080 screen and a factor
  // of 1.25 the canvas is 1920 x 864; the ratios are 1.04 and 0.83, so the page is drawn at 0.83.
  // The 1.0 in the list keeps a large canvas from enlarging it.
  const Vector2 size = screen / canvas->ScaleFactorFor(screen);
  const float k = std::min({1.0f, size.x / kPageSize.x, size.y / kPageSize.y});
  engine::Vector3& scale = page->localScale();
  // `scale` refers to the page's own value, so the assignment takes effect directly; it is skipped
  // while the fit has not changed.
  if (scale.x != k || scale.y != k) scale = {k, k, 1};
}

void UiGallery::BuildTexts(RectTransform* col) {
  // `y` walks down the column, each block subtracting its height and a gap. The samples end at
  // -286, the digits row starts at -342, the story at -476 and the fields at -714. With their
  // height of 90 the fields end at -804, inside the 830 of the column. Making a block taller means
  // checking this sum again.
  RectTransform* c = UiKit::Place(UiKit::Rect(col, "Column"), {1, 1}, {0, 0}, {860, kColumnHeight});
  float y = 0;
  Heading(c, "محاذاة النصوص", y);
  y -= kHeadingStep;
  struct Sample {
    const char* name;
    const char* text;
    UiKit::Align align;
  } samples[] = {
      {"Right", "محاذاة إلى اليمين", UiKit::Align::Right},
      {"Centre", "في الوسط تماما", UiKit::Align::Center},
      {"Midline", "على خط الوسط: يجمع الطفل", UiKit::Align::RightOnMidline},
  };
  for (const Sample& s : samples) {
    engine::Image* box = UiKit::Img(c, s.name, UiKit::Option);
    UiKit::Place(box->rectTransform(), {1, 1}, {0, y}, {860, 68});
    engine::Text* t =
        UiKit::Ar(box->rectTransform(), "Label", s.text, 34, UiKit::Brown, false, s.align);
    UiKit::Stretch(t->rectTransform(), 24, 24, 4, 4);
    // 68 for the box and 10 for the gap.
    y -= 78;
  }

  // The sentence keeps the right part of the row and the formula the left, with a gap between,
  // so neither runs into the other however the sentence is shaped.
  y -= 4;
  Heading(c, "أرقام داخل النص", y);
  y -= kHeadingStep;
  engine::Image* digits = UiKit::Img(c, "Digits", UiKit::Option);
  UiKit::Place(digits->rectTransform(), {1, 1}, {0, y}, {860, 68});
  engine::Text* formula =
      UiKit::Num(digits->rectTransform(), "Formula", "12 + 7 = 19", 34, UiKit::Orange);
  UiKit::Place(formula->rectTransform(), {0, 0.5f}, {24, 0}, {240, 60});
  // The left margin of 284 is the formula's offset, its width and a gap of 20. The sentence is
  // left with 860 - 284 - 24 = 552 units.
  UiKit::Stretch(UiKit::Ar(digits->rectTransform(), "Label", "في السلة 25 تمرة و 13 برتقالة", 34,
                           UiKit::Brown, true)
                     ->rectTransform(),
                 24 + 240 + 20, 24, 4, 4);
  y -= 82;

  Heading(c, "فقرة ملتفة", y);
  y -= kHeadingStep;
  engine::Image* story = UiKit::Img(c, "StoryBg", {1, 0.985f, 0.95f, 1});
  UiKit::Place(story->rectTransform(), {1, 1}, {0, y}, {860, 172});
  UiKit::Stretch(UiKit::Ar(story->rectTransform(), "Story",
                           "ذهب سامي مع جده إلى سوق بسكرة، فاشترى 3 صناديق من التمر في كل صندوق "
                           "12 حبة. كم حبة تمر اشترى سامي؟",
                           31, {0.25f, 0.15f, 0.06f, 1}, false, UiKit::Align::RightOnMidline)
                     ->rectTransform(),
                 30, 30, 10, 10);
  y -= 186;

  Heading(c, "حقول الإدخال", y);
  y -= kHeadingStep;
  engine::InputField* empty = UiKit::Input(c, "NameEmpty", "اكتب اسمك هنا", true, 18, 40);
  // Greet reads this field; the prefilled one beside it is only a sample.
  _name = empty;
  // Two fields of 420 share the 860 units, one from each edge, with 20 between them.
  UiKit::Place(empty->GetComponent<RectTransform>(), {1, 1}, {0, y}, {420, 90});
  engine::InputField* filled = UiKit::Input(c, "NameFilled", "اكتب اسمك هنا", true, 18, 40);
  UiKit::Place(filled->GetComponent<RectTransform>(), {0, 1}, {0, y}, {420, 90});
  filled->GetComponent<RectTransform>()->pivot = {0, 1};
  filled->SetText("سارة بنت علي");
}

void UiGallery::BuildControls(RectTransform* col) {
  RectTransform* c = UiKit::Place(UiKit::Rect(col, "Column"), {0, 1}, {0, 0}, {860, kColumnHeight});
  c->pivot = {0, 1};
  c->anchoredPosition = {0, 0};
  RectTransform* inner = UiKit::Stretch(UiKit::Rect(c, "Inner"));

  // The offsets from here on are written out by hand. Each row starts 52 below its heading, and
  // the next heading comes 14 below the row's end: the buttons run from -52 to -142, so the
  // following heading is at -156.
  Heading(inner, "الأزرار", 0);
  RectTransform* buttons = UiKit::Place(UiKit::Rect(inner, "Buttons"), {1, 1}, {0, -52}, {860, 90});
  UiKit::HList(buttons, 16, true, engine::TextAnchor::MiddleRight);
  struct B {
    const char* name;
    const char* label;
    engine::Color bg, fg;
    bool arabic;
  } bs[] = {
      {"Start", "ابدأ", UiKit::Good, kWhite, true},
      {"Hint", "تلميح (20)", UiKit::Orange, kWhite, true},
      {"Close", "إغلاق", UiKit::Muted, UiKit::Brown, true},
      {"Number", "42", UiKit::Option, UiKit::Brown, false},
  };
  for (const B& b : bs) {
    std::function<void()> onClick;
    // The name is compared as a std::string because comparing two char pointers would compare
    // addresses. The other buttons pass an empty function, which UiKit::Btn does not subscribe.
    if (std::string(b.name) == "Start") onClick = [this] { Greet(); };
    engine::Button* btn = UiKit::Btn(buttons, b.name, b.label, b.bg, b.fg, 36, onClick, b.arabic);
    UiKit::Size(btn, b.arabic ? 200 : 120, 84);
  }

  Heading(inner, "قائمة من اليمين إلى اليسار", -156);
  Chips(inner, "RightToLeft", true, -208);
  Heading(inner, "قائمة من اليسار إلى اليمين", -282);
  Chips(inner, "LeftToRight", false, -334);

  // The choice cards keep the right, the stars stand beside them on the left.
  Heading(inner, "بطاقات الاختيار", -408);
  // Three cards of 58 and two gaps of 10 fill the height of 194 exactly. A fourth card needs a
  // taller box and lower offsets for the palette and the greeting.
  RectTransform* options =
      UiKit::Place(UiKit::Rect(inner, "Choices"), {1, 1}, {0, -460}, {500, 194});
  UiKit::VList(options, 10, engine::TextAnchor::UpperRight);
  const char* opts[] = {"الجمع", "الطرح", "الضرب"};
  for (int i = 0; i < 3; ++i) {
    engine::Button* o =
        UiKit::Btn(options, "Opt", opts[i], i == 1 ? UiKit::Selected : UiKit::Option, UiKit::Brown,
                   32, nullptr);
    UiKit::Size(o, 480, 58);
  }

  RectTransform* stars = UiKit::Place(UiKit::Rect(inner, "Stars"), {0, 1}, {0, -490}, {340, 130});
  stars->pivot = {0, 1};
  // Three stars of 108 and two gaps of 8 fill the width of 340. Running right to left puts the
  // dimmed third star at the left end.
  UiKit::HList(stars, 8, true, engine::TextAnchor::MiddleCenter);
  for (int i = 0; i < 3; ++i) {
    engine::Image* s = UiKit::Img(stars, "Star", i < 2 ? kGold : kDim, false);
    // Img sets no sprite when `sliced` is false, so the star is assigned here.
    s->sprite = UiKit::Star();
    s->preserveAspect = true;
    UiKit::Size(s, 108, 108);
  }

  RectTransform* palette =
      UiKit::Place(UiKit::Rect(inner, "Palette"), {1, 1}, {0, -676}, {860, 70});
  UiKit::HList(palette, 8, true, engine::TextAnchor::MiddleRight);
  const engine::Color colours[] = {UiKit::Parchment, UiKit::Brown,  UiKit::BrownSoft,
                                   UiKit::Orange,    UiKit::Option, UiKit::Selected,
                                   UiKit::Good,      UiKit::Bad,    UiKit::Muted};
  // Nine swatches take 9 * 84 + 8 * 8 = 820 of 860 units, so a tenth would not fit. Inside the
  // loop `col` is the colour and hides the column parameter.
  for (const auto& col : colours) UiKit::Size(UiKit::Img(palette, "Swatch", col), 84, 64);

  _greeting = UiKit::Ar(inner, "Greeting", "", 34, UiKit::Good, true);
  UiKit::Place(_greeting->rectTransform(), {1, 1}, {0, -760}, {860, 64});
  // Hidden until Greet has a name to show. It ends at -824, just inside the column.
  _greeting->gameObject().SetActive(false);
}

// With an empty field nothing changes, so an earlier greeting stays as it was. A later name
// replaces the whole text.
void UiGallery::Greet() {
  engine::InputField* name = _name.Get();
  engine::Text* greeting = _greeting.Get();
  if (!name || !greeting || name->text().empty()) return;
  greeting->text = "أهلا يا " + name->text();
  greeting->gameObject().SetActive(true);
}

}  // namespace kadiro::game::missions
