#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

#include "dsp/samples/YSampleBuffer.h"
#include "gui/editors/graph/BusyRenderPool.h"
#include "gui/editors/graph/GraphGoldenTest.h"
#include "gui/editors/graph/YSampleWaveformElement.h"
#include "tests/gui/controls/display/DisplayFixtures.h"

namespace {

// A stereo sample: a 5 Hz sine on the left, a rising and falling 13 Hz one on the right.
void FillStereo(YSampleBuffer& sample, std::int32_t frames, double rate) {
  sample.Allocate(2, frames);
  sample.SetSampleRate(rate);
  for (std::int32_t i = 0; i < frames; ++i) {
    const double t = double(i) / rate;
    sample.GetChannel(0)[i] = float(0.8 * std::sin(2.0 * M_PI * 5.0 * t));
    sample.GetChannel(1)[i] = float(0.5 * std::sin(M_PI * double(i) / frames) * std::sin(2.0 * M_PI * 13.0 * t));
  }
}

// The pixels of the picture that are not transparent.
std::int32_t DrawnPixels(const YBitmap& picture) {
  std::int32_t count = 0;
  for (std::int32_t y = 0; y < picture.GetHeight(); ++y)
    for (std::int32_t x = 0; x < picture.GetWidth(); ++x) count += (picture.GetPixel(x, y) >> 24) != 0 ? 1 : 0;
  return count;
}

TEST(SampleWaveformElement, LengthIsSecondsWithMillisecondsRounded) {
  struct Case {
    std::int32_t frames;
    double rate;
    const char* text;
  };
  for (const Case& c : {Case{48000, 48000.0, "1.000"}, Case{1, 44100.0, "0.000"}, Case{28800000, 48000.0, "600.000"},
                        Case{120000, 48000.0, "2.500"}, Case{1000, 0.0, "0.000"}})
    EXPECT_EQ(Printable(YSampleWaveformElement::FormatLength(c.frames, c.rate)), c.text) << c.frames << " at " << c.rate;
}

// A tenth of a second of the stereo sample in a 400 x 300 editor.
class SampleWaveform : public GraphEditorTest {
 protected:
  void SetUp() override {
    GraphEditorTest::SetUp();
    editor = MakeEditor();
    FillStereo(*sample, 4800, 48000.0);
    wave.SetSample(sample);
    editor->AddGraph(wave, false);
  }
  void TearDown() override {
    // The editor goes with the window, before the element.
    editor->RemoveElement(wave);
    wave.Owner = nullptr;
    GraphEditorTest::TearDown();
  }
  // A paint, and the picture its render made handed over on the GUI queue.
  void PaintAndDeliver() {
    editor->Paint(drawer);
    wave.WaitForRender();
    DrainGuiQueue();
  }
  YGraphEditor* editor = nullptr;
  std::shared_ptr<YSampleBuffer> sample = std::make_shared<YSampleBuffer>();
  YSampleWaveformElement wave;
  RecordingDrawer drawer;
};

TEST_F(SampleWaveform, RendersOnceUntilTheViewChangesAndKeepsThePlotSize) {
  PaintAndDeliver();
  editor->Paint(drawer);
  EXPECT_EQ(wave.RenderCount, 1);
  const YRect& plot = editor->PlotRect;
  EXPECT_EQ(wave.Picture.GetWidth(), plot.right - plot.left + 1);
  EXPECT_EQ(wave.Picture.GetHeight(), plot.bottom - plot.top + 1);
  EXPECT_GT(DrawnPixels(wave.Picture), 0);
  editor->ZoomInAt(PlotPoint(*editor, 0.5, 0.5), 1);
  PaintAndDeliver();
  EXPECT_EQ(wave.RenderCount, 2);
  EXPECT_EQ(wave.Opacity, 0.75f);
}

using SampleWaveformThreads = SampleWaveform;

// With every worker busy a paint still returns at once, showing the picture it has; the new one
// arrives through the GUI queue. A picture of a sample let go of meanwhile never shows.
TEST_F(SampleWaveformThreads, APaintQueuesItsRenderAndNeverWaitsForIt) {
  {
    BusyRenderPool busy;
    editor->Paint(drawer);
    EXPECT_TRUE(wave.IsRendering());
    EXPECT_EQ(wave.Picture.GetWidth(), 0) << "nothing rendered yet";
    busy.Release();
  }
  wave.WaitForRender();
  EXPECT_EQ(wave.Picture.GetWidth(), 0) << "handed over on the GUI thread only";
  DrainGuiQueue();
  EXPECT_EQ(wave.Picture.GetWidth(), editor->PlotRect.right - editor->PlotRect.left + 1);
  EXPECT_GT(DrawnPixels(wave.Picture), 0);

  editor->ZoomInAt(PlotPoint(*editor, 0.5, 0.5), 1);
  editor->Paint(drawer);
  wave.WaitForRender();
  wave.SetSample(nullptr);
  DrainGuiQueue();
  EXPECT_EQ(wave.Picture.GetWidth(), 0) << "the old sample's picture is dropped";
  EXPECT_EQ(wave.RenderCount, 2);
}

// A paint while a picture is on its way queues no render of its own; when that picture is of the
// sample let go of meanwhile, the owner is asked for another paint, which renders the new one.
TEST_F(SampleWaveformThreads, APaintThatQueuedNothingIsAskedForAgainWhenThePictureIsDropped) {
  FakeElementOwner owner;
  owner.plot = {0, 0, 199, 99};
  YSampleWaveformElement element;
  owner.Add(element);
  auto other = std::make_shared<YSampleBuffer>();
  FillStereo(*other, 2400, 48000.0);
  element.SetSample(sample);
  element.Paint(owner, drawer);
  element.WaitForRender();
  element.SetSample(other);
  element.Paint(owner, drawer);
  EXPECT_FALSE(element.IsRendering()) << "the first picture has not been handed over yet";
  const int before = owner.invalidations;
  DrainGuiQueue();
  EXPECT_EQ(element.Picture.GetWidth(), 0) << "the first sample's picture is dropped";
  EXPECT_GT(owner.invalidations, before);
  element.Paint(owner, drawer);
  element.WaitForRender();
  DrainGuiQueue();
  EXPECT_EQ(element.Picture.GetWidth(), 200);
  EXPECT_GT(DrawnPixels(element.Picture), 0);
  owner.RemoveElement(element);
  element.Owner = nullptr;
}

// With every worker held and a render of the element queued, letting go of the sample, rendering
// on the GUI thread and destroying the element all return at once. The render left behind keeps
// its sample until it has run, and touches nothing of the element (ASan, TSan).
TEST_F(SampleWaveformThreads, NothingOnTheGuiThreadWaitsForARenderOfThePool) {
  FakeElementOwner owner;
  owner.plot = {0, 0, 199, 99};
  auto element = std::make_unique<YSampleWaveformElement>();
  owner.Add(*element);
  auto first = std::make_shared<YSampleBuffer>();
  FillStereo(*first, 2400, 48000.0);
  const std::weak_ptr<YSampleBuffer> firstLeft = first;
  std::atomic<bool> returned{false};
  bool releasedAfterReturn = false;
  BusyRenderPool busy;
  // Releases the pool once the calls below returned, or after five seconds when they wait for it.
  std::thread release([&] {
    for (int i = 0; i < 5000 && !returned.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    releasedAfterReturn = returned.load();
    busy.Release();
  });
  element->SetSample(first);
  element->Paint(owner, drawer);
  EXPECT_TRUE(element->IsRendering());
  first.reset();
  element->SetSample(sample);
  element->Render(owner, drawer);
  EXPECT_EQ(element->Picture.GetWidth(), 200);
  EXPECT_GT(DrawnPixels(element->Picture), 0);
  EXPECT_FALSE(firstLeft.expired()) << "the queued render keeps its sample";
  element->SetSample(nullptr);
  owner.RemoveElement(*element);
  element->Owner = nullptr;
  element.reset();
  returned = true;
  release.join();
  EXPECT_TRUE(releasedAfterReturn) << "a call waited for the held pool";
  for (int i = 0; i < 5000 && !firstLeft.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(firstLeft.expired()) << "the render left behind lets go of its sample once it ran";
  DrainGuiQueue();
}

TEST_F(SampleWaveform, AChannelTheSampleLacksDrawsNothing) {
  for (std::int32_t channel : {0, 1, 2}) {
    wave.Channel = channel;
    wave.WaveFlags |= YSampleWaveformElement::kRenderAgain;
    wave.Render(*editor, drawer);
    EXPECT_EQ(wave.Picture.GetWidth() > 0, channel < 2) << channel;
  }
}

// The first half of the sample is silent, the second loud: only a view of the second half along
// the time axis draws, and with the vertical flag the time axis is the Y view.
TEST_F(SampleWaveform, TheVerticalFlagSwapsTheTimeAndAmplitudeViews) {
  sample->Allocate(1, 1000);
  for (std::int32_t i = 0; i < 1000; ++i) sample->GetChannel(0)[i] = i < 500 ? 0.5f : (i % 2 != 0 ? 0.9f : -0.9f);
  wave.SetSample(sample);
  const auto drawnWith = [&](bool vertical, double x0, double x1, double y0, double y1) {
    wave.WaveFlags = std::uint8_t(YSampleWaveformElement::kRenderAgain | (vertical ? YSampleWaveformElement::kVertical : 0));
    editor->X.ViewMin.Set(x0), editor->X.ViewMax.Set(x1), editor->Y.ViewMin.Set(y0), editor->Y.ViewMax.Set(y1);
    wave.Render(*editor, drawer);
    return DrawnPixels(wave.Picture);
  };
  // Amplitudes 0.6 … 1 (view 0.8 … 1): the flat 0.5 of the first half lies below them.
  EXPECT_EQ(drawnWith(false, 0.0, 0.45, 0.8, 1.0), 0);
  EXPECT_GT(drawnWith(false, 0.55, 1.0, 0.8, 1.0), 0);
  EXPECT_EQ(drawnWith(true, 0.8, 1.0, 0.0, 0.45), 0);
  EXPECT_GT(drawnWith(true, 0.8, 1.0, 0.55, 1.0), 0);
}

// A full-scale sine fills the Y view as far as the amplitude range gives: a range above 1 leaves the
// same room over its peaks and under its troughs.
TEST_F(SampleWaveform, TheAmplitudeRangeLeavesRoomOverAFullScaleCurve) {
  sample->Allocate(1, 4800);
  for (std::int32_t i = 0; i < 4800; ++i) sample->GetChannel(0)[i] = float(std::sin(2.0 * M_PI * i / 480.0));
  wave.SetSample(sample);
  for (const double range : {1.0, 1.25, 2.0}) {
    wave.AmplitudeRange = range;
    wave.WaveFlags |= YSampleWaveformElement::kRenderAgain;
    wave.Render(*editor, drawer);
    const YBitmap& picture = wave.Picture;
    std::int32_t top = picture.GetHeight(), bottom = -1;
    for (std::int32_t y = 0; y < picture.GetHeight(); ++y)
      for (std::int32_t x = 0; x < picture.GetWidth(); ++x)
        if ((picture.GetPixel(x, y) >> 24) != 0) top = std::min(top, y), bottom = std::max(bottom, y);
    const double room = (1.0 - 1.0 / range) / 2.0 * picture.GetHeight();
    EXPECT_NEAR(top, room, 1.5) << range;
    EXPECT_NEAR(picture.GetHeight() - 1 - bottom, room, 1.5) << range;
  }
}

using SampleWaveformGolden = GraphGoldenTest;

TEST_F(SampleWaveformGolden, StereoSampleWithItsLength) {
  std::unique_ptr<YControl> window = MakeGoldenWindow("WaveformGolden", {400, 240});
  ASSERT_NE(window, nullptr);
  auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
  editor->Y.Range = {-1, 1};
  std::shared_ptr<YSampleBuffer> sample = std::make_shared<YSampleBuffer>();
  FillStereo(*sample, 24000, 48000.0);
  YSampleWaveformElement wave;
  wave.SetSample(sample);
  wave.WaveFlags |= YSampleWaveformElement::kPrintLength;
  editor->AddGraph(wave, false);
  // The first picture's render is handed over before the one compared.
  YBitmap first;
  window->LayoutWindow();
  editor->Place({0, 0}, window->GetSize());
  editor->UpdatePlacementTree();
  ASSERT_TRUE(system->TakeScreenshot(*window, first));
  wave.WaitForRender();
  DrainGuiQueue();
  ExpectFilledWindowMatchesGolden(*window, "sample_waveform_stereo");
  editor->RemoveElement(wave);
}

}  // namespace
