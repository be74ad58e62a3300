#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "gui/editors/analysis/Sonogram.h"
#include "gui/editors/equalizer/EqShapeCurve.h"

class YGraphEditor;
class YEqShapeSource;
class YSpectrumAnalyzer;
class YSpectrumGraph;
class YSpectrumLayer;
struct YControlEventArgs;

// What an analyzer shows on a graph editor (a module's editor, or an analyzer display of the
// product editor): the sonogram behind, the analyzer's curve layers and its comparison over it,
// and in front a response curve of the module's equalizer when one is given. While it lives the
// graph is attached to the analyzer (which then makes its analysis and sets the graph's level
// ranges and colours); before every paint the visible layers read their spectra and the
// analyzer's peak, which the layers normalise by, follows them. Its destructor detaches the graph
// and takes the elements out of it, so it must go before the graph editor and the analyzer. GUI
// thread only.
class YAnalyzerView final : public YTrackedObject {
 public:
  YAnalyzerView(YSpectrumAnalyzer& analyzer, YGraphEditor& editor);
  ~YAnalyzerView() override;
  YAnalyzerView(const YAnalyzerView&) = delete;
  YAnalyzerView& operator=(const YAnalyzerView&) = delete;

  // The response curve drawn over the spectra: a snapshot source of the equalizer's response
  // (such as one of its response view's channel sources); null takes it away.
  void SetResponseSource(YEqShapeSource* source);
  EqShapeCurve& GetResponseCurve() { return response; }
  YSpectrumAnalyzer& GetAnalyzer() const { return analyzer; }
  Sonogram& GetSonogram() { return sonogram; }
  // Curve layers 0 … 9, then the comparison.
  YSpectrumGraph& GetCurve(std::int32_t index) { return *curves[static_cast<std::size_t>(index)]; }

  // The module's update tick: while the caller has live values of its own (such as a running
  // measurement) or the sonogram is on, every graph attached to the analyzer repaints. While the
  // analyzer runs, the tick reads its visible layers and the graphs repaint only when those show
  // something else than at the last tick (a settled spectrum, silence above all, paints nothing);
  // the paints take the layers as read here.
  static void UpdateGraphs(YSpectrumAnalyzer& analyzer, bool liveValues);
  // The analyzer's peak, which its layers may normalise by: the largest current value among the
  // first curves of its enabled channels, their second curves when it analyses two signals, the
  // shown extra layers that normalise by that peak, and the comparison while it is enabled; 0 when
  // none counts. A value that is not a number changes nothing.
  static void UpdateDisplayPeak(YSpectrumAnalyzer& analyzer);

 private:
  std::int32_t OnBeforePaint(YControlEventArgs&);
  // Reads the visible layers and the peak they normalise by; the signature of what they show.
  static std::uint64_t ReadLayers(YSpectrumAnalyzer& analyzer);

  YSpectrumAnalyzer& analyzer;
  YGraphEditor& editor;
  Sonogram sonogram;
  std::vector<YSpectrumLayer*> layers;
  std::vector<std::unique_ptr<YSpectrumGraph>> curves;
  EqShapeCurve response;
  bool responseShown = false;
};
