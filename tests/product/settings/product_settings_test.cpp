/*
 * Checks the settings that the product itself adds to a saved state: editor size, oversampling,
 * bypass, and preset folders and names. The usual path is to save a product, change or remove an
 * attribute in the saved tree, load it back and compare the live state. One test sends the load
 * through a counting host instead, to pin down when set-up and latency reports happen. The last
 * one puts a throwing module in the middle of a load, to show which settings are applied before it
 * and which are not reached.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <algorithm>
#include <stdexcept>

#include "ProductFixture.h"
#include "foundation/system/Diagnostics.h"
#include "plugin/modular/YModularProcessor.h"
#include "support/ExpectException.h"
#include "support/QuietInterface.h"
#include "support/StringPrinting.h"

namespace product_settings_test {

namespace {

// A string variant can also carry text that is no number, such as "abc", which the cases below
// rely on.
YVariant Text(const char* text) {
  YVariant value;
  value.SetString(YString::Literal(text));
  return value;
}

// The width and height are those expected after loading the stored text into an editor of 900 by
// 500.
struct EditorSizeCase {
  const char* stored;
  std::int32_t width;
  std::int32_t height;
};

TEST(ProductSettings, TheEditorSizeIsReadInEitherFormAndBounded) {
  // Sides that are too large are limited one by one, so "99999,20000" gives 8192 by 8192. A side
  // of zero or less, or a missing one, refuses the entire text: "-5,99999" keeps 900 by 500 and
  // does not take a height of 8192.
  const EditorSizeCase cases[] = {
      {"1800,1030", 1800, 1030}, {"1800;1030", 1800, 1030}, {"abc", 900, 500},
      {"-5,99999", 900, 500},    {"99999,20000", 8192, 8192}, {"0,10", 900, 500},
      {"640", 900, 500},         {"", 900, 500},
  };
  for (const EditorSizeCase& c : cases) {
    const auto plugin = ReadyProduct();
    // The size set here differs from the other expected sizes, so finding 900 by 500 after the
    // load means that the text was refused.
    plugin->SetEditorWidth(900);
    plugin->SetEditorHeight(500);
    YXMLItem root("YXXXsettings");
    SaveState(*plugin, root);
    // Saving writes the comma form. The semicolon is accepted on loading.
    EXPECT_EQ(Printable(root.GetAttributeString(YString("EditorSize2"), YString())), "900,500");
    root.SetAttribute(YString("EditorSize2"), Text(c.stored));
    LoadState(*plugin, root);
    EXPECT_EQ(plugin->GetEditorWidth(), c.width) << c.stored;
    EXPECT_EQ(plugin->GetEditorHeight(), c.height) << c.stored;
  }
}

TEST(ProductSettings, AnEditorThatIsNotResizableKeepsItsSizeOutOfTheState) {
  const auto plugin = ProductOf([](YXMLItem& root) { root.SetAttribute(YString("resizable"), Text("0")); });
  plugin->AfterCreate();
  plugin->SetEditorWidth(1800);
  plugin->SetEditorHeight(1030);
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  EXPECT_FALSE(root.HasAttribute(YString("EditorSize2")));
  // Even when the state does carry a size, a fixed editor ignores it: the width stays 1800 and
  // does not become 640.
  root.SetAttribute(YString("EditorSize2"), Text("640,480"));
  LoadState(*plugin, root);
  EXPECT_EQ(plugin->GetEditorWidth(), 1800);
}

// The definition gives its limit as a factor and the state stores an exponent of two, so a maximum
// of 8 allows exponents 0 to 3.
struct OversamplingCase {
  const char* maxOversampling;
  const char* stored;
  std::int32_t exponent;
};

TEST(ProductSettings, TheOversamplingExponentStaysWithinTheDefinitionsLimit) {
  // Stored exponents are limited at both ends: with a maximum of 8, 7 and 99 become 3 and -3
  // becomes 0. With a maximum of 1, 0 is the one exponent left.
  const OversamplingCase cases[] = {
      {"1", "0", 0}, {"1", "7", 0}, {"1", "-3", 0}, {"8", "2", 2}, {"8", "7", 3}, {"8", "-3", 0}, {"8", "99", 3},
  };
  for (const OversamplingCase& c : cases) {
    const auto plugin =
        ProductOf([&](YXMLItem& root) { root.SetAttribute(YString("maxoversampling"), Text(c.maxOversampling)); });
    plugin->AfterCreate();
    YXMLItem root("YXXXsettings");
    SaveState(*plugin, root);
    // Exponent 0 is not written.
    EXPECT_FALSE(root.HasAttribute(YString("Oversampling")));
    root.SetAttribute(YString("Oversampling"), Text(c.stored));
    LoadState(*plugin, root);
    EXPECT_EQ(plugin->state->oversamplingExponent, c.exponent) << c.maxOversampling << " " << c.stored;
    // The parameter's normalized value must follow the loaded exponent. Exponent 2, for instance,
    // has to match the index for the factor 1 << 2 = 4.
    EXPECT_EQ(plugin->GetOversamplingNormalValue(), YAudioPlugin::OversamplingIndexFor(1 << c.exponent)) << c.stored;
  }
}

// A product that counts its set-ups, behind a host that counts the latency reports it hears.
class SetupCountingProduct final : public CustomPlugin {
 public:
  // Hands on a pointer and a length into the caller's vector, so the vector should outlive the
  // product.
  explicit SetupCountingProduct(const std::vector<std::uint8_t>& definition)
      : CustomPlugin(ProductInfo(), YDefinitionBytes{definition.data(), definition.size()}) {}
  void Setup_Locked() override {
    ++setups;
    CustomPlugin::Setup_Locked();
  }
  // Set back to zero by the test right before the load, which leaves out the set-ups made while
  // the host was being prepared.
  int setups = 0;
};

class LatencyCountingHost final : public QuietInterface {
 public:
  // Passes the report on to the base interface before recording it, so that counting does not
  // replace the normal handling.
  void ReportLatency(std::int32_t latency) override {
    YAudioPluginInterface::ReportLatency(latency);
    reported.push_back(latency);
  }
  std::vector<std::int32_t> reported;
};

// A host's load that changes the oversampling sets the product up once, at the load's end, and
// the host hears the new latency once, on its next timer tick: never from inside its own call.
TEST(ProductSettings, ALoadChangingTheOversamplingSetsUpOnceAndReportsTheLatencyAfterwards) {
  // Both numbers are exponents, not factors.
  struct Case {
    std::int32_t before;
    std::int32_t loaded;
  };
  // Declared outside the loop so that the bytes stay alive for the product of each round.
  const std::vector<std::uint8_t> definition =
      DefinitionBytes([](YXMLItem& root) { root.SetAttribute(YString("maxoversampling"), Text("8")); });
  // The cases raise the exponent, lower it and leave it at 1. The unchanged one still expects one
  // set-up and one report.
  for (const Case c : {Case{0, 2}, Case{2, 0}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.loaded));
    LatencyCountingHost host;
    auto* plugin = new SetupCountingProduct(definition);
    host.SetPlugin(plugin, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
    // The stored exponent and the active factor are set to the same starting point; an exponent of
    // 2 goes with a factor of 4.
    plugin->state->oversamplingExponent = c.before;
    YAudioPlugin::SetOversamplingFactor(*plugin, 1 << c.before);
    // This tick delivers the reports still waiting from the preparation, so that they are not
    // counted as the load's.
    host.OnTimer();

    // The root takes the host's own settings name because the chunk goes through LoadSettings and
    // not straight into the product.
    YXMLItem root(host.GetSettingsRootName());
    SaveState(*plugin, root);
    YVariant exponent;
    exponent.SetInt32(c.loaded);
    root.SetAttribute(YString("Oversampling"), exponent);
    YMemoryStream chunk;
    root.SaveToStream(chunk, true);
    plugin->setups = 0;
    host.reported.clear();
    ASSERT_TRUE(host.LoadSettings(chunk.GetData(), chunk.GetSize()));
    EXPECT_EQ(plugin->setups, 1);
    // The new factor is already active when LoadSettings returns, but the host has heard nothing
    // yet.
    EXPECT_TRUE(host.reported.empty());
    EXPECT_EQ(plugin->GetFeatures().oversamplingFactor, 1 << c.loaded);

    host.OnTimer();
    EXPECT_EQ(host.reported, std::vector<std::int32_t>{plugin->GetReportedLatency()});
    // A second tick must stay silent, as the first one used up the pending report.
    host.OnTimer();
    EXPECT_EQ(host.reported.size(), 1u);
  }
}

TEST(ProductSettings, BypassIsWrittenOnlyWhileOnAndOffWhenMissing) {
  const auto plugin = ReadyProduct();
  EXPECT_FALSE(plugin->IsBypassed());
  YXMLItem off("YXXXsettings");
  SaveState(*plugin, off);
  EXPECT_FALSE(off.HasAttribute(YString("Bypass")));
  plugin->SetBypassValue(true);
  YXMLItem on("YXXXsettings");
  SaveState(*plugin, on);
  EXPECT_TRUE(on.HasAttribute(YString("Bypass")));
  // The product is bypassed at this point, so loading a state without the attribute has to switch
  // bypass off and not leave it as it was.
  LoadState(*plugin, off);
  EXPECT_FALSE(plugin->IsBypassed());
  LoadState(*plugin, on);
  EXPECT_TRUE(plugin->IsBypassed());
}

TEST(ProductSettings, PresetFoldersAndNamesOfBothSlots) {
  const auto plugin = ReadyProduct();
  plugin->state->presetFolders[YPluginState::SlotA][0] = YString("Mastering");
  plugin->state->presetNames[YPluginState::SlotB][0] = YString("Warm");
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  // The fallback "-" tells a missing attribute from one stored as empty text.
  EXPECT_EQ(Printable(root.GetAttributeString(YString("PresetFolderA"), YString("-"))), "Mastering");
  // A slot in the top folder has no folder attribute, whereas the name is written even when it is
  // the starting one.
  EXPECT_FALSE(root.HasAttribute(YString("PresetFolderB")));
  EXPECT_EQ(Printable(root.GetAttributeString(YString("PresetNameA"), YString("-"))), "INIT");
  EXPECT_EQ(Printable(root.GetAttributeString(YString("PresetNameB"), YString("-"))), "Warm");
  // A path that leaves the preset folder is no place of a preset: the top folder; a missing name
  // is the starting one.
  root.SetAttribute(YString("PresetFolderB"), Text("../outside"));
  root.RemoveAttribute(YString("PresetNameA"));
  // A fresh product shows that the values come from the state and were not left over from the
  // first one.
  const auto other = ReadyProduct();
  LoadState(*other, root);
  EXPECT_EQ(Printable(other->state->presetFolders[YPluginState::SlotA][0]), "Mastering");
  EXPECT_EQ(Printable(other->state->presetFolders[YPluginState::SlotB][0]), "");
  EXPECT_EQ(Printable(other->state->presetNames[YPluginState::SlotA][0]), "INIT");
  EXPECT_EQ(Printable(other->state->presetNames[YPluginState::SlotB][0]), "Warm");
}

TEST(ProductSettings, WithoutPresetFoldersOnlyTheNamesAreStored) {
  const auto plugin = ProductOf([](YXMLItem& root) { root.SetAttribute(YString("presetfolders"), Text("0")); });
  plugin->AfterCreate();
  plugin->state->presetFolders[YPluginState::SlotA][0] = YString("Mastering");
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  EXPECT_FALSE(root.HasAttribute(YString("PresetFolderA")));
  EXPECT_TRUE(root.HasAttribute(YString("PresetNameA")));
}

// Static storage lets the diagnostic sink, a lambda without captures, write here. The list
// outlives a round of the test, so each round clears it first.
std::vector<std::string>& Logged() {
  static std::vector<std::string> texts;
  return texts;
}

// A module whose own store fails in the way asked.
class FailingModule final : public YAudioPlugin {
 public:
  // The flag picks the kind of exception: the framework's own YException, or a standard one that
  // is foreign to it.
  FailingModule(const YPluginCreationInfo& info, bool foreign) : YAudioPlugin(info), foreign(foreign) {}
  void Store(const YStoreContext&) override {
    if (foreign) throw std::runtime_error("broken");
    throw YException("Could not read the module.");
  }
  bool foreign;
};

TEST(ProductSettings, AFailureInTheProductsPartEndsItAndKeepsWhatWasRead) {
  for (const bool foreign : {false, true}) {
    Logged().clear();
    // The previous sink is kept and put back right after the load, before the results are checked.
    const YDiagnosticSink previous = SetDiagnosticSink([](const YString& text) { Logged().push_back(Printable(text)); });
    const auto plugin = ReadyProduct();
    FailingModule module(ProductInfo(), foreign);
    // The entry is added directly, without a definition or a processor, and points at the local
    // module.
    plugin->state->storeModules.push_back({YString("Failing"), &module, 1});
    YXMLItem root("YXXXsettings");
    root.SetAttribute(YString("EditorSize2"), Text("1200,700"));
    root.SetAttribute(YString("AB"), Text("1"));
    // A state without slots normally fills both slots from the live values. If 0.125 is still
    // there afterwards, the load stopped before it came to the slots.
    for (std::vector<double>& slot : plugin->state->slotValues.Slots) slot.assign(29, 0.125);
    EXPECT_NO_THROW(LoadState(*plugin, root));
    SetDiagnosticSink(previous);
    // The keys before the modules were applied, the slots after them were not reached.
    EXPECT_EQ(plugin->GetEditorWidth(), 1200) << foreign;
    EXPECT_EQ(plugin->state->currentSlot, YPluginState::SlotB) << foreign;
    EXPECT_EQ(plugin->state->slotValues.Slots[1], std::vector<double>(29, 0.125)) << foreign;
    // Both kinds of exception end the load quietly for the caller, but just the foreign one is
    // reported to the sink.
    const bool reported = std::find(Logged().begin(), Logged().end(), "SYSTEM EXCEPTION! CustomPlugin::Store") !=
                          Logged().end();
    EXPECT_EQ(reported, foreign);
  }
}

}  // namespace

}  // namespace product_settings_test
