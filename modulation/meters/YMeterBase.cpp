/*
 * Ties a meter to its source and host, either of which may be absent: without a source resets and
 * menu items drop out, and without a host default display settings apply.
 */
#include "modulation/meters/YMeterBase.h"

#include "modulation/meters/YLevelSource.h"
#include "modulation/meters/YMeterMenu.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

YMeterBase::YMeterBase(const YString& name) { Name = name; }

// At this point the members of this class still exist, while those of a derived meter are already
// destroyed.
YMeterBase::~YMeterBase() { NotifyDestroyed(); }

void YMeterBase::ResetSource() {
  if (Source != nullptr) Source->Reset();
}

YString YMeterBase::FormatValue(double value, bool withUnit) const { return YLevelSource::FormatValue(value, withUnit); }

const YMeterDisplaySettings& YMeterBase::GetDisplaySettings() const {
  // Static because a reference is returned, which must outlive the call.
  static const YMeterDisplaySettings defaults;
  return Host != nullptr ? Host->MeterDisplay : defaults;
}

void YMeterBase::Store(const YStoreContext& context) {
  if (Source != nullptr && Source->HasSettings()) {
    const YString key("Source");
    YXMLItem& item = *context.item;
    // Loading checks for the element first, because GetOrAddSubItem would otherwise add one to the
    // tree being read.
    if (context.IsSaving() || item.HasSubItem(key)) Source->Store(context.WithItem(item.GetOrAddSubItem(key)));
  }
  StoreBool(context, "DisplayMaximum", DisplayMaximum, DisplayMaximumDefault);
}

void YMeterBase::AddMenuItems(YMeterMenu& menu) {
  if (Source == nullptr || !Source->OffersMaximum()) return;
  menu.AddItem(YString("Maximum value"), YString("Displays maximum value instead of current temporary maximum"),
               DisplayMaximum ? kIconCheckBoxOn : kIconCheckBoxOff, kMaximumCommand);
}

bool YMeterBase::OnMenuCommand(YMeterMenu&, std::int32_t command) {
  if (command != kMaximumCommand) return false;
  // Only the setting changes here; UpdateDisplay is not called.
  DisplayMaximum = !DisplayMaximum;
  return true;
}
