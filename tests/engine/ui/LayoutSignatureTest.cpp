#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace {
using engine::Component;
using engine::FieldVisitor;

// A changed copy of a field's value: numbers one up, flags flipped, texts longer, lists and
// objects by their first element. Null when there is nothing to change.
bool Nudge(nlohmann::json& j) {
  if (j.is_boolean())
    j = !j.get<bool>();
  else if (j.is_number_integer())
    j = j.get<long long>() + 1;
  else if (j.is_number())
    j = j.get<double>() + 1;
  else if (j.is_string())
    j = j.get<std::string>() + "x";
  else if ((j.is_array() || j.is_object()) && !j.empty())
    return Nudge(*j.begin());
  else
    return false;
  return true;
}

class NoReferences final : public engine::FieldContext {
 public:
  engine::GameObject* FindObject(std::string_view) override { return nullptr; }
  void Defer(std::function<std::string()>) override {}
};

// The names of a component's declared fields, and a visitor that changes one of them.
class Names final : public FieldVisitor {
 public:
  std::vector<std::string> names;

 protected:
  void Visit(const char* name, FieldSlot&) override { names.push_back(name); }
};

class NudgeOne final : public FieldVisitor {
 public:
  explicit NudgeOne(std::string field) : _field(std::move(field)) {}
  bool changed = false;

 protected:
  void Visit(const char* name, FieldSlot& slot) override {
    if (_field != name) return;
    nlohmann::json j = slot.Save();
    NoReferences ctx;
    changed = Nudge(j) && slot.Load(j, ctx);
  }

 private:
  std::string _field;
};

std::vector<std::string> FieldsOf(Component& c) {
  Names n;
  c.VisitFields(n);
  return n.names;
}

class LayoutSignatureTest : public kadiro::test::UiTest {
 protected:
  // A list with one child carrying `type`; the component under test is found on that child
  // (or, for a group, on the list itself).
  Component* Build(const std::string& type) {
    auto* list = Node("List", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* item = Node("Item", list, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    const bool group = type.find("LayoutGroup") != std::string::npos;
    if (!group) list->gameObject().AddComponentByName("VerticalLayoutGroup");
    Component* c = group                     ? list->gameObject().AddComponentByName(type)
                   : type == "RectTransform" ? item
                                             : item->gameObject().AddComponentByName(type);
    if (auto* t = dynamic_cast<engine::Text*>(c)) t->text = "واحة";
    engine::UiSystem::Layout();
    return c;
  }
  static bool LaysOutAgainAfter(Component& c, const std::string& field) {
    auto passes = engine::UiSystem::LayoutPasses();
    NudgeOne n(field);
    c.VisitFields(n);
    EXPECT_TRUE(n.changed) << field;
    engine::UiSystem::Layout();
    return engine::UiSystem::LayoutPasses() != passes;
  }
};

TEST_F(LayoutSignatureTest, EveryDeclaredFieldOfALayoutComponentLaysOutAgain) {
  for (const char* type : {"RectTransform", "LayoutElement", "HorizontalLayoutGroup",
                           "VerticalLayoutGroup", "GridLayoutGroup"}) {
    SCOPED_TRACE(type);
    SetUp();
    Component* c = Build(type);
    ASSERT_NE(c, nullptr);
    for (const auto& field : FieldsOf(*c)) EXPECT_TRUE(LaysOutAgainAfter(*c, field)) << field;
  }
}

TEST_F(LayoutSignatureTest, ALabelInAListLaysOutAgainForWhatSizesItNotForItsTint) {
  struct Case {
    const char* field;
    bool laysOut;
  };
  const Case cases[] = {
      {"text", true},       {"font", true},           {"fontSize", true},    {"rightToLeft", true},
      {"kerning", true},    {"reading", true},        {"lineSpacing", true}, {"color", false},
      {"alignment", false}, {"raycastTarget", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    SetUp();
    Component* text = Build("Text");
    EXPECT_EQ(LaysOutAgainAfter(*text, c.field), c.laysOut);
  }
  // An image's tint is no layout input either.
  SetUp();
  Component* image = Build("Image");
  EXPECT_FALSE(LaysOutAgainAfter(*image, "color"));
}

}  // namespace
