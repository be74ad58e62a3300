/*
 * Renders the plug-in block by block, saves and loads its state as a chunk, and carries its
 * requests back to the host. A block passes from the instance list to Process, which refreshes the
 * transport, schedules incoming MIDI, lays the input pointers out bus by bus, renders, and then
 * posts outgoing MIDI. Those packets wait in midiOutput, where GenerateMIDIEvent puts them. A size
 * query leaves the saved state in chunkBuffer for GetChunk to copy and free.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/YBusyScope.h"
#include "host/aax/YAAXGUI.h"
#include "host/aax/YAudioPluginAAXAdapter.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

template <class T>
T* FieldPointer(void* const* context, AAX_CFieldIndex field) {
  return static_cast<T*>(context[field]);
}

}  // namespace

// instancesEnd lies one past the last entry, so an empty list runs nothing. An instance without
// context or private data is skipped, and those after it still run.
void YAudioPluginAAXAdapter::YAAXProcessCallback(void* const instancesBegin[], const void* instancesEnd) {
  GuardedOnAudioThread("YAudioPluginAAXAdapter::YAAXProcessCallback", [&] {
    if (instancesBegin == nullptr) return;
    for (void* const* instance = instancesBegin; instance < instancesEnd; ++instance) {
      auto* const* context = static_cast<void* const*>(*instance);
      if (context == nullptr || context[kPrivateData] == nullptr) continue;
      YAudioPluginAAXAdapter* adapter = nullptr;
      // The field points to the bytes of the adapter's address, not to the adapter itself, so the
      // pointer is copied out first.
      std::memcpy(&adapter, context[kPrivateData], sizeof adapter);
      if (adapter != nullptr) Process(*adapter, context);
    }
  });
}

void YAudioPluginAAXAdapter::Process(YAudioPluginAAXAdapter& adapter, void* const* context) {
  YAudioPlugin* plugin = adapter.GetPlugin();
  const std::int32_t* length = FieldPointer<const std::int32_t>(context, kBufferLength);
  if (plugin == nullptr || length == nullptr) return;
  // What the block triggers in the plug-in is queued for the timer, not sent from here.
  YAudioThreadScope audioThread;
  // The block's locks before its events, which then enter them again instead of waiting.
  const plugin_calls::BlockLocks locks(*plugin);
  {
    const std::int32_t n = std::max(*length, 0);
    adapter.GetPlaybackInfo();
    if (plugin_calls::ReceivesMIDI(*plugin)) {
      if (auto* node = FieldPointer<AAX_IMIDINode>(context, kMIDIIn)) {
        const AAX_CMidiStream* stream = node->GetNodeBuffer();
        for (std::uint32_t i = 0; stream != nullptr && stream->mBuffer != nullptr && i < stream->mBufferSize; ++i) {
          const AAX_CMidiPacket& packet = stream->mBuffer[i];
          // Capped before the cast: a larger unsigned timestamp would turn negative and land at
          // the start of the block instead of its end.
          const std::int32_t offset = static_cast<std::int32_t>(std::min(packet.mTimestamp, 2147483647u));
          // In a block of 512 frames a timestamp of 600 lands on frame 511. The inner maximum
          // keeps the upper bound at 0 for an empty block.
          plugin_calls::ScheduleMIDIEvent(*plugin, std::clamp(offset, 0, std::max(n - 1, 0)), packet.mData);
        }
      }
    }
    // Bus b's channel c at b x C + c; a bus the host leaves out stays null, which the interface
    // completes.
    const plugin_calls::BusLayout layout = plugin_calls::GetBusLayout(*plugin);
    const std::int32_t buses = std::clamp(layout.inputBuses, 0, 2);
    const std::int32_t stride = std::max(layout.stride, 1);
    // Room for two buses at the widest stride. With a stride of 2 the main input takes slots 0 and
    // 1, the side-chain slot 2, and slot 3 stays null.
    float* inputs[2 * kMaximumBusChannels] = {};
    // A wider stride would index past the array, so such a layout is rendered with a null input
    // array.
    const bool fits = stride <= kMaximumBusChannels;
    auto* const* hostInputs = FieldPointer<float* const>(context, kAudioIn);
    const std::int32_t hostChannels = adapter.inputChannelCount;
    if (fits && buses >= 1 && hostInputs != nullptr && hostChannels > 0) {
      // A stem wider than the plug-in's bus gives only what the bus holds.
      for (std::int32_t c = 0; c < std::min(hostChannels, stride); ++c) inputs[c] = hostInputs[c];
    }
    if (fits && buses >= 2 && hostInputs != nullptr && hostChannels > 0) {
      if (const auto* sideChain = FieldPointer<const std::int32_t>(context, kSideChainIn)) {
        // The host's single side-chain channel, by its index among the inputs: the main channels
        // and the side-chain itself.
        if (*sideChain >= 0 && *sideChain <= hostChannels) inputs[stride] = hostInputs[*sideChain];
      }
    }
    auto** outputs = FieldPointer<float*>(context, kAudioOut);
    adapter.ProcessAudio(fits && buses > 0 ? inputs : nullptr, outputs, n);
    if (plugin_calls::SendsMIDI(*plugin)) adapter.SendMIDIPackets(context);
  }
}

void YAudioPluginAAXAdapter::ProcessAudio(float** inputs, float** outputs, std::int32_t frames) {
  plugin_calls::ProcessAudio(*this, inputs, outputs, frames);
}

// takenPackets is handed over without its size, so it must have room for as many packets as one
// call can take.
void YAudioPluginAAXAdapter::SendMIDIPackets(void* const* context) {
  auto* node = FieldPointer<AAX_IMIDINode>(context, kMIDIOut);
  if (node == nullptr) return;
  // Taken without waiting, and without freeing: what stays queued goes with the next block.
  const std::int32_t count = midiOutput.TryTakeAll(takenPackets.get());
  for (std::int32_t i = 0; i < count; ++i) node->PostMIDIPacket(&takenPackets[i]);
}

// Refills the transport record for this block. The reset comes first, so without a host transport
// the record does not keep the previous block's values.
void YAudioPluginAAXAdapter::GetPlaybackInfo() {
  transport.SetUnknown();
  {
    const AAX_ITransport* host = Transport();
    if (host == nullptr) return;
    std::int64_t location = 0;
    // Stored only on success, so a failed query leaves the reset value and not a false position 0.
    if (host->GetCurrentNativeSampleLocation(&location) == AAX_SUCCESS) transport.samplePosition = location;
    double tempo = -1.0;
    host->GetCurrentTempo(&tempo);
    transport.tempo = tempo;
    std::int64_t ticks = 0;
    host->GetCurrentTickPosition(&ticks);
    const double position = static_cast<double>(ticks) / kTicksPerQuarter;
    transport.position = position;
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
    host->GetCurrentMeter(&numerator, &denominator);
    // Both numbers go into the bar length, which is a divisor below. One unusable number replaces
    // the whole meter with 4/4.
    if (numerator < 1 || denominator < 1) numerator = denominator = 4;
    transport.numerator = numerator;
    transport.denominator = denominator;
    // A bar holds numerator x 4 / denominator quarter notes (three in 6/8).
    const double bar = numerator * 4.0 / denominator;
    // Rounds down to a bar line, counting bars of the current meter from 0: position 7.5 in 6/8
    // gives 6, and position -1 in 4/4 gives -4.
    transport.barStart = std::floor(position / bar) * bar;
    bool looping = false;
    std::int64_t start = 0;
    std::int64_t end = 0;
    host->GetCurrentLoopPosition(&looping, &start, &end);
    if (looping) {
      transport.cycleStart = static_cast<double>(start) / kTicksPerQuarter;
      transport.cycleEnd = static_cast<double>(end) / kTicksPerQuarter;
    }
    bool playing = false;
    host->IsTransportPlaying(&playing);
    if (playing) transport.flags |= YTransportRecord::Playing;
  }
}

// The adapter's chunk follows those of the base class, so its index is baseChunkCount: with one
// base chunk the count is 2 and kChunkID has index 1.
AAX_Result YAudioPluginAAXAdapter::GetNumberOfChunks(std::int32_t* count) {
  if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
  *count = baseChunkCount + 1;
  return AAX_SUCCESS;
}

AAX_Result YAudioPluginAAXAdapter::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) {
  if (index != baseChunkCount) return AAX_CEffectParameters::GetChunkIDFromIndex(index, chunkID);
  if (chunkID == nullptr) return AAX_ERROR_NULL_OBJECT;
  *chunkID = kChunkID;
  return AAX_SUCCESS;
}

// Measures the state by saving it. The bytes are kept so that the next GetChunk hands out what was
// measured; a new query discards them and saves again.
AAX_Result YAudioPluginAAXAdapter::GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) {
  if (chunkID != kChunkID) return AAX_CEffectParameters::GetChunkSize(chunkID, size);
  return Guarded("YAudioPluginAAXAdapter::GetChunkSize", AAX_ERROR_NULL_OBJECT, [&] {
    if (size == nullptr) return AAX_ERROR_NULL_OBJECT;
    chunkBuffer.FreeBuffer();
    if (!plugin_calls::SaveSettings(*this, chunkBuffer) || chunkBuffer.GetSize() > 2147483647) {
      chunkBuffer.FreeBuffer();
      return AAX_ERROR_NULL_OBJECT;
    }
    *size = static_cast<std::uint32_t>(chunkBuffer.GetSize());
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) {
  if (chunkID != kChunkID) return AAX_CEffectParameters::GetChunk(chunkID, chunk);
  return Guarded("YAudioPluginAAXAdapter::YAudioPluginAAXAdapter", AAX_ERROR_NULL_OBJECT, [&] {
    if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
    // Frees the buffer on every way out, failures included, so a later GetChunk without a size
    // query saves the state afresh instead of repeating old bytes.
    struct Empty {
      YMemoryStream& buffer;
      ~Empty() { buffer.FreeBuffer(); }
    } empty{chunkBuffer};
    if (chunkBuffer.GetSize() == 0 && !plugin_calls::SaveSettings(*this, chunkBuffer)) return AAX_ERROR_NULL_OBJECT;
    // The host sized its record from the last size query; a state that grew since must not
    // overrun it.
    const std::int64_t size = chunkBuffer.GetSize();
    if (size > chunk->fSize) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    std::memcpy(chunk->fData, chunkBuffer.GetData(), static_cast<std::size_t>(size));
    chunk->fSize = static_cast<std::int32_t>(size);
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) {
  if (chunkID != kChunkID) return AAX_CEffectParameters::SetChunk(chunkID, chunk);
  if (chunk == nullptr || chunk->fSize < 0) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  // Read in place: the host's bytes are never copied or freed here.
  return plugin_calls::LoadSettings(*this, chunk->fData, chunk->fSize) ? AAX_SUCCESS : AAX_ERROR_INCORRECT_CHUNK_SIZE;
}

// Calls the base class's setter by its qualified name, past this class's own override. The scope
// object lives until that call has returned.
void YAudioPluginAAXAdapter::SendBypassAutomation(bool on) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return;
  // While raised, the host's echo through UpdateParameterNormalizedValue leaves the plug-in alone.
  const plugin_calls::SendScope sending(*plugin);
  Guarded("YAudioPluginAAXAdapter::SendBypassAutomation",
          [&] { AAX_CEffectParameters::SetParameterNormalizedValue(kBypassID, on ? 1.0 : 0.0); });
}

void YAudioPluginAAXAdapter::ReportLatency(std::int32_t latency) {
  YAudioPluginInterface::ReportLatency(latency);
  if (!constructed) return;
  Guarded("YAudioPluginAAXAdapter::ReportLatency", [&] {
    if (AAX_IController* controller = Controller()) controller->SetSignalLatency(latency);
  });
}

// Queues one message for SendMIDIPackets. Four bytes are read whatever the message is, so message
// must point to at least four. A negative offset becomes 0, as the timestamp is unsigned.
void YAudioPluginAAXAdapter::GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) {
  if (message == nullptr) return;
  AAX_CMidiPacket packet;
  packet.mTimestamp = static_cast<std::uint32_t>(std::max(offset, 0));
  packet.mLength = 4;
  std::memcpy(packet.mData, message, 4);
  packet.mIsImmediate = 0;
  GuardedOnAudioThread("YAudioPluginAAXAdapter::GenerateMIDIEvent", [&] { midiOutput.Append(packet); });
}

// The result is false in every case, even after SetViewSize was called, so it tells the caller
// nothing about the outcome.
bool YAudioPluginAAXAdapter::ChangeEditorSize(std::int32_t width, std::int32_t height) {
  Guarded("YAudioPluginAAXAdapter::ChangeEditorSize", [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (gui == nullptr || plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr) return;
    AAX_IViewContainer* container = gui->GetViewContainer();
    // Held while SetViewSize runs: a resize request arriving in the meantime finds the guard taken
    // and returns without calling the host again.
    const YBusyScope busy(editorResizeGuard);
    if (!busy.IsClaimed() || container == nullptr) return;
    AAX_Point size;
    size.vert = static_cast<float>(height);
    size.horz = static_cast<float>(width);
    container->SetViewSize(size);
  });
  return false;
}

// Shows the host's view a mouse press or release on the parameter, named by its decimal row index.
// The base class gets the touch even without a view or with another type.
void YAudioPluginAAXAdapter::TouchAutomation(std::int32_t parameterIndex, YParameterTouch& touch) {
  Guarded("YAudioPluginAAXAdapter::TouchAutomation", [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (gui == nullptr || plugin == nullptr || plugin_calls::GetEditorRoot(*plugin) == nullptr) return;
    if (parameterIndex < 0 || parameterIndex >= plugin_calls::CountHostRows(*plugin)) return;
    AAX_IViewContainer* container = gui->GetViewContainer();
    if (container != nullptr && touch.type >= 0 && touch.type <= 5) {
      std::uint32_t modifiers = 0;
      if (container->GetModifiers(&modifiers) != AAX_SUCCESS) modifiers = 0;
      const std::string identifier = std::to_string(parameterIndex);
      const std::uint32_t secondary = modifiers | AAX_eModifiers_SecondaryButton;
      // Types 0 to 2 are presses, 3 to 5 releases. Types 0 and 3 send the held modifiers alone;
      // the other four add the secondary button.
      switch (touch.type) {
        case 0: container->HandleParameterMouseDown(identifier.c_str(), modifiers); break;
        case 1:
        case 2: container->HandleParameterMouseDown(identifier.c_str(), secondary); break;
        case 3: container->HandleParameterMouseUp(identifier.c_str(), modifiers); break;
        default: container->HandleParameterMouseUp(identifier.c_str(), secondary); break;
      }
    }
    YAudioPluginInterface::TouchAutomation(parameterIndex, touch);
  });
}
