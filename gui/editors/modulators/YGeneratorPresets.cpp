#include "gui/editors/modulators/YGeneratorPresets.h"

#include <utility>

#include "foundation/text/Vocabularies.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "plugin/base/YPresetServices.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetManagerServices.h"

namespace {

struct PresetsIconButton {
  const char* name;
  const char* icon;
  const char* help;
};
constexpr PresetsIconButton kPresetsIconButtons[2] = {
    {"Presets", "presets",
     "<name><img icon=presets> Presets</name> button shows the window of the signal generator's presets. Hold "
     "<control>Ctrl</control> when clicking to load a random preset instead."},
    {"Randomize", "randomize",
     "<name><img icon=randomize> Randomize</name> button makes new signal generator settings by mixing presets "
     "chosen at random."},
};

}  // namespace

YGeneratorPresets::YGeneratorPresets(YControl& owner, std::function<void()> loaded) {
  YPresetsBarRequest request;
  request.kind = YString::Literal("YSignalGenerator");
  request.randomSettings = true;
  request.loaded = std::move(loaded);
  bar = GetPresetsBarService().Attach(owner, *this, std::move(request));
}

YGeneratorPresets::~YGeneratorPresets() { bar.reset(); }

YControl* YGeneratorPresets::MakeButtonPanel(YControl* parent) {
  auto* panel = new YPanel(parent, YString(), false);
  panel->SetLayoutRatio(panel->GetLayoutRatioX(), 0);
  AddButtons(panel, *new YSideLayout(panel, YSideLayout::kTop));
  return panel;
}

void YGeneratorPresets::AddButtons(YControl* parent, YLayout& layout) {
  for (std::int32_t i = 0; i < 2; ++i) {
    const PresetsIconButton& kind = kPresetsIconButtons[i];
    // The name beside the icon: a style without icons still shows what the button does.
    auto* button = new YButton(
        parent, YString::Literal(kind.name),
        YCaption::FromTextAndIcon(kind.name, static_cast<std::uint32_t>(Vocabularies::Icon.Lookup(YString::Literal(kind.icon))),
                                  YCaption::kIconLeft));
    if (i == 0) {
      button->AddActionHandler(this, &YGeneratorPresets::OnPresetsButton);
    } else {
      button->AddActionHandler(this, &YGeneratorPresets::OnRandomizeButton);
    }
    button->SetHelpText(YString::Literal(kind.help));
    button->SetLayoutBorder({2, 2});
    layout.AddControl(*button);
  }
}

YPresetManager* YGeneratorPresets::GetManager() const {
  auto* presets = dynamic_cast<YControlPresets*>(bar.get());
  return presets != nullptr ? &presets->GetManager() : nullptr;
}

bool YGeneratorPresets::OpenPresets(YControl* pressed) {
  YPresetManager* manager = GetManager();
  return manager != nullptr && manager->OnPresetsClicked(pressed);
}

bool YGeneratorPresets::Randomize() {
  YPresetManager* manager = GetManager();
  return manager != nullptr && manager->IsBound() && manager->RunRandomizer();
}

void YGeneratorPresets::ReadPresetName(YXMLItem& node, YCaptionRef& caption) {
  caption.Edit().SetText(GetPresetServices().ReadPresetName(node));
}

std::int32_t YGeneratorPresets::OnPresetsButton(YControlEventArgs& args) {
  OpenPresets(args.GetControl());
  return 0;
}

std::int32_t YGeneratorPresets::OnRandomizeButton(YControlEventArgs&) {
  Randomize();
  return 0;
}
