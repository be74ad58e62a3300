/*
 * Drives a real window with XTest input and checks what reaches the control: clicks, wheel, keys,
 * capture, cursor warps, clipboard text and file drops. The fixture holds the window system under
 * test, while input comes from a second X connection, so events take the whole way through the
 * server. Nothing arrives until the test pumps, which is why the tests inject, pump up to an
 * expected count and then compare. Where another client has to wait for an answer from this one,
 * it runs on a thread of its own while the test's thread goes on pumping.
 */
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "InputTestSupport.h"
#include "foundation/system/YException.h"
#include "foundation/text/YUTF8Codec.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/YCursorImage.h"
#include "gui/windows/YWindows.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/StringPrinting.h"
#include "support/MessagePumping.h"
#include "support/TemporaryFolder.h"

// Real input from XTest on the X display of the Xvfb stage (no window manager there, so windows
// sit where they are put); skipped without a display.
namespace {

using platform::NativeEvent;
using platform::X11WindowBackend;

// A server whose last client leaves resets itself and refuses connections meanwhile: one
// connection stays open for the whole run.
class KeepDisplayOpen : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY") != nullptr) connection = std::make_unique<platform::X11TestInput>();
  }
  void TearDown() override { connection.reset(); }

 private:
  std::unique_ptr<platform::X11TestInput> connection;
};
// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const auto* const keepDisplayOpen = ::testing::AddGlobalTestEnvironment(new KeepDisplayOpen);

// The window's top left corner on the screen. Input is injected in screen coordinates and events
// arrive relative to the window: a pointer at 130 is reported as x 30.
constexpr int kLeft = 100;
constexpr int kTop = 100;

class X11InputTest : public ::testing::Test {
 protected:
  // Builds the settings path, module, backend and window system in that order, then shows the
  // window and clears the events this caused, so that each test starts from an empty record.
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    module = std::make_unique<YWindowsModule>();
    std::string error;
    auto owned = std::make_unique<X11WindowBackend>(error);
    ASSERT_TRUE(owned->IsConnected()) << error;
    // Ownership moves on to the window system and from there to the module; the fixture keeps
    // plain pointers that are valid only while the module lives.
    backend = owned.get();
    auto windowSystem = std::make_unique<YWindowSystem>(std::move(owned));
    system = windowSystem.get();
    module->InitializeGUI(std::move(windowSystem));
    client.system = system;
    client.flags.active = true;
    client.width = 200;
    client.height = 150;
    // The rectangle includes its last pixel, so this is the 200 by 150 set on the client above.
    ASSERT_NE(system->CreateNativeWindow(client, {kLeft, kTop, kLeft + 199, kTop + 149}, false, true), nullptr);
    window = system->GetWindowRecord(client)->window.id;
    system->ShowNativeWindow(client);
    // Input sent before the first paint could reach a window that is not yet on the screen.
    PumpUntil([&] { return client.paintCount > 0; });
    // Away from anything that came before.
    input.MovePointer(kLeft + 100, kTop + 75);
    Pump(100);
    client.Forget();
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when no window system was made.
    if (system != nullptr) {
      system->DestroyNativeWindow(client);
      // Every test thereby also fails on an X error counted while it ran.
      EXPECT_EQ(backend->GetErrorCount(), 0);
    }
    // The backend and system pointers dangle from here on. The settings path is cleared only after
    // the module is gone, the reverse of SetUp.
    module.reset();
    YWindows::SetGPUSettingsPath("");
  }
  template <class Done>
  bool PumpUntil(Done done, int milliseconds = 2000) {
    return PumpMessagesUntil(*system, done, milliseconds);
  }
  // The condition is never met, so this pumps for the whole time; it serves where a test waits to
  // see that nothing comes.
  void Pump(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
  }
  // Pumps until the control had that many events.
  void Expect(std::size_t count) {
    // A timeout is not reported here; the caller's comparison finds the missing events. The
    // further 30 ms let surplus events arrive, so that an exact comparison catches those too.
    PumpUntil([&] { return client.events.size() >= count; });
    Pump(30);
  }

  platform::X11TestInput input;
  TemporaryFolder folder;
  std::unique_ptr<YWindowsModule> module;
  X11WindowBackend* backend = nullptr;
  YWindowSystem* system = nullptr;
  InputClient client;
  platform::NativeWindowId window = 0;
};

