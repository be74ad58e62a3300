#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProductHarness.h"
#include "host/vst3/RecordingRunLoop.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst2/VST2Records.h"
#include "platform/vst3/VST3View.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/TemporaryFolder.h"
#include "support/X11HostWindow.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __lsan_do_recoverable_leak_check();
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The released library's editor opened and closed many times in one process, on a real X server,
// as a host on its GUI thread does: afterwards the server holds no more of the process's windows,
// the process no more shared-memory segments, descriptors or heap than before, and every Xlib call
// came from the thread that opened the editor.
//
// The calls are seen through definitions of a few central Xlib entries in this program, which the
// library's calls bind to before libX11's own; each passes the call on to libX11.

struct _XDisplay;
struct _XGC;
struct _XImage;

namespace {

std::atomic<pid_t> guiThread{0};
std::atomic<std::int32_t> callsOffThread{0};
std::atomic<const char*> firstOffThread{nullptr};
std::atomic<std::int32_t> imagesPut{0};

void Record(const char* name) {
  const pid_t expected = guiThread.load();
  if (expected == 0 || gettid() == expected) return;
  if (callsOffThread.fetch_add(1) == 0) firstOffThread = name;
}

template <class Function>
Function Next(const char* name) {
  auto* next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  if (next == nullptr) std::abort();
  return next;
}

}  // namespace

extern "C" {

int XFlush(_XDisplay* display) {
  static const auto next = Next<int (*)(_XDisplay*)>("XFlush");
  Record("XFlush");
  return next(display);
}

int XSync(_XDisplay* display, int discard) {
  static const auto next = Next<int (*)(_XDisplay*, int)>("XSync");
  Record("XSync");
  return next(display, discard);
}

int XPending(_XDisplay* display) {
  static const auto next = Next<int (*)(_XDisplay*)>("XPending");
  Record("XPending");
  return next(display);
}

int XEventsQueued(_XDisplay* display, int mode) {
  static const auto next = Next<int (*)(_XDisplay*, int)>("XEventsQueued");
  Record("XEventsQueued");
  return next(display, mode);
}

int XNextEvent(_XDisplay* display, void* event) {
  static const auto next = Next<int (*)(_XDisplay*, void*)>("XNextEvent");
  Record("XNextEvent");
  return next(display, event);
}

int XPutImage(_XDisplay* display, unsigned long drawable, _XGC* gc, _XImage* image, int sourceX, int sourceY,
              int x, int y, unsigned int width, unsigned int height) {
  static const auto next =
      Next<int (*)(_XDisplay*, unsigned long, _XGC*, _XImage*, int, int, int, int, unsigned int, unsigned int)>(
          "XPutImage");
  Record("XPutImage");
  ++imagesPut;
  return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height);
}

int XShmPutImage(_XDisplay* display, unsigned long drawable, _XGC* gc, _XImage* image, int sourceX, int sourceY,
                 int x, int y, unsigned int width, unsigned int height, int sendEvent) {
  static const auto next = Next<int (*)(_XDisplay*, unsigned long, _XGC*, _XImage*, int, int, int, int,
                                        unsigned int, unsigned int, int)>("XShmPutImage");
  Record("XShmPutImage");
  ++imagesPut;
  return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height, sendEvent);
}

_XDisplay* XOpenDisplay(const char* name) {
  static const auto next = Next<_XDisplay* (*)(const char*)>("XOpenDisplay");
  Record("XOpenDisplay");
  return next(name);
}

int XCloseDisplay(_XDisplay* display) {
  static const auto next = Next<int (*)(_XDisplay*)>("XCloseDisplay");
  Record("XCloseDisplay");
  return next(display);
}

}  // extern "C"

namespace {

constexpr int kRounds = 20;
// The openings whose caches (font glyphs, style images) may still fill; after them an opening
// keeps nothing, short of the allocator's own noise.
constexpr int kWarmRounds = 5;
constexpr double kHeapSlack = 16 * 1024;

// The shared-memory segments this process made that still exist (a segment marked for removal is
// listed until both sides let go of it).
int SharedSegmentsOfThisProcess() {
  std::ifstream table("/proc/sysvipc/shm");
  std::string line;
  std::getline(table, line);
  int count = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    long key = 0, id = 0, size = 0, creator = 0;
    std::string permissions;
    fields >> key >> id >> permissions >> size >> creator;
    if (creator == getpid()) ++count;
  }
  return count;
}

