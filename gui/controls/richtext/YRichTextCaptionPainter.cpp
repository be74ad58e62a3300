/*
 * Lets a rich-text document act as the content of a caption. The maker parses mark-up into a
 * document and wraps it in a painter; the painter then builds a fresh context for each measurement
 * and passes the call on to the document. Painting takes its colour and font from the caption
 * shown, while measuring uses style colour 0 and the painter's own font.
 */
#include "gui/controls/richtext/YRichTextCaptionPainter.h"

#include <limits>

#include "foundation/system/YException.h"
#include "gui/drawing/drawer/YDrawer.h"

namespace {

constexpr std::int32_t kCaptionUnbounded = std::numeric_limits<std::int32_t>::max();

// Mark-up of stored settings may be malformed: what was read before the error is shown.
std::unique_ptr<YRichText> ReadDocument(const YString& markup, bool singleLine) {
  auto document = std::make_unique<YRichText>();
  // The setter just stores a flag, so it must come before SetMarkup builds the blocks.
  document->SetDefaultSingleLine(singleLine);
  try {
    document->SetMarkup(markup);
  } catch (const YException&) {
  }
  return document;
}

}  // namespace

// The copy has blocks of its own, so laying out one painter's document leaves the other's heights
// alone.
YCaptionPainter* YRichTextCaptionPainter::Clone() const {
  return new YRichTextCaptionPainter(std::make_unique<YRichText>(*document), font);
}

YRichTextContext YRichTextCaptionPainter::Context(YDrawer& drawer, std::uint32_t color) const {
  return YRichTextContext{document.get(), &drawer, font == -1 ? 0 : font, color};
}

YSize YRichTextCaptionPainter::GetSize(YDrawer& drawer) {
  YRichTextContext context = Context(drawer, drawer.GetStyleColor(0));
  std::int32_t widest = 0;
  // At the largest possible width no line has to be broken to fit, which gives the natural size.
  const std::int32_t height = document->MeasureHeight(context, kCaptionUnbounded, widest);
  return {widest, height};
}

std::int32_t YRichTextCaptionPainter::GetMinimalWidth(YDrawer& drawer) {
  YRichTextContext context = Context(drawer, drawer.GetStyleColor(0));
  return document->GetMinimumWidth(context);
}

std::int32_t YRichTextCaptionPainter::GetHeight(YDrawer& drawer) { return GetSize(drawer).height; }

std::int32_t YRichTextCaptionPainter::GetHeightForWidth(YDrawer& drawer, std::int32_t width, std::int32_t* outWidth) {
  YRichTextContext context = Context(drawer, drawer.GetStyleColor(0));
  std::int32_t widest = 0;
  // A width of 0 or less is measured as 1.
  const std::int32_t height = document->MeasureHeight(context, std::max(width, 1), widest);
  if (outWidth != nullptr) *outWidth = widest;
  return height;
}

std::int32_t YRichTextCaptionPainter::GetWidthForHeight(YDrawer& drawer, std::int32_t height) {
  YRichTextContext context = Context(drawer, drawer.GetStyleColor(0));
  return document->GetWidthForHeight(context, height);
}

bool YRichTextCaptionPainter::WrapsText(std::int32_t) { return document->WrapsText(); }

void YRichTextCaptionPainter::Paint(const YCaptionRef& caption, YDrawer& drawer, const YRect& box,
                                    std::uint32_t textAlpha) {
  const YCaption& shown = caption.Get();
  const std::uint32_t base = shown.ColorIndex == -1 ? shown.TextColor : drawer.GetStyleColor(shown.ColorIndex);
  // textAlpha replaces the colour's own alpha: 0x80112233 with 300 becomes 0xFF112233.
  const std::uint32_t color = (base & 0x00FFFFFFu) | (std::min<std::uint32_t>(textAlpha, 255) << 24);
  // The caption's own font wins over the one the painter was made with.
  const std::int32_t captionFont = shown.FontIndex != -1 ? shown.FontIndex : font;
  document->PaintInto(drawer, box, captionFont, color);
}

YCaptionPainter* YRichTextCaptionMaker::MakeMarkupPainter(const YString& markup, bool singleLine) {
  return new YRichTextCaptionPainter(ReadDocument(markup, singleLine));
}

YCaptionRef YRichTextCaptionMaker::MakeMarkupCaption(const YString& markup) {
  YCaptionRef caption;
  YCaption& edited = caption.Edit();
  // Reads the document itself when this maker is the installed one.
  edited.SetMarkupText(markup);
  // A painter already set by SetMarkupText is kept, which avoids reading the mark-up twice.
  if (!edited.HasFlags(YCaption::kCustomPainter)) {
    edited.SetPainter(MakeMarkupPainter(markup, false), true);
    edited.ContentFlags |= YCaption::kMarkup;
  }
  return caption;
}

void YRichTextCaptionMaker::Install() {
  // Static, because the pointer registered here must stay valid after the call returns.
  static YRichTextCaptionMaker maker;
  SetCaptionContentMaker(&maker);
}

void YRichTextCaptionMaker::Remove() { SetCaptionContentMaker(nullptr); }
