/*
 * Fixes the binary contract through which a host lists and creates the plug-in's classes. The host
 * takes the count, asks for a class record by index, and hands that record's cid back to
 * createInstance with the interface it wants. The second and third factory interfaces extend the
 * one before, so a single object can answer at any of the three levels. Records are filled through
 * pointers across a module boundary, hence the assertions on their sizes and offsets.
 */
#pragma once

#include "platform/vst3/VST3Base.h"

// The plug-in factory interfaces and their records.
namespace vst3 {

struct PFactoryInfo {
  enum Flags : std::int32_t { kNoFlags = 0, kClassesDiscardable = 1, kLicenseCheck = 2, kUnicode = 16 };
  char vendor[64];
  char url[256];
  char email[128];
  std::int32_t flags;
};
// 64 + 256 + 128 = 448 bytes of text put flags right behind email, and its 4 bytes end the record
// at 452 without padding.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, email) == 320 && offsetof(PFactoryInfo, flags) == 448);

inline constexpr std::int32_t kManyInstances = 0x7FFFFFFF;

struct PClassInfo {
  char cid[16];
  std::int32_t cardinality;
  char category[32];
  char name[64];
};
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52);

// The class record of the second kind (Text char) and of the Unicode kind (Text char16): the name,
// vendor and versions are Text, the category and sub-categories always 8-bit.
template <typename Text>
struct PClassInfoOf {
  char cid[16];
  std::int32_t cardinality;
  char category[32];
  // With char16 this field takes 128 bytes instead of 64, so classFlags moves from 52 + 64 = 116
  // to 52 + 128 = 180.
  Text name[64];
  std::uint32_t classFlags;
  char subCategories[128];
  Text vendor[64];
  Text version[64];
  Text sdkVersion[64];
};
using PClassInfo2 = PClassInfoOf<char>;
using PClassInfoW = PClassInfoOf<char16>;
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, classFlags) == 180 && offsetof(PClassInfoW, subCategories) == 184);
static_assert(offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, sdkVersion) == 568);

// The declaration order is the order of the virtual table that the other side calls through, so
// methods must not be reordered or inserted.
class IPluginFactory : public FUnknown {
 public:
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual std::int32_t countClasses() = 0;
  virtual tresult getClassInfo(std::int32_t index, PClassInfo* info) = 0;
  // cid and iid point at 16-byte identifiers.
  virtual tresult createInstance(FIDString cid, FIDString iid, void** object) = 0;

 protected:
  // Protected, so that nobody can delete an object through this interface; its lifetime goes by
  // FUnknown's reference count.
  ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  virtual tresult getClassInfo2(std::int32_t index, PClassInfo2* info) = 0;

 protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  virtual tresult getClassInfoUnicode(std::int32_t index, PClassInfoW* info) = 0;
  virtual tresult setHostContext(FUnknown* context) = 0;

 protected:
  ~IPluginFactory3() = default;
};

inline constexpr InterfaceID kIPluginFactoryID = MakeID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr InterfaceID kIPluginFactory2ID = MakeID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr InterfaceID kIPluginFactory3ID = MakeID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

}  // namespace vst3
