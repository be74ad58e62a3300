#pragma once

#include <cstdint>
#include <memory>

#include "analyzer/axes/YFrequencyAxis.h"
#include "analyzer/axes/YGraphAxis.h"
#include "foundation/events/YTrackedObject.h"
#include "gui/editors/equalizer/YEqBandLayer.h"
#include "product/pellary/PellaryBandAccess.h"
#include "product/pellary/PellaryBandLayer.h"
#include "product/pellary/PellaryResponseView.h"
#include "product/pellary/PellaryResponseClient.h"
#include "product/pellary/YEqBandMenu.h"

class PellaryPlugin;
class YControl;
class YGraphEditor;

// The module's bands in a graph editor of their own, as the module's editor shows them: the band
// layer edits the bands of the module's response view through a PellaryBandAccess and its events
// become the events of the module's PellaryBandLayer; a right click opens the band menu.
//
// While it lives it holds one of the response view's two client slots and has its own displays in
// the response view's set (so the analyzer is fed while the host shows the editor); its destructor
// takes both back, and only its own, before the graph editor goes, so the view must go before the
// parent control. The editor-open state is the host's: the view neither sets nor clears it. GUI
// thread. The audio thread only reads what the view writes under the module's band lock: the
// edited band and the width-drag flag are copied there after each input event, never written by
// the layer directly.
class PellaryBandView final : public YTrackedObject, public PellaryResponseClient {
 public:
  PellaryBandView(PellaryPlugin& module, YControl& parent, std::int32_t clientSlot = 0);
  ~PellaryBandView() override;
  PellaryBandView(const PellaryBandView&) = delete;
  PellaryBandView& operator=(const PellaryBandView&) = delete;

  YGraphEditor& GetGraph() { return *graph; }
  YEqBandLayer& GetLayer() { return layer; }
  YEqBandMenu& GetMenu() { return menu; }
  const PellaryViewDisplays& GetDisplays() const { return *displays; }

  // PellaryResponseClient: the band points need no response. Attaching repaints the graph; the
  // update step's refresh repaints nothing (the points move only with an edit).
  void AttachResponse(PellaryResponseView& view, double sampleRate) override;
  void RefreshResponse() override;

 private:
  class PointLayer final : public YEqBandLayer {
   public:
    explicit PointLayer(PellaryBandView& owner) : view(owner) {}
    bool OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) override;

   private:
    PellaryBandView& view;
  };

  // The layer's edited band and width-drag flag into the response view, under the band lock; a
  // change marks the filters for a redesign (listening switches the pass filters).
  void PublishListening();
  // A band's edit reaches the design (processing values refreshed, the filters marked changed)
  // and, through its host parameters, the host.
  void MarkChanged(std::int32_t band);
  void Fire(PellaryBandLayer::Event& event, std::int32_t band);
  // A layer event passed on as the module layer's event; with marks, the band's edit reaches
  // the design first.
  template <class Record, PellaryBandLayer::Event PellaryBandLayer::*Target, bool Marks = false>
  std::int32_t Forward(Record& args) {
    if (Marks) MarkChanged(args.band);
    Fire(response.Layer.*Target, args.band);
    return 0;
  }
  std::int32_t OnContextClick(YEqBandEventArgs& args);

  PellaryPlugin& module;
  PellaryResponseView& response;
  PellaryBandAccess access;
  PointLayer layer;
  YEqBandMenu menu;
  // The graph's axes: round frequencies over 20 Hz … 20 kHz in Hz and kHz, the gain every 6 dB.
  YFrequencyAxis frequencyAxis{20, 20000, true};
  // Every GainStep over MinGain … MaxGain, labelled "-6 dB": a readable grid, no finer marks.
  class GainAxis final : public YGraphAxis {
   public:
    GainAxis();
  };
  GainAxis gainScale;
  YGraphEditor* graph = nullptr;
  std::int32_t slot;
  std::int32_t editedBand = -1;
  std::uint8_t widthDragFlag = 0;
  // This view's displays in the response view's set: a redesign repaints its graph.
  std::unique_ptr<PellaryViewDisplays> displays;
};
