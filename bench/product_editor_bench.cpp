// The product editor's first open and its repaint, on the headless window system.
// Build: decoding the skin's 33 images from their compiled-in YIMG data, then making the
// product's editor from its definition (every control, its placement), against decoding the
// images alone; what the build adds is the ratio above 1.
// Repaint: every control of the editor at the background's own pixels (1800 x 1560, zoom 200%,
// placement factor 1), in software, against the same scene composed of pre-rendered pictures:
// the background blitted, then each control's picture as the repaint left it, copied where it is
// opaque and alpha-blended where what lies under it shows (pixels it left alone are clear, those
// it changed whole, so the composition gives the repaint's picture to the bit). That is the least
// a compositor of finished pictures does for the scene: it draws no control, lays out no text and
// blends only the rectangles that need it, through the same blit kernels the repaint uses. Also
// against one blit of the background alone, the row's first reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/Comparison.h"
#include "bench/HeadlessProduct.h"
#include "bench/NoTimers.h"
#include "foundation/threads/YTimerService.h"
#include "gui/controls/base/PaintRects.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "product/CustomPlugin.h"
#include "product/skin/RegisterSkinImages.h"

namespace {

using namespace paint_rects;
using Ground = HeadlessProduct;

// Every skin image decoded from its YIMG data, as a first open finds them.
void DecodeSkinImages() {
  YImageRepository fresh;
  RegisterSkinImagesInto(fresh, kSkinImages, kSkinImageCount);
  for (const SkinImageData& image : kSkinImages) {
    benchmark::DoNotOptimize(fresh.Find(YString::FromLatin1(image.name))->GetBitmap().GetPixels());
  }
}

void BuildProductEditorWithItsImages(benchmark::State& state) {
  Ground ground;
  std::int32_t controls = 0;
  CompareWithReference(
      state,
      [&](int) {
        DecodeSkinImages();
        std::unique_ptr<YProductGUIEditor> editor = ground.OpenEditor();
        controls = std::int32_t(editor->GetChildren().size());
      },
      [&](int) { DecodeSkinImages(); }, 1.0, 2);
  state.counters["controls"] = controls;
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(BuildProductEditorWithItsImages)->Unit(benchmark::kMillisecond);

// The editor opened at zoom 200% on a headless window whose back buffer has the background's
// own pixels; null (and the benchmark skipped) where the editor kept another size.
struct ShownEditor {
  explicit ShownEditor(benchmark::State& state) : editor(ground.OpenEditor()) {
    size = editor->GetBackgroundSize();
    // Room on the screen for the background's whole size.
    static_cast<platform::HeadlessWindowBackend&>(editor->GetWindowSystem()->GetBackend())
        .SetWorkArea({0, 0, size.width + 100, size.height + 100});
    if (!editor->YControl::CreateNativeWindow(YRect{0, 0, size.width - 1, size.height - 1}, false)) {
      state.SkipWithError("no window");
      editor.reset();
      return;
    }
    editor->ShowWindow();
    // 100% is half the background's pixels on a screen of scale 1: 200% is the pixels themselves.
    ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom200);
    if (editor->GetSize() != size) {
      const YSize kept = editor->GetSize();
      const std::string message = "the editor kept another size: " + std::to_string(kept.width) + " x " +
                                  std::to_string(kept.height);
      state.SkipWithError(message.c_str());
      editor.reset();
      return;
    }
    back.SetSize(size);
    // The first paint decodes what the controls draw.
    Repaint();
  }

  void Repaint() {
    editor->PaintWhole();
    editor->PerformPaintDispatch(back);
    benchmark::DoNotOptimize(back.GetPixels());
  }

  const YBitmap& Background() {
    return editor->GetBackground().GetEntry(editor->GetBackground().GetCount() - 1)->GetBitmap();
  }

  // One blit of the background over the whole back buffer.
  void BlitBackground(YDrawerToYBitmap& surface) {
    surface.SetClipRect({0, 0, size.width - 1, size.height - 1});
    surface.BitBlt({0, 0, size.width - 1, size.height - 1}, Background(), {0, 0}, 255, kPaintCopy);
  }

  Ground ground;
  std::unique_ptr<YProductGUIEditor> editor;
  YSize size;
  YBitmap back;
};

// One control's pre-rendered picture at its place in the window: what its paint left in its
// rectangle, opaque where it changed a pixel and transparent where what lay under it shows.
struct ControlPicture {
  YRect place;
  std::unique_ptr<YBitmap> pixels;
  // Every pixel of the rectangle changed: the picture is copied, alpha and all, else blended.
  bool opaque = true;
};

// The window's paint target that records each control's picture as the repaint draws it, in
// paint order; the window's own picture is the background, which the composed scene blits first.
class PictureRecorder : public YWindowPaintTarget {
 public:
  PictureRecorder(OwnerMarker marker, YControl& window, const YBitmap& back)
      : YWindowPaintTarget(std::move(marker)), window(window), back(back) {}

