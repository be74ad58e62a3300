// Multiparameters come from host chunks and presets: whatever a stored one holds (modes, bank
// counts, step counts, bank buffers, targets), loading it must leave a multiparameter whose every
// update, block step and bank value sends only finite values in 0 to 1, inside the host table.
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/system/YException.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzTree.h"
#include "tests/fuzz/FuzzUnitRow.h"

namespace {

constexpr std::int32_t kMultiParameters = 3;

// Stands in as the owner that the multiparameters query for rows, values and each other. The rows
// are declared first, so they exist before any multiparameter is built and outlast them all.
class Plugin final : public YParameterOwner {
 public:
  Plugin() {
    for (std::int32_t i = 0; i < kMultiParameters; ++i) multi[i] = std::make_unique<YMultiParameter>(this, i);
  }
  void AppendParameter(YParameterBase*) override {}
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return 2; }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override {
    // Any row but 0 and 1 gives null. The cast is needed because a const method must hand out a
    // parameter that can be changed.
    return row >= 0 && row < 2 ? const_cast<FuzzUnitRow*>(&rows[row]) : nullptr;
  }
  // Known old names map to a row, Gain to 0 and Freq to 1; any other name gives -1. The second
  // argument is left untouched.
  std::int32_t TranslateLegacyParameterName(const YString& name, YString*) override {
    if (name == YString("Gain")) return 0;
    return name == YString("Freq") ? 1 : -1;
  }
  std::int32_t GetMultiParameterCount() const override { return kMultiParameters; }
  double GetMultiParameterValue(std::int32_t index) const override {
    // An index outside the table reads as 0.0, while the two lookups below answer null.
    return index >= 0 && index < kMultiParameters ? multi[index]->GetBoundValue() : 0.0;
  }
  YDependantList* GetMultiParameterDependants(std::int32_t index) override {
    return index >= 0 && index < kMultiParameters ? &multi[index]->Dependants : nullptr;
  }
  YMultiParameter* GetMultiParameter(std::int32_t index) override {
    return index >= 0 && index < kMultiParameters ? multi[index].get() : nullptr;
  }
  double GetSampleRate() const override { return 48000.0; }

  FuzzUnitRow rows[2];
  std::unique_ptr<YMultiParameter> multi[kMultiParameters];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  Plugin plugin;
  YXMLItem* items[kMultiParameters] = {};
  std::int32_t count = 0;
  // At most the first three children are used. The pointers lead into the tree, which stays alive
  // for both load passes.
  for (YXMLItem* item = tree.GetFirstSubItem(); item != nullptr && count < kMultiParameters; item = item->GetNext())
    items[count++] = item;
  // All settings are loaded before any targets, so a target that leads to a later multiparameter
  // finds that one's settings already in place.
  for (std::int32_t i = 0; i < count; ++i) plugin.multi[i]->StoreSettings(YStoreContext{0, items[i]});
  for (std::int32_t i = 0; i < count; ++i) {
    try {
      // The try block is inside the loop, so a damaged target in one item does not keep the next
      // item from loading.
      plugin.multi[i]->StoreTargetsAndSync(YStoreContext{0, items[i]});
    } catch (const YException&) {
      // A damaged target: the ones before it stay.
    }
  }
  for (std::int32_t i = 0; i < count; ++i) {
    YMultiParameter& m = *plugin.multi[i];
    FuzzCheck(m.BankCount >= 1 && m.BankCount <= 128);
    FuzzCheck(m.StepCount.Value.Get() >= 1 && m.StepCount.Value.Get() <= 1000);
    // Both ends of the range and one value between them.
    for (double value : {0.0, 0.37, 1.0}) {
      m.SetValue(value);
      m.Update(false, true);
      // A block is processed only when PrepareBlock agrees.
      if (m.PrepareBlock()) m.ProcessBlock(64);
      m.UpdateMeter();
      // With no links left after a damaged load, the loop simply has nothing to check.
      for (std::int32_t t = 0; t < m.GetLinkCount(); ++t) {
        const double bank = m.BankValueAt(*m.GetTarget(t), value);
        FuzzCheck(std::isfinite(bank) && bank >= 0.0 && bank <= 1.0);
      }
    }
    // The saved tree is not compared with anything; saving only has to complete without an
    // exception.
    YXMLItem saved("MultiParameter");
    m.StoreSettings(YStoreContext{YStoreContext::kSaving, &saved});
    m.StoreTargetsAndSync(YStoreContext{YStoreContext::kSaving, &saved});
  }
  return 0;
}
