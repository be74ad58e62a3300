#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

class YValue;

// The steps of a discrete value as its chooser offers them. Step captions may name a group
// before " # " ("Filter # Low"); without one, a run of steps whose captions begin with the same
// word may be shown as a group too.
struct ValueChooserSteps {
  // Above this many steps the chooser offers the text entry instead of a list.
  static constexpr std::int32_t kMaxListedSteps = 1000;
  // Plain menus hold this many items per column.
  static constexpr std::int32_t kItemsPerColumn = 32;

  // The listed steps: a caption with an icon, its own content, mark-up or a text that is not
  // empty; the current step's in bold, colour 2. A " # " in a caption stops the examination: the
  // value is grouped, every step is listed and the captions are left to the grouped window.
  static ValueChooserSteps Examine(const YValue& value);

  // Five listed steps in a row with the same first word, not empty (case and accents ignored).
  bool HasRunOfFiveFirstWords() const;
  // Grouped, or long enough to be worth a window.
  bool WantsGroupedWindow() const { return grouped || std::int32_t(indexes.size()) >= 20; }
  // The plain menu's columns: one per 32 items beyond the first 32.
  std::int32_t GetMenuColumns() const {
    const auto count = std::int32_t(indexes.size());
    return count > kItemsPerColumn ? count / kItemsPerColumn : 1;
  }

  std::int32_t count = 0;
  std::int32_t current = 0;
  bool grouped = false;
  std::vector<std::int32_t> indexes;
  // Empty when grouped.
  std::vector<YCaptionRef> captions;
  std::vector<YString> firstWords;
};

// One button of a chooser window: its place k among the listed steps (its name), its step and
// what it shows.
struct ValueChooserEntry {
  std::int32_t position = 0;
  std::int32_t step = 0;
  YCaptionRef caption;
};

// One column of the grouped window: its header (empty for none) and its buttons.
struct ValueChooserColumn {
  YString header;
  std::vector<ValueChooserEntry> entries;
};

// The grouped window's columns. Grouped values head each column with the text before " # " and
// show the part after it; otherwise runs of equal first words form columns headed by that word,
// a capitalised remainder shows without it, and a step alone joins the column before.
std::vector<ValueChooserColumn> GroupChooserColumns(const ValueChooserSteps& steps, const YValue& value);

// The grid's rows of columns buttons, the steps with a listed caption in order.
std::vector<std::vector<ValueChooserEntry>> ChooserGridRows(const YValue& value, std::int32_t columns);

// Text equality with case and accents ignored.
bool EqualFolded(const YString& first, const YString& second);
