/*
 * Builds, shares, copies, reloads and saves the styles that modules hold through the window
 * manager's registry. CreateStyle fills a desktop's empty default style and falls back on
 * GetSharedStyle, which finds or registers a style by its settings. To alter a style, call
 * GetUniqueStyle, keep the pointer it returns, load the new settings, call ReadDefinition and then
 * UpdateStyle, as EnsureWindowFitsTheScreen does. A registered style is given up through the
 * manager's ReleaseStyle, not deleted. The factory is the one piece of state kept here.
 */
#include "gui/controls/styling/YModuleStyles.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/ControlDispatchScope.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/StylePackageReadAhead.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windows/YWindows.h"
#include "storage/resources/YResource.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/resources/YResourceStore.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// A function-local static is built on first use, so a factory can be set even while other units'
// globals are still being constructed.
YModuleStyles::StyleFactory& Factory() {
  static YModuleStyles::StyleFactory factory;
  return factory;
}

std::unique_ptr<YStyle> MakeStyle() {
  if (Factory()) return Factory()();
  return std::make_unique<YTexturedStyle>();
}

// Raises where a style can't be handled without the manager; TopLevelWindows and StillTopLevel
// treat a missing manager as having no windows instead.
YWindows& Manager() {
  YWindows* manager = YWindows::Get();
  if (manager == nullptr) throw YException("The window manager is gone.");
  return *manager;
}

YDesktop& DesktopOf(YWindowsModule* module) {
  YDesktop* desktop = YDesktop::Of(module);
  if (desktop == nullptr) throw YException("The GUI module has no desktop.");
  return *desktop;
}

// Each control of the tree lets go of what its style prepared for it.
void ReleaseStyleData(YControl& control) {
  // A control without a style is passed over, but its children are still visited.
  if (YStyle* scaled = control.GetStyle()) scaled->ReleaseCaption(control);
  for (YControl* child : control.GetChildren()) ReleaseStyleData(*child);
}

// The top-level windows now, as controls: laying one out may open or close others.
std::vector<YControl*> TopLevelWindows() {
  std::vector<YControl*> windows;
  YWindows* manager = YWindows::Get();
  if (manager == nullptr) return windows;
  for (YWindowClient* client : manager->GetTopLevelWindows())
    if (YControl* window = client->GetControl()) windows.push_back(window);
  return windows;
}

// Asked before a pointer from the TopLevelWindows snapshot is used, because laying out an earlier
// window may have closed this one.
bool StillTopLevel(YControl* window) {
  YWindows* manager = YWindows::Get();
  return manager != nullptr && manager->IsTopLevelWindow(window);
}

constexpr const char* kNoStyle =
    "No style couldn't be created. Ensure you have any fonts installed in your operating system. Consider "
    "reinstalling the software and/or operating system.";
// One step of "Resize" is a fifth, so step number n stands for n * 0.2: step 5 is 1.0, step 7 is
// 1.4.
constexpr double kResizeStep = 0.2;

// The message-pump counter goes down while the windows are re-laid out, and back on every path.
struct PumpSuspension {
  // Copying is deleted below so that one decrement is matched by exactly one increment.
  PumpSuspension() { YWindowSystem::MessagePumpCounter().fetch_sub(1, std::memory_order_acq_rel); }
  ~PumpSuspension() { YWindowSystem::MessagePumpCounter().fetch_add(1, std::memory_order_acq_rel); }
  PumpSuspension(const PumpSuspension&) = delete;
  PumpSuspension& operator=(const PumpSuspension&) = delete;
};

}  // namespace

void YModuleStyles::SetStyleFactory(StyleFactory factory) { Factory() = std::move(factory); }

YStyle* YModuleStyles::GetSharedStyle(YWindowsModule* module, YXMLItem& settings) {
  YWindows& manager = Manager();
  // Held from the search to the end of loading, so two threads asking for equal settings can't
  // both miss and register a style each.
  const std::lock_guard<std::recursive_mutex> hold(YWindows::ManagerLock());
  if (YRegisteredStyle* found = manager.FindSharedStyle(settings)) return static_cast<YStyle*>(found);
  YStyle* style = MakeStyle().release();
  // Registered before it is loaded, so the handler below can hand a half-loaded style back through
  // ReleaseStyle.
  manager.RegisterStyle(style);
  try {
    style->SetOwner(module);
    style->LoadStyle(settings);
    style->ReadDefinition(module);
  } catch (...) {
    manager.ReleaseStyle(style);
    throw;
  }
  return style;
}

