// One software paint of a 1200 x 800 window: the dirty 200 x 100 rectangle, or the whole surface,
// from the back buffer to the window, on the headless records and (with $DISPLAY, as under
// xvfb-run) on an X display. The reference copies the same rows with memcpy.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/Comparison.h"
#include "bench/StillWindowClient.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/windows/YWindowSystem.h"
#include "platform/windows/HeadlessWindowBackend.h"

namespace {

constexpr std::int32_t kWidth = 1200;
constexpr std::int32_t kHeight = 800;

// Arguments: whole surface (1) or the dirty rectangle (0); X display (1) or records (0).
void PaintWindow1200x800(benchmark::State& state) {
  const bool whole = state.range(0) != 0;
  std::unique_ptr<platform::NativeWindowBackend> backend;
  if (state.range(1) != 0) {
    std::string error;
    if (std::getenv("DISPLAY") != nullptr) backend = platform::CreateX11WindowBackend(error);
    if (backend == nullptr) {
      state.SkipWithError("no X display");
      return;
    }
  } else {
    backend = std::make_unique<platform::HeadlessWindowBackend>();
  }
  YWindowSystem system(std::move(backend));
  // Draws nothing: the paint's own cost is the copy.
  StillWindowClient client(kWidth, kHeight);
  if (system.CreateNativeWindow(client, {0, 0, kWidth - 1, kHeight - 1}, false, true) == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  system.ShowNativeWindow(client);
  const YRect dirty = whole ? YRect{0, 0, kWidth - 1, kHeight - 1} : YRect{500, 350, 699, 449};
  YRegion dirtyRegion;
  dirtyRegion.Add(dirty);
  system.PaintWindow(client, dirtyRegion);
  const YBitmap& backBuffer = *system.GetWindowDrawer(client);
  std::vector<std::uint32_t> screen(std::size_t(kWidth) * kHeight);
  CompareWithReference(
      state, [&](int) { system.PaintWindow(client, dirtyRegion); },
      [&](int) {
        const std::int32_t rowBytes = (dirty.right - dirty.left + 1) * 4;
        for (std::int32_t y = dirty.top; y <= dirty.bottom; ++y) {
          const std::int64_t offset = std::int64_t{y} * kWidth + dirty.left;
          std::memcpy(screen.data() + offset, backBuffer.GetPixels() + offset, std::size_t(rowBytes));
        }
        benchmark::DoNotOptimize(screen.data());
      },
      1.0, whole ? 16 : 256);
  system.DestroyNativeWindow(client);
}
BENCHMARK(PaintWindow1200x800)
    ->ArgNames({"whole", "x11"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
