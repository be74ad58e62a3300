#pragma once

#include <memory>

#include "foundation/text/YCaption.h"
#include "foundation/text/YCaptionContentMaker.h"
#include "gui/controls/richtext/YRichText.h"

// A caption's content that is a rich-text document: measured and painted in the caption's font
// and colour. GUI thread only.
class YRichTextCaptionPainter final : public YCaptionPainter {
 public:
  explicit YRichTextCaptionPainter(std::unique_ptr<YRichText> document, std::int32_t font = -1)
      : document(std::move(document)), font(font) {}

  YCaptionPainter* Clone() const override;
  YSize GetSize(YDrawer& drawer) override;
  std::int32_t GetMinimalWidth(YDrawer& drawer) override;
  std::int32_t GetHeight(YDrawer& drawer) override;
  std::int32_t GetHeightForWidth(YDrawer& drawer, std::int32_t width, std::int32_t* outWidth) override;
  std::int32_t GetWidthForHeight(YDrawer& drawer, std::int32_t height) override;
  bool WrapsText(std::int32_t argument) override;
  void Paint(const YCaptionRef& caption, YDrawer& drawer, const YRect& box, std::uint32_t textAlpha) override;

  YRichText& GetDocument() const { return *document; }

 private:
  YRichTextContext Context(YDrawer& drawer, std::uint32_t color) const;

  std::unique_ptr<YRichText> document;
  std::int32_t font;
};

// Captions of mark-up drawn by the rich text: installed while the editor GUI module runs.
class YRichTextCaptionMaker final : public YCaptionContentMaker {
 public:
  // A wrapping caption whose content is the document of the mark-up. A mark-up error leaves the
  // blocks read before it.
  YCaptionRef MakeMarkupCaption(const YString& markup) override;
  YCaptionPainter* MakeMarkupPainter(const YString& markup, bool singleLine) override;

  static void Install();
  static void Remove();
};
