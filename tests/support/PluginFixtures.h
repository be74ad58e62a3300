#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YLockable.h"
#include "foundation/threads/YTimerService.h"
#include "platform/PlatformClock.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "support/FakeModule.h"
#include "support/StringPrinting.h"
#include "values/editing/YDialogService.h"

// The shared fixtures of the plug-in base tests.

// Drives the platform millisecond clock for a scope.
class FakeClock {
 public:
  explicit FakeClock(std::uint32_t start = 1000) {
    Now().store(start);
    // The lambda captures nothing and so has no object to read from; that is why the time sits in
    // a static and not in a member.
    previous = platform::SetMillisecondSource([] { return Now().load(); });
  }
  ~FakeClock() { platform::SetMillisecondSource(previous); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  // The count wraps at 32 bits: from 4294967290, advancing by 10 gives 4, so a start near the top
  // lets a test cross the wrap.
  void Advance(std::uint32_t milliseconds) { Now().fetch_add(milliseconds); }
  std::uint32_t Get() const { return Now().load(); }

 private:
  static std::atomic<std::uint32_t>& Now() {
    static std::atomic<std::uint32_t> now{0};
    return now;
  }
  platform::MillisecondSource previous;
};

// Records every message box and dialog text and answers at once with a chosen result.
class DialogSink final : public YDialogService {
 public:
  DialogSink() {
    Texts().clear();
    // A message box is logged as its bare text, while the dialogs below log "title: text".
    previousPresenter = SetMessageBoxPresenter([](const YString& text) { Record(Printable(text)); });
    previousService = SetDialogService(this);
  }
  ~DialogSink() override {
    SetDialogService(previousService);
    SetMessageBoxPresenter(previousPresenter);
  }

  bool ShowTextDialog(const YString& title, const YString& text, const YString&) override {
    Record(Printable(title) + ": " + Printable(text));
    return answer;
  }
  void ShowInformation(const YString& title, const YString& text) override {
    Record(Printable(title) + ": " + Printable(text));
  }
  bool ShowEditDialogMultiLine(const YString& title, YString& text) override {
    Record(Printable(title) + ": " + Printable(text));
    // The caller's text is left as it was, so a true answer amounts to accepting it unedited.
    return answer;
  }

  std::vector<std::string> Get() const {
    // The copy is made under the lock, so a message recorded by another thread cannot change the
    // list while a test reads it.
    std::lock_guard<std::mutex> guard(Mutex());
    return Texts();
  }

  bool answer = true;

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static void Record(const std::string& text) {
    std::lock_guard<std::mutex> guard(Mutex());
    Texts().push_back(text);
  }

  YMessageBoxPresenter previousPresenter = nullptr;
  YDialogService* previousService = nullptr;
};

// A timer service that never ticks by itself: tests call OnTimer.
class ManualTimers final : public YTimerService {
 public:
  ManualTimers() { previous = SetTimerService(this); }
  ~ManualTimers() override { SetTimerService(previous); }

  void Start(YTimerClient* client, std::uint32_t period) override {
    // Entry i here belongs with entry i of periods; stopping a client takes it out of neither
    // list.
    started.push_back(client);
    periods.push_back(period);
  }
  void Stop(YTimerClient* client) override { stopped.push_back(client); }

  std::vector<YTimerClient*> started;
  std::vector<std::uint32_t> periods;
  std::vector<YTimerClient*> stopped;

