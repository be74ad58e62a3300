#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/standard/YBoolRef.h"
#include "gui/controls/standard/YTextControl.h"

class YCheckBoxGroup;

// The check box and radio button. Its state is 0 unchecked, 1 checked and, for a three-state box,
// 2; the state byte may belong to another object. In a YCheckBoxGroup exactly one box is
// checked. A right click opens "Default value" / "Help"; with Ctrl alone it resets the box. The
// box toggles on the press. GUI thread only; a linked byte's owner may write it, the box shows it
// at its next repaint.
class YCheckBox : public YTextControl {
 public:
  // Options.
  static constexpr std::uint8_t kRadioButton = 0x01;
  static constexpr std::uint8_t kThreeState = 0x02;

  // The state is normalised (below 0: 1, from 2 on: 2) and becomes the default state.
  YCheckBox(YControl* parent, const YString& name, const YCaptionRef& caption, const YBoolRef& state);
  ~YCheckBox() override;

  // Links the state without normalising it; repaints and updates the group when it changed.
  void LinkCheck(const YBoolRef& state);
  // Checking a box of a group unchecks the others, and a click on the checked one keeps it.
  void SetCheck(std::int8_t state);
  std::int8_t GetCheck() const { return *state; }
  // The next state, then "changed" at once, also when the state stayed.
  void Toggle();
  // The custom image of the state, null for the style's own; a state outside 0 to 2 raises.
  const YCaptionRef* GetStateImage(std::int32_t state) const;
  // With an event whose keys are not Ctrl alone: the menu; else back to the default state (false
  // when it is there already).
  bool OnRightClick(const YInputEvent* event);
  // True when a command was chosen.
  bool ShowContextMenu();

  std::uint8_t GetOptions() const { return options; }
  void SetOptions(std::uint8_t value) { options = value; }
  std::int32_t GetDefaultState() const { return defaultState; }
  void SetDefaultState(std::int32_t value) { defaultState = value; }
  YCheckBoxGroup* GetGroup() const { return group; }
  std::uint8_t GetChangedMark() const { return changedMark; }
  void ClearChangedMark() { changedMark = 0; }

  bool IsSwitchedOn() const override { return *state != 0; }
  void ReadDefinition(YXMLItem& node) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  bool SaveState(YXMLItem& node) override;
  // A stored state outside 0 to 2 is normalised as the constructor does, so the box still paints.
  void LoadState(YXMLItem& node) override;
  void ResetSavedState() override;

 private:
  friend class YCheckBoxGroup;
  void Link(const YBoolRef& ref);
  // Every member of the group shows whether it is this box; this box becomes current.
  void UpdateGroup();

  std::int8_t ownState = 0;
  std::int8_t* state = &ownState;
  std::uint8_t changedMark = 1;
  YCheckBoxGroup* group = nullptr;
  std::unique_ptr<YCaptionRef> checkedImage;
  std::unique_ptr<YCaptionRef> uncheckedImage = std::make_unique<YCaptionRef>();
  std::unique_ptr<YCaptionRef> thirdStateImage = std::make_unique<YCaptionRef>();
  bool imageSet[3] = {false, false, false};
  std::uint8_t options = 0;
  std::int32_t defaultState = 0;
};
