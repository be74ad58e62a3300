#pragma once

#include "analyzer/axes/YGraphAxis.h"
#include "dsp/curves/YEnvelope.h"
#include <memory>

#include "gui/controls/base/YControl.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/editors/graph/YGraphView.h"

class YButton;
struct YControlEventArgs;

// A top-level window that edits an envelope in place with "Ok" and "Cancel": Cancel puts the
// envelope back as it was when the window was made. Every change of the envelope fires the
// window's change event. The envelope must outlive the window. GUI thread only.
class YEnvelopeEditorWindow : public YControl, public YPresetNameSource {
 public:
  // The presets are of the kind given ("yenvelope" unless an editor of a special envelope keeps
  // its own).
  YEnvelopeEditorWindow(YControl* parent, const YString& name, const YString& title, YEnvelope& envelope,
                        const YString& presetKind = YString::Literal("yenvelope"));
  ~YEnvelopeEditorWindow() override;

  // The saved copy back into the envelope under its exclusive lock, then one change told.
  std::int32_t OnCancel(YControlEventArgs& args);

  YGraphEditor* GetGraph() const { return graph; }
  YGraphEditor::GraphView& GetView() { return view; }
  YButton* GetCancelButton() const { return cancelButton; }

  // Envelope presets (kind "yenvelope") through the view.
  std::int32_t StorePreset(YXMLItem& node) override;
  bool RestorePreset(YXMLItem& node) override;
  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override;

 protected:
  // Whether the graph is still there: false once the window's children were deleted.
  bool OwnsGraph() const;

 private:
  std::int32_t OnOk(YControlEventArgs& args);
  void OnEnvelopeChange(YEnvelopeChange& change);

  YEnvelope& envelope;
  YEnvelope saved;
  YGraphAxis axisX;
  YGraphAxis axisY;
  YGraphEditor::GraphView view;
  YGraphEditor* graph = nullptr;
  YButton* cancelButton = nullptr;
  std::unique_ptr<YPresetsBar> presets;
};
