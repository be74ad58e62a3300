#include "gui/editors/graph/YGraphExpressionWindow.h"

#include "foundation/system/Guard.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/editors/graph/GraphExpression.h"
#include "gui/editors/graph/GraphExpressionHelp.h"
#include "values/YIntValue.h"

YGraphExpressionWindow::YGraphExpressionWindow(YControl* parent, YGraphEditor::GraphView& view)
    : YEditorDialog(parent, YString::Literal("GraphExpression"), YString::Literal("Expression evaluator"), YString(),
                    true, nullptr, false, kTextEntry, false),
      view(view) {
  auto* count = new YIntValue(Count);
  count->Min = 2;
  count->Max = 256;
  countKnob = AddLabeledEditor(YCaptionRef("Number of points", YCaption::kSingleLineCentred), YString::Literal("Count"),
                               count, true);
  if (countKnob != nullptr) countKnob->Events().Changed.AddHandler(this, &YGraphExpressionWindow::Generate);
  Events().Changed.AddHandler(this, &YGraphExpressionWindow::Generate);
  // F1 anywhere in the window, the formula's line included, tells how formulas are written.
  SetHelpText(GraphExpressionHelp());
  if (YEdit* edit = GetEditor()) edit->SetFlag(flags::kUseParentHelp, true);
}

void YGraphExpressionWindow::Generate() {
  // Text still being typed does not parse: the points stay as they were.
  Guarded("YGraphExpressionWindow::Generate",
          [&] { GenerateFromExpression(view, GetEditor() != nullptr ? GetEditor()->GetText() : YString(), Count); });
}

