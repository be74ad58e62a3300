#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/base/YControl.h"

class YGeneratorSettingsBackup;
class YPercentValue;
class YSignalGenerator;
class YStepValue;

class YSignalGeneratorEditor;

// Builds the content of a signal-generator editor (its controls over the generator and the
// editor's four values). The modulator editors install theirs; without one the editor stays empty.
class YSignalGeneratorEditorBuilder {
 public:
  virtual ~YSignalGeneratorEditorBuilder() = default;
  virtual void BuildSignalGeneratorEditor(YSignalGeneratorEditor& editor, YControl* parent, std::int32_t mode) = 0;
};

// The "signalgeneratoreditor" element: a display control that owns the signal generator it shows
// and the values its content edits: the shape mix (0 to 15 from 5, in hundredths) and three
// fractions (0 to 1 from 0). A builder that throws leaves nothing behind: what was built is taken
// down in reverse order and the exception passes on. GUI thread only.
class YSignalGeneratorEditor : public YControl {
 public:
  YSignalGeneratorEditor(YControl* parent, const YString& name);
  ~YSignalGeneratorEditor() override;

  YSignalGenerator& GetGenerator() const { return *shown; }
  // Shows another generator, not owned; null goes back to the own one.
  void SetGenerator(YSignalGenerator* generator);
  YStepValue& GetShapeMix() const { return *shapeMix; }
  // Index 0 to 2.
  YPercentValue& GetFraction(std::int32_t index) const { return *fractions[index]; }

  // The builder every new editor uses; null builds nothing. Not owned.
  static void SetBuilder(YSignalGeneratorEditorBuilder* builder);

  // The generator's settings under the child "value", unless the editor is a window that keeps
  // no state of its sub-controls. Loading applies and renders them; a stored tree that the
  // generator refuses leaves the settings it had.
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  // "info": the own help text followed by the text registered as "F_SignalGenerator"; empty
  // without an own text.
  void ExportHelp(YXMLItem& node) override;
  // The generator's defaults for the help pictures, with a quarter of the custom shape and of the
  // steps blended in and half smoothing. The user's settings are kept aside for
  // PutBackAfterRestore, once until then: a second Restore keeps what the first found.
  void Restore() override;
  // The kept settings back in the generator, rendered, shown and told, as they were before the
  // first Restore.
  void PutBackAfterRestore() override;

 private:
  std::unique_ptr<YSignalGenerator> generator;
  std::unique_ptr<YStepValue> shapeMix;
  std::unique_ptr<YPercentValue> fractions[3];
  YSignalGenerator* shown = nullptr;
  // The user's settings while the help pictures show the defaults, and the generator they are of.
  std::unique_ptr<YGeneratorSettingsBackup> keptForRestore;
  YSignalGenerator* keptOf = nullptr;
};
