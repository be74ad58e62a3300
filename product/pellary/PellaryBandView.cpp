/*
 * Connects a graph editor's band layer to the module's response view. Input enters through
 * PointLayer::OnEvent; the layer's callbacks lead to MarkChanged, which refreshes the band and
 * tells the host, and to Fire, which raises the module layer's matching event. The edited band and
 * the width-drag flag live in the view's own fields, and PublishListening copies them to the
 * response view under its lock. The constructor registers the displays and the client slot last,
 * once the graph is set up; the destructor withdraws both before it deletes the graph.
 */
#include "product/pellary/PellaryBandView.h"

#include <cmath>

#include "analyzer/axes/ValueTextFormatters.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/editors/equalizer/LogFrequencyText.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "product/pellary/PellaryPlugin.h"

namespace {

// The band view's part of the response view's displays: a redesign repaints its graph.
class BandViewDisplays final : public PellaryViewDisplays {
 public:
  explicit BandViewDisplays(YGraphEditor& editor) : graph(editor) {}
  void Repaint() override { graph.InvalidateLayerArea(); }

 private:
  YGraphEditor& graph;
};

}  // namespace

namespace {

// What the graph shows, its scales, and how its bands are edited: the band layer's own lines and
// the band menu's.
YString BandViewHelp(YEqBandLayer& layer) {
  YString help = StartFormat(
                     "<name>Bands</name> shows the dynamic equalizer: the spectrum of the sound, the response of "
                     "both channels and of each band that is on, a node for each band and, for a dynamic band, a "
                     "bar from its node to the gain it applies now.<p>Range: <range>20 Hz</range> to <range>20 "
                     "kHz</range> from left to right, <range>{0} dB</range> to <range>+{1} dB</range> from bottom "
                     "to top.")
                     .ArgInt(std::lround(PellaryResponseView::MinGain))
                     .ArgInt(std::lround(PellaryResponseView::MaxGain))
                     .GetResult();
  // The layer writes its own help items into this temporary node, so the text follows what the
  // layer reports.
  YXMLItem node(YString::Literal("help"));
  layer.ExportHelp(node);
  help.Append(ControlHelpItemList(node));
  help.Append(YString::Literal(
      "<p><control>Right mouse button</control> on a band opens its menu: its filter type, <control>Enabled"
      "</control> and <control>Reset to defaults</control>."));
  return help;
}

}  // namespace

bool PellaryBandView::PointLayer::OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) {
  // The base class runs first because the layer keeps editedBand and widthDragFlag through
  // pointers set in the constructor; publishing earlier would pass on the state before this event.
  // Publishing happens even when the event was not used.
  const bool used = YEqBandLayer::OnEvent(owner, event);
  view.PublishListening();
  return used;
}

PellaryBandView::GainAxis::GainAxis() {
  constexpr double low = PellaryResponseView::MinGain, high = PellaryResponseView::MaxGain;
  // Repeated addition can leave the last gain a hair above the top, so the small tolerance keeps
  // the mark at MaxGain. Marks are placed as fractions of the range: 0 at MinGain, 1 at MaxGain.
  for (double gain = low; gain <= high + 1e-9; gain += PellaryResponseView::GainStep) {
    const YString text = StartFormat("{0} dB").ArgInt(static_cast<std::int64_t>(std::lround(gain))).GetResult();
    AddMark((gain - low) / (high - low), YCaptionRef(text, YCaption::kSingleLineCentred), 0);
  }
}

