/*
 * Drives the window system through a headless backend: a test opens a window for a fake client,
 * posts, dispatches or pumps messages, then compares the backend's log and screen pixels, the
 * window record and the client's counters. The record is looked up through the client and exists
 * from creation until the window is destroyed. Invalidating only marks an area; the client draws
 * when PaintNow runs or the pump delivers the paint. The last two tests do without the fixture and
 * bring in a second thread, to check what is deferred or refused off the GUI thread.
 */
#include <atomic>
#include <thread>

#include "WindowTestSupport.h"
#include "foundation/system/YException.h"

namespace {

class WindowSystemTest : public ::testing::Test {
 protected:
  // The client is constructed before the window system, so its pointer to it can only be filled in
  // here.
  void SetUp() override { client.system = windows.system.get(); }
  YWindowSystem& System() { return *windows.system; }
  platform::HeadlessWindowBackend& Backend() { return *windows.backend; }
  // Rectangles include their right and bottom edges, so the default {0, 0, 399, 299} is a window
  // of 400 by 300 pixels.
  YWindowDrawer& Open(const YRect& rect = {0, 0, 399, 299}, bool child = false) {
    EXPECT_NE(System().CreateNativeWindow(client, rect, child, false), nullptr);
    return *System().GetWindowRecord(client);
  }
  // Looks at what the window shows, not at its back buffer, so a pixel counts only once a paint
  // has been copied out.
  std::int32_t CountScreenPixels(const YWindowDrawer& record, std::uint32_t color) {
    std::int32_t count = 0;
    for (std::uint32_t pixel : Backend().Find(record.window.id)->screen) count += pixel == color;
    return count;
  }

  // Outlives the window system, which lets go of its windows first.
  FakeWindowClient client;
  HeadlessWindows windows;
};

TEST_F(WindowSystemTest, ClassNameIsTheAddressInSixteenHexDigits) {
  // The value has eight hex digits, so eight zeros are put in front to fill sixteen.
  EXPECT_EQ(YWindowSystem::MakeWindowClassName(reinterpret_cast<const void*>(0xABCDEF12ull)),
            YString("YWindow00000000ABCDEF12"));
}

TEST_F(WindowSystemTest, WindowsStartHiddenAndChildWindowsAtTheOrigin) {
  Backend().ClearLog();
  // Width is 249 - 50 + 1 = 200 and height 159 - 60 + 1 = 100. A child keeps that size but loses
  // its position: the log shows 0,0 instead of 50,60.
  YWindowDrawer& record = Open({50, 60, 249, 159}, true);
  ASSERT_EQ(Backend().GetLog().size(), 1u);
  EXPECT_EQ(Backend().GetLog()[0], "create " + std::to_string(record.window.id) + " (0,0,200x100) child tool hidden");
  // The record sits in the home slot, under its tag.
  EXPECT_EQ(client.slots[7].tag, YWindowDrawer::kWindowDrawerTag);
  EXPECT_EQ(record.slot, 7);
  System().DestroyNativeWindow(client);
  // Tag 0 marks a free slot. Destroying must clear it, or the lookup would still find a record.
  EXPECT_EQ(client.slots[7].tag, 0u);
  EXPECT_EQ(System().GetWindowRecord(client), nullptr);
}

// With recording off the windows still work, and neither the log nor the presents grow.
TEST_F(WindowSystemTest, WithRecordingOffOpeningAndPaintingLeaveNoLog) {
  Backend().ClearLog();
  Backend().ClearPresented();
  Backend().SetRecording(false);
  // The same client is opened three times, so each round also relies on the destroy before it
  // having given everything back.
  for (int opening = 0; opening < 3; ++opening) {
    YWindowDrawer& record = Open();
    System().ShowNativeWindow(client);
    System().InvalidateNativeRect(client, {0, 0, 399, 299});
    System().PaintNow(client);
    EXPECT_EQ(CountScreenPixels(record, client.color), 400 * 300);
    System().DestroyNativeWindow(client);
  }
  EXPECT_TRUE(Backend().GetLog().empty());
  EXPECT_TRUE(Backend().GetPresented().empty());
  // Switched on again, one opening adds exactly one entry, which shows that recording was paused
  // and not lost.
  Backend().SetRecording(true);
  Open();
  EXPECT_EQ(Backend().GetLog().size(), 1u);
  System().DestroyNativeWindow(client);
}

TEST_F(WindowSystemTest, SlotProbeGoesUpFromTheHomeSlotThenWrapsAndStopsWhenAllAreTaken) {
  MessageBoxRecorder boxes;
  // A nonzero tag makes a slot taken. With 7 to 15 occupied, the probe starts at 7, runs past 15
  // and wraps to 0, the first free one.
  for (std::size_t i = 7; i < 16; ++i) client.slots[i] = {1, nullptr};
  EXPECT_EQ(Open().slot, 0);
  System().DestroyNativeWindow(client);
  for (auto& slot : client.slots) slot = {1, nullptr};
  EXPECT_EQ(System().CreateNativeWindow(client, {0, 0, 99, 99}, false, true), nullptr);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], YString("Sorry, your system is out of resources.\n\nInformation: Could not create a window."));
}

