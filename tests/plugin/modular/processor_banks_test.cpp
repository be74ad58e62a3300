/*
 * Exercises a processor's numbered settings banks: loading and saving them through an item tree,
 * turning indices into texts and back, and putting one bank into the module. Each case adds a
 * processor to the fixture's plug-in, and most build a stored item by hand and pass it to Store. A
 * switch takes two steps: the bank parameter takes an index, then OnBankChanged or the storage
 * step loads that bank into the module. The last case logs which multiparameters are sent again
 * when a bank is applied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/tree/YXMLItem.h"
#include "support/GainModule.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"

namespace {

using Processor = YAudioPluginModular::Processor;

void SetNumber(YXMLItem& item, const char* key, std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  item.SetAttribute(YString::FromLatin1(key), value);
}

void SetText(YXMLItem& item, const char* key, const char* text) {
  YVariant value;
  value.SetString(YString::FromLatin1(text));
  item.SetAttribute(YString::FromLatin1(key), value);
}

// A processor item with count banks, bank i storing Gain = 10 + i and named "B<i>" when named.
void AddBanks(YXMLItem& item, std::int32_t count, bool named) {
  // The count is an attribute of its own, apart from the Bank sub-items, so a test can store a
  // count with no banks behind it, as the resize test does.
  SetNumber(item, "BankCount", count);
  for (std::int32_t i = 0; i < count; ++i) {
    YXMLItem& bank = *item.AddSubItem(YString::FromLatin1(("Bank" + std::to_string(i)).c_str()));
    SetNumber(bank, "Gain", 10 + i);
    if (named) SetText(bank, "name", ("B" + std::to_string(i)).c_str());
  }
}

// Records which multiparameters applied their values to their targets again.
class UpdateLog : public YTrackedObject {
 public:
  // Covers only the multiparameters that exist at this moment, so it has to follow
  // CreateMultiParameters.
  void Watch(YAudioPlugin& plugin) {
    for (YMultiParameter* m : plugin.GetMultiParameters()) m->Value.SendEvent.AddHandler(this, &UpdateLog::OnSent);
  }
  // One handler serves every watched multiparameter and finds the sender by the address of its
  // Value. A plug-in that is watched but not listed in plugins would leave no entry.
  void OnSent(YParameterRecord& record) {
    for (std::size_t i = 0; i < plugins.size(); ++i) {
      for (std::int32_t m = 0; m < plugins[i]->GetMultiParameters().GetCount(); ++m) {
        if (&plugins[i]->GetMultiParameters()[m]->Value == record.parameter) {
          // The plug-in's place in plugins counts from 0, the multiparameter from 1 as in
          // bankUpdateMP, so "0:2" is the second multiparameter of the first plug-in.
          sent.push_back(std::to_string(i) + ":" + std::to_string(m + 1));
        }
      }
    }
  }
  std::vector<YAudioPlugin*> plugins;
  std::vector<std::string> sent;
};

class ProcessorBanks : public ::testing::Test, protected GainChain {
 protected:
  Processor& Add() { return *plugin.SetProcessor({0, 0}, *gain.descriptor); }
  // Store works in both directions and the context decides which: this form reads the item, while
  // the saving test passes kSaving to fill one.
  static void Load(Processor& processor, YXMLItem& item) {
    processor.Store(YStoreContext{YStoreContext::kCurrentKeyForm, &item});
  }
  static std::vector<std::string> BankNames(const Processor& processor) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < processor.banks.GetCount(); ++i) names.push_back(Printable(processor.banks[i]->name));
    return names;
  }
};

TEST_F(ProcessorBanks, ALoadResizesTheBanksAndKeepsTheCurrentBankInside) {
  struct Row {
    std::int32_t storedCount;
    std::int32_t storedCurrent;
    std::int32_t count;
    std::int32_t current;
    std::int32_t parameterMaximum;
  };
  // The count is limited to 1 … 128 and the current bank to 0 … count - 1, so 3 banks with current
  // 7 give 2, and 500 with 200 give 128 and 127. The parameter's maximum is count - 1 but at least
  // 1, so a single bank still spans 0 … 1.
  const Row rows[] = {{3, 7, 3, 2, 2}, {2, 1, 2, 1, 1}, {1, 5, 1, 0, 1}, {0, 0, 1, 0, 1},
                      {-4, -3, 1, 0, 1}, {500, 200, 128, 127, 127}};
  for (const Row& row : rows) {
    Processor& processor = Add();
    YXMLItem item(YString("Plugin"));
    SetNumber(item, "BankCount", row.storedCount);
    SetNumber(item, "CurrentBank", row.storedCurrent);
    Load(processor, item);
    EXPECT_EQ(processor.bankCount, row.count) << row.storedCount;
    EXPECT_EQ(processor.currentBank, row.current) << row.storedCount;
    EXPECT_EQ(processor.banks.GetCount(), row.count) << row.storedCount;
    EXPECT_EQ(processor.bank.Value.Min, 0) << row.storedCount;
    EXPECT_EQ(processor.bank.Value.Max, row.parameterMaximum) << row.storedCount;
  }
}

TEST_F(ProcessorBanks, FewerStoredBanksDeleteTheSurplusAndSavingWritesEachBankInOrder) {
  Processor& processor = Add();
  YXMLItem four(YString("Plugin"));
  AddBanks(four, 4, true);
  Load(processor, four);
  EXPECT_EQ(BankNames(processor), (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
  YXMLItem two(YString("Plugin"));
  AddBanks(two, 2, false);
  Load(processor, two);
  // The second item stores no names, and the two banks that remain lose theirs: a load overwrites
  // a name with an empty one instead of keeping B0 and B1.
  EXPECT_EQ(BankNames(processor), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(processor.banks.GetCount(), 2);

  YXMLItem three(YString("Plugin"));
  AddBanks(three, 3, false);
  SetText(*three.FindSubItem(YString("Bank1")), "name", "Verse");
  Load(processor, three);
  YXMLItem saved(YString("Plugin"));
  processor.Store(YStoreContext{YStoreContext::kSaving, &saved});
  std::vector<std::string> banks;
  // The walk follows the order of the saved items, so the comparison below checks that order too.
  // The default "-" tells a bank saved without a name attribute from one saved with an empty name.
  for (const YXMLItem* child = saved.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    const std::string name = Printable(child->GetName());
    if (name.rfind("Bank", 0) != 0) continue;
    banks.push_back(name + "/" + Printable(child->GetAttributeString(YString("Gain"), YString())) + "/" +
                    Printable(child->GetAttributeString(YString("name"), YString("-"))));
  }
  EXPECT_EQ(banks, (std::vector<std::string>{"Bank0/10/-", "Bank1/11/Verse", "Bank2/12/-"}));
}

TEST_F(ProcessorBanks, BankTextsAndTypedNumbers) {
  Processor& processor = Add();
  YXMLItem item(YString("Plugin"));
  AddBanks(item, 4, false);
  SetText(*item.FindSubItem(YString("Bank1")), "name", "Verse");
  Load(processor, item);
  struct Text {
    std::int32_t index;
    const char* text;
  };
  // Texts count from 1 and add a name after " : ". An index outside the four banks still gives
  // index + 1, so 5 reads "6" and -1 reads "0".
  for (const Text& row : {Text{0, "1"}, Text{1, "2 : Verse"}, Text{5, "6"}, Text{-1, "0"}}) {
    EXPECT_EQ(Printable(processor.GetBankText(row.index)), row.text) << row.index;
  }
  auto& bank = processor.bank;
  bank.Value.Put(1);
  EXPECT_EQ(Printable(bank.GetText()), "2 : Verse");
  // 0 … 3: rint(3 x), ties to even.
  EXPECT_EQ(Printable(bank.GetTextForNormalized(0.5)), "3");
  // 3 * 1/6 is 0.5, a tie that goes to the even index 0 and reads "1"; the 0.5 above gives 1.5,
  // which goes to index 2 and reads "3".
  EXPECT_EQ(Printable(bank.GetTextForNormalized(1.0 / 6)), "1");
  // Not-a-number input falls back to the first bank's text.
  EXPECT_EQ(Printable(bank.GetTextForNormalized(std::nan(""))), "1");
  EXPECT_EQ(Printable(bank.Value.GetCaptionForIndex(1).Get().Text), "2 : Verse");
  EXPECT_EQ(bank.Value.GetCaptionForIndex(1).Get().Alignment, 24);
  EXPECT_EQ(Printable(processor.GetBankCaption(processor.banks[1]).Get().Text), "2 : Verse");
  EXPECT_EQ(Printable(processor.GetBankCaption(processor.banks[3]).Get().Text), "4");
  // This bank is not in the processor's list, so its caption is that of index -1, and -1 + 1 reads
  // "0".
  Processor::Bank stranger;
  EXPECT_EQ(Printable(processor.GetBankCaption(&stranger).Get().Text), "0");
  EXPECT_EQ(processor.GetBankCaption(&stranger).Get().Alignment, 24);
  // Typing a number selects the bank of that number.
  EXPECT_DOUBLE_EQ(bank.ParseNormalized(YString("3")), 2.0 / 3.0);
  // The typed number less one is the index, divided by the maximum of 3: "1" gives 0, and the "3"
  // above gives 2/3.
  EXPECT_DOUBLE_EQ(bank.ParseNormalized(YString("1")), 0.0);
  EXPECT_TRUE(bank.Value.SetFormattedText(YString("4")));
  EXPECT_EQ(bank.Value.Get(), 3);
  // Text without a number sets the index to -1, below the parameter's minimum of 0. Whoever
  // applies the bank has to expect that value.
  EXPECT_TRUE(bank.Value.SetFormattedText(YString("none")));
  EXPECT_EQ(bank.Value.Get(), -1);
  EXPECT_FALSE(bank.Value.SetFormattedText(YString("-")));
  // Items of lists set the index inside the range.
  EXPECT_TRUE(bank.Value.SetIndex(2));
  EXPECT_EQ(bank.Value.Get(), 2);
  EXPECT_EQ(bank.IntFlags & YAudioPluginModular::BankParameter::Randomizable, 0);
}

TEST_F(ProcessorBanks, ChangingTheBankLoadsItIntoTheModule) {
  Processor& processor = Add();
  GainModule& module = ModuleOf(processor);
  // One bank: the parameter still spans two, but nothing is applied.
  processor.bank.Value.Put(1);
  processor.OnBankChanged();
  EXPECT_EQ(processor.currentBank, 0);
  // loadedFrom holds the name of the item the module last read, so an empty text shows that no
  // bank was loaded.
  EXPECT_EQ(module.loadedFrom, "");

  YXMLItem item(YString("Plugin"));
  AddBanks(item, 3, false);
  Load(processor, item);
  // Cleared so that only the switch below can fill it, whatever the load above did.
  module.loadedFrom.clear();
  processor.bank.Value.Put(2);
  processor.OnBankChanged();
  EXPECT_EQ(processor.currentBank, 2);
  EXPECT_EQ(module.gain, 12);
  EXPECT_EQ(module.loadedFrom, "Bank2");
  // The same bank again applies nothing.
  module.loadedFrom.clear();
  processor.OnBankChanged();
  EXPECT_EQ(module.loadedFrom, "");
  // A typed text that is no number: index -1, which applies the first bank.
  processor.bank.Value.SetFormattedText(YString("?"));
  processor.OnBankChanged();
  EXPECT_EQ(processor.currentBank, 0);
  EXPECT_EQ(module.gain, 10);
  // Applying also writes the limited index back, so the parameter no longer holds the -1 of the
  // typed text.
  EXPECT_EQ(processor.bank.Value.Get(), 0);
  // A current bank beyond the banks applies the last one.
  processor.currentBank = 9;
  processor.ApplyCurrentBank();
  EXPECT_EQ(processor.currentBank, 2);
  EXPECT_EQ(module.gain, 12);
}

TEST_F(ProcessorBanks, AHostsBankSwitchReachesTheModuleAtTheNextStorageStep) {
  Processor& processor = Add();
  GainModule& module = ModuleOf(processor);
  YXMLItem item(YString("Plugin"));
  AddBanks(item, 3, false);
  Load(processor, item);
  // No editor drains the display events: only the storage step follows a host's set.
  for (const std::int32_t index : {2, 0, 1}) {
    module.loadedFrom.clear();
    {
      // As a host's set does it: the display is deferred, the stepped value applied at once.
      const YParameterBase::PostDeferral hostCall;
      // Three banks span 0 … 2, so index / 2.0 is the normalized position: 1.0, 0.0 and 0.5 in
      // turn.
      ASSERT_TRUE(processor.bank.SetNormalized(index / 2.0));
      processor.bank.ApplyNormalized(processor.bank.GetNormalized());
    }
    // The deferral has ended with its scope. This step alone has to carry the new index to
    // currentBank and the bank's settings to the module.
    plugin.PrepareStorage();
    EXPECT_EQ(processor.currentBank, index);
    EXPECT_EQ(module.gain, 10 + index);
    EXPECT_EQ(module.loadedFrom, "Bank" + std::to_string(index));
  }
  // A step with no switch since loads nothing again.
  module.loadedFrom.clear();
  plugin.PrepareStorage();
  EXPECT_EQ(module.loadedFrom, "");
}

TEST_F(ProcessorBanks, ABankSwitchUpdatesTheNamedMultiParametersOfTheTargetPlugin) {
  RecordingPlugin outer(CreationInfoFor(module));
  outer.CreateMultiParameters(4);
  plugin.CreateMultiParameters(4);
  // Only the inner plug-in's first multiparameter controls others. Its number is passed over in
  // the second row, while number 1 of the outer plug-in is sent in the fourth.
  plugin.GetMultiParameters()[0]->ControlsMPs = true;
  UpdateLog log;
  // The order fixes the prefixes in the log: 0 is the inner plug-in, 1 the one that contains it.
  log.plugins = {&plugin, &outer};
  log.Watch(plugin);
  log.Watch(outer);
  Processor& processor = Add();
  YXMLItem item(YString("Plugin"));
  AddBanks(item, 2, false);
  Load(processor, item);

  struct Row {
    const char* numbers;
    std::int32_t level;
    bool contained;
    std::vector<std::string> sent;
  };
  // Numbers count from 1 and are sent in the order written. Empty entries and numbers outside 1 …
  // 4 are passed over, so "1,,-3,4,0,5" leaves only 4. A level above 0 reaches the outer plug-in
  // when there is one; without a container even the largest level stays at the inner one.
  const Row rows[] = {
      {"2,9", 0, false, {"0:2"}},
      {"1,,-3,4,0,5", 0, false, {"0:4"}},  // 1 controls multiparameters
      {"3,2", 2147483647, false, {"0:3", "0:2"}},
      {"3,1", 2147483647, true, {"1:3", "1:1"}},
      {"4", 1, true, {"1:4"}},
      {"4", 0, true, {"0:4"}},
  };
  for (const Row& row : rows) {
    plugin.SetParentPlugin(row.contained ? &outer : nullptr);
    processor.bankUpdateMP = YString::FromLatin1(row.numbers);
    processor.bankUpdateLevel = row.level;
    log.sent.clear();
    // ApplyCurrentBank applies the bank although it is unchanged, which OnBankChanged would not
    // do, so every row gets its own round of sends.
    processor.ApplyCurrentBank();
    EXPECT_EQ(log.sent, row.sent) << row.numbers << " level " << row.level;
  }
  // outer is a local and goes before the fixture's plugin does, so the pointer to it must be taken
  // back here.
  plugin.SetParentPlugin(nullptr);
}

}  // namespace
