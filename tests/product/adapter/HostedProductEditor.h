#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ProductVST3Instance.h"
#include "VST3TestHostApplication.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/vst3/RecordingRunLoop.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst3/VST3View.h"
#include "plugin/base/PluginBaseCalls.h"

// The product as a host holds it while it shows its editor in a window of the host's, through one
// of the two adapters: the same calls for both, so that one test covers each format. Resizes the
// editor asks of the host are recorded, and the host's window follows them as real hosts do.
class HostedProductEditor {
 public:
  virtual ~HostedProductEditor() = default;
  virtual const char* Format() const = 0;
  // Sets up processing at 48 kHz in blocks of up to blockSize, stereo.
  virtual void Start(std::int32_t blockSize) = 0;
  // Opens the editor into the host's window; false when the adapter refused.
  virtual bool Open(void* parentWindow) = 0;
  virtual void Close() = 0;
  // One turn of the host's GUI loop.
  virtual void Pump() = 0;
  // One block of the host's audio, in and out of the block's buffers.
  virtual void Process(StereoBlock& block) = 0;
  virtual YAudioPlugin& Plugin() = 0;
  // A host row's normalised value as the host reads it through the adapter.
  virtual double HostValue(std::int32_t row) = 0;
  // The state a host saves with its session, and loads back into a new instance.
  virtual std::vector<std::uint8_t> GetState() = 0;
  virtual bool SetState(const std::vector<std::uint8_t>& state) = 0;
  // What the plug-in told the host since the last call, in order: a row and its value for each
  // edit, and row -1 where it asked the host to read every value again.
  virtual std::vector<std::pair<std::int32_t, double>> TakeTold() = 0;

  // What the editor asked of the host, in order: width by height.
  std::vector<std::pair<std::int32_t, std::int32_t>> resizes;
};

class HostedVST3Editor final : public HostedProductEditor {
 public:
  HostedVST3Editor() : instance(application, handler) {}
  ~HostedVST3Editor() override { Close(); }
  const char* Format() const override { return "VST 3"; }
  void Start(std::int32_t blockSize) override { instance.Start(48000.0, blockSize); }
  bool Open(void* parentWindow) override {
    if (instance.controller == nullptr) return false;
    view = instance.controller->createView("editor");
    if (view == nullptr) return false;
    view->setFrame(&frame);
    return view->attached(parentWindow, vst3::kPlatformTypeX11EmbedWindowID) == vst3::kResultOk;
  }
  void Close() override {
    if (view == nullptr) return;
    view->removed();
    view->setFrame(nullptr);
    view->release();
    view = nullptr;
  }
  void Pump() override { loop.Turn(10); }
  void Process(StereoBlock& block) override { instance.processor->process(&block.data); }
  YAudioPlugin& Plugin() override { return instance.Plugin(); }
  double HostValue(std::int32_t row) override {
    return instance.controller->getParamNormalized(static_cast<vst3::ParamID>(row));
  }
  std::vector<std::uint8_t> GetState() override { return instance.GetState(); }
  bool SetState(const std::vector<std::uint8_t>& state) override { return instance.SetState(state) == vst3::kResultOk; }
  std::vector<std::pair<std::int32_t, double>> TakeTold() override {
    std::vector<std::pair<std::int32_t, double>> told;
    for (; seenCalls < handler.calls.size(); ++seenCalls) {
      const std::string& call = handler.calls[seenCalls];
      if (call.rfind("perform ", 0) == 0) {
        const auto& [id, value] = handler.performed[seenEdits++];
        told.emplace_back(static_cast<std::int32_t>(id), value);
      } else if (call.rfind("restart ", 0) == 0 && (std::stoi(call.substr(8)) & vst3::kParamValuesChanged) != 0) {
        told.emplace_back(-1, 0.0);
      }
    }
    return told;
  }

  TestHostApplication application;
  FakeComponentHandler handler;
  ProductVST3Instance instance;
  RecordingRunLoop loop;

