#pragma once

#include <memory>
#include <string>

#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/looks/YTexturedStyleConfiguration.h"
#include "tests/gui/styles/StyleTestSupport.h"

// The configuration window's pictures: three styles in a folder ("Ember", "Frost" and "Neon",
// each the built-in definition), the window opened for "Neon" from the given opener, laid out.
// The built-in definition also goes into the resource store for the caption buttons' icons.
struct StyleConfigurationPictures {
  explicit StyleConfigurationPictures(const std::string& library) {
    StoreBuiltInStyle(library);
    folder.MakeFolder("Styles");
    for (const char* name : {"Ember", "Frost", "Neon"}) folder.Write(std::string("Styles/") + name + ".ystyle", library);
    style = std::make_unique<YTexturedStyle>();
    style->SetStylesFolder(folder.Path("Styles"));
    style->LoadStyle(*TreeFromXML("<s Style=\"Neon\"/>"));
    style->ReadDefinition(nullptr);
    YStandardControlLooks::InstallIfNone();
  }
  YTexturedStyleConfiguration* Open(YControl& opener) {
    window.reset(static_cast<YTexturedStyleConfiguration*>(dynamic_cast<YControl*>(style->CreateSettingsPanel(&opener))));
    window->LayoutWindow();
    window->ShowWindow();
    return window.get();
  }
  // "Invert" pressed: the switch on and its change applied.
  void Invert() {
    *window->InvertFlag() = 1;
    YControlEventArgs args;
    window->OnSettingChanged(args);
  }

  TemporaryFolder folder;
  std::unique_ptr<YTexturedStyle> style;
  std::unique_ptr<YTexturedStyleConfiguration> window;
};
