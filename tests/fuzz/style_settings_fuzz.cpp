// The style settings file lies in the user's folder: whatever it holds, loading a style with it
// must raise a YException or give a style whose stored settings load back into the same style.
#include <cstdint>
#include <fstream>

#include "FuzzCheck.h"
#include "FuzzTree.h"
#include "StyleFuzzFonts.h"
#include "gui/styles/YTexturedStyle.h"

namespace {

// A styles folder with "Neon" and one other style.
struct Styles : StyleFuzzFonts {
  Styles() : StyleFuzzFonts("kelvory-style-settings-fuzz") {
    std::filesystem::create_directories(root / "Styles");
    for (const char* name : {"Neon", "Other"}) {
      YXMLItem style("style");
      YXMLItem* list = style.AddSubItem("fonts");
      for (const char* font : {"normal", "bold", "italic", "small", "large1", "large2", "large3"})
        list->AddSubItem(YString::Literal(font));
      auto library = std::make_unique<YResourceLibrary>();
      library->GetDefinition().Assign(style);
      YMemoryStream bytes;
      library->Save(bytes);
      std::ofstream((root / "Styles" / (std::string(name) + ".ystyle")).string(), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::streamsize>(bytes.GetSize()));
    }
  }
};

void Load(YTexturedStyle& style, const YString& folder, YXMLItem& settings) {
  style.SetStylesFolder(folder);
  style.LoadStyle(settings);
  style.ReadDefinition(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Styles styles;
  YXMLItem settings;
  if (!LoadFuzzTree(data, size, settings)) return 0;
  const YString folder = styles.Folder("Styles");
  YTexturedStyle style;
  try {
    Load(style, folder, settings);
  } catch (const YException&) {
    return 0;
  }
  YXMLItem stored("StyleConfiguration");
  style.StoreSettings(stored);
  YXMLItem probe;
  probe.Assign(stored);
  FuzzCheck(style.MatchesSettings(probe));

  YTexturedStyle again;
  Load(again, folder, stored);
  FuzzCheck(again.GetStyleName().CompareNoCase(style.GetStyleName()) == 0);
  FuzzCheck(again.GetResize() == style.GetResize());
  for (std::int32_t i = 0; i < 5; ++i) FuzzCheck(again.GetSettingsColor(i) == style.GetSettingsColor(i));
  FuzzCheck(again.GetInvertColors() == style.GetInvertColors());
  FuzzCheck(again.GetEnableUpperCase() == style.GetEnableUpperCase());
  return 0;
}
