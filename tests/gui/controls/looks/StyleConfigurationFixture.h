/*
 * Sets up a textured style on disk, a desktop and opener that use it, and stand-alone replacements
 * for the preset source and presets bar service. A test fills the source's collections, opens the
 * configuration window and then restores a preset through the recorded owner. Both replacements
 * register themselves globally while they live, so they must exist before the code that looks them
 * up runs.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/looks/YTexturedStyleConfiguration.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/styles/YStylePresetSource.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/styles/StyleTestSupport.h"

// Colour-scheme collections by kind, each preset the attributes of one element.
class FakeSchemeSource : public YStylePresetSource {
 public:
  // Install hands back the source it replaces, and the destructor puts that one back. Nested
  // sources must therefore end in reverse order.
  FakeSchemeSource() : previous(Install(this)) {}
  ~FakeSchemeSource() override { Install(previous); }
  void GetPresetSettings(const YString& kind, std::int32_t n, YXMLItem& settings) override {
    // Uses find so that asking for an unknown kind adds no empty collection. An unknown kind and
    // an index outside the collection throw the same exception.
    const auto found = collections.find(Printable(kind));
    if (found == collections.end() || n < 0 || n >= static_cast<std::int32_t>(found->second.size()))
      throw YException("Preset hasn't been found.");
    settings.MergeFrom(*TreeFromXML(found->second[static_cast<std::size_t>(n)]));
  }
  std::map<std::string, std::vector<std::string>> collections;
  YStylePresetSource* previous;
};

// A presets bar service that remembers the last bar it attached and restores presets through it
// as the preset manager will: the owner restores the preset, then the bar says it was loaded.
class FakeSchemeBars : public YPresetsBarService {
 public:
  FakeSchemeBars() { SetPresetsBarService(this); }
  ~FakeSchemeBars() { SetPresetsBarService(nullptr); }
  // Keeps plain pointers to the owner and names, which are usable only while those objects live.
  // Each call replaces them but appends its kind.
  std::unique_ptr<YPresetsBar> Attach(YControl& barOwner, YPresetNameSource& names,
                                      YPresetsBarRequest request) override {
    owner = &barOwner;
    nameSource = &names;
    kinds.push_back(Printable(request.kind));
    loaded = request.loaded;
    return std::make_unique<YPresetsBar>();
  }
  // Needs an earlier Attach, since it uses the last kind, the owner and the callback recorded
  // there.
  void Restore(YStylePresetSource& source, std::int32_t n) {
    YXMLItem preset;
    source.GetPresetSettings(YString::FromLatin1(kinds.back().c_str()), n, preset);
    owner->RestorePreset(preset);
    loaded();
  }
  YControl* owner = nullptr;
  YPresetNameSource* nameSource = nullptr;
  std::vector<std::string> kinds;
  std::function<void()> loaded;
};

// A textured style read from a folder of small style files, the GUI context's style, and an
// opener window that uses it.
class StyleConfigurationTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    YStandardControlLooks::InstallIfNone();
    styles.MakeFolder("Styles");
    WriteStyle("Alpha", "MainColor0=\"101010FF\" MainColor3=\"A00000FF\"");
    WriteStyle("Beta", "MainColor0=\"202020FF\" MainColor3=\"00B000FF\"");
    owned = std::make_unique<YTexturedStyle>();
    textured = owned.get();
    // The style files are already written at this point, because the load below selects "Alpha" by
    // name from this folder.
    textured->SetStylesFolder(styles.Path("Styles"));
    Load(*textured, "<s Style=\"Alpha\" MainColor1=\"123456FF\" EnableUpperCase=\"1\"/>");
    desktop->SetDefaultStyle(textured);
    opener = MakeWindow({200, 100});
  }
  // The order matters: the window goes first, then the desktop and opener, and only then the style
  // they refer to by plain pointer. The fonts stop last.
  void TearDown() override {
    configuration.reset();
    ControlTest::TearDown();
    owned.reset();
    StopStyleFonts();
  }

  void WriteStyle(const char* name, const std::string& attributes) {
    styles.Write(std::string("Styles/") + name + ".ystyle", StyleLibrary(DefinitionXML(attributes)));
  }
  void Load(YStyle& target, const std::string& settingsXML) {
    target.LoadStyle(*TreeFromXML(settingsXML));
    target.ReadDefinition(module.get());
  }
  static std::string Stored(YStyle& from) {
    YXMLItem stored("s");
    from.StoreSettings(stored);
    return TreeText(stored);
  }
  YTexturedStyleConfiguration& Open() {
    // The new window is created before reset deletes the previous one, so references from an
    // earlier Open end here.
    configuration.reset(static_cast<YTexturedStyleConfiguration*>(
        dynamic_cast<YControl*>(textured->CreateSettingsPanel(opener))));
    EXPECT_NE(configuration, nullptr);
    return *configuration;
  }

  TemporaryFolder fontFolder;
  TemporaryFolder styles;
  std::unique_ptr<YTexturedStyle> owned;
  YTexturedStyle* textured = nullptr;
  LogControl* opener = nullptr;
  std::unique_ptr<YTexturedStyleConfiguration> configuration;
};
