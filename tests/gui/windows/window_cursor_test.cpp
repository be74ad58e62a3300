/*
 * Checks cursor shapes, mouse capture, activation and pointer warping by calling the window system
 * and reading what the headless backend recorded. The fixture opens one window at 100,50 and
 * clears the backend's log, so a test can compare the log from its own calls on. Image cursors are
 * cached on the YCursorImage they were made from, which ties them to the image and not to the
 * window; several tests count live cursors to follow that. Tests that look at what the client was
 * told process the pending messages first.
 */
#include "InputTestSupport.h"
#include "foundation/system/YException.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YCursorImage.h"
#include "gui/windows/YSystemCursor.h"

namespace {

using Message = YWindowSystem::Message;
using platform::NativeEvent;

class WindowCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.system = windows.system.get();
    client.flags.active = true;
    ASSERT_NE(System().CreateNativeWindow(client, {100, 50, 499, 349}, false, false), nullptr);
    window = System().GetWindowRecord(client)->window.id;
    Backend().ClearLog();
  }
  YWindowSystem& System() { return *windows.system; }
  platform::HeadlessWindowBackend& Backend() { return *windows.backend; }
  std::string Id() const { return std::to_string(window); }
  // A 2 x 2 picture of the four alphas, each colour 0x102030.
  static void Paint(YCursorImage& image, std::uint8_t threshold) {
    image.picture.SetSize({2, 2});
    const std::uint32_t alphas[] = {0, 1, 254, 255};
    // Pixels go row by row, so index 2 lands at 0,1 with alpha 254 and the value 0xFE102030.
    for (int index = 0; index < 4; ++index) image.picture.SetPixel(index % 2, index / 2, alphas[index] << 24 | 0x102030);
    image.alphaThreshold = threshold;
    image.hotSpotX = 1;
    image.hotSpotY = 0;
  }

  InputClient client;
  HeadlessWindows windows;
  platform::NativeWindowId window = 0;
};

TEST_F(WindowCursorTest, KindsShowTheDesktopsShapes) {
  const char* const shapes[16] = {"arrow",   "wait",     "cross",  "ibeam",  "hand",   "no",     "pencil", "arrow",
                                  "arrow",   "sizeall",  "sizenwse", "sizens", "sizewe", "hidden", "pin",   "hand"};
  YCursorImage image;
  Paint(image, 128);
  for (std::int32_t kind = 0; kind < 16; ++kind) {
    Backend().ClearLog();
    // The image never counts for a standard kind.
    System().SetCursorShape(client, &image, kind);
    EXPECT_EQ(Backend().GetLog(), (std::vector<std::string>{"cursor " + Id() + " " + shapes[kind]})) << kind;
  }
  EXPECT_EQ(Backend().GetLiveImageCursorCount(), 0);
  // Without an image another kind leaves the cursor as it is.
  Backend().ClearLog();
  // Kind 20 lies past the 16 standard ones, so it has no desktop shape to fall back on.
  System().SetCursorShape(client, nullptr, 20);
  EXPECT_TRUE(Backend().GetLog().empty());
  // With system cursors off even the standard kinds show the image.
  System().SetSystemCursorsEnabled(false);
  System().SetCursorShape(client, &image, 0);
  EXPECT_EQ(Backend().GetLiveImageCursorCount(), 1);
}

TEST_F(WindowCursorTest, ImageCursorsAreMadeOnceAndKeptOnTheImage) {
  YCursorImage image;
  Paint(image, 255);
  // Three requests show the cursor three times but create it once; the later two find it in
  // attachment slot 3.
  for (int round = 0; round < 3; ++round) System().SetCursorShape(client, &image, 20);
  EXPECT_EQ(Backend().LogEntries("create cursor"), (std::vector<std::string>{"create cursor 1"}));
  EXPECT_EQ(Backend().LogEntries("cursor " + Id()).size(), 3u);
  EXPECT_EQ(image.attachments[3].tag, YSystemCursor::kTag);
  const auto* made = Backend().FindImageCursor(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->hotSpot, (platform::NativePoint{1, 0}));
}

