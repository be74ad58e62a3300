/*
 * Checks which style file LoadStyle picks from a folder and what becomes of the settings given
 * with it. The tests write small style libraries, load a style, and read back the root's id or the
 * style name to see which file won. The named file comes first, then Neon, then the first usable
 * file in natural order, and a folder without any raises an exception. Resources handed over
 * beforehand replace this search.
 */
#include "StyleTestSupport.h"
#include "foundation/text/YStringList.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

// Style files in a temporary folder, each marked with its own "id" in its root.
class StyleLoading : public StyleFonts {
 protected:
  void SetUp() override {
    StyleFonts::SetUp();
    folder.MakeFolder("Styles");
  }
  void AddStyle(const std::string& file, const std::string& id) const {
    folder.Write("Styles/" + file, StyleLibrary(DefinitionXML("id=\"" + id + "\"")));
  }
  // Loads with the given "Style" (none when null) and tells which file was read.
  std::string Load(YTexturedStyle& style, const char* name) {
    style.SetStylesFolder(folder.Path("Styles"));
    YXMLItem settings("settings");
    // A null name leaves the attribute out, which is a different case from an empty name.
    if (name != nullptr) {
      YVariant text;
      text.SetString(YString::FromLatin1(name));
      settings.SetAttribute("Style", text);
    }
    style.LoadStyle(settings);
    return Printable(style.GetResources().GetDefinition().GetAttributeString("id", YString()));
  }
};

TEST_F(StyleLoading, TheNamedStyleIsReadAndAnyOtherNameFallsBackToNeon) {
  AddStyle("Dark.ystyle", "dark");
  AddStyle("Neon.ystyle", "neon");
  AddStyle(".ystyle", "nameless");
  AddStyle("Da..rk.ystyle", "dots");
  folder.Write("Styles/Broken.ystyle", "not a library");
  const std::string whole = StyleLibrary(DefinitionXML("id=\"cut\""));
  // Unlike Broken, this file begins as a valid library and then breaks off; it must be rejected as
  // well.
  folder.Write("Styles/Cut.ystyle", whole.substr(0, whole.size() / 2));
  folder.MakeFolder("Styles/inner");
  AddStyle("inner/Deep.ystyle", "deep");
  struct Row {
    const char* name;
    const char* id;
    const char* styleName;
  };
  // The empty name, "inner/Deep", "../Styles/Dark" and "Da..rk" all lead to files that exist, yet
  // they fall back to Neon. A name is thus judged by its text, not only by whether a file can be
  // opened. "dark" falls back too, so its case must match "Dark.ystyle".
  const Row rows[] = {
      {"Dark", "dark", "Dark"},  {"dark", "neon", "Neon"},    {"Missing", "neon", "Neon"},
      {"", "neon", "Neon"},      {nullptr, "neon", "Neon"},   {"Broken", "neon", "Neon"}, {"Cut", "neon", "Neon"},
      {"inner/Deep", "neon", "Neon"}, {"../Styles/Dark", "neon", "Neon"}, {"C:Dark", "neon", "Neon"},
      {"Da..rk", "neon", "Neon"}, {"..", "neon", "Neon"},
  };
  for (const Row& row : rows) {
    YTexturedStyle style;
    EXPECT_EQ(Load(style, row.name), row.id) << (row.name != nullptr ? row.name : "(none)");
    EXPECT_EQ(Printable(style.GetStyleName()), row.styleName);
  }
}

