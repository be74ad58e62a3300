#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/engine/YAnalyzerGraph.h"
#include "foundation/events/YTrackedObject.h"

class YDisplayElementOwner;
class YGraphEditor;
class YSpectrumAnalyzer;
class YSpectrumGraph;
struct YControlEventArgs;

// Ties a spectrum analyzer to one graph editor that shows it: the editor paints the analyzer's
// comparison spectrum and its ten channel curves, labels its axes the analyzer's way, shares the
// analyzer's zoom record, and before every paint has the analyzer's peak (the level the layers
// normalise by) recomputed from what it shows. One analyzer can be bound to several editors.
//
// Either side may go first. The analyzer tells the binding when it goes, and the binding then
// takes its graphs, axes and zoom record back out of the editor; the editor's going leaves the
// binding's graphs without an owner, after which the binding touches the editor no more. The
// binding's own end detaches it from both. GUI thread only.
class YAnalyzerGraphBinding final : public YTrackedObject, public YAnalyzerGraph {
 public:
  // What AttachGraphEditor does: the peak update before each paint, the graphs (AddGraphsTo),
  // then as the analyzer's display options ask: the frequency axis over log10 20 Hz … 20 kHz with
  // Hz texts (kShowsFrequencyAxis), level texts on the left (kShowsLevelsLeft) and on the right
  // (kShowsLevelsRight; its labels follow the view only with kRightLevelsFollowView); the shared
  // zoom record and RefreshGraphs.
  YAnalyzerGraphBinding(YSpectrumAnalyzer& analyzer, YGraphEditor& editor);
  ~YAnalyzerGraphBinding() override;
  YAnalyzerGraphBinding(const YAnalyzerGraphBinding&) = delete;
  YAnalyzerGraphBinding& operator=(const YAnalyzerGraphBinding&) = delete;

  // The analyzer's level ranges, scales and colours into its graphs again.
  void RefreshGraphs();
  // The analyzer's peak: the largest current value among the first curves of its enabled
  // channels, their second curves when it analyses two signals, the shown extra layers that
  // normalise by that peak, and the comparison while it is enabled; 0 when none counts. A value
  // that is not a number changes nothing.
  void UpdateDisplayPeak();

  // Both sides still there.
  bool IsBound() const { return analyzer != nullptr && EditorAlive(); }
  const std::vector<std::unique_ptr<YSpectrumGraph>>& GetGraphs() const { return graphs; }

  // YAnalyzerGraph: the editor's own side while it lives, neutral answers after.
  Rect GetPlotRect() const override;
  Range GetVisibleRangeX() const override;
  Range GetVisibleRangeY() const override;
  void SetLevelRange(std::int32_t side, double low, double high, const YGraphAxis& scale) override;
  void SetColors(std::uint32_t axisColor, std::uint32_t gridColor) override;
  void Invalidate() override;
  void InvalidateSpectra() override;
  void AnalyzerDestroyed() override;

 private:
  bool EditorAlive() const;
  // Adds the analyzer's graphs to the editor, each taking the data range: the comparison graph,
  // then the ten channel curves in their order.
  void AddGraphsTo(YGraphEditor& target);
  std::int32_t OnBeforePaint(YControlEventArgs&);
  // Out of the editor: the graphs, the axes and the zoom record that belong to the analyzer.
  void ReleaseEditor();

  YSpectrumAnalyzer* analyzer;
  YGraphEditor& editor;
  // The editor as its graphs know their owner, kept so that its going can be told without it.
  YDisplayElementOwner* const owner;
  std::vector<std::unique_ptr<YSpectrumGraph>> graphs;
};
