/*
 * Supplies the answers for the style queries that a derived style may leave alone: nothing done,
 * zero, null, or the value that was passed in. Clone is the exception and throws.
 */
#include "gui/styles/YStyleInterface.h"

#include "foundation/system/YException.h"
#include "gui/styles/YStyle.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"

YStyleInterface::~YStyleInterface() = default;

YString YStyleInterface::GetStylesFolder() {
  // A folder given through SetStylesFolder wins over the global data path.
  if (!stylesFolder.IsEmpty()) return stylesFolder;
  return YDataPaths::GetDataPath_Global("YStyles");
}

void YStyleInterface::GetStyleNames(YStringList&) {}

void YStyleInterface::LoadStyle(YXMLItem&) {}

void YStyleInterface::StoreSettings(YXMLItem&) {}

bool YStyleInterface::MatchesSettings(YXMLItem&) { return false; }

// The unique_ptr needs the complete YStyle here, hence the include of YStyle.h. The base has no
// copy to offer, so a style that can be cloned must override this.
std::unique_ptr<YStyle> YStyleInterface::Clone() {
  throw YException("Service \"Clone style\" is not implemented.", 1);
}

void YStyleInterface::ReadDefinition(YWindowsModule* module) { owner = module; }

YStyledControl* YStyleInterface::CreateSettingsPanel(YStyledControl*) { return nullptr; }

std::uint32_t YStyleInterface::GetInactiveOverlayColor() { return 0; }

std::uint32_t YStyleInterface::AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) { return color; }

std::uint8_t YStyleInterface::GetTextShadowAlpha(const YDrawOwner&) { return 255; }

YSize YStyleInterface::GetDefaultLayoutBorder(const YStyledControl&) { return {}; }

// Lengths pass through unchanged, in step with the factor 1.0 below. A style that overrides one of
// the three should override them all, or lengths and factor disagree.
std::int32_t YStyleInterface::ScaleX(std::int32_t length) { return length; }

std::int32_t YStyleInterface::ScaleY(std::int32_t length) { return length; }

double YStyleInterface::GetScaleFactor() { return 1.0; }

void YStyleInterface::UpdateTextInversion(YStyledControl&) {}

void YStyleInterface::ReservedHook() {}

// Both outputs are written, so a caller may pass variables it has not set.
void YStyleInterface::MeasureKnobTexts(const YStyledControl&, std::int32_t& width, std::int32_t& height) {
  width = 0;
  height = 0;
}

std::uint32_t YStyleInterface::GetValueColor(const YStyledControl&) { return 0; }

std::uint32_t YStyleInterface::GetSelectorColor(const YStyledControl&) { return 0; }

std::uint32_t YStyleInterface::GetBarMeterColor(const YStyledControl&) { return 0; }
