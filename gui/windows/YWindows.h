#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/text/YString.h"
#include "gui/windows/WindowSystemRunLoop.h"
#include "gui/windows/YWindowSystem.h"

class YPluginModule;
class YRegisteredStyle;
class YTimerClient;
class YXMLItem;

// Held by the window procedure and by each GUI tick, so that a tick never runs inside a message.
std::recursive_mutex& GUILock();

// The process-wide window manager: it exists while a GUI module does, owns the window system,
// knows the top-level windows and runs the GUI tick (timer clients, posted events, pending
// controls, then each window's dirty area). Reached through Get; made and deleted under the
// manager lock.
// What a modal run keeps of the cursor override while it runs: the busy cursor is off meanwhile.
struct YBusyCursorSaver {
  const void* owner = nullptr;
  std::int32_t saved = -1;
};

// The record of the export-window event: the control the help export is about to capture.
struct YExportWindowArgs : YEventRecord {
  YWindowClient* window = nullptr;
};

class YWindows {
 public:
  YWindows();
  ~YWindows();
  YWindows(const YWindows&) = delete;
  YWindows& operator=(const YWindows&) = delete;

  // Null while no GUI module exists. Takes no lock: the manager lives as long as any module does,
  // so the pointer stays good while the caller's module lives (a control's, a window's); a caller
  // outside every module holds the manager lock for as long as it uses the pointer.
  static YWindows* Get();
  // Guards the making and deleting of the manager, the reference count and the style registry.
  static std::recursive_mutex& ManagerLock();
  // Where "GPU.xml" is read and written (the per-user data folder unless a test set another).
  static YString GetGPUSettingsPath();
  static void SetGPUSettingsPath(const YString& path);

  std::atomic<std::int32_t>& ReferenceCount() { return references; }

  // Installs the given system unless one is installed; with none given, one on $DISPLAY.
  void SetWindowSystem(std::unique_ptr<YWindowSystem> system);
  YWindowSystem* GetWindowSystem() const { return windowSystem.get(); }
  // The window system's scale where no monitor gives another (its DPI factor); 1 without one.
  static double GetBaseScale();
  std::uint32_t GetTimerPeriod() const { return timerPeriod; }

  // The tick; does nothing while a message box is open.
  void OnTimer();
  // Writes the settings over "GPU.xml" and restarts the tick with their rate.
  void SaveGPUSettings();

  void AddTimerClient(YTimerClient* client);
  void RemoveTimerClient(YTimerClient* client);
  // Adds (on) or removes the client of the window manager's tick, under the GUI lock; false when
  // there is no window manager.
  static bool WatchTicks(YTimerClient* client, bool on);
  void AddTopLevelWindow(YWindowClient* window);
  void RemoveTopLevelWindow(YWindowClient* window);
  bool IsTopLevelWindow(const YWindowClient* window) const;
  const std::vector<YWindowClient*>& GetTopLevelWindows() const { return topLevelWindows; }
  // Invalidated at the next tick; a control that goes away removes itself first.
  void AddPendingControl(YWindowClient* control);
  void RemovePendingControl(YWindowClient* control);

  void BeginBusyCursor() { cursorOverride = 1; }
  void EndBusyCursor() { cursorOverride = -1; }
  // -1: none; else the cursor shape every window shows.
  std::int32_t GetBusyCursor() const { return cursorOverride; }
  // Keeps the override in the saver and switches it off; Restore puts the kept one back.
  void SuspendBusyCursor(YBusyCursorSaver& saver, const void* owner) {
    saver.owner = owner;
    saver.saved = cursorOverride;
    cursorOverride = -1;
  }
  void RestoreBusyCursor(const YBusyCursorSaver& saver) { cursorOverride = saver.saved; }
  bool IsAnyWindowVisible();
  // Native window sizes are multiples of the desktop's pixel grid when it is 2 or more (a scaled
  // desktop that draws whole device pixels only); 1 by default.
  std::int32_t GetPixelGrid() const { return pixelGrid; }
  void SetPixelGrid(std::int32_t grid) { pixelGrid = grid; }
  // Fired at once on the GUI thread with each window (or control) the help export is about to
  // capture, after its layout was refreshed: a handler may put it in the state its picture shows.
  YEventOf<YExportWindowArgs> OnExportWindow;