TEST_F(WindowCursorTest, AlphaThresholdDecidesWhichPixelsShow) {
  struct Case {
    std::uint8_t threshold;
    std::vector<std::uint32_t> pixels;
  };
  const std::uint32_t opaque = 0xFF102030;
  // A pixel shows when its alpha reaches the threshold, and then fully opaque; otherwise it
  // becomes 0. At threshold 1 alpha 1 shows and alpha 0 does not, while at threshold 0 even alpha
  // 0 shows.
  const Case cases[] = {
      {0, {opaque, opaque, opaque, opaque}},
      {1, {0, opaque, opaque, opaque}},
      {255, {0, 0, 0, opaque}},
  };
  for (const Case& c : cases) {
    YCursorImage image;
    Paint(image, c.threshold);
    System().SetCursorShape(client, &image, 99);
    auto* cursor = static_cast<YSystemCursor*>(image.attachments[3].object.get());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(Backend().FindImageCursor(cursor->GetCursor())->pixels, c.pixels) << int(c.threshold);
  }
  // Each image gave its cursor back with it.
  EXPECT_EQ(Backend().GetLiveImageCursorCount(), 0);
}

TEST_F(WindowCursorTest, RefusedCursorIsAFailureThatCachesNothing) {
  YCursorImage image;
  Paint(image, 128);
  Backend().FailNextCursorCreation();
  try {
    System().SetCursorShape(client, &image, 20);
    ADD_FAILURE() << "no failure";
  } catch (const YException& failure) {
    EXPECT_EQ(failure.GetMessage(), YString("Could not create system cursor."));
  }
  // A tag of 0 marks a free slot. The failed attempt must leave all of them free, so that the
  // retry below creates a cursor afresh.
  for (const auto& slot : image.attachments) EXPECT_EQ(slot.tag, 0u);
  System().SetCursorShape(client, &image, 20);
  EXPECT_EQ(image.attachments[3].tag, YSystemCursor::kTag);
  // An empty picture makes no cursor either.
  YCursorImage empty;
  EXPECT_THROW(System().SetCursorShape(client, &empty, 20), YException);
}

TEST_F(WindowCursorTest, FullAttachmentTableShowsATemporaryCursorFreedByTheNext) {
  YCursorImage image;
  Paint(image, 128);
  // A foreign tag in each slot leaves no room for caching, so each call makes a new cursor and
  // releases the one before: 1 and 2 go, 3 stays alive.
  for (auto& slot : image.attachments) slot.tag = 0x11111111;
  for (int round = 0; round < 3; ++round) System().SetCursorShape(client, &image, 20);
  EXPECT_EQ(Backend().LogEntries("create cursor").size(), 3u);
  EXPECT_EQ(Backend().LogEntries("destroy cursor"), (std::vector<std::string>{"destroy cursor 1", "destroy cursor 2"}));
  EXPECT_EQ(Backend().GetLiveImageCursorCount(), 1);
}

