// The product's editor: the GUI started with the definition's colours, the skin and the editor
// built from the definition.
#include <array>

#include "foundation/graphics/YColor.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/editors/plugin/YEditorGUIModule.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/styles/YStyle.h"
#include "product/CustomPlugin.h"
#include "product/skin/RegisterSkinImages.h"

namespace {

constexpr std::int32_t kDefinitionColors = 4;

YHashedName ColorKey(const char* prefix, std::int32_t index) {
  return YHashedName(YFormatter(YString::FromLatin1(prefix)).ArgInt(index).GetResult());
}

// The style keeps its own colour for every one the tree leaves unset.
void ApplyMainColors(YXMLItem& tree, YStyle& style) {
  std::array<std::uint32_t, style::kMainColorCount> colors{};
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) colors[std::size_t(i)] = style.GetSettingsColor(i);
  for (std::int32_t i = 0; i < kDefinitionColors; ++i) {
    const YHashedName key = ColorKey("MainColor{0}", i);
    if (tree.HasAttribute(key)) colors[std::size_t(i)] = HexToColor(tree.GetAttribute().AsString()).ToARGB();
  }
  style.SetColorSettings(colors, style.GetInvertColors(), style.GetEnableUpperCase());
}

}  // namespace

CustomPlugin::~CustomPlugin() {
  // An editor still open goes before the analyzer slots its displays draw from.
  if (editorRoot) DestroyPluginWindow();
  // The processing has stopped; nothing may find the slots while they go.
  analysisHost = nullptr;
}

std::unique_ptr<YXMLItem> CustomPlugin::MakeMainColorTree(YXMLItem& definitionRoot) {
  auto tree = std::make_unique<YXMLItem>(YString("D"));
  for (std::int32_t i = 0; i < kDefinitionColors; ++i) {
    const YHashedName key = ColorKey("color{0}", i);
    if (!definitionRoot.HasAttribute(key)) continue;
    tree->SetAttributeString(ColorKey("MainColor{0}", i), definitionRoot.GetAttribute().AsString());
  }
  return tree;
}

bool CustomPlugin::PrepareEditor() {
  try {
    mainColors = MakeMainColorTree(state->definition);
    if (!guiReference) guiReference = std::make_unique<YEditorGUIReference>();
    return true;
  } catch (const YException&) {
    // The GUI module has shown why it could not start; a second box would say less.
    mainColors.reset();
    return false;
  }
}

YPluginEditorRoot* CustomPlugin::CreateEditorRoot(void*, const YString& title) {
  RegisterSkinImages();
  auto editor = std::make_unique<YProductGUIEditor>(nullptr, title, *this, state->definition);
  if (!analysisSlots) {
    analysisSlots = std::make_unique<YProductAnalysisSlots>();
    analysisHost = analysisSlots.get();
  }
  editor->SetStateValues({&state->slotASwitch, &state->slotBSwitch, analysisSlots.get(), &moduleViews});
  editor->SetStateSlots(this);
  if (mainColors && editor->GetStyle() != nullptr) ApplyMainColors(*mainColors, *editor->GetStyle());
  mainColors.reset();
  // A failed build leaves the editor with what it made; the failure is shown once.
  try {
    editor->BuildGUI();
  } catch (const YException& error) {
    ShowErrorMessage(error.GetMessage());
  }
  return editor.release();
}
