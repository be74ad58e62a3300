/*
 * Runs a context menu that changes one band's type, toggles the band or resets it. OpenFor
 * remembers the band index, FillContextMenu builds the items from it, and the chosen command goes
 * through Apply, which edits the band under the lock.
 */
#include "product/pellary/YEqBandMenu.h"

#include "foundation/threads/YLocker.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "product/pellary/PellaryBandList.h"

void YEqBandMenu::OpenFor(YControl& control, std::int32_t band) {
  if (band < 0 || band >= list.Bands.GetCount()) return;
  menuBand = band;
  OpenContextMenu(control);
}

void YEqBandMenu::FillContextMenu(YPopupMenu& menu, YControl&) {
  if (menuBand < 0 || menuBand >= list.Bands.GetCount()) return;
  std::int32_t type = -1;
  bool enabled = false;
  {
    // The lock covers only the reading of these two values; the items are built after it is
    // released.
    YLocker locker = YLocker::Shared(bandLock);
    const PellaryBand& band = *list.Bands[menuBand];
    type = static_cast<std::int32_t>(band.Type);
    enabled = band.Enabled;
  }
  for (std::int32_t i = 0; i < BandTypeCount; ++i) {
    YMenuItem* item = menu.AddItem(YString::FromLatin1(kPellaryBandTypes[i].keyword), YString(), -1, i);
    item->SetCheck(i == type ? 1 : 0);
  }
  menu.AddSeparator();
  menu.AddItem(YString::Literal("Enabled"), YString(), -1, EnableCommand)->SetCheck(enabled ? 1 : 0);
  menu.AddItem(YString::Literal("Reset to defaults"), YString(), -1, ResetCommand);
}

void YEqBandMenu::OnContextMenuCommand(YPopupMenu&, std::int32_t command, YControl*) {
  const std::int32_t band = menuBand;
  // The index is spent before the command runs, so another command without a new OpenFor is
  // refused.
  menuBand = -1;
  // Apply has released the lock by the time Changed is called.
  if (Apply(band, command) && Changed) Changed(band);
}

bool YEqBandMenu::Apply(std::int32_t band, std::int32_t command) {
  YLocker locker(bandLock);
  // Checked again under the lock, since the list may have shrunk while the menu was open.
  if (band < 0 || band >= list.Bands.GetCount()) return false;
  PellaryBand& target = *list.Bands[band];
  if (command >= 0 && command < BandTypeCount) {
    target.Type = static_cast<PellaryBandType>(command);
  } else if (command == EnableCommand) {
    target.Enabled = !target.Enabled;
  } else if (command == ResetCommand) {
    target.ResetToDefaults();
  } else {
    return false;
  }
  target.RefreshProcessingValues();
  return true;
}
