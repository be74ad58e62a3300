/*
 * Joins the plain C record that a VST 2.4 host works with to a C++ object with virtual methods.
 * Host calls enter through static functions stored in the record, which find the object again
 * through FromEffect and run its method under a guard; opcodes are sorted out by Dispatch. Calls
 * to the host leave through CallHost, which passes the same record so that the host knows which
 * instance is calling. The record's magic and object fields tie the two sides together from
 * construction to destruction, and the close opcode ends the object's life.
 */
#include "host/vst2/YVSTEffect.h"

#include <cmath>

#include "foundation/system/Guard.h"

YVSTEffect::YVSTEffect(vst2::HostCallback host, std::int32_t programCount, std::int32_t parameterCount) : host(host) {
  record.magic = vst2::kEffectMagic;
  record.dispatcher = &DispatcherEntry;
  // Hosts of 2.4 call processReplacing; the accumulating entry does the same for the few that do not.
  record.process = &ProcessReplacingEntry;
  record.setParameter = &SetParameterEntry;
  record.getParameter = &GetParameterEntry;
  record.numPrograms = programCount;
  record.numParams = parameterCount;
  record.numInputs = 1;
  record.numOutputs = 2;
  record.ioRatio = 1.0f;
  // Stored as a YVSTEffect pointer, the type FromEffect casts back to. A derived class with
  // several bases may have a different address, so storing that one instead would break the cast.
  record.object = this;
  record.version = 1;
  record.processReplacing = &ProcessReplacingEntry;
  // Null because blocks are taken in 32-bit floats only.
  record.processDoubleReplacing = nullptr;
}

YVSTEffect::~YVSTEffect() {
  // The editor is owned here. It goes before the fields are cleared, so the record is still
  // recognised while the editor's destructor runs.
  delete editor;
  record.magic = 0;
  record.object = nullptr;
}

YVSTEffect* YVSTEffect::FromEffect(vst2::Effect* effect) {
  // The entries turn this null into no action or a zero result, so a record without the magic
  // never reaches a virtual method.
  if (effect == nullptr || effect->magic != vst2::kEffectMagic) return nullptr;
  return static_cast<YVSTEffect*>(effect->object);
}

void YVSTEffect::setEditor(YVSTEditorBase* newEditor) {
  // Setting the same editor again must not delete it, or the field would point at a destroyed
  // object. Passing null just drops the current one.
  if (newEditor == editor) return;
  delete editor;
  editor = newEditor;
}

std::intptr_t YVSTEffect::DispatcherEntry(vst2::Effect* effect, std::int32_t opcode, std::int32_t index,
                                          std::intptr_t value, void* ptr, float opt) {
  YVSTEffect* self = FromEffect(effect);
  if (self == nullptr) return 0;
  // Handled here and not in Dispatch because it destroys the object: nothing after the delete may
  // use self, and no member function of this class is left running on it.
  if (opcode == vst2::kClose) {
    // The host never touches the record again.
    Guarded("YVSTEffect::close", [&] { delete self; });
    return 0;
  }
  return Guarded("YVSTEffect::dispatcher", std::intptr_t{0},
                 [&] { return self->Dispatch(opcode, index, value, ptr, opt); });
}

void YVSTEffect::ProcessReplacingEntry(vst2::Effect* effect, float** inputs, float** outputs, std::int32_t frames) {
  YVSTEffect* self = FromEffect(effect);
  if (self == nullptr) return;
  Guarded("YVSTEffect::processReplacing", [&] { self->processReplacing(inputs, outputs, frames); });
}

void YVSTEffect::SetParameterEntry(vst2::Effect* effect, std::int32_t index, float value) {
  YVSTEffect* self = FromEffect(effect);
  if (self == nullptr) return;
  Guarded("YVSTEffect::setParameter", [&] { self->setParameter(index, value); });
}

float YVSTEffect::GetParameterEntry(vst2::Effect* effect, std::int32_t index) {
  YVSTEffect* self = FromEffect(effect);
  if (self == nullptr) return 0.0f;
  return Guarded("YVSTEffect::getParameter", 0.0f, [&] { return self->getParameter(index); });
}