TEST_F(StyleLoading, WithoutNeonTheFirstStyleFileInNaturalOrderIsRead) {
  struct Row {
    std::vector<std::string> files;
    bool neonBroken;
    const char* styleName;
  };
  // Numbers compare by value: "b 9" precedes "b 10", though character order would reverse them. In
  // the third row b10.ystyle wins over a.yrf, so the .ystyle extension is preferred, but a .yrf
  // file alone still serves.
  const Row rows[] = {
      {{"b 10.ystyle", "b 9.ystyle", "c.ystyle"}, false, "b 9"},
      {{"10.ystyle", "9.ystyle"}, true, "9"},
      {{"b10.ystyle", "c.ystyle", "a.yrf"}, true, "b10"},
      {{"x.yrf", "w.txt"}, false, "x"},
  };
  for (const Row& row : rows) {
    TemporaryFolder fresh;
    fresh.MakeFolder("Styles");
    for (const std::string& file : row.files)
      fresh.Write("Styles/" + file, StyleLibrary(DefinitionXML("id=\"" + file + "\"")));
    // An unreadable Neon must be passed over and not end the search.
    if (row.neonBroken) fresh.Write("Styles/Neon.ystyle", "garbage");
    YTexturedStyle style;
    style.SetStylesFolder(fresh.Path("Styles"));
    YXMLItem settings;
    style.LoadStyle(settings);
    EXPECT_EQ(Printable(style.GetStyleName()), row.styleName);
  }
  YTexturedStyle empty;
  empty.SetStylesFolder(folder.Path("Styles"));
  YXMLItem settings;
  ExpectYException([&] { empty.LoadStyle(settings); }, "No styles are available. Please reinstall the software.");
  EXPECT_FALSE(empty.HasResources());
}

TEST_F(StyleLoading, AStyleWithGivenResourcesReadsNoFileButKeepsTheSettings) {
  AddStyle("Dark.ystyle", "dark");
  YTexturedStyle style;
  auto library = std::make_unique<YResourceLibrary>();
  const std::string bytes = StyleLibrary(DefinitionXML("id=\"given\""));
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  library->Load(stream);
  // The move below empties the unique_ptr, so this pointer is kept to check later that the style
  // still holds the same library.
  YResourceLibrary* given = library.get();
  style.SetResources(std::move(library));
  EXPECT_EQ(Load(style, "Dark"), "given");
  EXPECT_EQ(&style.GetResources(), given);
  // The settings named "Dark", but no file was read, so there is no style name to report.
  EXPECT_TRUE(style.GetStyleName().IsEmpty());
  // The user's colours and switches reach the given definition and outlive its next reading.
  YXMLItem settings("settings");
  YVariant value;
  value.SetString(YString("AA0000FF"));
  settings.SetAttribute("MainColor0", value);
  value.SetInt32(1);
  settings.SetAttribute("EnableUpperCase", value);
  style.LoadStyle(settings);
  style.ReadDefinition(nullptr);
  EXPECT_EQ(&style.GetResources(), given);
  // Settings text runs red, green, blue, alpha, while the colour value has alpha on top: AA0000FF
  // becomes 0xFFAA0000.
  EXPECT_EQ(style.GetSettingsColor(0), 0xFFAA0000u);
  EXPECT_TRUE(style.GetEnableUpperCase());
  // A clone starts empty: the caller copies the settings into it.
  std::unique_ptr<YStyle> clone = style.Clone();
  EXPECT_FALSE(clone->HasResources());
  EXPECT_FALSE(clone->AreResourcesGiven());
}

TEST_F(StyleLoading, TheStyleMatchesSettingsNamingItWithoutRegardToCase) {
  AddStyle("Neon.ystyle", "neon");
  YTexturedStyle style;
  Load(style, nullptr);
  style.ReadDefinition(nullptr);
  struct Row {
    const char* name;
    bool matches;
  };
  // Unlike the file search, where "dark" misses "Dark.ystyle", this comparison ignores case. An
  // empty name does not match, although loading with it would give Neon.
  for (const Row& row : {Row{"neon", true}, Row{"NEON", true}, Row{"Neon2", false}, Row{"", false}}) {
    YXMLItem settings;
    YVariant text;
    text.SetString(YString::FromLatin1(row.name));
    settings.SetAttribute("Style", text);
    EXPECT_EQ(style.MatchesSettings(settings), row.matches) << row.name;
  }
}

TEST_F(StyleLoading, StyleNamesAreTheStyleFilesSortedWithoutTheirExtension) {
  for (const char* file : {"beta.ystyle", "Alpha.ystyle", "delta.txt", "Neon.ystyle"})
    AddStyle(file, file);
  YTexturedStyle style;
  style.SetStylesFolder(folder.Path("Styles"));
  YStringList names;
  style.GetStyleNames(names);
  std::vector<std::string> found;
  for (std::int32_t i = 0; i < names.GetCount(); ++i) found.push_back(Printable(names[i]));
  // The order ignores case: by character codes "Neon" would precede "beta".
  EXPECT_EQ(found, (std::vector<std::string>{"Alpha", "beta", "Neon"}));
}

}  // namespace
