#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/YString.h"
#include "gui/controls/richtext/YRichTextBlock.h"
#include "storage/xml/YXMLHandler.h"
#include "storage/tree/YXMLAttribute.h"

class YImage;
class YRichTextParagraph;
class YRichTextRow;
struct YRichTextRun;

// An image registered with a document under a key; not owned.
struct YRichTextImageEntry {
  std::int32_t key = -1;
  const YImage* color = nullptr;
  const YImage* mask = nullptr;
};

// A tag recorded into a tag set.
struct YRichTextRecordedTag {
  YString name;
  // The built-in tag it is, -1 for a tag-set name.
  std::int32_t builtIn = -1;
  YXMLAttributeList attributes;
  bool closing = false;
};

// A named sequence of built-in or other tag-set tags that the mark-up defines for itself.
struct YRichTextTagSet {
  YString name;
  std::vector<std::unique_ptr<YRichTextRecordedTag>> tags;
};

// A rich-text document: blocks built from mark-up, measured and painted with a drawer. Built,
// laid out and painted on the GUI thread only. Mark-up may come from stored settings: replays of
// tag sets are bounded, and tables nest at most kMaxRowDepth deep.
class YRichText : public YRichTextContainer, public YXMLHandler {
 public:
  static constexpr std::int32_t kMaxReplayedTags = 100000;
  static constexpr std::size_t kMaxRowDepth = 32;

  YRichText();
  // Blocks deeply, the image table slot by slot; the builder state starts afresh.
  YRichText(const YRichText& other);
  ~YRichText() override;

  // Reads the mark-up into blocks. A syntax error raises the tokenizer's YException; the blocks
  // built before it stay.
  void SetMarkup(const YString& markup);
  void SetDefaultSingleLine(bool on) { defaultSingleLine = on; }

  // Lays the document out at the rectangle's width and paints it from its top.
  void PaintInto(YDrawer& drawer, const YRect& rect, std::int32_t defaultFont, std::uint32_t defaultColor);
  // The narrowest width at which the document is no higher than height.
  std::int32_t GetWidthForHeight(YRichTextContext& context, std::int32_t height);

  // Registers images under a key (the images must outlive the document); false when the table is full.
  bool RegisterImage(std::int32_t key, const YImage* color, const YImage* mask);
  const YRichTextImageEntry* FindImage(std::uint32_t key) const;

  // The tag handler.
  bool OnElement(const YString& name, YXMLAttributeList& attributes, bool closing) override;
  bool OnText(const YString& text) override;

 private:
  void ResetBuilder();
  // builtIn: the built-in tag the name is, -1 for none.
  void Dispatch(const YString& name, std::int32_t builtIn, const YXMLAttributeList& attributes, bool closing);
  void DispatchBuiltIn(std::int32_t tag, const YXMLAttributeList& attributes, bool closing);
  void Replay(const YString& name, bool closing);

  YRichTextParagraph* NewParagraph(const YXMLAttributeList* attributes);
  void StartRun();
  void StyleRun(YRichTextRun& run) const;
  void AddInline(std::unique_ptr<class YRichTextElement> element);
  void AddBlock(std::unique_ptr<YRichTextBlock> block);
  void PushFont(std::int32_t font);
  void PushColor(std::int32_t index, std::uint32_t color);
  void PushAlpha(std::uint8_t alpha);
  void PopFont();
  void PopColor();
  void PopAlpha();
  void ChangeInversion(std::int32_t by);
  void AfterStyleChange();

  void OpenRow(const YXMLAttributeList& attributes);
  void CloseRow();
  void OpenCell(const YXMLAttributeList& attributes);
  void CloseCell();
  void OpenListItem(const YXMLAttributeList& attributes);

  std::array<YRichTextImageEntry, 64> images;

  std::vector<std::int32_t> fonts;
  std::vector<std::int32_t> colorIndexes;
  std::vector<std::uint32_t> explicitColors;
  std::vector<std::uint8_t> alphas;
  std::int32_t inversion = 0;
  YRichTextContainer* container = nullptr;
  YRichTextParagraph* paragraph = nullptr;
  std::vector<YRichTextRow*> rows;
  // Rows and list items left out for depth, whose end tags are left out too.
  std::int32_t rowsLeftOut = 0;
  std::uint8_t alignment = 0;
  bool defaultSingleLine = false;
  std::vector<std::unique_ptr<YRichTextTagSet>> tagSets;
  YRichTextTagSet* defining = nullptr;
  // The tag sets being replayed, innermost last: none is replayed inside itself.
  std::vector<const YRichTextTagSet*> replaying;
  std::int32_t replayedTags = 0;
};