TEST_F(WindowSystemTest, RefusedNativeWindowIsACreationFailure) {
  MessageBoxRecorder boxes;
  Backend().FailNextCreation();
  EXPECT_EQ(System().CreateNativeWindow(client, {0, 0, 99, 99}, false, true), nullptr);
  EXPECT_EQ(boxes.Texts().size(), 1u);
  // The refusal comes from the backend, not from a lack of slots. No tag may stay behind, or the
  // client would keep a taken slot without a window.
  for (const auto& slot : client.slots) EXPECT_EQ(slot.tag, 0u);
}

TEST_F(WindowSystemTest, PumpStopsAfter1024Messages) {
  Open();
  // One call handles at most 1024 messages and returns how many it handled: 2000 gives 1024, then
  // the remaining 976, then 0.
  for (int i = 0; i < 2000; ++i) System().PostMessage({YWindowSystem::Message::kUser, 0, nullptr});
  EXPECT_EQ(System().ProcessPendingMessages(), 1024);
  EXPECT_EQ(System().ProcessPendingMessages(), 976);
  EXPECT_EQ(System().ProcessPendingMessages(), 0);
}

TEST_F(WindowSystemTest, PumpStopsAfterARunOfElevenPaints) {
  Open();
  // Each paint invalidates the window again, so there is always another paint to come. Without the
  // limit on paints in a row this call would never return.
  client.invalidateWhilePainting = true;
  System().InvalidateNativeRect(client, {0, 0, 9, 9});
  EXPECT_EQ(System().ProcessPendingMessages(), 11);
  EXPECT_EQ(client.paintCount, 11);
}

TEST_F(WindowSystemTest, PumpDoesNothingWhileHeld) {
  Open();
  System().PostMessage({YWindowSystem::Message::kUser, 0, nullptr});
  // At 0 the pump leaves the message in the queue, and at 1 it delivers it. The counter is static
  // and outlives this test, so it has to end at 1 again.
  YWindowSystem::MessagePumpCounter() = 0;
  EXPECT_EQ(System().ProcessPendingMessages(), 0);
  YWindowSystem::MessagePumpCounter() = 1;
  EXPECT_EQ(System().ProcessPendingMessages(), 1);
}

TEST_F(WindowSystemTest, ModalLoopKeepsTheFirstResult) {
  Open();
  // The result is set before the loop starts. The second call finds 3 already there and does not
  // replace it with 5.
  System().EndModalLoop(client, 3);
  System().EndModalLoop(client, 5);
  EXPECT_EQ(System().RunModalLoop(client), 3);
}

TEST_F(WindowSystemTest, AModalLoopRunAgainIsNotEndedByTheLastOnesMessages) {
  Open();
  // Posts only the end message, with the result in data.x, and does not touch the client's stored
  // result as EndModalLoop does.
  const auto end = [&](std::int32_t result) {
    YWindowSystem::Message message{YWindowSystem::Message::kUser, 0, &client};
    message.data.x = result;
    System().PostMessage(message);
  };
  // Ended on its result: the end message is still queued when the loop returns.
  System().EndModalLoop(client, 3);
  EXPECT_EQ(System().RunModalLoop(client), 3);
  // A stored result ends a loop by itself, so the 3 must be cleared for the next run to depend on
  // messages. The message left over from the first run is then ahead of the 9 in the queue and
  // must not end the loop.
  client.SetModalResult(0);
  end(9);
  EXPECT_EQ(System().RunModalLoop(client), 9);
  // Two ends queued for one loop (a dialog closed twice): the second is not the next loop's.
  end(4);
  end(4);
  EXPECT_EQ(System().RunModalLoop(client), 4);
  end(6);
  EXPECT_EQ(System().RunModalLoop(client), 6);
}

