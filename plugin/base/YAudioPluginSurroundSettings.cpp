/*
 * Stores the surround channel switches, the ambisonics settings and the channel volumes in one
 * item, and gives readers limited forms of the two ambisonics numbers.
 */
#include <algorithm>

#include "plugin/base/YAudioPlugin.h"
#include "storage/store/StoreDoubleArray.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

void YAudioPlugin::SurroundSettings::Store(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  const YString enableKey("SurroundChannelsEnable");
  const std::int32_t channels = channelEnabled.GetCount();
  if (context.IsSaving()) {
    // The text is written only when some channel is off: on, off, on gives "101". With all
    // channels on there is no attribute, which a load reads as all on.
    if (std::find(channelEnabled.begin(), channelEnabled.end(), std::uint8_t{0}) != channelEnabled.end()) {
      YString text;
      for (std::uint8_t enabled : channelEnabled) text.Append(enabled != 0 ? u'1' : u'0');
      YVariant value;
      value.SetString(text);
      item.SetAttribute(enableKey, value);
    }
  } else if (item.HasAttribute(enableKey)) {
    // A shorter text leaves the channels beyond it as they are.
    const YString text = item.GetAttribute().AsString();
    const std::int32_t n = std::min(channels, text.GetLength());
    // Any character but 0 switches the channel on.
    for (std::int32_t i = 0; i < n; ++i) channelEnabled[i] = text[i] == u'0' ? 0 : 1;
  } else {
    for (std::uint8_t& enabled : channelEnabled) enabled = 1;
  }
  StoreInt32(context, "AmbisonicsOrder", ambisonicsOrder, 0);
  StoreInt32(context, "AmbisonicsCustomChannels", ambisonicsCustomChannels, 10);
  YXMLItem* volumes = item.GetOrAddSubItem(YString("SurroundVolume"));
  struct DropEmpty {
    YXMLItem* volumes;
    ~DropEmpty() {
      // GetOrAddSubItem may have made the item just for this call, on a load too. It is deleted
      // after StoreDoubleArray if it is still empty.
      if (volumes->GetAttributeCount() == 0 && volumes->GetSubItemCount() == 0) volumes->Delete();
    }
  } dropEmpty{volumes};
  StoreDoubleArray(context.WithItem(volumes), values.GetItems(), values.GetCount(), YString("Channel"), 0, 1.0);
}

std::int32_t YAudioPlugin::SurroundSettings::GetUsableAmbisonicsOrder() const {
  // Limits only the answer; the field keeps its value.
  return std::clamp(ambisonicsOrder, 0, kCustomAmbisonicsOrder);
}

std::int32_t YAudioPlugin::SurroundSettings::GetUsableCustomChannelCount() const {
  return std::max(ambisonicsCustomChannels, 1);
}
