#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/richtext/YRichTextBlock.h"
#include "gui/controls/richtext/YRichTextElements.h"

class YXMLAttribute;

// The padding and the border rings around a cell's or a row's content, and the rings' alpha.
struct YRichTextFrame {
  std::int16_t padding = 0;
  std::uint8_t borderAlpha = 255;
  std::int16_t border = 0;

  // "padding", "border" or "borderalpha" read into the frame; false for any other attribute.
  bool ReadAttribute(const YXMLAttribute& attribute, const YString& text);
  // Scaled padding and border: 2P + 2B.
  std::int32_t Thickness(YDrawer& drawer) const;
};

// A table cell: a container with a width, padding, border rings and a vertical alignment.
class YRichTextCell : public YRichTextContainer {
 public:
  std::unique_ptr<YRichTextBlock> Clone() const override { return std::make_unique<YRichTextCell>(*this); }
  Y_RICH_TEXT_BLOCK_OVERRIDES

  // "width", "valign", "padding", "border", "autosize", "borderalpha", then the decoration.
  void ReadAttributes(const YXMLAttributeList& attributes);
  std::int32_t Frame(YDrawer& drawer) const { return framing.Thickness(drawer); }
  // Not autosized and sized in percent.
  bool IsPercentage() const { return !autosize && width.kind == YRichTextSize::kPercent; }

  std::int32_t computedWidth = 0;
  // 0 percent: an equal share of what the other percentage cells leave.
  YRichTextSize width{YRichTextSize::kPercent, 0, 0};
  YRichTextFrame framing{2};
  std::int32_t valign = 0;
  bool autosize = false;
};

// A table row: cells side by side, sized automatically, fixed or by shares. Also a list item.
class YRichTextRow : public YRichTextBlock {
 public:
  YRichTextRow() = default;
  YRichTextRow(const YRichTextRow& other);
  YRichTextRow& operator=(const YRichTextRow&) = delete;

  std::unique_ptr<YRichTextBlock> Clone() const override { return std::make_unique<YRichTextRow>(*this); }
  Y_RICH_TEXT_BLOCK_OVERRIDES
  bool WrapsText() const override;

  // "height", "padding", "cellspaces", "border", "borderalpha".
  void ReadAttributes(const YXMLAttributeList& attributes);
  YRichTextCell* AddCell();
  const std::vector<std::unique_ptr<YRichTextCell>>& GetCells() const { return cells; }

  YRichTextSize heightSize;
  YRichTextFrame framing;
  std::int16_t cellSpacing = 0;

 private:
  std::int32_t Frame(YDrawer& drawer) const { return framing.Thickness(drawer); }
  // Gives autosized and fixed cells their widths and unsized percentage cells their shares;
  // returns the sum of the fixed widths.
  std::int64_t SizeFixedCells(YRichTextContext& context);
  // Gives the percentage cells their part of what is left for them.
  void SizePercentageCells(std::int64_t available);
  std::int64_t Gaps() const;
  // The row's set height when it is fixed (not a percentage), else -1.
  std::int32_t FixedHeight(YDrawer& drawer) const;

  std::vector<std::unique_ptr<YRichTextCell>> cells;
};
