#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

// The process-wide switches of "GPU.xml": how windows draw and take input, and a few services
// outside the GUI. Until a file is read they hold the values below, which differ from the
// defaults of missing keys for "Enable", "EnablePluginKeyboardInput", "SampleMaxMemory" and
// "SampleRoot". Used on the GUI thread.
struct YGPUSettings {
  // 0: software drawing; any other value: OpenGL.
  std::int32_t enable = 2;
  bool highDpi = true;
  std::int32_t framesPerSecond = 40;
  bool enablePluginKeyboardInput = false;
  bool forwardPluginKeyboardInput = true;
  bool pluginSleepOnSilence = true;
  bool checkForUpdates = true;
  bool saturationAntialiasing = true;
  std::int32_t samplePreloadingLength = 1;
  std::int32_t sampleMaxMemory = 10000;
  bool sampleMinimizeSize = true;
  bool disableYBX = false;
  std::int32_t parallelLoadingThreads = 4;
  YString sampleRoot;
  bool tabletMode = false;
};

YGPUSettings& GetGPUSettings();
// Back to the values before any file was read.
void ResetGPUSettings();

// "Samples" beside the program-files folder, not inside it: SampleRootBeside of that folder.
YString DefaultSampleRootFolder();
// "Samples" joined to the folder part of programFiles: "C:/Program Files" gives "C:/Samples", a
// folder without a parent ("/opt", or none) the bare "Samples", which stays relative.
YString SampleRootBeside(const YString& programFiles);
// A sample folder in the one path form; a relative one keeps its form (only its separators
// become "/"), never taken from the host's current folder.
YString NormalizeSampleRoot(const YString& folder);

// Both directions over the context's item, in file order; a value equal to its default is not
// written (the sample folder compared without case). Loading hands the switches other parts keep
// to them.
void StoreGPUSettings(const YStoreContext& context);

// The tick period of the GUI timer: 1000 / FPS, FPS below 1 taken as 40 and above 1000 as 1000.
std::uint32_t GUITimerPeriod(std::int32_t framesPerSecond);

// The "GPU acceleration" menu switch: 0 becomes 2, any other value 0.
void ToggleGPUAcceleration();

// Reads the file into the settings; a file that cannot be read leaves them as they are.
void LoadGPUSettingsFile(const YString& path);
// Stores the settings over what the file holds, keeping its other content; a failure to write
// is raised.
void SaveGPUSettingsFile(const YString& path);