TEST_F(WindowCursorTest, ACursorRecordReleasesItsHandleOnceAndAnEmptyOneNothing) {
  const std::uint32_t pixels[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  const platform::NativeCursorId made = Backend().CreateImageCursor(pixels, 2, 2, 0, 0);
  ASSERT_NE(made, 0u);
  Backend().ClearLog();
  // Handle 0 means no cursor, so destroying that record must log nothing; the real handle is
  // released once.
  for (const platform::NativeCursorId handle : {platform::NativeCursorId(0), made}) {
    auto record = std::make_unique<YSystemCursor>(System(), handle);
    record.reset();
  }
  EXPECT_EQ(Backend().LogEntries("destroy cursor"), std::vector<std::string>{"destroy cursor " + std::to_string(made)});
  EXPECT_EQ(Backend().GetLiveImageCursorCount(), 0);
}

TEST(WindowCursors, ImageOutlivesTheWindowSystemThatMadeItsCursor) {
  // Declared first and so destroyed last: a cursor record still on the image is released when both
  // window systems are already gone.
  YCursorImage image;
  image.picture.SetSize({1, 1});
  InputClient client;
  {
    HeadlessWindows first;
    ASSERT_NE(first.system->CreateNativeWindow(client, {0, 0, 9, 9}, false, false), nullptr);
    first.system->SetCursorShape(client, &image, 20);
  }
  HeadlessWindows second;
  ASSERT_NE(second.system->CreateNativeWindow(client, {0, 0, 9, 9}, false, false), nullptr);
  // The record left by the first system belongs to a backend that no longer exists, so the second
  // has to make its own cursor and not reuse it.
  second.system->SetCursorShape(client, &image, 20);
  EXPECT_EQ(second.backend->LogEntries("create cursor").size(), 1u);
  EXPECT_EQ(second.backend->GetLiveImageCursorCount(), 1);
}

TEST_F(WindowCursorTest, CaptureIsTheWindowsUntilReleasedOrTakenAway) {
  System().SetMouseCapture(client, true);
  EXPECT_EQ(Backend().GetCaptureWindow(), window);
  // The client is told of the lost capture even when it gave the capture up itself.
  System().SetMouseCapture(client, false);
  EXPECT_EQ(Backend().GetCaptureWindow(), 0u);
  System().ProcessPendingMessages();
  EXPECT_EQ(client.calls, (std::vector<std::string>{"capture lost"}));
  // Without a window nothing happens.
  InputClient stray;
  System().SetMouseCapture(stray, true);
  EXPECT_EQ(Backend().GetCaptureWindow(), 0u);
}

TEST_F(WindowCursorTest, ActivationEndsTheCaptureAndFocusesUnlessAnEmbeddedEditorTakesNoKeys) {
  struct Case {
    bool embedded;
    bool keyboardInput;
    std::string expected;
  };
  platform::NativeWindowId host = Backend().AddForeignWindow();
  const Case cases[] = {
      {false, false, "activate " + Id() + " focus " + Id()},
      {true, true, "activate " + std::to_string(host) + " focus " + Id()},
      {true, false, "activate " + std::to_string(host)},
  };
  for (const Case& c : cases) {
    // When embedded, the host window is activated in place of the client's own, which gets the
    // focus only if plugin keyboard input is enabled.
    System().SetHostWindow(client, c.embedded ? host : 0);
    GetGPUSettings().enablePluginKeyboardInput = c.keyboardInput;
    // Taken before the log is cleared, so the release is the first entry and must come ahead of
    // the activation.
    System().SetMouseCapture(client, true);
    Backend().ClearLog();
    System().ActivateNativeWindow(client);
    EXPECT_EQ(Backend().GetLog(), (std::vector<std::string>{"release capture", c.expected}));
  }
  // The settings are shared, so the changed keyboard flag would otherwise reach later tests.
  ResetGPUSettings();
}

TEST_F(WindowCursorTest, PointerPositionModifiersAndLeaveTracking) {
  Backend().SetPointerPosition({130, 40});
  EXPECT_EQ(System().GetCursorScreenPosition(), (YPoint{130, 40}));
  // This is 130,40 less the window's corner at 100,50; the result may be negative and is not
  // clamped.
  EXPECT_EQ(System().GetCursorWindowPosition(client), (YPoint{30, -10}));
  InputClient stray;
  EXPECT_EQ(System().GetCursorWindowPosition(stray), (YPoint{0, 0}));
  Backend().SetModifiers(0x51);
  EXPECT_EQ(System().GetKeyModifiers(), 0x51);

  // Four leaves give one report: a leave before tracking was asked for is not reported, and a
  // request covers one leave at most.
  Backend().LeaveWindow(window);
  System().TrackMouseLeave(client, false);
  Backend().LeaveWindow(window);
  System().TrackMouseLeave(client, true);
  Backend().LeaveWindow(window);
  Backend().LeaveWindow(window);
  System().ProcessPendingMessages();
  EXPECT_EQ(client.calls, (std::vector<std::string>{"leave"}));
}

TEST_F(WindowCursorTest, WarpMovesOnlyWhenElsewhereAndDropsTheMovesItMade) {
  // The same place as 10,10 in the window, so the warp below succeeds with nothing to move.
  Backend().SetPointerPosition({110, 60});
  EXPECT_TRUE(System().WarpCursor(client, {10, 10}));
  EXPECT_TRUE(Backend().LogEntries("warp").empty());
  NativeEvent motion;
  motion.kind = NativeEvent::kMotion;
  motion.window = window;
  // One move waits in the backend's queue and one among the posted messages. The warp to 95,70 has
  // to drop both but keep the button press queued after them.
  Backend().PostEvent(motion);
  System().PostMessage({Message::kMouseMove, window, nullptr, motion});
  NativeEvent press = motion;
  press.kind = NativeEvent::kButtonDown;
  Backend().PostEvent(press);
  EXPECT_TRUE(System().WarpCursor(client, {-5, 20}));
  EXPECT_EQ(Backend().LogEntries("warp"), (std::vector<std::string>{"warp 95,70"}));
  System().ProcessPendingMessages();
  EXPECT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kLeftDown}));
  InputClient stray;
  EXPECT_TRUE(System().WarpCursor(stray, {0, 0}));
}

}  // namespace
