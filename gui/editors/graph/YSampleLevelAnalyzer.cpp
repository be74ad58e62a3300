#include "gui/editors/graph/YSampleLevelAnalyzer.h"

#include "files/selector/SystemFileDialog.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/editors/graph/EnvelopeWindowParts.h"
#include "gui/editors/graph/SampleLevels.h"
#include "values/YTimeValue.h"

namespace {

constexpr const char* kTitle = "Convert audio level into graph";

// Start's label right of its line and End's left of it, inside the analysed part: a mark at the
// plot's edge (the file's start or end) keeps its label whole.
void SetUpMark(YVerticalMarker& mark, const char* name, double* value, std::int8_t labelSide) {
  mark.Label = Text(name);
  mark.LabelSide = labelSide;
  mark.OwnColor = 0xFFFFFFFF;
  mark.Opacity = 0.9f;
  mark.Value = value;
  mark.XMinimum = mark.XMaximum = 0.0;
}

}  // namespace

YSampleLevelAnalyzer::YSampleLevelAnalyzer(YControl* parent, YGraphEditor::GraphView& view)
    // A window of its own under the desktop: inside the opener's tree the opener would lay it out
    // and take its input.
    : YControl(YDesktop::WindowContextOf(parent), Text("SampleLevelAnalyzer")), target(view) {
  LoadSample = [](YControl* owner, YSampleBuffer& into) {
    return LoadAudioFileDialog(owner, into, Text(kTitle), Text("SampleLevelAnalyzerLoad"), nullptr, YString());
  };
  CreateTopLevelWindow(parent != nullptr && !parent->IsDesktop() ? parent->GetWindow() : nullptr, Text(kTitle), false, {},
                       {}, false);
  SetCaptionType(kNormalCaption);
  AddCloseButton();

  auto* top = new YSideLayout(this, YSideLayout::kTop);
  loadButton = new YButton(this, Text("File"), YCaptionRef(Text("Load file"), YCaption::kSingleLineCentred), this,
                           &YSampleLevelAnalyzer::OnLoadFile);
  loadButton->SetHelpText(Text("<name>Load file</name> button lets you select an audio file to analyse."));
  top->AddControl(*loadButton);
  // A time: the knob shows it with its unit ("10 ms") and takes typed milliseconds.
  auto* detail = new YTimeValue(Detail, 0.0001, 1.0, YTimeValue::Curve::Linear);
  detail->Inc = 0.000249975;
  detail->MaxInc = 0.00249975;
  detail->Default = 0.01;
  detailKnob = AddLabeledEditor(YCaptionRef(Text("Detail"), YCaption::kSingleLineCentred), Text("value"), detail, true);
  if (detailKnob != nullptr) {
    detailKnob->Events().Changed.AddHandler(this, &YSampleLevelAnalyzer::Analyse);
    detailKnob->SetHelpText(Text(
        "<name>Detail</name> controls how the time interval represented by one point. Lower this value to create more "
        "points hence more accurate curve at the expense of higher CPU requirements when using the graph. Too many "
        "points may also produce too erratic results. Increase this value to get a smoother graph."));
  }

  SetUpMark(startMark, "Start", &Start, 1);
  SetUpMark(endMark, "End", &End, -1);
  startMark.Changed.AddHandler(this, &YSampleLevelAnalyzer::Analyse);
  endMark.Changed.AddHandler(this, &YSampleLevelAnalyzer::Analyse);
  axisX.SetTime(0.0, 0.0, 0.1, YGraphAxis::kNoEnd);
  axisY.SetPercent(0, 100, 20);

  graph = new YGraphEditor(this, Text("Sample"));
  graph->SetCaption(Text("Sample"), kSmallCaption);
  graph->SetVisible(false);
  graph->AddGraph(startMark, false);
  graph->AddGraph(endMark, false);
  graph->AddGraph(waveform, false);
  graph->SetMinimalClientSize({250, 150});
  graph->X.SetFormat(&YGraphEditor::FormatSecondsAsMilliseconds);
  graph->X.AxisOverride = &axisX;
  graph->Y.AxisOverride = &axisY;
  graph->Y.Range = {-1.0, 1.0};
  graph->SetHelpText(Text("<name>Sample graph</name> shows the analyzed sample and contains a position marks which "
                          "control the portion of the audio to be analyzed."));
  SetClientControl(graph);
}

std::int32_t YSampleLevelAnalyzer::OnLoadFile(YControlEventArgs&) {
  // A render of the waveform may still read the old sample: the load fills a new one.
  waveform.SetSample(nullptr);
  sample = std::make_shared<YSampleBuffer>();
  Guarded(
      "YSampleLevelAnalyzer::OnLoadFile",
      [&] {
        if (!LoadSample || !LoadSample(this, *sample)) return;
        SampleName = sample->GetName();
        Analyse();
      },
      [&](const YException& failure) {
        ShowErrorBox(this, YCaptionRef(failure.GetMessage(), YCaption::kSingleLineCentred), YString());
      });
  // The graph shows what was loaded, and hides after a cancelled dialog.
  UpdateSampleView();
  return 0;
}

void YSampleLevelAnalyzer::Analyse() {
  // Points change under the envelope's exclusive lock; the change is told after it.
  AnalyseSampleLevels(target, *sample, Detail, Start, End);
}

void YSampleLevelAnalyzer::UpdateSampleView() {
  const bool loaded = sample->GetChannelCount() > 0 && sample->GetLength() > 0 && sample->GetSampleRate() > 0.0;
  graph->SetVisible(loaded);
  if (loaded) {
    waveform.SetSample(sample);
    graph->Invalidate();
    const double duration = double(sample->GetLength()) / sample->GetSampleRate();
    graph->X.Range = {0.0, duration};
    for (YVerticalMarker* mark : {&startMark, &endMark}) {
      mark->XMinimum = 0.0;
      mark->XMaximum = duration;
    }
    axisX.SetTime(0.0, duration, 0.1, YGraphAxis::kNoEnd);
    graph->UpdateLayout();
  } else {
    waveform.SetSample(nullptr);
  }
  ComputeMinimalSizes();
  RefreshLayout();
}

