#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ProductFixture.h"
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

}  // namespace
