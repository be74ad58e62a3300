/*
 * Edits an envelope live in a top-level window: changes go into the caller's envelope at once, and
 * a copy taken at the start serves only to undo them on Cancel. The constructor takes that copy,
 * attaches the view and the change handler, builds the graph and then hooks up the buttons. Each
 * change the envelope reports, the restore by Cancel included, repaints the graph and goes on to
 * the window's listeners.
 */
#include "gui/editors/graph/YEnvelopeEditorWindow.h"

#include <cmath>

#include "foundation/threads/YLocker.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/editors/graph/EnvelopeWindowParts.h"
#include "gui/editors/graph/HoldsChild.h"
#include "gui/controls/standard/YButton.h"


YEnvelopeEditorWindow::YEnvelopeEditorWindow(YControl* parent, const YString& name, const YString& title,
                                             YEnvelope& edited, const YString& presetKind)
    // A window of its own under the desktop: inside the opener's tree its parent would cut it.
    : YControl(parent != nullptr ? YDesktop::Of(parent->GetModule()) : nullptr, name), envelope(edited) {
  CreateTopLevelWindow(parent != nullptr ? parent->GetWindow() : nullptr, title, false, {}, {}, false);
  SetCaptionType(kNormalCaption);
  {
    // One lock covers the copy and both ranges, so all three come from the same state of the
    // envelope.
    YLocker locker = YLocker::Shared(envelope.Lock);
    saved.Assign(envelope);
    envelope_window_parts::SetPercentAxis(axisX, envelope.MinX, envelope.MaxX);
    envelope_window_parts::SetPercentAxis(axisY, envelope.MinY, envelope.MaxY);
  }
  view.AttachEnvelope(&envelope);
  envelope.OnChange.AddHandler(this, &YEnvelopeEditorWindow::OnEnvelopeChange);
  graph = new YGraphEditor(this, YString::Literal("EnvelopeEditorGraph"));
  graph->SetHelpText(YString::Literal("<name>Graph editor</name> lets you edit the envelope graph."));
  graph->AddGraph(view, true);
  graph->SetMinimalClientSize({400, 400});
  graph->X.AxisOverride = &axisX;
  graph->Y.AxisOverride = &axisY;
  SetClientControl(graph);
  AddOkButton(0, nullptr);
  // The buttons are recognised by modal value, 1 for Ok and 2 for Cancel. The search runs before
  // the presets bar is attached, so it meets no button of the bar.
  for (YControl* child : GetChildren())
    if (auto* button = dynamic_cast<YButton*>(child)) {
      if (button->GetModalValue() == 2) {
        cancelButton = button;
        button->AddActionHandler(this, &YEnvelopeEditorWindow::OnCancel);
      } else if (button->GetModalValue() == 1) {
        button->AddActionHandler(this, &YEnvelopeEditorWindow::OnOk);
      }
    }
  YPresetsBarRequest request;
  request.kind = presetKind;
  presets = GetPresetsBarService().Attach(*this, *this, std::move(request));
}

// The envelope outlives the window, so a handler left on it would be called on a destroyed object.
YEnvelopeEditorWindow::~YEnvelopeEditorWindow() {
  presets.reset();
  envelope.OnChange.RemoveHandlersOf(this);
  if (OwnsGraph()) graph->RemoveElement(view);
}

bool YEnvelopeEditorWindow::OwnsGraph() const { return HoldsChild(*this, graph); }

// Nothing to store: the edits are in the envelope already.
std::int32_t YEnvelopeEditorWindow::OnOk(YControlEventArgs&) { return 0; }

std::int32_t YEnvelopeEditorWindow::OnCancel(YControlEventArgs&) {
  {
    // Assign and Update share one exclusive lock, so a reader that takes the lock never sees the
    // restored points before the update. The block ends before the change is told, so handlers run
    // without this lock.
    YLocker locker(envelope.Lock);
    envelope.Assign(saved);
    envelope.Update();
  }
  // Whoever listens to the envelope learns of the restore as of any other edit.
  view.NotifyChanged();
  return 0;
}

void YEnvelopeEditorWindow::OnEnvelopeChange(YEnvelopeChange&) {
  // The handler is registered before the graph is created, hence the test.
  if (graph != nullptr) graph->Invalidate();
  ExecuteOnChange(*this);
}

std::int32_t YEnvelopeEditorWindow::StorePreset(YXMLItem& node) { return view.StorePreset(node) ? 1 : 0; }

bool YEnvelopeEditorWindow::RestorePreset(YXMLItem& node) { return view.RestorePreset(node); }

void YEnvelopeEditorWindow::ReadPresetName(YXMLItem& node, YCaptionRef& caption) {
  view.ReadPresetName(node, caption, *this);
}
