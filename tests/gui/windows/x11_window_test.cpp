#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "X11WindowFixture.h"

namespace x11_window_test {

// Real windows on the X display of the Xvfb stage of ./test.sh; skipped without a display.
namespace {

constexpr std::uint32_t kBackground = 0xFF202020;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Known rectangles on a dark background.
class RectanglesClient : public FakeWindowClient {
 public:
  RectanglesClient() {
    width = 160;
    height = 120;
  }
  void PerformPaintDispatch(YBitmap& backBuffer) override {
    ++paintCount;
    backBuffer.Fill(kBackground);
    YRect red{10, 10, 59, 39};
    YRect green{70, 20, 149, 99};
    YRect blue{0, 110, 159, 119};
    backBuffer.FillRect(red, kRed);
    backBuffer.FillRect(green, kGreen);
    backBuffer.FillRect(blue, kBlue);
  }
};

class X11WindowTest : public X11WindowFixture {
 protected:
  void SetUp() override {
    X11WindowFixture::SetUp();
    client.system = system.get();
  }
  // Pumps until the window was painted after being shown.
  void ShowAndPaint() {
    system->ShowNativeWindow(client);
    for (int round = 0; round < 200 && client.paintCount == 0; ++round) {
      system->ProcessPendingMessages();
      backend->WaitForEvents(10);
    }
    ASSERT_GT(client.paintCount, 0);
  }
  // A host on a connection of its own, with a shown window that holds the client's window.
  struct Embedding {
    std::string error;
    platform::X11WindowBackend host{error};
    platform::NativeWindowId parent = 0;
    platform::NativeWindowId window = 0;
  };
  // Connects the host, shows its window and embeds the client's window in it.
  void EmbedInHost(Embedding& embedding) {
    ASSERT_TRUE(embedding.host.IsConnected()) << embedding.error;
    platform::NativeWindowAttributes attributes;
    attributes.rect = {20, 20, 300, 200};
    embedding.parent = embedding.host.CreateWindow(attributes);
    ASSERT_NE(embedding.parent, 0u);
    embedding.host.ShowWindow(embedding.parent, true);
    ASSERT_NE(system->CreateNativeWindow(client, {0, 0, client.width - 1, client.height - 1}, true, false), nullptr);
    YWindowDrawer* record = system->GetWindowRecord(client);
    ASSERT_NE(record, nullptr);
    system->SetHostWindow(client, embedding.parent);
    embedding.window = record->window.id;
  }
  std::vector<std::uint32_t> Screen() {
    std::vector<std::uint32_t> pixels(std::size_t(client.width * client.height));
    EXPECT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(client)->window.id, pixels.data(), client.width,
                                          client.height));
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000;
    return pixels;
  }
  std::vector<std::uint32_t> Expected() {
    YBitmap expected({client.width, client.height});
    RectanglesClient().PerformPaintDispatch(expected);
    return std::vector<std::uint32_t>(expected.GetPixels(), expected.GetPixels() + std::int64_t{client.width} * client.height);
  }

  RectanglesClient client;
};

TEST_F(X11WindowTest, TopLevelWindowShowsItsRectanglesByBothPaths) {
  ASSERT_NE(system->CreateNativeWindow(client, {40, 40, 199, 159}, false, true), nullptr);
  ShowAndPaint();
  EXPECT_EQ(Screen(), Expected());
  bool shared = backend->IsSharedMemoryUsed();
  RecordProperty("SharedMemory", shared ? "used" : "not available");
  std::printf("shared memory %s\n", shared ? "used" : "not available");
  backend->SetSharedMemoryEnabled(false);
  system->InvalidateNativeRect(client, {0, 0, client.width - 1, client.height - 1});
  system->PaintNow(client);
  EXPECT_EQ(Screen(), Expected()) << "shared memory was " << (shared ? "used" : "not available");
  system->DestroyNativeWindow(client);
}

TEST_F(X11WindowTest, EmbeddedWindowMarksItselfMappedAndOutlivesItsHost) {
  Embedding embedding;
  EmbedInHost(embedding);
  ASSERT_FALSE(HasFailure());
  platform::X11WindowBackend& host = embedding.host;
  const platform::NativeWindowId parent = embedding.parent;
  const platform::NativeWindowId window = embedding.window;
  std::uint32_t version = 9;
  std::uint32_t flags = 9;
  ASSERT_TRUE(backend->ReadEmbedInfo(window, version, flags));
  EXPECT_EQ(version, 0u);
  EXPECT_EQ(flags, 0u);
  ShowAndPaint();
  ASSERT_TRUE(backend->ReadEmbedInfo(window, version, flags));
  EXPECT_EQ(flags, 1u);
  EXPECT_EQ(Screen(), Expected());
  // The host destroys its window, and ours with it.
  host.DestroyWindow(parent);
  YWindowDrawer* record = system->GetWindowRecord(client);
  for (int round = 0; round < 200 && !record->hostGone; ++round) {
    system->ProcessPendingMessages();
    backend->WaitForEvents(10);
  }
  EXPECT_TRUE(record->hostGone);
  system->InvalidateNativeRect(client, {0, 0, 9, 9});
  system->PaintNow(client);
  system->ShowNativeWindow(client);
  system->DestroyNativeWindow(client);
}

