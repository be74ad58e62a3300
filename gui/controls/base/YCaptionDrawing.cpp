// Measuring and painting captions: one set of rules, so what the layout measures is what paints.
#include <algorithm>
#include <limits>

#include "foundation/text/YCaption.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YLayoutImageInRect.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

// Passed as the width when text is measured without a limit, so that no line has to wrap.
constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max();
// Style metrics: gaps between text and icon beside and above each other, default borders.
constexpr std::int32_t kMetricSpacingBeside = 0;
constexpr std::int32_t kMetricSpacingAbove = 1;
constexpr std::int32_t kMetricBorderX = 2;
constexpr std::int32_t kMetricBorderY = 3;

bool IsBeside(std::int32_t placement) {
  return placement == YCaption::kIconRight || placement == YCaption::kIconLeft;
}

// What one measuring or painting step works with: the shown text, its font, the icon and the gap.
struct CaptionContent {
  // Gathers what the measuring methods and Paint share, so that they agree on text, icon size,
  // borders and gap. A caption with a custom painter also passes through here, but there the
  // callers use the borders and leave the rest.
  CaptionContent(const YCaptionRef& reference, YDrawer& drawer)
      : caption(reference.Get()), drawer(drawer), font(const_cast<YFont*>(drawer.GetStyleFont(caption.FontIndex))) {
    // Until the rich text draws it, mark-up measures and paints as its plain text.
    hasText = (caption.ContentFlags & (YCaption::kHasText | YCaption::kMarkup)) != 0;
    if (hasText) text = FilterCaptionText(YCaption::GetText(reference));
    if (caption.HasFlags(YCaption::kHasIcon)) icon = reference.GetIcon(drawer);
    if (icon != nullptr) {
      iconSize = {icon->GetWidth(), icon->GetHeight()};
      // A display-scaled image of higher density is measured in screen pixels. At a scale of 150
      // percent, a width of 64 with density 2 gives 96 / 2 = 48. Scaling before dividing loses
      // less to integer rounding.
      if (icon->GetPixelDensity() > 1 && (icon->GetFlags() & YImage::kDisplayScaled) != 0)
        iconSize = {drawer.ScaleX(iconSize.width) / icon->GetPixelDensity(),
                    drawer.ScaleY(iconSize.height) / icon->GetPixelDensity()};
    }
    // Follows the flag and not the image, since the icon lookup may return null; Paint therefore
    // tests the image pointer as well.
    hasIcon = caption.HasFlags(YCaption::kHasIcon);
    borderX = YCaption::GetBorderX(caption, drawer);
    borderY = YCaption::GetBorderY(caption, drawer);
    if (hasText && hasIcon) {
      const std::int32_t metric = IsBeside(caption.IconPlacement) ? kMetricSpacingBeside : kMetricSpacingAbove;
      // The gap exists where text and icon meet, and the caption can widen it but not narrow it: a
      // caption value of 2 with a style metric of 4 gives 4.
      spacing = std::max(caption.IconSpacing, drawer.GetStyleMetric(metric));
    }
  }

  bool HasPainter() const { return caption.HasFlags(YCaption::kCustomPainter); }
  // The painter that measures, null when a paint callback paints (it measures 0).
  YCaptionPainter* MeasuringPainter() const { return caption.PaintContent ? nullptr : caption.Painter.Get(); }
  // Stands in for the text height when there is no text to measure; without a font or a face it is
  // 0.
  std::int32_t LineHeight() const {
    return font != nullptr && font->GetFace() != nullptr ? font->GetFace()->LineHeight : 0;
  }
  std::int32_t TextHeightAt(std::int32_t width, std::int32_t* widest, std::uint8_t flags) {
    YStringTextSource source(text, font);
    return YTextLayout::MeasureHeight(&source, width, widest, flags);
  }
  // The reverse question to TextHeightAt: the width the text needs to fit the given height under
  // the caption's text flags.
  std::int32_t TextWidthFor(std::int32_t height) {
    YStringTextSource source(text, font);
    return source.GetWidthForHeight(height, caption.Alignment);
  }
  std::int32_t WidestWord() {
    YStringTextSource source(text, font);
    return source.MeasureWidth(0);
  }

  // Must stay declared ahead of font, whose initialiser reads the font index through it. It refers
  // to the caption behind the reference and keeps no share of it, so this object may not outlive
  // the caption.
  const YCaption& caption;
  YDrawer& drawer;
  YFont* font;
  YString text;
  const YImage* icon = nullptr;
  YSize iconSize;
  bool hasText = false;
  bool hasIcon = false;
  std::int32_t borderX = 0;
  std::int32_t borderY = 0;
  std::int32_t spacing = 0;
};

