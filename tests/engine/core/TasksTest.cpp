/*
 * Checks how coroutine tasks started on a behaviour are resumed, ordered, stopped and kept apart
 * from one another. Runner supplies small coroutines that append a word to its log at their steps;
 * the tests hand them to StartTask, advance simulated frames with Frames or Seconds, and compare
 * the log with the expected order. Tests that stop or break tasks also read the global
 * Runtime::RunningTaskCount, which shows a leftover task even if it logs nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/Fixtures.h"

namespace {
using engine::GameObject;

class Runner : public engine::Behaviour {
 public:
  std::vector<std::string> log;

  engine::Task GameWait(float s) {
    log.push_back("start");
    co_await engine::Seconds{s};
    log.push_back("game");
  }
  engine::Task RealWait(float s) {
    co_await engine::RealSeconds{s};
    log.push_back("real");
  }
  engine::Task Child(std::string name) {
    co_await engine::NextFrame{};
    log.push_back(name);
  }
  engine::Task Parent() {
    log.push_back("parent-begin");
    co_await Child("child-1");
    co_await Child("child-2");
    log.push_back("parent-end");
  }
  // Has no end of its own, so it runs until something stops it. It logs before it waits: the start
  // gives tick0 and each later frame one more.
  engine::Task Counter() {
    for (int i = 0;; ++i) {
      log.push_back("tick" + std::to_string(i));
      co_await engine::NextFrame{};
    }
  }
  engine::Task Failing() {
    co_await engine::NextFrame{};
    throw std::runtime_error("task failed on purpose");
  }
  // The stop comes from inside the running task, so the body still goes on to its next co_await;
  // "after" would appear only if it were resumed from there.
  engine::Task StopsItself() {
    log.push_back("before");
    StopAllTasks();
    co_await engine::NextFrame{};
    log.push_back("after");
  }
  engine::Task AtEndOfFrame() {
    co_await engine::EndOfFrame{};
    log.push_back("end-of-frame");
  }
  // Off by default, so tests that compare the whole log see no "late" entries.
  bool logLate = false;
  void LateUpdate() override {
    if (logLate) log.push_back("late");
  }
};

class TasksTest : public kadiro::test::EngineTest {
 protected:
  Runner* MakeRunner() { return GameObject::Create("Runner")->AddComponent<Runner>(); }
};

TEST_F(TasksTest, TaskRunsAtOnceUpToItsFirstWait) {
  auto* r = MakeRunner();
  r->StartTask(r->GameWait(0.5f));
  EXPECT_EQ(r->log, (std::vector<std::string>{"start"}));
}

TEST_F(TasksTest, GameTimeWaitsStopUnderTimeScaleZeroWhileRealTimeWaitsGoOn) {
  auto* r = MakeRunner();
  r->StartTask(r->GameWait(0.5f));
  r->StartTask(r->RealWait(0.5f));
  engine::Time::SetTimeScale(0);
  Seconds(1.0f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"start", "real"}));
  engine::Time::SetTimeScale(1);
  // 0.6 s covers the whole 0.5 s wait, because none of it elapsed while the scale was zero.
  Seconds(0.6f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"start", "real", "game"}));
}

TEST_F(TasksTest, WaitEndsOnTheFrameItsTimeIsReached) {
  auto* r = MakeRunner();
  r->StartTask(r->GameWait(0.1f));
  Frames(5, 0.02f);  // 0.10 s
  EXPECT_EQ(r->log.back(), "game");
}

TEST_F(TasksTest, NestedTasksRunToTheirEndBeforeTheParentGoesOn) {
  auto* r = MakeRunner();
  r->logLate = true;
  r->StartTask(r->Parent());
  Frames(1);
  // NextFrame waits resume before LateUpdate. When child-1 ends, the parent goes on in the same
  // frame and enters child-2, which then waits for the next one, so each child costs one frame and
  // the return to the parent costs none.
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-1", "late"}));
  Frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-1", "late", "child-2", "parent-end", "late"}));
}

TEST_F(TasksTest, StoppedTaskNeverResumes) {
  auto* r = MakeRunner();
  engine::TaskHandle h = r->StartTask(r->GameWait(0.2f));
  EXPECT_TRUE(h.IsRunning());
  Frames(3);
  r->StopTask(h);
  EXPECT_FALSE(h.IsRunning());
  // Well past the 0.2 s wait: a task still scheduled would have logged "game" by now.
  Seconds(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"start"}));
}

TEST_F(TasksTest, TaskThatStopsItselfEndsAfterItsStep) {
  auto* r = MakeRunner();
  r->StartTask(r->StopsItself());
  Frames(3);
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "after"), 0);
  EXPECT_EQ(engine::Runtime::RunningTaskCount(), 0u);
}

TEST_F(TasksTest, DisablingOrDeactivatingOrDestroyingTheOwnerStopsItsTasks) {
  struct Case {
    const char* name;
    void (*act)(Runner*);
  };
  const Case cases[] = {
      {"disable", [](Runner* r) { r->SetEnabled(false); }},
      {"deactivate", [](Runner* r) { r->gameObject().SetActive(false); }},
      {"destroy", [](Runner* r) { GameObject::Destroy(&r->gameObject()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* r = MakeRunner();
    r->StartTask(r->Counter());
    Frames(2);
    size_t ticks = static_cast<size_t>(std::count_if(r->log.begin(), r->log.end(),
                                                     [](auto& s) { return s.rfind("tick", 0) == 0; }));
    // One tick at StartTask and one for each of the two frames.
    EXPECT_EQ(ticks, 3u);
    // Taken before the act, because the raw pointer must not be used once the owner is destroyed;
    // the log is read again only if the Ref still holds.
    engine::Ref<Runner> ref = r;
    c.act(r);
    Frames(1);  // destruction waits for the end of this frame
    EXPECT_EQ(engine::Runtime::RunningTaskCount(), 0u);
    if (ref) {
      size_t before = ref->log.size();
      Frames(2);
      EXPECT_EQ(ref->log.size(), before);
    }
  }
}

TEST_F(TasksTest, ExceptionInATaskIsLoggedAndEndsOnlyThatTask) {
  auto* r = MakeRunner();
  r->StartTask(r->Failing());
  r->StartTask(r->Counter());
  Frames(3);
  EXPECT_TRUE(engine::Log::Contains("task failed on purpose"));
  // The one left is Counter.
  EXPECT_EQ(engine::Runtime::RunningTaskCount(), 1u);
}

TEST_F(TasksTest, EndOfFrameWaitResumesAfterLateUpdate) {
  auto* r = MakeRunner();
  r->logLate = true;
  Frames(1);
  r->log.clear();
  r->StartTask(r->AtEndOfFrame());
  Frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"late", "end-of-frame"}));
}

TEST_F(TasksTest, TaskCannotStartOnAnInactiveObject) {
  auto* r = MakeRunner();
  r->gameObject().SetActive(false);
  // Counter logs before its first wait, so an empty log proves that its body never began.
  engine::TaskHandle h = r->StartTask(r->Counter());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(r->log.empty());
}

}  // namespace
