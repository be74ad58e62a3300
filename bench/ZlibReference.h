#pragma once

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstddef>
#include <string>
#include <utility>

// zlib alone on the bytes a state store writes or reads: the fair reference of the benchmarks
// that save or load trees. Each call deflates (level 9 unless given) or inflates the same bytes
// into a buffer of its own.
class ZlibDeflate {
 public:
  explicit ZlibDeflate(std::string plainBytes, int level = 9)
      : plain(std::move(plainBytes)), packed(compressBound(static_cast<uLong>(plain.size())), '\0'), level(level) {}
  void operator()(int) { benchmark::DoNotOptimize(PackedSize()); }
  // The size of the deflated bytes.
  uLongf PackedSize() {
    uLongf size = static_cast<uLongf>(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), level);
    return size;
  }

 private:
  std::string plain;
  std::string packed;
  int level;
};

class ZlibInflate {
 public:
  ZlibInflate(std::string packedBytes, std::size_t inflatedSize)
      : packed(std::move(packedBytes)), inflated(inflatedSize, '\0') {}
  void operator()(int) {
    uLongf size = static_cast<uLongf>(inflated.size());
    uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
               static_cast<uLong>(packed.size()));
    benchmark::DoNotOptimize(size);
  }

 private:
  std::string packed;
  std::string inflated;
};
