#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "gui/editors/graph/BusyRenderPool.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/YSampleLevelAnalyzer.h"
#include "tests/gui/editors/BuiltInStyleGolden.h"
#include "tests/support/RecordingDrawer.h"
#include "tests/support/GoldenImages.h"
#include "values/YValue.h"

// The level analyzer window: a loaded sample shows in its graph and becomes the view's envelope at
// once; the marks and the detail choose the part and the intervals; a cancelled load leaves it
// without a sample.
namespace sample_level_analyzer_test {
namespace {

class SampleLevelAnalyzerTest : public EnvelopeViewTest {
 protected:
  // Two seconds at 48 kHz, each 10 ms interval k at level (k % 10 + 1) / 10 in channel 0.
  static bool LoadTwoSeconds(YControl*, YSampleBuffer& sample) {
    sample.Allocate(2, 96000);
    sample.SetSampleRate(48000.0);
    sample.SetName(YString::Literal("/music/steps.wav"));
    for (std::int32_t i = 0; i < 96000; ++i) {
      const float level = float((i / 480) % 10 + 1) / 10.0f;
      sample.GetChannel(0)[i] = i % 2 == 0 ? level : -level;
      sample.GetChannel(1)[i] = 0.0f;
    }
    return true;
  }
  std::vector<double> Xs() {
    std::vector<double> xs;
    for (const YControlPoint* p : Envelope().Points) xs.push_back(p->X);
    return xs;
  }
};

TEST_F(SampleLevelAnalyzerTest, ALoadedFileBecomesTheEnvelopeAndFillsTheGraph) {
  Envelope().AddPoint(0.5, 0.5);
  YSampleLevelAnalyzer window(MakeWindow({200, 100}), *view);
  EXPECT_EQ(window.GetName(), YString::Literal("SampleLevelAnalyzer"));
  EXPECT_FALSE(window.GetGraph()->HasFlag(flags::kVisible)) << "hidden until a sample is loaded";
  ASSERT_NE(window.GetDetailKnob(), nullptr);
  window.LoadSample = &LoadTwoSeconds;
  YControlEventArgs args;
  window.OnLoadFile(args);

  EXPECT_TRUE(window.GetGraph()->HasFlag(flags::kVisible));
  EXPECT_EQ(window.SampleName, YString::Literal("/music/steps.wav"));
  EXPECT_EQ(window.GetGraph()->X.Range.maximum, 2.0);
  EXPECT_EQ(window.GetEndMark().XMaximum, 2.0);
  EXPECT_EQ(window.GetWaveform().Sample.get(), &window.GetSample());
  // Start 0 and end 1 s, 10 ms: 100 points stepping by a hundredth, the loudest at the top.
  const std::vector<double> xs = Xs();
  ASSERT_EQ(xs.size(), 100u);
  for (std::size_t k = 0; k < xs.size(); ++k) {
    EXPECT_NEAR(xs[k], double(k) / 100.0, 1e-12) << k;
    EXPECT_NEAR(Envelope().GetPoint(std::int32_t(k)).Y, double(k % 10 + 1) / 10.0, 1e-6) << k;
  }
  EXPECT_GT(changes.count, 0) << "the change is told";
}

TEST_F(SampleLevelAnalyzerTest, TheMarksAndTheDetailRebuildTheCurve) {
  YSampleLevelAnalyzer window(MakeWindow({200, 100}), *view);
  window.LoadSample = &LoadTwoSeconds;
  YControlEventArgs args;
  window.OnLoadFile(args);
  struct Case {
    double start, end, detail;
    std::size_t points;
  };
  // An end beyond the file stops at its last frame; a start after the end leaves no point; 0.1 ms
  // at 48 kHz rounds to intervals of 5 samples.
  for (const Case& c : {Case{0.5, 1.5, 0.01, 100}, Case{0.0, 5.0, 0.1, 20}, Case{1.0, 0.5, 0.01, 0},
                        Case{0.0, 0.01, 0.0001, 96}}) {
    window.Start = c.start, window.End = c.end, window.Detail = c.detail;
    const std::int32_t told = changes.count;
    if (c.start > 0.75)
      window.GetStartMark().Changed.ExecuteImmediately(*std::make_unique<YValueMarkerChange>());
    else
      window.GetDetailKnob()->Events().Changed.Fire(args);
    EXPECT_EQ(Envelope().GetCount(), std::int32_t(c.points)) << c.start << " " << c.end;
    EXPECT_GT(changes.count, told);
  }
}

TEST_F(SampleLevelAnalyzerTest, ACancelledLoadLeavesTheWindowWithoutASample) {
  YSampleLevelAnalyzer window(MakeWindow({200, 100}), *view);
  window.LoadSample = &LoadTwoSeconds;
  YControlEventArgs args;
  window.OnLoadFile(args);
  ASSERT_EQ(Envelope().GetCount(), 100);
  window.LoadSample = [](YControl*, YSampleBuffer&) { return false; };
  window.OnLoadFile(args);
  EXPECT_EQ(window.GetSample().GetLength(), 0);
  EXPECT_FALSE(window.GetGraph()->HasFlag(flags::kVisible));
  EXPECT_EQ(window.GetWaveform().Sample, nullptr);
  EXPECT_EQ(Envelope().GetCount(), 100) << "the envelope keeps its last curve";
}

using SampleLevelAnalyzerThreads = SampleLevelAnalyzerTest;

// A window closed while the waveform's render waits for a worker goes at once; the render keeps the
// sample until it has read it.
TEST_F(SampleLevelAnalyzerThreads, AWindowClosedWhileItsWaveformRendersKeepsTheSampleUntilTheRenderEnds) {
  auto window = std::make_unique<YSampleLevelAnalyzer>(MakeWindow({400, 400}), *view);
  window->LoadSample = &LoadTwoSeconds;
  window->ComputeMinimalSizes();
  window->LayoutWindow();
  YControlEventArgs args;
  window->OnLoadFile(args);
  RecordingDrawer drawer;
  BusyRenderPool busy;
  window->GetWaveform().Paint(*window->GetGraph(), drawer);
  ASSERT_TRUE(window->GetWaveform().IsRendering());
  std::thread release([&busy] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    busy.Release();
  });
  window.reset();
  release.join();
}

// The window as users see it, in the built-in style with DejaVu Sans.
using SampleLevelAnalyzerGolden = BuiltInStyleGolden<SampleLevelAnalyzerTest>;

// Load file, the Detail knob with its label and its time in milliseconds, and the sample between
// its marks, whose labels stay whole inside the plot with the marks at its edges.
TEST_F(SampleLevelAnalyzerGolden, ALoadedSampleBetweenMarksAtItsEdges) {
  YSampleLevelAnalyzer window(MakeWindow({400, 400}), *view);
  window.LoadSample = &LoadTwoSeconds;
  window.End = 2.0;
  window.ComputeMinimalSizes();
  window.LayoutWindow();
  window.ShowWindow();
  YControlEventArgs args;
  window.OnLoadFile(args);
  EXPECT_EQ(Printable(window.GetDetailKnob()->GetValue()->GetFormattedText()), "10 ms");
  YBitmap shot;
  // The waveform's render, queued by the first paint, is handed over before the one compared.
  ASSERT_TRUE(system->TakeScreenshot(window, shot));
  window.GetWaveform().WaitForRender();
  DrainGuiQueue();
  ASSERT_TRUE(system->TakeScreenshot(window, shot));
  const YRect& plot = window.GetGraph()->PlotRect;
  for (const YVerticalMarker* mark : {&window.GetStartMark(), &window.GetEndMark()}) {
    SCOPED_TRACE(Printable(mark->Label));
    EXPECT_GE(mark->LabelRect.left, plot.left);
    EXPECT_LE(mark->LabelRect.right, plot.right);
  }
  GoldenImages::ExpectMatchesGolden(shot, "sample_level_analyzer");
}

}  // namespace
}  // namespace sample_level_analyzer_test
