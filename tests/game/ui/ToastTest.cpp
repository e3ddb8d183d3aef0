// The toast: fades in over 0.2 s, stays, fades out over 0.4 s on real time; a new message
// replaces the old at once; without a toast in the scene the message is logged.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestSupport.h"
#include "game/ui/Toast.h"

namespace kadiro::test {
namespace {
using kadiro::game::missions::Toast;

class ToastTest : public UiTest {
 protected:
  void MakeToast() {
    auto* g = engine::GameObject::Create("Toast", canvasObject);
    g->SetActive(false);
    g->AddComponent<engine::RectTransform>();
    group = g->AddComponent<engine::CanvasGroup>();
    group->alpha = 1;
    auto* lg = engine::GameObject::Create("Label", g);
    lg->AddComponent<engine::RectTransform>();
    label = lg->AddComponent<engine::Text>();
    auto* t = g->AddComponent<Toast>();
    t->group = group;
    t->label = label;
    g->SetActive(true);
  }
  // Runs frames of 0.01 s until `seconds` have passed since the last call's end.
  void Run(float seconds) {
    int n = static_cast<int>(seconds / 0.01f + 0.5f);
    for (int i = 0; i < n; ++i) UiFrame(0.01f);
  }
  engine::CanvasGroup* group = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(ToastTest, ASceneWithoutAToastLogsTheMessage) {
  Toast::Show("وجدت مفتاحا");
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "وجدت مفتاحا"), 1);
}

TEST_F(ToastTest, FadesInStaysAndFadesOut) {
  MakeToast();
  EXPECT_EQ(group->alpha, 0);  // hidden once created
  Toast::Show("مرحبا", 1.0f);
  EXPECT_EQ(label->text, "مرحبا");
  EXPECT_EQ(group->alpha, 0);
  Run(0.1f);
  EXPECT_NEAR(group->alpha, 0.5f, 0.06f);
  Run(0.15f);
  EXPECT_EQ(group->alpha, 1);
  Run(0.9f);  // 1.15 s in: 0.2 s in, then 1 s shown
  EXPECT_EQ(group->alpha, 1);
  Run(0.25f);  // 1.4 s: halfway through the 0.4 s fade-out
  EXPECT_NEAR(group->alpha, 0.5f, 0.1f);
  Run(0.25f);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "مرحبا"), 0);
}

TEST_F(ToastTest, ASecondMessageReplacesTheFirstAtOnceAndRestartsFromClear) {
  MakeToast();
  Toast::Show("الأولى", 2.0f);
  Run(0.5f);
  ASSERT_EQ(group->alpha, 1);
  Toast::Show("الثانية", 1.0f);
  EXPECT_EQ(label->text, "الثانية");
  EXPECT_EQ(group->alpha, 0);
  // The first message's remaining 1.7 s are dropped: the second ends 1.6 s after it began.
  Run(1.7f);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(label->text, "الثانية");
}

TEST_F(ToastTest, TheFadeRunsOnWhileTheGameIsPaused) {
  MakeToast();
  engine::Time::SetTimeScale(0);
  Toast::Show("توقف", 0.5f);
  Run(0.3f);
  EXPECT_EQ(group->alpha, 1);
  Run(0.9f);
  EXPECT_EQ(group->alpha, 0);
  engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace kadiro::test
