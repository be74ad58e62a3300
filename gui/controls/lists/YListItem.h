#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "values/editing/YMenuItemInterface.h"

class YDrawer;
class YListBox;
class YPopupMenu;

// One row of a list box as the list box sees it. The items live in the list's model, not in the
// list box, so menu items, captioned items and file or preset entries can all be rows.
//
// The state byte: bits 0-1 the check state (0 unchecked, 1 checked, 2 third state), 0x04 enabled,
// 0x08 selected (multi-selection), 0x10 free for the item's owner, 0x20 has a check box.
class YListItem : public YMenuItemInterface {
 public:
  static constexpr std::uint8_t kCheckMask = 0x03;
  static constexpr std::uint8_t kEnabled = 0x04;
  static constexpr std::uint8_t kSelected = 0x08;
  static constexpr std::uint8_t kUserFlag = 0x10;
  static constexpr std::uint8_t kHasCheckBox = 0x20;

  virtual ~YListItem() = default;
  virtual std::uint8_t GetState() const = 0;
  virtual bool HasCheckBox() const = 0;
  virtual void SetHasCheckBox(bool has) = 0;
  virtual std::int8_t GetCheck() const = 0;
  virtual void SetCheck(std::int8_t check) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsSelected() const = 0;
  virtual void SetSelected(bool selected) = 0;
  virtual std::int32_t MeasureHeight(YListBox& list, std::int32_t width, bool isCurrent) = 0;
  virtual YCaptionRef GetCaption(std::uint8_t state) const = 0;
  // True when the item painted its own background; a colour with alpha 0 is not drawn.
  virtual bool GetColors(YListBox& list, std::uint8_t state, const YRect& cell, std::uint32_t& fill,
                         std::uint32_t& frame) {
    (void)list, (void)state, (void)cell;
    fill = frame = 0;
    return false;
  }
  // True when the item painted the whole cell.
  virtual bool PaintCustom(YListBox& list, YDrawer& drawer, const YRect& cell, std::uint8_t drawState,
                           std::int32_t index) {
    (void)list, (void)drawer, (void)cell, (void)drawState, (void)index;
    return false;
  }
  // True when GetText names the item uniquely, so saved state can refer to it.
  virtual bool HasTextIdentity() const { return false; }
  virtual YString GetText() const { return YString(); }
  // True when the item handled the click.
  virtual bool OnLeftClick(YListBox& list) { return (void)list, false; }
  virtual bool OnDoubleClick(YListBox& list) { return (void)list, false; }
  virtual bool OnRightClick(YListBox& list) { return (void)list, false; }
  virtual std::int32_t CompareTo(const YListItem& other) const { return (void)other, 0; }
  virtual std::int32_t CompareToText(const YString& text) const { return (void)text, 0; }

  // The submenu a menu row opens, null for none.
  virtual YPopupMenu* GetSubmenu() const { return nullptr; }

  // YMenuItemInterface.
  YCaptionRef GetItemCaption() const override { return GetCaption(GetState()); }
};

// A check state read from outside (a description, a saved state): 0, 1 or 2; 3 is no state.
inline std::int8_t CheckState(std::int32_t value) { return std::int8_t(std::clamp(value, 0, 2)); }

// The state accessors over one state byte, for the items that keep their state as the list box
// reads it.
class YStateByteListItem : public YListItem {
 public:
  explicit YStateByteListItem(std::uint8_t initialState) : state(initialState) {}

  std::uint8_t GetState() const override { return state; }
  bool HasCheckBox() const override { return (state & kHasCheckBox) != 0; }
  void SetHasCheckBox(bool has) override { Set(kHasCheckBox, has); }
  std::int8_t GetCheck() const override { return std::int8_t(state & kCheckMask); }
  void SetCheck(std::int8_t check) override { state = std::uint8_t((state & ~kCheckMask) | (check & kCheckMask)); }
  bool IsEnabled() const override { return (state & kEnabled) != 0; }
  void SetEnabled(bool enabled) override { Set(kEnabled, enabled); }
  bool IsSelected() const override { return (state & kSelected) != 0; }
  void SetSelected(bool selected) override { Set(kSelected, selected); }

 private:
  void Set(std::uint8_t bit, bool on) { state = std::uint8_t(on ? state | bit : state & ~bit); }

  std::uint8_t state;
};