// Replaces the top byte of the colour instead of multiplying it, so callers pass an alpha that
// already contains the colour's own. A value past 255 is cut off: 0x80FF0000 with 300 gives
// 0xFFFF0000.
std::uint32_t ScaleAlpha(std::uint32_t color, std::uint32_t alpha) {
  return (color & 0x00FFFFFFu) | (std::min<std::uint32_t>(alpha, 255) << 24);
}

// Finds the part of the rectangle that the caption occupies, borders included. The placement bits
// work per axis: 0x01 keeps the full width, 0x02 moves the box to the right edge, and neither
// centres it; 0x04 and 0x08 do the same for the height and the bottom edge.
YRect PlaceBox(const YCaptionRef& reference, YDrawer& drawer, const YRect& rect, std::uint8_t placement) {
  if (placement == YCaption::kFillRect) return rect;
  // Right and bottom edges belong to the rectangle, hence the + 1 here and the - 1 where the box
  // gets its far edges.
  const std::int32_t width = rect.right - rect.left + 1;
  const std::int32_t height = rect.bottom - rect.top + 1;
  // The height comes first, from the width at hand, and then the width needed for that height, so
  // wrapped text gets a box no wider than its lines ask for.
  const std::int32_t h = YCaption::GetHeightForWidth(reference, drawer, width);
  const std::int32_t w = YCaption::GetWidthForHeight(reference, drawer, h);
  // Content without a measure, such as a paint callback that measures 0, gets the whole rectangle
  // instead of an empty box.
  if (h < 1 || w < 1) return rect;
  YRect box = rect;
  // Cutting the box to the rectangle keeps the centring offsets below from going negative.
  const std::int32_t boxWidth = std::min(w, width);
  const std::int32_t boxHeight = std::min(h, height);
  if ((placement & 0x01) == 0) {
    // Centred, a box 40 wide in a rectangle from 0 to 99 starts at 0 + 60 / 2 = 30 and ends at 69.
    box.left = (placement & 0x02) != 0 ? rect.right - boxWidth + 1 : rect.left + (width - boxWidth) / 2;
    box.right = box.left + boxWidth - 1;
  }
  if ((placement & 0x04) == 0) {
    box.top = (placement & 0x08) != 0 ? rect.bottom - boxHeight + 1 : rect.top + (height - boxHeight) / 2;
    box.bottom = box.top + boxHeight - 1;
  }
  return box;
}

}  // namespace

// Null is an ordinary result: a kind without an image, an empty callback or a callback that found
// nothing. Callers have to test for it.
const YImage* YCaptionRef::GetIcon(YDrawer& drawer) const {
  const YCaption& caption = Get();
  switch (caption.IconKind) {
    case YCaption::kImage:
    case YCaption::kTintedImage: return caption.Icon.get();
    case YCaption::kStdIcon: return drawer.GetStyleIcon(static_cast<std::int32_t>(caption.IconId));
    case YCaption::kStdBitmap: return drawer.GetStyleSymbol(static_cast<std::int32_t>(caption.IconId));
    case YCaption::kIconCallback: return caption.GetIconCallback ? caption.GetIconCallback(*this, drawer) : nullptr;
    default: return nullptr;
  }
}

// The flag decides, so a caption can ask for a border of 0 and still not fall back to the style.
std::int32_t YCaption::GetBorderX(const YCaption& caption, YDrawer& drawer) {
  return caption.HasFlags(kBorderX) ? caption.BorderX : drawer.GetStyleMetric(kMetricBorderX);
}

std::int32_t YCaption::GetBorderY(const YCaption& caption, YDrawer& drawer) {
  return caption.HasFlags(kBorderY) ? caption.BorderY : drawer.GetStyleMetric(kMetricBorderY);
}

