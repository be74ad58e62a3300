#pragma once

#include <functional>
#include <memory>

#include "gui/controls/X11TestModule.h"
#include "gui/editors/graph/GraphGoldenStyle.h"
#include "gui/editors/graph/GraphViewFixtures.h"
#include "gui/editors/graph/YGraphView.h"

// A real X11 window at (kLeft, kTop), 400 x 300, whose graph editor fills it with an envelope view
// of five points, painted in the golden style and on the screen, the pointer out of its way.
class X11EnvelopeWindow : public X11StyledTest<GraphGoldenStyle> {
 protected:
  using GraphView = YGraphEditor::GraphView;
  static constexpr int kLeft = 120;
  static constexpr int kTop = 90;

  // The points can be changed by shape before the editor first maps them.
  void OpenWindow(const char* name, const std::function<void(YEnvelope&)>& shape = {}) {
    window = std::make_unique<YControl>(desktop, YString::Literal(name));
    KeepHandPlaced(window.get());
    window->SetSize({400, 300});
    ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
    editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
    view.OwnColor = 0xFFFFFFFF;
    AddFivePoints(Envelope());
    if (shape) shape(Envelope());
    editor->AddGraph(view, true);
    window->LayoutWindow();
    editor->Place({0, 0}, window->GetSize());
    editor->UpdatePlacementTree();
    view.UpdateMapping(*editor);
    window->ShowWindow();
    window->SetFlag(flags::kActive, true);
    input.MovePointer(1270, 1010);
    ASSERT_TRUE(ShowsUp(*window));
  }
  // The editor lets go of the view as it goes.
  void CloseWindow() {
    window.reset();
    DrainGuiQueue();
  }
  void TearDown() override {
    CloseWindow();
    X11StyledTest::TearDown();
  }
  YEnvelope& Envelope() { return *view.GetEnvelope(); }

  std::unique_ptr<YControl> window;
  YGraphEditor* editor = nullptr;
  GraphView view;
};