std::intptr_t YVSTEffect::Dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                                   float opt) {
  // What ptr means depends on the opcode. For the text opcodes it is the host's buffer, which the
  // methods fill, except for canDo, which reads it.
  char* const text = static_cast<char*>(ptr);
  switch (opcode) {
    case vst2::kOpen:
      open();
      return 0;
    case vst2::kSetProgram:
      setProgram(static_cast<std::int32_t>(value));
      return 0;
    case vst2::kGetProgram:
      return getProgram();
    case vst2::kGetProgramName:
      if (text != nullptr) getProgramName(text);
      return 0;
    case vst2::kGetParamLabel:
      if (text != nullptr) getParameterLabel(index, text);
      return 0;
    case vst2::kGetParamDisplay:
      if (text != nullptr) getParameterDisplay(index, text);
      return 0;
    case vst2::kGetParamName:
      if (text != nullptr) getParameterName(index, text);
      return 0;
    case vst2::kSetSampleRate:
      setSampleRate(opt);
      return 0;
    case vst2::kSetBlockSize:
      setBlockSize(static_cast<std::int32_t>(value));
      return 0;
    case vst2::kMainsChanged:
      if (value == 0) {
        suspend();
      } else {
        resume();
      }
      return 0;
    case vst2::kEditGetRect:
      if (ptr == nullptr) return 0;
      *static_cast<vst2::Rect**>(ptr) = nullptr;
      // Without an editor the host gets 0 and finds the null written above instead of an old
      // pointer.
      return editor != nullptr && editor->getRect(static_cast<vst2::Rect**>(ptr)) ? 1 : 0;
    case vst2::kEditOpen:
      return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case vst2::kEditClose:
      if (editor != nullptr) editor->close();
      return 0;
    case vst2::kEditIdle:
      if (editor != nullptr) editor->idle();
      return 0;
    case vst2::kGetChunk:
      if (ptr == nullptr) return 0;
      // A nonzero index asks for the single preset, zero for the whole bank; kSetChunk below reads
      // index the same way.
      return getChunk(static_cast<void**>(ptr), index != 0);
    case vst2::kSetChunk:
      return setChunk(ptr, static_cast<std::int32_t>(value), index != 0);
    case vst2::kProcessEvents:
      // The check is needed: the adapter's processEvents reads the event count without testing the
      // pointer.
      return ptr == nullptr ? 0 : processEvents(static_cast<vst2::Events*>(ptr));
    case vst2::kCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case vst2::kGetInputProperties:
      return ptr != nullptr && getInputProperties(index, static_cast<vst2::PinProperties*>(ptr)) ? 1 : 0;
    case vst2::kGetOutputProperties:
      return ptr != nullptr && getOutputProperties(index, static_cast<vst2::PinProperties*>(ptr)) ? 1 : 0;
    case vst2::kGetPlugCategory:
      return (record.flags & vst2::kIsSynth) != 0 ? vst2::kCategorySynth : vst2::kCategoryUnknown;
    case vst2::kSetSpeakerArrangement:
      // The two arrangements arrive in different arguments, the input's address as an integer in
      // value and the output's in ptr. Both are passed on without a null check.
      return setSpeakerArrangement(reinterpret_cast<vst2::SpeakerArrangement*>(value),
                                   static_cast<vst2::SpeakerArrangement*>(ptr))
                 ? 1
                 : 0;
    case vst2::kGetEffectName:
      return text != nullptr && getEffectName(text) ? 1 : 0;
    case vst2::kGetVendorString:
      return text != nullptr && getVendorString(text) ? 1 : 0;
    case vst2::kGetProductString:
      return text != nullptr && getProductString(text) ? 1 : 0;
    case vst2::kGetVendorVersion:
      return getVendorVersion();
    case vst2::kCanDo:
      return text != nullptr ? canDo(text) : 0;
    // Zero leaves the tail length unstated; in VST 2.4 an answer of 1 would say that there is no
    // tail.
    case vst2::kGetTailSize:
      return 0;
    case vst2::kGetVstVersion:
      return vst2::kVersion;
    case vst2::kEditKeyDown:
    case vst2::kEditKeyUp: {
      if (editor == nullptr) return 0;
      // The character comes in index, the virtual key in value and the modifier bits as a float in
      // opt. Converting a float that does not fit the byte is undefined in C++, so 256, -1 or NaN
      // becomes 0, no modifiers, while 6.0 becomes 6.
      vst2::KeyCode key{index, static_cast<std::uint8_t>(value),
                        static_cast<std::uint8_t>(std::isfinite(opt) && opt >= 0.0f && opt < 256.0f ? opt : 0.0f)};
      const bool used = opcode == vst2::kEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
      return used ? 1 : 0;
    }
    case vst2::kSetEditKnobMode:
      return editor != nullptr && editor->setKnobMode(static_cast<std::int32_t>(value)) ? 1 : 0;
    case vst2::kIdle:
      idle();
      return 0;
    case vst2::kGetMidiKeyName:
      return ptr == nullptr ? 0 : getMidiKeyName(index, static_cast<vst2::MidiKeyName*>(ptr));
    // Zero is the VST answer for an opcode that is not supported, so newer or unusual requests do
    // no harm.
    default:
      return 0;
  }
}