 private:
  YTimerService* previous = nullptr;
};

// An adapter that records what the plug-in tells its host, in order.
class MockInterface final : public YAudioPluginInterface {
 public:
  MockInterface() { StartTimer(); }
  void BeginParameterEdit(std::int32_t index) override { log.push_back("begin " + std::to_string(index)); }
  void SendParameterValue(std::int32_t index, double value) override {
    // std::to_string writes six decimals, so index 3 at 0.5 is logged as "send 3 0.500000".
    log.push_back("send " + std::to_string(index) + " " + std::to_string(value));
  }
  void EndParameterEdit(std::int32_t index) override { log.push_back("end " + std::to_string(index)); }
  void GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) override {
    log.push_back("midi " + std::to_string(offset) + " " + std::to_string(message[0]));
  }
  void ReportLatency(std::int32_t latency) override {
    YAudioPluginInterface::ReportLatency(latency);
    log.push_back("latency " + std::to_string(latency));
  }
  void UpdateParameterNames() override { ++nameUpdates; }

  std::vector<std::string> log;
  int nameUpdates = 0;
};

// A plug-in that records its life and answers with a chosen latency; it can be told to throw.
class RecordingPlugin : public YAudioPlugin {
 public:
  struct Journal {
    std::vector<std::string> calls;
    bool destroyed = false;
  };

  explicit RecordingPlugin(const YPluginCreationInfo& info, Journal* journal = nullptr, bool throwInConstructor = false)
      : YAudioPlugin(info), journal(journal) {
    // The base is built by now, but a constructor that throws never gets its own destructor run,
    // so the journal's destroyed stays false.
    if (throwInConstructor) throw YException(YString("RecordingPlugin could not be made."));
  }
  ~RecordingPlugin() override {
    if (journal != nullptr) journal->destroyed = true;
  }

  void InitializePlugin() override {
    Note("InitializePlugin");
    YAudioPlugin::InitializePlugin();
    // Thrown after the base has run its part, so the journal already holds the call when the
    // failure reaches the caller.
    if (throwInInitialize) throw YException(YString("RecordingPlugin could not start."));
  }
  void ShutdownPlugin() override {
    Note(journal != nullptr && journal->destroyed ? "ShutdownPlugin after delete" : "ShutdownPlugin");
    YAudioPlugin::ShutdownPlugin();
  }
  void Setup() override {
    Note("Setup");
    YAudioPlugin::Setup();
  }
  std::int32_t GetLatency() override { return latency; }
  void OnLatencyChanged() override {
    Note("OnLatencyChanged");
    YAudioPlugin::OnLatencyChanged();
  }

  std::int32_t latency = 0;
  bool throwInInitialize = false;

 private:
  void Note(const char* call) {
    if (journal != nullptr) journal->calls.push_back(call);
  }

  Journal* journal;
};

// A thread that takes a lock and holds it until released.
class LockHolder {
 public:
  LockHolder(YLockable& lock, bool exclusive = true) : lock(lock), exclusive(exclusive) {
    thread = std::thread([this] {
      // The constructor's parameters share the members' names and are not captured, hence this->.
      // Lock and Unlock both run on this thread.
      this->lock.Lock(true, this->exclusive);
      std::unique_lock<std::mutex> guard(mutex);
      held = true;
      changed.notify_all();
      // Waiting gives up mutex but not the lock itself, so the constructor can see held and
      // Release can set released.
      changed.wait(guard, [this] { return released; });
      this->lock.Unlock(this->exclusive);
    });
    std::unique_lock<std::mutex> guard(mutex);
    // Returns once the lock is really taken, so the test meets a busy lock from its next statement
    // on.
    changed.wait(guard, [this] { return held; });
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  void Release() {
    {
      // The guard has to end before the join below: the thread needs mutex to wake from its wait,
      // and joining with it held would deadlock.
      std::lock_guard<std::mutex> guard(mutex);
      released = true;
    }
    changed.notify_all();
    // After the first join the thread is no longer joinable, so the destructor may follow an
    // explicit Release.
    if (thread.joinable()) thread.join();
  }

 private:
  YLockable& lock;
  bool exclusive;
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
  std::thread thread;
};

// The record a plug-in of the module is made with.
inline YPluginCreationInfo CreationInfoFor(FakeModule& module) {
  return YPluginCreationInfo(&module, module.name, YString("KelvoryVST3"));
}
