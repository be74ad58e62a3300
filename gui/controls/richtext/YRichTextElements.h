#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/controls/richtext/YRichTextBlock.h"
#include "gui/styles/StyleVocabulary.h"

// A width or height written in mark-up.
struct YRichTextSize {
  enum Kind : std::int32_t { kPixels, kPercent, kMetric };
  std::int32_t kind = kPixels;
  // Pixels or percent; 0 with pixels or percent means not set.
  std::int32_t value = 0;
  std::int32_t metric = 0;

  bool IsSet() const { return kind == kMetric || value != 0; }
  // Empty: not set; leading digits: pixels, or percent with a '%' anywhere; else a style metric name.
  void Read(const YString& text);
  // The length within the space received: a metric or pixels (scaled) capped at the space, a
  // percentage of it.
  std::int32_t Resolve(YDrawer& drawer, std::int32_t space, bool horizontal) const;
  // The metric or scaled pixels, ignoring percentages (0 for them).
  std::int32_t Fixed(YDrawer& drawer, bool horizontal) const;
};

// A non-text object of the mark-up: an image, a line, a rectangle or an indicator, placed inside the
// space it receives by its sizes and alignments. Never paints a decoration.
class YRichTextElement : public YRichTextBlock {
 public:
  Y_RICH_TEXT_BLOCK_OVERRIDES
  bool WrapsText() const override { return false; }

  virtual YSize GetContentSize(YRichTextContext& context) = 0;
  virtual void PaintContent(YRichTextContext& context, const YRect& rect, bool inverted) = 0;
  // "width", "height", "align", "valign", then the element's own attributes.
  virtual void ReadAttributes(const YXMLAttributeList& attributes);

  YRichTextSize width;
  YRichTextSize heightSize;
  // 0 left/top, 1 centre, 2 right/bottom.
  std::int32_t align = 0;
  std::int32_t valign = 1;
};

class YRichTextImage : public YRichTextElement {
 public:
  enum Kind : std::int32_t { kTableImage, kStdIcon, kStdSymbol };
  std::unique_ptr<YRichTextBlock> Clone() const override { return std::make_unique<YRichTextImage>(*this); }
  YSize GetContentSize(YRichTextContext& context) override;
  void PaintContent(YRichTextContext& context, const YRect& rect, bool inverted) override;
  void ReadAttributes(const YXMLAttributeList& attributes) override;

  std::int32_t kind = kTableImage;
  std::uint32_t key = 0;
};

class YRichTextLine : public YRichTextElement {
 public:
  YRichTextLine() { width = {YRichTextSize::kPercent, 100, 0}; }
  std::unique_ptr<YRichTextBlock> Clone() const override { return std::make_unique<YRichTextLine>(*this); }
  YSize GetContentSize(YRichTextContext& context) override;
  void PaintContent(YRichTextContext& context, const YRect& rect, bool inverted) override;
  void ReadAttributes(const YXMLAttributeList& attributes) override;

  std::int32_t size = 1;
  std::int32_t colorIndex = style::kColorShape;
  std::uint8_t alpha = 200;
  std::int32_t hspace = 6;
  std::int32_t vspace = 6;
};

class YRichTextRectangle : public YRichTextElement {
 public:
  std::unique_ptr<YRichTextBlock> Clone() const override { return std::make_unique<YRichTextRectangle>(*this); }
  YSize GetContentSize(YRichTextContext&) override { return {1, 1}; }
  void PaintContent(YRichTextContext& context, const YRect& rect, bool inverted) override;
  void ReadAttributes(const YXMLAttributeList& attributes) override;

  std::uint32_t color = 0xFFFF0000u;
  std::uint32_t borderColor = 0x00FFFFFFu;
};

// A horizontal level bar between min and max, filled from the middle mark to the value.
class YRichTextIndicator : public YRichTextElement {
 public:
  std::unique_ptr<YRichTextBlock> Clone() const override { return std::make_unique<YRichTextIndicator>(*this); }
  YSize GetContentSize(YRichTextContext&) override { return {1, 1}; }
  void PaintContent(YRichTextContext& context, const YRect& rect, bool inverted) override;
  void ReadAttributes(const YXMLAttributeList& attributes) override;

  std::uint32_t color = 0xFFFF0000u;
  std::uint32_t borderColor = 0xFF000000u;
  double value = 0;
  double min = 0;
  double max = 1.0;
  double middle = 0;
};
