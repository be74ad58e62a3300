#include "gui/windows/YWindows.h"

#include <algorithm>

#include "foundation/events/YEventQueue.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "foundation/system/YPluginModule.h"
#include "foundation/threads/YTimerService.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YRegisteredStyle.h"
#include "platform/PlatformDenormals.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Written only under the manager lock, when the first module makes the manager and when the last
// one deletes it; read without the lock by Get.
std::atomic<YWindows*> manager{nullptr};

YString& SettingsPathOverride() {
  static YString path;
  return path;
}

YWindowsModule::RootControlFactory& RootFactory() {
  static YWindowsModule::RootControlFactory factory;
  return factory;
}

}  // namespace

std::recursive_mutex& GUILock() {
  static std::recursive_mutex lock;
  return lock;
}

std::recursive_mutex& YWindows::ManagerLock() {
  static std::recursive_mutex lock;
  return lock;
}

YWindows* YWindows::Get() { return manager.load(std::memory_order_acquire); }

YString YWindows::GetGPUSettingsPath() {
  if (!SettingsPathOverride().IsEmpty()) return SettingsPathOverride();
  return YDataPaths::GetDataPath_File_User("GPU.xml");
}

void YWindows::SetGPUSettingsPath(const YString& path) { SettingsPathOverride() = path; }

YWindows::YWindows() {
  LoadGPUSettingsFile(GetGPUSettingsPath());
  timerPeriod = GUITimerPeriod(GetGPUSettings().framesPerSecond);
}

YWindows::~YWindows() {
  if (runLoopInstalled) SetGUIRunLoop(previousRunLoop);
  if (windowSystem != nullptr) windowSystem->SetTick(nullptr, 0);
  windowSystem.reset();
}

void YWindows::StartTimer() {
  timerPeriod = GUITimerPeriod(GetGPUSettings().framesPerSecond);
  if (windowSystem != nullptr) windowSystem->SetTick([this] { OnTimer(); }, timerPeriod);
}

void YWindows::SetWindowSystem(std::unique_ptr<YWindowSystem> system) {
  if (windowSystem != nullptr) return;
  windowSystem = system != nullptr ? std::move(system) : YWindowSystem::CreateForDisplay();
  windowSystem->RegisterWindowClass(this);
  StartTimer();
  previousRunLoop = SetGUIRunLoop(&runLoop);
  runLoopInstalled = true;
}

double YWindows::GetBaseScale() {
  YWindows* windows = Get();
  if (windows == nullptr || windows->windowSystem == nullptr) return 1.0;
  return windows->windowSystem->GetSystemScale(GetGPUSettings().highDpi);
}

void YWindows::OnTimer() {
  if (IsMessageBoxOpen()) return;
  std::lock_guard<std::recursive_mutex> hold(GUILock());
  try {
    platform::DenormalGuard denormals;
    for (YTimerClient* client : std::vector<YTimerClient*>(timerClients)) client->OnTimer();
    GlobalEventQueue().ExecuteAll();
    std::vector<YWindowClient*> pending;
    {
      std::lock_guard<std::mutex> holdPending(pendingLock);
      pending.swap(pendingControls);
    }
    for (YWindowClient* control : pending) control->Invalidate();
    for (YWindowClient* window : std::vector<YWindowClient*>(topLevelWindows)) window->FlushInvalidation();
  } catch (const YException& failure) {
    ShowErrorMessage(failure.GetMessage());
  }
}

void YWindows::SaveGPUSettings() {
  SaveGPUSettingsFile(GetGPUSettingsPath());
  StartTimer();
}

void YWindows::AddTimerClient(YTimerClient* client) { timerClients.push_back(client); }

void YWindows::RemoveTimerClient(YTimerClient* client) {
  timerClients.erase(std::remove(timerClients.begin(), timerClients.end(), client), timerClients.end());
}

bool YWindows::WatchTicks(YTimerClient* client, bool on) {
  YWindows* windows = Get();
  if (windows == nullptr) return false;
  std::lock_guard<std::recursive_mutex> hold(GUILock());
  if (on) {
    windows->AddTimerClient(client);
  } else {
    windows->RemoveTimerClient(client);
  }
  return true;
}

void YWindows::AddTopLevelWindow(YWindowClient* window) { topLevelWindows.push_back(window); }

void YWindows::RemoveTopLevelWindow(YWindowClient* window) {
  topLevelWindows.erase(std::remove(topLevelWindows.begin(), topLevelWindows.end(), window), topLevelWindows.end());
}

bool YWindows::IsTopLevelWindow(const YWindowClient* window) const {
  return std::find(topLevelWindows.begin(), topLevelWindows.end(), window) != topLevelWindows.end();
}

