#pragma once

#include <cstdint>

#include "analyzer/layers/SpectrumDisplaySettings.h"

class YAnalyzerChannel;
class YAnalyzerGraph;
class YSpectrumAnalyzerBase;

// One layer the analyzer draws on its graphs: what the analyzer's settings and styles say about it,
// and its display spectrum with the post-processing. The painting belongs to the GUI.
class YSpectrumLayer {
 public:
  static constexpr std::int32_t kPoints = 1024;
  // Flag bits.
  static constexpr std::uint8_t Shown = 0x02;
  static constexpr std::uint8_t FollowRangeX = 0x20;
  static constexpr std::uint8_t FollowRangeY = 0x40;

  YSpectrumLayer() = default;
  YSpectrumLayer(const YSpectrumLayer&) = delete;
  YSpectrumLayer& operator=(const YSpectrumLayer&) = delete;
  virtual ~YSpectrumLayer() = default;

  virtual void UpdateTransform(const YAnalyzerGraph& graph);
  virtual void PostProcess();
  virtual void Normalize();
  // Fills, prefilters and post-processes the spectrum; returns its maximum.
  virtual float Refresh();
  // spectrum = the layer's raw display spectrum: its channel's kind, or the comparison spectrum.
  virtual void FillSpectrum(float* spectrum);

  bool IsVisible() const { return (flags & Shown) != 0; }
  void SetVisible(bool on) { flags = on ? (flags | Shown) : (flags & ~Shown); }
  const float* GetSpectrum() const { return spectrum; }
  float* GetSpectrum() { return spectrum; }

  // Written by the analyzer.
  YSpectrumAnalyzerBase* owner = nullptr;
  YAnalyzerChannel* channel = nullptr;
  std::int32_t kind = 0;
  const float* comparison = nullptr;
  std::uint8_t flags = FollowRangeY;
  float opacity = 1.0f;
  float lineOpacity = 1.0f;
  std::int32_t lineWidth = 1;
  float fillOpacity = 1.0f;
  bool peaks = false;
  bool showColorValues = false;
  bool showColorValuesFill = false;
  std::int32_t stripIndex = -1;
  std::int32_t colorIndex = 0;
  std::uint32_t ownColor = 0;
  bool rainbow = false;
  float rainbowAlpha = 0.0f;
  YSpectrumDisplaySettings display;
  const double* decay = nullptr;

  // From UpdateTransform: graph x = origin + (value + offset) × scale.
  struct Transform {
    double offset = 0.0;
    double origin = 0.0;
    double scale = 1.0;
    double inverse = 1.0;
  };
  Transform horizontal;
  Transform vertical;
  double extraRanges[2][2] = {{0.0, 1.0}, {0.0, 1.0}};
  double factors[2] = {1.0, 1.0};

 private:
  float spectrum[kPoints] = {};
  float held[kPoints] = {};
  float scratch[kPoints] = {};
};
