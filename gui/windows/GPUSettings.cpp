/*
 * Holds the process-wide GPU settings and carries them to and from an XML file. Loading and saving
 * both go through StoreGPUSettings, whose context decides the direction, so each key and its
 * default stand in one place for both. Saving first reads the existing file, so that content it
 * does not own survives. Only loading checks that the sample folder exists and passes switches on
 * to the other parts that keep their own copy.
 */
#include "gui/windows/GPUSettings.h"

#include "dsp/saturation/SaturationAntialiasing.h"
#include "foundation/system/YException.h"
#include "foundation/system/YGlobalOptions.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/DisableYBX.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The program-files kind of YFile::GetSystemPath.
constexpr std::int32_t kProgramFilesFolder = 5;

// GetAttribute takes no key here and relies on the HasAttribute call just before it, so nothing
// may come between the two.
void StoreSampleRoot(const YStoreContext& context, YString& folder) {
  const YString defaultFolder = DefaultSampleRootFolder();
  if (context.IsSaving()) {
    if (folder.CompareNoCase(defaultFolder) != 0) context.item->SetAttribute("SampleRoot", YVariant()).SetString(folder);
    return;
  }
  folder = context.item->HasAttribute("SampleRoot") ? context.item->GetAttribute().AsString() : defaultFolder;
}

void ApplySwitches(const YGPUSettings& settings) {
  SetDisableYBX(settings.disableYBX ? 1 : 0);
  SetSaturationAntialiasing(settings.saturationAntialiasing);
  // A thread that reads the new value with acquire order also sees what was written before this
  // store.
  GetGlobalOptions().pluginSleepOnSilence.store(settings.pluginSleepOnSilence, std::memory_order_release);
}

}  // namespace

YGPUSettings& GetGPUSettings() {
  static YGPUSettings settings;
  return settings;
}

void ResetGPUSettings() { GetGPUSettings() = YGPUSettings{}; }

YString DefaultSampleRootFolder() { return SampleRootBeside(YFile::GetSystemPath(kProgramFilesFolder)); }

YString SampleRootBeside(const YString& programFiles) {
  return NormalizeSampleRoot(YFile::CombinePath(ExtractFilePath(programFiles), "Samples"));
}

// A leading "/" or a colon as second character marks an absolute path. "C:\Samples" is therefore
// passed to NormalizePath, while "Samples\Drums" only becomes "Samples/Drums".
YString NormalizeSampleRoot(const YString& folder) {
  YString slashed = folder;
  slashed.ReplaceAll(u'\\', YString("/"));
  const bool absolute = !slashed.IsEmpty() && (slashed[0] == u'/' || (slashed.GetLength() >= 2 && slashed[1] == u':'));
  return absolute ? YFile::NormalizePath(slashed) : slashed;
}

// The last argument of each call is the default for a missing key, not the initial value in
// YGPUSettings. Saving untouched settings thus writes SampleMaxMemory, as 10000 differs from 4000,
// but no FPS, which is 40 in both. A new key must also join the removal list, or its old value
// stays in the file once the setting returns to its default.
void StoreGPUSettings(const YStoreContext& context) {
  YGPUSettings& settings = GetGPUSettings();
  // A value at its default is not written, so a key an older file held for it must go too.
  if (context.IsSaving())
    for (const char* key : {"Enable", "HDPI", "FPS", "EnablePluginKeyboardInput", "ForwardPluginKeyboardInput",
                            "PluginSleepOnSilence", "CheckForUpdates", "SaturationAntialiasing",
                            "SamplePreloadingLength", "SampleMaxMemory", "SampleMinimizeSize", "DisableYBX",
                            "ParallelLoadingThreads", "SampleRoot", "TabletMode"})
      context.item->RemoveAttribute(YString::Literal(key));
  StoreInt32(context, "Enable", settings.enable, 1);
  StoreBool(context, "HDPI", settings.highDpi, true);
  StoreInt32(context, "FPS", settings.framesPerSecond, 40);
  StoreBool(context, "EnablePluginKeyboardInput", settings.enablePluginKeyboardInput, true);
  StoreBool(context, "ForwardPluginKeyboardInput", settings.forwardPluginKeyboardInput, true);
  StoreBool(context, "PluginSleepOnSilence", settings.pluginSleepOnSilence, true);
  StoreBool(context, "CheckForUpdates", settings.checkForUpdates, true);
  StoreBool(context, "SaturationAntialiasing", settings.saturationAntialiasing, true);
  StoreInt32(context, "SamplePreloadingLength", settings.samplePreloadingLength, 1);
  StoreInt32(context, "SampleMaxMemory", settings.sampleMaxMemory, 4000);
  StoreBool(context, "SampleMinimizeSize", settings.sampleMinimizeSize, true);
  StoreBool(context, "DisableYBX", settings.disableYBX, false);
  StoreInt32(context, "ParallelLoadingThreads", settings.parallelLoadingThreads, 4);
  StoreSampleRoot(context, settings.sampleRoot);
  StoreBool(context, "TabletMode", settings.tabletMode, false);
  settings.sampleRoot = NormalizeSampleRoot(settings.sampleRoot);
  if (!context.IsSaving()) {
    // Runs after the folder is normalized, so the test sees the form that will be used.
    if (!IsDirectory(settings.sampleRoot)) settings.sampleRoot = DefaultSampleRootFolder();
    ApplySwitches(settings);
  }
}

// The lower limit avoids division by zero, and the upper one keeps the period from falling to 0.
// The division drops the fraction: 40 gives 25 ms, 60 gives 16 ms, 1000 gives 1 ms.
std::uint32_t GUITimerPeriod(std::int32_t framesPerSecond) {
  if (framesPerSecond < 1) framesPerSecond = 40;
  if (framesPerSecond > 1000) framesPerSecond = 1000;
  return std::uint32_t(1000 / framesPerSecond);
}

void ToggleGPUAcceleration() {
  std::int32_t& enable = GetGPUSettings().enable;
  // A stored 1 does not come back: it goes to 0 and then to 2.
  enable = enable == 0 ? 2 : 0;
}

namespace {

// The tree of the file; false when it cannot be opened or holds no readable tree (the tree is
// then left empty).
bool ReadSettingsTree(const YString& path, YXMLItem& tree) {
  try {
    YFileStream file(path, YFileStream::kRead);
    tree.LoadFromStreamChecked(file);
    return true;
  } catch (const YException&) {
    return false;
  }
}

}  // namespace

void LoadGPUSettingsFile(const YString& path) {
  YXMLItem tree("GPU");
  if (!ReadSettingsTree(path, tree)) return;
  try {
    // Flags of 0 lack the saving bit, which makes this a load.
    StoreGPUSettings(YStoreContext{0, &tree});
  } catch (const YException&) {
  }
}

void SaveGPUSettingsFile(const YString& path) {
  YXMLItem tree("GPU");
  // A missing or unreadable file is no error here; saving starts from an empty tree.
  if (!ReadSettingsTree(path, tree)) tree.Clear();
  // The tree read from the file may carry another root name, so it is set again before writing.
  tree.SetName("GPU");
  StoreGPUSettings(YStoreContext{YStoreContext::kSaving, &tree});
  tree.SaveXMLFile(path, false);
}
