#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/YString.h"
#include "gui/controls/richtext/YRichTextBlock.h"
#include "gui/controls/richtext/YRichTextElements.h"
#include "gui/drawing/fonts/YTextSource.h"

// A piece of text, or one inline element, in one style.
struct YRichTextRun {
  YRichTextRun() = default;
  YRichTextRun(const YRichTextRun& other);
  YRichTextRun(YRichTextRun&&) noexcept = default;
  YRichTextRun& operator=(const YRichTextRun&) = delete;
  YRichTextRun& operator=(YRichTextRun&&) noexcept = default;

  // An element run holds one blank as its one position.
  std::unique_ptr<YRichTextElement> element;
  YString text;
  // -1: the context's default font or colour.
  std::int32_t font = -1;
  std::int32_t colorIndex = -1;
  // Alpha 0: none; otherwise it gives the hue while the style colour gives the brightness.
  std::uint32_t explicitColor = 0;
  std::uint8_t alpha = 255;
  bool inverted = false;
};

// The block that holds text: runs laid out by the text layout.
class YRichTextParagraph : public YRichTextBlock {
 public:
  // The layout's flags: bits 0-1 alignment (3 justified), 0x10 single line.
  static constexpr std::uint8_t kAlignmentMask = 0x03;
  static constexpr std::uint8_t kSingleLine = 0x10;

  YRichTextParagraph() {
    runs.reserve(4);
    runs.emplace_back();
  }

  std::unique_ptr<YRichTextBlock> Clone() const override { return std::make_unique<YRichTextParagraph>(*this); }
  Y_RICH_TEXT_BLOCK_OVERRIDES
  bool WrapsText() const override { return (flags & kSingleLine) == 0; }

  // "singleline", then the decoration.
  void ReadAttributes(const YXMLAttributeList& attributes);

  // Never empty.
  std::vector<YRichTextRun> runs;
  std::uint8_t flags = 0;

 private:
  std::int32_t FirstLineHeight(YRichTextContext& context) const;
};

// Walks a paragraph's runs for the text layout, applying each run's style as it enters it.
class YRichTextRunSource final : public YTextSource {
 public:
  YRichTextRunSource(YRichTextContext& context, const YRichTextParagraph& paragraph);

  bool IsEnd() override;
  bool IsCharacter() override;
  YFont* NextCharacter(char16_t& character) override;
  YSize GetObjectSize() override;
  void SetPosition(std::int32_t index) override;

  const YRichTextRun& CurrentRun() const { return paragraph.runs[std::size_t(run)]; }
  std::uint32_t GetColor() const { return color; }
  bool IsInverted() const { return inverted; }

 private:
  void ApplyStyle();

  YRichTextContext& context;
  const YRichTextParagraph& paragraph;
  std::int32_t index = 0;
  std::int32_t run = 0;
  YFont* font = nullptr;
  std::uint32_t color = 0;
  bool inverted = false;
};
