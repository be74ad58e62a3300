/*
 * Runs a drag as a small state machine on the view's MouseListen flag. A press inside the graph
 * sets it through Listen, each move while it is set calls Listen again, and the release clears it.
 * Listen writes the frequency and width from which ComputeCurve designs a band-pass and sets
 * ProcessingDirty, so the design waits for the next snapshot; the release calls ComputeCurve
 * itself.
 */
#include "gui/editors/equalizer/YEqListenElement.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/ValueTexts.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/windows/YInputEvent.h"

void YEqListenElement::Paint(YDisplayElementOwner& owner, YDrawer&) {
  // With auto-listen a left drag on empty space listens instead of selecting.
  std::uint8_t& behaviour = view.BandLayer.BehaviourFlags;
  behaviour = view.AutoListen ? behaviour & ~YEqBandLayer::kRubberBandSelection
                              : behaviour | YEqBandLayer::kRubberBandSelection;
  if (view.MouseListen) {
    YString hint = FrequencyToText(view.ListenFrequency);
    hint.Append(u'\n');
    hint.Append(FrequencyToNoteCentsText(view.ListenFrequency));
    owner.SetHint(hint);
  }
}

void YEqListenElement::Listen(YDisplayElementOwner& owner, YPoint mouse) {
  view.MouseListen = true;
  const YRect plot = owner.GetPlotRect();
  double start = 0.0, end = 1.0;
  owner.GetHorizontalView(start, end);
  // At least one pixel, so a collapsed plot never divides by zero.
  const double width = std::max(plot.right - plot.left, 1);
  const double fx = std::clamp(start + (end - start) * (mouse.x - plot.left) / width, 0.0, 1.0);
  // Equal steps cover equal frequency ratios: fx = 0.5 gives 20·√1000, about 632 Hz.
  view.ListenFrequency = std::exp(std::log(20.0) + fx * std::log(1000.0));
  start = 0.0, end = 1.0;
  owner.GetVerticalView(start, end);
  const double height = std::max(plot.bottom - plot.top, 1);
  view.ListenWidth = std::clamp(start + (end - start) * (plot.bottom - mouse.y) / height, 0.0, 1.0);
  view.ProcessingDirty = true;
  owner.Invalidate();
}

bool YEqListenElement::OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) {
  const YPoint origin = owner.GetOrigin();
  const YPoint mouse{event.x - origin.x, event.y - origin.y};
  switch (event.type) {
    case YInputEvent::kLeftDown: {
      auto* graph = dynamic_cast<YGraphEditor*>(&owner);
      // On a graph the whole client area takes the press; Listen clamps a point beyond the axis to
      // its end.
      const YRect area = graph != nullptr ? graph->GetClientRect() : owner.GetPlotRect();
      const bool inside = mouse.x >= area.left && mouse.x <= area.right && mouse.y >= area.top && mouse.y <= area.bottom;
      if (!inside || !(view.AutoListen || (event.modifiers & YInputEvent::kShift) != 0)) return false;
      Listen(owner, mouse);
      return true;
    }
    case YInputEvent::kMouseMove:
      if (!view.MouseListen) return false;
      Listen(owner, mouse);
      return true;
    case YInputEvent::kLeftUp:
      if (!view.MouseListen) return false;
      // Cleared first: while the flag is set, ComputeCurve designs the listening band-pass in
      // place of the bands.
      view.MouseListen = false;
      view.ComputeCurve();
      owner.Invalidate();
      return true;
    default:
      return false;
  }
}
