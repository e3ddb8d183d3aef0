// The start measurement's arithmetic: what counts as our memory in smaps, and the slices of the
// start from the marks the measured program reports.
#include "engine/app/StartMeasure.h"

#include <gtest/gtest.h>

namespace {
using namespace engine::start_measure;

// One mapping of each kind, Rss in kB as the kernel writes it.
constexpr const char* kSmaps =
    "55d0c0000000-55d0c2000000 rw-p 00000000 00:00 0                          [heap]\n"
    "Size:              32768 kB\n"
    "Rss:               20480 kB\n"
    "7f0000000000-7f0001000000 rw-p 00000000 00:00 0 \n"
    "Rss:                4096 kB\n"
    "Pss:                4096 kB\n"
    "7f0001000000-7f0001100000 rw-p 00000000 00:00 0                          [anon:glibc malloc]\n"
    "Rss:                1024 kB\n"
    "7f0002000000-7f0004000000 r-xp 00000000 08:01 1234                       "
    "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
    "Rss:               30000 kB\n"
    "7f0005000000-7f0005100000 r-xp 00000000 08:01 99                         "
    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so\n"
    "Rss:                5000 kB\n"
    "7f0006000000-7f0006100000 r-xp 00000000 08:01 77                         "
    "/usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0\n"
    "Rss:                 900 kB\n"
    "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
    "Rss:                 100 kB\n";

TEST(StartMeasure, OurShareIsHeapAndAnonymousMappingsAndTheDriverIsApart) {
  // Only the Rss lines count. The sample also has a Size and a Pss line, and adding either would
  // make the heap or the anonymous sum too large.
  const MemoryShare m = ParseSmaps(kSmaps);
  EXPECT_EQ(m.heap, 20480 * 1024LL);
  // Both the mapping without a name and the one labelled [anon:glibc malloc] are anonymous memory.
  EXPECT_EQ(m.anonymous, (4096 + 1024) * 1024LL);  // the stack is not ours to count
  EXPECT_EQ(m.Ours(), (20480 + 4096 + 1024) * 1024LL);
  // The LLVM and dri libraries count as driver files; SDL's 900 kB and the stack's 100 kB appear
  // only in the total.
  EXPECT_EQ(m.driverFiles, (30000 + 5000) * 1024LL);
  EXPECT_EQ(m.total, (20480 + 4096 + 1024 + 30000 + 5000 + 900 + 100) * 1024LL);
  EXPECT_EQ(ParseSmaps("").total, 0);
}

TEST(StartMeasure, SlicesRunFromExecThroughEveryMarkAndAddUpToTheWhole) {
  const std::string report =
      "mark main 1010000000\nmark video 1030000000\nmark window 1100000000\n"
      "mark audio 1104000000\nmark scene-begin 1105000000\nmark scene-end 1140000000\n"
      "mark present-begin 1180000000\nmark present-end 1290000000\n"
      "scene MainMenu first=185000000 load=35000000\nidle MainMenu 0.0125\n"
      "memory MainMenu heap=1048576 anon=2097152 driver=5 total=9 peak=10\n"
      "garbage line\nend\n";
  // Times arrive in nanoseconds and are kept in milliseconds, so first=185000000 becomes 185. The
  // garbage line is passed over without losing the end line after it.
  const RunReport r = ParseReport(report);
  EXPECT_TRUE(r.ended);
  ASSERT_EQ(r.scenes.size(), 1u);
  EXPECT_EQ(r.scenes[0].name, "MainMenu");
  EXPECT_DOUBLE_EQ(r.scenes[0].firstFrameMs, 185);
  EXPECT_DOUBLE_EQ(r.scenes[0].loadMs, 35);
  EXPECT_DOUBLE_EQ(r.scenes[0].idleCores, 0.0125);
  EXPECT_EQ(r.scenes[0].memory.Ours(), 3 * 1048576LL);
  EXPECT_EQ(r.scenes[0].peak, 10);

  // Each slice is the gap from the moment before it: exec at 1000 ms to main at 1010 gives 10,
  // main to video at 1030 gives 20. Eight marks make eight slices, and the ninth is the whole,
  // 1290 - 1000 = 290.
  const auto slices = StartSlices(1000000000, r);
  ASSERT_EQ(slices.size(), 9u);
  const double expected[] = {10, 20, 70, 4, 1, 35, 40, 110, 290};
  double sum = 0;
  for (size_t i = 0; i < slices.size(); ++i) {
    EXPECT_NEAR(slices[i].second, expected[i], 1e-9) << slices[i].first;
    // The last entry is the whole start, so it stays out of the sum it is compared with.
    if (i + 1 < slices.size()) sum += slices[i].second;
  }
  EXPECT_NEAR(sum, slices.back().second, 1e-9);

  // A program that never drew (a mark missing) or an unknown exec moment gives no slices.
  EXPECT_TRUE(StartSlices(1000000000, ParseReport("mark main 1010000000\nend\n")).empty());
  // An exec time of 0 stands for unknown.
  EXPECT_TRUE(StartSlices(0, r).empty());
  EXPECT_FALSE(ParseReport("mark main 5\n").ended);
}

TEST(StartMeasure, MediansLeaveOutMissingFigures) {
  EXPECT_DOUBLE_EQ(Median({3, 1, 2}), 2);
  // With an even count the two middle values are averaged: 2 and 3 give 2.5.
  EXPECT_DOUBLE_EQ(Median({4, 1, 3, 2}), 2.5);
  // A figure of -1 means missing and is dropped before the middle is taken; when no figure is
  // left, the result is -1 as well.
  EXPECT_DOUBLE_EQ(Median({-1, 5, -1}), 5);
  EXPECT_DOUBLE_EQ(Median({}), -1);
}

}  // namespace
