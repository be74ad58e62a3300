// A complete dialog built from its description, laid out and painted by the software drawer at
// scale 1, and its control structure against the stored file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "DescribedDialog.h"
#include "gui/controls/base/ControlStructureExport.h"
#include "gui/controls/description/DescribedValueCreators.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/styles/StyleTestSupport.h"
#include "tests/support/StringPrinting.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DescribedDialogGolden : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    DescribedValueCreators::Install();
    neon = ReadStyle(FileText(KELVORY_BUILT_IN_STYLE));
    ASSERT_NE(neon, nullptr);
    desktop->SetDefaultStyle(neon.get());
  }
  void TearDown() override {
    dialog.reset();
    desktop->SetDefaultStyle(&style);
    DescribedValueCreators::Uninstall();
    ControlTest::TearDown();
    neon.reset();
    StopStyleFonts();
  }
  void Show() {
    dialog = ReadDescribedDialog(desktop);
    KeepHandPlaced(dialog.get());
    const YSize size = kDescribedDialogSize;
    dialog->SetSize(size);
    ASSERT_TRUE(dialog->CreateNativeWindow({50, 50, 50 + size.width - 1, 50 + size.height - 1}, false));
    dialog->LayoutWindow();
    dialog->ShowWindow();
    // As on a display, where the shown window has the focus.
    dialog->SetFlag(flags::kActive, true);
    dialog->InvalidateAll();
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> neon;
  InstalledElementCreators creators;
  std::unique_ptr<YControl> dialog;
};

TEST_F(DescribedDialogGolden, TheDialogAtScaleOne) {
  Show();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*dialog, shot));
  GoldenImages::ExpectMatchesGolden(shot, "described_dialog");
}

TEST_F(DescribedDialogGolden, ItsControlStructureEqualsTheStoredFile) {
  Show();
  dialog->ExportControlStructure();
  const std::string written =
      FileText(Printable(GetControlStructurePath(YString::Literal("ControlStructure_Described.xml"))));
  ASSERT_FALSE(written.empty());
  const std::filesystem::path stored = GoldenImages::GoldenFolder() / "described_dialog_structure.xml";
  if (GoldenImages::Regenerating()) {
    std::ofstream(stored, std::ios::binary) << written;
    return;
  }
  EXPECT_EQ(written, FileText(stored));
}

}  // namespace