TEST_F(X11InputTest, ClicksMovesAndTheWheelReachTheControl) {
  struct Step {
    // X numbers the buttons 1 left, 2 middle and 3 right.
    unsigned int button;
    std::vector<std::int32_t> types;
    std::uint8_t pressModifiers;
  };
  const Step steps[] = {
      {1, {YInputEvent::kLeftDown, YInputEvent::kLeftUp}, 0x01},
      {3, {YInputEvent::kRightDown, YInputEvent::kRightUp}, 0x04},
      {2, {YInputEvent::kMiddleDown, YInputEvent::kMiddleUp}, 0x02},
  };
  // Raised before use, so the presses fall at x 70, 110 and 150.
  int x = 30;
  for (const Step& step : steps) {
    // Far from the last press: no double click.
    x += 40;
    client.Forget();
    input.MovePointer(kLeft + x, kTop + 40);
    Expect(1);
    ASSERT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kMouseMove}));
    EXPECT_EQ(client.events[0].x, x);
    EXPECT_EQ(client.events[0].y, 40);
    client.Forget();
    input.Click(step.button);
    Expect(2);
    ASSERT_EQ(client.Types(), step.types);
    EXPECT_EQ(client.events[0].modifiers, step.pressModifiers);
    // The modifiers give the state after the event: a press already includes its own button, a
    // release no longer does.
    EXPECT_EQ(client.events[1].modifiers, 0);
    EXPECT_EQ(client.events[0].x, x);
    EXPECT_EQ(client.events[1].y, 40);
  }
  client.Forget();
  input.MovePointer(kLeft + 10, kTop + 10);
  Expect(1);
  client.Forget();
  // X reports the wheel as buttons: 4 is one notch up, 5 one notch down, giving a delta of 120 and
  // -120.
  input.Click(4);
  input.Click(5);
  // Buttons 6 and 7 turn no wheel.
  input.Click(6);
  // Waits for the two wheel events; one from button 6 would turn up as a third in the comparison.
  Expect(2);
  ASSERT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kWheel, YInputEvent::kWheel}));
  EXPECT_EQ(client.events[0].wheelDelta, 120);
  EXPECT_EQ(client.events[1].wheelDelta, -120);
  EXPECT_EQ(client.events[0].x, 10);
  EXPECT_EQ(client.events[0].y, 10);
}

TEST_F(X11InputTest, SecondQuickPressIsADoubleClickAndUnhandledAlsoAPress) {
  input.MovePointer(kLeft + 50, kTop + 50);
  Expect(1);
  client.Forget();
  input.Click(1, 2);
  // Two clicks give five events, not four: the second press comes as a double click and, left
  // unhandled, again as an ordinary press.
  Expect(5);
  EXPECT_EQ(client.Types(),
            (std::vector<std::int32_t>{YInputEvent::kLeftDown, YInputEvent::kLeftUp, YInputEvent::kLeftDoubleClick,
                                       YInputEvent::kLeftDown, YInputEvent::kLeftUp}));
}

TEST_F(X11InputTest, KeysGiveVirtualKeysAndCharacters) {
  client.handled = {YInputEvent::kKeyDown, YInputEvent::kKeyUp, YInputEvent::kCharacter};
  input.MovePointer(kLeft + 50, kTop + 50);
  Expect(1);
  client.Forget();
  input.Key("a", true);
  input.Key("a", false);
  input.Key("Shift_L", true);
  // Three events for the letter (down, character, up) and one for Shift going down.
  Expect(4);
  // The modifiers are those the key came with.
  input.Key("a", true);
  // The shifted letter adds its key down and its character, 4 + 2. The remaining six key changes
  // below give no characters and bring the count to 12.
  Expect(6);
  input.Key("a", false);
  input.Key("Shift_L", false);
  input.Key("F1", true);
  input.Key("F1", false);
  input.Key("Left", true);
  input.Key("Left", false);
  Expect(12);
  struct Seen {
    std::int32_t type;
    std::int32_t key;
    std::uint16_t character;
  };
  // Keys are virtual key numbers: 16 for Shift, 112 for F1, 37 for Left. The letter key is 'A'
  // with or without Shift; only the character event tells the two apart.
  std::vector<Seen> expected = {
      {YInputEvent::kKeyDown, 'A', 0},   {YInputEvent::kCharacter, 'a', 'a'}, {YInputEvent::kKeyUp, 'A', 0},
      {YInputEvent::kKeyDown, 16, 0},    {YInputEvent::kKeyDown, 'A', 0},     {YInputEvent::kCharacter, 'A', 'A'},
      {YInputEvent::kKeyUp, 'A', 0},     {YInputEvent::kKeyUp, 16, 0},        {YInputEvent::kKeyDown, 112, 0},
      {YInputEvent::kKeyUp, 112, 0},     {YInputEvent::kKeyDown, 37, 0},      {YInputEvent::kKeyUp, 37, 0},
  };
  // Stops here on a wrong count, as the loop indexes both lists.
  ASSERT_EQ(client.events.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(client.events[index].type, expected[index].type) << index;
    EXPECT_EQ(client.events[index].key, expected[index].key) << index;
    EXPECT_EQ(client.events[index].character, expected[index].character) << index;
    // Key events carry the pointer's position as well.
    EXPECT_EQ(client.events[index].x, 50) << index;
  }
  // Event 4 is the letter pressed while Shift is held; 0x40 is the bit for Shift.
  EXPECT_EQ(client.events[4].modifiers & 0x40, 0x40);
}