// The heap in use: the sanitizer's own count under it, whose freed blocks are not counted while
// quarantined.
double HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return double(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 counts = mallinfo2();
  return double(counts.uordblks + counts.hblkhd);
#endif
}

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

struct Counts {
  int windows = 0, segments = 0, descriptors = 0;
};

// What one life found, in the order the child sends it.
enum Figure {
  // While the editor showed: that the counts see what it makes.
  kWindowsShown, kSegmentsShown,
  // The openings after the first against the first: nothing piles up.
  kWindowsGrown, kSegmentsGrown, kDescriptorsGrown,
  // The heap after the last opening against after the warm-up ones, in bytes.
  kHeapGrown,
  // After the instance ended, against before the library was loaded; the descriptors after it was
  // unloaded (the process's one window-system connection lives with the editors' instances).
  kWindowsLeft, kSegmentsLeft, kDescriptorsLeft,
  kOffThread, kImages, kEmbedded, kLeaks, kLeaksAfterUnload, kFigureCount
};

// The most windows and segments seen while an editor showed.
Counts mostWhileShown;

Counts CountNow(platform::X11TestInput& server) {
  return {server.CountWindows(), SharedSegmentsOfThisProcess(), OpenDescriptors()};
}

// Until the editor's window is embedded and painted, or about three seconds.
bool ShowsPainted(platform::X11TestInput& server, platform::NativeWindowId parent, const std::function<void()>& pump) {
  const std::int32_t images = imagesPut;
  std::uint32_t version = 0, flags = 0;
  for (int turn = 0; turn < 300; ++turn) {
    if (imagesPut > images && server.FindEmbeddedChild(parent, version, flags) != 0) {
      const Counts now = CountNow(server);
      mostWhileShown.windows = std::max(mostWhileShown.windows, now.windows);
      mostWhileShown.segments = std::max(mostWhileShown.segments, now.segments);
      return true;
    }
    pump();
  }
  return false;
}

class X11ProductEditorLife : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  }

  // In a child process: the host's window, the library, an instance, and its editor opened and
  // closed kRounds times by openAndClose (true when it showed painted).
  template <class Plugin>
  static std::vector<double> Life(
      const std::function<bool(Plugin&, platform::NativeWindowId, platform::X11TestInput&)>& openAndClose) {
    std::vector<double> figures(kFigureCount, 0.0);
    TemporaryFolder folder;
    ScopedEnvironment dataHome("XDG_DATA_HOME", folder.Native());
    // The software drawer, whose images go through XShmPutImage: the library finds GLX's entries
    // with dlsym in libGL, past any definition here.
    std::filesystem::create_directories(folder.Native() + "/Tessvane");
    std::ofstream(folder.Native() + "/Tessvane/GPU.xml") << "<GPU Enable=\"0\"/>";
    platform::X11TestInput server;
    std::string error;
    platform::X11WindowBackend host(error);
    if (!server.IsAvailable() || !host.IsConnected()) return {};
    const platform::NativeWindowId parent = x11_host::MakeParent(host, 40, 40, 1100, 700);
    // The server frees what the editor's connection let go in its own time.
    const auto settled = [&](const Counts& before) {
      Counts now = CountNow(server);
      for (int wait = 0; wait < 100 && (now.windows != before.windows || now.segments != before.segments); ++wait) {
        x11_host::Drain(&host);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        now = CountNow(server);
      }
      return now;
    };
    const auto open = [&](Plugin& plugin) { figures[kEmbedded] += openAndClose(plugin, parent, server) ? 1 : 0; };
    const Counts start = CountNow(server);
    {
      ProductLibrary library;
      {
        Plugin plugin(library);
        guiThread = gettid();
        open(plugin);
        const Counts first = settled(start);
        double warmHeap = 0;
        for (int round = 1; round < kRounds; ++round) {
          open(plugin);
          if (round == kWarmRounds - 1) warmHeap = HeapBytes();
        }
        const Counts last = settled(first);
        figures[kHeapGrown] = HeapBytes() - warmHeap;
        guiThread = 0;
        figures[kWindowsGrown] = last.windows - first.windows;
        figures[kSegmentsGrown] = last.segments - first.segments;
        figures[kDescriptorsGrown] = last.descriptors - first.descriptors;
      }
      const Counts ended = settled(start);
      figures[kWindowsLeft] = ended.windows - start.windows;
      figures[kSegmentsLeft] = ended.segments - start.segments;
#if defined(__SANITIZE_ADDRESS__)
      // While the library is still loaded, so that the report names its code.
      figures[kLeaks] = __lsan_do_recoverable_leak_check();
#endif
    }
    figures[kDescriptorsLeft] = OpenDescriptors() - start.descriptors;
#if defined(__SANITIZE_ADDRESS__)
    // And what its unloading left on the heap.
    figures[kLeaksAfterUnload] = __lsan_do_recoverable_leak_check();
#endif
    figures[kWindowsShown] = mostWhileShown.windows - start.windows;
    figures[kSegmentsShown] = mostWhileShown.segments - start.segments;
    figures[kOffThread] = callsOffThread;
    figures[kImages] = imagesPut;
    if (firstOffThread.load() != nullptr) {
      std::fprintf(stderr, "first Xlib call off the GUI thread: %s\n", firstOffThread.load());
    }
    host.DestroyWindow(parent);
    return figures;
  }

  static void ExpectCleanLife(const std::optional<std::vector<double>>& figures) {
    ASSERT_TRUE(figures.has_value()) << "the child died";
    ASSERT_EQ(figures->size(), std::size_t(kFigureCount)) << "the child found no display";
    const auto& f = *figures;
    EXPECT_EQ(f[kEmbedded], kRounds) << "each opening embedded a window and painted it";
    EXPECT_GT(f[kImages], 0) << "the library's drawing reached this program's XPutImage";
    EXPECT_GT(f[kWindowsShown], 0) << "the window count saw the editor's";
    EXPECT_GT(f[kSegmentsShown], 0) << "the segment count saw the editor's image";
    EXPECT_EQ(f[kWindowsGrown], 0) << "windows piled up over the openings";
    EXPECT_EQ(f[kSegmentsGrown], 0) << "shared-memory segments piled up over the openings";
    EXPECT_EQ(f[kDescriptorsGrown], 0) << "descriptors piled up over the openings";
    EXPECT_LT(f[kHeapGrown], kHeapSlack) << "the heap grew over the openings after the warm-up ones";
    EXPECT_EQ(f[kWindowsLeft], 0) << "windows left on the server after the instance ended";
    EXPECT_EQ(f[kSegmentsLeft], 0) << "shared-memory segments left after the instance ended";
    EXPECT_EQ(f[kDescriptorsLeft], 0) << "descriptors (connections) left open after the library was unloaded";
    EXPECT_EQ(f[kOffThread], 0) << "Xlib calls made off the GUI thread";
    EXPECT_EQ(f[kLeaks], 0) << "the leak checker found what the editor left";
    EXPECT_EQ(f[kLeaksAfterUnload], 0) << "the leak checker found what unloading the library left";
  }
};

