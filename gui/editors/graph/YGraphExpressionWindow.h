#pragma once

#include <cstdint>

#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/editors/graph/YGraphView.h"

class YKnob;
struct YControlEventArgs;

// "Expression evaluator": a formula of x and a number of points; the view's points follow the text
// at every keystroke and every change of the count. Text that does not parse (yet) changes nothing
// and shows nothing. GUI thread only.
class YGraphExpressionWindow : public YEditorDialog {
 public:
  YGraphExpressionWindow(YControl* parent, YGraphEditor::GraphView& view);
  void Generate();
  YKnob* GetCountKnob() const { return countKnob; }
  std::int32_t Count = 16;

 private:
  YGraphEditor::GraphView& view;
  YKnob* countKnob = nullptr;
};
