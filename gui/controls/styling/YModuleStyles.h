#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class YControl;
class YStyle;
class YWindowsModule;
class YXMLItem;

// The styles of the GUI modules: each module's style (its desktop's default style) comes from the
// window manager's registry of shared styles, so modules with equal style settings share one, and
// a module that changes its style first gets a copy of its own. Also the per-user style settings
// file and the shrinking of a style whose window does not fit the screen. Registry changes happen
// under the window-manager lock; the rest on the GUI thread.
class YModuleStyles {
 public:
  // Makes the styles the registry creates; by default a YTexturedStyle. Null restores that.
  using StyleFactory = std::function<std::unique_ptr<YStyle>()>;
  static void SetStyleFactory(StyleFactory factory);

  // The first registered style matching the settings, counted once more; else a new registered
  // style for the module, with the settings loaded and set up. A failure releases the new style
  // again and passes on.
  static YStyle* GetSharedStyle(YWindowsModule* module, YXMLItem& settings);
  // The style the caller owns alone: the style itself while nobody else holds it, else a
  // registered copy with its settings, which takes over the caller's reference.
  static YStyle* GetUniqueStyle(YStyle* style);
  // Windows with the style re-measure and re-lay themselves out, the others refresh their layout;
  // message pumping is suspended meanwhile. A failure ends it quietly (a foreign one logged).
  static void UpdateStyle(YStyle* style);

  // The module's style when it has none: the "ystyle" package, else the style settings file (the
  // module's own or the shared one, merged with the defaults when the shared one stood in), else
  // the defaults. Raises "No style couldn't be created. ..." when none could be made.
  static void CreateStyle(YWindowsModule* module, YXMLItem* defaults);
  // The module's style and its settings as "StyleConfiguration".
  static YStyle* GetModuleStyle(YWindowsModule* module);
  static void GetStyleConfiguration(YWindowsModule* module, YXMLItem& tree);
  // To the per-module file (1), the shared file (0) or the file the module's flag names (< 0).
  // A file failure passes on.
  static void SaveStyleSettings(YWindowsModule* module, std::int32_t which);
  // Shrinks the module's style ("Resize" by 0.2 a step, then "Neon" with default colours) until
  // the window and the extra room fit the work area; with save the settings that fit are written.
  // False when even the last try does not fit; a failure ends it with true.
  static bool EnsureWindowFitsTheScreen(YWindowsModule* module, YControl* window, bool save,
                                        std::int32_t extraWidth, std::int32_t extraHeight);
};
