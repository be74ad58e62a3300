// Links come from host chunks and presets: whatever a stored link holds (names, modes, values,
// expressions), loading it must leave a link whose every mapping is a finite value in 0 to 1, and
// sending it must stay inside the host table.
#include <cmath>
#include <cstdint>
#include <deque>

#include "plugin/links/YParameterLink.h"
#include "plugin/parameters/YDependantList.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzTree.h"
#include "tests/fuzz/FuzzUnitRow.h"

namespace {

class Plugin final : public YParameterOwner {
 public:
  void AppendParameter(YParameterBase*) override {}
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return 2; }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override {
    return row >= 0 && row < 2 ? const_cast<FuzzUnitRow*>(&rows[row]) : nullptr;
  }
  // Gain is still the current name, so only the row is returned. Treble has been renamed, so row 1
  // comes with the name High, unless the caller passed null for it.
  std::int32_t TranslateLegacyParameterName(const YString& name, YString* currentName) override {
    if (name == YString("Gain")) return 0;
    if (name == YString("Treble")) {
      if (currentName != nullptr) *currentName = "High";
      return 1;
    }
    return -1;
  }
  std::int32_t GetMultiParameterCount() const override { return 2; }
  // Fixed values inside 0 to 1, so a mapping depends only on the link and its source.
  double GetMultiParameterValue(std::int32_t index) const override { return index == 0 ? 0.3 : 0.9; }
  YDependantList* GetMultiParameterDependants(std::int32_t index) override {
    return index >= 0 && index < 2 ? &dependants[index] : nullptr;
  }

  FuzzUnitRow rows[2];
  YDependantList dependants[2];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  Plugin plugin;
  // Addresses of links are kept in list, and a deque leaves its elements in place when one is
  // added at the end; a vector could move them.
  std::deque<YParameterLink> links;
  YParameterLink* list[8];
  std::int32_t count = 0;
  for (YXMLItem* item = tree.GetFirstSubItem(); item != nullptr && count < 8; item = item->GetNext()) {
    YParameterLink& link = links.emplace_back(&plugin);
    link.Store(YStoreContext{YStoreContext::kCurrentKeyForm, item});
    // Links alternate between the two dependant lists: 0, 2 and 4 use list 0, and 1, 3 and 5 use
    // list 1. The same i % 2 below finds the right list again.
    link.RegisterDependants(count % 2, true);
    list[count++] = &link;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    // Sources outside 0 to 1 and NaN are included, since the mapped result must be in range
    // whatever comes in.
    for (double source : {0.0, 0.3, 1.0, -2.0, 7.0, std::nan("")}) {
      // Map receives the whole list and the link's own position, so all links must be loaded
      // before the first one is mapped.
      const double mapped = list[i]->Map(source, list, count, i);
      FuzzCheck(std::isfinite(mapped) && mapped >= 0.0 && mapped <= 1.0);
      list[i]->Send(mapped);
    }
    // The links are destroyed before the plug-in, so each leaves its dependant list while both
    // still exist.
    list[i]->RegisterDependants(i % 2, false);
    YXMLItem saved("Parameter");
    list[i]->Store(YStoreContext{YStoreContext::kSaving, &saved});
  }
  return 0;
}
