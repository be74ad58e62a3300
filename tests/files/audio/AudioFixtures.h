#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/streams/YMemoryStream.h"

// Audio files built byte by byte, the readers run over them in memory, and the tools that write
// the independent fixtures.

inline std::string Little16(std::uint32_t value) { return {char(value), char(value >> 8)}; }
inline std::string Little32(std::uint32_t value) {
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}
inline std::string Big16(std::uint32_t value) { return {char(value >> 8), char(value)}; }
inline std::string Big32(std::uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A RIFF chunk with its pad byte; the declared size may lie.
inline std::string RiffChunk(const std::string& id, const std::string& content, std::uint32_t declared) {
  return id + Little32(declared) + content + (content.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string RiffChunk(const std::string& id, const std::string& content) {
  return RiffChunk(id, content, static_cast<std::uint32_t>(content.size()));
}
inline std::string WaveFile(const std::string& chunks) {
  return "RIFF" + Little32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}
inline std::string FormatContent(std::uint16_t tag, int channels, std::uint32_t rate, int bits) {
  const int align = channels * (bits / 8);
  return Little16(tag) + Little16(channels) + Little32(rate) + Little32(rate * align) + Little16(align) + Little16(bits);
}
// WAVE_FORMAT_EXTENSIBLE: 40 bytes, the plain tag in the first two bytes of the sub-format GUID.
inline std::string ExtensibleFormatContent(std::uint16_t subTag, int channels, std::uint32_t rate, int bits) {
  static const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
  return FormatContent(0xFFFE, channels, rate, bits) + Little16(22) + Little16(bits) + Little32(0) + Little16(subTag) +
         std::string(kGuidTail, 14);
}
inline std::string PcmWave(int channels, int bits, const std::string& data, std::uint32_t rate = 44100) {
  return WaveFile(RiffChunk("fmt ", FormatContent(1, channels, rate, bits)) + RiffChunk("data", data));
}

// The IEEE extended form of a whole rate.
inline std::string ExtendedRate(std::uint32_t rate) {
  int top = 31;
  while (top > 0 && (rate >> top) == 0) --top;
  const std::uint64_t mantissa = static_cast<std::uint64_t>(rate) << (63 - top);
  return Big16(16383 + top) + Big32(static_cast<std::uint32_t>(mantissa >> 32)) + Big32(static_cast<std::uint32_t>(mantissa));
}
inline std::string IffChunk(const std::string& id, const std::string& content) {
  return id + Big32(static_cast<std::uint32_t>(content.size())) + content + (content.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string AiffFile(const std::string& formType, const std::string& chunks) {
  return "FORM" + Big32(static_cast<std::uint32_t>(chunks.size() + 4)) + formType + chunks;
}
inline std::string CommonContent(int channels, int frames, int bits, std::uint32_t rate, const std::string& compression = "") {
  std::string content = Big16(channels) + Big32(frames) + Big16(bits) + ExtendedRate(rate);
  if (!compression.empty()) content += compression + std::string("\x00\x00", 2);
  return content;
}
inline std::string SoundContent(const std::string& data, std::uint32_t offset = 0) {
  return Big32(offset) + Big32(0) + std::string(offset, '\0') + data;
}

template <typename Reader>
void ReadBytes(YSampleBuffer& buffer, const std::string& bytes, Reader reader) {
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  reader(buffer, stream);
}

// A buffer whose content a failed load must leave alone.
inline void MarkBuffer(YSampleBuffer& buffer) {
  buffer.SetSampleRate(12345.0);
  buffer.Allocate(1, 3);
  for (int i = 0; i < 3; ++i) buffer.GetChannel(0)[i] = 0.25f * static_cast<float>(i + 1);
}
inline void ExpectMarked(const YSampleBuffer& buffer) {
  ASSERT_EQ(buffer.GetChannelCount(), 1);
  ASSERT_EQ(buffer.GetLength(), 3);
  EXPECT_EQ(buffer.GetSampleRate(), 12345.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(buffer.GetChannel(0)[i], 0.25f * static_cast<float>(i + 1));
}

// Runs a command line of the reference tools (Debian packages of tools/packages.txt); its output
// goes nowhere unless the command sends it somewhere itself.
inline void RunTool(const std::string& command) {
  const std::string quiet = command + (command.find('>') == std::string::npos ? " > /dev/null 2>&1" : " 2> /dev/null");
  ASSERT_EQ(std::system(quiet.c_str()), 0) << command << " failed; tools/ensure_packages.sh installs the tools";
}

// A YAF file: the 60-byte header, then the samples channel after channel.
inline std::string YafFile(std::int32_t rate, std::int32_t channels, std::int32_t frames, float scale,
                           const std::vector<std::int32_t>& samples) {
  std::string file = "YAF1" + std::string(32, '\0') + Little32(static_cast<std::uint32_t>(rate)) +
                     Little32(static_cast<std::uint32_t>(channels)) + Little32(static_cast<std::uint32_t>(frames));
  std::uint32_t scaleBits;
  std::memcpy(&scaleBits, &scale, sizeof scale);
  file += Little32(scaleBits) + std::string(8, '\0');
  for (const std::int32_t sample : samples) file += Little32(static_cast<std::uint32_t>(sample));
  return file;
}
