/*
 * Loads resource libraries from blocks of memory and checks when their data is used in place and
 * when it is copied. The plain library tests come first: finding resources, libraries nested in
 * libraries, and damaged blocks. The fixture then goes through the global state, where a block is
 * registered first, Start loads it into the shared store and Stop empties that store again.
 */
#include "storage/resources/YResourceStore.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YLibraryGlobals.h"
#include "support/ExpectException.h"
#include "support/ResourceLibraries.h"

namespace {

// Built once and kept for the whole run, so its address stays the same. The pointer comparisons
// and the embedding tests below depend on that.
const std::string& StyleLibrary() {
  static const std::string bytes = SmallLibraryOf({{"ystyle", "style bytes", false}, {"packed", "zzz", true}});
  return bytes;
}

// The stream is gone on return, but the library may go on pointing into the bytes, so these have
// to outlive it.
void LoadEmbedded(YResourceLibrary& library, const std::string& bytes) {
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  library.LoadEmbedded(stream);
}

TEST(EmbeddedResourceLibrary, ResourcesAreFoundAndTheirDataStaysInPlace) {
  YResourceLibrary library;
  LoadEmbedded(library, StyleLibrary());
  ASSERT_TRUE(library.HasResource("YSTYLE"));
  EXPECT_TRUE(library.GetData().IsExternal());
  const std::uint8_t* block = reinterpret_cast<const std::uint8_t*>(StyleLibrary().data());
  // The data has to start inside the caller's block, which shows that nothing was copied.
  EXPECT_GE(library.GetData().GetData(), block);
  EXPECT_LT(library.GetData().GetData(), block + StyleLibrary().size());
  YResource& style = library.Find("ystyle");
  char text[11];
  ASSERT_EQ(style.OpenStream().Read(text, sizeof text), 11);
  EXPECT_EQ(std::string(text, sizeof text), "style bytes");
  EXPECT_FALSE(library.IsEmpty());
}

TEST(EmbeddedResourceLibrary, ALibraryStoredPlainInsideIsBorrowedAndAPackedOneIsRead) {
  const std::string inner = SmallLibraryOf({{"knob.tga", std::string(3000, 'k'), true}, {"plain", "p", false}});
  // The same inner library is held twice. The plain one can be used where it lies inside the outer
  // block; the packed one must first be expanded into memory of its own, so its address falls
  // outside.
  const std::string outer = SmallLibraryOf({{"plain", inner, false}, {"packed", inner, true}});
  YResourceLibrary store;
  LoadEmbedded(store, outer);
  const std::uint8_t* block = reinterpret_cast<const std::uint8_t*>(outer.data());
  for (const char* name : {"plain", "packed"}) {
    YResourceLibrary library;
    // A borrowed library points into the data of the store, which is declared outside the loop and
    // so lives longer.
    library.LoadFrom(store.Find(YString::FromLatin1(name)));
    const bool borrowed = std::string(name) == "plain";
    EXPECT_EQ(library.GetData().IsExternal(), borrowed) << name;
    const std::uint8_t* data = library.GetData().GetData();
    EXPECT_EQ(data >= block && data < block + outer.size(), borrowed) << name;
    // A compressed resource of either reads back whole.
    std::string knob(3001, '\0');
    // One byte more than the 3000 is asked for, so a stream that ran on would give 3001 bytes and
    // fail the comparison.
    knob.resize(static_cast<std::size_t>(library.Find("KNOB.tga").OpenStream().Read(knob.data(), 3001)));
    EXPECT_EQ(knob, std::string(3000, 'k')) << name;
  }
  // A library loaded from a stream is a copy: what it holds is read, never borrowed.
  YResourceLibrary copied;
  YMemoryStream stream;
  stream.Attach(outer.data(), static_cast<std::int64_t>(outer.size()));
  copied.Load(stream);
  YResourceLibrary fromCopy;
  // The inner library is stored plain here too, but the one around it owns its memory, and that is
  // enough to make this a copy.
  fromCopy.LoadFrom(copied.Find("plain"));
  EXPECT_FALSE(fromCopy.GetData().IsExternal());
  EXPECT_TRUE(fromCopy.HasResource("knob.tga"));
}

TEST(EmbeddedResourceLibrary, ShortOrOverlongLibrariesRaiseTheStreamErrorAndLeaveItEmpty) {
  const std::string valid = StyleLibrary();
  struct Row {
    const char* name;
    std::string bytes;
  };
  // Bytes 4 to 7 hold the tree size and 8 to 11 the data size. The huge values check the bounds
  // arithmetic: in 32 bits 0xFFFFFFF0 + 16 wraps to 0 and would look small enough.
  const Row rows[] = {
      {"ten bytes", valid.substr(0, 10)},
      {"tree and data beyond the block", valid.substr(0, valid.size() - 1)},
      {"data size near 2^32", valid.substr(0, 8) + Int32Bytes(0xFFFFFFFF) + valid.substr(12)},
      {"tree size near 2^32", valid.substr(0, 4) + Int32Bytes(0xFFFFFFF0) + valid.substr(8)},
  };
  for (const Row& row : rows) {
    YResourceLibrary library;
    // A good load comes first, so the failed one has to remove old content and not merely leave a
    // new library empty.
    LoadEmbedded(library, valid);
    ExpectYException([&] { LoadEmbedded(library, row.bytes); }, "Could not read the required data from stream.",
                     kErrorStreamData);
    EXPECT_TRUE(library.IsEmpty()) << row.name;
    EXPECT_TRUE(library.GetResources().IsEmpty()) << row.name;
    EXPECT_EQ(library.GetData().GetSize(), 0) << row.name;
  }
}

class ResourceStore : public ::testing::Test {
 protected:
  // The global state outlives each test. Without this the next one would find it running, with the
  // block of the previous test still registered.
  void TearDown() override {
    YLibraryGlobals::Get().Stop();
    YLibraryGlobals::SetEmbeddedResourceLibrary(nullptr, 0);
  }
  // Passes on just the address and the size. The bytes must stay alive while the store may use
  // them, and both callers give strings with static storage.
  static void Embed(const std::string& bytes) {
    YLibraryGlobals::SetEmbeddedResourceLibrary(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                static_cast<std::uint32_t>(bytes.size()));
  }
};

TEST_F(ResourceStore, StartLoadsTheEmbeddedLibraryOnceAndStopEmptiesTheStore) {
  Embed(StyleLibrary());
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.Start();
  EXPECT_TRUE(GetResourceStore().HasResource("ystyle"));
  // Emptied behind the state's back: a second Start while running does not load again.
  GetResourceStore().Clear();
  globals.Start();
  EXPECT_TRUE(GetResourceStore().IsEmpty());
  globals.Stop();
  EXPECT_TRUE(GetResourceStore().IsEmpty());
  globals.Start();
  EXPECT_TRUE(GetResourceStore().HasResource("ystyle")) << "started again, the state loads again";
}

TEST_F(ResourceStore, ATruncatedEmbeddedLibraryStopsTheStart) {
  static const std::string truncated = StyleLibrary().substr(0, 10);
  Embed(truncated);
  ExpectYException([] { YLibraryGlobals::Get().Start(); }, "Could not read the required data from stream.",
                   kErrorStreamData);
  // A start that fails does not count as running, and nothing half loaded stays in the store.
  EXPECT_FALSE(YLibraryGlobals::Get().IsRunning());
  EXPECT_TRUE(GetResourceStore().IsEmpty());
}

}  // namespace
