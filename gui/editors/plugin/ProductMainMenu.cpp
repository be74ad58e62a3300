/*
 * Builds the product editor's pop-up menu as a list of rows, shows it modally and runs the command
 * number of the row the user picks. Show takes the rows from BuildItems, which reads the options,
 * the editor's size and the definition at that moment, and hands the chosen number to RunCommand.
 * WalkEntries serves both ends: given a list it adds rows, without one it only collects the
 * switches again, so that a switch command finds its multiparameter by position. No row is kept
 * between openings. A YException from building or from a command ends in Show's error box; a
 * direct caller of RunCommand gets it itself.
 */
#include "gui/editors/plugin/ProductMainMenu.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "foundation/system/YException.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/RelaxedAccess.h"
#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/WindowScreenShots.h"
#include "gui/editors/plugin/YEditorOversampling.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "gui/editors/plugin/YPluginGUIEditor.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/PluginPresets.h"
#include "storage/files/YFile.h"
#include "storage/files/YReplacingFile.h"
#include "storage/tree/YXMLItem.h"

namespace {

YString Latin(const char* text) { return YString::FromLatin1(text); }

YString Join(std::initializer_list<YString> parts) {
  YString joined;
  for (const YString& part : parts) joined.Append(part);
  return joined;
}

ProductMainMenu::Item Row(const YString& caption, const char* icon, std::int32_t command) {
  return {caption, Latin(icon), command, true};
}

const char* CheckIcon(bool on) { return on ? "checkboxon" : "checkboxoff"; }

// "{0}/{1}/" under the publisher's site, with the plug-in's name.
YString ProductPage(YAudioPlugin& plugin) {
  return Join({Latin(ProductMainMenu::kPublisherSite), Latin("/"), plugin.GetName(), Latin("/")});
}

// The product supports sleeping on silence.
bool SupportsSleep(const YAudioPlugin& plugin) {
  return (plugin.GetFeatures().operationFlags.load() & YAudioPlugin::FeatureSettings::MaySleep) != 0;
}
// The instance sleeps now: it may, it has heard no sound since it fell asleep, and it is not a
// module inside another plug-in unless the product allows that.
bool IsSleeping(const YAudioPlugin& plugin) {
  const std::uint8_t flags = plugin.GetFeatures().operationFlags.load();
  // The audio thread writes the sleeping flag; the menu only shows it.
  return plugin.GetSleepOnSilence() != 0 && RelaxedLoad(plugin.IsAsleep()) != 0 && SupportsSleep(plugin) &&
         ((flags & YAudioPlugin::FeatureSettings::ChildMaySleep) != 0 || plugin.GetParentPlugin() == nullptr);
}

}  // namespace

