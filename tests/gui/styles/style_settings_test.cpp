/*
 * Checks how user settings pass through a style: LoadStyle puts them into the definition,
 * ReadDefinition turns the definition into the style's values, and StoreSettings writes them out
 * again. The colours and switches also travel as presets through YStyleSettingsPresets, and
 * FakePresets is the source from which LoadStyle fetches default colours. The fixture keeps one
 * style over a folder whose only file is Neon, so tests with several rows apply them one after
 * another to the same style.
 */
#include <map>

#include "StyleTestSupport.h"
#include "foundation/graphics/YColor.h"
#include "gui/styles/YStylePresetSource.h"
#include "gui/styles/YStyleSettingsPresets.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"

namespace {

// Preset collections by kind, each preset a tree of attributes.
class FakePresets : public YStylePresetSource {
 public:
  // Installs itself for its lifetime and then puts the previous source back, so nested instances
  // must end in reverse order.
  FakePresets() : previous(Install(this)) {}
  ~FakePresets() override { Install(previous); }
  void GetPresetSettings(const YString& kind, std::int32_t n, YXMLItem& settings) override {
    // Recorded before the lookup, so requests that fail are counted too.
    asked.push_back(Printable(kind));
    const auto found = collections.find(Printable(kind));
    if (found == collections.end() || n < 0 || n >= static_cast<std::int32_t>(found->second.size()))
      throw YException("Preset hasn't been found.");
    settings.MergeFrom(*TreeFromXML(found->second[static_cast<std::size_t>(n)]));
  }
  std::map<std::string, std::vector<std::string>> collections;
  std::vector<std::string> asked;
  // Initialised after the two containers, so they exist by the time Install(this) makes the object
  // reachable.
  YStylePresetSource* previous;
};

void Set(YXMLItem& item, const char* key, const char* text) {
  YVariant value;
  value.SetString(YString::FromLatin1(text));
  item.SetAttribute(YHashedName(YString::FromLatin1(key)), value);
}

class StyleSettings : public StyleFonts {
 protected:
  void SetUp() override {
    StyleFonts::SetUp();
    folder.MakeFolder("Styles");
    folder.Write("Styles/Neon.ystyle", StyleLibrary(DefinitionXML("MainColor3=\"336699FF\"")));
    style.SetStylesFolder(folder.Path("Styles"));
  }
  // The fonts go before the font engine.
  void TearDown() override {
    // From here on `style` refers to a destroyed object and must not be used.
    owned.reset();
    StyleFonts::TearDown();
  }
  // LoadStyle and the definition read, as the GUI module runs them.
  void Apply(YXMLItem& settings) {
    style.LoadStyle(settings);
    style.ReadDefinition(nullptr);
  }
  std::string Stored() {
    YXMLItem stored("StyleConfiguration");
    style.StoreSettings(stored);
    return TreeText(stored);
  }