// Ctrl held on a click and let go before the click is handled: the click, what its handler reads
// and what it posts still hold Ctrl, while the keyboard holds nothing by then. A modifier key's
// own press and release carry the state they make.
TEST_F(X11InputTest, AClickKeepsTheKeysHeldOnItWhenTheyAreLetGoBeforeItIsHandled) {
  HeldKeysProbe probe(*system);
  // Runs while a click is being dispatched, which is the moment whose modifiers are in question.
  client.onDispatch = [&](const YInputEvent& event) {
    if (event.type == YInputEvent::kLeftDown || event.type == YInputEvent::kLeftUp) probe.ReadAndPost();
  };
  input.MovePointer(kLeft + 60, kTop + 60);
  Expect(1);
  client.Forget();
  input.Key("Control_L", true);
  input.Click(1);
  input.Key("Control_L", false);
  // Nothing has been pumped since the first key, so by now all four changes are made at the server
  // and the click is still unhandled.
  input.Sync();
  // Asked outside any event, the system gives the present keyboard state, with Ctrl already up.
  EXPECT_EQ(system->GetKeyModifiers() & 0x10, 0);
  PumpUntil([&] { return probe.readWhenPosted.size() >= 2; });
  GlobalEventQueue().ExecuteAll();
  // The client outlives the probe that the handler refers to, so the handler must go before this
  // test returns.
  client.onDispatch = nullptr;
  std::vector<YInputEvent> clicks;
  std::vector<YInputEvent> keys;
  for (const YInputEvent& event : client.events) {
    if (event.type == YInputEvent::kLeftDown || event.type == YInputEvent::kLeftUp) clicks.push_back(event);
    if (event.type == YInputEvent::kKeyDown || event.type == YInputEvent::kKeyUp) keys.push_back(event);
  }
  ASSERT_EQ(clicks.size(), 2u);
  // 0x10 is Ctrl and 0x01 the left button: the press has both, the release only Ctrl.
  EXPECT_EQ(clicks[0].modifiers, 0x11);
  EXPECT_EQ(clicks[1].modifiers, 0x10);
  EXPECT_EQ(probe.read, (std::vector<std::uint8_t>{0x11, 0x10}));
  EXPECT_EQ(probe.readWhenPosted, (std::vector<std::uint8_t>{0x11, 0x10}));
  EXPECT_EQ(system->GetKeyModifiers() & 0x10, 0);
  // Ctrl's own press holds Ctrl, its release no longer does.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].modifiers, 0x10);
  EXPECT_EQ(keys[1].modifiers, 0);
}