std::int32_t YVSTEffect::getAutomationState() {
  return static_cast<std::int32_t>(CallHost(vst2::kHostGetAutomationState, 0, 0, nullptr, 0.0f));
}

// A null host answers 0 to everything, which the wrappers below pass on as zero, null or false;
// getMasterVersion alone turns it into 1.
std::intptr_t YVSTEffect::CallHost(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt) {
  return host == nullptr ? 0 : host(&record, opcode, index, value, ptr, opt);
}

std::int32_t YVSTEffect::getMasterVersion() {
  const std::intptr_t version = CallHost(vst2::kHostVersion, 0, 0, nullptr, 0.0f);
  // Zero means the host gave no answer and is read as version 1, the oldest; an answer such as
  // 2400 passes through unchanged.
  return version == 0 ? 1 : static_cast<std::int32_t>(version);
}

std::int32_t YVSTEffect::getCurrentProcessLevel() {
  return static_cast<std::int32_t>(CallHost(vst2::kHostGetCurrentProcessLevel, 0, 0, nullptr, 0.0f));
}

vst2::TimeInfo* YVSTEffect::getTimeInfo(std::int32_t filter) {
  // The structure belongs to the host, and null means it has no time to give, so callers test the
  // pointer before reading.
  return reinterpret_cast<vst2::TimeInfo*>(CallHost(vst2::kHostGetTime, 0, filter, nullptr, 0.0f));
}

bool YVSTEffect::sendVstEventsToHost(vst2::Events* events) {
  // Only an answer of exactly 1 counts as accepted, while the yes-or-no calls below take any
  // nonzero answer.
  return CallHost(vst2::kHostProcessEvents, 0, 0, events, 0.0f) == 1;
}

bool YVSTEffect::beginEdit(std::int32_t index) { return CallHost(vst2::kHostBeginEdit, index, 0, nullptr, 0.0f) != 0; }

bool YVSTEffect::endEdit(std::int32_t index) { return CallHost(vst2::kHostEndEdit, index, 0, nullptr, 0.0f) != 0; }

void YVSTEffect::setParameterAutomated(std::int32_t index, float value) {
  // The object takes the value before the host hears of it, so a host that reads the parameter
  // back during the call finds the new value.
  setParameter(index, value);
  CallHost(vst2::kHostAutomate, index, 0, nullptr, value);
}

bool YVSTEffect::ioChanged() { return CallHost(vst2::kHostIOChanged, 0, 0, nullptr, 0.0f) != 0; }

bool YVSTEffect::updateDisplay() { return CallHost(vst2::kHostUpdateDisplay, 0, 0, nullptr, 0.0f) != 0; }

bool YVSTEffect::sizeWindow(std::int32_t width, std::int32_t height) {
  // Width travels in index and height in value, so 800 by 600 is sent as index 800, value 600.
  // False means the host did not resize its window.
  return CallHost(vst2::kHostSizeWindow, width, height, nullptr, 0.0f) != 0;
}

void YVSTEffect::wantEvents() { CallHost(vst2::kHostWantMidi, 0, 1, nullptr, 0.0f); }
