#pragma once

#include <cstdint>
#include <functional>

#include "gui/controls/menus/YContextMenuOpener.h"

class PellaryBandList;
class YLockable;

// The context menu of one of the module's bands: its filter types (the current one checked),
// "Enabled" (checked while it is) and "Reset to defaults". A choice edits the band under the lock
// and is announced through Changed with the band; the band is looked up again when the choice
// arrives, so a band removed meanwhile is left alone. GUI thread.
class YEqBandMenu final : public YContextMenuOpener {
 public:
  static constexpr std::int32_t EnableCommand = 100;
  static constexpr std::int32_t ResetCommand = 101;

  YEqBandMenu(PellaryBandList& bands, YLockable* lock) : list(bands), bandLock(lock) {}

  // Opens the menu for the band at the pointer over the control.
  void OpenFor(YControl& control, std::int32_t band);
  // What choosing the command does to the band: true when it changed it.
  bool Apply(std::int32_t band, std::int32_t command);

  std::function<void(std::int32_t band)> Changed;

 protected:
  void FillContextMenu(YPopupMenu& menu, YControl& control) override;
  void OnContextMenuCommand(YPopupMenu& menu, std::int32_t command, YControl* control) override;

 private:
  PellaryBandList& list;
  YLockable* bandLock;
  std::int32_t menuBand = -1;
};