// A host that unmaps its own window hides ours without telling it: nothing is painted then, and
// the window paints again once the host shows it.
TEST_F(X11WindowTest, AnEmbeddedWindowPaintsNothingWhileItsHostHidesIt) {
  Embedding embedding;
  EmbedInHost(embedding);
  ASSERT_FALSE(HasFailure());
  platform::X11WindowBackend& host = embedding.host;
  const platform::NativeWindowId parent = embedding.parent;
  const platform::NativeWindowId window = embedding.window;
  ShowAndPaint();
  // The host's requests reach the server on its own connection: wait until ours sees them.
  const auto until = [&](bool unviewable) {
    for (int round = 0; round < 200; ++round) {
      if (backend->IsWindowUnviewable(window) == unviewable) return true;
      host.WaitForEvents(10);
    }
    return false;
  };
  EXPECT_FALSE(backend->IsWindowUnviewable(window));
  host.ShowWindow(parent, false);
  ASSERT_TRUE(until(true));
  const std::int32_t painted = client.paintCount;
  for (int round = 0; round < 5; ++round) {
    system->InvalidateNativeRect(client, {0, 0, 9, 9});
    system->PaintNow(client);
    system->ProcessPendingMessages();
  }
  EXPECT_EQ(client.paintCount, painted);
  host.ShowWindow(parent, true);
  ASSERT_TRUE(until(false));
  system->InvalidateNativeRect(client, {0, 0, 9, 9});
  system->PaintNow(client);
  EXPECT_GT(client.paintCount, painted);
  system->DestroyNativeWindow(client);
  host.DestroyWindow(parent);
}

TEST_F(X11WindowTest, ShowFromAnotherThreadMakesNoXCallThere) {
  ASSERT_NE(system->CreateNativeWindow(client, {0, 0, 99, 99}, false, true), nullptr);
  std::thread([&] { system->ShowNativeWindow(client); }).join();
  EXPECT_FALSE(system->IsWindowVisible(client));
  for (int round = 0; round < 100 && !system->IsWindowVisible(client); ++round) {
    system->ProcessPendingMessages();
    backend->WaitForEvents(10);
  }
  EXPECT_TRUE(system->IsWindowVisible(client));
  system->DestroyNativeWindow(client);
}

// The last user of the display may go on another thread than the one that made it, windows still
// open: the back end ends there rather than waiting for calls it refuses off its thread.
TEST(X11BackendEnd, EndsOnAnotherThreadWithWindowsOpen) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  std::string error;
  auto backend = std::make_unique<platform::X11WindowBackend>(error);
  ASSERT_TRUE(backend->IsConnected()) << error;
  platform::NativeWindowAttributes attributes;
  attributes.rect = {0, 0, 50, 40};
  ASSERT_NE(backend->CreateWindow(attributes), 0u);
  std::thread([&] { backend.reset(); }).join();
  EXPECT_EQ(backend, nullptr);
}

// Two quick focus requests: the server reports the first window's gain and takes it back at
// once. That gain is stale when read and is not reported, so nothing answers it by focusing the
// first window again (two windows doing so hand the focus to and fro for ever).
TEST(X11BackendFocus, AGainTakenBackBeforeItIsReadIsNotReported) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  std::string error;
  platform::X11WindowBackend backend(error);
  ASSERT_TRUE(backend.IsConnected()) << error;
  platform::NativeWindowAttributes attributes;
  attributes.rect = {10, 10, 60, 40};
  const platform::NativeWindowId first = backend.CreateWindow(attributes);
  attributes.rect = {100, 10, 60, 40};
  const platform::NativeWindowId second = backend.CreateWindow(attributes);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  backend.ShowWindow(first, true);
  backend.ShowWindow(second, true);
  const auto drain = [&](int rounds) {
    std::vector<platform::NativeEvent> events;
    platform::NativeEvent event;
    for (int round = 0; round < rounds; ++round) {
      while (backend.NextEvent(event)) events.push_back(event);
      backend.WaitForEvents(10);
    }
    return events;
  };
  for (int round = 0; round < 200 && !(backend.IsWindowVisible(first) && backend.IsWindowVisible(second)); ++round)
    drain(1);
  ASSERT_TRUE(backend.IsWindowVisible(first) && backend.IsWindowVisible(second));
  drain(10);
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(pair);
    backend.ActivateWindow(first, first);
    backend.ActivateWindow(second, second);
    std::vector<platform::NativeWindowId> gains;
    for (const platform::NativeEvent& event : drain(20))
      if (event.kind == platform::NativeEvent::kFocusIn) gains.push_back(event.window);
    EXPECT_EQ(gains, std::vector<platform::NativeWindowId>{second});
  }
  backend.DestroyWindow(second);
  backend.DestroyWindow(first);
  EXPECT_EQ(backend.GetErrorCount(), 0);
}

}  // namespace

}  // namespace x11_window_test
