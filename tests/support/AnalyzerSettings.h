/*
 * Flattens analyzer settings into text lines, fills them with random values and compares two sets,
 * so tests can check that settings survive a transfer. AnalyzerSettings puts the lines in a fixed
 * order, which lets ExpectSameSettings compare them by position. The list varies in length with
 * the number of envelope points and with comparisonEnabled. A field is compared only if
 * AnalyzerSettings lists it; drawing it in RandomizeAnalyzerSettings is not enough.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analyzer/engine/SpectrumAnalyzerSettings.h"

// Every stored setting of an analyzer as "name=value" lines (doubles to 17 digits), so two
// analyzers compare as equal vectors and a difference prints the field.
namespace analyzer_settings_detail {
// 17 significant digits tell any two different doubles apart: 0.1 prints as 0.10000000000000001.
// The longest result, such as -1.7976931348623157e+308, has 24 characters and fits the buffer with
// room to spare.
inline std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}
// Flags, integers, floats and 32-bit colours all arrive as double, which holds each of them
// exactly, so no difference is lost on the way.
inline void Add(std::vector<std::string>& out, const std::string& name, double value) {
  out.push_back(name + "=" + Number(value));
}
// The count goes first, so envelopes of different length already differ there, before their points
// are listed.
inline void AddEnvelope(std::vector<std::string>& out, const std::string& name, const YEnvelope& envelope) {
  Add(out, name + ".count", envelope.GetCount());
  for (std::int32_t i = 0; i < envelope.GetCount(); ++i) {
    Add(out, name + ".x" + std::to_string(i), envelope.GetPoint(i).X);
    Add(out, name + ".y" + std::to_string(i), envelope.GetPoint(i).Y);
  }
}
inline void AddStyle(std::vector<std::string>& out, const std::string& name, const YSpectrumGraphStyle& style) {
  Add(out, name + ".Fill", style.Fill);
  Add(out, name + ".Line", style.Line);
  Add(out, name + ".LineWidth", style.LineWidth);
  Add(out, name + ".Peaks", style.Peaks);
  Add(out, name + ".ShowColorValues", style.ShowColorValues);
  Add(out, name + ".ShowColorValuesFill", style.ShowColorValuesFill);
  Add(out, name + ".Color0", style.Color0.ToARGB());
  Add(out, name + ".Color1", style.Color1.ToARGB());
}
}  // namespace analyzer_settings_detail

inline std::vector<std::string> AnalyzerSettings(const YSpectrumAnalyzerSettings& a) {
  using namespace analyzer_settings_detail;
  std::vector<std::string> out;
  const std::pair<const char*, double> plain[] = {
      {"enabled", a.enabled},
      {"source", a.source},
      {"slope", a.slope},
      {"gain", a.gain},
      {"deharmonize", a.deharmonize},
      {"decay", a.decay},
      {"channelMode", a.channelMode},
      {"normalize", a.normalize},
      {"normalizeAbove0", a.normalizeAbove0},
      {"freeze", a.freeze},
      {"superResolution", a.superResolution},
      {"viewType", a.viewType},
      {"alpha", a.alpha},
      {"averageLength", a.averageLength},
      {"smoothness", a.smoothness},
      {"minSmoothness", a.minSmoothness},
      {"timeResolution", a.timeResolution},
      {"peakDetection", a.peakDetection},
      {"peakDetectionThreshold", a.peakDetectionThreshold},
      {"maximizedSmoothing", a.maximizedSmoothing},
      {"logAveraging", a.logAveraging},
      {"enableWhenHidden", a.enableWhenHidden},
      {"usePeakMax", a.usePeakMax},
      {"rainbowEnabled", a.rainbowEnabled},
      {"rainbowAlpha", a.rainbowAlpha},
      {"zoom.MinX", a.zoom.MinX},
      {"zoom.MaxX", a.zoom.MaxX},
      {"zoom.MinY", a.zoom.MinY},
      {"zoom.MaxY", a.zoom.MaxY},
      {"zoom.LX", a.zoom.LX},
      {"zoom.LY", a.zoom.LY},
      {"resolutionDb", a.resolutionDb},
      {"fftSizePow", a.fftSizePow},
      {"overlapPow", a.overlapPow},
      {"windowType", a.windowType},
      {"axisColor", a.axisColor},
      {"gridColor", a.gridColor},
      {"prefilterDepth", a.prefilterDepth},
      {"comparisonEnabled", a.comparisonEnabled},
      {"sonogramEnabled", a.sonogramEnabled},
      {"sonogramAlpha", a.sonogramAlpha},
  };
  for (const auto& [name, value] : plain) Add(out, name, value);
  AddEnvelope(out, "smoothnessEnv", a.smoothnessEnvelope);
  AddEnvelope(out, "prefilter", a.prefilter);
  for (std::int32_t g = 0; g < 5; ++g) {
    Add(out, "curveEnabled" + std::to_string(g), a.curveEnabled[g]);
    AddStyle(out, "curveStyle" + std::to_string(g), a.curveStyles[g]);
  }
  // Comparison data is listed only while it is shown. Two analyzers that both have it switched off
  // count as equal even if their stored curves differ.
  if (a.comparisonEnabled) {
    AddStyle(out, "comparisonStyle", a.comparisonStyle);
    for (std::int32_t i = 0; i < YAnalysisLayout::kDisplayPoints; ++i) {
      Add(out, "comparison" + std::to_string(i), a.comparison[i]);
    }
  }
  for (std::int32_t i = 0; i < 5; ++i) Add(out, "levelColor" + std::to_string(i), a.levelColors[i]);
  return out;
}

// Settings a user can reach: every number inside the range the analyzer works with, at least one
// graph shown, envelopes of two or three points inside their ranges. A source is offered.
inline void RandomizeAnalyzerSettings(YSpectrumAnalyzerSettings& a, std::mt19937& random) {
  // The upper bound of a real draw is exclusive, while both bounds of the integer draw below can
  // occur, so integer(0, 5) has six outcomes.
  auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  auto integer = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto flag = [&integer] { return integer(0, 1) == 1; };
  auto color = [&random] { return static_cast<std::uint32_t>(random()); };
  // Added with OR so that flags already set remain. These flags are not among the lines
  // AnalyzerSettings lists.
  a.sourceFlags |= 0x04;
  a.enabled = flag();
  a.source = integer(0, 5);
  a.slope = uniform(-6.0, 6.0);
  a.gain = uniform(-20.0, 20.0);
  a.deharmonize = uniform(0.0, 1.0);
  a.decay = uniform(0.0, 1.0);
  a.channelMode = integer(0, 3);
  a.normalize = flag();
  a.normalizeAbove0 = flag();
  a.freeze = flag();
  a.superResolution = flag();
  a.viewType = integer(0, 2);
  a.alpha = static_cast<float>(uniform(0.0, 1.0));
  a.averageLength = uniform(0.01, 10.0);
  a.smoothness = uniform(0.0, 0.2);
  a.minSmoothness = uniform(0.0, 1.0);
  a.timeResolution = uniform(0.0, 1.0);
  a.peakDetection = uniform(0.0, 1.0);
  a.peakDetectionThreshold = uniform(-90.0, 0.0);
  a.maximizedSmoothing = flag();
  a.logAveraging = flag();
  a.enableWhenHidden = flag();
  a.usePeakMax = flag();
  a.rainbowEnabled = flag();
  a.rainbowAlpha = static_cast<float>(uniform(0.0, 1.0));
  // The lower edges stay below 0.5 and the upper ones start at 0.6, so the zoomed range is never
  // empty or reversed.
  a.zoom.MinX = uniform(0.0, 0.5);
  a.zoom.MaxX = uniform(0.6, 1.0);
  a.zoom.MinY = uniform(0.0, 0.5);
  a.zoom.MaxY = uniform(0.6, 1.0);
  a.zoom.LX = flag();
  a.zoom.LY = flag();
  a.resolutionDb = integer(-120, -20);
  a.fftSizePow = integer(8, 16);
  a.overlapPow = integer(0, 4);
  a.windowType = integer(0, 8);
  a.axisColor = color();
  a.gridColor = color();
  a.prefilterDepth = uniform(0.0, 2.0);
  // Pointers let the loop change the analyzer's own envelopes instead of copies.
  for (YEnvelope* envelope : {&a.smoothnessEnvelope, &a.prefilter}) {
    envelope->SetLine(uniform(envelope->MinY, envelope->MaxY), uniform(envelope->MinY, envelope->MaxY));
    if (flag()) {
      envelope->AddPoint(uniform(envelope->MinX, envelope->MaxX), uniform(envelope->MinY, envelope->MaxY));
      // The added point gets an X from anywhere in the range, so the points have to be put back in
      // order.
      envelope->SortPoints();
    }
  }
  bool any = false;
  for (std::int32_t g = 0; g < 5; ++g) {
    a.curveEnabled[g] = flag();
    any = any || a.curveEnabled[g];
    YSpectrumGraphStyle& style = a.curveStyles[g];
    style.Fill = static_cast<float>(uniform(0.0, 1.0));
    style.Line = static_cast<float>(uniform(0.0, 1.0));
    style.LineWidth = integer(1, 4);
    style.Peaks = flag();
    style.ShowColorValues = flag();
    style.ShowColorValuesFill = flag();
    style.Color0 = YColor::FromARGB(color());
    style.Color1 = YColor::FromARGB(color());
  }
  // All five flags come up false once in 32 draws on average; one graph is then switched on so
  // that something is shown.
  if (!any) a.curveEnabled[integer(0, 4)] = true;
  a.comparisonEnabled = flag();
  // Style and curve are drawn even when the comparison is off. Fields of this style not set here
  // keep the values they had.
  a.comparisonStyle.Fill = static_cast<float>(uniform(0.0, 1.0));
  a.comparisonStyle.LineWidth = integer(1, 4);
  for (float& value : a.comparison) value = static_cast<float>(uniform(0.0, 2.0));
  a.sonogramEnabled = flag();
  a.sonogramAlpha = static_cast<float>(uniform(0.0, 1.0));
  // Half of the time the level colours stay as they were, so unchanged ones are covered too.
  if (flag()) {
    for (std::uint32_t& level : a.levelColors) level = color();
  }
}

// Both hold the same stored settings; each differing field is reported.
inline void ExpectSameSettings(const YSpectrumAnalyzerSettings& actual, const YSpectrumAnalyzerSettings& expected) {
  const std::vector<std::string> a = AnalyzerSettings(actual);
  const std::vector<std::string> e = AnalyzerSettings(expected);
  // A failed size check returns from this function, which keeps the loop below from indexing past
  // the shorter list. The calling test goes on.
  ASSERT_EQ(a.size(), e.size()) << "the comparison is shown in one and not the other";
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], e[i]);
}
