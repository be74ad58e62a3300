/*
 * Runs failing steps under GuardedOnAudioThread and checks that they are at first only counted by
 * name, and that LogAudioThreadFailures later writes one line for three failures of a name and
 * resets its count.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/system/Diagnostics.h"
#include "support/StringPrinting.h"

namespace audio_thread_guard_test {

namespace {

std::vector<std::string> logged;

TEST(AudioThreadGuard, FailuresAreCountedThereAndLoggedOnceLater) {
  logged.clear();
  const YDiagnosticSink previous = SetDiagnosticSink([](const YString& text) { logged.push_back(Printable(text)); });
  // Reports whatever earlier tests left counted, so that the clear below gives an empty start.
  LogAudioThreadFailures();
  logged.clear();
  for (int i = 0; i < 3; ++i) GuardedOnAudioThread("Test::Step", [] { throw std::runtime_error("x"); });
  // A YException yields the fallback 7 too, but it is not counted.
  EXPECT_EQ(GuardedOnAudioThread("Test::Value", 7, []() -> int { throw YException(YString("quiet")); }), 7);
  EXPECT_EQ(GuardedOnAudioThread("Test::Value", 7, [] { return 3; }), 3);
  EXPECT_EQ(GetAudioThreadFailureCount("Test::Step"), 3);
  EXPECT_EQ(GetAudioThreadFailureCount("Test::Value"), 0);
  EXPECT_TRUE(logged.empty());
  LogAudioThreadFailures();
  EXPECT_EQ(logged, (std::vector<std::string>{"SYSTEM EXCEPTION! Test::Step"}));
  EXPECT_EQ(GetAudioThreadFailureCount("Test::Step"), 0);
  LogAudioThreadFailures();
  EXPECT_EQ(logged.size(), 1u);
  SetDiagnosticSink(previous);
}

}  // namespace

}  // namespace audio_thread_guard_test
