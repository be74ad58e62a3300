/*
 * Answers a host's questions about the library's one class and creates its instances. Acquire
 * hands out a single shared object, and one static lock covers both its creation and its last
 * release. The class records are filled from a constant description, createInstance checks the
 * class identifier before it makes anything, and setHostContext moves the framework's timers onto
 * the host's run loop if the context offers one. The destructor undoes that attachment before it
 * lets the context go.
 */
#include "host/vst3/YVST3Factory.h"

#include <cstring>

#include "foundation/system/Guard.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "host/vst3/VST3Text.h"
#include "host/vst3/YVST3Dispatch.h"
#include "host/vst3/YVST3RunLoopTimers.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "platform/vst3/VST3RunLoop.h"

namespace {

// Kept outside the factory because release still holds it while the factory is deleted.
YCriticalSection& FactoryLock() {
  static YCriticalSection lock;
  return lock;
}

// Counts as no reference: release sets it to null with the last one, so the next Acquire builds a
// new factory.
YVST3Factory* current = nullptr;

template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  vst3::CopyText(field, text);
}

// Overload resolution picks this one for UTF-16 fields, so one template fills both kinds of
// record; N is the field's size in units, not bytes.
template <std::size_t N>
void CopyField(char16_t (&field)[N], const char* text) {
  WriteVST3Text(field, static_cast<std::int32_t>(N), YString::FromLatin1(text));
}

// The class records share their fields; the 8-bit and the UTF-16 ones differ in the text type.
template <class Info>
void FillClassInfo(Info& info, const YVST3ClassDescription& description) {
  // Fields that are not written afterwards reach the host as zero.
  std::memset(&info, 0, sizeof(info));
  // Sixteen raw bytes, not a string: no terminator is read or written.
  std::memcpy(info.cid, description.classID, 16);
  info.cardinality = vst3::kManyInstances;
  vst3::CopyText(info.category, description.category);
  CopyField(info.name, description.name);
}

template <class Info>
void FillClassInfo2(Info& info, const YVST3ClassDescription& description) {
  FillClassInfo(info, description);
  vst3::CopyText(info.subCategories, description.subCategories);
  CopyField(info.vendor, description.classVendor);
  CopyField(info.version, description.version);
  CopyField(info.sdkVersion, description.sdkVersion);
}

}  // namespace

// A description passed while a factory exists is ignored. The first one is kept by reference, so
// it must outlive the factory.
YVST3Factory* YVST3Factory::Acquire(const YVST3ClassDescription& description) {
  YLocker locker(&FactoryLock(), true, true);
  if (current != nullptr) {
    current->addRef();
    return current;
  }
  current = new YVST3Factory(description);
  return current;
}

YVST3Factory::~YVST3Factory() {
  // Without a context there is no loop to give back: setHostContext detaches the timers when it is
  // given null.
  if (hostContext != nullptr) {
    YVST3RunLoopTimers::Get().Detach();
    // Instances that outlive the factory tick on the library's thread again.
    YAudioPluginInterface::FollowTimerService();
    hostContext->release();
  }
}

vst3::tresult YVST3Factory::queryInterface(const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (vst3::kFUnknownID.Matches(iid) || vst3::kIPluginFactoryID.Matches(iid) ||
      vst3::kIPluginFactory2ID.Matches(iid) || vst3::kIPluginFactory3ID.Matches(iid)) {
    addRef();
    *object = static_cast<vst3::IPluginFactory3*>(this);
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

std::uint32_t YVST3Factory::addRef() { return references.fetch_add(1, std::memory_order_acq_rel) + 1; }

std::uint32_t YVST3Factory::release() {
  // Without the lock, Acquire could find a factory whose count has just reached zero and return it
  // while it is being deleted.
  YLocker locker(&FactoryLock(), true, true);
  const std::uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    current = nullptr;
    delete this;
  }
  return left;
}

vst3::tresult YVST3Factory::getFactoryInfo(vst3::PFactoryInfo* info) {
  if (info == nullptr) return vst3::kInvalidArgument;
  std::memset(info, 0, sizeof(*info));
  vst3::CopyText(info->vendor, description.vendor);
  vst3::CopyText(info->url, description.url);
  vst3::CopyText(info->email, description.email);
  info->flags = vst3::PFactoryInfo::kUnicode;
  return vst3::kResultOk;
}

vst3::tresult YVST3Factory::getClassInfo(std::int32_t index, vst3::PClassInfo* info) {
  if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
  FillClassInfo(*info, description);
  return vst3::kResultOk;
}

vst3::tresult YVST3Factory::getClassInfo2(std::int32_t index, vst3::PClassInfo2* info) {
  if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
  FillClassInfo2(*info, description);
  return vst3::kResultOk;
}

vst3::tresult YVST3Factory::getClassInfoUnicode(std::int32_t index, vst3::PClassInfoW* info) {
  if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
  FillClassInfo2(*info, description);
  return vst3::kResultOk;
}

vst3::tresult YVST3Factory::createInstance(vst3::FIDString cid, vst3::FIDString iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (cid == nullptr || iid == nullptr || std::memcmp(cid, description.classID, 16) != 0) return vst3::kNoInterface;
  vst3::FUnknown* instance = YVST3DispatchCreateInstance(nullptr, description.moduleName, description.pluginName);
  if (instance == nullptr) return vst3::kResultFalse;
  const vst3::tresult result = instance->queryInterface(iid, object);
  // The host holds the only reference now, or none and the instance is gone.
  instance->release();
  return result;
}

vst3::tresult YVST3Factory::setHostContext(vst3::FUnknown* context) {
  return Guarded("YVST3Factory::setHostContext", vst3::tresult{vst3::kResultFalse}, [&] {
    // Counting the new context first keeps it alive when the host passes the one already held.
    if (context != nullptr) context->addRef();
    if (hostContext != nullptr) hostContext->release();
    hostContext = context;
    void* loop = nullptr;
    if (context != nullptr &&
        context->queryInterface(reinterpret_cast<const char*>(vst3::kIRunLoopID.bytes), &loop) == vst3::kResultOk &&
        loop != nullptr) {
      auto* runLoop = static_cast<vst3::IRunLoop*>(loop);
      YVST3RunLoopTimers::Get().Attach(runLoop);
      // queryInterface counted the loop for this call; Attach took a reference of its own.
      runLoop->release();
    } else {
      // A null context, or one without a run loop, also ends the attachment an earlier context
      // brought.
      YVST3RunLoopTimers::Get().Detach();
    }
    // Instances made before the context tick where its loop says (the library's thread without one).
    YAudioPluginInterface::FollowTimerService();
    return vst3::tresult{vst3::kResultOk};
  });
}
