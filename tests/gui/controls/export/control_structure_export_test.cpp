// The developer exports of a control tree: the control-structure file, the help entry, and the
// caption-bar click that starts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controls/base/ControlStructureExport.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/StringPrinting.h"

namespace {

// "name=value" for every attribute, in order.
std::vector<std::string> AttributesOf(const YXMLItem& node) {
  std::vector<std::string> attributes;
  // The order of writing is kept, because the tests compare whole lists and also pick attributes
  // by position.
  for (const YXMLAttribute* a = node.GetAttributes().GetFirst(); a != nullptr; a = a->GetNext())
    attributes.push_back(Printable(a->GetName().GetText()) + "=" + Printable(a->GetValue().AsString()));
  return attributes;
}

// Takes the place of the dialog service for as long as it lives and collects error texts instead
// of showing boxes. Its destructor clears the service, so two of them must not overlap: the end of
// one would disconnect the other.
struct RecordingErrors : YControlDialogService {
  RecordingErrors() { SetControlDialogService(this); }
  ~RecordingErrors() { SetControlDialogService(nullptr); }
  void ShowErrorBox(YControl*, const YString& text) override { errors.push_back(Printable(text)); }
  std::int32_t AskQuestion(YControl*, const YCaptionRef&) override { return 0; }
  std::vector<std::string> errors;
};

// Global because the screenshot saver is a plain function pointer. The test that uses it clears
// the list before every row.
std::vector<YControl*> screenshots;
void RecordScreenshot(YControl* window) { screenshots.push_back(window); }

class ControlStructureExport : public ControlTest {
 protected:
  // Asks the exporter for the path, so the tests look where the export writes.
  std::filesystem::path FileOf(const char* name) {
    return std::filesystem::path(Printable(GetControlStructurePath(YString::Literal(name))));
  }
};

TEST_F(ControlStructureExport, ALeafCarriesOnlyItsPlaceAndSizes) {
  LogControl* window = MakeWindow({200, 100}, false);
  YControl* leaf = Add(window, "Leaf", {10, 20}, {100, 30});
  leaf->SetMinimalSize({40, 12});
  leaf->SetLayoutRatio(100, 0);
  YXMLItem node;
  leaf->WriteControlStructure(node);
  // The whole list is compared, so an extra mark such as Visible or Enabled on an ordinary control
  // would fail here. Pos and TotalPos agree for this direct child of the window.
  EXPECT_EQ(AttributesOf(node),
            (std::vector<std::string>{"ID=Leaf", "SUBCONTROLS=0", "ResizableX=0", "ResizableY=0", "Pos=10,20",
                                      "MinSize=40,12", "Size=100,30", "TotalPos=10,20", "LayoutRatio=100,0"}));
  EXPECT_EQ(node.GetFirstSubItem(), nullptr);
}

// Visible tells whether the control can be seen, VisibleControl whether it was itself hidden. A
// control in a hidden parent and one of zero width therefore carry the first mark without the
// second, while one hidden directly carries both.
TEST_F(ControlStructureExport, VisibilityEnablingAndHelpFlagsAreMarkedWhereTheyDifferFromTheUsual) {
  LogControl* window = MakeWindow({200, 100}, false);
  YControl* parent = Add(window, "Parent", {0, 0}, {100, 50});
  YControl* inHidden = Add(parent, "InHidden", {0, 0}, {10, 10});
  YControl* hidden = Add(window, "Hidden", {0, 0}, {10, 10});
  YControl* narrow = Add(window, "Narrow", {0, 0}, {0, 10});
  YControl* helped = Add(window, "Helped", {0, 0}, {10, 10});
  parent->SetVisible(false);
  hidden->SetVisible(false);
  helped->SetFlag(flags::kUseParentHelp, true);
  helped->SetFlag(flags::kHelpRoot, true);
  helped->SetFlag(flags::kShowSubControlHelp, false);
  helped->SetFlag(flags::kChildrenInherit, false);
  helped->SetFlag(flags::kPlastic, true);
  // Exports the control afresh on each call, so a flag changed between two checks is seen.
  const auto has = [](YControl* control, const char* attribute) {
    YXMLItem node;
    control->WriteControlStructure(node);
    for (const std::string& entry : AttributesOf(node))
      if (entry == attribute) return true;
    return false;
  };
  EXPECT_TRUE(has(inHidden, "Visible=0"));
  EXPECT_FALSE(has(inHidden, "VisibleControl=0"));
  EXPECT_TRUE(has(hidden, "Visible=0"));
  EXPECT_TRUE(has(hidden, "VisibleControl=0"));
  EXPECT_TRUE(has(narrow, "Visible=0"));
  EXPECT_FALSE(has(narrow, "VisibleControl=0"));
  for (const char* attribute :
       {"UseParentHelp=1", "HelpRoot=1", "ShowSubControlHelp=0", "EnabledSubControls=0", "Plastic=1"})
    EXPECT_TRUE(has(helped, attribute)) << attribute;
  EXPECT_FALSE(has(helped, "Visible=0"));
  // Enabling is switched off after the other checks, on a control that already carries the five
  // flag marks.
  helped->SetEnabled(false);
  EXPECT_TRUE(has(helped, "Enabled=0"));
}

TEST_F(ControlStructureExport, LayoutsListTheirControlsAndChildrenFollowInOrder) {
  LogControl* window = MakeWindow({200, 100}, false);
  YControl* box = Add(window, "Box", {0, 0}, {100, 50});
  YControl* a = Add(box, "a", {0, 0}, {10, 10});
  YControl* b = Add(box, "b", {0, 0}, {10, 10});
  Add(a, "deep", {0, 0}, {5, 5});
  auto* line = new YLineLayout(box, YLineLayout::kHorizontal);
  line->AddControl(*a);
  line->AddControl(*b);
  // A layout without controls is still exported, as an item with an empty value.
  new YLineLayout(box, YLineLayout::kVertical);
  YControl* client = Add(box, "client", {0, 0}, {10, 10});
  box->SetClientControl(client);
  YXMLItem node;
  box->WriteControlStructure(node);
  // The count goes through all levels: a, its child deep, b and client make 4, though the box has
  // just three direct children.
  EXPECT_EQ(AttributesOf(node).at(1), "SUBCONTROLS=4");
  EXPECT_EQ(AttributesOf(node).back(), "ClientLayout=client");
  std::vector<std::string> children;
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext())
    children.push_back(Printable(child->GetName()) + ":" + Printable(child->GetValue().AsString()) +
                       (child->GetName() == YString::Literal("control") ? AttributesOf(*child).at(0) : ""));
  // Layouts come before controls, and each name in a layout is followed by a comma and a space,
  // the last one too. The control deep is absent at this level because the list covers the box's
  // direct items.
  EXPECT_EQ(children, (std::vector<std::string>{"layout:a, b, ", "layout:", "control:ID=a", "control:ID=b",
                                                "control:ID=client"}));
}

