/*
 * Runs failing and succeeding bodies through Guarded and checks what reaches the caller, the log
 * and the message box. A failed body yields the fallback value passed in. A foreign exception adds
 * one log entry with the operation's name, and a YException adds none unless its handler fails
 * too. The fixture sends log texts and boxes to two vectors at namespace scope, which are emptied
 * before each test.
 */
#include "foundation/system/Guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "foundation/system/Diagnostics.h"
#include "foundation/system/MessageBox.h"
#include "foundation/text/YFormatter.h"
#include "support/StringPrinting.h"

namespace guard_test {

namespace {

std::vector<YString> logged;
std::vector<YString> shown;

void RecordLog(const YString& text) { logged.push_back(text); }
void RecordBox(const YString& text) { shown.push_back(text); }

class Guard : public testing::Test {
 protected:
  void SetUp() override {
    logged.clear();
    shown.clear();
    SetDiagnosticSink(RecordLog);
    SetMessageBoxPresenter(RecordBox);
  }
  // Both hooks outlive the test, so without this, later tests in the same program would still
  // write into the vectors here.
  void TearDown() override {
    SetDiagnosticSink(nullptr);
    SetMessageBoxPresenter(nullptr);
  }
};

constexpr std::int32_t kAAXError = -20004;

TEST_F(Guard, AForeignExceptionIsLoggedAndTheEntryReturnsItsNeutralValue) {
  // A lambda that only throws would be deduced to return void, so the return type is written out
  // to fit the fallback value.
  EXPECT_EQ(Guarded("YAudioPluginAAXAdapter::GetChunkSize", kAAXError, []() -> std::int32_t {
              throw std::runtime_error("broken");
            }),
            kAAXError);
  // An int is thrown here, so catching std::exception alone would not be enough.
  EXPECT_FALSE(Guarded("YX::Op", false, []() -> bool { throw 42; }));
  EXPECT_TRUE(Guarded("YX::Alloc", YString(), []() -> YString { throw std::bad_alloc(); }).IsEmpty());
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0], YString("SYSTEM EXCEPTION! YAudioPluginAAXAdapter::GetChunkSize"));
  EXPECT_EQ(logged[1], YString("SYSTEM EXCEPTION! YX::Op"));
  EXPECT_EQ(logged[2], YString("SYSTEM EXCEPTION! YX::Alloc"));
  EXPECT_TRUE(shown.empty());
}

TEST_F(Guard, AYExceptionStopsThereWithoutALogEntry) {
  EXPECT_EQ(Guarded("YX::Op", 0, []() -> int { throw YException(YString("Index out of range.")); }), 0);
  int ran = 0;
  // This form takes no fallback, as the body returns nothing. The counter shows that the body ran
  // once and was not tried again.
  Guarded("YX::Void", [&] {
    ++ran;
    throw YException(YString("Invalid seek origin."), kErrorInvalidArgument);
  });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(logged.empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(Guard, AYExceptionCanBeShownThroughTheOperationsOwnFormat) {
  const YString plugin("Kelvory");
  const bool saved = Guarded(
      "YAudioPlugin::SaveSettings", false,
      []() -> bool { throw YException(YString("Could not read the required data from stream."), kErrorStreamData); },
      [&](const YException& exception) {
        ShowErrorMessage(StartFormat("Error saving plugin settings for {0}.\n\n{1}")
                             .ArgString(plugin)
                             .ArgString(exception.GetMessage())
                             .GetResult());
      });
  EXPECT_FALSE(saved);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], YString("Error saving plugin settings for Kelvory.\n\nCould not read the required data from stream."));
  EXPECT_TRUE(logged.empty());
}

TEST_F(Guard, AFailureWhileShowingIsLoggedLikeAnyForeignException) {
  Guarded(
      "YX::Show", [] { throw YException(YString("x")); },
      [](const YException&) { throw std::logic_error("no display"); });
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], YString("SYSTEM EXCEPTION! YX::Show"));
}

TEST_F(Guard, ABodyThatSucceedsPassesItsResult) {
  EXPECT_EQ(Guarded("YX::Op", -1, [] { return 7; }), 7);
  int ran = 0;
  Guarded("YX::Void", [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(logged.empty());
}

TEST_F(Guard, ASinkThatRaisesDoesNotEscape) {
  SetDiagnosticSink([](const YString&) { throw std::runtime_error("log full"); });
  // The body fails first and then the attempt to log it fails. The second exception is swallowed
  // too, and the fallback 3 still comes back.
  EXPECT_EQ(Guarded("YX::Op", 3, []() -> int { throw 1; }), 3);
}

}  // namespace

}  // namespace guard_test
