// The skin image pipeline against fair references in the same run: the whole "Neon" definition read
// at scale 1, 1.5 and 2 against the same images only rescaled and colourised; ColorizeColor and
// YImageAdjustment::Apply per megapixel against a copy loop over the same pixels; the state
// painter on a 64 x 64 sliced image with a colorize colour (cached, and a new colour each time)
// against the same paint without one.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/graphics/ColorizeColor.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YImageAdjustment.h"
#include "tests/support/FakeStyledControl.h"
#include "gui/styles/YTexturedStyle.h"
#include "storage/tree/YSubItemIterator.h"

namespace {

std::string BuiltInStyle() {
  std::ifstream in(KELVORY_BUILT_IN_STYLE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<YTexturedStyle> NeonStyle() {
  // The comma expression starts the font engine as a side effect of initialising a static, so it
  // happens once, before the first style is made.
  static const bool started = (YFont::StartFontEngine(), true);
  (void)started;
  // Static, so the file is read once and the attached bytes outlive every style made from them.
  static const std::string bytes = BuiltInStyle();
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  auto style = std::make_unique<YTexturedStyle>();
  style->LoadResources(stream);
  return style;
}

// Walks the tree depth first and appends each match before its descendants, so images nested in
// other images are found as well. The item passed in is not tested itself, and an image without an
// id is passed over.
void CollectImages(YXMLItem& item, std::vector<YXMLItem*>& images) {
  for (YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("image")) == 0 && child->HasAttribute("id")) images.push_back(child);
    CollectImages(*child, images);
  }
}

void ReadNeonDefinition(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 100.0;
  auto style = NeonStyle();
  YXMLItem& root = style->GetResources().GetDefinition();
  YVariant resize;
  resize.SetDouble(scale);
  root.SetAttribute("Resize", resize);
  // Read once before the reference is prepared, so that ScaleX and ScaleY below answer for the
  // scale just set; argument 150 means 1.5.
  style->ReadDefinition(nullptr);

  // The reference: every image the definition names, decoded once, then only copied, resampled to
  // the scale and tinted by one main colour, as the read does at the least.
  std::vector<YXMLItem*> elements;
  CollectImages(root, elements);
  std::vector<std::unique_ptr<YBitmap>> decoded;
  for (YXMLItem* element : elements) {
    decoded.push_back(std::make_unique<YBitmap>());
    // Decoding is done here, outside the timing. Two elements that give the same text are decoded
    // and counted twice.
    style->LoadBitmap(*decoded.back(), element->GetAttribute().AsString(), false);
  }
  YImageAdjustment tint;
  tint.enabled = true;
  tint.color = YColor::FromARGB(0xFF3D8BFD);
  YBitmap work;
  state.SetLabel("ReadDefinition of Neon vs its " + std::to_string(decoded.size()) + " images rescaled and tinted");
  CompareWithReference(
      state, [&](int) { style->ReadDefinition(nullptr); },
      [&](int) {
        for (const std::unique_ptr<YBitmap>& bitmap : decoded) {
          // Works on a copy, because Rescale and Apply change the bitmap in place and the next
          // call needs the decoded original again.
          work.Assign(*bitmap);
          // A thin image could scale down to nothing, so each side is kept at one pixel or more.
          work.Rescale({std::max(1, style->ScaleX(bitmap->GetWidth())), std::max(1, style->ScaleY(bitmap->GetHeight()))},
                       2);
          tint.Apply(work);
        }
      },
      1.0, 4);
  // Nanoseconds to milliseconds: 120,000,000 becomes 120, to be read against the 150 in the
  // counter's name.
  state.counters["ours_ms_vs_150ms_budget"] = state.counters["ours_ns"] / 1e6;
}
BENCHMARK(ReadNeonDefinition)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

// 1024 x 1024 is 1,048,576 pixels, the megapixel of the two benchmarks below.
constexpr std::int32_t kSide = 1024;

std::vector<std::uint32_t> Gradient() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
  // The multiplication scatters the colours, so neighbouring pixels differ widely instead of
  // forming a smooth ramp. It binds before the shift, and the OR makes each pixel opaque: i = 1
  // gives 0xFF9E3779 and i = 2 gives 0xFF3C6EF3.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  return pixels;
}

