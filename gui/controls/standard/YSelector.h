#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YRect.h"
#include "foundation/text/YCaption.h"
#include "gui/controls/standard/YValueEditor.h"
#include "values/editing/YEditorBindingControls.h"

class YDrawer;
class YValue;
class YXMLItem;

// Where a selector may take its items from instead of a value or a description.
class YSelectorItemSource {
 public:
  virtual ~YSelectorItemSource() = default;
  virtual std::int32_t GetItemCount() = 0;
  virtual YCaptionRef GetItemCaption(std::int32_t index) = 0;
};

// One cell of a selector: its rectangle from the last placement (empty before it) and its own
// caption, centred in the cell.
struct YSelectorItem {
  YRect rect{0, 0, -1, -1};
  YCaptionRef caption;
};

// A row (or a grid) of captioned items of which exactly one is selected: by a click, the Left and
// Right keys, or a change of the linked value, whose step is the selected index. The cells tile
// the frame rectangle exactly, whatever their captions measure. GUI thread only.
class YSelector : public YValueEditor, public YSelectorControl {
 public:
  // Selector flags.
  static constexpr std::uint8_t kGridMode = 0x01;

  // With a value and fillItems, the items are the captions of the value's steps.
  YSelector(YControl* parent, const YString& name, YValue* value, bool ownsValue, bool fillItems);
  ~YSelector() override;

  // Appends an item with a private copy of the caption, centred both ways.
  void AddItem(const YCaptionRef& caption);
  // Appends an item with the default item caption.
  void AddItem();
  void ClearItems();
  // One item per step of the value, and the value's step selected; no clamping, relayout or event.
  void FillFromValue(YValue& source);
  // Selects the index (clamped); the linked value takes it as its step. With notify the changed
  // event is posted. The same index does nothing.
  void Select(std::int32_t index, bool notify);
  // Replaces the items by the source's; an owned source is deleted when replaced or with the
  // selector. Null leaves no items.
  void SetItemSource(YSelectorItemSource* source, bool owned);
  YSelectorItemSource* GetItemSource() const { return itemSource; }
  // An empty text, single line and vertically centred.
  virtual YCaptionRef GetDefaultItemCaption();

  std::int32_t GetItemCount() const { return std::int32_t(items.size()); }
  const YSelectorItem& GetItem(std::int32_t index) const { return items[std::size_t(index)]; }
  std::int32_t GetSelectedIndex() const { return selected; }
  std::int32_t GetHoveredIndex() const { return hovered; }
  std::int32_t GetColumns() const { return columns; }
  // At least 1: a grid of no columns would have no cells.
  void SetColumns(std::int32_t count) { columns = count < 1 ? 1 : count; }
  void SetGridMode(bool on) { selectorFlags = std::uint8_t(on ? selectorFlags | kGridMode : selectorFlags & ~kGridMode); }
  bool IsGridMode() const { return (selectorFlags & kGridMode) != 0; }
  void SetCellMargin(std::int32_t margin) { cellMargin = margin; }
  // -1 takes the style's value button metrics.
  void SetHighlightAlpha(std::int16_t alpha) { alphaOverride = alpha; }
  void SetHighlightColorize(std::int16_t colorize) { colorizeOverride = colorize; }

  // The selected cell's gradient runs from the highlight colour to this one in its middle row:
  // darker for a light colour, lighter for a dark one, by the amount.
  static std::uint32_t GradientMiddleColor(std::uint32_t highlight, std::int32_t amount);
  // The faint highlight of a hovered cell.
  static std::uint32_t HoverColor(std::uint32_t highlight);

  // YSelectorControl: the index was written through Index; shows it without an event.
  void Refresh() override;

  void SetValue(YValue* newValue, bool owns) override;
  void ReadDefinition(YXMLItem& node) override;
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override;
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  void Actualise() override;
  std::int32_t OnEvent(YInputEvent* event) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  std::int16_t GetValueAlpha() const override { return alphaOverride; }
  std::int16_t GetValueColorize() const override { return colorizeOverride; }

 private:
  // The value's step: round((steps - 1) x position), 0 below two steps.
  static std::int32_t StepOf(const YValue& source);
  std::int32_t Clamped(std::int32_t index) const;
  // Stores the clamped index, writes it to the linked value and relayouts.
  void Apply(std::int32_t index);
  std::int32_t HitTest(YPoint point) const;
  void SetHovered(std::int32_t index);
  void ReadItemsFromSource();

  std::vector<YSelectorItem> items;
  std::int32_t selected = 0;
  std::int32_t hovered = -1;
  std::int32_t columns = 1;
  std::int32_t cellMargin = 2;
  std::uint8_t selectorFlags = 0;
  std::int16_t alphaOverride = -1;
  std::int16_t colorizeOverride = -1;
  YSelectorItemSource* itemSource = nullptr;
  bool ownsItemSource = false;
};
