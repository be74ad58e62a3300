// The product editor's display items: the analyzer and its graph, the tuner, the meter and the
// band view.
#include <algorithm>
#include <memory>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "foundation/graphics/YColor.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/editors/plugin/ProductDefinitionReading.h"
#include "gui/editors/plugin/YAnalyzerDisplay.h"
#include "gui/editors/plugin/YEditorTunerControl.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/editors/plugin/YProductControlLink.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/YProductMeterDisplay.h"
#include "gui/editors/plugin/YProductModuleViews.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/BinaryText.h"

using namespace product_definition;

namespace {

// The editor modes whose meter fills from the far end.
constexpr std::int32_t kMeterDownHorizontalEditorMode = 25;
constexpr std::int32_t kMeterDownEditorMode = 27;

// The source slot (1 … 16) an analyzer or tuner item names; invalid raises the message.
std::int32_t ReadSource(const YXMLItem& item, const char* invalid) {
  const std::int64_t source = NumberOf(item.GetRequiredAttribute(YHashedName("source")).AsString());
  if (source < 1 || source > YAnalysisHost::kSlotCount) throw YException(YString::FromLatin1(invalid));
  return static_cast<std::int32_t>(source);
}

// The analyzer's stored settings in the item's value: "$" and base64, or hexadecimal pairs.
void LoadAnalyzerSettings(YSpectrumAnalyzer& analyzer, const YXMLItem& item) {
  const YString text = item.GetValue().AsString();
  if (text.IsEmpty()) return;
  YMemoryStream decoded;
  DecodeBinaryText(decoded, text, true);
  decoded.Seek(0, 0);
  YXMLItem settings;
  settings.LoadFromStreamChecked(decoded);
  analyzer.Store(YStoreContext{0, &settings});
}

// "notes": up to six comma-separated MIDI note numbers into the tuner's first string slots, in
// order; the settings keep them in range.
void ReadTunerNotes(YTunerSettings& settings, const YString& text) {
  YStringList notes;
  text.Split(u',', notes);
  constexpr std::int32_t kReadNotes = 6;
  for (std::int32_t i = 0; i < notes.GetCount() && i < kReadNotes; ++i) {
    YString note = notes[i];
    note.TrimLeft();
    note.TrimRight();
    settings.notes[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(NumberOf(note), -1, 127));
  }
}

}  // namespace

YProductGUIEditor::Created YProductGUIEditor::CreateAnalyzer(const ControlItem& control) {
  const std::int32_t source = ReadSource(*control.item, "Analyzer has invalid source.");
  YProductAnalysisSlots* slots = stateValues.analysis;
  if (slots == nullptr) return {};
  auto analyzer = std::make_unique<YSpectrumAnalyzer>();
  analyzer->source = 2;
  analyzer->sourceFlags = AnalyzerItemOptions(analyzer->sourceFlags);
  LoadAnalyzerSettings(*analyzer, *control.item);
  YAnalyzerDisplay& display = CreateGraphDisplay(*analyzer, *this, *slots);
  display.SetFlag(flags::kMouseTransparent, true);
  slots->ReplaceAnalyzer(source - 1, std::move(analyzer), display);
  ++sourcesMade;
  return {&display, nullptr};
}

YProductGUIEditor::Created YProductGUIEditor::CreateTuner(const ControlItem& control) {
  YXMLItem& item = *control.item;
  const std::int32_t source = ReadSource(item, "Tuner has invalid source.");
  YProductAnalysisSlots* slots = stateValues.analysis;
  if (slots == nullptr) return {};
  auto* tuner = new YEditorTunerControl(this, YString("Tuner"));
  YTunerSettings settings = tuner->GetEngine().GetSettings();
  if (item.HasAttribute(YHashedName("notes"))) ReadTunerNotes(settings, Attribute(item, "notes"));
  const YHashedName polyTuner("polytuner");
  const bool singleNote = item.HasAttribute(polyTuner) && item.GetAttribute().AsInt32() == 0;
  tuner->SetDisplayOptions(static_cast<std::uint8_t>((singleNote ? YEditorTunerControl::kSingleNoteView : 0) | 2));
  // The single-note view shows nothing of the string tuner, which then costs nothing.
  settings.polyTunerEnabled.store(!singleNote, std::memory_order_relaxed);
  tuner->GetEngine().ApplySettings(settings);
  // The one the slot showed goes, and takes its placement with it.
  delete slots->ReplaceTuner(source - 1, *tuner);
  ++sourcesMade;
  return {tuner, nullptr};
}

YProductGUIEditor::Created YProductGUIEditor::CreateMeter(const ControlItem& control) {
  YXMLItem& item = *control.item;
  item.GetRequiredAttribute(YHashedName("size"));
  YMultiParameter& multiParameter = *control.multiParameter;
  const bool down = multiParameter.GUIEditorMode == kMeterDownHorizontalEditorMode ||
                    multiParameter.GUIEditorMode == kMeterDownEditorMode;
  auto* meter = new YProductMeterDisplay(this, control.target, *multiParameter.Value.GetValue(), down);
  const auto color = [&](const char* key) {
    const YString text = Attribute(item, key);
    return HexToColor(text.IsEmpty() ? YString("000000FF") : text).ToARGB();
  };
  meter->SetColors(color("color1"), color("color2"));
  const YString lineSize = Attribute(item, "linesize");
  meter->SetLineSize(lineSize.IsEmpty() ? 0 : static_cast<std::int32_t>(std::clamp<std::int64_t>(NumberOf(lineSize), 0, 64)));
  // "peakhold": how long, in milliseconds, the peak line holds the highest level (none without it).
  const YString hold = Attribute(item, "peakhold");
  meter->SetPeakHold(hold.IsEmpty() ? 0u : static_cast<std::uint32_t>(std::clamp<std::int64_t>(NumberOf(hold), 0, 60000)));
  YProductControlLink::Attach(*this, *meter, YProductControlLink::Action::Repaint).ActOnChange(multiParameter.Value, nullptr);
  return {meter, nullptr};
}

YProductGUIEditor::Created YProductGUIEditor::CreateBandView(const ControlItem& control) {
  control.item->GetRequiredAttribute(YHashedName("size"));
  if (stateValues.moduleViews == nullptr) return {};
  // The view's graph follows the editor's zoom through its own size: no scale pair.
  return {stateValues.moduleViews->CreateBandView(*this, control.target), nullptr};
}
