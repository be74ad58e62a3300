#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "analyzer/axes/YGraphAxis.h"
#include "dsp/samples/YSampleBuffer.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/display/YValueMarker.h"
#include "gui/editors/graph/YGraphView.h"
#include "gui/editors/graph/YSampleWaveformElement.h"

class YButton;
class YKnob;
struct YControlEventArgs;

// "Convert audio level into graph": an audio file is loaded, the part between the Start and End
// marks analysed at intervals of Detail seconds, and the view's envelope replaced by the level
// curve at once, at every change of the file, the detail or a mark. Nothing is restored when it
// closes. The view must outlive the window. GUI thread only.
class YSampleLevelAnalyzer : public YControl {
 public:
  // Loads the file the user chose into the sample; false when nothing was loaded.
  using SampleLoader = std::function<bool(YControl* parent, YSampleBuffer& sample)>;

  YSampleLevelAnalyzer(YControl* parent, YGraphEditor::GraphView& view);

  std::int32_t OnLoadFile(YControlEventArgs& args);
  // The envelope from the part of the sample between the marks; nothing without a sample.
  void Analyse();
  // Shows the graph over the whole sample when one is loaded, hides it otherwise.
  void UpdateSampleView();

  YGraphEditor* GetGraph() const { return graph; }
  YButton* GetLoadButton() const { return loadButton; }
  YKnob* GetDetailKnob() const { return detailKnob; }
  const YSampleBuffer& GetSample() const { return *sample; }
  YSampleWaveformElement& GetWaveform() { return waveform; }
  YVerticalMarker& GetStartMark() { return startMark; }
  YVerticalMarker& GetEndMark() { return endMark; }

  // The file dialog: the framework's audio file window unless replaced.
  SampleLoader LoadSample;
  // Seconds.
  double Start = 0.0;
  double End = 1.0;
  double Detail = 0.01;
  YString SampleName;

 private:
  YGraphEditor::GraphView& target;
  // The elements are members: each leaves the graph as it goes, before the children are deleted.
  // The sample is shared with the waveform's render, which may still read it after the window went:
  // a load fills a new one.
  std::shared_ptr<YSampleBuffer> sample = std::make_shared<YSampleBuffer>();
  YSampleWaveformElement waveform;
  YGraphEditor* graph = nullptr;
  YButton* loadButton = nullptr;
  YKnob* detailKnob = nullptr;
  YVerticalMarker startMark;
  YVerticalMarker endMark;
  YGraphAxis axisX;
  YGraphAxis axisY;
};
