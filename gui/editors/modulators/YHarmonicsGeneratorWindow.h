#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/axes/YGraphAxis.h"
#include "gui/controls/display/YValueMarker.h"
#include "gui/editors/graph/YSampleWaveformElement.h"
#include "gui/editors/modulators/YGeneratorChangeTeller.h"
#include "gui/editors/modulators/YGeneratorToolWindow.h"
#include "modulation/generator/YSignalGenerator.h"

class YButton;
class YEdit;
class YGraphEditor;
class YKnob;
class YSampleBuffer;
class YSwitcher;
struct YParameterRecord;

// The signal generator's harmonics generator: its ten settings and seed, and the sample analyzer,
// which loads an audio file, analyses one period at a position and mixes the harmonics found there
// with the generated ones by "Sample ratio". Every change renders the harmonics anew into the
// generator's edited harmonics and tells the window's change, which the owner applies and passes
// on; then a setting's knob tells the generator which setting changed, for its parameter. Cancel puts back the settings, the analysis and the harmonics found when the window was last
// shown. Presets of kind "YOscillator_HarmonicGenerator". The values all live in the generator
// (the loaded sample too), so a new window shows what an earlier one left. GUI thread only.
class YHarmonicsGeneratorWindow : public YGeneratorToolWindow {
 public:
  YHarmonicsGeneratorWindow(YControl& owner, YSignalGenerator& generator);
  ~YHarmonicsGeneratorWindow() override;

  // Fresh settings for a random preset, the sample dropped.
  void PostProcessRandomPreset();
  // The presets' randomizer after it applied a random preset from a folder that allows it.
  void PresetHook() override { PostProcessRandomPreset(); }
  void Actualise() override;
  // Then the log asks for every row its text wraps to at its width, and the window is laid out
  // again: a log line always reads whole.
  void LayoutWindow() override;

  // The harmonics rendered into the generator's edited ones, the log and the period shown again,
  // then the window's change.
  void UpdateHarmonics();
  // The analyzer's parts shown as a sample is loaded or an analysis is stored; the pictures of the
  // sample and the period taken anew.
  void RefreshAnalyzer();
  // What Cancel puts back: taken when the window is made and each time it is shown again.
  void RememberSettings();
  void RevertSettings();

  std::int32_t OnNewSeed(YControlEventArgs& args);
  std::int32_t OnAnalyse(YControlEventArgs& args);
  std::int32_t OnLoadFile(YControlEventArgs& args);

  YKnob* GetKnob(const char* name) const;
  YSwitcher* GetDetectionMode() const { return detectionMode; }
  YGraphEditor* GetSampleGraph() const { return sampleGraph; }
  YGraphEditor* GetPeriodGraph() const { return periodGraph; }
  YEdit* GetLog() const { return log; }
  YButton* GetFileButton() const { return fileButton; }
  YButton* GetSeedButton() const { return seedButton; }
  YButton* GetCancelButton() const { return cancelButton; }
  YValueMarker& GetPositionMarker() { return positionMarker; }
  YSampleWaveformElement& GetSampleImage() { return sampleImage; }
  YSampleWaveformElement& GetPeriodImage() { return periodImage; }

 private:
  // The position marker's text is the sample graph's horizontal one.
  class PositionMarker : public YVerticalMarker {
   public:
    YString ValueToText(double value, YDisplayElementOwner& owner) const override;
  };
  // The harmonics generator's state as Cancel puts it back, by the generator's own names: one copy
  // serves both ways.
  struct Settings {
    YSignalGenerator::HarmonicSettings EditedHarmonics;
    std::int64_t Seed = 0;
    // An analysis sets the count of harmonics.
    std::int32_t Count = 32;
    double SamplePosition = 0.0;
    double SampleAveraging = 1.0;
    std::int32_t DetectionMode = 2;
    YString SampleFilePath;
    bool SampleAvailable = false;
    float SampleMagnitudes[YSignalGenerator::kMaxHarmonics] = {};
    float SamplePhases[YSignalGenerator::kMaxHarmonics] = {};
    YString AnalysisMessage;
  };

  void StorePart(const YStoreContext& context) override;
  void PresetRestored() override;
  void BuildGenerator(YLayout& column);
  void BuildPostProcessor(YLayout& column);
  void BuildAnalyzer();
  YKnob* AddKnob(YControl& panel, const char* name, const char* caption, YValue* value, const char* help,
                 bool analyse);
  // A knob of each row of a table of the generator's settings, told to the generator.
  template <class Rows>
  void AddKnobRows(YControl& panel, const Rows& rows);
  // The generator's analysis sample from its stored path, or emptied: errors leave it empty.
  void ReloadSample();
  // After a preset, a revert or random settings: shown, rendered, told.
  void SettingsReplaced();
  // The log's line count set to the rows of its text, at least two: true when it changed.
  bool FitLogRows();
  // The generator's message in the log, the window laid out again when its rows changed.
  void ShowLog();
  std::int32_t OnMarkerChanged(YValueMarkerChange& change);

  YSampleBuffer& analysisSample;
  YSampleBuffer& period;
  YSampleWaveformElement sampleImage;
  YSampleWaveformElement periodImage;
  PositionMarker positionMarker;
  YGraphAxis levelAxis;
  YGraphEditor* sampleGraph = nullptr;
  YGraphEditor* periodGraph = nullptr;
  YEdit* log = nullptr;
  YKnob* sampleRatio = nullptr;
  YKnob* sampleAveraging = nullptr;
  YSwitcher* detectionMode = nullptr;
  YControl* detectionLabel = nullptr;
  YButton* fileButton = nullptr;
  YButton* seedButton = nullptr;
  YButton* cancelButton = nullptr;
  std::vector<YKnob*> knobs;
  YGeneratorChangeTeller teller{generator};
  Settings saved;
  std::shared_ptr<const YSampleBuffer> savedPeriod;
};

// The editor's "Random" button: new harmonics generator settings (amount 1) or small random steps
// from the present ones (amount below 1), rendered into the edited harmonics. The caller applies.
void RandomizeHarmonics(YSignalGenerator& generator, double amount);
