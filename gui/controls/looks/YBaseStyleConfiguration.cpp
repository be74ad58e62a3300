/*
 * Lets a window edit the style of its GUI context and take the edits back. The constructor stores
 * the style's settings before any change, and OnCancel loads them again. Changes are reported
 * through ApplySettings, which the derived window implements, while RefreshStyle re-reads the
 * style and updates what depends on it. The style must not be null.
 */
#include "gui/controls/looks/YBaseStyleConfiguration.h"

#include <algorithm>

#include "gui/controls/base/YDesktop.h"
#include "gui/controls/styling/YModuleStyles.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/YWindows.h"

YBaseStyleConfiguration::YBaseStyleConfiguration(YControl* owner, YStyle* style)
    : YControl(YDesktop::WindowContextOf(owner), YString::Literal("YBaseStyleConfiguration")), configured(style), presets(style) {
  CreateTopLevelWindow(owner, YString::Literal("Style configuration"), false, {}, {}, false);
  SetStyle(style);
  style->StoreSettings(snapshot);
}

// The bar's loaded callback holds this, so the bar goes while the other members still exist.
YBaseStyleConfiguration::~YBaseStyleConfiguration() { presetsBar.reset(); }

YStyle* YBaseStyleConfiguration::MakeStyleUnique() {
  YDesktop* context = YDesktop::Of(GetModule());
  // The context's default style is preferred to configured, which serves only when there is no
  // context or it has no default style.
  YStyle* shared = context != nullptr && context->GetDefaultStyle() != nullptr ? context->GetDefaultStyle() : configured;
  YStyle* unique = YWindows::Get() != nullptr ? YModuleStyles::GetUniqueStyle(shared) : shared;
  // The context's reference moved to the copy; the other contexts keep the shared style.
  if (unique != shared && context != nullptr) context->SetDefaultStyle(unique);
  // Never left pointing at a style another context may release or that a preset must not touch.
  configured = unique;
  presets.SetStyle(unique);
  SetStyle(unique);
  return unique;
}

void YBaseStyleConfiguration::RefreshStyle(bool makeUnique) {
  YStyle* current = makeUnique ? MakeStyleUnique() : configured;
  YControl* presetsWindow = presetsBar != nullptr ? presetsBar->GetManagementWindow() : nullptr;
  const bool presetsWindowOpen = presetsWindow != nullptr && presetsWindow->IsWindowShown();
  // Taken before the update, which can change the window's size. Afterwards the larger of each
  // measure is used: 400 x 300 before and 380 x 320 after gives 400 x 320.
  const YSize presetsWindowSize = presetsWindowOpen ? presetsWindow->GetSize() : YSize{};
  current->ReadDefinition(GetModule());
  YModuleStyles::UpdateStyle(current);
  if (presetsWindowOpen) {
    const YSize now = presetsWindow->GetSize();
    presetsWindow->ResizeWindow(
        {std::max(now.width, presetsWindowSize.width), std::max(now.height, presetsWindowSize.height)});
  }
  ActivateWindow();
}

std::int32_t YBaseStyleConfiguration::OnCancel(YControlEventArgs&) {
  // Made unique before loading, so that the snapshot does not overwrite a style other contexts
  // share.
  YStyle* unique = MakeStyleUnique();
  unique->LoadStyle(snapshot);
  RefreshStyle(true);
  EndModal(2);
  return 0;
}

std::int32_t YBaseStyleConfiguration::OnStyleChanged(YControlEventArgs&) {
  ApplySettings(true, false);
  return 0;
}

std::int32_t YBaseStyleConfiguration::OnSettingChanged(YControlEventArgs&) {
  ApplySettings(false, false);
  return 0;
}

void YBaseStyleConfiguration::OnPresetRestored() { ApplySettings(false, true); }

void YBaseStyleConfiguration::SetPresetsStyleName(const YString& name, YControl& barOwner, YPresetNameSource& names) {
  presets.SetStyleName(name);
  // The name was already passed to presets above, so a bar of the same kind can stay as it is.
  if (presetsBar != nullptr && presetsBarKind == presets.GetKind()) return;
  // A bar of another kind closes with its management window.
  presetsBar.reset();
  presetsBarKind = presets.GetKind();
  YPresetsBarRequest request;
  request.kind = presetsBarKind;
  request.loaded = [this] {
    OnPresetRestored();
    Post(Events().Changed);
  };
  presetsBar = GetPresetsBarService().Attach(barOwner, names, std::move(request));
}
