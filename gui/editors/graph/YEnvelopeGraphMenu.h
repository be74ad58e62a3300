#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "gui/controls/base/YPopupWindow.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/editors/graph/YGraphView.h"

class YButton;
class YButtonInfo;
class YDescribedCheckBox;
class YEnvelope;
class YSampleBuffer;
class YSelector;
struct YControlEventArgs;

// The step sequencer editor the menu's "Step sequencer" opens: edits the count (1 to 32) and the
// values in place within the range and base line; true when the user confirmed. Installed with
// the editors' GUI services; without one the item is disabled.
class YStepSequenceDialog {
 public:
  virtual ~YStepSequenceDialog() = default;
  virtual bool Edit(YControl& owner, std::int32_t& count, double (&values)[32], double minimum, double maximum,
                    double baseLine) = 0;
};
YStepSequenceDialog* GetStepSequenceDialog();
void SetStepSequenceDialog(YStepSequenceDialog* dialog);

// The window a right click on an envelope graph opens: the envelope's switches, the lock and
// shape of the points it was opened for, and commands on them. Built anew for every click on the
// GUI thread; every change takes the envelope's lock exclusively only while points are written
// and is reported after the lock was released. The targets are indices into the envelope; they
// are rebuilt after every change, so no item ever acts on a point that went.
class YEnvelopeGraphMenu : public YPopupWindow, public YPresetNameSource {
 public:
  // Modal results besides Close's 1.
  static constexpr std::int32_t MenuResultInsertPoint = 10;
  static constexpr std::int32_t MenuResultClearPoints = 12;
  static constexpr std::int32_t IconSize = 48;

  YEnvelopeGraphMenu(YGraphEditor& owner, YGraphEditor::GraphView& view, YPoint position,
                     std::vector<std::int32_t> targets, bool offerInsert);
  ~YEnvelopeGraphMenu() override;

  // Shows the window at the pointer inside the work area and carries out what closed it.
  void ExecuteMenu();
  // What a result code does once the window has closed.
  void CarryOut(std::int32_t result);

  // The handlers of the items.
  std::int32_t OnGlobalChange(YControlEventArgs& args);
  std::int32_t OnLockChange(YControlEventArgs& args);
  std::int32_t OnGridDivisions(YControlEventArgs& args);
  std::int32_t OnStepSequencer(YControlEventArgs& args);
  std::int32_t OnDistribute(YControlEventArgs& args);
  std::int32_t OnRandomize(YControlEventArgs& args);
  std::int32_t OnInvertX(YControlEventArgs& args);
  std::int32_t OnInvertY(YControlEventArgs& args);
  std::int32_t OnCurvatureChange(YControlEventArgs& args);
  std::int32_t OnClearCurvature(YControlEventArgs& args);
  std::int32_t OnIntegralCurvature(YControlEventArgs& args);
  std::int32_t OnLockSidesChange(YControlEventArgs& args);
  std::int32_t OnProportionalChange(YControlEventArgs& args);
  std::int32_t OnSmoothnessCheckChange(YControlEventArgs& args);
  std::int32_t OnClearSmoothing(YControlEventArgs& args);
  std::int32_t OnExportCSV(YControlEventArgs& args);
  std::int32_t OnImportCSV(YControlEventArgs& args);
  std::int32_t OnExpressionEvaluator(YControlEventArgs& args);
  // The level analyzer over the menu's view, modal; the envelope keeps what it made.
  std::int32_t OnAnalyseAudio(YControlEventArgs& args);
  // While the expression window is open: the owner shows each generation.
  std::int32_t OnPointsGenerated(YControlEventArgs& args);
  // The grid divisions of one axis (0 X, 1 Y) from the pop-up list; also the snap buttons' work.
  void ChooseGridDivisions(std::int32_t axis);

  // Envelope presets (kind "yenvelope") through the view.
  std::int32_t StorePreset(YXMLItem& node) override;
  bool RestorePreset(YXMLItem& node) override;
  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override;

  const std::vector<std::int32_t>& GetTargets() const { return targets; }
  // The targets again: the selection, or every point.
  void RebuildTargets();
  // The 13 pictures of the curve types.
  static void DrawCurvatureIcon(YAlphaMask& mask, std::int32_t type);
  const YAlphaMask& GetCurvatureIcon(std::int32_t type) const { return *icons[std::size_t(type)]; }

  YDescribedCheckBox* DrawingModeBox = nullptr;
  YDescribedCheckBox* SnapXBox = nullptr;
  YDescribedCheckBox* SnapYBox = nullptr;
  YDescribedCheckBox* LockedBox = nullptr;
  YSelector* CurvatureSelector = nullptr;
  YButton* InsertButton = nullptr;
  YButton* StepSequencerButton = nullptr;
  YButton* ClearPointsButton = nullptr;
  YButton* DistributeButton = nullptr;
  YButton* RandomizeButton = nullptr;
  YButton* MirrorXButton = nullptr;
  YButton* MirrorYButton = nullptr;
  YButton* ExportButton = nullptr;
  YButton* ImportButton = nullptr;
  YButton* ExpressionButton = nullptr;
  YButton* AnalyseButton = nullptr;
  // Runs the expression window modally; tests replace it to act while it is open.
  std::function<void(class YGraphExpressionWindow& window)> RunExpressionWindow;
  // The analyzer's file dialog; null: the framework's audio file window.
  std::function<bool(YControl* parent, YSampleBuffer& sample)> LoadAnalysedAudio;
  // Shows a result or an error; null: the framework's message boxes.
  std::function<void(const YString& text, bool error)> ShowMessage;
  // The toggles' states, which their descriptions show.
  std::uint8_t IntegralCurvature = 0;
  std::uint8_t LockSides = 0;
  std::uint8_t Proportional = 0;
  std::uint8_t FasterSmoothing = 0;

 private:
  void Build(bool offerInsert);
  void BuildPointPanels();
  YButton* AddCommand(YControl& parent, class YSideLayout& layout, const char* id, const char* caption,
                      const char* help, std::int32_t (YEnvelopeGraphMenu::*handler)(YControlEventArgs&));
  // Runs change under the exclusive lock, then reports a whole-envelope change, inside the
  // handler's guard; a failed change is not reported.
  template <class Change>
  void ChangePoints(const char* label, Change&& change);
  // ChangePoints of change(point) for each target point.
  template <class PointChange>
  void ChangeTargets(const char* label, PointChange&& change);
  void Report();
  void Tell(const YString& text, bool error);
  // The target indices still inside the envelope.
  void DropStaleTargets();

  YGraphEditor* owner;
  YEnvelope* envelope;
  YGraphEditor::GraphView* view;
  std::vector<std::int32_t> targets;
  YPoint mousePosition;
  std::int32_t lockedCount = 0;
  std::array<std::shared_ptr<YAlphaMask>, 13> icons;
  std::unique_ptr<YPresetsBar> presets;
};