std::vector<ProductMainMenu::Item> ProductMainMenu::BuildItems() const {
  const YGPUSettings& options = GetGPUSettings();
  std::vector<Item> items;
  // Needed here only because WalkEntries numbers the switch rows by this list's size; RunCommand
  // collects its own.
  std::vector<YMultiParameter*> switches;
  WalkEntries(&items, switches);
  static const char* const kZoomIcons[] = {"zoomout", "zoomout", "zoomdefault", "zoomin", "zoomin"};
  const std::int32_t current = CurrentZoomRow();
  // Rows, percentages and commands run in step: kZoom50 to kZoom200 are the consecutive numbers 0
  // to 4, so i = 3 gives "150%" with kZoom150. Another zoom step needs its place in the
  // percentages, the icons, the enum and both five-row loops.
  for (std::int32_t i = 0; i < 5; ++i) {
    // The size the editor shows now is ticked.
    items.push_back(Row(Latin((std::to_string(kZoomPercent[i]) + "%").c_str()),
                        i == current ? CheckIcon(true) : kZoomIcons[i], kZoom50 + i));
  }
  items.push_back(Row(Latin("Copy settings"), "clipboardcopy", kCopySettings));
  items.push_back(Row(Latin("Paste settings"), "clipboardpaste", kPasteSettings));
  items.push_back(Row(Latin("Save screenshot"), "save", kScreenshot));
  // The tick means the graph is visible, so it is the opposite of the collapsed state.
  if (const auto* product = dynamic_cast<const YProductGUIEditor*>(&editor); product != nullptr && product->HasBandViews()) {
    items.push_back(Row(Latin("Show equalizer graph"), CheckIcon(!product->AreBandViewsCollapsed()), kShowEqualizerGraph));
  }
  // A default Item has an empty icon name, which is what IsSeparator tests. A real row must
  // therefore carry an icon name, or Show draws a separator in its place.
  items.push_back({});
  items.push_back(Row(Latin("WWW"), "www", kWebsite));
  items.push_back(Row(Latin("Documentation"), "help", kDocumentation));
  items.push_back(Row(Latin("Contact support"), "mail", kContactSupport));
  items.push_back(Row(Latin("Open presets folder"), "directory", kPresetsFolder));
  items.push_back(Row(Join({Latin("Version: "), Latin(kVersion)}), "www", kVersionCheck));
  items.push_back({});
  items.push_back(Row(Latin("GPU acceleration"), CheckIcon(options.enable != 0), kGPUAcceleration));
  const YAudioPlugin& plugin = editor.GetPlugin();
  if (SupportsSleep(plugin)) {
    items.push_back(Row(Latin("Intelligent sleep on silence"), CheckIcon(options.pluginSleepOnSilence), kSleepOnSilence));
    // This row only informs: RunCommand has no branch for kSleepStatus, so choosing it does
    // nothing.
    if (options.pluginSleepOnSilence) {
      items.push_back(Row(Join({Latin("Current status: "), Latin(IsSleeping(plugin) ? "Disabled" : "Active")}),
                          "signal", kSleepStatus));
    }
  }
  items.push_back(Row(Latin("Tablet mode"), CheckIcon(options.tabletMode), kTabletMode));
  return items;
}

// The switches are collected whether or not rows are wanted, which keeps the numbering equal for
// BuildItems and RunCommand. Skipped entries take no number: with targets 4, 99 and 7 in a plug-in
// of 10 multiparameters, 4 gets command 1000 and 7 gets 1001.
void ProductMainMenu::WalkEntries(std::vector<Item>* items, std::vector<YMultiParameter*>& switches) const {
  const YXMLItem* definition = editor.GetDefinition();
  if (definition == nullptr) return;
  YAudioPlugin& plugin = editor.GetPlugin();
  const YIntParameter* level = FindOversamplingLevel(plugin);
  bool anyEntry = false;
  for (const YXMLItem* entry = definition->GetFirstSubItem(); entry != nullptr; entry = entry->GetNext()) {
    if (entry->GetName().CompareNoCase(Latin("menu")) != 0) continue;
    anyEntry = true;
    const YVariant& target = entry->GetRequiredAttribute(YHashedName(Latin("target")));
    if (target.AsString().CompareNoCase(Latin("oversampling")) != 0) {
      const std::int64_t number = target.AsInt64();
      // Targets count from 1, the multiparameters from 0. The range is tested in 64 bits before
      // the cast, so a huge number cannot wrap round into a valid index.
      if (number < 1 || number > plugin.GetMultiParameterCount()) continue;
      YMultiParameter* multi = plugin.GetMultiParameter(static_cast<std::int32_t>(number - 1));
      if (multi == nullptr) continue;
      if (items != nullptr) {
        items->push_back(Row(multi->Name, CheckIcon(multi->GetBoundValue() >= 0.5),
                             kFirstSwitch + static_cast<std::int32_t>(switches.size())));
      }
      // Comes after the row, whose number is the list's size before this push and so the index the
      // multiparameter gets here.
      switches.push_back(multi);
    } else if (items != nullptr) {
      const std::int32_t current = level != nullptr ? level->Value.Get() : 0;
      // Without a level parameter only "Oversampling OFF" is listed, ticked. A Max of 3, if the
      // cap allows it, adds 2x, 4x and 8x for levels 1 to 3. The cap also keeps the row numbers
      // inside the range that RunCommand accepts.
      const std::int32_t levels = level != nullptr ? std::min(level->Value.Max, kLargestOversamplingLevel) : 0;
      items->push_back(Row(Latin("Oversampling OFF"), CheckIcon(current == 0), kFirstOversampling));
      for (std::int32_t i = 1; i <= levels; ++i) {
        items->push_back(Row(YFormatter(Latin("Oversampling {0}x")).ArgInt(1 << i).GetResult(), CheckIcon(current == i),
                             kFirstOversampling + i));
      }
    }
  }
  if (anyEntry && items != nullptr) items->push_back({});
}

