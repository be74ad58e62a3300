/*
 * Gives an area its defaults, its stored form and its height as a list row. Store handles both
 * directions, and the order of its calls is the order in which a save adds the keys. What an
 * absent key does differs: the frequencies return to their default, while the row, height and name
 * stay as they are.
 */
#include "gui/editors/equalizer/YEqArea.h"

#include "gui/controls/lists/YListBox.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Alignment of an area's caption: vertically centred, left aligned.
constexpr std::uint8_t kCaptionAlignment = 24;

void SetUpFrequency(YLogFrequencyValue& value) {
  value.Min = YEqArea::kMinX;
  value.Max = YEqArea::kMaxX;
  value.Default = YEqArea::kDefaultX;
  value.Put(YEqArea::kDefaultX);
  // Steps on a log10 scale are ratios: 0.00075 is about 0.17 % of the frequency, 0.0075 about 1.7
  // %.
  value.Inc = 0.00075;
  value.MaxInc = 0.0075;
}

// The frequency in the child's "value" attribute.
void StoreFrequency(const YStoreContext& context, const YString& childName, YLogFrequencyValue& value) {
  // A load adds a missing child too, so it can change the tree; the new child has no "value" and
  // gives the default.
  YXMLItem* child = context.item->GetOrAddSubItem(childName);
  double x = value.Get();
  StoreDouble(context.WithItem(child), "value", x, value.Default);
  if (!context.IsSaving()) {
    value.Put(x);
    // Marked on every load, even when the frequency comes out the same.
    value.MarkChanged();
  }
}

// Always written; loading keeps the value when the attribute is absent.
void StoreAlwaysInt32(const YStoreContext& context, const YHashedName& key, std::int32_t& value) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    item.SetAttribute(key, YVariant()).SetInt32(value);
  } else if (item.HasAttribute(key)) {
    value = item.GetAttribute().AsInt32();
  }
}

}  // namespace

YEqArea::YEqArea() : YStateByteListItem(kEnabled), Name(YString::Literal("Undefined")) {
  SetUpFrequency(Minimum);
  SetUpFrequency(Maximum);
  Color = YColor::FromRGB(0xFF, 0, 0, 0x64);
}

void YEqArea::Store(const YStoreContext& context) {
  StoreFrequency(context, "Min", Minimum);
  StoreFrequency(context, "Max", Maximum);
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    item.SetAttribute("Color", YVariant()).SetString(ColorToHex(Color));
  } else {
    // Unlike the name, a colour without its key does not stay as it was.
    Color = HexToColor(item.HasAttribute("Color") ? item.GetAttribute().AsString() : YString());
  }
  if (context.IsSaving()) {
    item.SetAttribute("Enabled", YVariant()).SetInt32(Flags);
  } else {
    // Only the low eight bits are kept: 257 loads as 1, 256 as 0.
    Flags = static_cast<std::uint8_t>(item.HasAttribute("Enabled") ? item.GetAttribute().AsInt32() : 1);
  }
  StoreAlwaysInt32(context, "Row", Row);
  StoreAlwaysInt32(context, "Height", Height);
  if (context.IsSaving()) {
    item.SetAttribute("Name", YVariant()).SetString(Name);
  } else if (item.HasAttribute("Name")) {
    Name = item.GetAttribute().AsString();
  }
}

YCaptionRef YEqArea::GetCaption(std::uint8_t) const { return YCaptionRef(Name, kCaptionAlignment); }

std::int32_t YEqArea::MeasureHeight(YListBox& list, std::int32_t width, bool) {
  YMeasuringDrawer measuring(list);
  YDrawer& drawer = measuring.Get();
  const YCaptionRef caption = GetCaption(GetState());
  // Without a usable width the caption is measured as it stands, not fitted to one.
  if (width < 1) return YCaption::GetHeight(caption, drawer);
  return YCaption::GetHeightForWidth(caption, drawer, width, nullptr);
}
