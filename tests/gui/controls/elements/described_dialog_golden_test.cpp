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
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/styles/StyleTestSupport.h"
#include "tests/support/StringPrinting.h"

namespace {

// Reads in binary mode so that line ends stay as stored. A file that cannot be opened gives an
// empty string, not an error.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Shows the described dialog in the built-in style instead of the base fixture's own. Each test
// calls Show itself, because one of them sets the DPI first.
class DescribedDialogGolden : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    DescribedValueCreators::Install();
    neon = ReadStyle(FileText(KELVORY_BUILT_IN_STYLE));
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_NE(neon, nullptr);
    desktop->SetDefaultStyle(neon.get());
  }
  // The order matters: the dialog goes while the desktop still exists, the desktop gets its old
  // default style back before neon is freed, and the fonts stop last.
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
    // The rectangle includes its right and bottom edges: 420 x 300 placed at 50 ends at 469 and
    // 349.
    ASSERT_TRUE(dialog->CreateNativeWindow({50, 50, 50 + size.width - 1, 50 + size.height - 1}, false));
    dialog->LayoutWindow();
    dialog->ShowWindow();
    // As on a display, where the shown window has the focus.
    dialog->SetFlag(flags::kActive, true);
    // Repaints everything so that the picture is made with the active flag set.
    dialog->InvalidateAll();
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> neon;
  // Lives as long as the fixture, so it is in place before Show reads the description.
  InstalledElementCreators creators;
  std::unique_ptr<YControl> dialog;
};

TEST_F(DescribedDialogGolden, TheDialogAtScaleOne) {
  Show();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*dialog, shot));
  GoldenImages::ExpectMatchesGolden(shot, "described_dialog");
}

// The monitor's scale doubles under the shown dialog: the window doubles and every control
// paints with the style's copy at scale 2.
TEST_F(DescribedDialogGolden, TheDialogAtScaleTwo) {
  // 96 DPI is scale 1 and 192 is scale 2. The dialog must be shown at the first, so that the
  // second reaches it as a change.
  backend->SetSystemDpi(96.0);
  Show();
  backend->SetSystemDpi(192.0);
  // Without this the layout could go on with minimal sizes measured at scale 1.
  dialog->SetFlag(flags::kMinimalSizesValid, false);
  dialog->LayoutWindow();
  dialog->InvalidateAll();
  // Set back before the first check, so that a failed ASSERT cannot leave 192 behind. The controls
  // keep the scale they have taken, which the checks below rely on.
  backend->SetSystemDpi(96.0);
  // 420 x 300 becomes 840 x 600.
  EXPECT_EQ(dialog->GetSize(), (YSize{2 * kDescribedDialogSize.width, 2 * kDescribedDialogSize.height}));
  for (const YControl* child : dialog->GetChildren()) {
    SCOPED_TRACE(Printable(child->GetName()));
    ASSERT_NE(child->GetStyle(), nullptr);
    EXPECT_DOUBLE_EQ(child->GetStyle()->GetScaleFactor(), 2.0);
  }
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*dialog, shot));
  GoldenImages::ExpectMatchesGolden(shot, "described_dialog_200");
}

TEST_F(DescribedDialogGolden, ItsControlStructureEqualsTheStoredFile) {
  Show();
  dialog->ExportControlStructure();
  // The file name carries the name the dialog's control was given, "Described".
  const std::string written =
      FileText(Printable(GetControlStructurePath(YString::Literal("ControlStructure_Described.xml"))));
  ASSERT_FALSE(written.empty());
  const std::filesystem::path stored = GoldenImages::GoldenFolder() / "described_dialog_structure.xml";
  // When regenerating, the export becomes the stored file and nothing is compared.
  if (GoldenImages::Regenerating()) {
    std::ofstream(stored, std::ios::binary) << written;
    return;
  }
  EXPECT_EQ(written, FileText(stored));
}

// The same dialog as a real X11 window: what the server shows is the golden.
TEST(X11DescribedDialog, TheServerShowsTheGolden) {
  // Both skips come before fonts and creators are started, so there is nothing to undo.
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  platform::X11TestInput input;
  if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
  TemporaryFolder fonts;
  StartStyleFonts(fonts);
  DescribedValueCreators::Install();
  std::unique_ptr<YTexturedStyle> neon = ReadStyle(FileText(KELVORY_BUILT_IN_STYLE));
  ASSERT_NE(neon, nullptr);
  {
    // This block ends before the style and the fonts are taken down. Within it the dialog is
    // declared last and so goes first, while the window system still exists.
    X11Module x11(*neon);
    ASSERT_TRUE(x11.connected);
    InstalledElementCreators creators;
    YWindowSystem& system = *x11.system;
    std::unique_ptr<YControl> dialog = ReadDescribedDialog(x11.desktop);
    KeepHandPlaced(dialog.get());
    const YSize size = kDescribedDialogSize;
    dialog->SetSize(size);
    ASSERT_TRUE(dialog->CreateNativeWindow({50, 50, 50 + size.width - 1, 50 + size.height - 1}, false));
    dialog->LayoutWindow();
    // The pointer stays off the window, so nothing shows hovered.
    input.MovePointer(1270, 1010);
    dialog->ShowWindow();
    ASSERT_TRUE(PumpMessagesUntil(system, [&] { return system.IsWindowVisible(*dialog); }));
    // The predicate never holds, so this pumps for the full time and lets the paints reach the
    // server before its pixels are read.
    PumpMessagesUntil(system, [] { return false; }, 300);
    YBitmap screen(size);
    ASSERT_TRUE(x11.backend->ReadWindowPixels(system.GetWindowRecord(*dialog)->window.id,
                                              YBitmapWriter(screen).Pixels(), size.width, size.height));
    // The same golden as in TheDialogAtScaleOne, so the server's picture and the software drawer's
    // are held to one file.
    ExpectScreenMatchesGolden(screen, "described_dialog");
    EXPECT_EQ(x11.backend->GetErrorCount(), 0);
  }
  DescribedValueCreators::Uninstall();
  neon.reset();
  StopStyleFonts();
}

}  // namespace