TEST_F(X11InputTest, DragThatLeavesTheWindowHoldsTheGrabUntilTheButtonIsReleased) {
  input.MovePointer(kLeft + 20, kTop + 20);
  input.Button(1, true);
  // One event for the move and one for the press.
  Expect(2);
  // The control takes the capture when pressed.
  system->SetMouseCapture(client, true);
  EXPECT_TRUE(backend->IsPointerGrabbed());
  // The grab is a real one at the server: another connection cannot take the pointer while it
  // lasts.
  EXPECT_FALSE(input.TryGrabPointer());
  client.Forget();
  input.MovePointer(kLeft - 30, kTop - 40);
  Expect(1);
  ASSERT_EQ(client.Types(), (std::vector<std::int32_t>{YInputEvent::kMouseMove}));
  // Positions outside the window stay relative to it: screen x 70 less the window's 100 is -30.
  EXPECT_EQ(client.events[0].x, -30);
  EXPECT_EQ(client.events[0].y, -40);
  EXPECT_EQ(client.events[0].modifiers, 0x01);
  input.Button(1, false);
  Expect(2);
  ASSERT_EQ(client.events.size(), 2u);
  EXPECT_EQ(client.events[1].type, YInputEvent::kLeftUp);
  EXPECT_EQ(client.events[1].x, -30);
  // The grab ended with the button; the framework's capture lasts until it lets go.
  EXPECT_FALSE(backend->IsPointerGrabbed());
  // Free for others again, although the control still has its capture.
  EXPECT_TRUE(input.TryGrabPointer());
  EXPECT_TRUE(client.calls.empty());
  system->SetMouseCapture(client, false);
  // The control is told of the loss through the message loop, so it must be pumped first.
  PumpUntil([&] { return !client.calls.empty(); });
  EXPECT_EQ(client.calls, (std::vector<std::string>{"capture lost"}));
}

TEST_F(X11InputTest, WarpMovesThePointerAndItsMotionNeverArrives) {
  input.MovePointer(kLeft + 5, kTop + 5);
  Expect(1);
  client.Forget();
  EXPECT_TRUE(system->WarpCursor(client, {60, 70}));
  EXPECT_EQ(system->GetCursorScreenPosition(), (YPoint{kLeft + 60, kTop + 70}));
  EXPECT_EQ(system->GetCursorWindowPosition(client), (YPoint{60, 70}));
  // A warp to where the pointer already is succeeds as well.
  EXPECT_TRUE(system->WarpCursor(client, {60, 70}));
  // Waits the full time, since the check is that no event comes.
  Pump(100);
  EXPECT_TRUE(client.events.empty());
}

TEST_F(X11InputTest, CursorsOfEveryKindAndFromImagesAreAccepted) {
  for (std::int32_t kind = 0; kind < 16; ++kind) system->SetCursorShape(client, nullptr, kind);
  YCursorImage image;
  image.picture.SetSize({16, 16});
  image.picture.Fill(0x80FF0000);
  image.hotSpotX = 8;
  image.hotSpotY = 8;
  system->SetCursorShape(client, &image, 20);
  // The same image again, now carrying what the first call may have left in its attachments.
  system->SetCursorShape(client, &image, 20);
  EXPECT_NE(image.attachments[3].object, nullptr);
  // Lets errors from the cursor requests come in, so that TearDown's error count includes them.
  Pump(20);
}

// Another client on its own thread, serving its events while the test's thread waits.
class OtherClient {
 public:
  OtherClient() {
    // The connection is opened on the thread that uses it, because a backend refuses calls from
    // other threads.
    thread = std::thread([this] {
      std::string error;
      X11WindowBackend other(error);
      while (!stop) {
        std::function<void(X11WindowBackend&)> job;
        {
          std::lock_guard<std::mutex> hold(lock);
          // Swapping empties the pending job, so it runs once, and lets it run outside the lock.
          job.swap(pendingJob);
        }
        if (job) {
          job(other);
          // Set after the job has returned, so whoever sees it may read the results the job wrote.
          done = true;
        }
        platform::NativeEvent event;
        while (other.NextEvent(event)) {
          if (event.kind == NativeEvent::kKeyDown) keyDowns.push_back(event.keyCode);
        }
        // A bounded wait, so that a new job or the stop flag is noticed without any X event.
        other.WaitForEvents(5);
      }
    });
  }
  // The thread must be joined before the members it uses are destroyed.
  ~OtherClient() {
    stop = true;
    thread.join();
  }
  // Runs the job on the other client's thread; the caller pumps its own loop meanwhile.
  void Start(std::function<void(X11WindowBackend&)> job) {
    // Cleared before the job is handed over; the other way round, a quick job's result could be
    // wiped out and the caller would wait in vain. Start one job at a time: a job not yet taken
    // would be replaced.
    done = false;
    std::lock_guard<std::mutex> hold(lock);
    pendingJob = std::move(job);
  }
  std::atomic<bool> done{false};
  std::vector<std::int32_t> keyDowns;

