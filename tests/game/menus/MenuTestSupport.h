#pragma once
// The shipped start scene run headless, with helpers to press its buttons by path, type as a
// keyboard would, press keys for one frame and read what the page shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/MainMenu.h"
#include "game/ui/UiKit.h"
#include "support/Fixtures.h"

namespace kadiro::test {

class MenuTest : public EngineTest {
 protected:
  using MainMenu = game::MainMenu;

  void TearDown() override {
    MainMenu::OpenMapNext = false;
    EngineTest::TearDown();
    game::missions::UiKit::Bold.reset();
    game::missions::UiKit::Regular.reset();
    game::missions::UiKit::Round.reset();
  }

  // One frame as the app runs it: input edges cleared, then the UI, then the moments.
  static void Frame() {
    engine::Input::BeginFrame();
    engine::UiSystem::BeginFrame();
    engine::Runtime::StepFrame(1.0f / 60.0f);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Loads the start scene now, as the program does first, and lets it start.
  static MainMenu* OpenMenu() {
    EXPECT_TRUE(engine::SceneManager::LoadNow("MainMenu"));
    Frames(2);
    return MainMenu::Instance();
  }
  // Loads whatever scene was asked for at the end of the frame.
  static void FinishLoad() {
    engine::SceneManager::ProcessPendingLoad();
    Frames(2);
  }

  static std::string Screen() {
    auto* m = MainMenu::Instance();
    return m ? m->ScreenName() : "(no menu)";
  }

  static engine::GameObject* Node(const std::string& path) {
    return engine::GameObject::Find(path);
  }
  static engine::Text* TextAt(const std::string& path) {
    auto* g = Node(path);
    return g ? g->GetComponent<engine::Text>() : nullptr;
  }
  static std::string TextOf(const std::string& path) {
    auto* t = TextAt(path);
    return t ? t->text : "(no label " + path + ")";
  }
  static engine::Color ColorOf(const std::string& path) {
    auto* g = Node(path);
    auto* img = g ? g->GetComponent<engine::Image>() : nullptr;
    return img ? img->color : engine::Color{-1, -1, -1, -1};
  }
  // Presses the button at `path` (under UI/Page unless the path says otherwise).
  static bool Press(const std::string& path) {
    auto* g = Node(path.rfind("UI/", 0) == 0 ? path : "UI/Page/" + path);
    auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
    if (!b) {
      ADD_FAILURE() << "no button " << path;
      return false;
    }
    b->Press();
    Frame();
    return true;
  }
  static void Key(engine::Key k) {
    engine::Input::BeginFrame();
    engine::Input::SetKey(k, true);
    engine::UiSystem::BeginFrame();
    engine::Runtime::StepFrame(1.0f / 60.0f);
    engine::Input::BeginFrame();
    engine::Input::SetKey(k, false);
    engine::UiSystem::BeginFrame();
    engine::Runtime::StepFrame(1.0f / 60.0f);
  }
  // Focuses the profile's name field and types `text` into it as one burst of keyboard input.
  static void TypeName(const std::string& text) {
    auto* g = Node("UI/Page/Name");
    auto* f = g ? g->GetComponent<engine::InputField>() : nullptr;
    ASSERT_NE(f, nullptr);
    f->ActivateInputField();
    engine::Input::BeginFrame();
    engine::Input::AddTypedText(text);
    engine::UiSystem::BeginFrame();
    engine::Runtime::StepFrame(1.0f / 60.0f);
  }
  static std::string NameField() {
    auto* g = Node("UI/Page/Name");
    auto* f = g ? g->GetComponent<engine::InputField>() : nullptr;
    return f ? f->text() : "(no field)";
  }
  static std::string ToastText() { return TextOf("Messages/Toast/Label"); }
};

}  // namespace kadiro::test