 private:
  // A frame that grants every resize: it records it and tells the view its new size, as a host
  // that has resized its window does.
  class ResizingFrame final : public vst3::IPlugFrame {
   public:
    explicit ResizingFrame(HostedVST3Editor& owner) : owner(owner) {}
    vst3::tresult queryInterface(const char* iid, void** object) override {
      *object = nullptr;
      if (vst3::kIRunLoopID.Matches(iid)) return owner.loop.queryInterface(iid, object);
      return vst3::kNoInterface;
    }
    std::uint32_t addRef() override { return 2; }
    std::uint32_t release() override { return 1; }
    vst3::tresult resizeView(vst3::IPlugView* resized, vst3::ViewRect* size) override {
      if (resized == nullptr || size == nullptr) return vst3::kInvalidArgument;
      owner.resizes.emplace_back(size->right - size->left, size->bottom - size->top);
      resized->onSize(size);
      return vst3::kResultOk;
    }

   private:
    HostedVST3Editor& owner;
  };

  ResizingFrame frame{*this};
  vst3::IPlugView* view = nullptr;
  std::size_t seenCalls = 0;
  std::size_t seenEdits = 0;
};

class HostedVST2Editor final : public HostedProductEditor {
 public:
  HostedVST2Editor() {
    current = this;
    adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, &Host);
    if (adapter != nullptr) effect = adapter->getAeffect();
  }
  ~HostedVST2Editor() override {
    Close();
    if (effect != nullptr) {
      Dispatch(vst2::kMainsChanged, 0, 0, nullptr);
      Dispatch(vst2::kClose, 0, 0, nullptr);
    }
    current = nullptr;
  }
  const char* Format() const override { return "VST 2.4"; }
  void Start(std::int32_t blockSize) override {
    Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(vst2::kSetBlockSize, 0, blockSize, nullptr);
    Dispatch(vst2::kMainsChanged, 0, 1, nullptr);
    Dispatch(vst2::kStartProcess, 0, 0, nullptr);
  }
  bool Open(void* parentWindow) override {
    if (effect == nullptr) return false;
    vst2::Rect* rect = nullptr;
    Dispatch(vst2::kEditGetRect, 0, 0, &rect);
    open = Dispatch(vst2::kEditOpen, 0, 0, parentWindow) == 1;
    return open;
  }
  void Close() override {
    if (open) Dispatch(vst2::kEditClose, 0, 0, nullptr);
    open = false;
  }
  // As Ardour pumps a VST 2.4 editor: an idle call every 20 ms or so from its GUI thread.
  void Pump() override {
    Dispatch(vst2::kEditIdle, 0, 0, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void Process(StereoBlock& block) override {
    effect->processReplacing(effect, block.inPointers, block.outPointers, static_cast<std::int32_t>(block.in[0].size()));
  }
  YAudioPlugin& Plugin() override { return *adapter->GetPlugin(); }
  double HostValue(std::int32_t row) override { return effect->getParameter(effect, row); }
  std::vector<std::uint8_t> GetState() override {
    void* data = nullptr;
    const std::intptr_t size = Dispatch(vst2::kGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
  }
  bool SetState(const std::vector<std::uint8_t>& state) override {
    std::vector<std::uint8_t> copy = state;
    return Dispatch(vst2::kSetChunk, 0, static_cast<std::intptr_t>(copy.size()), copy.data()) == 1;
  }
  std::vector<std::pair<std::int32_t, double>> TakeTold() override { return std::move(told); }

  std::intptr_t Dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* pointer,
                         float option = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, pointer, option);
  }

  YAudioPluginVSTAdapter* adapter = nullptr;
  vst2::Effect* effect = nullptr;

 private:
  static std::intptr_t Host(vst2::Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t value, void*,
                            float option) {
    switch (opcode) {
      case vst2::kHostVersion:
        return 2400;
      case vst2::kHostSizeWindow:
        if (current != nullptr) current->resizes.emplace_back(index, static_cast<std::int32_t>(value));
        return 1;
      case vst2::kHostAutomate:
        if (current != nullptr) current->told.emplace_back(index, option);
        return 0;
      case vst2::kHostUpdateDisplay:
        if (current != nullptr) current->told.emplace_back(-1, 0.0);
        return 0;
      default:
        return 0;
    }
  }

  // The host callback has no user pointer: one VST 2.4 editor is hosted at a time.
  static inline HostedVST2Editor* current = nullptr;
  bool open = false;
  std::vector<std::pair<std::int32_t, double>> told;
};

// Both formats, for a table of cases.
inline std::unique_ptr<HostedProductEditor> MakeHostedEditor(bool vst3) {
  if (vst3) return std::make_unique<HostedVST3Editor>();
  return std::make_unique<HostedVST2Editor>();
}