// Prepared caption data is dropped and the dispatch scope's styles forgotten even when the same
// style is returned, since the caller is about to change it. The result may be another pointer, so
// the caller must store it: the reference it held on the old style is gone by then.
YStyle* YModuleStyles::GetUniqueStyle(YStyle* style) {
  for (YControl* window : TopLevelWindows())
    if (window->GetBaseStyle() == style) ReleaseStyleData(*window);
  ControlDispatchScope::ForgetStyles();
  YWindows& manager = Manager();
  const std::lock_guard<std::recursive_mutex> hold(YWindows::ManagerLock());
  // The count includes the caller's own reference: 1 means sole owner, 2 or more means a copy is
  // needed.
  if (style->GetReferenceCount() < 2) return style;
  std::unique_ptr<YStyle> copy = style->Clone();
  copy->SetOwner(style->GetOwner());
  copy->SetStylesFolder(style->GetOwnStylesFolder());
  YXMLItem settings;
  // The settings travel through a tree, and the copy is then set up in the same order as in
  // GetSharedStyle: owner, LoadStyle, ReadDefinition.
  style->StoreSettings(settings);
  copy->LoadStyle(settings);
  copy->ReadDefinition(style->GetOwner());
  YStyle* unique = copy.release();
  manager.RegisterStyle(unique);
  // The caller's reference moves to the copy; the others keep the shared style.
  manager.ReleaseStyle(style);
  return unique;
}

void YModuleStyles::UpdateStyle(YStyle* style) {
  Guarded("YWindows::UpdateStyle", false, [&] {
    const PumpSuspension suspended;
    ControlDispatchScope::ForgetStyles();
    for (YControl* window : TopLevelWindows()) {
      // Checked anew for each window, since the list was taken before the first layout ran.
      if (!StillTopLevel(window)) continue;
      if (window->GetBaseStyle() == style) {
        // Cleared before the layout, which would otherwise go by minimal sizes measured under the
        // old settings.
        window->SetFlag(flags::kMinimalSizesValid, false);
        window->LayoutWindow();
        window->InvalidateAll();
      } else {
        window->RefreshLayout();
      }
    }
    return true;
  });
}

// Null both for a module without a desktop and for a desktop without a style, where DesktopOf
// would raise.
YStyle* YModuleStyles::GetModuleStyle(YWindowsModule* module) {
  YDesktop* desktop = YDesktop::Of(module);
  return desktop != nullptr ? desktop->GetDefaultStyle() : nullptr;
}

// Tries three sources in turn and does nothing if a style is already set. Only a YException leads
// on to the next source; other exceptions pass straight to the caller.
void YModuleStyles::CreateStyle(YWindowsModule* module, YXMLItem* defaults) {
  YDesktop& desktop = DesktopOf(module);
  if (desktop.GetDefaultStyle() != nullptr) return;
  YWindows& manager = Manager();
  try {
    std::unique_ptr<YResourceLibrary> package = StylePackageReadAhead::Take();
    if (package == nullptr) {
      package = std::make_unique<YResourceLibrary>();
      package->LoadFrom(GetResourceStore().Find("ystyle"));
    }
    YStyle* style = MakeStyle().release();
    // Set before the steps that can fail, so the handler can find the partial style through the
    // desktop. If loading the package fails, nothing is set yet and there is nothing to release.
    desktop.SetDefaultStyle(style);
    style->SetOwner(module);
    manager.RegisterStyle(style);
    if (defaults != nullptr) {
      package->GetDefinition().MergeFrom(*defaults);
      style->SetResources(std::move(package));
    } else {
      style->SetBuiltInResources(std::move(package));
    }
    style->ReadDefinition(module);
    return;
  } catch (const YException&) {
    if (YStyle* partial = desktop.GetDefaultStyle()) {
      // The desktop lets go first, so it doesn't point at a style that the release may destroy.
      desktop.SetDefaultStyle(nullptr);
      manager.ReleaseStyle(partial);
    }
  }
  YXMLItem tree;
  try {
    if (module->LoadStyleSettings(tree) && defaults != nullptr) tree.MergeFrom(*defaults);
    desktop.SetDefaultStyle(GetSharedStyle(module, tree));
    module->SetWriteMissingStyleSettings(false);
  } catch (const YException&) {
    // Marks that the settings came from neither file, before the last try with the defaults or,
    // without defaults, with whatever the tree holds. A failure of that try is swallowed, and the
    // check at the end raises the general message instead.
    module->SetStyleSettingsOrigin(-1);
    try {
      desktop.SetDefaultStyle(GetSharedStyle(module, defaults != nullptr ? *defaults : tree));
    } catch (const YException&) {
    }
  }
  if (desktop.GetDefaultStyle() == nullptr) throw YException(YString::Literal(kNoStyle));
}

