// A knob label's per-frame cost: YCaption::GetSize and YCaption::Paint of a 40-character caption
// with a tinted 16 x 16 icon through the software drawer, against the bare work of the same
// picture in the same run: YFont::GetTextExtent, AlignedTextOut of the text and YLayoutImageInRect
// of the icon at the places the caption paints them. Once filling its rectangle (the default
// placement) and once centred, which measures the box first.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"
#include "foundation/text/YCaption.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YLayoutImageInRect.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"

namespace {


struct LabelStyle : YDrawerStyle {
  const YAlphaMask* GetIcon(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 0 ? 0xFFE0E0E0u : 0xFF40A0FFu;
  }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) override { return color; }
  std::int32_t GetMetric(std::int32_t index) override { return index == 0 ? 4 : index == 2 ? 3 : index == 3 ? 2 : 0; }
  std::int32_t ScaleX(std::int32_t value) override { return value; }
  std::int32_t ScaleY(std::int32_t value) override { return value; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 0; }
  YFont* font = nullptr;
};

struct LabelScene {
  YFont font;
  LabelStyle style;
  YBitmap target{YSize{400, 60}};
  YDrawerToYBitmap drawer{&style, nullptr, &target};
  std::shared_ptr<YAlphaMask> icon = std::make_shared<YAlphaMask>();
  YCaptionRef caption{YString("Low shelf frequency # 1 kHz, gain +3.5 dB"), 0x18};
  const YRect rect{0, 0, 399, 59};

  explicit LabelScene(std::uint8_t placement) {
    YFont::StartFontEngine();
    LoadDejaVuSans(font, 13);
    style.font = &font;
    icon->SetSize({16, 16});
    icon->FillCircle(8, 8, 7, 255);
    YCaption& own = caption.Edit();
    own.SetIconIndexed(icon, 1);
    own.ContentPlacement = placement;
  }
  ~LabelScene() {
    // The face goes before the engine that made it.
    font.Clear();
    YFont::StopFontEngine();
  }
};

void Compare(benchmark::State& state, std::uint8_t placement) {
  LabelScene scene(placement);
  // The reference draws what the caption draws, where it draws it, knowing it in advance.
  const YString shown = FilterCaptionText(scene.caption.GetText());
  const YSize measured = YCaption::GetSize(scene.caption, scene.drawer);
  const std::int32_t left = placement == YCaption::kFillRect ? 0 : (400 - measured.width) / 2;
  const std::int32_t top = placement == YCaption::kFillRect ? 0 : (60 - measured.height) / 2;
  const YRect box{left + 3, top + 2, (placement == YCaption::kFillRect ? 399 : left + measured.width - 1) - 3,
                  (placement == YCaption::kFillRect ? 59 : top + measured.height - 1) - 2};
  const YRect textRect{box.left + 16 + 4, box.top, box.right, box.bottom};
  const YRect iconRect{box.left, box.top, box.left + 16, box.bottom + 1};
  std::int64_t sink = 0;
  CompareWithReference(
      state,
      [&](int) {
        const YSize size = YCaption::GetSize(scene.caption, scene.drawer);
        YCaption::Paint(scene.caption, scene.drawer, scene.rect);
        sink += size.width;
      },
      [&](int) {
        const YSize size = scene.font.GetTextExtent(shown);
        scene.drawer.AlignedTextOut(&scene.font, textRect, shown, 0x18, 0xFFE0E0E0u, kPaintAlphaBlend);
        YLayoutImageInRect(scene.drawer, iconRect, *scene.icon, {0, 0, 16, 16}, 0, 0xFF40A0FFu, kPaintAlphaBlend,
                           YSize{-1, -1});
        sink += size.width;
      },
      1.0, 64);
  benchmark::DoNotOptimize(sink);
}

void CaptionFillingItsRectangle(benchmark::State& state) { Compare(state, YCaption::kFillRect); }
void CaptionCentred(benchmark::State& state) { Compare(state, 0); }

BENCHMARK(CaptionFillingItsRectangle);
BENCHMARK(CaptionCentred);

}  // namespace