TEST_F(WindowSystemTest, ModalLoopEndsOnItsOwnMessageAndDispatchesOthers) {
  Open();
  FakeWindowClient other;
  ASSERT_NE(System().CreateNativeWindow(other, {0, 0, 9, 9}, false, false), nullptr);
  // Three messages in order: one for another client, which must not end this loop; a close
  // request, which is dispatched but does not end it either; and the client's own, which ends it
  // with result 0.
  System().PostMessage({YWindowSystem::Message::kUser, 0, &other});
  System().PostMessage({YWindowSystem::Message::kClose, System().GetWindowRecord(client)->window.id, nullptr});
  System().PostMessage({YWindowSystem::Message::kUser, 0, &client});
  EXPECT_EQ(System().RunModalLoop(client), 0);
  EXPECT_EQ(client.closeRequests, 1);
  // This client is local to the test, so its window has to go before it does.
  System().DestroyNativeWindow(other);
}

TEST_F(WindowSystemTest, ResizeRepaintsTheWholeSurface) {
  YWindowDrawer& record = Open();
  System().InvalidateNativeRect(client, {0, 0, 9, 9});
  System().PaintNow(client);
  EXPECT_EQ(record.backBuffer.GetWidth(), 400);
  // The client's width and the native rectangle change together, from 400 to 500; the height stays
  // at 300.
  client.width = 500;
  System().SetWindowRect(client, {0, 0, 499, 299});
  int allBefore = client.invalidateAllCount;
  // Only 10 by 10 pixels are invalidated, but the back buffer has the old size. The paint resizes
  // it and invalidates everything once, so all 500 * 300 pixels are drawn.
  System().InvalidateNativeRect(client, {0, 0, 9, 9});
  System().PaintNow(client);
  EXPECT_EQ(record.backBuffer.GetWidth(), 500);
  EXPECT_EQ(record.backBuffer.GetHeight(), 300);
  EXPECT_EQ(client.invalidateAllCount, allBefore + 1);
  EXPECT_EQ(CountScreenPixels(record, client.color), 500 * 300);
}

TEST_F(WindowSystemTest, PaintCopiesOnlyTheInvalidRectangle) {
  YWindowDrawer& record = Open();
  // The first paint sizes the back buffer and shows all of it.
  System().InvalidateNativeRect(client, {0, 0, 0, 0});
  System().PaintNow(client);
  constexpr std::uint32_t kSentinel = 0xFFABCDEF;
  // Overwrites the screen behind the drawer's back, so that exactly the pixels copied by the next
  // paint change back to the client's colour.
  Backend().FillScreen(record.window.id, kSentinel);
  System().InvalidateNativeRect(client, {10, 10, 19, 19});
  System().PaintNow(client);
  // 10 to 19 is ten pixels each way, hence 100.
  EXPECT_EQ(CountScreenPixels(record, client.color), 100);
  EXPECT_EQ(CountScreenPixels(record, kSentinel), 400 * 300 - 100);
  // An area beyond the surface is cut to it.
  System().InvalidateNativeRect(client, {395, 295, 1000, 1000});
  System().PaintNow(client);
  // The cut leaves 395 to 399 by 295 to 299, which is 25 pixels, on top of the 100 from the paint
  // before.
  EXPECT_EQ(CountScreenPixels(record, client.color), 125);
}

TEST_F(WindowSystemTest, EmptyPaintRectangleDrawsNothingUnlessPaintAllIsOn) {
  Open();
  System().PaintWindow(client, {});
  EXPECT_EQ(client.paintCount, 0);
  YWindowSystem::PaintAllMode() = 1;
  System().PaintWindow(client, {});
  // The mode is static, so it is switched off straight after the call and does not reach other
  // tests.
  YWindowSystem::PaintAllMode() = 0;
  EXPECT_EQ(client.paintCount, 1);
}

TEST_F(WindowSystemTest, ScreenshotIsOpaqueBackBuffer) {
  Open();
  client.color = 0x40112233;
  YBitmap shot;
  ASSERT_TRUE(System().TakeScreenshot(client, shot));
  EXPECT_EQ(shot.GetWidth(), 400);
  // The client paints with alpha 0x40; the screenshot keeps the colour and sets alpha to 0xFF.
  EXPECT_EQ(shot.GetPixel(7, 9), 0xFF112233u);
  EXPECT_GE(client.paintCount, 2);
  FakeWindowClient windowless;
  EXPECT_FALSE(System().TakeScreenshot(windowless, shot));
  EXPECT_EQ(System().GetWindowDrawer(windowless), nullptr);
}