// The natural size, with the text at the font's extent and no width to wrap at. A painter measures
// itself, and the borders are added around whatever was measured.
YSize YCaption::GetSize(const YCaptionRef& reference, YDrawer& drawer) {
  CaptionContent content(reference, drawer);
  YSize size;
  if (content.HasPainter()) {
    if (YCaptionPainter* painter = content.MeasuringPainter()) size = painter->GetSize(drawer);
  } else if (content.hasText) {
    // Empty text still holds the height of a line, so a caption does not collapse while its text
    // is blank.
    size = content.text.IsEmpty() || content.font == nullptr ? YSize{0, content.LineHeight()}
                                                              : content.font->GetTextExtent(content.text);
    if (content.hasIcon) {
      // Text of 50 x 15 with an icon of 16 x 16 and a gap of 4 takes 70 x 16 side by side, and 50
      // x 35 stacked.
      const YSize icon = content.iconSize;
      if (IsBeside(content.caption.IconPlacement))
        size = {size.width + content.spacing + icon.width, std::max(icon.height, size.height)};
      else
        size = {std::max(icon.width, size.width), size.height + content.spacing + icon.height};
    }
  } else if (content.hasIcon) {
    size = content.iconSize;
  }
  // A caption with no width stays at 0 instead of growing to its two borders, while the height
  // gets its borders regardless: an empty line of 15 with a vertical border of 2 measures 0 x 19.
  if (size.width > 0) size.width += 2 * content.borderX;
  size.height += 2 * content.borderY;
  return size;
}

// The least width to which a layout can shrink the caption: text counts with the measure for
// wrapping at its narrowest, not with its full line.
std::int32_t YCaption::GetMinimalWidth(const YCaptionRef& reference, YDrawer& drawer) {
  CaptionContent content(reference, drawer);
  std::int32_t width = 0;
  if (content.HasPainter()) {
    YCaptionPainter* painter = content.MeasuringPainter();
    // A paint callback cannot be measured and reports a plain 0, without borders.
    if (painter == nullptr) return 0;
    width = painter->GetMinimalWidth(drawer);
  } else if (content.hasText) {
    width = content.WidestWord();
    if (content.hasIcon) {
      if (IsBeside(content.caption.IconPlacement))
        width += content.iconSize.width +
                 std::max(content.caption.IconSpacing, drawer.GetStyleMetric(kMetricSpacingBeside));
      else
        width = std::max(width, content.iconSize.width);
    }
  } else {
    width = content.iconSize.width;
  }
  return width + 2 * content.borderX;
}

// The height with no limit on the width. Unlike GetSize, empty text counts as no text here, which
// leaves the icon's height or 0 plus the borders.
std::int32_t YCaption::GetHeight(const YCaptionRef& reference, YDrawer& drawer) {
  CaptionContent content(reference, drawer);
  std::int32_t height = 0;
  if (content.HasPainter()) {
    YCaptionPainter* painter = content.MeasuringPainter();
    if (painter == nullptr) return 0;
    height = painter->GetHeight(drawer);
  } else if (content.hasText && !content.text.IsEmpty()) {
    height = content.TextHeightAt(kUnbounded, nullptr, 0);
    if (content.hasIcon) {
      if (IsBeside(content.caption.IconPlacement))
        height = std::max(content.iconSize.height, height);
      else
        height += content.iconSize.height + content.spacing;
    }
  } else {
    height = content.iconSize.height;
  }
  return height + 2 * content.borderY;
}

// The height the caption needs when wrapped into the width, which includes the borders. With a
// width of 100, a border of 3, an icon of 16 beside the text and a gap of 4, the text wraps at 100
// - 6 - 20 = 74; if its widest line then takes 60, outWidth gets 60 + 20 + 6 = 86.
std::int32_t YCaption::GetHeightForWidth(const YCaptionRef& reference, YDrawer& drawer, std::int32_t width,
                                         std::int32_t* outWidth) {
  CaptionContent content(reference, drawer);
  const std::int32_t inner = width - 2 * content.borderX;
  std::int32_t height = 0;
  std::int32_t widest = 0;
  if (content.HasPainter()) {
    YCaptionPainter* painter = content.MeasuringPainter();
    if (painter == nullptr) {
      // Written on this early exit too, so a caller that passes outWidth finds it set on both ways
      // out.
      if (outWidth != nullptr) *outWidth = 0;
      return 0;
    }
    height = painter->GetHeightForWidth(drawer, inner, &widest);
  } else if (content.hasText && !content.text.IsEmpty()) {
    const std::uint8_t flags = content.caption.Alignment;
    const YSize icon = content.hasIcon ? content.iconSize : YSize{};
    if (!content.hasIcon) {
      height = content.TextHeightAt(inner, &widest, flags);
    } else if (IsBeside(content.caption.IconPlacement)) {
      // A short text does not pull the height below that of the icon beside it.
      height = std::max(content.TextHeightAt(inner - icon.width - content.spacing, &widest, flags), icon.height);
      widest += icon.width + content.spacing;
    } else {
      height = content.TextHeightAt(inner, &widest, flags) + content.spacing + icon.height;
      widest = std::max(icon.width, widest);
    }
  } else {
    // Reached without text or with empty text; without an icon both sizes are 0 and the borders
    // remain.
    height = content.iconSize.height;
    widest = content.iconSize.width;
  }
  if (outWidth != nullptr) *outWidth = widest + 2 * content.borderX;
  return height + 2 * content.borderY;
}

