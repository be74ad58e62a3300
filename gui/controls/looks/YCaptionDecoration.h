#pragma once

#include <cstdint>

#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "gui/controls/base/YControlEvents.h"

class YButtonInfo;
class YCaptionButton;
class YCaptionPanel;
class YControl;

// What the style attaches to a captioned control under "CCDE": the caption panel laid over its
// caption strip and the standard caption buttons. The panel is a child of the control; the
// decoration never deletes it (the control's children go with the control, and releasing the
// caption deletes it first).
class YCaptionDecoration : public YOwnedObjectSlot::Object {
 public:
  static constexpr std::uint32_t kTag = 0x45444343;  // "CCDE"
  // On a button description: the holder of its button. On a caption button: its description.
  static constexpr std::uint32_t kButtonHolderTag = 0x43425343;  // "CSBC"
  static constexpr std::uint32_t kDescriptionTag = 0x49424343;   // "CCBI"

  enum Slot { kClose, kMinimize, kMaximize, kCollapse, kSlotCount };
  using Handler = std::int32_t (YCaptionPanel::*)(YControlEventArgs&);

  YCaptionPanel* GetPanel() const { return panel; }
  void SetPanel(YCaptionPanel* made) { panel = made; }
  YCaptionButton* GetButton(Slot slot) const { return buttons[slot]; }
  std::int32_t GetPlacedCount() const { return placedCount; }

  // Places the caption panel over the control's caption strip and rebuilds its row: the
  // placeholder, the buttons of the attached descriptions by their order, then the standard ones.
  void UpdateCaptionButtons(YControl& captioned);
  // Hides the slot's button, or shows it (made on first use) and appends it to the row. True when
  // a button was made.
  bool ShowButton(YCaptionButton*& slot, bool show, const YString& name, const YCaptionRef& caption,
                  Handler click, Handler rightClick, bool addSpacer, YButtonInfo* description);

 private:
  void ShowDescriptionButton(YControl& captioned, YButtonInfo& description);

  YCaptionPanel* panel = nullptr;
  YCaptionButton* buttons[kSlotCount] = {};
  std::int32_t placedCount = 0;
};

// A description's caption button, owned under "CSBC": deleting the holder deletes the button.
struct YCaptionButtonHolder : YOwnedObjectSlot::Object {
  ~YCaptionButtonHolder() override;
  YCaptionButton* button = nullptr;
};