  // Must be declared before `style`, which binds to the object made here.
  std::unique_ptr<YTexturedStyle> owned = std::make_unique<YTexturedStyle>();
  YTexturedStyle& style = *owned;
};

TEST_F(StyleSettings, SettingsAreStoredInTheFileOrder) {
  YXMLItem settings;
  Set(settings, "Style", "Neon");
  Set(settings, "MainColor1", "00ff00");
  Set(settings, "MainColor2", "00ff0080");
  Set(settings, "InvertColors", "1");
  Set(settings, "Resize", "1.5");
  Set(settings, "ColorScheme", "3x");
  Apply(settings);
  // Colour 0 is given nowhere and becomes 7F7F7FFF, colour 3 comes from Neon, and colour 4 repeats
  // the red, green and blue of colour 3 with alpha 0. Six digits get alpha FF, and "3x" is read up
  // to its first non-digit.
  EXPECT_EQ(Stored(),
            "StyleConfiguration{MainColor0=7F7F7FFF;MainColor1=00FF00FF;MainColor2=00FF0080;MainColor3=336699FF;"
            "MainColor4=33669900;InvertColors=1;EnableUpperCase=0;Resize=1.5;ColorScheme=3;Style=Neon}");
}

TEST_F(StyleSettings, AnEmptyTreeGivesTheDefinitionsOwnColoursAndSchemeZero) {
  YXMLItem settings;
  style.LoadStyle(settings);
  // The number 82 is the length of the expected beginning. The size and both switches enter the
  // definition with default values, but missing colours do not.
  EXPECT_EQ(TreeText(style.GetResources().GetDefinition()).substr(0, 82),
            "style{MainColor3=336699FF;Resize=1;InvertColors=0;EnableUpperCase=0}(fonts(normal,");
  EXPECT_EQ(style.GetColorScheme(), 0);
  style.ReadDefinition(nullptr);
  EXPECT_EQ(style.GetMainColor(3), 0xFF336699u);
  EXPECT_NE(Stored().find("ColorScheme=0;Style=Neon}"), std::string::npos);
}

TEST_F(StyleSettings, TheColourSchemeIsReadAsASaturatedInteger) {
  struct Row {
    const char* text;
    std::int32_t scheme;
    bool stored;
  };
  // Text without a number gives 0, and numbers out of range stop at the 32-bit limits. A negative
  // scheme is kept in the style but left out of the stored settings.
  const Row rows[] = {{"-1", -1, false}, {"7", 7, true}, {"abc", 0, true}, {"99999999999", 2147483647, true},
                      {"-99999999999", -2147483647 - 1, false}};
  for (const Row& row : rows) {
    YXMLItem settings;
    Set(settings, "ColorScheme", row.text);
    Apply(settings);
    EXPECT_EQ(style.GetColorScheme(), row.scheme) << row.text;
    EXPECT_EQ(Stored().find("ColorScheme") != std::string::npos, row.stored) << row.text;
  }
}

TEST_F(StyleSettings, DefaultColoursComeFromTheChosenPresetOrAreDropped) {
  FakePresets presets;
  presets.collections["StyleSettings_Neon"] = {
      "<p MainColor0=\"111111FF\"/>", "<p MainColor0=\"222222FF\" InvertColors=\"1\" EnableUpperCase=\"1\"/>",
      "<p/>"};
  struct Row {
    const char* setDefault;
    const char* scheme;
    const char* expected;
  };
  // A preset is fetched only when SetDefaultColors is on and a scheme is given. Scheme 1 takes the
  // second preset, whose values replace the user's. Scheme 5 has none: the source throws,
  // LoadStyle carries on, and MainColor0 and InvertColors are dropped while EnableUpperCase stays.
  const Row rows[] = {
      {"1", nullptr, "s{SetDefaultColors=1;MainColor0=AAAAAAFF;InvertColors=0;EnableUpperCase=0}"},
      {"0", "1", "s{SetDefaultColors=0;MainColor0=AAAAAAFF;InvertColors=0;EnableUpperCase=0;ColorScheme=1}"},
      {"1", "1",
       "s{SetDefaultColors=1;MainColor0=222222FF;InvertColors=1;EnableUpperCase=1;ColorScheme=1}"},
      {"1", "5", "s{SetDefaultColors=1;EnableUpperCase=0;ColorScheme=5}"},
  };
  for (const Row& row : rows) {
    YXMLItem settings("s");
    Set(settings, "SetDefaultColors", row.setDefault);
    Set(settings, "MainColor0", "AAAAAAFF");
    Set(settings, "InvertColors", "0");
    Set(settings, "EnableUpperCase", "0");
    if (row.scheme != nullptr) Set(settings, "ColorScheme", row.scheme);
    Apply(settings);
    EXPECT_EQ(TreeText(settings), row.expected);
  }
  EXPECT_EQ(presets.asked, (std::vector<std::string>{"StyleSettings_Neon", "StyleSettings_Neon"}));
}

TEST_F(StyleSettings, PresetKindsKeepOnlyTheLettersAndDigitsOfTheStyleName) {
  struct Row {
    const char* name;
    const char* kind;
  };
  const Row rows[] = {{"Neon", "StyleSettings_Neon"},
                      {"Dark Blue 2", "StyleSettings_DarkBlue2"},
                      {"..-!", "StyleSettings_"},
                      {"Caf\xE9", "StyleSettings_Caf"}};
  for (const Row& row : rows) {
    YStyleSettingsPresets presets;
    EXPECT_EQ(Printable(presets.GetKind()), "StyleSettings");
    presets.SetStyleName(YString::FromLatin1(row.name));
    EXPECT_EQ(Printable(presets.GetKind()), row.kind);
  }
  FakePresets source;
  YXMLItem settings;
  Set(settings, "SetDefaultColors", "1");
  Set(settings, "ColorScheme", "0");
  Set(settings, "Style", "Dark Blue 2");
  Apply(settings);
  // The folder has no such style, yet the preset kind follows the name in the settings and not the
  // file that is read instead.
  EXPECT_EQ(source.asked, (std::vector<std::string>{"StyleSettings_DarkBlue2"}));
}

TEST_F(StyleSettings, MatchingComparesTheSizeTheSwitchesAndOnlyTheNamedColours) {
  YXMLItem loaded;
  Set(loaded, "MainColor2", "102030FF");
  Set(loaded, "Resize", "1.5");
  Set(loaded, "EnableUpperCase", "1");
  Set(loaded, "ColorScheme", "4");
  Apply(loaded);
  struct Row {
    std::vector<std::pair<const char*, const char*>> attributes;
    bool matches;
  };
  // The size may differ by 1e-11 but not by 2e-10. "2" counts as switched on, a missing
  // EnableUpperCase as off, and ColorScheme is not compared. A colour counts only when given:
  // 102030 means alpha FF and matches, 10203080 does not.
  const Row rows[] = {
      {{{"Resize", "1.5"}, {"EnableUpperCase", "1"}}, true},
      {{{"Resize", "1.50000000001"}, {"EnableUpperCase", "2"}, {"ColorScheme", "9"}}, true},
      {{{"Resize", "1.5000000002"}, {"EnableUpperCase", "1"}}, false},
      {{{"Resize", "1.5"}}, false},
      {{{"Resize", "1.5"}, {"EnableUpperCase", "1"}, {"MainColor2", "102030"}}, true},
      {{{"Resize", "1.5"}, {"EnableUpperCase", "1"}, {"MainColor2", "10203080"}}, false},
      {{{"Resize", "1.5"}, {"EnableUpperCase", "1"}, {"InvertColors", "1"}}, false},
      {{{"Resize", "1.5"}, {"EnableUpperCase", "1"}, {"Style", "Other"}}, false},
  };
  for (const Row& row : rows) {
    YXMLItem settings;
    for (const auto& [key, value] : row.attributes) Set(settings, key, value);
    Set(settings, "Style", "Neon");
    // The second pass lets a row's own Style replace the Neon set just above.
    for (const auto& [key, value] : row.attributes)
      if (std::string(key) == "Style") Set(settings, key, value);
    EXPECT_EQ(style.MatchesSettings(settings), row.matches) << TreeText(settings);
  }
}

TEST_F(StyleSettings, PresetsStoreAndRestoreTheColoursAsTheyAre) {
  YXMLItem loaded;
  Set(loaded, "InvertColors", "1");
  Set(loaded, "MainColor0", "FFFFFFFF");
  Apply(loaded);
  YStyleSettingsPresets presets(&style);
  YXMLItem preset("preset");
  EXPECT_TRUE(presets.StorePreset(preset));
  // The colours come out as given although InvertColors is on. Size, scheme and style name are not
  // part of a preset.
  EXPECT_EQ(TreeText(preset),
            "preset{MainColor0=FFFFFFFF;MainColor1=7F7F7FFF;MainColor2=7F7F7FFF;MainColor3=336699FF;"
            "MainColor4=33669900;InvertColors=1;EnableUpperCase=0}");

  auto bare = TreeFromXML("<preset MainColor0=\"000000FF\"/>");
  EXPECT_TRUE(presets.RestorePreset(*bare));
  EXPECT_EQ(style.GetMainColor(0), 0xFF000000u);
  EXPECT_EQ(style.GetSettingsColor(0), 0xFF000000u);
  // What a preset leaves out does not keep its old value: colour 3 goes from 336699 to 7F7F7F,
  // inversion turns off and upper case turns on.
  EXPECT_EQ(style.GetMainColor(3), 0xFF7F7F7Fu);
  EXPECT_FALSE(style.GetInvertColors());
  EXPECT_TRUE(style.GetEnableUpperCase());
}

TEST_F(StyleSettings, ThePreviewShowsTheFiveColoursAsUnblendedStripes) {
  YStyleSettingsPresets presets;
  auto preset = TreeFromXML(
      "<preset MainColor0=\"FF000080\" MainColor1=\"00FF00\" MainColor2=\"0000FFFF\" MainColor3=\"11223344\"/>");
  std::unique_ptr<YBitmap> icon = presets.MakePreviewIcon(*preset);
  ASSERT_EQ(icon->GetWidth(), 120);
  ASSERT_EQ(icon->GetHeight(), 24);
  // Each stripe is 24 pixels wide, so x 23 is in stripe 0 and x 24 in stripe 1. The missing fifth
  // colour repeats the fourth with alpha 0.
  const std::uint32_t stripes[] = {0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0x44112233, 0x00112233};
  for (std::int32_t x = 0; x < 120; ++x)
    for (std::int32_t y : {0, 23}) ASSERT_EQ(icon->GetPixel(x, y), stripes[x / 24]) << x << "," << y;
}

TEST_F(StyleSettings, SettingsNeedLoadedResources) {
  YTexturedStyle bare;
  YXMLItem settings;
  YMemoryStream out;
  ExpectYException([&] { bare.StoreSettings(settings); }, "Style resources have not been loaded.");
  ExpectYException([&] { bare.SaveResources(out); }, "Style resources have not been loaded.");
  // The qualified call runs the base class's LoadStyle directly, without the textured style's
  // search for a file.
  ExpectYException([&] { bare.YStyle::LoadStyle(settings); }, "Style resources have not been loaded.");
}

}  // namespace