TEST_F(WindowSystemTest, ScaleFollowsTheSystemDpi) {
  struct Row {
    double dpi;
    bool highDpi;
    double scale;
  };
  // The scale is the DPI divided by 96 and never below 1: 144 gives 1.5, while 72 would give 0.75
  // and is raised to 1.0. Without high DPI it is 1.0 even at 144.
  for (Row row : {Row{144, true, 1.5}, Row{72, true, 1.0}, Row{96, true, 1.0}, Row{144, false, 1.0}}) {
    Backend().SetSystemDpi(row.dpi);
    EXPECT_DOUBLE_EQ(System().GetSystemScale(row.highDpi), row.scale) << row.dpi;
  }
  // A window starts at the system scale of its creation.
  Backend().SetSystemDpi(96);
  Open();
  Backend().SetSystemDpi(144);
  // Without high DPI the scale stays 1.0, so the client hears nothing. The first call with it
  // reports 1.0 to 1.5, and the second finds 1.5 already set and reports no change.
  System().UpdateWindowScale(client, false);
  EXPECT_TRUE(client.scaleChanges.empty());
  System().UpdateWindowScale(client, true);
  System().UpdateWindowScale(client, true);
  ASSERT_EQ(client.scaleChanges.size(), 1u);
  EXPECT_EQ(client.scaleChanges[0], std::make_pair(1.0, 1.5));
}

TEST_F(WindowSystemTest, VanishedHostWindowLeavesAWorkingTopLevelWindow) {
  YWindowDrawer& record = Open({0, 0, 99, 99}, true);
  platform::NativeWindowId host = Backend().AddForeignWindow();
  System().SetHostWindow(client, host);
  EXPECT_EQ(record.host, host);
  Backend().RemoveForeignWindow(host);
  // The loss of the host is taken in by the pump. The record then drops the host's id and sets
  // hostGone, and painting and destroying must still work.
  System().ProcessPendingMessages();
  EXPECT_EQ(record.host, 0u);
  EXPECT_TRUE(record.hostGone);
  System().InvalidateNativeRect(client, {0, 0, 9, 9});
  System().PaintNow(client);
  System().DestroyNativeWindow(client);
  // Embedding into a window that does not exist is ignored.
  Open({0, 0, 99, 99}, true);
  System().SetHostWindow(client, 9999);
  EXPECT_EQ(Backend().Find(System().GetWindowRecord(client)->window.id)->parent, 0u);
}

TEST_F(WindowSystemTest, CapabilitiesOfTheSystem) {
  EXPECT_EQ(System().GetCapabilities(), 3);
  EXPECT_FALSE(System().BeginNativeMove(client));
  EXPECT_EQ(System().GetBaseScale(), 1.0);
}

TEST(WindowSystemThreads, ShowFromAnotherThreadIsPostedToTheGUIThread) {
  FakeWindowClient client;
  HeadlessWindows windows;
  ASSERT_NE(windows.system->CreateNativeWindow(client, {0, 0, 99, 99}, false, false), nullptr);
  platform::NativeWindowId id = windows.system->GetWindowRecord(client)->window.id;
  // The thread has been joined, yet the window is still hidden: the call only queued the request,
  // and the pump on this thread carries it out.
  std::thread([&] { windows.system->ShowNativeWindow(client); }).join();
  EXPECT_FALSE(windows.backend->IsWindowVisible(id));
  windows.system->ProcessPendingMessages();
  EXPECT_TRUE(windows.backend->IsWindowVisible(id));
}

TEST(WindowSystemThreads, MessageRefusedWhileAnotherThreadIsInsideInvalidatesTheWindow) {
  FakeWindowClient client;
  HeadlessWindows windows;
  ASSERT_NE(windows.system->CreateNativeWindow(client, {0, 0, 99, 99}, false, false), nullptr);
  // Handshake between the threads: 1 means the other thread is inside the message loop, 2 lets it
  // leave.
  std::atomic<int> stage{0};
  std::thread inside([&] {
    // Lives until the end of the lambda, so the thread counts as inside for as long as it spins.
    MessageLoopCounter counter(windows.system->GetMessageLoopState(), MessageLoopCounter::kCounting);
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
  });
  while (stage.load() != 1) std::this_thread::yield();
  YWindowDrawer& record = *windows.system->GetWindowRecord(client);
  windows.system->DispatchMessage({YWindowSystem::Message::kPaint, record.window.id, nullptr});
  windows.system->DispatchMessage({YWindowSystem::Message::kClose, record.window.id, nullptr});
  EXPECT_EQ(client.paintCount, 0);
  EXPECT_EQ(client.closeRequests, 0);
  // The refused paint is not lost: the whole client area is marked instead, and the pump paints it
  // once the other thread has left.
  EXPECT_EQ(record.update.GetBounds(), (YRect{0, 0, client.width - 1, client.height - 1}));
  EXPECT_THROW(MessageLoopCounter(windows.system->GetMessageLoopState(), MessageLoopCounter::kChecking), YException);
  stage = 2;
  inside.join();
  windows.system->ProcessPendingMessages();
  EXPECT_EQ(client.paintCount, 1);
}

}  // namespace