  void PaintControl(YControl& control, const YRect& rect) override {
    ++painted;
    const YPoint origin = control.GetWindowPosition();
    const YRect place = Intersect(Moved(rect, origin.x, origin.y), {0, 0, back.GetWidth() - 1, back.GetHeight() - 1});
    if (&control == &window || place.IsEmpty()) {
      YWindowPaintTarget::PaintControl(control, rect);
      return;
    }
    const YSize extent{place.right - place.left + 1, place.bottom - place.top + 1};
    const std::unique_ptr<YBitmap> under = Cut(place, extent);
    YWindowPaintTarget::PaintControl(control, rect);
    ControlPicture picture{place, Cut(place, extent)};
    std::int64_t changed = 0;
    {
      YBitmapWriter writer(*picture.pixels);
      std::uint32_t* out = writer.Pixels();
      const std::uint32_t* before = under->GetPixels();
      const std::int64_t n = std::int64_t{extent.width} * extent.height;
      for (std::int64_t i = 0; i < n; ++i) changed += out[i] != before[i];
      // A copied picture keeps the pixels' own alpha; a blended one is whole where it changed.
      if (changed != n) {
        for (std::int64_t i = 0; i < n; ++i) out[i] = out[i] != before[i] ? out[i] | 0xFF000000u : 0;
        picture.opaque = false;
      }
    }
    if (changed == 0) return;
    pictures.push_back(std::move(picture));
  }

  // The back buffer's pixels of the place.
  std::unique_ptr<YBitmap> Cut(const YRect& place, YSize extent) const {
    auto cut = std::make_unique<YBitmap>(extent);
    YRect whole{0, 0, extent.width - 1, extent.height - 1};
    cut->CopyRect(whole, back, place.left, place.top);
    return cut;
  }

  YControl& window;
  const YBitmap& back;
  std::vector<ControlPicture> pictures;
  std::int32_t painted = 0;
};

// The composed scene's reference: the background blitted, then each control's recorded picture
// at its place in paint order. The pictures come from one repaint through a PictureRecorder, so
// the reference pays only for putting finished pixels in place: a copy where a control's picture
// covers its whole rectangle, an AlphaBlend (whole or clear pixels) where the background or a
// control below shows through. The last counter is the pixels where the composed scene differs
// from the repaint.
void RepaintProductEditorAgainstItsComposedScene(benchmark::State& state) {
  ShownEditor shown(state);
  if (shown.editor == nullptr) return;
  YProductGUIEditor& editor = *shown.editor;
  const YWindowPaintTarget::OwnerMarker marker = editor.GetWindowSystem()->GetGUIThreadMarker();
  auto recording = std::make_unique<PictureRecorder>(marker, editor, shown.back);
  PictureRecorder& recorder = *recording;
  editor.SetPaintTarget(std::move(recording));
  shown.Repaint();
  const std::vector<ControlPicture> pictures = std::move(recorder.pictures);
  const std::int32_t painted = recorder.painted;
  editor.SetPaintTarget(std::make_unique<YWindowPaintTarget>(marker));
  shown.Repaint();
  const YBitmap repainted(shown.back);
  YDrawerToYBitmap surface(editor.GetStyle(), nullptr, &shown.back);
  const auto compose = [&] {
    shown.BlitBackground(surface);
    for (const ControlPicture& picture : pictures)
      surface.BitBlt(picture.place, *picture.pixels, {0, 0}, 255, picture.opaque ? kPaintCopy : kPaintAlphaBlend);
    benchmark::DoNotOptimize(shown.back.GetPixels());
  };
  compose();
  std::int64_t differing = 0;
  // FNV-1a of the repaint's pixels, to hold one build's picture against another's.
  std::uint32_t hash = 2166136261u;
  for (std::int64_t i = 0, n = std::int64_t{shown.size.width} * shown.size.height; i < n; ++i) {
    differing += shown.back.GetPixels()[i] != repainted.GetPixels()[i];
    hash = (hash ^ repainted.GetPixels()[i]) * 16777619u;
  }
  CompareWithReference(state, [&](int) { shown.Repaint(); }, [&](int) { compose(); }, 1.0, 4);
  std::int32_t opaque = 0;
  for (const ControlPicture& picture : pictures) opaque += picture.opaque;
  state.counters["painted"] = painted;
  state.counters["pictures"] = double(pictures.size());
  state.counters["copied"] = opaque;
  state.counters["differing_pixels"] = double(differing);
  char label[32];
  std::snprintf(label, sizeof label, "picture %08x", static_cast<unsigned>(hash));
  state.SetLabel(label);
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(RepaintProductEditorAgainstItsComposedScene)->Unit(benchmark::kMillisecond);

// The same repaint against one blit of the background alone, as the row was first measured.
void RepaintProductEditorAgainstItsBackground(benchmark::State& state) {
  ShownEditor shown(state);
  if (shown.editor == nullptr) return;
  YDrawerToYBitmap surface(shown.editor->GetStyle(), nullptr, &shown.back);
  CompareWithReference(
      state, [&](int) { shown.Repaint(); },
      [&](int) {
        shown.BlitBackground(surface);
        benchmark::DoNotOptimize(shown.back.GetPixels());
      },
      1.0, 4);
  state.counters["controls"] = double(shown.editor->GetChildren().size());
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(RepaintProductEditorAgainstItsBackground)->Unit(benchmark::kMillisecond);

}  // namespace
