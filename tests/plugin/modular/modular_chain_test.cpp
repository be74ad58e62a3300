/*
 * Checks how a modular plug-in chain finds module kinds, fills its grid of cells, stores and loads
 * its processors, and turns the grid into a list of steps to run. The module kinds are test
 * doubles whose factories make recording plug-ins, so a test can see what was created, destroyed
 * or refused. The first fixture owns the chain and the kinds, and the second extends it with bus
 * counts and lane buffers so that routing can be built without a full set-up. Routing tests fill
 * cells first, then change inputs, latencies or enabled flags, then call BuildRouting and read the
 * resulting steps, maps and delays. Tests that add a kind of their own clear the chain before that
 * kind goes out of scope.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "plugin/modular/YModularProcessor.h"
#include "storage/tree/YXMLItem.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"

namespace {

// A module kind whose factory makes recording plug-ins and counts them; it can be made to fail.
struct CountingKind {
  // The factory lambda captures this, so a kind has to stay at its address for as long as its
  // descriptor can be called. The third argument, not the second, is what the numbered processor
  // names are built from: "Pellary" gives "Pellary 1".
  CountingKind(const char* shortName, const char* fullName, const char* identifier, std::int32_t inputs,
               std::int32_t outputs) {
    descriptor = std::make_unique<YModuleDescriptor>(
        YString::FromLatin1(shortName), YString::FromLatin1(fullName), YString::FromLatin1(identifier),
        YString("EQ & filters"),
        [this](const YPluginCreationInfo& info) -> YAudioPlugin* {
          // Counted before the hook and before the throw, so made counts calls to the factory and
          // not successes. A count of 0 therefore proves that the factory was never reached.
          ++made;
          if (onCreate) onCreate();
          if (fails) throw YException(YString("The module failed."));
          // The plug-in gets a pointer into journals, and the journal stays readable there after
          // the plug-in itself has been destroyed.
          last = new RecordingPlugin(info, &journals.emplace_back());
          return last;
        },
        YString(), inputs, outputs, 0);
  }
  std::unique_ptr<YModuleDescriptor> descriptor;
  std::int32_t made = 0;
  bool fails = false;
  std::function<void()> onCreate;
  // Set only by a factory call that succeeds, and not reset when that plug-in is destroyed, so it
  // may dangle after a replacement or a ClearChain.
  RecordingPlugin* last = nullptr;
  // A deque because emplace_back leaves references to earlier elements valid. A vector could move
  // the journals and break the pointers that living plug-ins hold. The index is the order of
  // successful creations.
  std::deque<RecordingPlugin::Journal> journals;
};

// A lock that writes what is done with it into a shared log.
class RecordingLock final : public YLockable {
 public:
  // The log is kept by reference and shared between locks, which is what makes the order across
  // two locks visible. It has to outlive each lock that writes to it.
  RecordingLock(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  bool Lock(bool, bool) override {
    log.push_back("lock " + name);
    ++held;
    return true;
  }
  void Unlock(bool) override {
    log.push_back("unlock " + name);
    --held;
  }
  std::vector<std::string>& log;
  std::string name;
  // Goes up with Lock and down with Unlock, so 0 at the end of a call means that each lock taken
  // was given back, also when an exception passed through.
  std::int32_t held = 0;
};

using Processor = YAudioPluginModular::Processor;

class ModularChain : public ::testing::Test {
 protected:
  // The chain is handed the raw descriptor pointers while each kind keeps its own in a unique_ptr,
  // so the kinds have to outlive the chain's use of them.
  ModularChain() {
    // The product's five kinds, as the level above hands them in.
    for (CountingKind* kind : {&pellarix, &pellarixEx, &equalizer, &quenfold, &agc}) {
      plugin.modules.Append(kind->descriptor.get());
    }
  }
  ~ModularChain() override {
    // The processors go first, while the kinds and the journals their plug-ins point to still
    // exist. Members are destroyed only after this body has run.
    plugin.ClearChain();
    plugin.modules.Clear(true);
  }
  // Adding to an occupied cell replaces its processor, so a reference returned earlier for the
  // same lane and position is dead after the call. With the default arguments that is cell {0, 0}.
  Processor& Add(CountingKind& kind, std::int32_t lane = 0, std::int32_t position = 0) {
    return *plugin.SetProcessor({lane, position}, *kind.descriptor);
  }
  // Lists the attribute names in stored order and then the sub-items in angle brackets, so a
  // comparison with the result checks the order of the keys as well as their presence. Values are
  // not part of it.
  static std::vector<std::string> Keys(const YXMLItem& item) {
    std::vector<std::string> keys;
    for (const YXMLAttribute* a = item.GetAttributes().GetFirst(); a != nullptr; a = a->GetNext()) {
      keys.push_back(Printable(YString(a->GetName().GetText())));
    }
    for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      keys.push_back("<" + Printable(child->GetName()) + ">");
    }
    return keys;
  }
  static void Save(Processor& processor, YXMLItem& item) {
    processor.Store(YStoreContext{YStoreContext::kSaving, &item});
  }
  // A load of a tree in the current key form, as the chain's store passes it on.
  static void Load(Processor& processor, YXMLItem& item) {
    processor.Store(YStoreContext{YStoreContext::kCurrentKeyForm, &item});
  }
  static void Set(YXMLItem& item, const char* key, std::int32_t value) {
    YVariant number;
    number.SetInt32(value);
    item.SetAttribute(YString::FromLatin1(key), number);
  }
  static void SetText(YXMLItem& item, const char* key, const char* text) {
    YVariant value;
    value.SetString(YString::FromLatin1(text));
    item.SetAttribute(YString::FromLatin1(key), value);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  // The kinds are declared before the plug-in, and members are destroyed in reverse order, so they
  // are still there when the plug-in goes. The same holds for the timers, the dialogs and the
  // module.
  CountingKind pellarix{"Pell Eq", "Pellarix", "Pellary", 2, 1};
  CountingKind pellarixEx{"Pell Eq Ex", "PellarixEx", "PellaryEx", 2, 1};
  CountingKind equalizer{"Eq", "Equalizer", "Equalizer", 2, 1};
  CountingKind quenfold{"Quenfold", "Quenfold", "Quenfold", 1, 1};
  CountingKind agc{"AGC", "AGC", "AGC", 2, 1};
  // Outlives the plug-in, whose locks may write into it to the end.
  std::vector<std::string> lockLog;
  YAudioPluginModular plugin{CreationInfoFor(module)};
};

TEST_F(ModularChain, ModuleKindsAreFoundByEitherNameOrThroughBoundedAliases) {
  struct Row {
    const char* name;
    const char* found;
  };
  const Row rows[] = {{"Pellarix", "Pellarix"}, {"pell eq", "Pellarix"}, {"Pellary", "Pellarix"},
                      {"Eq", "Equalizer"},      {"agc", "AGC"},           {"Quenfold", "Quenfold"},
                      {"nothing", "null"}};
  for (const Row& row : rows) {
    const YModuleDescriptor* found = plugin.FindModuleInfo(YString::FromLatin1(row.name));
    // A failed lookup is turned into the text "null", so that the last row fits the same table as
    // the others. The rows mix full names, short names and the identifier "Pellary", some in
    // another case.
    EXPECT_EQ(found == nullptr ? std::string("null") : Printable(found->fullName), row.found) << row.name;
  }
  // These two aliases point at each other, so a lookup that followed them without a limit would
  // never return. The expected result is null. The third alias leads to a short name in lower case
  // and is itself looked up in another case.
  plugin.aliases.Set(YString("Ping"), YString("Pong"));
  plugin.aliases.Set(YString("Pong"), YString("Ping"));
  plugin.aliases.Set(YString("Old Pell"), YString("pell eq"));
  EXPECT_EQ(plugin.FindModuleInfo(YString("Ping")), nullptr);
  EXPECT_EQ(plugin.FindModuleInfo(YString("old pell")), pellarix.descriptor.get());
}

TEST_F(ModularChain, SetProcessorHoldsTheLocksInOrderAndReplacesTheCell) {
  std::vector<std::string>& log = lockLog;
  // The plug-in takes ownership of both locks below. The raw pointers are kept only to read the
  // held counts, and stay valid while the plug-in keeps these locks.
  auto* settings = new RecordingLock(log, "settings");
  auto* processing = new RecordingLock(log, "processing");
  plugin.SetSettingsLock(std::unique_ptr<YLockable>(settings));
  plugin.SetProcessingLock(std::unique_ptr<YLockable>(processing));
  // Starts at a value the test does not expect, so that the 1 checked below can only come from the
  // hook running inside the factory.
  std::int32_t depthInFactory = -1;
  pellarix.onCreate = [&] {
    log.push_back("factory");
    depthInFactory = plugin.GetHostSendDepth();
  };
  Processor& first = Add(pellarix, 2, 5);
  // The settings lock is the outer one and the processing lock the inner one, released in reverse.
  // The factory runs while both are held, so code called from it must not wait for a thread that
  // needs either of them.
  EXPECT_EQ(log, (std::vector<std::string>{"lock settings", "lock processing", "factory", "unlock processing",
                                           "unlock settings"}));
  EXPECT_EQ(depthInFactory, 1);
  EXPECT_EQ(plugin.GetHostSendDepth(), 0);
  EXPECT_EQ(plugin.GetCell({2, 5}), &first);
  // The three texts come from different descriptor arguments: fullName is the identifier plus a
  // number, shortName is the first argument, and name is the descriptor's own full name.
  EXPECT_EQ(Printable(first.fullName), "Pellary 1");
  EXPECT_EQ(Printable(first.shortName), "Pell Eq");
  EXPECT_EQ(Printable(first.name), "Pellarix");
  EXPECT_EQ(plugin.GetEntryCount(), 1);
  // An occupied cell: the old processor and its module go before the new one is made.
  Processor& second = Add(pellarix, 2, 5);
  EXPECT_TRUE(pellarix.journals[0].destroyed);
  EXPECT_EQ(plugin.GetEntryCount(), 1);
  EXPECT_EQ(plugin.GetCell({2, 5}), &second);
  EXPECT_EQ(Printable(second.fullName), "Pellary 1");  // the freed number again
  // A failing factory: the old processor stays removed, nothing is left taken or raised.
  pellarix.fails = true;
  // Emptied so that the last entry read below belongs to the failing call and not to the two
  // successful ones before it.
  log.clear();
  EXPECT_THROW(Add(pellarix, 2, 5), YException);
  EXPECT_TRUE(pellarix.journals[1].destroyed);
  EXPECT_EQ(plugin.GetEntryCount(), 0);
  EXPECT_EQ(plugin.GetCell({2, 5}), nullptr);
  EXPECT_EQ(plugin.GetHostSendDepth(), 0);
  EXPECT_EQ(settings->held, 0);
  EXPECT_EQ(processing->held, 0);
  EXPECT_EQ(log.back(), "unlock settings");
  // Lane 6 and position 16 are refused. The check of made that follows shows that the refusal
  // comes before the factory is called.
  EXPECT_THROW(plugin.SetProcessor({6, 0}, *agc.descriptor), YException);
  EXPECT_THROW(plugin.SetProcessor({0, 16}, *agc.descriptor), YException);
  EXPECT_EQ(agc.made, 0);
}

TEST_F(ModularChain, NamesAreNumberedFromOneIgnoringCaseAndLookedUpById) {
  Add(pellarix, 0, 0);
  Processor& second = Add(pellarix, 0, 1);
  EXPECT_EQ(Printable(plugin.MakeProcessorName(YString("Pellary"))), "Pellary 3");
  EXPECT_EQ(Printable(plugin.MakeProcessorName(YString("PELLARY"))), "PELLARY 3");
  EXPECT_EQ(plugin.GetModuleById(YString("pellary 2")), &second);
  // Replacing the cell frees number 1 while "Pellary 2" is still in use. The next name takes the
  // lowest free number, 1, and not one more than the highest.
  plugin.SetProcessor({0, 0}, *agc.descriptor);  // Pellary 1 goes
  EXPECT_EQ(Printable(plugin.MakeProcessorName(YString("Pellary"))), "Pellary 1");
  // Written out instead of using EXPECT_THROW because the message and the code are checked too.
  // The lookup uses the very name that was just reported as free.
  try {
    plugin.GetModuleById(YString("Pellary 1"));
    FAIL() << "no processor has that name";
  } catch (const YException& exception) {
    EXPECT_EQ(Printable(exception.GetMessage()), "Module with id Pellary 1 has not been found.");
    EXPECT_EQ(exception.GetCode(), 0);
  }
}

TEST_F(ModularChain, ConstructionDefaults) {
  Processor& processor = Add(quenfold, 1, 0);
  EXPECT_EQ(processor.inputCount, 1);
  EXPECT_EQ(processor.outputCount, 1);
  // The last of the six input slots, which this one-input kind does not use: unused slots also
  // start at -1.
  EXPECT_EQ(processor.inputIndex[5], -1);
  EXPECT_EQ(processor.outputIndex[0], -1);
  EXPECT_EQ(processor.feedbackChannel, -1);
  EXPECT_EQ(processor.feedbackGain, 1.0);
  EXPECT_EQ(processor.noteMax, 127);
  EXPECT_EQ(processor.triggerNoteOn, 1);
  EXPECT_EQ(processor.triggerController, 66);
  EXPECT_EQ(processor.triggerVelocityPerSecond, -0.1);
  EXPECT_EQ(processor.passWhileSustainDown, 1);
  EXPECT_EQ(processor.velocityMax, 127);
  EXPECT_EQ(processor.bankCount, 1);
  EXPECT_EQ(processor.banks.GetCount(), 1);
  EXPECT_TRUE(processor.enabledValue);
  EXPECT_TRUE(processor.IsActive());
  // IsActive follows enabledValue at once, without a routing build in between.
  processor.enabledValue = false;
  EXPECT_FALSE(processor.IsActive());
  // A kind with a negative output count: the count taken positively, the declared one kept.
  CountingKind variable("Var", "Variable", "Variable", -1, -3);
  Processor* wide = plugin.SetProcessor({0, 3}, *variable.descriptor);
  EXPECT_EQ(wide->outputCount, 3);
  EXPECT_EQ(wide->declaredOutputCount, -3);
  plugin.ClearChain();
}

// Each mask has one bit per lane. With inputs {-1, 3} on lane 2, the main input falls back to lane
// 2 (0x04) and the side-chain reads lane 3 (0x08), giving 0x0C. Two outputs starting on lane 5
// take lanes 5 and 0, giving 0x20 + 0x01 = 0x21. A default lane of 40 becomes lane 5, 0x20.
TEST_F(ModularChain, ResolveRoutingTable) {
  struct Row {
    const char* label;
    CountingKind* kind;
    std::vector<std::int32_t> inputIndex;
    std::int32_t outputs;
    std::int32_t lane;
    std::uint64_t maskIn, maskOut;
  };
  const Row rows[] = {
      {"side-chain follows the main input", &pellarix, {3, -1}, 1, 0, 0x08, 0x01},
      {"both default", &pellarix, {-1, -1}, 1, 0, 0x01, 0x01},
      {"explicit side-chain", &pellarix, {-1, 3}, 1, 2, 0x0C, 0x04},
      {"outputs wrap", &quenfold, {-1}, 2, 5, 0x20, 0x21},
      {"a lane beyond the grid is the default", &quenfold, {9}, 1, 1, 0x02, 0x02},
      {"a default lane beyond the grid is kept inside", &quenfold, {-1}, 1, 40, 0x20, 0x20},
  };
  for (const Row& row : rows) {
    // Each row reuses cell {0, 0}, so the previous processor is replaced and the row starts from
    // constructed values.
    Processor& processor = Add(*row.kind);
    for (std::size_t i = 0; i < row.inputIndex.size(); ++i) processor.inputIndex[i] = row.inputIndex[i];
    processor.outputCount = row.outputs;
    // Given a value other than 0 so that the reset done by ResolveRouting can be seen.
    processor.sustainState = 1;
    processor.ResolveRouting(row.lane);
    EXPECT_EQ(processor.maskIn, row.maskIn) << row.label;
    EXPECT_EQ(processor.maskOut, row.maskOut) << row.label;
    EXPECT_EQ(processor.sustainState, 0) << row.label;
  }
  // A kind with a variable input count: MaskIn gives the lists and the module's bus counts.
  CountingKind variable("Var", "Variable", "Variable", -1, 1);
  Processor* processor = plugin.SetProcessor({1, 1}, *variable.descriptor);
  // 0x2A has bits 1, 3 and 5 set, so the inputs become lanes 1, 3 and 5 in that order. The steal
  // mask 0x08 is lane 3, which is the second input, hence inputSteal[1] and not inputSteal[3].
  processor->maskIn = 0x2A;
  processor->maskInSteal = 0x08;
  processor->ResolveRouting(1);
  EXPECT_EQ(processor->inputCount, 3);
  EXPECT_EQ(processor->inputIndex[0], 1);
  EXPECT_EQ(processor->inputIndex[1], 3);
  EXPECT_EQ(processor->inputIndex[2], 5);
  EXPECT_EQ(processor->inputSteal[1], 1);
  EXPECT_EQ(processor->inputSteal[0], 0);
  EXPECT_EQ(processor->GetPlugin()->GetInputBusCount(), 3);
  EXPECT_EQ(processor->outputIndex[0], 1);
  EXPECT_EQ(processor->GetPlugin()->GetOutputBusCount(), 1);
  // Lanes beyond the grid in MaskIn are not lanes.
  processor->maskIn = ~std::uint64_t{0};
  processor->ResolveRouting(0);
  EXPECT_EQ(processor->inputCount, 6);
  plugin.ClearChain();
}

TEST_F(ModularChain, DefaultsWriteOnlyTheNamesAndTheFirstBank) {
  Processor& processor = Add(pellarix);
  processor.ResolveRouting(0);
  YXMLItem item(YString("Module"));
  Save(processor, item);
  std::vector<std::string> keys = Keys(item);
  // Removed so that the comparison covers the processor's own keys, whether or not the module's
  // settings were written.
  std::erase(keys, "<PluginSettings>");
  EXPECT_EQ(keys, (std::vector<std::string>{"Name", "FullName", "<Bank0>"}));
  EXPECT_EQ(item.FindSubItem(YString("Bank0"))->GetAttributeCount(), 0);
  Processor& third = Add(pellarix, 3, 0);
  third.ResolveRouting(3);
  YXMLItem lane3(YString("Module"));
  Save(third, lane3);
  keys = Keys(lane3);
  std::erase(keys, "<PluginSettings>");
  // On lane 3 the resolved masks are 1 << 3 = 8 and no longer match the values left out for lane
  // 0, so they are written, as is the output lane 3. The input index is still -1 and stays out.
  EXPECT_EQ(keys, (std::vector<std::string>{"Name", "FullName", "MaskIn", "MaskOut", "OutputIndex0", "<Bank0>"}));
  EXPECT_EQ(lane3.GetRequiredAttribute(YString("MaskIn")).AsInt64(), 8);
  EXPECT_EQ(lane3.GetRequiredAttribute(YString("MaskOut")).AsInt64(), 8);
  EXPECT_EQ(lane3.GetRequiredAttribute(YString("OutputIndex0")).AsInt32(), 3);
}

TEST_F(ModularChain, EveryKeyTravelsThroughASaveAndALoad) {
  // A declared output count of -2 constructs two outputs, so the 3 set below cannot be mistaken
  // for the constructed value. Nearly the whole test works this way: a key that was lost in the
  // save or the load would show up as its default.
  CountingKind variable("Var", "Variable", "Variable", -1, -2);
  Processor& saved = *plugin.SetProcessor({0, 0}, *variable.descriptor);
  saved.name = YString("Variable");
  saved.fullName = YString("Variable 7");
  saved.enabledValue = false;
  saved.mute = 1;
  saved.skipWhenBypassed = 1;
  saved.bankCount = 3;
  saved.currentBank = 2;
  saved.bankUpdateMP = YString("Macro 1");
  saved.bankUpdateLevel = 4;
  saved.inputCount = 3;
  // The masks and the lists are kept in agreement: 0x15 is lanes 0, 2 and 4, 0x04 is lane 2 and so
  // the second input, and 0x0E is lanes 1, 2 and 3.
  saved.maskIn = 0x15;
  saved.maskInSteal = 0x04;
  saved.inputIndex = {0, 2, 4, -1, -1, -1};
  saved.inputSteal = {0, 1, 0, 0, 0, 0};
  saved.outputCount = 3;
  saved.maskOut = 0x0E;
  saved.outputIndex = {1, 2, 3, 0, 0, 0};
  saved.feedbackChannel = 7;
  saved.feedbackGain = 0.5;
  saved.enableMIDIInput = 1;
  saved.midiChannel = 10;
  saved.noteMin = 36;
  saved.noteMax = 84;
  saved.phaseSynchronizationIndex = 2;
  saved.notes = YString("Kick only");
  saved.triggerNoteOn = 0;
  saved.triggerNoteOff = 1;
  saved.triggerSustainOn = 1;
  saved.triggerSustainOff = 1;
  saved.triggerControllerOn = 1;
  saved.triggerControllerOff = 1;
  saved.triggerController = 64;
  saved.triggerProbability = 0.25;
  saved.triggerVelocityPerSecond = 0.3;
  saved.triggerVelocityOverride = 1;
  saved.triggerVelocitySource = Processor::LengthVelocity;
  saved.renamed = true;
  // A new processor has a single bank, and setting bankCount above does not add any. The list has
  // to grow before banks[1] can be used.
  saved.ResizeBanks(3);
  saved.bankValue = 1;
  saved.banks[1]->name = YString("Loud");
  saved.banks[1]->tree.AddSubItem(YString("Gain"));
  YXMLItem item(YString("Module"));
  Save(saved, item);

  // A second processor in another cell, so what is checked below comes from the item and not from
  // values left over in the saved one.
  Processor& loaded = *plugin.SetProcessor({1, 0}, *variable.descriptor);
  Load(loaded, item);
  EXPECT_EQ(Printable(loaded.name), "Variable");
  // The kind's short name is "Var". A load replaces the short name with the loaded name.
  EXPECT_EQ(Printable(loaded.shortName), "Variable");
  EXPECT_EQ(Printable(loaded.fullName), "Variable 7");
  EXPECT_FALSE(loaded.enabledValue);
  EXPECT_EQ(loaded.mute, 1);
  EXPECT_EQ(loaded.skipWhenBypassed, 1);
  EXPECT_EQ(loaded.bankCount, 3);
  EXPECT_EQ(loaded.currentBank, 2);
  EXPECT_EQ(loaded.banks.GetCount(), 3);
  EXPECT_EQ(Printable(loaded.banks[1]->name), "Loud");
  EXPECT_NE(loaded.banks[1]->tree.FindSubItem(YString("Gain")), nullptr);
  EXPECT_EQ(loaded.bankValue, 1);
  EXPECT_EQ(Printable(loaded.bankUpdateMP), "Macro 1");
  EXPECT_EQ(loaded.bankUpdateLevel, 4);
  EXPECT_EQ(loaded.inputCount, 3);
  EXPECT_EQ(loaded.maskIn, 0x15u);
  EXPECT_EQ(loaded.maskInSteal, 0x04u);
  EXPECT_EQ(loaded.inputIndex[1], 2);
  EXPECT_EQ(loaded.inputIndex[2], 4);
  EXPECT_EQ(loaded.inputSteal[1], 1);
  EXPECT_EQ(loaded.outputCount, 3);
  EXPECT_EQ(loaded.maskOut, 0x0Eu);
  EXPECT_EQ(loaded.outputIndex[2], 3);
  EXPECT_EQ(loaded.feedbackChannel, 7);
  EXPECT_EQ(loaded.feedbackGain, 0.5);
  EXPECT_EQ(loaded.enableMIDIInput, 1);
  EXPECT_EQ(loaded.midiChannel, 10);
  EXPECT_EQ(loaded.noteMin, 36);
  EXPECT_EQ(loaded.noteMax, 84);
  EXPECT_EQ(loaded.phaseSynchronizationIndex, 2);
  EXPECT_EQ(Printable(loaded.notes), "Kick only");
  EXPECT_EQ(loaded.triggerNoteOn, 0);
  EXPECT_EQ(loaded.triggerNoteOff, 1);
  EXPECT_EQ(loaded.triggerSustainOn, 1);
  EXPECT_EQ(loaded.triggerSustainOff, 1);
  EXPECT_EQ(loaded.triggerControllerOn, 1);
  EXPECT_EQ(loaded.triggerControllerOff, 1);
  EXPECT_EQ(loaded.triggerController, 64);
  EXPECT_EQ(loaded.triggerProbability, 0.25);
  EXPECT_EQ(loaded.triggerVelocityPerSecond, 0.3);
  EXPECT_EQ(loaded.triggerVelocityOverride, 1);
  EXPECT_EQ(loaded.triggerVelocitySource, Processor::LengthVelocity);
  EXPECT_TRUE(loaded.renamed);
  // Saving the loaded processor writes the same tree.
  YXMLItem again(YString("Module"));
  Save(loaded, again);
  EXPECT_EQ(again.Compare(item), 0);
  EXPECT_EQ(Keys(again), Keys(item));
  plugin.ClearChain();
}

TEST_F(ModularChain, LoadRulesAndHostileValues) {
  Processor& processor = Add(pellarix);
  struct Row {
    std::int32_t stored, loaded;
  };
  // The stored count is kept within 1 to 128: 0 and -5 become 1, 500 becomes 128 and 7 stays. The
  // list of banks has to follow the same number as the field.
  for (const Row& row : {Row{0, 1}, Row{1, 1}, Row{-5, 1}, Row{500, 128}, Row{7, 7}}) {
    YXMLItem item(YString("Module"));
    Set(item, "BankCount", row.stored);
    Load(processor, item);
    EXPECT_EQ(processor.bankCount, row.loaded) << row.stored;
    EXPECT_EQ(processor.banks.GetCount(), row.loaded) << row.stored;
  }
  YXMLItem root(YString("Module"));
  Set(root, "BankUpdateLevel", 3);
  // BankUpdateRoot overrides the level 3 that sits in the same item: 1 gives the largest 32-bit
  // value, and 0 gives 0.
  Set(root, "BankUpdateRoot", 1);
  Load(processor, root);
  EXPECT_EQ(processor.bankUpdateLevel, 2147483647);
  Set(root, "BankUpdateRoot", 0);
  Load(processor, root);
  EXPECT_EQ(processor.bankUpdateLevel, 0);
  for (const char* text : {"constant", "CONSTANT", "Constant"}) {
    YXMLItem item(YString("Module"));
    SetText(item, "TVOBy", text);
    Load(processor, item);
    EXPECT_EQ(processor.triggerVelocitySource, Processor::ConstantVelocity) << text;
  }
  YXMLItem unknown(YString("Module"));
  // The source was ConstantVelocity after the loop, so the expected NoteOnVelocity shows that an
  // unknown text falls back to it and does not leave the earlier value in place.
  SetText(unknown, "TVOBy", "Sideways");
  Load(processor, unknown);
  EXPECT_EQ(processor.triggerVelocitySource, Processor::NoteOnVelocity);
  // An item without "Name" keeps the name and still gives it to the short name.
  processor.name = YString("Pellarix");
  processor.shortName = YString("Pell Eq");
  YXMLItem empty(YString("Module"));
  Load(processor, empty);
  EXPECT_EQ(Printable(processor.shortName), "Pellarix");

  // Values from a damaged or hostile state stay inside the lists and channels.
  CountingKind variable("Var", "Variable", "Variable", -1, -1);
  Processor& open = *plugin.SetProcessor({0, 1}, *variable.descriptor);
  YXMLItem hostile(YString("Module"));
  Set(hostile, "InputCount", 50);
  Set(hostile, "OutputCount", 50);
  // Fifty keys of each sort are stored against arrays of six slots. The counts are cut to 6, input
  // lane 9 becomes -1 (the default) and output lane -7 becomes 0.
  for (std::int32_t i = 0; i < 50; ++i) {
    Set(hostile, ("InputIndex" + std::to_string(i)).c_str(), 9);
    Set(hostile, ("OutputIndex" + std::to_string(i)).c_str(), -7);
  }
  Set(hostile, "FeedbackChannel", 99);
  Set(hostile, "MIDIChannel", 40);
  // NaN makes every ordered comparison false, so a range check built only from comparisons can let
  // it through. Both keys are expected to load as 1.0.
  YVariant nan;
  nan.SetDouble(std::numeric_limits<double>::quiet_NaN());
  hostile.SetAttribute(YString("FeedbackGain"), nan);
  hostile.SetAttribute(YString("TProbability"), nan);
  Load(open, hostile);
  EXPECT_EQ(open.inputCount, 6);
  EXPECT_EQ(open.outputCount, 6);
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(open.inputIndex[i], -1) << i;
  for (std::int32_t j = 0; j < 6; ++j) EXPECT_EQ(open.outputIndex[j], 0) << j;
  EXPECT_EQ(open.feedbackChannel, -1);
  EXPECT_EQ(open.midiChannel, 0);
  EXPECT_EQ(open.feedbackGain, 1.0);
  EXPECT_EQ(open.triggerProbability, 1.0);
  open.maskIn = ~std::uint64_t{0};
  // Six outputs that start on lane 5 wrap round to lanes 0 to 4, so all six bits are set: 0x3F.
  open.ResolveRouting(5);
  EXPECT_EQ(open.inputCount, 6);
  EXPECT_EQ(open.maskOut, 0x3Fu);
  plugin.ClearChain();
}

TEST_F(ModularChain, TheSustainKeysFollowTheOwnersNestedFlag) {
  Processor& processor = Add(pellarix);
  processor.passWhileSustainDown = 0;
  // The flag decides what the key "TSustainOn" means. With it set, the key carries
  // passWhileSustainDown; without it, the key carries triggerSustainOn. An item therefore has to
  // be loaded in the same kind of chain it was saved in.
  plugin.GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::NoOversamplingGroups;
  YXMLItem nested(YString("Module"));
  Save(processor, nested);
  ASSERT_TRUE(nested.HasAttribute(YString("TSustainOn")));
  EXPECT_EQ(nested.GetAttribute().AsInt32(), 0);
  EXPECT_FALSE(nested.HasAttribute(YString("TNoteOn")));
  // The same item in a chain that is not nested sets the sustain trigger instead.
  plugin.GetFeatures().roleFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::NoOversamplingGroups);
  YXMLItem triggered(YString("Module"));
  Set(triggered, "TSustainOn", 1);
  // The first half of the test left this at 0. It is set here so that the check after the load has
  // a known starting value.
  processor.passWhileSustainDown = 1;
  Load(processor, triggered);
  EXPECT_EQ(processor.triggerSustainOn, 1);
  EXPECT_EQ(processor.passWhileSustainDown, 1);
}

TEST_F(ModularChain, HostRowsCarryTheFullNameAndEnabledAndBankAlways) {
  plugin.processorFlags |= YAudioPluginWithFX::ShowsMeters;
  Processor& processor = Add(pellarix);
  // Rows the plug-in already had are skipped, so only those added by the call below are compared,
  // in the order they were registered.
  const std::int32_t first = plugin.GetRowCount();
  processor.RegisterHostParameters(plugin, processor.fullName);
  std::vector<std::string> rows;
  for (std::int32_t i = first; i < plugin.GetRowCount(); ++i) rows.push_back(plugin.GetRow(i)->name);
  EXPECT_EQ(rows, (std::vector<std::string>{"Pellary 1 - Meters - In", "Pellary 1 - Meters - In dB",
                                            "Pellary 1 - Meters - Out", "Pellary 1 - Meters - Out dB",
                                            "Pellary 1 - Enabled", "Pellary 1 - Bank"}));
}

TEST_F(ModularChain, MetersTakeTheStepPeak) {
  plugin.processorFlags |= YAudioPluginWithFX::ShowsMeters;
  plugin.SetMeterDecay(0.0);
  Processor& processor = Add(pellarix);
  // The loudest sample by magnitude is -0.25. The linear meter shows its square root, 0.5, while
  // the decibel meter uses the peak itself: 20 * log10(0.25) = -12.04.
  const float left[] = {0.1f, -0.25f};
  const float right[] = {0.2f, 0.0f};
  const float* channels[] = {left, right};
  processor.UpdateInputMeters(channels, 2, 2);
  EXPECT_NEAR(processor.GetMeter(Processor::In).GetEdited(), 0.5, 1e-7);
  EXPECT_NEAR(processor.GetMeter(Processor::InDecibels).GetEdited(), -12.0412, 1e-3);
  const float silence[] = {0.0f, 0.0f};
  const float* quiet[] = {silence};
  // The second argument is the number of samples and the third the number of channels, here a
  // single one. Silence has no finite decibel value, so the meter stops at -80.
  processor.UpdateOutputMeters(quiet, 2, 1);
  EXPECT_EQ(processor.GetMeter(Processor::OutDecibels).GetEdited(), -80.0);
}

}  // namespace

namespace {

// Sets the bus counts, the channel layout and the lane buffers by hand, in place of Setup.
// BuildRouting does nothing while the lane buffers are missing, so without the resize the tests
// below would find no steps.
class ChainRouting : public ModularChain {
 protected:
  ChainRouting() {
    plugin.SetInputBusCount(1);
    plugin.SetOutputBusCount(1);
    plugin.SetProcessChannelCount(2);
    plugin.SetChannelStride(2);
    YAudioPluginModular::ResizeLaneBuffers(plugin.lanePool, 6, 2, 2, 1024);
  }
  // A one-in, one-out module in a cell with the latency its plug-in reports.
  Processor& Module(std::int32_t lane, std::int32_t position, std::int32_t latency = 0) {
    Processor& processor = Add(quenfold, lane, position);
    // The cast holds because the kind's factory makes nothing but RecordingPlugin. The latency is
    // set after creation, so it counts only in a routing built afterwards.
    static_cast<RecordingPlugin*>(processor.GetPlugin())->latency = latency;
    return processor;
  }
};

TEST_F(ChainRouting, ResizedLaneBuffersAreAlignedZeroedAndKeepTheirSamples) {
  std::vector<YAudioPluginModular::LaneRecord> pool;
  // Six lanes, two channels used, a stride of three: 6 * 3 = 18 records, found at lane * 3 +
  // channel. So pool[3] is lane 1, channel 0, and pool[4] is lane 1, channel 1.
  YAudioPluginModular::ResizeLaneBuffers(pool, 6, 2, 3, 1000);
  ASSERT_EQ(pool.size(), 18u);
  // The capacity is rounded up to a power of two, 1000 to 1024 and later 3000 to 4096, while
  // length keeps the size that was asked for.
  EXPECT_EQ(pool[0].halves[1].capacity, 1024);
  EXPECT_EQ(pool[0].halves[1].length, 1000);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool[4].halves[0].data.get()) % 32, 0u);
  EXPECT_EQ(pool[2].halves[0].data, nullptr);  // the channel between channels and stride
  pool[3].halves[0].data.get()[999] = 0.5f;
  YAudioPluginModular::ResizeLaneBuffers(pool, 6, 2, 3, 3000);
  EXPECT_EQ(pool[3].halves[0].capacity, 4096);
  // Growing moves the data to a larger buffer, so the old samples have to be copied and the added
  // part cleared. The pointer taken before the second resize must not be used again.
  EXPECT_EQ(pool[3].halves[0].data.get()[999], 0.5f);
  EXPECT_EQ(pool[3].halves[0].data.get()[2999], 0.0f);
  // Shrinking drops records too: two lanes with a stride of two leave 4. With one channel in use,
  // pool[1] now lies between channels and stride and has no buffer.
  YAudioPluginModular::ResizeLaneBuffers(pool, 2, 1, 2, 8);
  EXPECT_EQ(pool.size(), 4u);
  EXPECT_EQ(pool[1].halves[0].data, nullptr);
}

TEST_F(ChainRouting, NothingIsBuiltBeforeTheLaneBuffersExist) {
  YAudioPluginModular fresh(CreationInfoFor(module));
  // An unchanged generation shows that BuildRouting returned without putting a new routing in
  // place.
  const std::uint32_t generation = fresh.generation.load();
  fresh.BuildRouting(false);
  EXPECT_EQ(fresh.generation.load(), generation);
}

TEST_F(ChainRouting, ASerialChainWithoutLatencyWritesItsLastStepStraightOut) {
  Module(0, 0);
  Module(0, 1);
  // Position 2 stays empty and makes no step, so the third step belongs to cell {0, 3}.
  Module(0, 3);
  plugin.BuildRouting(false);
  ASSERT_EQ(plugin.GetStepCount(), 3);
  const auto* first = plugin.GetStep(0);
  const auto* second = plugin.GetStep(1);
  const auto* third = plugin.GetStep(2);
  EXPECT_EQ(first->inputMap[0], 0);  // the block input
  EXPECT_EQ(first->inputMap[1], 1);
  // Neighbouring steps share the lane buffer itself, so nothing is copied between them. A map
  // entry of -1, as on the first step's output, means the channel is not one of the block's own.
  EXPECT_EQ(second->inputPointers[0], first->outputPointers[0]);
  EXPECT_EQ(third->inputPointers[1], second->outputPointers[1]);
  EXPECT_EQ(third->outputMap[0], 0);  // straight into output bus 0
  EXPECT_EQ(third->outputMap[1], 1);
  EXPECT_EQ(first->outputMap[0], -1);
  // The last step fills the output itself, so there is nothing to mix and nothing to clear
  // beforehand.
  EXPECT_TRUE(plugin.mixList.empty());
  EXPECT_EQ(plugin.clearOutputs, 0);
  EXPECT_EQ(plugin.GetLatency(), 0);
  EXPECT_EQ(plugin.passThrough[0], 0);
  EXPECT_EQ(plugin.GetProcessorCount(), 3);
  EXPECT_EQ(plugin.GetStepProcessor(2), plugin.GetCell({0, 3}));
}

TEST_F(ChainRouting, OneModuleWithLatencyMixesTheWrittenLaneAndDelaysNoUnusedLane) {
  Module(0, 0);
  Module(0, 1, 64);
  Module(0, 2);
  plugin.BuildRouting(false);
  EXPECT_EQ(plugin.GetLatency(), 64);
  EXPECT_EQ(plugin.clearOutputs, 1);
  const auto* delayed = plugin.GetStep(1);
  ASSERT_NE(delayed->alignment, nullptr);
  // No later step reads lanes 1 to 5 and they do not reach the output: nothing delays them.
  for (std::int32_t lane = 0; lane < 6; ++lane) {
    EXPECT_EQ(delayed->alignment->delay[lane], 0) << lane;
    EXPECT_EQ(delayed->alignment->copyFromBus[lane], -1) << lane;
    EXPECT_TRUE(delayed->alignment->lines[lane].empty()) << lane;
  }
  // The other lanes only carry the delayed input: they stay out of the output.
  ASSERT_EQ(plugin.mixList.size(), 1u);
  EXPECT_EQ(plugin.mixList[0].lane, 0);
  // Even the last step writes to its lane here and not to the output, because the result now goes
  // through the mix list.
  EXPECT_EQ(plugin.GetStep(2)->outputMap[0], -1);
  EXPECT_EQ(plugin.GetStep(0)->alignment, nullptr);
}

TEST_F(ChainRouting, ParallelLatenciesAreLinedUp) {
  Module(0, 0, 32);
  Module(1, 0, 64);
  plugin.BuildRouting(false);
  EXPECT_EQ(plugin.GetLatency(), 64);
  ASSERT_EQ(plugin.GetStepCount(), 2);
  // Both modules share position 0, whose latency is the larger one, 64. Lane 0 is only 32 late and
  // is held back by 64 - 32 = 32 more. The alignment sits on the second step, after both lanes
  // have been written.
  const auto* alignment = plugin.GetStep(1)->alignment.get();
  ASSERT_NE(alignment, nullptr);
  EXPECT_EQ(alignment->delay[0], 32);
  EXPECT_EQ(alignment->delay[1], 0);
  EXPECT_EQ(alignment->delay[2], 0);  // unused after the position
  EXPECT_EQ(alignment->delay[5], 0);
  // The module on lane 1 reads the chain input that lane 1 carries.
  EXPECT_EQ(plugin.GetStep(1)->inputMap[0], 0);
}

// A module with latency 64 on lane 0 leaves the other lanes 64 samples early. Lane 1 needs the
// delay if a later module reads it, but not if that module reads lane 0 and overwrites lane 1. A
// delayed lane that no module has written yet takes its samples from input bus 0, hence
// copyFromBus 0.
TEST_F(ChainRouting, ALaneIsDelayedOnlyWhereALaterStepReadsItBeforeItIsWrittenAgain) {
  struct Row {
    const char* name;
    std::int32_t readerInput;    // the lane the module at lane 1, position 1 reads; -1: none there
    bool secondReader;           // a module at lane 2, position 2 reads lane 2
    std::array<std::int32_t, 6> delay;
    std::array<std::int32_t, 6> copyFromBus;
  };
  const Row rows[] = {
      {"nothing after the latency", -1, false, {0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}},
      {"lane 1 read after it", 1, false, {0, 64, 0, 0, 0, 0}, {-1, 0, -1, -1, -1, -1}},
      {"lane 1 written from lane 0", 0, false, {0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}},
      {"lane 2 read two positions on", -1, true, {0, 0, 64, 0, 0, 0}, {-1, -1, 0, -1, -1, -1}},
  };
  for (const Row& row : rows) {
    // Cells are not replaced unless the next row uses them, so a module left from an earlier row
    // would go on reading its lane.
    plugin.ClearChain();
    Module(0, 0, 64);
    if (row.readerInput >= 0) Module(1, 1).inputIndex[0] = row.readerInput;
    if (row.secondReader) Module(2, 2).inputIndex[0] = 2;
    plugin.BuildRouting(false);
    const auto* alignment = plugin.GetStep(0)->alignment.get();
    ASSERT_NE(alignment, nullptr) << row.name;
    for (std::int32_t lane = 0; lane < 6; ++lane) {
      EXPECT_EQ(alignment->delay[lane], row.delay[lane]) << row.name << " lane " << lane;
      EXPECT_EQ(alignment->copyFromBus[lane], row.copyFromBus[lane]) << row.name << " lane " << lane;
      // A delayed lane has one delay line for each of its two channels; the others hold none.
      EXPECT_EQ(alignment->lines[lane].size(), row.delay[lane] > 0 ? 2u : 0u) << row.name << " lane " << lane;
    }
  }
}

TEST_F(ChainRouting, DisabledAndUnneededProcessorsDoNotRun) {
  Processor& a = Module(0, 0);
  Processor& b = Module(1, 1);
  a.enabledValue = false;
  b.enabledValue = false;
  plugin.BuildRouting(false);
  EXPECT_EQ(plugin.GetStepCount(), 0);
  // With no step left, the input still has to reach the output, which the pass-through flag of bus
  // 0 does.
  EXPECT_EQ(plugin.passThrough[0], 1);
  EXPECT_EQ(plugin.GetLatency(), 0);
  // A processor whose lane does not reach the end does not run.
  b.enabledValue = true;
  plugin.laneEnabled[1] = 0;
  plugin.BuildRouting(false);
  EXPECT_EQ(plugin.GetStepCount(), 0);
  EXPECT_EQ(plugin.passThrough[0], 1);  // lane 0 passes the input through
}

TEST_F(ChainRouting, ASideChainModuleReadsTheSideChainInput) {
  plugin.SetInputBusCount(2);
  plugin.inputNameCount = 2;
  Processor& eq = Add(pellarix, 0, 0);
  plugin.BuildRouting(false);
  ASSERT_EQ(plugin.GetStepCount(), 1);
  EXPECT_EQ(plugin.GetStep(0)->inputMap[0], 0);
  // The map is laid out as input * 2 + channel, so entry 2 is the side-chain's first channel. Its
  // index is still -1, so it follows the main input and gets block channel 0.
  EXPECT_EQ(plugin.GetStep(0)->inputMap[2], 0);  // both inputs read lane 0: the main input
  // Lane 3 has not been written by any module. Read through the side-chain input, it carries the
  // second input bus, whose channels in the block are 2 and 3.
  eq.inputIndex[1] = 3;
  plugin.BuildRouting(false);
  EXPECT_EQ(plugin.GetStep(0)->inputMap[2], 2);  // bus 1, channel 0: the side-chain input
  EXPECT_EQ(plugin.GetStep(0)->inputMap[3], 3);
}

TEST_F(ChainRouting, ALaneReadLaterIsMixedInsteadOfWrittenDirectly) {
  Module(0, 0);
  Processor& reader = Module(1, 1);
  reader.inputIndex[0] = 0;  // reads lane 0, writes lane 1
  plugin.BuildRouting(false);
  ASSERT_EQ(plugin.GetStepCount(), 2);
  ASSERT_FALSE(plugin.mixList.empty());
  // Lane 0 goes to the output and is also read by the second step, so its samples have to stay in
  // the lane buffer and be mixed from there.
  EXPECT_EQ(plugin.mixList[0].lane, 0);
  EXPECT_EQ(plugin.GetStep(0)->outputMap[0], -1);
}

TEST_F(ChainRouting, EnablingAProcessorRebuildsAndTheLatencyIsReported) {
  Module(0, 0, 48);
  std::int32_t fired = 0;
  // The handler is a local and dies while the plug-in and its event live on, so it calls
  // NotifyDestroyed from its own destructor, while its members still exist.
  struct Counter : YTrackedObject {
    explicit Counter(std::int32_t& fired) : fired(fired) {}
    ~Counter() override { NotifyDestroyed(); }
    void OnLatency(YAudioPluginBase::EventRecord&) { ++fired; }
    std::int32_t& fired;
  } counter{fired};
  plugin.GetLatencyChangeEvent().AddHandler(&counter, &Counter::OnLatency);
  EXPECT_TRUE(plugin.UpdateLatency());
  EXPECT_EQ(plugin.GetLatency(), 48);
  EXPECT_EQ(fired, 1);
  const std::uint32_t generation = plugin.generation.load();
  // The call returns true and builds a new routing although the latency stays 48, so the result
  // does not tell whether the latency changed. Only the event does.
  EXPECT_TRUE(plugin.UpdateLatency());
  EXPECT_EQ(fired, 1);  // unchanged: no event
  EXPECT_EQ(plugin.generation.load(), generation + 1);
  plugin.GetCell({0, 0})->enabledValue = false;
  // Disabling the only module takes the latency from 48 to 0. That is a change, so the event fires
  // a second time.
  plugin.RefreshRouting();
  EXPECT_EQ(plugin.GetLatency(), 0);
  EXPECT_EQ(fired, 2);
}

}  // namespace

namespace {

TEST_F(ModularChain, TheSetUpSizesTheLaneBuffersAndBuildsTheRouting) {
  Processor& processor = Add(quenfold, 0, 0);
  // Set before Setup, which builds the routing itself and reads the latency then.
  static_cast<RecordingPlugin*>(processor.GetPlugin())->latency = 16;
  plugin.SetHostSampleRate(48000.0);
  plugin.SetMaximumBlockLength(512);
  plugin.Setup();
  ASSERT_FALSE(plugin.lanePool.empty());
  // The stride is left to Setup, so the test only asks for a whole number of records for each of
  // the six lanes.
  EXPECT_EQ(plugin.lanePool.size() % 6, 0u);
  EXPECT_EQ(plugin.lanePool[0].halves[0].length, 1024);
  EXPECT_EQ(plugin.GetStepCount(), 1);
  EXPECT_EQ(plugin.GetLatency(), 16);
  // The build also leaves the module's latency in the processor, and Setup passes the chain's own
  // sample rate on to the module.
  EXPECT_EQ(processor.latency, 16);
  EXPECT_EQ(processor.GetPlugin()->sampleRate, plugin.sampleRate);
}

}  // namespace
