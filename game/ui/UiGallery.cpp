#include "game/ui/UiGallery.h"

#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/Image.h"
#include "game/ui/Toast.h"
#include "game/ui/UiKit.h"

namespace kadiro::game::missions {

ENGINE_COMPONENT(UiGallery);

using engine::RectTransform;
using engine::Vector2;

namespace {
constexpr engine::Color kGold{1, 0.78f, 0.15f, 1};
constexpr engine::Color kDim{0.8f, 0.74f, 0.64f, 0.7f};
constexpr engine::Color kSand{0.96f, 0.86f, 0.66f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

engine::Text* Heading(RectTransform* parent, const std::string& text, float y) {
  engine::Text* t = UiKit::Ar(parent, "Heading", text, 34, UiKit::BrownSoft, true);
  UiKit::Place(t->rectTransform(), {1, 1}, {0, y}, {860, 50});
  return t;
}

// A row of numbered chips in a list of the given direction.
void Chips(RectTransform* parent, const std::string& name, bool rightToLeft, float y) {
  RectTransform* row = UiKit::Place(UiKit::Rect(parent, name), {1, 1}, {0, y}, {860, 64});
  UiKit::HList(row, 10, rightToLeft, rightToLeft ? engine::TextAnchor::MiddleRight
                                                  : engine::TextAnchor::MiddleLeft);
  for (int i = 1; i <= 5; ++i) {
    engine::Image* chip = UiKit::Img(row, "Chip" + std::to_string(i), i == 1 ? UiKit::Orange : UiKit::Muted);
    UiKit::Size(chip, 96, 56);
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
  UiKit::Clear(root);
  UiKit::Stretch(UiKit::Img(root, "Bg", kSand, false)->rectTransform());
  RectTransform* page = UiKit::Place(UiKit::Rect(root, "Page"), {0.5f, 0.5f}, {0, 0}, {1840, 1040});

  engine::Text* title = UiKit::Ar(page, "Title", "معرض عناصر الواجهة", 56, UiKit::Brown, true,
                                  UiKit::Align::Center);
  UiKit::Place(title->rectTransform(), {0.5f, 1}, {0, -10}, {1400, 80});

  // Right to left: the first column is the right one.
  RectTransform* right = UiKit::Place(UiKit::Rect(page, "Texts"), {1, 1}, {-20, -100}, {880, 930});
  RectTransform* left = UiKit::Place(UiKit::Rect(page, "Controls"), {0, 1}, {20, -100}, {880, 930});
  right->pivot = {1, 1};
  left->pivot = {0, 1};
  BuildTexts(right);
  BuildControls(left);

  Toast::Show(toastText, toastSeconds);
}

void UiGallery::BuildTexts(RectTransform* col) {
  RectTransform* c = UiKit::Place(UiKit::Rect(col, "Column"), {1, 1}, {0, 0}, {860, 930});
  Heading(c, "محاذاة النصوص", 0);
  struct Sample {
    const char* name;
    const char* text;
    UiKit::Align align;
  } samples[] = {
      {"Right", "محاذاة إلى اليمين", UiKit::Align::Right},
      {"Centre", "في الوسط تماما", UiKit::Align::Center},
      {"Midline", "على خط الوسط: يجمع الطفل", UiKit::Align::RightOnMidline},
  };
  float y = -60;
  for (const Sample& s : samples) {
    engine::Image* box = UiKit::Img(c, s.name, UiKit::Option);
    UiKit::Place(box->rectTransform(), {1, 1}, {0, y}, {860, 76});
    engine::Text* t = UiKit::Ar(box->rectTransform(), "Label", s.text, 36, UiKit::Brown, false, s.align);
    UiKit::Stretch(t->rectTransform(), 24, 24, 4, 4);
    y -= 88;
  }

  Heading(c, "أرقام داخل النص", y - 6);
  y -= 60;
  engine::Image* digits = UiKit::Img(c, "Digits", UiKit::Option);
  UiKit::Place(digits->rectTransform(), {1, 1}, {0, y}, {860, 76});
  UiKit::Stretch(UiKit::Ar(digits->rectTransform(), "Label", "في السلة 25 تمرة و 13 برتقالة", 36,
                           UiKit::Brown, true)
                     ->rectTransform(),
                 24, 300, 4, 4);
  engine::Text* formula = UiKit::Num(digits->rectTransform(), "Formula", "12 + 7 = 19", 36, UiKit::Orange);
  UiKit::Place(formula->rectTransform(), {0, 0.5f}, {24, 0}, {260, 60});
  formula->rectTransform()->pivot = {0, 0.5f};
  y -= 100;

  Heading(c, "فقرة ملتفة", y);
  y -= 60;
  engine::Image* story = UiKit::Img(c, "StoryBg", {1, 0.985f, 0.95f, 1});
  UiKit::Place(story->rectTransform(), {1, 1}, {0, y}, {860, 200});
  UiKit::Stretch(UiKit::Ar(story->rectTransform(), "Story",
                           "ذهب سامي مع جده إلى سوق بسكرة، فاشترى 3 صناديق من التمر في كل صندوق "
                           "12 حبة. كم حبة تمر اشترى سامي؟",
                           31, {0.25f, 0.15f, 0.06f, 1}, false, UiKit::Align::RightOnMidline)
                     ->rectTransform(),
                 30, 30, 10, 10);
  y -= 220;

  Heading(c, "حقول الإدخال", y);
  y -= 60;
  engine::InputField* empty = UiKit::Input(c, "NameEmpty", "اكتب اسمك هنا", true, 18, 40);
  UiKit::Place(empty->GetComponent<RectTransform>(), {1, 1}, {0, y}, {420, 96});
  engine::InputField* filled = UiKit::Input(c, "NameFilled", "اكتب اسمك هنا", true, 18, 40);
  UiKit::Place(filled->GetComponent<RectTransform>(), {0, 1}, {0, y}, {420, 96});
  filled->GetComponent<RectTransform>()->pivot = {0, 1};
  filled->SetText("سارة بنت علي");
}

void UiGallery::BuildControls(RectTransform* col) {
  RectTransform* c = UiKit::Place(UiKit::Rect(col, "Column"), {0, 1}, {0, 0}, {860, 930});
  c->pivot = {0, 1};
  c->anchoredPosition = {0, 0};
  RectTransform* inner = UiKit::Stretch(UiKit::Rect(c, "Inner"));

  Heading(inner, "الأزرار", 0);
  RectTransform* buttons = UiKit::Place(UiKit::Rect(inner, "Buttons"), {1, 1}, {0, -60}, {860, 96});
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
    engine::Button* btn = UiKit::Btn(buttons, b.name, b.label, b.bg, b.fg, 36, nullptr, b.arabic);
    UiKit::Size(btn, b.arabic ? 200 : 120, 90);
  }

  Heading(inner, "قائمة من اليمين إلى اليسار", -176);
  Chips(inner, "RightToLeft", true, -230);
  Heading(inner, "قائمة من اليسار إلى اليمين", -312);
  Chips(inner, "LeftToRight", false, -366);

  Heading(inner, "بطاقات الاختيار", -448);
  RectTransform* options = UiKit::Place(UiKit::Rect(inner, "Choices"), {1, 1}, {0, -504}, {520, 200});
  UiKit::VList(options, 10, engine::TextAnchor::UpperRight);
  const char* opts[] = {"الجمع", "الطرح", "الضرب"};
  for (int i = 0; i < 3; ++i) {
    engine::Button* o = UiKit::Btn(options, "Opt", opts[i], i == 1 ? UiKit::Selected : UiKit::Option,
                                   UiKit::Brown, 32, nullptr);
    UiKit::Size(o, 500, 58);
  }

  // The stars and the palette share the lower part, right to left.
  RectTransform* stars = UiKit::Place(UiKit::Rect(inner, "Stars"), {1, 0}, {0, 120}, {420, 130});
  UiKit::HList(stars, 12, true, engine::TextAnchor::MiddleRight);
  for (int i = 0; i < 3; ++i) {
    engine::Image* s = UiKit::Img(stars, "Star", i < 2 ? kGold : kDim, false);
    s->sprite = UiKit::Star();
    s->preserveAspect = true;
    UiKit::Size(s, 124, 124);
  }

  RectTransform* palette = UiKit::Place(UiKit::Rect(inner, "Palette"), {1, 0}, {0, 20}, {860, 70});
  UiKit::HList(palette, 8, true, engine::TextAnchor::MiddleRight);
  const engine::Color colours[] = {UiKit::Parchment, UiKit::Brown, UiKit::BrownSoft,
                                   UiKit::Orange,    UiKit::Option, UiKit::Selected,
                                   UiKit::Good,      UiKit::Bad,    UiKit::Muted};
  for (const auto& col : colours) UiKit::Size(UiKit::Img(palette, "Swatch", col), 84, 64);
}

}  // namespace kadiro::game::missions
