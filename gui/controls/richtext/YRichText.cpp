/*
 * Builds a tree of rich-text blocks from mark-up and lays it out, measures it and paints it.
 * SetMarkup hands this object to the XML parser as its handler, and the builder steps append to
 * the current container and paragraph. Style stacks hold the font, colour and alpha in force, and
 * StyleRun copies their tops into each new run. A null container means the position is inside a
 * row but outside a cell, where content has no place to go.
 */
#include "gui/controls/richtext/YRichText.h"

#include <algorithm>
#include <limits>

#include "foundation/text/Vocabularies.h"
#include "gui/controls/richtext/RichTextAttributes.h"
#include "gui/controls/richtext/YRichTextElements.h"
#include "gui/controls/richtext/YRichTextParagraph.h"
#include "gui/controls/richtext/YRichTextTable.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "storage/xml/ParseXML.h"
#include "storage/xml/YXMLTokenizer.h"

namespace {

constexpr std::int32_t kUnboundedWidth = std::numeric_limits<std::int32_t>::max();

// Folds the four key bytes together and keeps six bits, a slot from 0 to 63: key 0x0102 gives 1 ^
// 2 = 3.
std::uint32_t HomeSlot(std::uint32_t key) { return (key ^ key >> 8 ^ key >> 16 ^ key >> 24) & 63; }

}  // namespace

YRichText::YRichText() { ResetBuilder(); }

YRichText::YRichText(const YRichText& other)
    : YRichTextContainer(other), YXMLHandler(), images(other.images), defaultSingleLine(other.defaultSingleLine) {
  // The builder's pointers must lead into this object and not into the copied one, so its state
  // starts fresh instead of being copied.
  ResetBuilder();
}

YRichText::~YRichText() = default;

void YRichText::ResetBuilder() {
  // Each stack starts with one base entry that the Pop methods never remove, so back() is always
  // valid.
  fonts.assign(1, -1);
  colorIndexes.assign(1, -1);
  explicitColors.assign(1, 0);
  alphas.assign(1, 255);
  inversion = 0;
  container = this;
  paragraph = nullptr;
  defining = nullptr;
  alignment = 0;
  tagSets.clear();
  replaying.clear();
  replayedTags = 0;
  rowsLeftOut = 0;
}

void YRichText::SetMarkup(const YString& markup) {
  ResetBuilder();
  YXMLTokenizer input(nullptr);
  input.SetText(markup);
  ParseXML(*this, input);
}

void YRichText::PaintInto(YDrawer& drawer, const YRect& rect, std::int32_t defaultFont, std::uint32_t defaultColor) {
  YRichTextContext context{this, &drawer, defaultFont == -1 ? 0 : defaultFont, defaultColor};
  // Rectangles include their last pixel, so 0 to 99 is 100 wide; the sum is done in 64 bits to
  // survive extreme coordinates.
  Layout(context, SaturatedLength(std::int64_t{rect.right} - rect.left + 1),
         SaturatedLength(std::int64_t{rect.bottom} - rect.top + 1));
  Paint(context, rect, false);
}

std::int32_t YRichText::GetWidthForHeight(YRichTextContext& context, std::int32_t targetHeight) {
  // Bisects between the minimum width and the natural width that unbounded measuring reports,
  // relying on the height not growing as the width does. From 40 to 200 this takes about eight
  // measurements. If even the natural width is too tall, that width is returned.
  const std::int32_t narrowest = GetMinimumWidth(context);
  std::int32_t upper = 0;
  MeasureHeight(context, kUnboundedWidth, upper);
  upper = std::max(upper, narrowest);
  // Widths up to lower are too narrow; upper fits.
  std::int32_t lower = narrowest - 1;
  while (upper - lower > 1) {
    const std::int32_t middle = lower + (upper - lower) / 2;
    std::int32_t widest = 0;
    if (MeasureHeight(context, middle, widest) > targetHeight) {
      lower = middle;
    } else {
      upper = middle;
    }
  }
  return upper;
}

bool YRichText::RegisterImage(std::int32_t key, const YImage* color, const YImage* mask) {
  const std::uint32_t home = HomeSlot(static_cast<std::uint32_t>(key));
  for (std::uint32_t i = 0; i < images.size(); ++i) {
    YRichTextImageEntry& slot = images[(home + i) & 63];
    // Probes onward from the home slot to the first one that is free (-1) or already holds the
    // key, so registering a key again normally replaces its images. A full table gives false.
    if (slot.key != -1 && slot.key != key) continue;
    slot = {key, color, mask};
    return true;
  }
  return false;
}

const YRichTextImageEntry* YRichText::FindImage(std::uint32_t key) const {
  const std::uint32_t home = HomeSlot(key);
  for (std::uint32_t i = 0; i < images.size(); ++i) {
    const YRichTextImageEntry& slot = images[(home + i) & 63];
    if (slot.key == static_cast<std::int32_t>(key) && slot.key != -1) return &slot;
  }
  return nullptr;
}

// ---- Builder steps

YRichTextParagraph* YRichText::NewParagraph(const YXMLAttributeList* attributes) {
  auto made = std::make_unique<YRichTextParagraph>();
  made->flags = static_cast<std::uint8_t>(alignment | (defaultSingleLine ? YRichTextParagraph::kSingleLine : 0));
  // Inherited style and alignment are set first, so that the paragraph's own attributes can
  // override the alignment.
  StyleRun(made->runs.back());
  if (attributes != nullptr) made->ReadAttributes(*attributes);
  // The plain pointer is taken before the move, which leaves made empty.
  paragraph = made.get();
  container->Append(std::move(made));
  return paragraph;
}

