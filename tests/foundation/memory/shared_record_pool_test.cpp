#include "foundation/memory/YSharedRecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constinit YSharedRecordPool pool(32, 4096);

// The unload step frees a pool's chunks only when every record is back: one still out, as a
// static tree that a later destructor frees, stays usable (the address sanitizer would see a
// write into a freed chunk), and the pool is made again after a release.
TEST(SharedRecordPool, AnUnloadKeepsAPoolWithARecordOutAndReleasesAnEmptyOne) {
  void* kept = pool.Allocate();
  void* returned = pool.Allocate();
  pool.Free(returned);
  YSharedRecordPool::ReleaseUnused();
  std::memset(kept, 0x5A, 32);
  EXPECT_EQ(pool.Allocate(), returned) << "the same pool, last returned first";
  pool.Free(returned);
  pool.Free(kept);
  YSharedRecordPool::ReleaseUnused();
  void* fresh = pool.Allocate();
  std::memset(fresh, 0x5A, 32);
  pool.Free(fresh);
}

// Types of one record size share a pool; a type aligned to 16 bytes gets records of a size that
// keeps that alignment.
TEST(SharedRecordPool, TypesOfOneRecordSizeShareAPoolAndAlignedTypesKeepTheirAlignment) {
  struct Twelve {
    char bytes[12];
  };
  struct Sixteen {
    std::uint64_t words[2];
  };
  struct alignas(16) Aligned {
    char bytes[24];
  };
  EXPECT_EQ(&SharedRecordsFor<Twelve>(), &SharedRecordsFor<Sixteen>());
  EXPECT_NE(&SharedRecordsFor<Sixteen>(), &SharedRecordsFor<Aligned>());
  void* records[3] = {};
  for (void*& record : records) {
    record = SharedRecordsFor<Aligned>().Allocate();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % 16, 0u);
  }
  for (void* record : records) SharedRecordsFor<Aligned>().Free(record);
}

}  // namespace
