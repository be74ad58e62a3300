#pragma once

#include <memory>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/editors/equalizer/EqShapeCurve.h"
#include "foundation/threads/YTimerService.h"
#include "product/pellary/PellaryShapeGraph.h"

class PellaryBandView;
class PellaryDynamicGainLayer;
class PellaryPlugin;
class YAnalyzerView;
class YGraphAxis;
struct YControlEventArgs;

// The dynamic equalizer's editor as the product's editor places it ("bandview"): one graph over
// 20 Hz … 20 kHz holding, back to front, the module's analyzer (its level scale on the right), the
// response of each enabled band in its colour, the whole-set response of each channel with the
// pass filters, the gains the dynamic bands apply now, and the band layer with its menu.
// While it lives the band view holds the module's editor links, so the analyzer and the dynamics
// feed run only while it is shown; its end takes them back. The product's update step leaves its
// modules' own alone: at every GUI tick while the host shows the editor, this view runs its
// module's (the analyzer's spectra, the curves and the band meters repaint from it) and reads the
// dynamic bands' gains, repainting the graph when one moved. The graph is
// its client: it fills it. GUI thread.
class PellaryModuleEditor final : public YControl, private YTimerClient {
 public:
  static constexpr std::int32_t CurveCount = 2;

  // Named as the definition's item names the module.
  PellaryModuleEditor(YControl* parent, const YString& name, PellaryPlugin& module);
  ~PellaryModuleEditor() override;

  PellaryPlugin& GetModule() { return module; }
  PellaryBandView& GetBands() { return *bands; }
  YAnalyzerView& GetAnalyzer() { return *analyzer; }
  EqShapeCurve& GetCurve(std::int32_t channel) { return curves[channel]; }
  // The response of the band alone; shown only while the band is on.
  EqShapeCurve& GetBandCurve(std::int32_t band) { return *bandCurves[static_cast<std::size_t>(band)]; }
  PellaryShapeGraph& GetBandSource(std::int32_t band) { return *bandSources[static_cast<std::size_t>(band)]; }
  std::int32_t GetBandCurveCount() const { return static_cast<std::int32_t>(bandCurves.size()); }
  PellaryDynamicGainLayer& GetDynamicGains() { return *dynamicGains; }

 private:
  // The analyzer sets the graph's left levels and its colours to its own; the bands' gain axis
  // goes back there, the analyzer's levels to the right, and the skin's colours in.
  std::int32_t OnBeforePaint(YControlEventArgs&);
  void OnTimer() override;
  void RestoreGainAxis();
  // Each band's curve shown while its band is on.
  void ShowEnabledBands();
  // The axes' labels in DejaVu Sans, as the skin's captions, where the editor's style has no font;
  // sized to the editor's zoom.
  void PrepareLabelFont();

  PellaryPlugin& module;
  std::unique_ptr<PellaryBandView> bands;
  std::unique_ptr<PellaryDynamicGainLayer> dynamicGains;
  PellaryShapeGraph sources[CurveCount];
  EqShapeCurve curves[CurveCount];
  std::vector<std::unique_ptr<PellaryShapeGraph>> bandSources;
  std::vector<std::unique_ptr<EqShapeCurve>> bandCurves;
  std::unique_ptr<YAnalyzerView> analyzer;
  const YGraphAxis* gainAxis = nullptr;
  double gainLow = 0.0;
  double gainHigh = 0.0;
  YFont labelFont;
  std::int32_t labelHeight = 0;
};
