#pragma once

#include <cstdint>

#include "gui/controls/menus/YContextMenuOpener.h"

class YEdit;

// The edit's context menu: "Copy", "Paste", "Cut", "Clear" and "Select all" as the edit's state
// allows; the chosen command goes back to the edit.
class YEditContextMenu final : public YContextMenuOpener {
 public:
  explicit YEditContextMenu(YEdit& edit) : edit(edit) {}

 protected:
  void FillContextMenu(YPopupMenu& menu, YControl& control) override;
  void OnContextMenuCommand(YPopupMenu& menu, std::int32_t command, YControl* control) override;

 private:
  YEdit& edit;
};
