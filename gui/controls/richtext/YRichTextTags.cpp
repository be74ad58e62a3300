// The tag handler of YRichText: the built-in tags, tag sets and their replay.
#include <algorithm>

#include "foundation/text/YKeywordTable.h"

#include "gui/controls/richtext/RichTextAttributes.h"
#include "gui/controls/richtext/YRichText.h"
#include "gui/controls/richtext/YRichTextElements.h"
#include "gui/controls/richtext/YRichTextParagraph.h"

namespace {

// The built-in tags, then the tag-set definition.
enum Tag : std::int32_t {
  kBold, kItalic, kSmall, kLarge1, kLarge2, kLarge3, kLarge4, kNormal, kColorDefault, kColorRed, kColorGreen,
  kColorBlue, kInverse, kColor, kAlpha, kLeft, kCenter, kRight, kJustify, kParagraph, kHeader1, kHeader2, kRow,
  kCell, kImage, kLine, kRectangle, kIndicator, kListItem, kSpacer, kTagSet, kTagCount
};

constexpr const char* kTagNames[kTagCount] = {
    "b",  "i",    "s",     "l1",    "l2",      "l3",     "l4",     "normal", "cd",  "cred",
    "cgreen", "cblue", "ci", "c", "alpha", "left", "center", "right", "justify", "p",
    "header1", "header2", "tr", "td", "img", "hline", "rectangle", "indicator", "li", "spacer", "tagset"};

constinit YKeywordTable<kTagCount> kTags{kTagNames};

const YXMLAttributeList& NoAttributes() {
  static const YXMLAttributeList none;
  return none;
}

}  // namespace

bool YRichText::OnElement(const YString& name, YXMLAttributeList& attributes, bool closing) {
  Dispatch(name, kTags.Lookup(name), attributes, closing);
  return false;
}

bool YRichText::OnText(const YString& text) {
  if (container == nullptr) return false;
  if (paragraph == nullptr) NewParagraph(nullptr);
  YRichTextRun& last = paragraph->runs.back();
  const bool first = paragraph->runs.size() == 1 && last.text.IsEmpty();
  if (first && text.GetLength() > 0 && text[0] <= 32) {
    YString trimmed = text;
    trimmed.TrimLeft();
    last.text = trimmed;
  } else if (last.text.IsEmpty()) {
    // Shares the text's storage.
    last.text = text;
  } else {
    last.text.Append(text);
  }
  return false;
}

void YRichText::Dispatch(const YString& name, std::int32_t tag, const YXMLAttributeList& attributes, bool closing) {
  if (tag == kTagSet) {
    if (closing) {
      defining = nullptr;
      return;
    }
    auto set = std::make_unique<YRichTextTagSet>();
    for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext())
      if (RichTextAttributes::NameIs(*a, "name")) set->name = RichTextAttributes::Text(*a);
    defining = set.get();
    tagSets.push_back(std::move(set));
    return;
  }
  if (defining != nullptr) {
    auto recorded = std::make_unique<YRichTextRecordedTag>();
    recorded->name = name;
    recorded->builtIn = tag;
    recorded->attributes.Assign(attributes);
    recorded->closing = closing;
    defining->tags.push_back(std::move(recorded));
    return;
  }
  if (tag >= 0) {
    DispatchBuiltIn(tag, attributes, closing);
  } else {
    Replay(name, closing);
  }
}

void YRichText::Replay(const YString& name, bool closing) {
  // Sets may be added while replaying (a replayed "tagset"), so walk by index.
  for (std::size_t s = 0; s < tagSets.size(); ++s) {
    const YRichTextTagSet* set = tagSets[s].get();
    // Folding keeps the number of units: other lengths never match.
    if (set->name.GetLength() != name.GetLength() || set->name.CompareNoCase(name) != 0) continue;
    if (std::find(replaying.begin(), replaying.end(), set) != replaying.end()) continue;
    replaying.push_back(set);
    const auto count = static_cast<std::int32_t>(set->tags.size());
    for (std::int32_t i = 0; i < count && replayedTags < kMaxReplayedTags; ++i) {
      const YRichTextRecordedTag& tag = *set->tags[std::size_t(closing ? count - 1 - i : i)];
      if (closing && tag.closing) continue;
      ++replayedTags;
      Dispatch(tag.name, tag.builtIn, closing ? NoAttributes() : tag.attributes, closing ? true : tag.closing);
    }
    replaying.pop_back();
  }
}

