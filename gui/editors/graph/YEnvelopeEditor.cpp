/*
 * Shows one envelope in a graph inside a host panel and keeps the graph, its axes and the
 * control's change event in step with the envelope attached. When that envelope reports a change,
 * the handler repaints the graph and passes the event on to the control's own listeners. Switching
 * envelopes moves the handler and refreshes the axes, and presets are stored and restored through
 * the view.
 */
#include "gui/editors/graph/YEnvelopeEditor.h"

#include <cmath>

#include "foundation/threads/YLocker.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/editors/graph/EnvelopeWindowParts.h"
#include "gui/editors/graph/HoldsChild.h"


YEnvelopeEditor::YEnvelopeEditor(YControl* parent, const YString& name, YEnvelope* envelope, const YString& caption,
                                 std::int32_t minimumSize)
    : YControl(parent, name) {
  if (!caption.IsEmpty()) SetCaption(caption, kSmallCaption);
  graph = new YGraphEditor(this, YString::Literal("EnvelopeEditorGraph"));
  if (minimumSize > 0) graph->SetMinimalClientSize({minimumSize, minimumSize});
  SetClientControl(graph);
  SetEnvelope(envelope);
  graph->AddGraph(view, true);
  YPresetsBarRequest request;
  request.kind = YString::Literal("yenvelope");
  presets = GetPresetsBarService().Attach(*this, *this, std::move(request));
}

// The presets bar was attached with this control as its source, so it goes first. The envelope is
// not owned and may live on, so the handler has to come off it.
YEnvelopeEditor::~YEnvelopeEditor() {
  presets.reset();
  if (attached != nullptr) attached->OnChange.RemoveHandlersOf(this);
  if (HoldsChild(*this, graph)) graph->RemoveElement(view);
}

void YEnvelopeEditor::SetEnvelope(YEnvelope* envelope) {
  // The flag lets the constructor's first call through when it passes null: attached is null
  // already, and without the flag no own envelope would be made.
  if (shown && envelope == attached) return;
  shown = true;
  // The change forwarding moves with the envelope shown: edits of the old one no longer count. An
  // own envelope goes with its handlers when it is replaced.
  if (attached != nullptr) attached->OnChange.RemoveHandlersOf(this);
  attached = envelope;
  if (envelope != nullptr)
    view.AttachEnvelope(envelope);
  else
    view.CreateOwnEnvelope();
  // Asked of the view rather than taken from the parameter, so the view's own envelope gets the
  // handler too.
  view.GetEnvelope()->OnChange.AddHandler(this, &YEnvelopeEditor::OnEnvelopeChange);
  SetEnabled(envelope != nullptr);
  UpdateAxes();
  graph->Invalidate();
}

void YEnvelopeEditor::UpdateAxes() {
  if (attached == nullptr) {
    envelope_window_parts::SetPercentAxis(axisX, 0.0, 1.0);
    envelope_window_parts::SetPercentAxis(axisY, 0.0, 1.0);
    graph->X.AxisOverride = nullptr;
    graph->Y.AxisOverride = nullptr;
    return;
  }
  {
    YLocker locker = YLocker::Shared(attached->Lock);
    envelope_window_parts::SetPercentAxis(axisX, attached->MinX, attached->MaxX);
    envelope_window_parts::SetPercentAxis(axisY, attached->MinY, attached->MaxY);
  }
  graph->X.AxisOverride = &axisX;
  graph->Y.AxisOverride = &axisY;
}

void YEnvelopeEditor::OnEnvelopeChange(YEnvelopeChange&) {
  graph->Invalidate();
  ExecuteOnChange(*this);
}

std::int32_t YEnvelopeEditor::StorePreset(YXMLItem& node) { return view.StorePreset(node) ? 1 : 0; }

bool YEnvelopeEditor::RestorePreset(YXMLItem& node) { return view.RestorePreset(node); }

void YEnvelopeEditor::ReadPresetName(YXMLItem& node, YCaptionRef& caption) { view.ReadPresetName(node, caption, *this); }
