#include "foundation/memory/YSharedRecordPool.h"

#include <gtest/gtest.h>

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

}  // namespace
