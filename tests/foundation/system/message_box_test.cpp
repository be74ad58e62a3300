/*
 * Checks the replaceable presenter behind ShowMessageBox and ShowErrorMessage, and the flag that
 * tells whether a box is open. Presenters that record, throw or wait take the place of a real box,
 * and a null presenter brings back the default, which writes to standard error. The last test
 * reads the flag from a second thread, with two atomic flags fixing the order of events.
 */
#include "foundation/system/MessageBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/StringPrinting.h"

namespace message_box_test {

namespace {

struct Shown {
  YString text;
  bool openWhileShown;
};
std::vector<Shown> shown;

// The flag is read inside the presenter, while the box counts as open; after the call returns it
// would be false again.
void RecordBox(const YString& text) { shown.push_back({text, IsMessageBoxOpen()}); }
void FailingBox(const YString&) { throw std::runtime_error("no display"); }

class MessageBox : public testing::Test {
 protected:
  void SetUp() override { shown.clear(); }
  void TearDown() override { SetMessageBoxPresenter(nullptr); }
};

TEST_F(MessageBox, TheFlagIsSetExactlyWhileABoxIsShown) {
  SetMessageBoxPresenter(RecordBox);
  EXPECT_FALSE(IsMessageBoxOpen());
  ShowMessageBox(YString("GDI operation error."));
  ShowErrorMessage(YString("WinSock could not be initialized."));
  EXPECT_FALSE(IsMessageBoxOpen());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, YString("GDI operation error."));
  EXPECT_EQ(shown[1].text, YString("WinSock could not be initialized."));
  EXPECT_TRUE(shown[0].openWhileShown);
  EXPECT_TRUE(shown[1].openWhileShown);
}

TEST_F(MessageBox, APresenterThatFailsStillClearsTheFlag) {
  SetMessageBoxPresenter(FailingBox);
  // The presenter's exception reaches the caller, so the flag has to be cleared on that path too.
  EXPECT_THROW(ShowMessageBox(YString("x")), std::runtime_error);
  EXPECT_FALSE(IsMessageBoxOpen());
}

TEST_F(MessageBox, TheDefaultWritesUtf8ToStandardError) {
  testing::internal::CaptureStderr();
  // The lone surrogate D800 has no UTF-8 form and comes out as U+FFFD, while the valid pair for
  // U+1F3B5 becomes one character. A line feed is added at the end.
  ShowErrorMessage(Units(u"Gr\u00FC\u00DFe \u2192 \U0001F3B5 \xD800!"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gr\u00FC\u00DFe \u2192 \U0001F3B5 \uFFFD!\n");
}

// The GUI timer tests the flag on its own thread while another thread shows the box.
std::atomic<bool> presenting{false};
std::atomic<bool> seenOpen{false};

// Keeps the box open until the timer thread has looked; otherwise it could close before the flag
// is read.
void BoxWaitingForTheTimer(const YString&) {
  presenting.store(true);
  while (!seenOpen.load()) std::this_thread::yield();
}

TEST(MessageBoxThreads, AnotherThreadSeesTheBoxOpenUntilItCloses) {
  // A repeated run starts from the flags the last one left.
  presenting.store(false);
  seenOpen.store(false);
  SetMessageBoxPresenter(BoxWaitingForTheTimer);
  std::thread timer([] {
    while (!presenting.load()) std::this_thread::yield();
    // EXPECT lets the thread go on after a failure. An ASSERT would return before seenOpen is set,
    // and the presenter would wait forever.
    EXPECT_TRUE(IsMessageBoxOpen());
    seenOpen.store(true);
  });
  ShowMessageBox(YString("Invalid file contents. "));
  timer.join();
  EXPECT_FALSE(IsMessageBoxOpen());
  SetMessageBoxPresenter(nullptr);
}

}  // namespace

}  // namespace message_box_test
