#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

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
  // Scales spectrum, a copy of the display spectrum that a paint draws, as the display settings
  // ask: the layer keeps its values as they were read.
  virtual void Normalize(float* spectrum) const;
  // Fills, prefilters and post-processes the spectrum; returns its maximum.
  virtual float Refresh();
  // spectrum = the layer's raw display spectrum: its channel's kind, or the comparison spectrum.
  virtual void FillSpectrum(float* spectrum);

  // The flag bits and the look below are written by the analyzer's set-up, which may run on
  // another thread than the GUI's painters: each access is one atomic operation, so a paint sees
  // every value either before or after a change and never races it.
  bool IsVisible() const { return HasFlag(Shown); }
  void SetVisible(bool on) { SetFlag(Shown, on); }
  bool HasFlag(std::uint8_t bit) const { return (flags.load(std::memory_order_relaxed) & bit) != 0; }
  void SetFlag(std::uint8_t bit, bool on) {
    if (on) {
      flags.fetch_or(bit, std::memory_order_relaxed);
    } else {
      flags.fetch_and(static_cast<std::uint8_t>(~bit), std::memory_order_relaxed);
    }
  }
  void SetFlags(std::uint8_t bits) { flags.store(bits, std::memory_order_relaxed); }

  // What the painters draw the layer with: the layer's own (look below), and the copy GetLook
  // reads of it field by field for a paint.
  struct Look {
    float opacity = 1.0f, lineOpacity = 1.0f, fillOpacity = 1.0f, rainbowAlpha = 0.0f;
    std::int32_t lineWidth = 1, stripIndex = -1, colorIndex = 0;
    std::uint32_t ownColor = 0;
    bool peaks = false, showColorValues = false, showColorValuesFill = false, rainbow = false;
  };
  Look GetLook() const;
  // The display spectrum: silence until the layer is first read for a paint.
  const float* GetSpectrum() const;
  // The display spectrum to write; makes the layer's display rows when it has none.
  float* GetSpectrum() { return Rows(); }
  // Frees the display rows once nothing paints the layer: an instance without an open editor holds
  // none. The GUI thread, as every read and write of the rows.
  void ReleaseRows() { displayRows.reset(); }
  bool HoldsRows() const { return displayRows != nullptr; }

  // Written by the analyzer.
  YSpectrumAnalyzerBase* owner = nullptr;
  YAnalyzerChannel* channel = nullptr;
  std::int32_t kind = 0;
  const float* comparison = nullptr;
  // Written by the analyzer with RelaxedStore, a field at a time; painters read it through GetLook.
  Look look;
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
  // displayRows: the display spectrum, the held peaks and a scratch row, kPoints each, zeros when
  // made.
  float* Rows();

  std::atomic<std::uint8_t> flags{FollowRangeY};
  std::unique_ptr<float[]> displayRows;
};
