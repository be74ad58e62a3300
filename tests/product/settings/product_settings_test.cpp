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
#include "support/StringPrinting.h"

namespace {

YVariant Text(const char* text) {
  YVariant value;
  value.SetString(YString::Literal(text));
  return value;
}

struct EditorSizeCase {
  const char* stored;
  std::int32_t width;
  std::int32_t height;
};

TEST(ProductSettings, TheEditorSizeIsReadInEitherFormAndBounded) {
  const EditorSizeCase cases[] = {
      {"1800,1030", 1800, 1030}, {"1800;1030", 1800, 1030}, {"abc", 900, 500},
      {"-5,99999", 900, 500},    {"99999,20000", 8192, 8192}, {"0,10", 900, 500},
      {"640", 900, 500},         {"", 900, 500},
  };
  for (const EditorSizeCase& c : cases) {
    const auto plugin = ReadyProduct();
    plugin->editorWidth = 900;
    plugin->editorHeight = 500;
    YXMLItem root("YXXXsettings");
    SaveState(*plugin, root);
    EXPECT_EQ(Printable(root.GetAttributeString(YString("EditorSize2"), YString())), "900,500");
    root.SetAttribute(YString("EditorSize2"), Text(c.stored));
    LoadState(*plugin, root);
    EXPECT_EQ(plugin->editorWidth, c.width) << c.stored;
    EXPECT_EQ(plugin->editorHeight, c.height) << c.stored;
  }
}

TEST(ProductSettings, AnEditorThatIsNotResizableKeepsItsSizeOutOfTheState) {
  const auto plugin = ProductOf([](YXMLItem& root) { root.SetAttribute(YString("resizable"), Text("0")); });
  plugin->AfterCreate();
  plugin->editorWidth = 1800;
  plugin->editorHeight = 1030;
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  EXPECT_FALSE(root.HasAttribute(YString("EditorSize2")));
  root.SetAttribute(YString("EditorSize2"), Text("640,480"));
  LoadState(*plugin, root);
  EXPECT_EQ(plugin->editorWidth, 1800);
}

struct OversamplingCase {
  const char* maxOversampling;
  const char* stored;
  std::int32_t exponent;
};

TEST(ProductSettings, TheOversamplingExponentStaysWithinTheDefinitionsLimit) {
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
    EXPECT_EQ(plugin->oversamplingNormalValue, YAudioPlugin::OversamplingIndexFor(1 << c.exponent)) << c.stored;
  }
}

TEST(ProductSettings, BypassIsWrittenOnlyWhileOnAndOffWhenMissing) {
  const auto plugin = ReadyProduct();
  EXPECT_FALSE(plugin->IsBypassed());
  YXMLItem off("YXXXsettings");
  SaveState(*plugin, off);
  EXPECT_FALSE(off.HasAttribute(YString("Bypass")));
  plugin->bypassValue = true;
  YXMLItem on("YXXXsettings");
  SaveState(*plugin, on);
  EXPECT_TRUE(on.HasAttribute(YString("Bypass")));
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
  EXPECT_EQ(Printable(root.GetAttributeString(YString("PresetFolderA"), YString("-"))), "Mastering");
  EXPECT_FALSE(root.HasAttribute(YString("PresetFolderB")));
  EXPECT_EQ(Printable(root.GetAttributeString(YString("PresetNameA"), YString("-"))), "INIT");
  EXPECT_EQ(Printable(root.GetAttributeString(YString("PresetNameB"), YString("-"))), "Warm");
  // Kept as texts: a path that leaves the preset root is the preset system's to refuse.
  root.SetAttribute(YString("PresetFolderB"), Text("../outside"));
  root.RemoveAttribute(YString("PresetNameA"));
  const auto other = ReadyProduct();
  LoadState(*other, root);
  EXPECT_EQ(Printable(other->state->presetFolders[YPluginState::SlotA][0]), "Mastering");
  EXPECT_EQ(Printable(other->state->presetFolders[YPluginState::SlotB][0]), "../outside");
  EXPECT_TRUE(other->state->presetNames[YPluginState::SlotA][0].IsEmpty());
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

std::vector<std::string>& Logged() {
  static std::vector<std::string> texts;
  return texts;
}

// A module whose own store fails in the way asked.
class FailingModule final : public YAudioPlugin {
 public:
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
    const YDiagnosticSink previous = SetDiagnosticSink([](const YString& text) { Logged().push_back(Printable(text)); });
    const auto plugin = ReadyProduct();
    FailingModule module(ProductInfo(), foreign);
    plugin->state->storeModules.push_back({YString("Failing"), &module, 1});
    YXMLItem root("YXXXsettings");
    root.SetAttribute(YString("EditorSize2"), Text("1200,700"));
    root.SetAttribute(YString("AB"), Text("1"));
    for (std::vector<double>& slot : plugin->state->slotValues.Slots) slot.assign(29, 0.125);
    EXPECT_NO_THROW(LoadState(*plugin, root));
    SetDiagnosticSink(previous);
    // The keys before the modules were applied, the slots after them were not reached.
    EXPECT_EQ(plugin->editorWidth, 1200) << foreign;
    EXPECT_EQ(plugin->state->currentSlot, YPluginState::SlotB) << foreign;
    EXPECT_EQ(plugin->state->slotValues.Slots[1], std::vector<double>(29, 0.125)) << foreign;
    const bool reported = std::find(Logged().begin(), Logged().end(), "SYSTEM EXCEPTION! CustomPlugin::Store") !=
                          Logged().end();
    EXPECT_EQ(reported, foreign);
  }
}

}  // namespace