void ColorizeColorPerMegapixel(benchmark::State& state) {
  const std::vector<std::uint32_t> source = Gradient();
  std::vector<std::uint32_t> target(source.size());
  const YColor tint = YColor::FromARGB(0xC03D8BFD);
  const auto mode = static_cast<std::int32_t>(state.range(0));
  state.SetLabel("ColorizeColor per megapixel vs a copy loop, algorithm " + std::to_string(mode));
  CompareWithReference(
      state,
      [&](int) {
        for (std::size_t i = 0; i < source.size(); ++i) {
          // The conversions from and to ARGB are part of the measured time, as a caller working on
          // packed pixels pays for them too.
          YColor color = YColor::FromARGB(source[i]);
          ColorizeColor(color, tint, true, true, mode);
          target[i] = color.ToARGB();
        }
        benchmark::DoNotOptimize(target.data());
      },
      [&](int) {
        for (std::size_t i = 0; i < source.size(); ++i) target[i] = source[i];
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler assume that memory is read here, so the copy has to be carried out in
        // each call.
        benchmark::ClobberMemory();
      },
      1.0, 2);
}
BENCHMARK(ColorizeColorPerMegapixel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void ImageAdjustmentPerMegapixel(benchmark::State& state) {
  const std::vector<std::uint32_t> source = Gradient();
  YBitmap bitmap(YSize{kSide, kSide});
  YImageAdjustment adjustment;
  adjustment.enabled = true;
  adjustment.color = YColor::FromARGB(0xC03D8BFD);
  adjustment.colorizeBrightness = state.range(0) != 0;
  adjustment.colorizeSaturation = true;
  std::vector<std::uint32_t> target(source.size());
  state.SetLabel(state.range(0) != 0 ? "Apply (brightness on) per megapixel vs a copy loop"
                                     : "Apply (brightness off) per megapixel vs a copy loop");
  CompareWithReference(
      state,
      [&](int) {
        // Apply tints in place, so the bitmap is filled again each time; otherwise later calls
        // would tint pixels that are already tinted.
        std::copy(source.begin(), source.end(), YBitmapWriter(bitmap).Pixels());
        adjustment.Apply(bitmap);
        benchmark::DoNotOptimize(bitmap.GetPixels());
      },
      [&](int) {
        // Two copies on purpose: this one matches the refill on the other side, and the loop after
        // it is what Apply itself is measured against.
        std::copy(source.begin(), source.end(), target.begin());
        for (std::size_t i = 0; i < source.size(); ++i) target[i] = source[i];
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
      },
      1.0, 2);
}
BENCHMARK(ImageAdjustmentPerMegapixel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);


void PaintStateColorized(benchmark::State& state) {
  auto style = NeonStyle();
  style->ReadDefinition(nullptr);
  // The button's highlighted face, a sliced image that the control's colorize colour tints.
  YStateImageSet& set = style->GetLooks().button.image;
  const std::uint8_t highlighted = 1 | 4;
  YBitmap target(YSize{64, 64});
  YDrawerToYBitmap drawer(nullptr, nullptr, &target);
  FakeStyledControl colourised;
  FakeStyledControl plain;
  const bool miss = state.range(0) != 0;
  // The only setting in which the two controls are made to differ, so the ratio shows the cost of
  // the tint.
  colourised.colorize = 0xFFE05A2A;
  state.SetLabel(miss ? "PaintState 64 x 64 with a new colorize colour each time (miss) vs without"
                      : "PaintState 64 x 64 with a cached colorize colour (hit) vs without");
  CompareWithReference(
      state,
      [&](int i) {
        // Stepping the colour with i keeps a tinted copy from an earlier paint from fitting: i = 0
        // gives 0xFF000001 and i = 1 gives 0xFF0003D2. In the hit case the colour stays fixed, so
        // only the first paint has to tint.
        if (miss) colourised.colorize = 0xFF000000u | static_cast<std::uint32_t>(i * 977 + 1);
        set.PaintState(colourised, drawer, {0, 0, 63, 63}, highlighted, true);
      },
      [&](int) { set.PaintState(plain, drawer, {0, 0, 63, 63}, highlighted, true); }, 1.0, 64);
}
BENCHMARK(PaintStateColorized)->Arg(0)->Arg(1);

}  // namespace