  // The shared-style registry, under the manager lock: a registered style is counted once more;
  // the release that takes its count to 0 removes it and deletes it.
  void RegisterStyle(YRegisteredStyle* style);
  void ReleaseStyle(YRegisteredStyle* style);
  // The first registered style the settings describe, counted once more; null when none does.
  YRegisteredStyle* FindSharedStyle(YXMLItem& settings);

 private:
  void StartTimer();

  std::atomic<std::int32_t> references{0};
  std::unique_ptr<YWindowSystem> windowSystem;
  // Installed for the hosts' loops while the window system exists.
  WindowSystemRunLoop runLoop{*this};
  YGUIRunLoop* previousRunLoop = nullptr;
  bool runLoopInstalled = false;
  std::uint32_t timerPeriod = 25;
  std::int32_t cursorOverride = -1;
  std::int32_t pixelGrid = 1;
  std::vector<YTimerClient*> timerClients;
  std::vector<YWindowClient*> topLevelWindows;
  std::mutex pendingLock;
  std::vector<YWindowClient*> pendingControls;
  std::vector<YRegisteredStyle*> styles;
};

// What a module's root control is to the module: owned, deleted with it.
class YModuleRootControl {
 public:
  virtual ~YModuleRootControl() = default;
};

// The GUI part of a plug-in library's module: one counted reference to the window manager, and
// the root control under which the module's windows are made.
class YWindowsModule {
 public:
  using RootControlFactory = std::function<std::unique_ptr<YModuleRootControl>(YWindowsModule&)>;

  YWindowsModule();
  virtual ~YWindowsModule();
  YWindowsModule(const YWindowsModule&) = delete;
  YWindowsModule& operator=(const YWindowsModule&) = delete;

  // Installs the window system (given, or one on $DISPLAY) and makes the root control. A failure
  // is shown as "Could not initialize the GUI subsystem.\n\nError: " and the message, the root
  // control is deleted and the failure passed on. Later calls only check.
  void InitializeGUI(std::unique_ptr<YWindowSystem> system = nullptr);
  void CloseYWindows();
  YModuleRootControl* GetRootControl() const { return rootControl.get(); }

  // Makes the root controls; without one the module has none.
  static void SetRootControlFactory(RootControlFactory factory);

  // The plug-in module whose per-user folder keeps the GUI's files (window states); without one
  // they lie in the process-wide per-user folder.
  void SetPluginModule(YPluginModule* owner) { pluginModule = owner; }
  YString GetDataPath_File_User(const YString& fileName) const;

  // The style settings file "StyleSettingsV13.cfg": in the per-user data folder, in a sub-folder
  // named after the module for the per-module file (made when missing).
  YString GetStyleSettingsPath(bool perModule) const;
  // Reads the style settings file into the tree and records its origin: the module's own file
  // when it keeps per-module settings and has one (1), else the shared file (0). True when the
  // module keeps per-module settings but the shared file stood in for its missing one. A missing
  // or unreadable file raises the file stream's message.
  bool LoadStyleSettings(YXMLItem& tree);
  bool HasPerModuleStyleSettings() const { return perModuleStyleSettings; }
  void SetPerModuleStyleSettings(bool on) { perModuleStyleSettings = on; }
  // 1 per-module file, 0 shared file, -1 none was read.
  std::int32_t GetStyleSettingsOrigin() const { return styleSettingsOrigin; }
  void SetStyleSettingsOrigin(std::int32_t origin) { styleSettingsOrigin = origin; }
  bool GetWriteMissingStyleSettings() const { return writeMissingStyleSettings; }
  void SetWriteMissingStyleSettings(bool on) { writeMissingStyleSettings = on; }

  static constexpr const char* kStyleSettingsFileName = "StyleSettingsV13.cfg";

 private:
  std::unique_ptr<YModuleRootControl> rootControl;
  YPluginModule* pluginModule = nullptr;
  bool perModuleStyleSettings = false;
  std::int32_t styleSettingsOrigin = -1;
  bool writeMissingStyleSettings = false;
};
