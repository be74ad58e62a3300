// Styles carry their own font files: any bytes must open as a font that measures and renders its
// text, or raise a YException and leave a font that measures nothing.
#include <cstdint>

#include "FuzzCheck.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/images/YAlphaMask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YMemoryStream stream;
  stream.Attach(data, static_cast<std::int64_t>(size));
  YFont font;
  const double height = size > 0 ? 4 + data[0] % 40 : 12;
  try {
    font.LoadFromMemory(stream, size > 1 && (data[1] & 1) != 0, size > 1 && (data[1] & 2) != 0, height, 0);
  } catch (const YException&) {
    FuzzCheck(font.GetTextWidth(YString("Wg")) == 0);
    return 0;
  }
  const YString text = YString::FromUnits(u"Ag \x0100\xFFFD\n1", 8);
  const YSize extent = font.GetTextExtent(text);
  FuzzCheck(extent.width >= 0 && extent.height >= 0);
  if (extent.width > 0 && extent.height > 0 && std::int64_t{extent.width} * extent.height < (1 << 22)) {
    YAlphaMask mask;
    font.RenderTextToMask(text, mask, true);
  }
  return 0;
}