void YRichText::StyleRun(YRichTextRun& run) const {
  run.font = fonts.back();
  run.colorIndex = colorIndexes.back();
  run.explicitColor = explicitColors.back();
  run.alpha = alphas.back();
  run.inverted = inversion > 0;
}

void YRichText::StartRun() {
  if (paragraph == nullptr) NewParagraph(nullptr);
  // An empty last run is restyled instead of followed by another, so several style tags in a row
  // leave no empty runs behind.
  if (!paragraph->runs.back().text.IsEmpty()) paragraph->runs.emplace_back();
  StyleRun(paragraph->runs.back());
}

void YRichText::AddInline(std::unique_ptr<YRichTextElement> element) {
  StartRun();
  YRichTextRun& run = paragraph->runs.back();
  run.element = std::move(element);
  // The space stands in for the element and makes its run non-empty, so the second StartRun opens
  // a new run and later text does not join this one.
  run.text = YString(" ");
  StartRun();
}

void YRichText::AddBlock(std::unique_ptr<YRichTextBlock> block) { container->Append(std::move(block)); }

void YRichText::AfterStyleChange() {
  // Between cells just the stacks change; the next paragraph picks the style up from them.
  if (container != nullptr) StartRun();
}

void YRichText::PushFont(std::int32_t font) {
  fonts.push_back(font);
  AfterStyleChange();
}

void YRichText::PushColor(std::int32_t index, std::uint32_t color) {
  colorIndexes.push_back(index);
  explicitColors.push_back(color);
  AfterStyleChange();
}

void YRichText::PushAlpha(std::uint8_t alpha) {
  alphas.push_back(alpha);
  AfterStyleChange();
}

void YRichText::PopFont() {
  // Surplus closing tags in the mark-up leave the base entry in place.
  if (fonts.size() > 1) fonts.pop_back();
  AfterStyleChange();
}

void YRichText::PopColor() {
  // Index and explicit colour are pushed and popped together, so testing one stack covers both.
  if (colorIndexes.size() > 1) {
    colorIndexes.pop_back();
    explicitColors.pop_back();
  }
  AfterStyleChange();
}

void YRichText::PopAlpha() {
  if (alphas.size() > 1) alphas.pop_back();
  AfterStyleChange();
}

void YRichText::ChangeInversion(std::int32_t by) {
  // A counter rather than a switch, so nested inversions stay in force until the outermost one
  // ends.
  inversion = SaturatedLength(std::int64_t{inversion} + by);
  AfterStyleChange();
}

// ---- Tables and list items

void YRichText::OpenRow(const YXMLAttributeList& attributes) {
  if (container == nullptr) return;
  if (rows.size() >= kMaxRowDepth) {
    // Rows beyond the depth limit are counted, so that their closing tags do not close a row that
    // was really opened.
    ++rowsLeftOut;
    return;
  }
  auto row = std::make_unique<YRichTextRow>();
  YRichTextRow* made = row.get();
  container->Append(std::move(row));
  rows.push_back(made);
  made->ReadAttributes(attributes);
  // Nothing can be added to the row itself; content has to wait until OpenCell sets a container.
  container = nullptr;
  paragraph = nullptr;
}

void YRichText::CloseRow() {
  // Left-out rows are the innermost ones, so their closing tags arrive first.
  if (rowsLeftOut > 0) {
    --rowsLeftOut;
    return;
  }
  if (rows.empty()) return;
  rows.pop_back();
  if (rows.empty()) {
    container = this;
  } else {
    // Back in the outer row, building goes on in its last cell, the one that held the row just
    // closed.
    const auto& cells = rows.back()->GetCells();
    container = cells.empty() ? nullptr : cells.back().get();
  }
  paragraph = nullptr;
}

void YRichText::OpenCell(const YXMLAttributeList& attributes) {
  if (rows.empty()) return;
  YRichTextCell* cell = rows.back()->AddCell();
  cell->ReadAttributes(attributes);
  container = cell;
  paragraph = nullptr;
}

void YRichText::CloseCell() {
  if (rows.empty() || rows.back()->GetCells().empty()) return;
  container = nullptr;
  paragraph = nullptr;
}

void YRichText::OpenListItem(const YXMLAttributeList& attributes) {
  if (container == nullptr) return;
  if (rows.size() >= kMaxRowDepth) {
    ++rowsLeftOut;
    return;
  }
  // Size 1 and 2 choose the first two bullets, any other number the third; without the attribute
  // it is 2.
  std::int32_t size = 2;
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext())
    if (RichTextAttributes::NameIs(*a, "size")) size = RichTextAttributes::Decimal(RichTextAttributes::Text(*a));
  // A list item is a row of two cells, the bullet and the content. It sits on the same stack as
  // table rows and shares their depth limit.
  auto row = std::make_unique<YRichTextRow>();
  YRichTextRow* item = row.get();
  container->Append(std::move(row));
  rows.push_back(item);
  YRichTextCell* bullet = item->AddCell();
  bullet->autosize = true;
  bullet->valign = 1;
  auto image = std::make_unique<YRichTextImage>();
  image->kind = YRichTextImage::kStdIcon;
  const char* name = size == 1 ? "bullet1" : size == 2 ? "bullet2" : "bullet3";
  image->key = static_cast<std::uint32_t>(std::max(0, Vocabularies::Icon.Lookup(YString::Literal(name))));
  image->align = 0;
  image->valign = 1;
  bullet->Append(std::move(image));
  // The second cell becomes the container, so the item's text flows beside the bullet without a
  // cell tag of its own.
  container = item->AddCell();
  paragraph = nullptr;
}