// A client slot outside 0 … ClientCount - 1 falls back to slot 0.
PellaryBandView::PellaryBandView(PellaryPlugin& owner, YControl& parent, std::int32_t clientSlot)
    : module(owner),
      response(owner.bandSet),
      access(owner.bandSet.GetBandList()),
      layer(*this),
      menu(owner.bandSet.GetBandList(), owner.bandSet.Lock),
      slot(clientSlot < 0 || clientSlot >= PellaryResponseView::ClientCount ? 0 : clientSlot) {
  graph = new YGraphEditor(&parent, YString::Literal("Bands"));
  // The band list's x is log10 Hz and y dB: labels, read-out and hints in those units.
  graph->X.Axis = &frequencyAxis;
  graph->Y.Axis = &gainScale;
  // A line at each labelled gain and at the axis' round frequencies, nothing between.
  graph->X.Subdivisions = 1;
  graph->Y.Subdivisions = 1;
  // Positions arrive as log10 Hz, so 1000 Hz comes in as 3.
  graph->X.SetFormat([](const YGraphEditor&, double logHertz) { return LogFrequencyToText(logHertz); });
  graph->Y.SetFormat([](const YGraphEditor&, double gain) {
    YString text;
    DecibelValueText(text, nullptr, gain);
    return text;
  });
  layer.SetBandAccess(&access);
  layer.DataLock = response.Lock;
  layer.EditedBandIndex = &editedBand;
  layer.ListenFlag = &widthDragFlag;
  // Flags and radius are read from the module's layer once, here; nothing in this class copies
  // them again.
  layer.HandleFlags = response.Layer.DisplayFlags;
  layer.BehaviourFlags = response.Layer.BehaviourFlags;
  layer.PointRadius = response.Layer.MarkerHalfWidth;
  graph->AddGraph(layer, true);
  graph->SetHelpText(BandViewHelp(layer));
  using Layer = PellaryBandLayer;
  using Args = YEqBandEventArgs;
  using DragArgs = YEqBandDragArgs;
  layer.OnBandSelected.AddHandler(this, &PellaryBandView::Forward<Args, &Layer::SelectionChanged>);
  layer.OnBandClicked.AddHandler(this, &PellaryBandView::Forward<Args, &Layer::BandPressed>);
  layer.OnBandContextClick.AddHandler(this, &PellaryBandView::OnContextClick);
  // The true argument makes Forward call MarkChanged before Fire, so handlers of the module's
  // event find the processing values already refreshed. The selection, press and drag-start events
  // are passed on without it.
  layer.OnBandChanged.AddHandler(this, &PellaryBandView::Forward<Args, &Layer::BandChanged, true>);
  layer.OnBandEnabledChanged.AddHandler(this, &PellaryBandView::Forward<Args, &Layer::BandToggled, true>);
  layer.OnBandDragStarted.AddHandler(this, &PellaryBandView::Forward<DragArgs, &Layer::BandDragStarted>);
  layer.OnWidthDragStarted.AddHandler(this, &PellaryBandView::Forward<DragArgs, &Layer::WidthDragStarted>);
  layer.OnDynamicGainDragStarted.AddHandler(this, &PellaryBandView::Forward<DragArgs, &Layer::DepthDragStarted>);
  // Menu edits do not come through the layer's events, so this repeats by hand what Forward does
  // with marks: refresh first, then the event.
  menu.Changed = [this](std::int32_t band) {
    MarkChanged(band);
    Fire(response.Layer.BandChanged, band);
  };
  displays = std::make_unique<BandViewDisplays>(*graph);
  response.AddDisplays(*displays);
  {
    YLocker locker(response.Lock);
    response.Clients[slot] = this;
  }
}

PellaryBandView::~PellaryBandView() {
  // The displays hold a reference to the graph, so they leave the set before the graph is deleted;
  // a later redesign would otherwise repaint a dead object.
  response.RemoveDisplays(*displays);
  {
    YLocker locker(response.Lock);
    // A view created later on the same slot has replaced this pointer, and its registration must
    // survive.
    if (response.Clients[slot] == this) response.Clients[slot] = nullptr;
    response.EditedBand = -1;
    response.WidthDragged = false;
  }
  NotifyDestroyed();
  // The layer outlives the graph editor, which only unlinks it.
  delete graph;
}

void PellaryBandView::AttachResponse(PellaryResponseView&, double) { graph->Invalidate(); }

void PellaryBandView::RefreshResponse() {
  // A redesign repaints through the view's displays; the points move only with an edit, which
  // repaints through the layer.
}

// Compares before writing, so only a real change asks for a redesign: going from band -1 to band 2
// sets Changed, while further moves with band 2 and the same drag flag do not.
void PellaryBandView::PublishListening() {
  const bool dragged = widthDragFlag != 0;
  bool moved = false;
  {
    YLocker locker(response.Lock);
    moved = response.EditedBand != editedBand || response.WidthDragged != dragged;
    response.EditedBand = editedBand;
    response.WidthDragged = dragged;
  }
  if (moved) response.Changed.store(true);
}

// The processing values are refreshed under the lock before Changed is set, so a design step that
// sees the flag finds the new values. An index outside the list skips the refresh and the host
// parameters but still marks the filters and repaints.
void PellaryBandView::MarkChanged(std::int32_t band) {
  {
    YLocker locker(response.Lock);
    PellaryBandList& list = response.GetBandList();
    if (band >= 0 && band < list.Bands.GetCount()) list.Bands[band]->RefreshProcessingValues();
  }
  response.Changed.store(true);
  // The band's host parameters are views of its fields: a host hears of the edit as it does of a
  // knob's, each parameter whose value moved once.
  YOwnedPointerArray<PellaryBandParameterSet>& sets = module.bandSet.bandParameters.Sets;
  // The parameter sets are a list apart from the bands, so the index is checked against their own
  // count. The loop runs after the lock above is released, so this function does not hold it while
  // handlers run.
  if (band >= 0 && band < sets.GetCount()) {
    PellaryBandParameterSet& set = *sets[band];
    for (std::int32_t i = 0; i < PellaryBandParameterSet::Count; ++i) {
      YParameterRecord record;
      record.parameter = &set.GetParameter(i);
      record.parameter->FireUserEdit(record);
    }
  }
  graph->Invalidate();
}

void PellaryBandView::Fire(PellaryBandLayer::Event& event, std::int32_t band) {
  PellaryBandLayer::BandRecord record;
  // The sender is the module's layer, not this view's, so handlers see the same source whichever
  // graph was edited. The record lives on the stack and must not be kept after the call.
  record.layer = &response.Layer;
  record.band = band;
  event.ExecuteImmediately(record);
}

// The module's event goes out before the menu opens; an edit made in the menu then comes back
// through menu.Changed.
std::int32_t PellaryBandView::OnContextClick(YEqBandEventArgs& args) {
  Fire(response.Layer.BandMenuRequested, args.band);
  menu.OpenFor(*graph, args.band);
  return 0;
}
