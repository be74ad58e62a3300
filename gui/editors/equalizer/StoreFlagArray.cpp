/*
 * Stores switches under numbered keys in one loop for both directions; a load overwrites each
 * switch it reaches, with the default if need be.
 */
#include "gui/editors/equalizer/StoreFlagArray.h"

#include "foundation/text/YFormatter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// Only the first character counts: "0" and "0.5" are off, "1" and "false" on.
bool TextIsOn(const YString& text) { return !text.IsEmpty() && text[0] != u'0'; }

}  // namespace

void StoreFlagArray(const YStoreContext& context, const YString& name, bool* flags, std::int32_t count,
                    std::int32_t firstIndex, bool defaultValue) {
  YXMLItem& item = *context.item;
  for (std::int32_t i = 0; i < count; ++i) {
    // A save leaves out a flag at its default before it spells the key.
    if (context.IsSaving() && flags[i] == defaultValue) continue;
    YString key = name;
    key.Append(FormatInteger(firstIndex + i, 10, 0, u' '));
    if (context.IsSaving()) {
      YVariant value;
      value.SetBool(flags[i]);
      item.SetAttribute(key, value);
    } else if (item.HasSubItem(key)) {
      // GetSubItem names no key and relies on the HasSubItem just before it, so no other lookup
      // may come between.
      flags[i] = TextIsOn(item.GetSubItem()->GetRequiredAttribute("value").AsString());
    } else if (item.HasAttribute(key)) {
      flags[i] = TextIsOn(item.GetAttribute().AsString());
    } else {
      flags[i] = defaultValue;
    }
  }
}