TEST_F(ControlStructureExport, HelpExportAddsTheHelpTextOnly) {
  LogControl* window = MakeWindow({200, 100}, false);
  YControl* control = Add(window, "C", {0, 0}, {10, 10});
  YXMLItem node;
  control->ExportHelp(node);
  // A control without help text leaves the node untouched, so the same node can be used again
  // below.
  EXPECT_EQ(node.GetAttributeCount(), 0);
  control->SetHelpText(YString::Literal("Turns the <b>gain</b>."));
  control->ExportHelp(node);
  EXPECT_EQ(AttributesOf(node), std::vector<std::string>{"info=Turns the <b>gain</b>."});
}

// Separators, spaces and leading dots are dropped, while dots inside the name stay: v1.2-x_y is
// kept whole and ../../etc/passwd shrinks to etcpasswd. An empty name stays empty.
TEST_F(ControlStructureExport, FileNamesKeepOnlyPlainCharacters) {
  const struct {
    const char* name;
    const char* part;
  } cases[] = {{"Main", "Main"}, {"../../etc/passwd", "etcpasswd"}, {".hidden", "hidden"},
               {"a b/c\\d", "abcd"}, {"v1.2-x_y", "v1.2-x_y"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(Printable(FileNamePartOf(YString::Literal(c.name))), c.part) << c.name;
}

// The modifiers must match exactly: all three export, Ctrl and Shift without Alt save a
// screenshot, and smaller sets do nothing. A window that isn't native ignores even the full set,
// as the last row shows.
TEST_F(ControlStructureExport, CaptionBarClicksExportOrSaveAScreenshotByTheModifiers) {
  SetWindowScreenshotSaver(&RecordScreenshot);
  RecordingErrors errors;
  const std::uint8_t ctrl = YInputEvent::kControl, shift = YInputEvent::kShift, alt = YInputEvent::kAlt;
  const struct {
    std::uint8_t held;
    bool native;
    bool exported;
    bool screenshot;
  } cases[] = {
      {std::uint8_t(ctrl | shift | alt), true, true, false},
      {std::uint8_t(ctrl | shift), true, false, true},
      {ctrl, true, false, false},
      {shift, true, false, false},
      {std::uint8_t(ctrl | alt), true, false, false},
      {std::uint8_t(ctrl | shift | alt), false, false, false},
  };
  for (const auto& c : cases) {
    // The trace number is the modifier bits, plus 1000 for a native window.
    SCOPED_TRACE(int(c.held) + c.native * 1000);
    screenshots.clear();
    // A file left by an earlier row or run would pass for an export of this one.
    std::filesystem::remove(FileOf("ControlStructure_Main.xml"));
    LogControl* window = MakeWindow({120, 80}, c.native);
    window->SetName(YString::Literal("Main"));
    Add(window, "Child", {5, 5}, {20, 10});
    // The click handler gets no modifiers as an argument, so they have to be set in the backend
    // before the call.
    backend->SetModifiers(c.held);
    OnCaptionBarToolClick(window);
    EXPECT_EQ(std::filesystem::exists(FileOf("ControlStructure_Main.xml")), c.exported);
    EXPECT_EQ(screenshots.size(), c.screenshot ? 1u : 0u);
    if (c.exported) {
      std::ifstream file(FileOf("ControlStructure_Main.xml"));
      std::stringstream text;
      text << file.rdbuf();
      // The window itself becomes the root element and its children become control elements below
      // it.
      EXPECT_NE(text.str().find("<ControlStructure ID=\"Main\" SUBCONTROLS=\"1\""), std::string::npos) << text.str();
      EXPECT_NE(text.str().find("<control ID=\"Child\""), std::string::npos);
    }
  }
  EXPECT_TRUE(errors.errors.empty());
  // The saver outlives the test unless it is reset, whereas the error recorder removes itself at
  // the end of its scope.
  SetWindowScreenshotSaver(nullptr);
}

TEST_F(ControlStructureExport, AFileThatCannotBeWrittenShowsAnErrorBox) {
  RecordingErrors errors;
  LogControl* window = MakeWindow({120, 80}, false);
  window->SetName(YString::Literal("Blocked"));
  // A folder where the file would go.
  std::filesystem::create_directories(FileOf("ControlStructure_Blocked.xml"));
  window->ExportControlStructure();
  EXPECT_EQ(errors.errors.size(), 1u);
  // The failing path, too, must leave the busy cursor at -1.
  EXPECT_EQ(YWindows::Get()->GetBusyCursor(), -1);
}

}  // namespace
