#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "platform/vst2/VST2Effect.h"
#include "storage/streams/YZLIBStream.h"
#include "support/GoldenImages.h"

namespace host_chunk_bytes_test {

namespace {

std::intptr_t Host(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  return opcode == vst2::kHostVersion ? 2400 : 0;
}

std::string Chunk(vst2::Effect* effect) {
  void* data = nullptr;
  const std::intptr_t size = effect->dispatcher(effect, vst2::kGetChunk, 0, 0, &data, 0.0f);
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// zlib's own one-call deflate of the bytes at that level.
std::string Deflated(const std::string& plain, int level) {
  std::string packed(compressBound(static_cast<uLong>(plain.size())), '\0');
  uLongf size = static_cast<uLongf>(packed.size());
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                static_cast<uLong>(plain.size()), level) != Z_OK) {
    return {};
  }
  packed.resize(size);
  return packed;
}

}  // namespace

// What a host keeps of a fresh instance is the stored tree through zlib at the save's level, byte
// for byte: the tree's walk, its writer and the deflate around it may change how fast they run, not
// what they write. Saved twice, since the second save reuses what the first left (the node arena).
TEST(HostChunkBytes, AFreshInstancesChunkIsTheStoredTreeDeflatedAtTheSaveLevel) {
  std::ifstream file(GoldenImages::GoldenFolder() / "fresh_instance_state.ybx", std::ios::binary);
  const std::string tree((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(tree.empty());
  const std::string expected = Deflated(tree, YZLIBStream::LevelOf(YZLIBStream::kHostStateSetting));
  ASSERT_FALSE(expected.empty());

  YAudioPluginVSTAdapter* adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, &Host);
  ASSERT_NE(adapter, nullptr);
  vst2::Effect* effect = adapter->getAeffect();
  effect->dispatcher(effect, vst2::kOpen, 0, 0, nullptr, 0.0f);
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    const std::string chunk = Chunk(effect);
    EXPECT_EQ(chunk.size(), expected.size());
    EXPECT_TRUE(chunk == expected);
  }
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
}

}  // namespace host_chunk_bytes_test
