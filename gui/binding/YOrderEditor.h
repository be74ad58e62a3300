#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YEvent.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/standard/YOrderItem.h"
#include "gui/controls/standard/YPermutationOrder.h"
#include "gui/controls/standard/YValueEditor.h"

class YParameterBase;
class YParameterOwner;

// Up to 12 items in a row or a column that the user drags into another order and switches on and
// off by a double click. The order is one value in 0..1 (the permutation number over 12! - 1), so
// it is automated and stored like any other; each item may be tied to an on/off parameter.
// GUI thread only; the order record may carry a re-entrant lock for an owner that shares it.
class YOrderEditor : public YValueEditor {
 public:
  // Editor flags.
  static constexpr std::uint8_t kVertical = 0x01;
  static constexpr std::uint8_t kFramesHighlighted = 0x02;

  YOrderEditor(YControl* parent, const YString& name, YValue* orderValue);
  ~YOrderEditor() override;

  // The count (held to 0..12) with the identity order.
  void SetCount(std::int32_t n) { record->SetCount(n); }
  // Appends an item with its own copy of the caption, placed in the centre.
  void AddItem(const YCaptionRef& caption, std::uint32_t color);
  // The order from the order value; one that is not a number reads as the identity.
  void ReadValue();
  // Moves an item, then writes the order value.
  void MoveItem(std::int32_t from, std::int32_t to);
  // The highlighted position, clamped to the count; notify posts the changed event.
  void SetCurrentPosition(std::int32_t value, bool notify);
  // Keeps the position in an owner's int32 (nullptr: back to the editor's own).
  void PointCurrentPositionAt(std::int32_t* external);
  std::int32_t GetCurrentPosition() const { return *currentPosition; }

  virtual bool IsItemOn(std::int32_t position);
  // True when the item was switched, or has no parameter to switch.
  virtual bool SetItemOn(std::int32_t position, bool on);
  virtual void PaintItem(YDrawer& drawer, std::int32_t position, std::int32_t index, const YRect& rect,
                         bool highlighted);

  YPermutationOrder& GetRecord() { return *record; }
  void SetRecord(YPermutationOrder* shared) { record = shared != nullptr ? shared : &ownRecord; }
  std::int32_t GetItemCount() const { return std::int32_t(items.size()); }
  YOrderItem& GetItem(std::int32_t index) { return *items[std::size_t(index)]; }
  // Indexed by item, not position; entries may be null. The parameters belong to the owner.
  std::vector<YParameterBase*>& OnOffParameters() { return onOffParameters; }
  // The multiparameters whose controls follow a switch: after one, each updates its controls and
  // the collection refreshes its editor. Null: none.
  void SetLinkedCollection(YParameterOwner* collection) { linkedCollection = collection; }
  std::uint8_t GetOrderFlags() const { return orderFlags; }
  void SetOrderFlags(std::uint8_t flags) { orderFlags = flags; }
  void SetSpacing(std::int32_t pixels) { spacing = pixels; }
  void SetOpacities(std::uint8_t normal, std::uint8_t selected) {
    alpha = normal;
    alphaSelected = selected;
  }
  bool IsDragging() const { return dragPosition >= 0; }
  // Lays the items out in bands along the axis; Paint does it each time.
  void LayOut();

  // Fired at once whenever a drag changes the order.
  YEventOf<YControlEventArgs> OrderChanged;

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override { return (orderFlags & kVertical) != 0 ? kStretchesHeight : kStretchesWidth; }
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;

 private:
  bool IsVertical() const { return (orderFlags & kVertical) != 0; }
  // The first position whose band holds the coordinate along the axis; -1 for none.
  std::int32_t HitTest(std::int32_t along) const;
  std::int32_t Start(const YRect& rect) const { return IsVertical() ? rect.top : rect.left; }
  void WriteValue();
  std::int32_t OnLeftDown(std::int32_t position, std::int32_t along);

  std::vector<std::unique_ptr<YOrderItem>> items;
  std::int32_t ownPosition = 0;
  std::int32_t* currentPosition = &ownPosition;
  YPermutationOrder ownRecord;
  YPermutationOrder* record = &ownRecord;
  YValue* orderValue;
  std::int32_t grabOffset = 0;
  std::int32_t dragPosition = -1;
  std::vector<YParameterBase*> onOffParameters;
  YParameterOwner* linkedCollection = nullptr;
  std::uint8_t orderFlags = kFramesHighlighted;
  std::int32_t spacing = 2;
  std::uint8_t alpha = 160;
  std::uint8_t alphaSelected = 160;
};
