// Mark-up comes from stored settings too (preset info texts, bank names, help texts): any bytes,
// after the help prelude, must build a document or raise a YException keeping what was read, and
// the document must lay out at two widths and paint into a small bitmap without fault.
#include <cstdint>
#include <cstdlib>

#include "foundation/system/YException.h"
#include "gui/controls/richtext/YRichText.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "plugin/base/YParameterMenu.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"

namespace {

// Answers every icon, symbol or font index with the same object, so whatever number the mark-up
// asks for, the drawer gets something to draw with.
struct FuzzStyle : YDrawerStyle {
  FuzzStyle() {
    LoadDejaVuSans(font, 12);
    icon.SetSize({9, 9});
    icon.Fill(255);
    symbol.SetSize({16, 16});
  }
  const YAlphaMask* GetIcon(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &icon; }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &symbol; }
  const YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 0 ? 0xFFE0E0E0u : 0xC0808080u;
  }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) override { return color; }
  // Gives the index back as the metric, so metric 5 is 5 and different metrics get different
  // sizes.
  std::int32_t GetMetric(std::int32_t index) override { return index; }
  std::int32_t ScaleX(std::int32_t value) override { return value; }
  std::int32_t ScaleY(std::int32_t value) override { return value; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 0; }

  YFont font;
  YAlphaMask icon;
  YBitmap symbol;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The shift binds before the comparison: inputs of up to 65536 bytes run, longer ones are
  // skipped to keep a run short.
  if (size > 1 << 16) return 0;
  static FuzzStyle style;
  static const YString prelude = HelpTagSetPrelude();
  YString markup = prelude;
  // Each byte becomes one character from 0 to 255; as the bytes are unsigned, 0xE9 gives U+00E9
  // and is not sign-extended.
  for (std::size_t i = 0; i < size; ++i) markup.Append(static_cast<char16_t>(data[i]));
  YRichText document;
  try {
    document.SetMarkup(markup);
  } catch (const YException&) {
  }
  YBitmap target;
  target.SetSize({300, 200});
  YDrawerToYBitmap drawer(&style, nullptr, &target);
  YRichTextContext context{&document, &drawer, 0, 0xFFFFFFFFu};
  // 300 is the bitmap's width, 37 is narrow enough to force wrapping. The narrow layout comes
  // last, so it is the latest one when Paint runs.
  for (const std::int32_t width : {300, 37}) {
    document.Layout(context, width, 200);
    std::int32_t widest = 0;
    FuzzCheck(document.MeasureHeight(context, width, widest) >= 0);
    document.GetMinimumWidth(context);
    document.GetMinimumHeight(context);
  }
  document.Paint(context, {0, 0, 299, 199}, false);
  document.Paint(context, {0, 0, 299, 199}, true);
  // The copy is destroyed before the document, so children wrongly shared between the two would be
  // freed twice on return.
  const YRichText copy(document);
  FuzzCheck(copy.GetChildren().size() == document.GetChildren().size());
  return 0;
}
