#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The VST 3 object model as the x86-64 Linux ABI lays it out: result codes, 16-byte identifiers in
// their non-COM byte order and the root interface. Our own definitions. Every interface below is a
// class of pure virtual methods in the interface's slot order and nothing else virtual, so that
// its vtable is the one the host calls through; the destructors are protected and not virtual.
namespace vst3 {

using tresult = std::int32_t;
using TBool = std::uint8_t;
using char16 = char16_t;
using String128 = char16[128];
using FIDString = const char*;
using ParamID = std::uint32_t;
using ParamValue = double;
using SpeakerArrangement = std::uint64_t;
using TUID = char[16];

enum Result : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};

// An interface identifier: the four words as written, stored most significant byte first.
struct InterfaceID {
  unsigned char bytes[16];

  bool Matches(const void* other) const { return other != nullptr && std::memcmp(bytes, other, 16) == 0; }
};

constexpr InterfaceID MakeID(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4) {
  InterfaceID id{};
  const std::uint32_t words[4] = {w1, w2, w3, w4};
  for (int w = 0; w < 4; ++w) {
    for (int b = 0; b < 4; ++b) id.bytes[w * 4 + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
  }
  return id;
}

class FUnknown {
 public:
  virtual tresult queryInterface(const char* iid, void** object) = 0;
  virtual std::uint32_t addRef() = 0;
  virtual std::uint32_t release() = 0;

 protected:
  ~FUnknown() = default;
};

inline constexpr InterfaceID kFUnknownID = MakeID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

// The 8-bit C string and UTF-16 field helpers the records below need.
template <std::size_t N>
void CopyText(char (&field)[N], const char* text) {
  std::size_t i = 0;
  for (; text != nullptr && text[i] != 0 && i + 1 < N; ++i) field[i] = text[i];
  for (; i < N; ++i) field[i] = 0;
}

}  // namespace vst3
