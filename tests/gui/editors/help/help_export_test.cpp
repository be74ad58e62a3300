/*
 * Runs the help export against real control trees: ShowHelpSubWindow writes HTML into a memory
 * stream and PNG files into an images folder, and the tests read both back. The fixture holds the
 * export context, and StartRun empties context, stream and folder before a run. Test controls act
 * in the middle of the export through ExportHelp and ExportSubWindowHelp, where they open a menu,
 * recolour a sibling, delete the folder or post input. The global HelpExportMode selects the
 * behaviour under test, so tests set it just before the export and it has to be 0 again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/help/YRichTextHelpService.h"
#include "gui/controls/standard/YButton.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/graph/YGraphView.h"
#include "gui/editors/help/HelpExportNames.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/windows/YWindows.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/DejaVuSans.h"
#include "support/GoldenImages.h"
#include "support/ParsedHTMLPage.h"
#include "support/StringPrinting.h"

namespace {

constexpr std::int32_t kWindowType = 2, kPanelType = 3, kButtonType = 8, kCheckBoxType = 10, kMenuType = 23;

// A control of a described type: its help entry names the type, as the knobs and buttons do.
class TypedControl : public LogControl {
 public:
  TypedControl(YControl* parent, const std::string& label, std::vector<std::string>* log, const char* typeName)
      : LogControl(parent, label, log), typeName(typeName) {}
  // The ordinary entry is written first and the type description is added to it. The fixed text
  // and the list of Click and Tab are what the first test looks up in help.ControlTypes.
  void ExportHelp(YXMLItem& node) override {
    YControl::ExportHelp(node);
    if (typeName != nullptr) ExportControlHelp(node, typeName, "A <control>button</control> is clicked.", {"Click", "Tab"});
  }
  // Only the pointer is kept, so the name has to outlive the control; the tests pass string
  // literals. Null leaves the type description out.
  const char* typeName;
};

// Opens a menu of its own in the export, as the graph views do with their envelope menu.
class MenuOpener : public LogControl {
 public:
  using LogControl::LogControl;
  // The hook runs before the mode check, so it also fires in mode 2, where no menu is made. The
  // menu is a local that is shown, exported and closed before the call returns.
  void ExportSubWindowHelp(YHelpExport& help) override {
    if (onExport) onExport();
    if (HelpExportMode() == 2) return;
    // The parent is that of the opener's window, which makes the menu a window beside the exported
    // one instead of a child inside it.
    YControl menu(GetWindow()->GetParent(), YString("Menu"));
    menu.SetControlType(kMenuType);
    menu.SetSize({80, 40});
    KeepHandPlaced(&menu);
    // Both corners are inclusive, so 0 to 79 and 0 to 39 match the size of 80 by 40. A failed
    // ASSERT_TRUE leaves only this function; the export around it goes on.
    ASSERT_TRUE(menu.CreateNativeWindow({0, 0, 79, 39}, false));
    menu.ShowNativeWindow();
    auto* item = new YControl(&menu, YString("Item"));
    item->SetControlType(0);
    item->Place({0, 0}, {80, 20});
    item->SetHelpText(YString("<name>Insert point</name> adds a point."));
    // The empty topic makes the window's name, Menu, the topic.
    ShowHelpSubWindow(menu, help, YString(), 1, false);
    menu.CloseWindow();
  }
  // Empty unless a test sets it. It runs after the opener's earlier siblings are exported and
  // before the later ones, which is where the tests interfere.
  std::function<void()> onExport;
};

// The test style with a real font: captions measure and draw.
class FontStyle : public TestStyle {
 public:
  FontStyle() { LoadDejaVuSans(font, 12); }
  // Any request gets the one font. The pointer leads into this object, so the style has to live as
  // long as whatever draws with it; the fixture keeps it as a field.
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  YFont font;
};

// Each test gets a new fixture object, but HelpExportMode is global and would carry over into the
// next test.
class HelpExportTest : public ControlTest {
 protected:
  void SetUp() override {
    // The base goes first, because the lines after it use the desktop and the data folder.
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&fontStyle);
    StartRun();
  }
  void TearDown() override {
    // Covers tests that leave the mode set, through an exception or an assertion that returns
    // early.
    HelpExportMode() = 0;
    ControlTest::TearDown();
  }

  // Further arguments go to the constructor after the log, as the type name of TypedControl does.
  // With a null helpText SetHelpText is not called at all. No caller deletes the returned control.
  template <class Control = LogControl, class... More>
  Control* Put(YControl* parent, const std::string& name, YPoint at, YSize size, std::int32_t type,
               const char* helpText, More... more) {
    auto* control = new Control(parent, name, &log, more...);
    control->Place(at, size);
    control->SetControlType(type);
    if (helpText != nullptr) control->SetHelpText(YString::FromLatin1(helpText));
    return control;
  }

  // The window of every case: containers, sections, one of each bad name, a menu opener.
  LogControl* BuildWindow() {
    // The order of the calls below is the order of the headings the first test expects. The opener
    // has to stay the last child, since other tests fetch it with GetChildren().back().
    LogControl* window = MakeWindow({300, 200});
    window->SetControlType(kWindowType);
    window->SetHelpText(YString("<name>Main</name> is the editor."));
    LogControl* panel = Put(window, "Panel", {0, 0}, {200, 100}, kPanelType, "<name>Settings</name> hold the rest.");
    TypedControl* go = Put<TypedControl>(panel, "Go", {10, 10}, {40, 20}, kButtonType, "<name>Go</name> starts.", "Button");
    go->SetCaptionType(1);
    // A caption button of Go, described by an info object instead of a control. Its help text is
    // set before the move, after which the local pointer is null.
    std::unique_ptr<YButtonInfo> random = MakeButtonInfo(YString("Random"), YCaptionRef("R", 0), false);
    random->helpText = YString("<name>Random</name> draws a colour.");
    go->AttachObject(std::move(random));
    Put<TypedControl>(panel, "Stop", {60, 10}, {40, 20}, kButtonType, "<name>Stop</name> stops.", "Button");
    Put(panel, "Check", {10, 40}, {20, 20}, kCheckBoxType, "<name>Check</name>");
    // Hidden and Left out carry help texts like their siblings, so only the visibility and the
    // flag can keep them off the page.
    Put(panel, "Hidden", {40, 40}, {20, 20}, 0, "<name>Hidden</name> is not shown.")->SetVisible(false);
    Put(panel, "Left out", {70, 40}, {20, 20}, 0, "<name>Left out</name> is excluded.")
        ->SetFlag(flags::kHelpExportExcluded, true);
    // The page shows pictures at three quarters of their width, at most 800: 600 gives 450, 1200
    // would give 900 and is held at 800, and 3 gives 2.25, rounded to 2.
    Put(window, "Wide600", {0, 110}, {600, 4}, 0, "<name>Wide600</name> is wide.");
    Put(window, "Wide1200", {0, 120}, {1200, 4}, 0, "<name>Wide1200</name> is wider.");
    Put(window, "Tiny", {0, 130}, {3, 3}, 0, "<name>Tiny</name> is small.");
    // Without a name tag the heading falls back to the control's name, which here holds characters
    // with a meaning in HTML. In the file name each of the four becomes an underscore:
    // W_a___script_.png.
    Put(window, "a\"><script>", {10, 140}, {10, 10}, 0, "help without a name tag");
    // Also without a name tag, but the caption comes before the control's name as the heading.
    Put(window, "Captioned", {30, 140}, {10, 10}, 0, "more help")->SetCaption(YString("x & y < z"), 0);
    // In the file name the two slashes are dropped and the dots stay, which gives W_....etc.png.
    Put(window, "../../etc", {50, 140}, {10, 10}, 0, "<name>Escape</name> tries to leave.");
    Put<MenuOpener>(window, "Envelope", {210, 0}, {80, 80}, 0, "<name>Envelope</name> has a menu.");
    window->LayoutWindow();
    window->UpdatePlacementTree();
    return window;
  }

  // A new run at level 1 into an empty page and an empty images folder.
  void StartRun() {
    output.FreeBuffer();
    // Replacing the whole context also forgets the topics already exported. Otherwise the second
    // mode in a loop would find Kelvory already done and write nothing.
    help = YHelpExport{};
    // Pictures of an earlier run would occupy their names, and the next W_Tiny.png would be
    // written as W_Tiny0.png.
    std::filesystem::remove_all(Images());
    dataFolder.MakeFolder("images");
    help.ImagesPath = dataFolder.Path("images");
    help.Output = &output;
    help.Level = 1;
  }

  // An empty window of the window type.
  LogControl* NewWindow(YSize size) {
    LogControl* window = MakeWindow(size);
    window->SetControlType(kWindowType);
    return window;
  }
  // The window, laid out, exported in the mode as the main window with the topic "Kelvory".
  void Export(LogControl& window, std::int32_t mode) {
    window.LayoutWindow();
    window.UpdatePlacementTree();
    // The mode is set just around the call. An exception skips the reset and leaves it to
    // TearDown.
    HelpExportMode() = mode;
    ShowHelpSubWindow(window, help, YString("Kelvory"), 0, false);
    HelpExportMode() = 0;
  }
  // The colour at the middle of a picture the export wrote, opaque.
  std::uint32_t MiddleOf(const std::string& file) {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // 0 stands for a picture that is absent or empty. It cannot be mistaken for a colour, because
    // the result below always has its top eight bits set.
    if (!GoldenImages::ReadPNG(Images(file), width, height, pixels) || pixels.empty()) return 0;
    // Pixels lie row by row: for a picture of 20 by 20 the index is 10 * 20 + 10 = 210.
    return pixels[std::size_t(height / 2) * std::size_t(width) + std::size_t(width / 2)] | 0xFF000000u;
  }

  std::string Text() {
    // The length is given explicitly, so the stream needs no terminating zero.
    return std::string(reinterpret_cast<const char*>(output.GetData()), static_cast<std::size_t>(output.GetSize()));
  }
  std::string Images(const std::string& name = "") const { return dataFolder.Native("images") + (name.empty() ? "" : "/" + name); }

  FontStyle fontStyle;
  // The export changes this as it runs. Afterwards Depth, Level and ScreenShot have to be back at
  // 0, 1 and null, also when it ended in an exception.
  YHelpExport help;
  YMemoryStream output;
};

// Exports the same window in modes 1 and 2 and compares headings, pictures and type descriptions.
// The two pages may differ only in the menu's division and its one heading.
TEST_F(HelpExportTest, TheWindowExportsAsBalancedSectionsWithPicturesAndTheMenuOnlyInModeOne) {
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    StartRun();
    LogControl* window = BuildWindow();
    HelpExportMode() = mode;
    ShowHelpSubWindow(*window, help, YString("Kelvory"), 0, false);
    HelpExportMode() = 0;
    EXPECT_EQ(help.Depth, 0);
    EXPECT_EQ(help.Level, 1);
    EXPECT_EQ(help.ScreenShot, nullptr);
    EXPECT_EQ(HelpExportWindow(), nullptr);

    const ParsedHTMLPage page(FramedHTMLPage(Text()));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(page.Errors().empty()) << page.Errors().front() << "\n" << Text();
    EXPECT_EQ(page.Select("//div[@class='container1']").size(), 1u);
    EXPECT_EQ(page.Select("//div[@class='container1']/h1").front(), "Kelvory");
    EXPECT_EQ(page.Select("//div[@class='container2']").size(), 1u) << "the panel inside";
    EXPECT_EQ(page.Select("//div[@class='subwindow']").size(), mode == 1 ? 1u : 0u);
    EXPECT_EQ(page.Select("//script").size(), 0u);
    std::vector<std::string> headings = page.Select("//h6");
    // Removes the line breaks before the text. A heading of nothing but line breaks gives npos,
    // and erase then empties it.
    for (std::string& heading : headings) heading.erase(0, heading.find_first_not_of("\n"));
    // Random follows Go directly, as a caption button comes after its control. Settings, Check,
    // Hidden and Left out have no h6 heading.
    std::vector<std::string> expected = {"Go", "Random", "Stop", "Wide600", "Wide1200", "Tiny",
                                         "a\"><script>", "x & y < z", "Escape", "Envelope"};
    if (mode == 1) expected.push_back("Insert point");
    EXPECT_EQ(headings, expected);

    // Only pictures with a width are taken. The one of Random has none and is checked separately
    // below. Both selections walk the same elements, so equal indexes belong together.
    const std::vector<std::string> sources = page.Select("//img[@width]/@src");
    const std::vector<std::string> widths = page.Select("//img[@width]/@width");
    ASSERT_EQ(sources.size(), widths.size());
    std::map<std::string, std::string> widthOf;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      // rfind with position 0 tests for a prefix, and substr(7) then cuts off those seven
      // characters. A slash left in the rest would mean a file in a subfolder.
      ASSERT_EQ(sources[i].rfind("images/", 0), 0u) << sources[i];
      const std::string file = sources[i].substr(7);
      EXPECT_EQ(file.find('/'), std::string::npos) << file;
      std::int32_t width = 0, height = 0;
      std::vector<std::uint32_t> pixels;
      EXPECT_TRUE(GoldenImages::ReadPNG(Images(file), width, height, pixels)) << file;
      // Recomputes the width on the page from the file itself. lrint takes ties to the even
      // number, so 10 pixels give 7.5 and then 8.
      EXPECT_EQ(std::to_string(std::min(std::lrint(0.75 * width), 800L)), widths[i]) << file;
      widthOf[file] = widths[i];
    }
    // A missing file makes operator[] add an empty string, which fails the comparison as a wrong
    // width would.
    EXPECT_EQ(widthOf["W_Wide600.png"], "450");
    EXPECT_EQ(widthOf["W_Wide1200.png"], "800");
    EXPECT_EQ(widthOf["W_Tiny.png"], "2");
    EXPECT_TRUE(widthOf.count("W_....etc.png")) << "the path's slashes are gone, the picture stays in images/";
    EXPECT_TRUE(widthOf.count("W_a___script_.png"));
    EXPECT_EQ(page.Select("//h6[contains(., 'Random')]/img/@src"), std::vector<std::string>{"images/W_Panel_Go_Random.png"})
        << "a caption button without a button of its own is drawn from its caption";
    EXPECT_TRUE(page.Select("//h6[contains(., 'Random')]/img/@width").empty());
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(GoldenImages::ReadPNG(Images("W_Panel_Go.png"), width, height, pixels));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    ASSERT_EQ(help.ControlTypes.size(), 1u) << "a type met twice is described once";
    EXPECT_EQ(help.ControlTypes.front().first, YString("Button"));
    const ParsedHTMLPage types(FramedHTMLPage(Printable(help.ControlTypes.front().second)));
    EXPECT_TRUE(types.Errors().empty());
    EXPECT_EQ(types.Select("//h3"), std::vector<std::string>{"Button"});
    EXPECT_EQ(types.Select("//img/@src"), std::vector<std::string>{"images/CONTROLS_W_Panel_Go.png"}) << "the first one's";
    EXPECT_EQ(types.Select("//div[@class='controltypeinfo']/span[@class='control']"), std::vector<std::string>{"button"});
    EXPECT_EQ(types.Select("//ul/li"), (std::vector<std::string>{"Click", "Tab"}));
    EXPECT_EQ(std::filesystem::exists(dataFolder.Native("etc.png")), false);
    // The next round makes a window of its own, again named W.
    windows.clear();
  }
}

TEST_F(HelpExportTest, AGraphViewExportsItsEnvelopeMenuOnceInModeOneAndNotInModeTwo) {
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    StartRun();
    LogControl* window = MakeWindow({400, 300});
    window->SetControlType(kWindowType);
    window->SetHelpText(YString("<name>Main</name> is the editor."));
    auto* editor = new YGraphEditor(window, YString::Literal("Graph"));
    editor->Place({0, 0}, {400, 300});
    // Two views: the menu they both open is one topic.
    std::vector<std::unique_ptr<YGraphEditor::GraphView>> views;
    for (std::int32_t i = 0; i < 2; ++i) {
      views.push_back(std::make_unique<YGraphEditor::GraphView>());
      YEnvelope& envelope = *views.back()->GetEnvelope();
      envelope.AddPoint(0.0, 0.25);
      envelope.AddPoint(1.0, 0.75);
      envelope.Update();
      // The vector owns the views and the editor gets a reference. As each view sits behind a
      // unique_ptr, its address does not change when the vector grows.
      editor->AddGraph(*views.back(), i == 0);
    }
    window->LayoutWindow();
    window->UpdatePlacementTree();
    HelpExportMode() = mode;
    ShowHelpSubWindow(*window, help, YString("Kelvory"), 0, false);
    HelpExportMode() = 0;
    EXPECT_EQ(help.Level, 1);
    EXPECT_EQ(help.ScreenShot, nullptr);
    EXPECT_EQ(HelpExportWindow(), nullptr);

    const ParsedHTMLPage page(FramedHTMLPage(Text()));
    EXPECT_EQ(page.Errors(), std::vector<std::string>{}) << "the graph's help holds headings";
    EXPECT_EQ(page.Select("//div[@class='subwindow']").size(), mode == 1 ? 1u : 0u) << Text();
    const std::vector<std::string> menuSections = page.Select("//div[@class='subwindow']//h6");
    if (mode == 1) {
      std::vector<std::string> headings = menuSections;
      for (std::string& heading : headings) heading.erase(0, heading.find_first_not_of("\n"));
      // The menu may hold more controls than these three; the test asks only that they are
      // present.
      for (const char* control : {"Snap to grid X", "Snap to grid Y", "Insert point"})
        EXPECT_NE(std::find(headings.begin(), headings.end(), control), headings.end()) << control << "\n" << Text();
      for (const std::string& source : page.Select("//div[@class='subwindow']//img/@src"))
        EXPECT_TRUE(std::filesystem::exists(Images(source.substr(7)))) << source;
    }
    // The views are destroyed first, while their editor still exists, and the window follows.
    views.clear();
    windows.clear();
  }
}

// All runs share one context, so each call sees the topics of the calls before it and their order
// matters. The mode stays 0, in which a page is written all the same.
TEST_F(HelpExportTest, EachTopicIsExportedOnceAndTheHashEveryTime) {
  LogControl* window = MakeWindow({40, 40});
  window->SetControlType(kWindowType);
  window->SetHelpText(YString("<name>Named</name> by its tag."));
  const auto run = [&](const char* topic) {
    output.FreeBuffer();
    ShowHelpSubWindow(*window, help, YString::FromLatin1(topic), 0, false);
    return Text();
  };
  EXPECT_NE(run("Scope").find("<h1>Scope</h1>"), std::string::npos);
  EXPECT_EQ(run("SCOPE"), "") << "the same topic in other letters";
  EXPECT_NE(run("#").find("<h1>Named</h1>"), std::string::npos);
  EXPECT_NE(run("#").find("<h1>Named</h1>"), std::string::npos) << "again";
  EXPECT_NE(run("lower").find("<h1>Named</h1>"), std::string::npos) << "a lower-case topic names nothing";
  EXPECT_NE(run("1x").find("<h1>Named</h1>"), std::string::npos);
  // This call and the next belong together: the empty topic is remembered as W, so w counts as the
  // same topic and gives no output.
  EXPECT_NE(run("").find("<h1>W</h1>"), std::string::npos) << "an empty topic is the window's name";
  EXPECT_EQ(run("w"), "");
}

TEST_F(HelpExportTest, ImageNamesTakeTheFirstFreeSuffixAndNeverFollowALink) {
  LogControl* window = MakeWindow({40, 40});
  auto* control = Put(window, "C", {0, 0}, {10, 10}, 0, nullptr);
  YBitmap shot(YSize{40, 40});
  // SaveControlImage takes the picture from this capture, so no export has to run. The tests sets
  // it by hand and takes it back at the end.
  help.ScreenShot = &shot;
  dataFolder.Write("outside.png", "kept");
  // The link occupies the first name the control would get. A write through it would replace the
  // text "kept" outside the images folder.
  std::filesystem::create_symlink(dataFolder.Native("outside.png"), Images("W_C.png"));
  // W_C.png is taken by the link, so the first picture gets the suffix 0. The next finds that
  // taken as well and gets 1. The width of 10 gives 7.5, rounded to 8.
  EXPECT_EQ(Printable(SaveControlImage(*control, help, YString())), " src=\"images/W_C0.png\" width=\"8\" ");
  EXPECT_EQ(Printable(SaveControlImage(*control, help, YString())), " src=\"images/W_C1.png\" width=\"8\" ");
  EXPECT_EQ(dataFolder.Read("outside.png"), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(Images("W_C.png")));

  // A folder path of 250 characters leaves nothing of the base name.
  std::string deep = Images();
  while (deep.size() < 250) deep += "/" + std::string(std::min<std::size_t>(250 - deep.size() - 1, 100), 'd');
  // Each step adds a slash and at most 100 letters, which keeps every folder name below the usual
  // limit of 255. From 50 characters it goes to 151 and then, with 98 letters, to 250. An images
  // path that starts out longer would fail here.
  ASSERT_EQ(deep.size(), 250u);
  std::filesystem::create_directories(deep);
  help.ImagesPath = YString::FromLatin1(deep.c_str());
  // The base name is cut to nothing, so just the extension is left and the free suffix is still
  // added. The page's address keeps the images/ prefix however deep the real folder is.
  EXPECT_EQ(Printable(SaveControlImage(*control, help, YString())), " src=\"images/.png\" width=\"8\" ");
  EXPECT_EQ(Printable(SaveControlImage(*control, help, YString())), " src=\"images/0.png\" width=\"8\" ");

  // The context outlives the bitmap, which is a local of this test.
  help.ScreenShot = nullptr;
  EXPECT_EQ(SaveControlImage(*control, help, YString()), YString()) << "no capture, no picture";
}

TEST_F(HelpExportTest, AFailedImageWritePutsTheLevelsBackAndClosesTheDivision) {
  LogControl* window = BuildWindow();
  // The images folder goes while the export runs: the next picture cannot be written.
  auto* opener = dynamic_cast<MenuOpener*>(window->GetChildren().back());
  ASSERT_NE(opener, nullptr);
  // By now the window's earlier pictures are written. The first to fail is the one of the menu's
  // item, so the exception starts inside the nested export and has to undo the state of both.
  opener->onExport = [&] { std::filesystem::remove_all(Images()); };
  // Added after the opener was fetched, since back() would otherwise return this control.
  Put(window, "After", {0, 160}, {10, 10}, 0, "<name>After</name> comes last.");
  // Mode 1 is needed, because mode 2 opens no menu. The mode stays set until TearDown.
  HelpExportMode() = 1;
  EXPECT_THROW(ShowHelpSubWindow(*window, help, YString("Kelvory"), 0, false), YException);
  EXPECT_EQ(help.Depth, 0);
  EXPECT_EQ(help.Level, 1);
  EXPECT_FALSE(help.InSubWindow);
  EXPECT_EQ(help.ScreenShot, nullptr);
  EXPECT_EQ(HelpExportWindow(), nullptr);
  const std::string text = Text();
  std::size_t opened = 0, closed = 0;
  // Searching for the tag's beginning counts divisions whatever their attributes are. A closing
  // tag does not match, as it has a slash after the bracket.
  for (std::size_t at = text.find("<div"); at != std::string::npos; at = text.find("<div", at + 1)) ++opened;
  for (std::size_t at = text.find("</div>"); at != std::string::npos; at = text.find("</div>", at + 1)) ++closed;
  EXPECT_NE(text.find("<div class=\"subwindow\">"), std::string::npos) << "the menu failed inside its division";
  EXPECT_EQ(opened, closed) << text;
  EXPECT_EQ(text.find("After"), std::string::npos);
}

// A control of one colour, which the test changes.
class Swatch : public LogControl {
 public:
  using LogControl::LogControl;
  void Paint(YDrawer& drawer) override {
    // The far corner is inclusive, hence the minus one: a swatch of 20 by 20 fills 0 to 19.
    drawer.FillRectangle({0, 0, GetSize().width - 1, GetSize().height - 1}, colour, kPaintCopy);
  }
  // A change is followed by Invalidate in the tests, so that the control is painted again.
  std::uint32_t colour = 0xFF2040C0u;
};

TEST_F(HelpExportTest, TheWindowIsCapturedAgainAfterAChildShowedAWindowOnly) {
  // The opener's hook recolours the swatch exported after it; only in mode 1 does it show its menu.
  struct Row {
    std::int32_t mode;
    std::uint32_t pictured;
  };
  // The hook recolours in both modes. In mode 1 the menu was shown, so the window is captured anew
  // and the swatch has the new colour; in mode 2 the first capture still serves and shows the old
  // one.
  for (const Row& row : {Row{1, 0xFF20C040u}, Row{2, 0xFF2040C0u}}) {
    SCOPED_TRACE(row.mode);
    StartRun();
    LogControl* window = NewWindow({200, 100});
    auto* opener = Put<MenuOpener>(window, "Opener", {0, 0}, {40, 40}, 0, "<name>Opener</name> has a menu.");
    auto* swatch = Put<Swatch>(window, "Swatch", {50, 0}, {20, 20}, kButtonType, "<name>Swatch</name> is coloured.");
    opener->onExport = [swatch] {
      swatch->colour = 0xFF20C040u;
      swatch->Invalidate();
    };
    Export(*window, row.mode);
    EXPECT_EQ(MiddleOf("W_Swatch.png"), row.pictured) << std::hex << MiddleOf("W_Swatch.png");
    windows.clear();
  }
}

// Sees each control the export is about to capture, and recolours a swatch when the first comes.
struct ExportWindowWatcher : YTrackedObject {
  // Runs before the capture, so a colour set here is already in the picture. A window that is not
  // a YControl is noted as an empty name and still counts.
  std::int32_t Seen(YExportWindowArgs& args) {
    const auto* control = dynamic_cast<YControl*>(args.window);
    seen.push_back(control != nullptr ? Printable(control->GetName()) : "");
    if (swatch != nullptr) {
      swatch->colour = 0xFF20C040u;
      swatch->Invalidate();
    }
    return 0;
  }
  // The names: a sub-window is gone when the export ends.
  std::vector<std::string> seen;
  // Null makes the watcher record names only.
  Swatch* swatch = nullptr;
};

TEST_F(HelpExportTest, EachWindowIsAnnouncedBeforeItsCaptureAndNothingOutsideAnExport) {
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    StartRun();
    LogControl* window = NewWindow({200, 100});
    auto* opener = Put<MenuOpener>(window, "Opener", {0, 0}, {40, 40}, 0, "<name>Opener</name> has a menu.");
    ExportWindowWatcher watcher;
    watcher.swatch = Put<Swatch>(window, "Swatch", {50, 0}, {20, 20}, kButtonType, "<name>Swatch</name> is coloured.");
    // The opener is reached after the first capture. From then on the watcher only records, so the
    // menu's announcement recolours nothing.
    opener->onExport = [&] { watcher.swatch = nullptr; };
    YWindows::Get()->OnExportWindow.AddHandler(&watcher, &ExportWindowWatcher::Seen);
    Export(*window, mode);
    // In mode 1 the main window is captured a second time after the menu, but that brings no
    // second announcement.
    const std::vector<std::string> announced = mode == 1 ? std::vector<std::string>{"W", "Menu"} : std::vector<std::string>{"W"};
    EXPECT_EQ(watcher.seen, announced);
    EXPECT_EQ(MiddleOf("W_Swatch.png"), 0xFF20C040u) << "recoloured before the capture";
    windows.clear();
  }
  // Outside an export nothing is announced.
  ExportWindowWatcher idle;
  YWindows::Get()->OnExportWindow.AddHandler(&idle, &ExportWindowWatcher::Seen);
  StartRun();
  // The mode is 0 here, which counts as outside an export although the same function is called.
  ShowHelpSubWindow(*MakeWindow({40, 40}), help, YString("Idle"), 0, false);
  EXPECT_TRUE(idle.seen.empty());
}

// Exports the window it would open through the help service, as the sub-editor buttons do.
class PageOpener : public LogControl {
 public:
  using LogControl::LogControl;
  void ExportSubWindowHelp(YHelpExport& help) override {
    if (HelpExportMode() == 2) return;
    YControl page(GetWindow()->GetParent(), YString("Page"));
    page.SetControlType(kWindowType);
    page.SetSize({80, 40});
    KeepHandPlaced(&page);
    ASSERT_TRUE(page.CreateNativeWindow({0, 0, 79, 39}, false));
    auto* item = new YControl(&page, YString("Knob"));
    item->SetControlType(0);
    item->Place({0, 0}, {40, 20});
    item->SetHelpText(YString("<name>Depth</name> sets how deep."));
    // The page was created but not shown. The help service has to show it for the capture and hide
    // it again, which the next line records.
    page.ShowHelpPage(help, YString(), -1);
    pageShownAfter = page.GetWindowSystem()->IsWindowVisible(page);
  }
  // Starts as true, so the test also fails when the export never gets as far as the page.
  bool pageShownAfter = true;
};

TEST_F(HelpExportTest, AWindowAControlShowsThroughTheHelpServiceIsASubWindowOfTheExport) {
  const auto exportPage = [](YControl& window, YHelpExport& context, const YString& topic, std::int32_t placement) {
    ShowHelpSubWindow(window, context, topic, placement, false);
  };
  YRichTextHelpService service(YString(), ShowHelpInformation, exportPage);
  // The global service pointer leads to a local. The guard declared below it is destroyed before
  // the service, also when an assertion returns early, so the pointer is reset in time.
  SetControlHelpService(&service);
  struct Uninstall {
    ~Uninstall() { SetControlHelpService(nullptr); }
  } uninstall;
  LogControl* window = NewWindow({200, 100});
  auto* opener = Put<PageOpener>(window, "Opener", {0, 0}, {40, 40}, 0, "<name>Opener</name> opens a page.");
  Export(*window, 1);
  const ParsedHTMLPage page(FramedHTMLPage(Text()));
  EXPECT_TRUE(page.Errors().empty()) << Text();
  std::vector<std::string> headings = page.Select("//div[@class='subwindow']//h6");
  for (std::string& heading : headings) heading.erase(0, heading.find_first_not_of("\n"));
  EXPECT_EQ(headings, std::vector<std::string>{"Depth"}) << Text();
  EXPECT_FALSE(opener->pageShownAfter) << "closed again";
  // The file name begins with the name of the control's own window, Page, and not with W.
  EXPECT_TRUE(std::filesystem::exists(Images("Page_Knob.png")));
}

// Who asked for the windows it opens, and in which export.
struct ExportRequests : YTrackedObject {
  // For a caption button args.control is the control it sits on, so Edit is recorded as Owner.
  std::int32_t Asked(YHelpExportArgs& args) {
    asked.emplace_back(Printable(args.control->GetName()), args.help);
    return 0;
  }
  // The context's address is kept just to compare it with the fixture's.
  std::vector<std::pair<std::string, YHelpExport*>> asked;
};

TEST_F(HelpExportTest, ButtonsAndCaptionButtonsAskForTheirWindowsOnlyWhileAnExportRuns) {
  for (const std::int32_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    StartRun();
    LogControl* window = NewWindow({200, 100});
    auto* button = new YButton(window, YString("Open"), YCaptionRef("Open", 0));
    button->Place({0, 0}, {60, 20});
    button->SetHelpText(YString("<name>Open</name> opens the editor."));
    auto* owner = Put(window, "Owner", {0, 30}, {60, 20}, kButtonType, "<name>Owner</name> has a caption button.");
    owner->SetCaptionType(1);
    std::unique_ptr<YButtonInfo> edit = MakeButtonInfo(YString("Edit"), YCaptionRef("E", 0), false);
    edit->helpText = YString("<name>Edit</name> opens a window.");
    // Taken before the move, because edit is null after it while the object itself lives on with
    // its owner.
    YButtonInfo& described = *edit;
    owner->AttachObject(std::move(edit));
    ExportRequests requests;
    button->HelpExportEvent.AddHandler(&requests, &ExportRequests::Asked);
    described.HelpExport.AddHandler(&requests, &ExportRequests::Asked);
    Export(*window, mode);
    using Asked = std::vector<std::pair<std::string, YHelpExport*>>;
    // The order follows the children, Open before Owner. In mode 0 the export runs too, but raises
    // neither event.
    EXPECT_EQ(requests.asked, mode == 0 ? Asked{} : (Asked{{"Open", &help}, {"Owner", &help}}));
    windows.clear();
  }
}

TEST_F(HelpExportTest, AWindowNotShownIsReportedAndNothingIsLeftSet) {
  LogControl* window = MakeWindow({40, 40});
  window->SetVisible(false);
  // Caught by hand, because EXPECT_THROW would check the type and not the message. FAIL ends the
  // test if nothing is thrown.
  try {
    ShowHelpSubWindow(*window, help, YString("Kelvory"), 0, false);
    FAIL() << "no exception";
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), YString("Window has been unexpectedly closed."));
  }
  EXPECT_EQ(help.ScreenShot, nullptr);
  EXPECT_EQ(HelpExportWindow(), nullptr);
}

}  // namespace

namespace {

TEST_F(HelpExportTest, WhileAWindowIsExportedTheOtherWindowsInputIsDropped) {
  LogControl* window = BuildWindow();
  // Both windows write to the same log, where the entries of this one begin with "B:".
  windows.push_back(std::make_unique<LogControl>(desktop, "B", &log));
  LogControl* other = windows.back().get();
  other->SetSize({50, 50});
  KeepHandPlaced(other);
  ASSERT_TRUE(other->CreateNativeWindow({400, 100, 449, 149}, false));
  other->ShowNativeWindow();
  other->LayoutWindow();
  const auto pressOn = [&](YControl& target) {
    const auto* record = YWindowSystem::GetWindowRecord(target);
    ASSERT_NE(record, nullptr);
    platform::NativeEvent event;
    event.kind = platform::NativeEvent::kButtonDown;
    event.window = record->window.id;
    event.x = 5;
    event.y = 5;
    // Posting only queues the event; ProcessPendingMessages delivers it at once, even in the
    // middle of an export.
    backend->PostEvent(event);
    system->ProcessPendingMessages();
  };
  const auto count = [&](bool ofOther) {
    std::size_t entries = 0;
    // The prefix test gives true for entries of B. Comparing it with ofOther counts either those
    // or all the rest.
    for (const std::string& entry : log) entries += (entry.rfind("B:", 0) == 0) == ofOther ? 1 : 0;
    return entries;
  };
  std::size_t toOther = 0, toExported = 0;
  auto* opener = dynamic_cast<MenuOpener*>(window->GetChildren().back());
  ASSERT_NE(opener, nullptr);
  // The counts are taken inside the hook, right after the presses, with the log emptied first, so
  // that no other entries of the export get in.
  opener->onExport = [&] {
    log.clear();
    pressOn(*other);
    pressOn(*window);
    toOther = count(true);
    toExported = count(false);
  };
  // In mode 2 the opener runs its hook and opens no menu, so the main window is the only one being
  // exported.
  HelpExportMode() = 2;
  ShowHelpSubWindow(*window, help, YString("Kelvory"), 0, false);
  EXPECT_EQ(toOther, 0u);
  // Shows that posted presses do arrive, so the zero above is not due to a delivery that failed.
  EXPECT_GT(toExported, 0u);
  // The mode is still 2 here. The other window hears its press nevertheless, so it is the running
  // export and not the mode that drops input.
  log.clear();
  pressOn(*other);
  EXPECT_GT(count(true), 0u) << "after the export the other window hears its input again";
}

}  // namespace
