/*
 * Tests YStartupSequence on its own and then the core sequence, which has already run by the time
 * the tests start. Run performs a build step and remembers its teardown; teardowns run last step
 * first, on TearDown or when the sequence is destroyed. The observer is told of a step just before
 * it builds or tears down. The exit tests leave a child process through std::exit and read the
 * order from what it prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/memory/YBlockPool.h"
#include "foundation/system/CoreStartup.h"
#include "foundation/system/SystemFontList.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YTextCodec.h"
#include "foundation/memory/YBuffer.h"

namespace {

std::vector<std::string> recorded;

void Record(const char* step, bool tearingDown) { recorded.push_back(std::string(tearingDown ? "-" : "+") + step); }

TEST(StartupSequence, TearsDownInReverseOnce) {
  recorded.clear();
  {
    YStartupSequence sequence;
    sequence.SetObserver(Record);
    sequence.Run("a", nullptr, [] { recorded.push_back("a gone"); });
    sequence.Run("b", [] { recorded.push_back("b built"); }, nullptr);
    sequence.Run("c", nullptr, [] { recorded.push_back("c gone"); });
    EXPECT_EQ(sequence.GetSteps(), (std::vector<const char*>{"a", "b", "c"}));
    // Empties the list of steps, so the destructor at the end of the block has nothing left and
    // each teardown is recorded once.
    sequence.TearDown();
    EXPECT_TRUE(sequence.GetSteps().empty());
  }
  EXPECT_EQ(recorded, (std::vector<std::string>{"+a", "+b", "b built", "+c", "-c", "c gone", "-b", "-a", "a gone"}));
}

TEST(StartupSequence, AFailingStepIsLeftOut) {
  recorded.clear();
  {
    YStartupSequence sequence;
    sequence.Run("a", nullptr, [] { recorded.push_back("a gone"); });
    // The exception passes through Run. b never counts as built, so its teardown does not run,
    // while a is still torn down when the block ends.
    EXPECT_THROW(sequence.Run("b", [] { throw 1; }, [] { recorded.push_back("b gone"); }), int);
    EXPECT_EQ(sequence.GetSteps(), std::vector<const char*>{"a"});
  }
  EXPECT_EQ(recorded, std::vector<std::string>{"a gone"});
}

TEST(CoreStartup, RanInItsOrderAtLoad) {
  std::vector<std::string> steps;
  // Copied into strings to compare text, not pointers.
  for (const char* step : CoreStartupSequence().GetSteps()) steps.push_back(step);
  EXPECT_EQ(steps, (std::vector<std::string>{"framework state", "event queue", "code pages", "file-type filters", "block pool"}));
  // What the steps built works.
  EXPECT_FALSE(YLibraryGlobals::Get().IsRunning());
  EXPECT_TRUE(AudioFileFilters().Matches("a.wav"));
  const YBuffer bytes = FindTextCodec("CP1252").Encode(YString("abc"), false);
  EXPECT_EQ(bytes.GetSize(), 3);
  YPoolBlock* block = YBlockPool::Allocate(1000);
  EXPECT_NE(block, nullptr);
  YBlockPool::Release(block);
  EXPECT_EQ(SystemFontList().GetCount(), 0);
}

class CountedFont : public YSystemFontEntry {
 public:
  // Prints to stderr because that is the output EXPECT_EXIT matches.
  ~CountedFont() override { std::fputs("font entry deleted\n", stderr); }
};

void PrintTeardown(const char* step, bool tearingDown) {
  if (tearingDown) std::fprintf(stderr, "teardown %s\n", step);
}

// Unloading is leaving the process: the teardowns run then, last step first, and the font list
// deletes what it still holds.
TEST(CoreStartup, TearsDownInReverseAtExit) {
  // This style starts the test program anew for the child, so the startup at load runs there from
  // the beginning.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The five lines must stand together in the output, so the font's deletion message may come
  // before or after them but not between. The observer is set in the child only.
  EXPECT_EXIT(
      {
        CoreStartupSequence().SetObserver(PrintTeardown);
        SystemFontList().Append(new CountedFont);
        YPoolBlock* block = YBlockPool::Allocate(300);
        YBlockPool::Release(block);
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "teardown block pool\nteardown file-type filters\nteardown code pages\nteardown event queue\nteardown framework state\n");
  EXPECT_EXIT(
      {
        SystemFontList().Append(new CountedFont);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "font entry deleted");
}

}  // namespace