void ProductMainMenu::Show() {
  try {
    std::int32_t chosen = -1;
    {
      // The menu lives in this block only, so it is destroyed before the command runs, which may
      // resize the editor, open a file dialog or capture the window.
      auto menu = std::make_unique<YPopupMenu>(editor, Latin("MainMenu"));
      for (const Item& item : BuildItems()) {
        if (item.IsSeparator()) {
          menu->AddSeparator();
          continue;
        }
        YMenuItem* row = menu->AddItem(item.caption, YString(), std::max(0, Vocabularies::Icon.Lookup(item.icon)),
                                       item.command);
        row->SetEnabled(item.enabled);
      }
      chosen = RunModalControl(*menu, [&] { return menu->RunModal(); });
    }
    // The first zoom row has command 0, so "nothing chosen" has to be a negative number.
    if (chosen >= 0) RunCommand(chosen);
  } catch (const YException& failure) {
    // Also reached when BuildItems raises, for example on a "menu" entry without "target".
    ShowErrorBox(&editor, failure.GetMessage());
  }
}

// Ranges are decoded by subtracting their base: 2001 is oversampling level 1, 1002 the switch at
// index 2. Switch numbers end below kFirstOversampling, which leaves room for 1000 of them.
void ProductMainMenu::RunCommand(std::int32_t command) {
  YAudioPlugin& plugin = editor.GetPlugin();
  if (command >= kZoom50 && command <= kZoom200) {
    Zoom(kZoomPercent[command - kZoom50]);
  } else if (command == kCopySettings) {
    CopySettings();
  } else if (command == kPasteSettings) {
    PasteSettings();
  } else if (command == kScreenshot) {
    SaveScreenshot();
  } else if (command == kShowEqualizerGraph) {
    // The cast is repeated because this method takes the number for whatever editor it has, while
    // BuildItems offers the row only where there are band views.
    if (auto* product = dynamic_cast<YProductGUIEditor*>(&editor)) product->SetBandViewsCollapsed(!product->AreBandViewsCollapsed());
  } else if (command == kWebsite) {
    YFile::ExecuteWWW(ProductPage(plugin));
  } else if (command == kDocumentation) {
    editor.OpenDocumentation();
  } else if (command == kContactSupport) {
    editor.ContactSupport();
  } else if (command == kPresetsFolder) {
    OpenPresetsFolder();
  } else if (command == kVersionCheck) {
    YFile::ExecuteWWW(Join({ProductPage(plugin), Latin("version-check?v="), Latin(kVersion)}));
  } else if (command == kGPUAcceleration || command == kSleepOnSilence || command == kTabletMode) {
    ToggleOption(command);
  } else if (command >= kFirstOversampling && command <= kFirstOversampling + kLargestOversamplingLevel) {
    SetOversamplingLevel(plugin, command - kFirstOversampling);
  } else if (command >= kFirstSwitch && command < kFirstOversampling) {
    std::vector<YMultiParameter*> switches;
    // Walking again means that no multiparameter pointer is held while the menu is open. The index
    // fits only as long as the definition and the multiparameters are those the rows were built
    // from.
    WalkEntries(nullptr, switches);
    const auto k = static_cast<std::size_t>(command - kFirstSwitch);
    if (k < switches.size()) FlipSwitch(*switches[k]);
  }
}

// Uses the same threshold as the tick in WalkEntries: a value of 0.3 shows unticked and flips to
// 1, while 0.5 shows ticked and flips to 0.
void ProductMainMenu::FlipSwitch(YMultiParameter& multi) {
  // SetValue limits to the range, keeps the pending value and marks both changed.
  multi.SetValue(multi.GetBoundValue() < 0.5 ? 1.0 : 0.0);
  multi.Value.SetValueAndNotify(true, false, true);
}

