/*
 * Keeps a processor's banks, each a stored module tree with an optional name, and the parameter
 * that selects one. Changing the parameter leads to OnBankChanged, which brings count, limits and
 * list into line through ResizeBanks and then has ApplyCurrentBank load the tree into the module.
 * Indices count from 0 inside and from 1 in text. YBankValue asks its processor for texts, so bank
 * names show up wherever the value is displayed.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/text/SplitToIntegers.h"
#include "foundation/text/YFormatter.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YBankParameter.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YIntParameterMembers.h"
#include "storage/values/YVariant.h"

template class YIntParameterOf<YBankValue>;

namespace {

// Widened to 64 bits before the addition, so the largest index does not overflow.
YString BankNumber(std::int32_t index) { return FormatInteger(std::int64_t{index} + 1, 10, 0, u' '); }

}  // namespace

YString YBankValue::TextOf(std::int32_t value) const {
  return processor != nullptr ? processor->GetBankText(value) : BankNumber(value);
}

YString YBankValue::GetTextForNormalized(double x) const {
  // With limits 0 and 3, x = 0.5 gives 1.5, rounded to index 2 and shown as bank 3. The clamp
  // below comes before the cast, since casting an out-of-range double is undefined.
  const double plain = Min + (static_cast<double>(Max) - Min) * x;
  if (!std::isfinite(plain)) return TextOf(Min);
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  return TextOf(static_cast<std::int32_t>(std::clamp(std::rint(plain), kLow, kHigh)));
}

YCaptionRef YBankValue::GetCaptionForIndex(std::int32_t index) const {
  return YCaptionRef(TextOf(index), YCaption::kSingleLineCentred);
}

bool YBankValue::ParseFormatted(const YString& text, std::int32_t& value) const {
  const std::int32_t number = ReadSaturatedInteger(text);
  // Typed "3" is index 2. The smallest integer is left alone because subtracting 1 would overflow.
  value = number == std::numeric_limits<std::int32_t>::min() ? number : number - 1;
  return true;
}

bool YBankValue::SetFormattedText(const YString& text) {
  std::int32_t value = 0;
  ParseFormatted(text, value);
  const std::int32_t before = Get();
  // Not limited here: the bank switch keeps the index inside the banks.
  Put(value);
  MarkChanged();
  // Posted even when the value stays the same; only the return value tells whether it changed.
  if (parameter != nullptr) parameter->PostValueChanged();
  return value != before;
}

YAudioPluginModular::BankParameter::BankParameter(const Processor& processor, std::int32_t& variable)
    : YIntParameterOf(variable) {
  // Plain pointers without ownership: the processor must outlive its parameter.
  Value.processor = &processor;
  Value.parameter = this;
}

// The count is limited first because the steps below rely on it. The parameter's range spans at
// least two values, so one bank gives 0 to 1 and four give 0 to 3, while currentBank stays below
// the real count. Surplus banks are kept unless dropSurplus is set, so raising the count again
// brings them back.
void YAudioPluginModular::Processor::ResizeBanks(bool dropSurplus) {
  bankCount = std::clamp(bankCount, 1, kMaximumBankCount);
  bank.Value.Min = 0;
  bank.Value.Max = std::max(bankCount, 2) - 1;
  bank.Clamp();
  currentBank = std::max(std::min(currentBank, bankCount - 1), 0);
  while (banks.GetCount() < bankCount) banks.Append(new Bank);
  if (dropSurplus && banks.GetCount() > bankCount) banks.SetCount(bankCount, false);
}

void YAudioPluginModular::Processor::OnBankChanged() {
  ResizeBanks(false);
  // With a single bank the parameter can still move between 0 and 1, but there is nothing to
  // switch to.
  if (bankCount < 2 || bank.Value.Get() == currentBank) return;
  currentBank = bank.Value.Get();
  ApplyCurrentBank();
}

void YAudioPluginModular::Processor::ApplyCurrentBank() {
  ResizeBanks(false);
  if (module) YAudioPlugin::StoreNested(*module, YStoreContext{0, &banks[currentBank]->tree});
  if (bankUpdateMP.IsEmpty()) return;
  YIntegerList numbers;
  SplitToIntegers(bankUpdateMP, u',', numbers, 0);
  YAudioPlugin* target = &chainOwner;
  // Climbs at most bankUpdateLevel containers and stops at the outermost plug-in when there are
  // fewer.
  for (std::int32_t step = 0; step < bankUpdateLevel && plugin_calls::GetContainer(*target) != nullptr; ++step) {
    target = plugin_calls::GetContainer(*target);
  }
  const std::int32_t count = target->GetMultiParameterCount();
  for (const std::int32_t m : numbers) {
    // The listed numbers count from 1, so "1,3" means indices 0 and 2; numbers outside the
    // target's range are skipped.
    if (m < 1 || m > count) continue;
    YMultiParameter& multiParameter = *target->GetMultiParameter(m - 1);
    if (!multiParameter.ControlsMPs) multiParameter.Update(true, true);
  }
}

// Bank 1 named "Foo" reads "2 : Foo". An unnamed bank or an index outside the list gives the
// number alone.
YString YAudioPluginModular::Processor::GetBankText(std::int32_t index) const {
  if (index < 0 || index >= banks.GetCount() || banks[index]->name.IsEmpty()) return BankNumber(index);
  return StartFormat(YString("{0} : {1}")).ArgInt(std::int64_t{index} + 1).ArgString(banks[index]->name).GetResult();
}

YCaptionRef YAudioPluginModular::Processor::GetBankCaption(const Bank* record) const {
  std::int32_t index = 0;
  while (index < banks.GetCount() && banks[index] != record) ++index;
  // A record that is not in the list gets index -1, which is shown as "0".
  if (index == banks.GetCount()) index = -1;
  return YCaptionRef(GetBankText(index), YCaption::kSingleLineCentred);
}

void YAudioPluginModular::Processor::StoreBank(const Bank& bank, YXMLItem& item) {
  // Assign comes before the name is set, as it replaces the item's content.
  item.Assign(bank.tree);
  if (bank.name.IsEmpty()) return;
  YVariant text;
  text.SetString(bank.name);
  item.SetAttribute("name", text);
}

void YAudioPluginModular::Processor::LoadBank(Bank& bank, YXMLItem& item) {
  bank.tree.Assign(item);
  bank.name = item.GetAttributeString(YString("name"), YString());
}