TEST_F(X11ProductEditorLife, VST3ViewOpenedAndClosedTwentyTimesLeavesNothing) {
  ExpectCleanLife(InChild([] {
    return Life<VST3Product>([](VST3Product& plugin, platform::NativeWindowId parent, platform::X11TestInput& server) {
      RecordingRunLoop loop;
      LoopFrame frame(&loop);
      vst3::IPlugView* view = plugin.controller->createView("editor");
      if (view == nullptr) return false;
      view->setFrame(&frame);
      vst3::ViewRect size{};
      view->getSize(&size);
      bool shown = view->attached(reinterpret_cast<void*>(parent), vst3::kPlatformTypeX11EmbedWindowID) ==
                   vst3::kResultOk;
      shown = shown && ShowsPainted(server, parent, [&] { loop.Turn(10); });
      view->removed();
      shown = shown && loop.IsEmpty();
      view->setFrame(nullptr);
      view->release();
      return shown;
    });
  }));
}

TEST_F(X11ProductEditorLife, VST2EditorOpenedAndClosedTwentyTimesLeavesNothing) {
  ExpectCleanLife(InChild([] {
    return Life<VST2Product>([](VST2Product& plugin, platform::NativeWindowId parent, platform::X11TestInput& server) {
      vst2::Effect* effect = plugin.effect;
      const auto dispatch = [effect](std::int32_t opcode, void* pointer = nullptr) {
        return effect->dispatcher(effect, opcode, 0, 0, pointer, 0.0f);
      };
      vst2::Rect* rect = nullptr;
      dispatch(vst2::kEditGetRect, &rect);
      bool shown = dispatch(vst2::kEditOpen, reinterpret_cast<void*>(parent)) == 1;
      // As Ardour pumps a VST 2.4 editor: an idle call every 10 to 20 ms from its GUI thread.
      shown = shown && ShowsPainted(server, parent, [&] {
                dispatch(vst2::kEditIdle);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
              });
      dispatch(vst2::kEditClose);
      return shown;
    });
  }));
}

}  // namespace
