/*
 * Fixes the binary contract between a host and the processing half of a plug-in, together with the
 * services the host offers back. The host calls initialize, reads the buses, activates those it
 * wants and then calls setActive; terminate comes last and undoes initialize. State travels in
 * both directions through a stream that the host supplies. Either side reaches a further interface
 * of an object by passing queryInterface one of the identifiers at the end.
 */
#pragma once

#include "platform/vst3/VST3Base.h"

// The component side: initialisation, buses, state streams, the host application and the channel
// context of the track.
namespace vst3 {

enum MediaType : std::int32_t { kAudio = 0, kEvent = 1 };
enum BusDirection : std::int32_t { kInput = 0, kOutput = 1 };
enum BusType : std::int32_t { kMain = 0, kAux = 1 };
enum BusFlags : std::uint32_t { kDefaultActive = 1, kIsControlVoltage = 2 };

inline constexpr SpeakerArrangement kArrangementEmpty = 0;
// Each bit is one speaker, so the set bits give the channel count: 3 has bits 0 and 1 and means
// two channels. Mono has a speaker of its own at bit 19; the value 1 would be the left speaker
// alone.
inline constexpr SpeakerArrangement kArrangementMono = 1u << 19;
inline constexpr SpeakerArrangement kArrangementStereo = 3;

struct BusInfo {
  std::int32_t mediaType;
  std::int32_t direction;
  std::int32_t channelCount;
  String128 name;
  std::int32_t busType;
  std::uint32_t flags;
};
// Three integers (12 bytes), 128 UTF-16 units (256) and two more integers (8) make 276 with no
// padding.
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268);

struct RoutingInfo {
  std::int32_t mediaType;
  std::int32_t busIndex;
  std::int32_t channel;
};
static_assert(sizeof(RoutingInfo) == 12);

class IPluginBase : public FUnknown {
 public:
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;

 protected:
  ~IPluginBase() = default;
};

class IBStream : public FUnknown {
 public:
  // The values equal SEEK_SET, SEEK_CUR and SEEK_END on Linux.
  enum SeekMode : std::int32_t { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };
  // The counts may be null.
  virtual tresult read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) = 0;
  virtual tresult write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) = 0;
  virtual tresult seek(std::int64_t position, std::int32_t mode, std::int64_t* result) = 0;
  virtual tresult tell(std::int64_t* position) = 0;

 protected:
  ~IBStream() = default;
};

// Slots 0 to 4 come from FUnknown and IPluginBase, so getControllerClassId is slot 5. Inserting or
// reordering a method makes a host call the wrong function without any compile error.
class IComponent : public IPluginBase {
 public:
  virtual tresult getControllerClassId(char* classId) = 0;
  virtual tresult setIoMode(std::int32_t mode) = 0;
  // Returns the count itself, not a result code. Indexes in getBusInfo and activateBus start from
  // 0 again for each pair of type and direction.
  virtual std::int32_t getBusCount(std::int32_t type, std::int32_t direction) = 0;
  virtual tresult getBusInfo(std::int32_t type, std::int32_t direction, std::int32_t index, BusInfo* bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo* input, RoutingInfo* output) = 0;
  virtual tresult activateBus(std::int32_t type, std::int32_t direction, std::int32_t index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;

 protected:
  ~IComponent() = default;
};

// Attribute ids are 8-bit texts; the size of getString is in bytes.
class IAttributeList : public FUnknown {
 public:
  virtual tresult setInt(const char* id, std::int64_t value) = 0;
  virtual tresult getInt(const char* id, std::int64_t* value) = 0;
  virtual tresult setFloat(const char* id, double value) = 0;
  virtual tresult getFloat(const char* id, double* value) = 0;
  virtual tresult setString(const char* id, const char16* text) = 0;
  // A String128 buffer is passed as 256, not 128.
  virtual tresult getString(const char* id, char16* text, std::uint32_t sizeInBytes) = 0;
  virtual tresult setBinary(const char* id, const void* data, std::uint32_t sizeInBytes) = 0;
  virtual tresult getBinary(const char* id, const void** data, std::uint32_t* sizeInBytes) = 0;

 protected:
  ~IAttributeList() = default;
};

class IInfoListener : public FUnknown {
 public:
  virtual tresult setChannelContextInfos(IAttributeList* list) = 0;

 protected:
  ~IInfoListener() = default;
};

class IHostApplication : public FUnknown {
 public:
  virtual tresult getName(char16* name) = 0;
  virtual tresult createInstance(char* cid, char* iid, void** object) = 0;

 protected:
  ~IHostApplication() = default;
};

// MakeID puts the high byte first, so this identifier starts with the bytes 22 88 8D DB.
inline constexpr InterfaceID kIPluginBaseID = MakeID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr InterfaceID kIComponentID = MakeID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr InterfaceID kIBStreamID = MakeID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr InterfaceID kIAttributeListID = MakeID(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
inline constexpr InterfaceID kIInfoListenerID = MakeID(0x0F194781, 0x8D984ADA, 0xBBA0C1EF, 0xC011D8D0);
inline constexpr InterfaceID kIHostApplicationID = MakeID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr InterfaceID kIConnectionPointID = MakeID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

}  // namespace vst3