void YWindows::AddPendingControl(YWindowClient* control) {
  std::lock_guard<std::mutex> hold(pendingLock);
  pendingControls.push_back(control);
}

void YWindows::RemovePendingControl(YWindowClient* control) {
  std::lock_guard<std::mutex> hold(pendingLock);
  auto found = std::find(pendingControls.begin(), pendingControls.end(), control);
  if (found != pendingControls.end()) pendingControls.erase(found);
}

bool YWindows::IsAnyWindowVisible() {
  if (windowSystem == nullptr) return false;
  for (YWindowClient* window : topLevelWindows)
    if (windowSystem->IsWindowVisible(*window)) return true;
  return false;
}

void YWindows::RegisterStyle(YRegisteredStyle* style) {
  std::lock_guard<std::recursive_mutex> hold(ManagerLock());
  ++style->referenceCount;
  styles.push_back(style);
}

void YWindows::ReleaseStyle(YRegisteredStyle* style) {
  std::lock_guard<std::recursive_mutex> hold(ManagerLock());
  if (--style->referenceCount > 0) return;
  auto found = std::find(styles.begin(), styles.end(), style);
  if (found != styles.end()) styles.erase(found);
  delete style;
}

YRegisteredStyle* YWindows::FindSharedStyle(YXMLItem& settings) {
  std::lock_guard<std::recursive_mutex> hold(ManagerLock());
  for (YRegisteredStyle* style : styles) {
    if (!style->MatchesSettings(settings)) continue;
    ++style->referenceCount;
    return style;
  }
  return nullptr;
}

YWindowsModule::YWindowsModule() {
  std::lock_guard<std::recursive_mutex> hold(YWindows::ManagerLock());
  YWindows* windows = manager.load(std::memory_order_relaxed);
  if (windows == nullptr) {
    windows = new YWindows;
    manager.store(windows, std::memory_order_release);
  }
  windows->ReferenceCount().fetch_add(1);
}

YWindowsModule::~YWindowsModule() {
  CloseYWindows();
  std::lock_guard<std::recursive_mutex> hold(YWindows::ManagerLock());
  YWindows* windows = manager.load(std::memory_order_relaxed);
  if (windows != nullptr && windows->ReferenceCount().fetch_sub(1) - 1 <= 0) {
    manager.store(nullptr, std::memory_order_release);
    delete windows;
  }
}

void YWindowsModule::SetRootControlFactory(RootControlFactory factory) { RootFactory() = std::move(factory); }

void YWindowsModule::InitializeGUI(std::unique_ptr<YWindowSystem> system) {
  try {
    YWindows* windows = YWindows::Get();
    if (windows == nullptr) throw YException("The window manager is gone.");
    windows->SetWindowSystem(std::move(system));
    if (rootControl == nullptr && RootFactory()) rootControl = RootFactory()(*this);
  } catch (const YException& failure) {
    YString text = "Could not initialize the GUI subsystem.\n\nError: ";
    text.Append(failure.GetMessage());
    ShowMessageBox(text);
    rootControl.reset();
    throw;
  }
}

void YWindowsModule::CloseYWindows() { rootControl.reset(); }

YString YWindowsModule::GetStyleSettingsPath(bool perModule) const {
  const YString subFolder = perModule && pluginModule != nullptr ? pluginModule->GetName() : YString();
  const YString folder =
      pluginModule != nullptr ? pluginModule->GetDataPath_User(subFolder) : YDataPaths::GetDataPath_User(subFolder);
  return YFile::CombinePath(folder, YString::Literal(kStyleSettingsFileName));
}

namespace {

// The settings file is the user's to edit: a damaged one raises, leaving the tree as it was.
void ReadStyleSettingsFile(YXMLItem& tree, const YString& path) {
  YFileStream file(path, YFileStream::kRead);
  tree.LoadFromStreamChecked(file);
}

}  // namespace

bool YWindowsModule::LoadStyleSettings(YXMLItem& tree) {
  if (perModuleStyleSettings) {
    const YString own = GetStyleSettingsPath(true);
    if (YFile::Exists(own)) {
      ReadStyleSettingsFile(tree, own);
      styleSettingsOrigin = 1;
      return false;
    }
  }
  ReadStyleSettingsFile(tree, GetStyleSettingsPath(false));
  styleSettingsOrigin = 0;
  return perModuleStyleSettings;
}

YString YWindowsModule::GetDataPath_File_User(const YString& fileName) const {
  if (pluginModule != nullptr) return pluginModule->GetDataPath_File_User(fileName);
  return YDataPaths::GetDataPath_File_User(fileName);
}
