// tools/kelvory_help_export <folder> [--no-subwindows]: writes the product editor's built-in help
// as <folder>/index.html with its pictures in <folder>/images/, the editor drawn in software on the
// headless window system at 100 %, so the manual always shows the editor as it is built.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/system/YException.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/editors/help/HelpDocument.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "plugin/base/PluginBaseCalls.h"
#include "product/CustomPlugin.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

// The product keeping the editor root it makes.
class HelpProduct final : public CustomPlugin {
 public:
  HelpProduct() : CustomPlugin(YPluginCreationInfo{nullptr, YString("Kelvory"), YString("Kelvory")}) { AfterCreate(); }
  YPluginEditorRoot* CreateEditorRoot(void* parentWindow, const YString& title) override {
    made = CustomPlugin::CreateEditorRoot(parentWindow, title);
    return made;
  }
  YPluginEditorRoot* made = nullptr;
};

int Export(const char* folder, bool withSubWindows) {
  // The editor opens as a new user's would: its settings are read from a folder of the run's own.
  const std::string settings = std::string(folder) + "/.settings";
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) setenv(variable, settings.c_str(), 1);
  setenv("XDG_DATA_DIRS", "/nonexistent", 1);
  YFile::ForgetSystemPaths();
  GetGPUSettings().enable = 0;
  YDesktopControl::InstallAsRootControlFactory();
  auto module = std::make_unique<YWindowsModule>();
  module->InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
  auto product = std::make_unique<HelpProduct>();
  int result = 0;
  if (!plugin_calls::CreateEditor(*product)) {
    std::fprintf(stderr, "kelvory_help_export: the product made no editor\n");
    result = 1;
  } else if (auto* editor = dynamic_cast<YProductGUIEditor*>(product->made)) {
    editor->CreateNativeWindow(true);
    editor->ShowWindow();
    ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom100);
    ExportHelpDocument(*editor, DecodeSystemName(folder), withSubWindows, YString("Kelvory"));
  }
  product->DestroyPluginWindow();
  product.reset();
  module.reset();
  YWindowsModule::SetRootControlFactory(nullptr);
  YFile::DeleteTree(DecodeSystemName(settings.c_str()));
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const bool flagged = argc == 3 && std::strcmp(argv[2], "--no-subwindows") == 0;
  if (argc != 2 && !flagged) {
    std::fprintf(stderr, "usage: %s <folder> [--no-subwindows]\n", argv[0]);
    return 2;
  }
  try {
    // The folder as an absolute path: the file layer takes no relative ones.
    const std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
    const int result = Export(folder.c_str(), !flagged);
    if (result == 0) std::printf("help written to %s/index.html\n", argv[1]);
    return result;
  } catch (const YException& failure) {
    std::fprintf(stderr, "kelvory_help_export: %s\n",
                 reinterpret_cast<const char*>(failure.GetMessage().ToCharBuffer(true).GetData()));
    return 1;
  }
}