// The tree is named even when the module has no style; it then gets no settings from here.
void YModuleStyles::GetStyleConfiguration(YWindowsModule* module, YXMLItem& tree) {
  tree.SetName(YString::Literal("StyleConfiguration"));
  if (YStyle* style = GetModuleStyle(module)) style->StoreSettings(tree);
}

void YModuleStyles::SaveStyleSettings(YWindowsModule* module, std::int32_t which) {
  YXMLItem tree;
  GetStyleConfiguration(module, tree);
  // Negative follows the module's flag, 1 is the per-module file, and any other value, 0 or 2
  // alike, is the shared one.
  const bool perModule = which < 0 ? module->HasPerModuleStyleSettings() : which == 1;
  tree.SaveXMLFile(module->GetStyleSettingsPath(perModule), false);
}

bool YModuleStyles::EnsureWindowFitsTheScreen(YWindowsModule* module, YControl* window, bool save,
                                              std::int32_t extraWidth, std::int32_t extraHeight) {
  return Guarded("YWindowsModule::EnsureWindowFitsTheScreen", true, [&] {
    YWindowSystem* system = Manager().GetWindowSystem();
    if (system == nullptr || window == nullptr) return true;
    const YRect area = system->GetWorkAreaAt(nullptr);
    // The edges are inclusive: 0 to 1919 is 1920 pixels.
    const std::int32_t width = area.right - area.left + 1;
    const std::int32_t height = area.bottom - area.top + 1;
    const auto fits = [&] {
      window->ComputeMinimalSizes();
      const YSize minimal = window->GetMinimalSize();
      return minimal.width + extraWidth <= width && minimal.height + extraHeight <= height;
    };
    if (fits()) return true;
    YDesktop& desktop = DesktopOf(module);
    YStyle* style = desktop.GetDefaultStyle();
    if (style == nullptr) return true;
    // Made unique before shrinking, so modules sharing the old style keep their size; the desktop
    // must then take the returned pointer.
    style = GetUniqueStyle(style);
    desktop.SetDefaultStyle(style);
    YXMLItem settings;
    style->StoreSettings(settings);
    // A resize from the file that is not finite or out of range counts as the style reads it, and
    // is tried (and saved) as such.
    const bool given = settings.HasAttribute("Resize");
    // GetAttribute takes no name and relies on the HasAttribute call just before it, so keep the
    // two together.
    const double stored = given ? settings.GetAttribute().AsDouble() : 1.0;
    const double resize = style::SanitizeResize(stored);
    if (given && !(resize == stored)) {
      YVariant sane;
      sane.SetDouble(resize);
      settings.SetAttribute("Resize", sane);
    }
    std::int32_t steps = style::RoundToInt32(resize * 5);
    // The lowest step tried is 5 (Resize 1.0) below a system scale of 1.5, else 3 (0.6). From a
    // stored 1.4, step 7, a scale of 1 tries 1.2 and 1.0; from 1.0 the loop is skipped and "Neon"
    // comes next.
    const std::int32_t floor = system->GetSystemScale(true) < 1.5 ? 5 : 3;
    const auto tryFit = [&] {
      style->LoadStyle(settings);
      style->ReadDefinition(module);
      UpdateStyle(style);
      // UpdateStyle re-measures top-level windows whose base style this is; the window asked about
      // may not be one of them, so it is laid out here as well.
      window->SetFlag(flags::kMinimalSizesValid, false);
      window->LayoutWindow();
      if (!fits()) return false;
      if (save) SaveStyleSettings(module, -1);
      return true;
    };
    while (steps > floor) {
      --steps;
      YVariant value;
      value.SetDouble(steps * kResizeStep);
      settings.SetAttribute("Resize", value);
      if (tryFit()) return true;
    }
    // The settings still carry the last Resize tried, so "Neon" is measured at that size. If it
    // doesn't fit either, it stays loaded but isn't saved.
    YVariant neon;
    neon.SetString(YShortString("Neon"));
    settings.SetAttribute("Style", neon);
    YVariant defaultColors;
    defaultColors.SetBool(true);
    settings.SetAttribute("SetDefaultColors", defaultColors);
    return tryFit();
  });
}
