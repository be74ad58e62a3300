/*
 * Saves and loads the arpeggiator's settings through one sequence of calls, so both directions use
 * the same keys. Ranged values go through a local copy: a save hands it to the store call and
 * stops, while a load clamps what came back before assigning it to the parameter. Plain switches
 * are passed to the store call directly. Bank 1 shares the arpeggiator's own item, and the higher
 * banks sit in sub-items of their own.
 */
#include <algorithm>

#include "foundation/text/YFormatter.h"
#include "modulation/arp/YArp.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The stored default of "Rate" is "1/16x", whatever the parameter starts at.
constexpr std::int32_t kStoredRateDefault = 4;

// An integer parameter under its key; a loaded value is brought into the parameter's range, which
// the engine divides and indexes by.
void StoreRangedInteger(const YStoreContext& context, YIntParameterOf<YIntValue>& parameter) {
  std::int32_t value = parameter.Value.Get();
  StoreInt32(context, YString(parameter.ShortName), value, parameter.Value.Default);
  if (context.IsSaving()) return;
  parameter.Value.Assign(std::clamp(value, parameter.Value.Min, parameter.Value.Max));
}

void StoreSwitchParameter(const YStoreContext& context, YBoolParameter& parameter) {
  bool value = parameter.Get();
  StoreBool(context, YString(parameter.ShortName), value, parameter.Default);
  if (context.IsSaving()) return;
  // Written straight to the variable the parameter is bound to, so the changed flag has to be
  // raised by hand.
  RelaxedStore(*parameter.Target, value);
  parameter.Changed = true;
}

// Bank 2 gives "Bank2" and bank 64 gives "Bank64".
YString BankKey(std::int32_t bank) {
  YString key("Bank");
  key.Append(FormatInteger(bank, 10, 0, u' '));
  return key;
}

}  // namespace

void YArp::Store(const YStoreContext& context, bool includeEnabled) {
  const bool saving = context.IsSaving();
  if (includeEnabled) {
    StoreSwitchParameter(context, Enabled);
    // A load switches the arpeggiator without the reset a change of the switch brings.
    if (!saving) rememberedEnabled = Enabled.Get();
  }
  StoreRangedInteger(context, Steps);
  std::int32_t rate = Rate.Value.Get();
  StoreInt32(context, "Rate", rate, kStoredRateDefault);
  // The ten rates have indexes 0 to 9, so a stored 12 becomes 9.
  if (!saving) Rate.Value.Assign(std::clamp(rate, 0, kRateCount - 1));
  StoreRangedInteger(context, Octaves);
  NoteLength.StoreUnderKey(context, YString(NoteLength.ShortName), NoteLength.Value.Default);
  StoreBool(context, "NoteLength8", NoteLength8, false);
  Shuffle.StoreUnderKey(context, YString(Shuffle.ShortName), Shuffle.Value.Default);
  StoreRangedInteger(context, SequenceLength);
  std::int32_t channel = Channel.Value.Get();
  StoreInt32(context, YString(Channel.ShortName), channel, Channel.Value.Default);
  if (!saving) Channel.Value.Assign(std::clamp(channel, Channel.Value.Min, Channel.Value.Max));
  StoreRangedInteger(context, Bank);
  Tempo.StoreUnderKey(context, YString(Tempo.ShortName), Tempo.Value.Default);
  StoreSwitchParameter(context, Hold);
  StoreBool(context, "Monophonic", Monophonic, false);
  StoreBool(context, "IgnoreVelocity", IgnoreVelocity, true);
  StoreBool(context, "AutoReset", AutoReset, true);

  GetOrCreateBank(1)->Store(context);
  // Must come before the loop: a bank the settings do not mention would otherwise keep its old
  // matrices.
  if (!saving) DeleteBanks(2);
  for (std::int32_t bank = 2; bank <= kBankCount; ++bank) {
    const YString key = BankKey(bank);
    if (saving) {
      // An existing bank gets its sub-item even when all its matrices are default, so a load makes
      // the bank again.
      if (YArpMatrices* matrices = FindBank(bank)) matrices->Store(context.WithItem(context.item->GetOrAddSubItem(key)));
    } else if (YXMLItem* item = context.item->FindSubItem(key)) {
      GetOrCreateBank(bank)->Store(context.WithItem(item));
    }
  }
}
