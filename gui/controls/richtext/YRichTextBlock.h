#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/graphics/YRect.h"

class YDrawer;
class YRichText;
class YXMLAttributeList;

// What measuring and painting a document hands to every block.
struct YRichTextContext {
  YRichText* document = nullptr;
  YDrawer* drawer = nullptr;
  // Never -1: the caller turns the owner's font into 0.
  std::int32_t defaultFont = 0;
  std::uint32_t defaultColor = 0xFF000000u;
};

// One block of a document: a paragraph, an element, a table row or cell, or a container. Rectangles
// are inclusive. Built, measured and painted on the GUI thread only.
class YRichTextBlock {
 public:
  virtual ~YRichTextBlock() = default;
  virtual std::unique_ptr<YRichTextBlock> Clone() const = 0;
  // The height at that width, stored for painting.
  virtual std::int32_t Layout(YRichTextContext& context, std::int32_t width, std::int32_t height) = 0;
  virtual std::int32_t MeasureHeight(YRichTextContext& context, std::int32_t width, std::int32_t& widest) = 0;
  virtual std::int32_t GetMinimumWidth(YRichTextContext& context) = 0;
  virtual std::int32_t GetMinimumHeight(YRichTextContext& context) = 0;
  virtual void Paint(YRichTextContext& context, const YRect& rect, bool inverted) = 0;
  virtual bool WrapsText() const = 0;

  // "invert", "fillalpha" and "fill" among the attributes.
  void ReadDecoration(const YXMLAttributeList& attributes);
  // Paints the background (and, with rings, the border) into rect, which it insets by the rings;
  // returns whether the content is drawn inverted.
  bool PaintBackground(YRichTextContext& context, YRect& rect, bool inverted, std::int32_t rings,
                       std::uint8_t ringAlpha) const;

  std::int32_t height = 0;
  bool invert = false;
  std::uint8_t fillAlpha = 0;
  // Alpha 0: no fill.
  std::uint32_t fill = 0x00FFFFFFu;
};

// The measuring and painting every kind of block overrides, declared in each with
//   Y_RICH_TEXT_BLOCK_OVERRIDES
#define Y_RICH_TEXT_BLOCK_OVERRIDES                                                                         \
  std::int32_t Layout(YRichTextContext& context, std::int32_t width, std::int32_t height) override;         \
  std::int32_t MeasureHeight(YRichTextContext& context, std::int32_t width, std::int32_t& widest) override; \
  std::int32_t GetMinimumWidth(YRichTextContext& context) override;                                         \
  std::int32_t GetMinimumHeight(YRichTextContext& context) override;                                        \
  void Paint(YRichTextContext& context, const YRect& rect, bool inverted) override;

// Blocks stacked from the top. A table cell and the document are containers.
class YRichTextContainer : public YRichTextBlock {
 public:
  YRichTextContainer() = default;
  YRichTextContainer(const YRichTextContainer& other);
  YRichTextContainer& operator=(const YRichTextContainer&) = delete;

  std::unique_ptr<YRichTextBlock> Clone() const override;
  Y_RICH_TEXT_BLOCK_OVERRIDES
  bool WrapsText() const override;

  YRichTextBlock* Append(std::unique_ptr<YRichTextBlock> block);
  const std::vector<std::unique_ptr<YRichTextBlock>>& GetChildren() const { return children; }

 protected:
  // The children one below the other from top, each at its last layout height.
  void PaintChildren(YRichTextContext& context, const YRect& rect, bool inverted);

  std::vector<std::unique_ptr<YRichTextBlock>> children;
};

// Sums and products of lengths from outside input, kept inside the int32 range.
std::int32_t SaturatedLength(std::int64_t value);
