/*
 * Implements the host's side of the plug-in interfaces with plain containers that tests fill
 * beforehand or read afterwards. Calls from the plug-in land in vectors of timers, edits, events
 * or bytes, while queues and attributes answer from what the test put in. Objects that offer
 * interfaces share one helper for matching and reference counting. The stereo block ties its own
 * buffers to the process record handed to the processor.
 */
#include "VST3TestHost.h"

#include <algorithm>
#include <cstring>

namespace {

// Stores the pointer as the Interface type, so the caller gets the address of that base. A class
// with several bases has a different address for each, hence the casts at the calls. The reference
// is added on the caller's behalf.
template <class Interface>
bool Offer(const char* iid, const vst3::InterfaceID& id, Interface* self, void** object) {
  if (!id.Matches(iid)) return false;
  self->addRef();
  *object = self;
  return true;
}

}  // namespace

vst3::tresult FakeHostContext::queryInterface(const char* iid, void** object) {
  *object = nullptr;
  // FUnknown is reached through IHostApplication, as in AsUnknown, so both give the same address.
  if (Offer(iid, vst3::kIHostApplicationID, static_cast<vst3::IHostApplication*>(this), object) ||
      Offer(iid, vst3::kFUnknownID, static_cast<vst3::IHostApplication*>(this), object) ||
      (offersRunLoop && Offer(iid, vst3::kIRunLoopID, static_cast<vst3::IRunLoop*>(this), object))) {
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

vst3::tresult FakeHostContext::getName(char16_t* text) {
  // The name buffer holds 128 units: a name of 200 is cut to 127 plus the terminator.
  const std::size_t n = std::min<std::size_t>(name.size(), 127);
  std::copy_n(name.begin(), n, text);
  text[n] = 0;
  return vst3::kResultOk;
}

vst3::tresult FakeHostContext::registerTimer(vst3::ITimerHandler* handler, std::uint64_t milliseconds) {
  if (handler == nullptr || milliseconds == 0) return vst3::kInvalidArgument;
  // timers and periods run in parallel: entry i of one belongs to entry i of the other.
  timers.push_back(handler);
  periods.push_back(milliseconds);
  return vst3::kResultOk;
}

vst3::tresult FakeHostContext::unregisterTimer(vst3::ITimerHandler* handler) {
  const auto found = std::find(timers.begin(), timers.end(), handler);
  if (found == timers.end()) return vst3::kInvalidArgument;
  // The period goes first, because erasing from timers would invalidate the iterator that gives
  // the index.
  periods.erase(periods.begin() + (found - timers.begin()));
  timers.erase(found);
  return vst3::kResultOk;
}

void FakeHostContext::Tick() {
  // Works on a copy, since a timer may unregister itself or register another while it is called.
  const std::vector<vst3::ITimerHandler*> current = timers;
  for (vst3::ITimerHandler* timer : current) timer->onTimer();
}

vst3::tresult FakeComponentHandler::queryInterface(const char* iid, void** object) {
  *object = nullptr;
  if (Offer(iid, vst3::kIComponentHandlerID, static_cast<vst3::IComponentHandler*>(this), object) ||
      Offer(iid, vst3::kFUnknownID, static_cast<vst3::IComponentHandler*>(this), object)) {
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

vst3::tresult FakeComponentHandler::beginEdit(vst3::ParamID id) {
  calls.push_back("begin " + std::to_string(id));
  return vst3::kResultOk;
}

vst3::tresult FakeComponentHandler::performEdit(vst3::ParamID id, vst3::ParamValue value) {
  // to_string keeps six decimals, so id 7 at 0.5 reads "perform 7 0.500000"; the unrounded value
  // goes into performed.
  calls.push_back("perform " + std::to_string(id) + " " + std::to_string(value));
  performed.emplace_back(id, value);
  return vst3::kResultOk;
}

vst3::tresult FakeComponentHandler::endEdit(vst3::ParamID id) {
  calls.push_back("end " + std::to_string(id));
  return vst3::kResultOk;
}

vst3::tresult FakeComponentHandler::restartComponent(std::int32_t flags) {
  calls.push_back("restart " + std::to_string(flags));
  return vst3::kResultOk;
}

vst3::tresult MemoryBStream::queryInterface(const char* iid, void** object) {
  *object = nullptr;
  if (Offer(iid, vst3::kIBStreamID, static_cast<vst3::IBStream*>(this), object)) return vst3::kResultOk;
  return vst3::kNoInterface;
}

vst3::tresult MemoryBStream::read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) {
  // With 10 bytes and position 8, a request for 4 yields 2. At the end, or for a negative count,
  // it yields 0 and still reports success, so callers must look at the count.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(numBytes, 0)), bytes.size() - position);
  if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
  position += n;
  if (numBytesRead != nullptr) *numBytesRead = static_cast<std::int32_t>(n);
  return vst3::kResultOk;
}

vst3::tresult MemoryBStream::write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) {
  // Counts attempts, including those refused or stalled.
  ++writes;
  // Set before the early returns, so a failing or stalled stream reports 0 bytes taken.
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (failing) return vst3::kInternalError;
  if (stalled) return vst3::kResultOk;
  std::size_t n = static_cast<std::size_t>(std::max(numBytes, 0));
  // A limit of 3 takes 3 bytes of an 8-byte request; the caller has to come back with the rest.
  if (writeLimit > 0) n = std::min<std::size_t>(n, static_cast<std::size_t>(writeLimit));
  const auto* source = static_cast<const std::uint8_t*>(buffer);
  // Grows but never shrinks: writing 3 bytes at position 4 of 10 overwrites them and leaves the
  // size at 10.
  bytes.resize(std::max(bytes.size(), position + n));
  if (n > 0) std::memcpy(bytes.data() + position, source, n);
  position += n;
  if (numBytesWritten != nullptr) *numBytesWritten = static_cast<std::int32_t>(n);
  return vst3::kResultOk;
}

vst3::tresult MemoryBStream::seek(std::int64_t offset, std::int32_t mode, std::int64_t* result) {
  // Any mode other than current or end counts from the start.
  std::int64_t base = mode == kIBSeekCur ? static_cast<std::int64_t>(position)
                      : mode == kIBSeekEnd ? static_cast<std::int64_t>(bytes.size())
                                           : 0;
  // The position stays within the data: with 10 bytes, 5 past the end becomes 10 and 20 before it
  // becomes 0. The subtraction in read depends on this.
  position = static_cast<std::size_t>(std::clamp<std::int64_t>(base + offset, 0, static_cast<std::int64_t>(bytes.size())));
  if (result != nullptr) *result = static_cast<std::int64_t>(position);
  return vst3::kResultOk;
}

vst3::tresult MemoryBStream::tell(std::int64_t* result) {
  if (result != nullptr) *result = static_cast<std::int64_t>(position);
  return vst3::kResultOk;
}

vst3::tresult FakeValueQueue::getPoint(std::int32_t index, std::int32_t* offset, double* value) {
  if (index < 0 || index >= getPointCount()) return vst3::kResultFalse;
  *offset = points[static_cast<std::size_t>(index)].offset;
  *value = points[static_cast<std::size_t>(index)].value;
  return vst3::kResultOk;
}

vst3::IParamValueQueue* FakeParameterChanges::getParameterData(std::int32_t index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  // Points into the vector, so it holds only until another queue is added.
  return &queues[static_cast<std::size_t>(index)];
}

vst3::tresult FakeEventList::getEvent(std::int32_t index, vst3::Event* event) {
  if (index < 0 || index >= getEventCount()) return vst3::kResultFalse;
  *event = events[static_cast<std::size_t>(index)];
  return vst3::kResultOk;
}

vst3::tresult FakeEventList::addEvent(vst3::Event* event) {
  events.push_back(*event);
  if (event->type == vst3::Event::kDataEvent && event->data.bytes != nullptr) {
    // The event stored above keeps just the plug-in's pointer, so the bytes themselves are copied
    // during the call.
    dataBytes.emplace_back(event->data.bytes, event->data.bytes + event->data.size);
  } else {
    // An empty entry keeps dataBytes[i] in step with events[i].
    dataBytes.emplace_back();
  }
  return vst3::kResultOk;
}

vst3::tresult FakeAttributeList::getInt(const char* id, std::int64_t* value) {
  if (!hasColor || std::strcmp(id, "channel color") != 0) return vst3::kResultFalse;
  *value = channelColor;
  return vst3::kResultOk;
}

vst3::tresult FakeAttributeList::getString(const char* id, char16_t* text, std::uint32_t sizeInBytes) {
  if (!hasName || std::strcmp(id, "channel name") != 0) return vst3::kResultFalse;
  // The size is in bytes, not characters: 16 bytes are 8 units, room for 7 and the terminator.
  const std::size_t units = sizeInBytes / sizeof(char16_t);
  const std::size_t n = std::min(channelName.size(), units - 1);
  std::copy_n(channelName.begin(), n, text);
  text[n] = 0;
  return vst3::kResultOk;
}

StereoBlock::StereoBlock(std::int32_t samples) {
  // At least one sample is allocated, so the channel pointers are not null even for a block of 0;
  // numSamples below keeps the number asked for.
  const std::size_t n = static_cast<std::size_t>(std::max(samples, 1));
  for (std::int32_t c = 0; c < 2; ++c) {
    in[c].assign(n, 0.0f);
    out[c].assign(n, 0.0f);
    inPointers[c] = in[c].data();
    outPointers[c] = out[c].data();
  }
  inputBus.numChannels = 2;
  // The bus points at this object's own arrays, so a copied block would refer to the first one's
  // buffers.
  inputBus.channelBuffers32 = inPointers;
  outputBus.numChannels = 2;
  outputBus.channelBuffers32 = outPointers;
  data.processMode = vst3::kRealtime;
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = samples;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inputBus;
  data.outputs = &outputBus;
}

std::string Narrow(const char16_t* text) {
  std::string narrow;
  // Null gives an empty string.
  for (std::size_t i = 0; text != nullptr && text[i] != 0; ++i) {
    // Works per UTF-16 unit, so a character outside the basic plane becomes two question marks.
    narrow += text[i] < 128 ? static_cast<char>(text[i]) : '?';
  }
  return narrow;
}