double ProductMainMenu::ZoomFactor(std::int32_t percent) const {
  // 100% shows the background's pixels at half size: the images are drawn for twice the density.
  // The rows follow the style's "Resize" as the editor's least size does, so 50% is that size.
  return editor.WindowScale() * editor.StyleSizeFactor() * 0.005 * percent;
}

// Compares widths only, rounded as Zoom rounds them, so a width that Zoom set is recognised. In
// the 1600 pixel example, 799 to 801 tick the 100% row. Without a background or editor width no
// row matches.
std::int32_t ProductMainMenu::CurrentZoomRow() const {
  const YSize image = editor.GetBackgroundSize();
  const std::int32_t width = editor.GetSize().width;
  if (image.width <= 0 || width <= 0) return -1;
  for (std::int32_t i = 0; i < 5; ++i) {
    // Within a pixel of the row's width: a user's own resize between two rows ticks neither.
    if (std::abs(std::lround(image.width * ZoomFactor(kZoomPercent[i])) - width) <= 1) return i;
  }
  return -1;
}

void ProductMainMenu::Zoom(std::int32_t percent) {
  const double factor = ZoomFactor(percent);
  const YSize image = editor.GetBackgroundSize();
  // Through the root's own resize: the editor's window follows, not only its control.
  editor.SetSize(static_cast<std::int32_t>(std::lround(image.width * factor)),
                 static_cast<std::int32_t>(std::lround(image.height * factor)));
}

void ProductMainMenu::CopySettings() {
  YXMLItem tree{Latin("settings")};
  editor.StoreSettings(tree);
  CopySettingsToClipboard(tree, true);
}

void ProductMainMenu::PasteSettings() {
  YXMLItem tree{Latin("settings")};
  PasteSettingsFromClipboard(tree);
  // Tested before ApplySettings, so a clipboard without settings leaves the editor as it was.
  if (tree.GetSubItemCount() == 0 && tree.GetAttributeCount() == 0) throw YException(Latin("The clipboard holds no settings."));
  editor.ApplySettings(tree);
}

void ProductMainMenu::SaveScreenshot() {
  YBitmap shot;
  // Captured before the file dialog opens, so the dialog cannot appear in the picture; cancelling
  // it discards the bitmap.
  GetWindowScreenShot(editor, shot);
  YFileChoice choice;
  choice.title = Latin("Save screenshot");
  choice.filterName = Latin("PNG files");
  choice.filterPattern = Latin("png");
  choice.save = true;
  YString path;
  if (!choice.Run(&editor, path)) return;
  // A path such as "shot" becomes "shot.png"; a typed extension is kept, and the content is PNG
  // either way.
  if (YFile::GetExtension(path).IsEmpty()) path.Append(Latin(".png"));
  // A failed write keeps the file that was there.
  YReplacingFile file(path);
  shot.SavePNG(file.GetStream());
  file.Commit();
}

void ProductMainMenu::OpenPresetsFolder() {
  const YString folder = GetPresetFolder(editor.GetPlugin(), editor.GetDefinition(), &editor, YString(), false);
  // The desktop's opener gets the folder as its one argument; no shell reads the path.
  YFile::Execute(folder, nullptr, YString(), false, true);
}

// The last branch takes every number that is not one of the first two, so callers must pass an
// option command, as RunCommand does.
void ProductMainMenu::ToggleOption(std::int32_t command) {
  YGPUSettings& options = GetGPUSettings();
  if (command == kGPUAcceleration) {
    ToggleGPUAcceleration();
  } else if (command == kSleepOnSilence) {
    options.pluginSleepOnSilence = !options.pluginSleepOnSilence;
    // The choice is held twice, in the settings that are saved and in an atomic global option.
    // Both must change together, or the menu's tick and the global option would disagree.
    GetGlobalOptions().pluginSleepOnSilence.store(options.pluginSleepOnSilence, std::memory_order_release);
  } else {
    options.tabletMode = !options.tabletMode;
    YControl::SetTabletMode(options.tabletMode);
  }
  // Comes after the branches, so the file receives the new state.
  SaveGPUSettingsFile(YWindows::GetGPUSettingsPath());
}
