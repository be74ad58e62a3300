#pragma once

#include <atomic>
#include <cstdint>

#include "platform/vst3/VST3Factory.h"

// What a library tells VST 3 hosts about itself: the factory's vendor record and its one class,
// and the names its instances are created under.
struct YVST3ClassDescription {
  const char* vendor;
  const char* url;
  const char* email;
  // The class identifier's 16 bytes.
  const char* classID;
  const char* name;
  const char* category;
  const char* subCategories;
  const char* classVendor;
  const char* version;
  const char* sdkVersion;
  const char* moduleName;
  const char* pluginName;
};

// The process-wide plug-in factory of the library: one class, whose instances are adapters made
// by YVST3DispatchCreateInstance. It lives from the first GetPluginFactory to its last release.
// A host that lends its run loop through setHostContext gets the framework's timers on it.
class YVST3Factory final : public vst3::IPluginFactory3 {
 public:
  // GetPluginFactory: the existing factory with one reference more, or a new one with one.
  static YVST3Factory* Acquire(const YVST3ClassDescription& description);

  vst3::tresult queryInterface(const char* iid, void** object) override;
  std::uint32_t addRef() override;
  std::uint32_t release() override;

  vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) override;
  std::int32_t countClasses() override { return 1; }
  vst3::tresult getClassInfo(std::int32_t index, vst3::PClassInfo* info) override;
  vst3::tresult createInstance(vst3::FIDString cid, vst3::FIDString iid, void** object) override;
  vst3::tresult getClassInfo2(std::int32_t index, vst3::PClassInfo2* info) override;
  vst3::tresult getClassInfoUnicode(std::int32_t index, vst3::PClassInfoW* info) override;
  vst3::tresult setHostContext(vst3::FUnknown* context) override;

 private:
  explicit YVST3Factory(const YVST3ClassDescription& description) : description(description) {}
  ~YVST3Factory();

  const YVST3ClassDescription& description;
  std::atomic<std::uint32_t> references{1};
  vst3::FUnknown* hostContext = nullptr;
};