// The counterpart of GetHeightForWidth, with the height including the borders. For a height of 40,
// a border of 2, and an icon 16 high stacked with a gap of 4, the text has 36 - 20 = 16 to fit
// into.
std::int32_t YCaption::GetWidthForHeight(const YCaptionRef& reference, YDrawer& drawer, std::int32_t height) {
  CaptionContent content(reference, drawer);
  const std::int32_t inner = height - 2 * content.borderY;
  std::int32_t width = 0;
  if (content.HasPainter()) {
    YCaptionPainter* painter = content.MeasuringPainter();
    if (painter == nullptr) return 0;
    width = painter->GetWidthForHeight(drawer, inner);
  } else if (content.hasText) {
    if (!content.hasIcon)
      width = content.TextWidthFor(inner);
    else if (IsBeside(content.caption.IconPlacement))
      width = content.iconSize.width + content.spacing + content.TextWidthFor(inner);
    else
      width = std::max(content.iconSize.width,
                       content.TextWidthFor(inner - content.iconSize.height - content.spacing));
  } else {
    width = content.iconSize.width;
  }
  return width + 2 * content.borderX;
}

// Tells whether the caption's height depends on its width. The argument matters to a painter
// alone; a paint callback counts as not wrapping, and so does an icon without text.
bool YCaption::WrapsText(const YCaptionRef& reference, std::int32_t argument) {
  const YCaption& caption = reference.Get();
  if (caption.HasFlags(kCustomPainter))
    return !caption.PaintContent && caption.Painter.Get() != nullptr && caption.Painter->WrapsText(argument);
  if ((caption.ContentFlags & (kHasText | kMarkup)) != 0) return (caption.Alignment & kSingleLine) == 0;
  return false;
}

// Works out colours first, then the box, and then hands over to the painter or draws text and
// icon. The box comes from the same measuring methods the layout uses, so a change there moves
// what is painted here.
void YCaption::Paint(const YCaptionRef& reference, YDrawer& drawer, const YRect& rect, std::int32_t placement,
                     std::uint32_t opacity) {
  const YCaption& caption = reference.Get();
  opacity = std::min<std::uint32_t>(opacity, 255);
  // Index -1 means the caption's own colour; other indices are looked up in the style.
  const std::uint32_t base = caption.ColorIndex == -1 ? caption.TextColor : drawer.GetStyleColor(caption.ColorIndex);
  // Multiplies three opacities from 0 to 255. The + 1 before each product lets 255 count as full:
  // with colour alpha and text opacity at 255, an opacity of 128 gives 256 * 128 >> 8 = 128 and
  // not 127.
  const std::uint32_t textAlpha = ((((base >> 24) + 1) * caption.TextOpacity >> 8) + 1) * opacity >> 8;
  const std::uint32_t color = ScaleAlpha(base, textAlpha);
  // Leaves out the colour's alpha, because PaintIcon multiplies in that of the tint or of the
  // style.
  const std::uint32_t iconOpacity = (opacity + 1) * caption.IconOpacity >> 8;

  // A negative argument asks for the caption's own placement.
  const std::uint8_t place = placement >= 0 ? static_cast<std::uint8_t>(placement) : caption.ContentPlacement;
  YRect box = PlaceBox(reference, drawer, rect, place);
  const std::int32_t borderX = GetBorderX(caption, drawer);
  const std::int32_t borderY = GetBorderY(caption, drawer);
  // The placed box was measured with its borders, so they come off again before content goes in.
  box = {box.left + borderX, box.top + borderY, box.right - borderX, box.bottom - borderY};

  // Clips to the given rectangle and not to the box, so content larger than its box may reach into
  // the borders but not beyond the rectangle.
  YClipScope clip(drawer, rect, true);
  if (clip.IsEmpty()) return;

  if (caption.HasFlags(kCustomPainter)) {
    // The callback goes before the painter object, the same precedence that measuring and
    // WrapsText use. Both receive the text alpha without the colour.
    if (caption.PaintContent)
      caption.PaintContent(reference, drawer, box, textAlpha);
    else if (caption.Painter.Get() != nullptr)
      caption.Painter->Paint(reference, drawer, box, textAlpha);
    return;
  }
  CaptionContent content(reference, drawer);
  if (content.hasText) {
    // With no image to draw, the text gets the whole box and no room is held for icon or gap.
    if (!content.hasIcon || content.icon == nullptr) {
      drawer.AlignedTextOut(content.font, box, content.text, caption.Alignment, color, kPaintAlphaBlend);
      return;
    }
    const std::int32_t s = content.spacing;
    const std::int32_t iw = content.iconSize.width;
    const std::int32_t ih = content.iconSize.height;
    YRect textRect = box;
    YRect iconRect = box;
    // The icon takes `extent` pixels at one edge of the box, the text what lies past them and the
    // spacing; `inward` is +1 from the left or top edge, -1 from the right or bottom one.
    const auto iconAt = [&](std::int32_t YRect::*edge, std::int32_t YRect::*iconInner, std::int32_t inward,
                            std::int32_t extent) {
      // For a box starting at 10, an icon 16 wide on the left and a gap of 4, the text starts at
      // 10 + 20 = 30 and the icon ends at 10 + 15 = 25, leaving pixels 26 to 29 free.
      textRect.*edge = box.*edge + inward * (s + extent);
      iconRect.*iconInner = box.*edge + inward * (extent - 1);
    };
    switch (caption.IconPlacement) {
      case kIconRight: iconAt(&YRect::right, &YRect::left, -1, iw); break;
      case kIconLeft: iconAt(&YRect::left, &YRect::right, 1, iw); break;
      case kIconBelow: iconAt(&YRect::bottom, &YRect::top, -1, ih); break;
      case kIconAbove: iconAt(&YRect::top, &YRect::bottom, 1, ih); break;
      default: return;
    }
    drawer.AlignedTextOut(content.font, textRect, content.text, caption.Alignment, color, kPaintAlphaBlend);
    PaintIcon(caption, drawer, iconRect, *content.icon, caption.IconFlags, iconOpacity);
  } else if (content.hasIcon && content.icon != nullptr) {
    PaintIcon(caption, drawer, box, *content.icon, caption.IconFlags, iconOpacity);
  }
}

