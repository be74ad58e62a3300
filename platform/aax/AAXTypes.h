#pragma once

#include <cstdint>
#include <string>

// The plain types, codes and records of the AAX interface as the adapter uses them. These are our
// own stand-ins, written from what the adapter needs: no AAX host can load a plug-in built on them.

using AAX_Result = std::int32_t;
constexpr AAX_Result AAX_SUCCESS = 0;
constexpr AAX_Result AAX_ERROR_NULL_OBJECT = -20004;
constexpr AAX_Result AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008;

// Four characters as one number, the first in the most significant byte.
using AAX_CTypeID = std::uint32_t;
constexpr AAX_CTypeID AAXFourCharacters(char a, char b, char c, char d) {
  return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(c)) << 8) | static_cast<unsigned char>(d);
}

// Parameter identifiers are texts of at most 31 characters.
using AAX_CParamID = const char*;
using AAX_CFieldIndex = std::int32_t;

// What the host tells an effect through NotificationReceived.
constexpr AAX_CTypeID AAX_eNotificationEvent_EnteringOfflineMode = AAXFourCharacters('A', 'X', 'o', 'f');
constexpr AAX_CTypeID AAX_eNotificationEvent_ExitingOfflineMode = AAXFourCharacters('A', 'X', 'o', 'x');
constexpr AAX_CTypeID AAX_eNotificationEvent_TrackNameChanged = AAXFourCharacters('A', 'X', 't', 'n');
constexpr AAX_CTypeID AAX_eNotificationEvent_SessionPathChanged = AAXFourCharacters('A', 'X', 's', 'p');

// A channel layout: layout index x 65536 + channel count.
using AAX_EStemFormat = std::uint32_t;
constexpr AAX_EStemFormat AAX_eStemFormat_None = 0xFF9C0000u;
constexpr std::int32_t AAX_STEM_FORMAT_CHANNEL_COUNT(AAX_EStemFormat format) {
  return static_cast<std::int32_t>(format & 0xFFFFu);
}

enum AAX_EParameterType : std::int32_t { AAX_eParameterType_Discrete = 0, AAX_eParameterType_Continuous = 1 };
enum AAX_EUpdateSource : std::int32_t { AAX_eUpdateSource_Unspecified = 0, AAX_eUpdateSource_Parameter = 1 };

// The view types a host may embed into; 3 is a Windows window handle.
constexpr std::int32_t AAX_eViewContainer_Type_HWND = 3;
// Added to the modifier keys of a parameter mouse event for the right or middle button.
constexpr std::uint32_t AAX_eModifiers_SecondaryButton = 0x10;

// A MIDI message between host and plug-in.
struct AAX_CMidiPacket {
  std::uint32_t mTimestamp = 0;  // sample offset in the block
  std::uint32_t mLength = 0;     // valid bytes of mData
  std::uint8_t mData[4] = {0, 0, 0, 0};
  std::int32_t mIsImmediate = 0;
};
static_assert(sizeof(AAX_CMidiPacket) == 16, "hosts exchange 16-byte packets");

// The packets a MIDI node holds for one block.
struct AAX_CMidiStream {
  std::uint32_t mBufferSize = 0;
  AAX_CMidiPacket* mBuffer = nullptr;
};

// A state chunk: the host allocates the record with fSize bytes of data after the header and
// reads back fSize.
struct AAX_SPlugInChunk {
  std::int32_t fSize = 0;
  std::int32_t fVersion = 0;
  AAX_CTypeID fChunkID = 0;
  std::uint8_t fData[1] = {0};
};

// A view size, height first.
struct AAX_Point {
  float vert = 0.0f;
  float horz = 0.0f;
};

// Texts handed between host and plug-in, 8 bits a character.
class AAX_IString {
 public:
  void Set(const char* text) { value = text != nullptr ? text : ""; }
  const char* Get() const { return value.c_str(); }

 private:
  std::string value;
};