 private:
  std::mutex lock;
  std::function<void(X11WindowBackend&)> pendingJob;
  std::atomic<bool> stop{false};
  std::thread thread;
};

TEST_F(X11InputTest, ClipboardTextGoesBothWaysBetweenClients) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
  // one.
  const std::string ours = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
  CopyTextToClipboard(DecodeUTF8(reinterpret_cast<const std::uint8_t*>(ours.data()), std::int64_t(ours.size()), true));
  // This read blocks the very thread that would have to answer it, so it comes back empty.
  EXPECT_EQ(input.ReadClipboardTargets().size(), 0u) << "read while nobody serves";
  OtherClient other;
  std::string utf8, latin1;
  platform::ClipboardStatus statuses[2] = {};
  other.Start([&](X11WindowBackend& backend) {
    statuses[0] = backend.GetClipboardText(platform::ClipboardForm::kUTF8, utf8);
    statuses[1] = backend.GetClipboardText(platform::ClipboardForm::kLatin1, latin1);
  });
  // The jobs hold references to locals of this test, so each must have finished before those
  // change or go away.
  ASSERT_TRUE(PumpUntil([&] { return other.done.load(); }));
  EXPECT_EQ(statuses[0], platform::ClipboardStatus::kOk);
  EXPECT_EQ(statuses[1], platform::ClipboardStatus::kOk);
  EXPECT_EQ(utf8, ours);
  // The umlaut and the sharp s have Latin-1 codes, FC and DF; the euro sign has none and becomes a
  // question mark.
  EXPECT_EQ(latin1, "Gr\xFC\xDF" "e ?");

  // Theirs, small, large in pieces, and beyond what we read.
  const std::string small = "from the other client \xE2\x9C\x93";
  const std::string large(300000, 'x');
  // One byte more than 16 MiB.
  const std::string huge((std::size_t{16} << 20) + 1, 'y');
  for (const std::string* text : {&small, &large, &huge}) {
    other.Start([&](X11WindowBackend& backend) { backend.SetClipboardText(*text); });
    ASSERT_TRUE(PumpUntil([&] { return other.done.load(); }));
    if (text == &huge) {
      try {
        GetClipboardText();
        ADD_FAILURE() << "read beyond the limit";
      } catch (const YException& failure) {
        // Only the first 34 characters are compared, the fixed sentence; what follows it is left
        // open.
        EXPECT_EQ(Printable(failure.GetMessage()).substr(0, 34), "Error accessing system clipboard. ");
      }
      continue;
    }
    YBuffer read = ConvertToUTF8(GetClipboardText(), false);
    // Compared without printing a text of 300000 bytes.
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(read.GetData()), std::size_t(read.GetSize())) == *text)
        << "read " << read.GetSize() << " bytes of " << text->size();
  }
}

TEST_F(X11InputTest, ClipboardOfAnOwnerWithoutTextOrWithoutAnswerHoldsNoData) {
  // First an owner that answers without offering text, then one that does not answer at all.
  for (bool answer : {true, false}) {
    std::atomic<bool> holding{false};
    std::thread owner([&] {
      platform::X11TestInput other;
      // Set before the clipboard is taken, so it only says that the connection is up; the pumping
      // that follows gives the owner time to take it.
      holding = true;
      other.HoldClipboardWithoutText(1500, answer);
    });
    while (!holding) std::this_thread::yield();
    Pump(100);
    auto start = std::chrono::steady_clock::now();
    try {
      GetClipboardText();
      ADD_FAILURE() << "text read";
    } catch (const YException& failure) {
      EXPECT_EQ(Printable(failure.GetMessage()).substr(0, 30), "No data present in clipboard. ") << answer;
    }
    // Both forms asked for, each waiting at most 500 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
    owner.join();
  }
}

