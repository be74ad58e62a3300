#pragma once

#include "gui/editors/graph/YEnvelopeEditorWindow.h"
#include "gui/editors/modulators/YLabelAxis.h"

class YSignalGenerator;

// The window in which the user draws a signal generator's custom shape: the envelope editor
// window on the generator's custom shape envelope, with presets of its own kind and a horizontal
// axis of four bars of four beats read out from 1.00 to 5.00. GUI thread only.
class YCustomShapeEditor : public YEnvelopeEditorWindow {
 public:
  YCustomShapeEditor(YControl* opener, YSignalGenerator& generator);
  ~YCustomShapeEditor() override;

  const YLabelAxis& GetBarAxis() const { return barAxis; }

 private:
  YLabelAxis barAxis;
};
