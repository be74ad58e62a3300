/*
 * Fills in captions: the setters store a text, an icon or a painter and raise the matching bits in
 * ContentFlags, and the static makers build ready captions by calling them through
 * YCaptionRef::Edit. Clear gives the start state that the constructors and SetMarkupText build on.
 * IconKind tells which icon source counts, so the last icon setter called wins. Mark-up gets its
 * painter from the installed content maker.
 */
#include "foundation/text/YCaption.h"

#include "foundation/text/YCaptionContentMaker.h"

void YCaption::Clear() {
  Painter.Reset();
  // Also drops the border flags, while BorderX and BorderY keep their numbers.
  ContentFlags = 0;
  Text = YString();
  Alignment = 0x08;
  TextOpacity = 255;
  ColorIndex = 0;
  GetTextCallback = nullptr;
  FontIndex = -1;
  IconFlags = 0;
  IconOpacity = 255;
  IconColorIndex = 1;
  IconKind = kImage;
  Icon.reset();
  IconId = 0;
  GetIconCallback = nullptr;
  IconPlacement = kIconLeft;
  IconSpacing = 0;
  PaintContent = nullptr;
}

void YCaption::SetText(YString text) {
  Text = std::move(text);
  ContentFlags |= kHasText;
  GetTextCallback = nullptr;
}

void YCaption::SetMarkupText(YString markup) {
  // Read before Clear, which puts Alignment back to 0x08. Only this bit survives: 0x11 (centre,
  // single line) becomes 0x18.
  const std::uint8_t singleLine = Alignment & kSingleLine;
  Clear();
  // Kept for the rich text, which reads its single-line switch from here.
  Alignment = static_cast<std::uint8_t>(0x08 | singleLine);
  Text = std::move(markup);
  ContentFlags = kMarkup;
  // With the rich text installed the mark-up paints styled; without it, as its plain text.
  if (YCaptionPainter* painter = MakeMarkupPainter(Text, singleLine != 0)) {
    // The caption owns the new painter; the flags go from 0x08 to 0x1C.
    SetPainter(painter, true);
    ContentFlags |= kMarkup;
  }
}

void YCaption::SetIcon(std::shared_ptr<YImage> image) {
  Icon = std::move(image);
  IconKind = kImage;
  ContentFlags |= kHasIcon;
}

void YCaption::SetIconIndexed(std::shared_ptr<YImage> image, std::int32_t colorIndex) {
  Icon = std::move(image);
  IconKind = kTintedImage;
  IconColorIndex = colorIndex;
  ContentFlags |= kHasIcon;
}

void YCaption::SetStdIcon(std::uint32_t id) {
  // Lets go of an image stored earlier, since this kind is found by IconId.
  Icon.reset();
  IconId = id;
  IconKind = kStdIcon;
  ContentFlags |= kHasIcon;
}

void YCaption::SetStdBitmap(std::uint32_t id) {
  Icon.reset();
  IconId = id;
  IconKind = kStdBitmap;
  ContentFlags |= kHasIcon;
}

void YCaption::SetIconCallback(IconCallback callback) {
  Icon.reset();
  GetIconCallback = std::move(callback);
  IconKind = kIconCallback;
  ContentFlags |= kHasIcon;
}

void YCaption::SetPainter(YCaptionPainter* painter, bool owned) {
  Painter.Reset(painter, owned);
  // The ownership bit is cleared first, so a borrowed painter that follows an owned one does not
  // inherit it. IsOwned is asked rather than owned because the slot never owns a null painter.
  ContentFlags = static_cast<std::uint16_t>((ContentFlags & ~kOwnsPainter) | kCustomPainter |
                                            (Painter.IsOwned() ? kOwnsPainter : 0));
}

void YCaption::SetBorders(YPoint borders) {
  BorderX = static_cast<std::int16_t>(borders.x);
  BorderY = static_cast<std::int16_t>(borders.y);
  // The flags tell a border set to 0 from one that was not set.
  ContentFlags |= kBorderX | kBorderY;
}

YString YCaption::GetText(const YCaptionRef& caption) {
  const YCaption& own = caption.Get();
  if (!own.GetTextCallback) return own.Text;
  // Starts empty, so a callback that writes nothing yields an empty text, not the stored one.
  YString text;
  own.GetTextCallback(caption, text);
  return text;
}

namespace {

// A caption of nothing but the icon that set gives it, drawn with the flags.
template <class Set>
YCaptionRef IconOnly(std::uint8_t iconFlags, Set set) {
  YCaptionRef caption;
  YCaption& own = caption.Edit();
  set(own);
  own.IconFlags = iconFlags;
  return caption;
}

}  // namespace

YCaptionRef YCaption::FromStdIcon(std::uint32_t id, std::uint8_t iconFlags) {
  return IconOnly(iconFlags, [id](YCaption& own) { own.SetStdIcon(id); });
}

YCaptionRef YCaption::FromMessageIcon(std::uint32_t index, std::uint8_t iconFlags) {
  return IconOnly(iconFlags, [index](YCaption& own) { own.SetStdBitmap(index); });
}

YCaptionRef YCaption::FromBitmap(std::shared_ptr<YImage> bitmap, std::uint8_t iconFlags) {
  // Moving through the captured reference works because IconOnly calls the lambda before it
  // returns.
  return IconOnly(iconFlags, [&bitmap](YCaption& own) { own.SetIcon(std::move(bitmap)); });
}

YCaptionRef YCaption::FromTextAndIcon(const char* text, std::uint32_t icon, std::int32_t placement) {
  YCaptionRef caption(text, kSingleLineCentred);
  YCaption& own = caption.Edit();
  own.SetStdIcon(icon);
  own.IconPlacement = placement;
  return caption;
}

YCaptionRef YCaption::FromText(YCaptionPainter* content) {
  YCaptionRef caption;
  caption.Edit().SetPainter(content, true);
  return caption;
}

YString FilterCaptionText(const YString& text) {
  static const YString needle(" # ");
  std::int32_t at = text.Find(needle);
  if (at < 0) return text;
  YString filtered;
  std::int32_t from = 0;
  while (at >= 0) {
    // Keeps the leading space and drops "# ": the search goes on behind that space.
    filtered.Append(text.Mid(from, at + 1 - from));
    // Skips all three units of the match. "a # b" gives "a b"; in "a # # b" the space behind the
    // first # is used up, so the second # finds no match and the result is "a # b".
    from = at + 3;
    at = text.Find(needle, from);
  }
  filtered.Append(text.Mid(from, text.GetLength() - from));
  return filtered;
}