// Another client's text in pieces: refused once announced beyond what we read, or once its
// pieces grow past that, and never given cut short; a piece refused is left alone, so that the
// owner is not asked for more.
TEST_F(X11InputTest, ClipboardTextInPiecesBeyondTheLimitOrCutShortGivesNoText) {
  using platform::ClipboardStatus;
  constexpr int kPiece = 64 * 1024;
  // With a limit of 16 MiB this is 256 pieces.
  const int piecesInLimit = int(platform::kClipboardReadLimit / kPiece);
  struct Case {
    const char* name;
    unsigned long announced;
    int pieces;
    bool ends;
    ClipboardStatus status;
    // The first request comes with the announcement taken, then one with each piece taken.
    int asked;
  };
  // Within the limit: one request for the announcement, three for the pieces and one for the empty
  // piece that ends the text, 5 in all. Cut short: the announcement and two pieces, 3. Growing
  // beyond: the announcement and the pieces that fit, while the next one is left untaken.
  // Announced beyond: not even the announcement is taken.
  const Case cases[] = {
      {"within the limit", 3 * kPiece, 3, true, ClipboardStatus::kOk, 5},
      {"announced beyond", platform::kClipboardReadLimit + 1, piecesInLimit + 1, true,
       ClipboardStatus::kAccessFailed, 0},
      {"growing beyond", 1000, piecesInLimit + 2, true, ClipboardStatus::kAccessFailed, piecesInLimit + 1},
      {"cut short", 3 * kPiece, 2, false, ClipboardStatus::kNoData, 3},
  };
  for (const Case& c : cases) {
    platform::X11TestInput owner;
    // Taken before the serving thread starts, so the read below finds this owner and not an
    // earlier one.
    owner.TakeClipboard();
    std::atomic<bool> stop{false};
    int asked = -1;
    std::thread serving([&] { asked = owner.ServeTextInPieces(c.announced, c.pieces, c.ends, stop); });
    // Filled beforehand to show that a failed read empties the string instead of leaving old text
    // in it.
    std::string bytes = "left from before";
    const ClipboardStatus status = backend->GetClipboardText(platform::ClipboardForm::kUTF8, bytes);
    // The backend's last requests must have reached the server before the owner is told to stop,
    // or its count could come out short.
    XSync(backend->GetDisplay(), False);
    stop = true;
    // The count is a plain int written by the thread, so it is read only after the join.
    serving.join();
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
    const std::string expected = c.status == ClipboardStatus::kOk ? std::string(3 * kPiece, 'z') : std::string();
    EXPECT_TRUE(bytes == expected) << c.name << ": " << bytes.size() << " bytes";
  }
}

// Our text in pieces to a client that takes one piece and then waits, or leaves: the transfer
// ends rather than waiting for it for ever.
TEST_F(X11InputTest, ClipboardTransferInPiecesThatTheRequestorGaveUpEnds) {
  ASSERT_EQ(backend->SetClipboardText(std::string(300000, 'x')), platform::ClipboardStatus::kOk);
  for (bool leaves : {false, true}) {
    auto reader = std::make_unique<platform::X11TestInput>();
    // The value -2 stands for still reading.
    std::atomic<long> taken{-2};
    std::thread reading([&] { taken = reader->ReadClipboardPieces(1); });
    // Our side hands out the text only while pumped, so the reader needs a thread of its own.
    PumpUntil([&] { return taken != -2; });
    reading.join();
    // The reader took one piece of 64 KiB out of 300000 bytes, so the transfer must still be open.
    EXPECT_EQ(taken, 64 * 1024) << leaves;
    EXPECT_EQ(backend->GetOpenTransferCount(), 1u) << leaves;
    // Closes the reader's connection; in the other round it stays open and merely asks for nothing
    // more.
    if (leaves) reader.reset();
    EXPECT_TRUE(PumpUntil([&] { return backend->GetOpenTransferCount() == 0; }, 4000)) << leaves;
    // Losing the requestor in the middle of a transfer must not count as an X error.
    EXPECT_EQ(backend->GetErrorCount(), 0) << leaves;
  }
}

