#pragma once

#include <cstdint>
#include <memory>

#include "analyzer/axes/YGraphAxis.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/editors/graph/YGraphView.h"

// A graph editor of one envelope inside another editor's panel, with envelope presets; it can be
// switched to another envelope at any time, and fires its change event whenever the envelope it
// shows changes. Without an envelope it shows an empty one of its own, disabled. GUI thread only.
class YEnvelopeEditor : public YControl, public YPresetNameSource {
 public:
  // caption: none when empty; minimumSize: the graph's least width and height, none below 1.
  YEnvelopeEditor(YControl* parent, const YString& name, YEnvelope* envelope, const YString& caption,
                  std::int32_t minimumSize);
  ~YEnvelopeEditor() override;

  // The same envelope does nothing; the change events follow the envelope shown.
  void SetEnvelope(YEnvelope* envelope);
  YEnvelope* GetEnvelope() { return view.GetEnvelope(); }
  YGraphEditor* GetGraph() const { return graph; }
  YGraphEditor::GraphView& GetView() { return view; }

  std::int32_t StorePreset(YXMLItem& node) override;
  bool RestorePreset(YXMLItem& node) override;
  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override;

 private:
  void OnEnvelopeChange(YEnvelopeChange& change);
  void UpdateAxes();

  YGraphEditor::GraphView view;
  YGraphEditor* graph = nullptr;
  YGraphAxis axisX;
  YGraphAxis axisY;
  // The envelope the change handler sits on; null while the own one is shown.
  YEnvelope* attached = nullptr;
  bool shown = false;
  std::unique_ptr<YPresetsBar> presets;
};