void YRichText::DispatchBuiltIn(std::int32_t tag, const YXMLAttributeList& attributes, bool closing) {
  using namespace RichTextAttributes;
  switch (tag) {
    case kBold:
    case kItalic:
    case kSmall:
      closing ? PopFont() : PushFont(tag - kBold + 1);
      break;
    case kLarge1:
    case kLarge2:
    case kLarge3:
    case kLarge4:
      closing ? PopFont() : PushFont(tag - kLarge1 + 4);
      break;
    case kNormal: closing ? PopFont() : PushFont(0); break;
    case kColorDefault: closing ? PopColor() : PushColor(0, 0); break;
    case kColorRed:
    case kColorGreen:
    case kColorBlue:
      closing ? PopColor() : PushColor(tag - kColorRed + 2, 0);
      break;
    case kInverse: ChangeInversion(closing ? -1 : 1); break;
    case kColor:
      if (closing) {
        PopColor();
      } else {
        for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext())
          if (NameIs(*a, "color")) PushColor(0, Color(Text(*a)));
      }
      break;
    case kAlpha:
      if (closing) {
        PopAlpha();
      } else {
        std::uint8_t alpha = 255;
        for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext())
          if (NameIs(*a, "value")) alpha = static_cast<std::uint8_t>(Decimal(Text(*a)) & 0xFF);
        PushAlpha(alpha);
      }
      break;
    case kLeft:
    case kCenter:
    case kRight:
    case kJustify:
      if (closing) {
        paragraph = nullptr;
      } else {
        alignment = static_cast<std::uint8_t>(tag - kLeft);
        if (container != nullptr) NewParagraph(&attributes);
      }
      break;
    case kParagraph:
      if (closing) {
        paragraph = nullptr;
      } else if (container != nullptr) {
        NewParagraph(&attributes);
      }
      break;
    case kHeader1:
    case kHeader2:
      if (closing) {
        PopFont();
        if (container != nullptr) {
          NewParagraph(nullptr);
          NewParagraph(nullptr);
        }
      } else {
        if (paragraph != nullptr) {
          NewParagraph(&attributes);
          NewParagraph(&attributes);
        }
        PushFont(tag == kHeader1 ? 4 : 5);
      }
      break;
    case kRow: closing ? CloseRow() : OpenRow(attributes); break;
    case kCell: closing ? CloseCell() : OpenCell(attributes); break;
    case kImage:
      if (!closing && container != nullptr) {
        auto image = std::make_unique<YRichTextImage>();
        image->ReadAttributes(attributes);
        AddInline(std::move(image));
      }
      break;
    case kLine:
      if (!closing && container != nullptr) {
        auto line = std::make_unique<YRichTextLine>();
        line->ReadAttributes(attributes);
        AddBlock(std::move(line));
        paragraph = nullptr;
      }
      break;
    case kRectangle:
    case kIndicator:
      if (!closing && container != nullptr) {
        std::unique_ptr<YRichTextElement> element;
        if (tag == kRectangle) {
          element = std::make_unique<YRichTextRectangle>();
        } else {
          element = std::make_unique<YRichTextIndicator>();
        }
        element->ReadAttributes(attributes);
        AddBlock(std::move(element));
      }
      break;
    case kListItem: closing ? CloseRow() : OpenListItem(attributes); break;
    case kSpacer: OnText(YString(" ")); break;
    default: break;
  }
}
