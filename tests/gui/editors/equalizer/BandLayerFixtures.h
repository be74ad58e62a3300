/*
 * Puts an equalizer band layer into a graph editor for tests and logs the events the layer raises.
 * Input hands mouse, wheel and touch events straight to the editor; the layer then changes its
 * bands and raises events, which the log turns into short texts that a test can compare as one
 * string. Pixel positions come from the layer's own mapping, so tests can aim relative to a band.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "gui/editors/equalizer/YEqBandLayer.h"
#include "gui/editors/graph/GraphEditorFixtures.h"

// Records the layer's events in order: "changed 2", "selected 0", "drag 1" and so on.
struct BandEventLog : YTrackedObject {
  explicit BandEventLog(YEqBandLayer& layer) {
    layer.OnBandSelected.AddHandler(this, &BandEventLog::Selected);
    layer.OnBandClicked.AddHandler(this, &BandEventLog::Clicked);
    layer.OnBandContextClick.AddHandler(this, &BandEventLog::Context);
    layer.OnBandChanged.AddHandler(this, &BandEventLog::Changed);
    layer.OnBandEnabledChanged.AddHandler(this, &BandEventLog::Enabled);
    layer.OnBandDragStarted.AddHandler(this, &BandEventLog::Drag);
    layer.OnWidthDragStarted.AddHandler(this, &BandEventLog::WidthDrag);
    layer.OnDynamicGainDragStarted.AddHandler(this, &BandEventLog::GainDrag);
  }
  // Stores the entry before running whileRaised, which still runs inside the event; a test can use
  // it to try what a handler may do, such as taking a lock.
  std::int32_t Write(const char* what, std::int32_t band) {
    entries.push_back(std::string(what) + " " + std::to_string(band));
    if (whileRaised) whileRaised();
    return 0;
  }
  std::int32_t Selected(YEqBandEventArgs& a) { return Write("selected", a.band); }
  std::int32_t Clicked(YEqBandEventArgs& a) { return Write("clicked", a.band); }
  std::int32_t Context(YEqBandEventArgs& a) { return Write("context", a.band); }
  std::int32_t Changed(YEqBandEventArgs& a) { return Write("changed", a.band); }
  std::int32_t Enabled(YEqBandEventArgs& a) { return Write("enabled", a.band); }
  std::int32_t Drag(YEqBandDragArgs& a) { return Write("drag", a.band); }
  std::int32_t WidthDrag(YEqBandDragArgs& a) { return Write("width drag", a.band); }
  std::int32_t GainDrag(YEqBandDragArgs& a) { return Write("gain drag", a.band); }
  std::string Text() const {
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + entry;
    return text;
  }
  std::vector<std::string> entries;
  std::function<void()> whileRaised;
};

// A band layer over the equalizer's ranges in a 400 × 300 graph editor.
class BandLayerTest : public GraphEditorTest {
 protected:
  void SetUp() override {
    GraphEditorTest::SetUp();
    // X is the base 10 logarithm of the frequency: the limits are those of 20 and 20000 Hz, three
    // decades apart. Y is in decibels.
    layer.Bands.MinX = 1.3010299956639813;
    layer.Bands.MaxX = 4.301029995663981;
    layer.Bands.MinY = -24;
    layer.Bands.MaxY = 24;
    editor = MakeEditor();
    editor->AddGraph(layer, true);
    Place(*editor, {400, 300});
  }
  void TearDown() override {
    // Clears the windows while the layer, a member of this fixture, still exists.
    windows.clear();
    GraphEditorTest::TearDown();
  }
  // The list holds the band through a pointer, so the returned reference stays good while more
  // bands are added.
  YEqBand& AddBand(double x, double y, std::int32_t type = 0, bool enabled = true) {
    YEqBand& band = layer.Bands.Add(std::make_unique<YEqBand>());
    band.X = x, band.Y = y, band.Type = type, band.Enabled = enabled;
    return band;
  }
  // Gives the band's present place, so it has to be called before a drag when the old point is
  // still needed.
  YPoint At(std::int32_t band) {
    YPoint p;
    EXPECT_TRUE(layer.BandPixel(band, false, p));
    return p;
  }
  std::int32_t Input(std::int32_t type, YPoint at, std::uint8_t modifiers = 0, std::int32_t wheel = 0,
                     std::int32_t slot = 0) {
    YInputEvent event = MakeInput(type, at.x, at.y, modifiers);
    event.wheelDelta = wheel;
    event.touchSlot = slot;
    event.target = editor;
    return editor->OnEvent(&event);
  }
  // Press at a, move to b, release at b.
  void Drag(YPoint a, YPoint b, std::uint8_t modifiers = 0) {
    // The press carries no modifiers, since Shift on a press changes the selection; they act on
    // the move and the release.
    Input(YInputEvent::kLeftDown, a, 0);
    Input(YInputEvent::kMouseMove, b, modifiers);
    Input(YInputEvent::kLeftUp, b, modifiers);
  }
  std::vector<std::string> Warps() const { return backend->LogEntries("warp"); }

  YEqBandLayer layer;
  YGraphEditor* editor = nullptr;
};