// Chooses between two ways of drawing: alpha masks are filled with a tint colour, bitmaps keep
// their own colours. The opacity handed in already includes the caption's icon opacity.
void YCaption::PaintIcon(const YCaption& caption, YDrawer& drawer, const YRect& rect, const YImage& image,
                         std::uint8_t iconFlags, std::uint32_t opacity) {
  YSize size{image.GetWidth(), image.GetHeight()};
  // The same condition and formula as in CaptionContent; if one changes without the other, icons
  // no longer fit the room measured for them.
  const bool scaled = image.GetPixelDensity() > 1 && (image.GetFlags() & YImage::kDisplayScaled) != 0;
  if (scaled)
    size = {drawer.ScaleX(size.width) / image.GetPixelDensity(), drawer.ScaleY(size.height) / image.GetPixelDensity()};
  const YRect source{0, 0, image.GetWidth() - 1, image.GetHeight() - 1};
  auto* mask = dynamic_cast<const YAlphaMask*>(&image);
  if (caption.IconKind == kTintedImage || caption.IconKind == kStdIcon || mask != nullptr) {
    // Tinted images and standard icons need a mask, so with another image type nothing is drawn. A
    // mask is tinted whatever its kind.
    if (mask == nullptr) return;
    // Without an icon colour of its own the icon takes the caption's text colour.
    const std::uint32_t tint =
        caption.IconColorIndex == -1 ? caption.TextColor : drawer.GetStyleColor(caption.IconColorIndex);
    const std::uint32_t alpha = ((tint >> 24) + 1) * opacity >> 8;
    // The layout works with right and bottom edges just outside the rectangles.
    YLayoutImageInRect(drawer, {rect.left, rect.top, rect.right + 1, rect.bottom + 1}, const_cast<YAlphaMask&>(*mask),
                       {0, 0, image.GetWidth(), image.GetHeight()}, iconFlags, ScaleAlpha(tint, alpha),
                       kPaintAlphaBlend, scaled ? YSize{size.width - 1, size.height - 1} : YSize{-1, -1});
    return;
  }
  // An image that is neither mask nor bitmap is left undrawn.
  auto* bitmap = dynamic_cast<const YBitmap*>(&image);
  if (bitmap == nullptr) return;
  // A bitmap has no tint to carry transparency, so the alpha of the style's shape colour fades it
  // instead.
  const std::uint32_t styleAlpha = drawer.GetStyleColor(style::kColorShape) >> 24;
  drawer.DrawFittedImage(rect, *bitmap, source, iconFlags, opacity * (styleAlpha + 1) >> 8, kPaintAlphaBlend,
                         scaled ? size : YSize{-1, -1});
}
