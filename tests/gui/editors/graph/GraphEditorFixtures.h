#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/windows/GPUSettings.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/RecordingDrawer.h"
#include "tests/support/StringPrinting.h"

// A graph that records what the editor asks of it and answers as told.
struct FakeGraph : YDisplayElement {
  explicit FakeGraph(std::string graphName = "graph") : name(std::move(graphName)) {}

  void GetDataRange(double& x0, double& x1, double& y0, double& y1) const override {
    x0 = range[0], x1 = range[1], y0 = range[2], y1 = range[3];
  }
  // A hint is passed on by casting the owner, so a graph with a hint set may be painted by a
  // YGraphEditor only.
  void Paint(YDisplayElementOwner& owner, YDrawer&) override {
    paints.push_back(name);
    if (log != nullptr) log->push_back(name);
    if (!hint.IsEmpty()) static_cast<YGraphEditor&>(owner).SetHoverHint(hint, 0xFF00FF00);
  }
  void GetContentSize(std::int32_t& width, std::int32_t& height) const override {
    width = minimal.width;
    height = minimal.height;
  }
  // The event is recorded whether or not it is then consumed.
  bool OnEvent(YDisplayElementOwner&, const YInputEvent& event) override {
    events.push_back(event.type);
    return consumes;
  }
  std::int32_t GetCursorShape(YDisplayElementOwner&, YPoint) override { return cursor; }
  void ExportHelp(YXMLItem& node) override {
    if (helpName.empty()) return;
    node.SetAttribute("controlname", Text(helpName));
    node.SetAttribute("control", Text("About it."));
    for (const char* item : {"first", "second"}) node.AddSubItem(YString::Literal("controlitem"))->GetValue() = Text(item);
  }
  void UpdateMapping(YDisplayElementOwner&) override { ++mappings; }
  bool SaveState(YXMLItem& node) override {
    node.SetAttribute("v", Text(state));
    return true;
  }
  // An item without "v" empties the state instead of keeping the old one.
  void LoadState(const YXMLItem& node) override { state = Printable(node.GetAttributeString("v", YString())); }

  static YVariant Text(const std::string& text) {
    YVariant value;
    value.SetString(YString::FromLatin1(text.c_str()));
    return value;
  }

  std::string name;
  double range[4] = {0.0, 1.0, 0.0, 1.0};
  YSize minimal;
  std::vector<std::string> paints;
  // Not owned. Graphs given the same vector write their names into it in the order they are
  // painted.
  std::vector<std::string>* log = nullptr;
  std::vector<std::int32_t> events;
  bool consumes = false;
  std::int32_t cursor = -1;
  std::string helpName;
  std::string state;
  YString hint;
  std::int32_t mappings = 0;
};

// A graph editor laid over a window of its own, 400 × 300 unless told otherwise.
class GraphEditorTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Reset before and after each test, so settings changed by one test do not reach the next.
    ResetGPUSettings();
  }
  void TearDown() override {
    ResetGPUSettings();
    ControlTest::TearDown();
  }
  YGraphEditor* MakeEditor(YSize size = {400, 300}) {
    window = MakeWindow(size);
    auto* editor = new YGraphEditor(window, YString::Literal("Graph"));
    Place(*editor, size);
    return editor;
  }
  void Place(YGraphEditor& editor, YSize size) {
    editor.Place({0, 0}, size);
    editor.UpdatePlacementTree();
  }
  // Control pixels of the editor, inside the window at its origin.
  std::int32_t Send(YGraphEditor& editor, std::int32_t type, YPoint at, std::uint8_t modifiers = 0,
                    std::int32_t wheel = 0, std::int32_t key = 0) {
    YInputEvent event = MakeInput(type, at.x, at.y, modifiers, key);
    event.wheelDelta = wheel;
    // The event goes to OnEvent directly, so the target is filled in by hand.
    event.target = &editor;
    return editor.OnEvent(&event);
  }
  // The view as "minX maxX minY maxY".
  static std::string View(const YGraphEditor& editor) {
    return ToText(editor.X.ViewMin.Get()) + " " + ToText(editor.X.ViewMax.Get()) + " " +
           ToText(editor.Y.ViewMin.Get()) + " " + ToText(editor.Y.ViewMax.Get());
  }
  static std::string ToText(double value) {
    char text[32];
    // Six significant digits hide rounding noise: 0.1 + 0.2 reads "0.3".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
  }
  // A pixel of the plot at fractions of its width and height, from the bottom left.
  static YPoint PlotPoint(const YGraphEditor& editor, double fx, double fy) {
    const YRect& p = editor.PlotRect;
    // Pixel rows grow downwards, so fy is taken off the bottom. With top 10 and bottom 210, fy
    // 0.25 gives row 160; the casts drop fractions of a pixel.
    return {p.left + static_cast<std::int32_t>(fx * (p.right - p.left)),
            p.bottom - static_cast<std::int32_t>(fy * (p.bottom - p.top))};
  }

  // Set by MakeEditor; null before that.
  LogControl* window = nullptr;
};
