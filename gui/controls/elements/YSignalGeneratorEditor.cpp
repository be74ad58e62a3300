#include "gui/controls/elements/YSignalGeneratorEditor.h"

#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "modulation/generator/YGeneratorSettingsBackup.h"
#include "modulation/generator/YSignalGenerator.h"
#include "values/YPercentValue.h"
#include "values/YStepValue.h"

namespace {

YSignalGeneratorEditorBuilder* installedBuilder = nullptr;

}  // namespace

// A throw from the builder takes its content down first, while the generator it may reach still
// lives; then the members go in reverse order and the control base last, which takes the control
// out of its parent again.
YSignalGeneratorEditor::YSignalGeneratorEditor(YControl* parent, const YString& name)
    : YControl(parent, name),
      generator(std::make_unique<YSignalGenerator>()),
      shapeMix(std::make_unique<YStepValue>(YDoubleRef::Own(5.0), &YSignalGenerator::GetShapeName)),
      fractions{std::make_unique<YPercentValue>(), std::make_unique<YPercentValue>(),
                std::make_unique<YPercentValue>()} {
  SetControlType(style::kLookDisplay);
  shown = generator.get();
  if (installedBuilder != nullptr) {
    try {
      installedBuilder->BuildSignalGeneratorEditor(*this, parent, 0);
    } catch (...) {
      DeleteChildren(0);
      throw;
    }
  }
  // Whatever the content looked at while it was built, the editor shows its own generator.
  shown = generator.get();
}

YSignalGeneratorEditor::~YSignalGeneratorEditor() {
  // The content may still reach the generator while the children go.
  DeleteChildren(0);
}

void YSignalGeneratorEditor::SetGenerator(YSignalGenerator* other) {
  shown = other != nullptr ? other : generator.get();
  Invalidate();
}

void YSignalGeneratorEditor::SetBuilder(YSignalGeneratorEditorBuilder* builder) { installedBuilder = builder; }

namespace {

const YString& ValueItemName() {
  static const YString name("value");
  return name;
}

}  // namespace

bool YSignalGeneratorEditor::SaveState(YXMLItem& node) {
  const bool written = YControl::SaveState(node);
  if (IsWindow() && !HasFlag(flags::kSaveSubControlState)) return written;
  shown->Store(YStoreContext{YStoreContext::kSaving, node.GetOrAddSubItem(ValueItemName())});
  return true;
}

void YSignalGeneratorEditor::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  if (IsWindow() && !HasFlag(flags::kSaveSubControlState)) return;
  YXMLItem* stored = node.FindSubItem(ValueItemName());
  if (stored == nullptr) return;
  try {
    shown->Store(YStoreContext{0, stored});
  } catch (const YException&) {
    // The generator put back what it had.
  }
  shown->ApplyEditedSettings();
  shown->UpdateTable();
  Actualise();
  for (YControl* child : GetChildren()) child->Actualise();
}

void YSignalGeneratorEditor::ExportHelp(YXMLItem& node) {
  // As every control: no help text, no "info".
  YString text = GetHelpText();
  if (text.IsEmpty()) return;
  text.Append(YLibraryGlobals::Get().GetText(YString("F_SignalGenerator")));
  YVariant info;
  info.SetString(text);
  node.SetAttribute("info", info);
}

void YSignalGeneratorEditor::Restore() {
  YControl::Restore();
  if (keptForRestore == nullptr) {
    keptForRestore = std::make_unique<YGeneratorSettingsBackup>(*shown);
    keptOf = shown;
  }
  shown->Reset(true);
  shown->Edited.EnvelopeDepth = 0.25;
  shown->Edited.StepDepth = 0.25;
  shown->Edited.Smoothness = 0.5;
}

void YSignalGeneratorEditor::PutBackAfterRestore() {
  YControl::PutBackAfterRestore();
  const std::unique_ptr<YGeneratorSettingsBackup> kept = std::move(keptForRestore);
  // Settings of a generator the editor no longer shows are not this one's to put back.
  if (kept == nullptr || keptOf != shown) return;
  kept->PutBack(*shown);
  // The applied settings as they were: the table the blocks played before, rendered again.
  shown->UpdateTable();
  Actualise();
  for (YControl* child : GetChildren()) child->Actualise();
  RefreshLayout();
  // The pictures changed the generator untold; what follows the editor reads it again.
  ExecuteOnChange(*this);
}