TEST_F(X11InputTest, ClipboardOffersItsTargets) {
  CopyTextToClipboard("x");
  std::vector<std::string> targets;
  // Asks from another thread, as the answer comes from the pumping below.
  std::thread reader([&] { targets = platform::X11TestInput().ReadClipboardTargets(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (targets.empty() && std::chrono::steady_clock::now() < deadline) Pump(10);
  reader.join();
  EXPECT_EQ(targets, (std::vector<std::string>{"TARGETS", "UTF8_STRING", "STRING"}));
}

TEST_F(X11InputTest, OnlyAWindowThatTakesFilesAnnouncesDropsAfterItsNextPaint) {
  // Painted without the flag: drag sources see a window that takes nothing.
  EXPECT_EQ(input.GetDropVersion(window), 0);
  EXPECT_FALSE(platform::X11TestInput().DropFiles(window, "file:///tmp/a.wav\r\n"));
  client.flags.acceptFiles = true;
  system->InvalidateNativeRect(client, {0, 0, 199, 149});
  // The flag alone changes nothing at the server; the announcement follows with the paint that the
  // invalidation brings about. 5 is the drag and drop protocol version announced, 0 means none.
  EXPECT_TRUE(PumpUntil([&] { return input.GetDropVersion(window) == 5; }));
  client.flags.acceptFiles = false;
  system->InvalidateNativeRect(client, {0, 0, 199, 149});
  EXPECT_TRUE(PumpUntil([&] { return input.GetDropVersion(window) == 0; }));
  EXPECT_TRUE(client.dropped.empty());
}

TEST_F(X11InputTest, DroppedFileListReachesTheControlAsLocalPathsInOrder) {
  client.flags.acceptFiles = true;
  system->InvalidateNativeRect(client, {0, 0, 199, 149});
  ASSERT_TRUE(PumpUntil([&] { return input.GetDropVersion(window) == 5; }));
  const std::string longName(5000, 'n');
  // Four entries, of which the http one is not a local file and is passed over, leaving three
  // paths.
  const std::string list = "file:///tmp/b%20c.wav\r\nhttp://example.com/x.wav\r\nfile:///tmp/" + longName +
                           "\r\nfile:///tmp/caf%C3%A9.wav\r\n";
  std::atomic<int> taken{-1};
  // The source waits for the window's answers, so it runs beside the pumping; -1 means that it is
  // not done yet.
  std::thread source([&] { taken = platform::X11TestInput().DropFiles(window, list) ? 1 : 0; });
  PumpUntil([&] { return taken.load() >= 0; });
  source.join();
  EXPECT_EQ(taken.load(), 1);
  ASSERT_EQ(client.dropped.size(), 3u);
  EXPECT_EQ(Printable(client.dropped[0]), "/tmp/b c.wav");
  // Five characters of "/tmp/" and the 5000 of the name: long paths are not cut.
  EXPECT_EQ(client.dropped[1].GetLength(), 5005);
  // The two escaped bytes C3 A9 become one character: 5 for the folder, 4 for the name, 4 for the
  // extension. It sits at index 8, after "/tmp/caf".
  EXPECT_EQ(client.dropped[2].GetLength(), 13);
  EXPECT_EQ(client.dropped[2][8], u'\u00E9');
  // A list without local files is refused.
  client.dropped.clear();
  taken = -1;
  std::thread refused([&] { taken = platform::X11TestInput().DropFiles(window, "https://example.com/a\r\n") ? 1 : 0; });
  PumpUntil([&] { return taken.load() >= 0; });
  refused.join();
  EXPECT_EQ(taken.load(), 0);
  EXPECT_TRUE(client.dropped.empty());
}

TEST_F(X11InputTest, UnhandledKeysOfAnEmbeddedEditorGoToTheHostsWindow) {
  // The host is a separate client, as in a real embedding, and is declared first so that its
  // window outlives the editor's.
  OtherClient host;
  std::atomic<platform::NativeWindowId> parent{0};
  host.Start([&](X11WindowBackend& backend) {
    platform::NativeWindowAttributes attributes;
    attributes.rect = {400, 300, 300, 200};
    platform::NativeWindowId id = backend.CreateWindow(attributes);
    backend.ShowWindow(id, true);
    parent = id;
  });
  // The parent's id may be read only once the job is done.
  ASSERT_TRUE(PumpUntil([&] { return host.done.load(); }));
  InputClient editor;
  editor.system = system;
  editor.flags.active = true;
  ASSERT_NE(system->CreateNativeWindow(editor, {0, 0, 99, 99}, true, false), nullptr);
  // The host window is set before the editor is shown, so that it appears inside its parent.
  system->SetHostWindow(editor, parent);
  system->ShowNativeWindow(editor);
  Pump(100);
  // 30 pixels into the host's window at 400,300, and so over the editor, which covers its first
  // 100 by 100.
  input.MovePointer(430, 330);
  input.Key("space", true);
  input.Key("space", false);
  PumpUntil([&] { return !host.keyDowns.empty(); });
  // 32 is the space key; its press arrives at the host exactly once.
  EXPECT_EQ(host.keyDowns, (std::vector<std::int32_t>{32}));
  // The editor is a local of this test, so its window must go before it does.
  system->DestroyNativeWindow(editor);
}

}  // namespace
