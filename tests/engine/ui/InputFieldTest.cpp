#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

class InputFieldTest : public kadiro::test::UiTest {
 protected:
  engine::InputField* Field(int limit) {
    auto* rt = Node("Field", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* f = rt->gameObject().AddComponent<engine::InputField>();
    f->characterLimit = limit;
    return f;
  }
  static void Backspace() {
    engine::Input::SetKey(engine::Key::Backspace, true);
    UiFrame();
    engine::Input::SetKey(engine::Key::Backspace, false);
    UiFrame();
  }
};

// A value can arrive damaged (a scene file, a store written by an older build): editing it takes
// one character at a time, a bad byte counting as one, and never reads outside the text.
TEST_F(InputFieldTest, DamagedTextIsEditedCharacterByCharacter) {
  struct Case {
    const char* name;
    std::string value;
    int limit;
    std::string kept;        // after SetText with the limit
    std::string afterErase;  // after one Backspace
  } cases[] = {
      {"only continuation bytes", "\x80\xBF", 0, "\x80\xBF", "\x80"},
      {"letter then stray byte", "\xD8\xB3\xB3", 0, "\xD8\xB3\xB3", "\xD8\xB3"},
      {"cut lead at the end", "\xD8\xB3\xD8", 0, "\xD8\xB3\xD8", "\xD8\xB3"},
      {"overlong form", "a\xC0\xAF", 0, "a\xC0\xAF", "a\xC0"},
      {"whole letters", "\xD8\xB3\xD8\xA7", 0, "\xD8\xB3\xD8\xA7", "\xD8\xB3"},
      {"limit counts bad bytes", "\x80\x80\x80", 2, "\x80\x80", "\x80"},
      {"limit keeps whole letters", "\xD8\xB3\xD8\xA7\xD8\xB1", 2, "\xD8\xB3\xD8\xA7", "\xD8\xB3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::InputField* f = Field(c.limit);
    f->SetText(c.value);
    EXPECT_EQ(f->text(), c.kept);
    f->ActivateInputField();
    ASSERT_TRUE(f->isFocused());
    Backspace();
    EXPECT_EQ(f->text(), c.afterErase);
    for (int i = 0; i < 6; ++i) Backspace();
    EXPECT_EQ(f->text(), "");
    engine::GameObject::Destroy(&f->gameObject());
    UiFrame();
  }
}

}  // namespace
