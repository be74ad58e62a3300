#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <latch>
#include <memory>
#include <string>
#include <thread>

#include "foundation/streams/YMemoryStream.h"
#include "gui/styles/StylePackageReadAhead.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/resources/YResourceStore.h"
#include "support/MappedPages.h"
#include "support/ResourceLibraries.h"

namespace {

// Constant data the read maps in: two blocks of it, far apart, the first starting within a page.
constexpr std::size_t kConstantBytes = 512 * 1024;
constexpr auto MakeConstants() {
  std::array<std::uint8_t, kConstantBytes> bytes{};
  // Rows of a kilobyte: one loop of all its steps is more than the compiler evaluates.
  for (std::size_t row = 0; row < bytes.size(); row += 1024) {
    for (std::size_t i = row; i < row + 1024; ++i) bytes[i] = static_cast<std::uint8_t>(i * 29 + 3);
  }
  return bytes;
}
// Made by the compiler, so that no write at the program's start maps its pages.
alignas(4096) constexpr std::array<std::uint8_t, kConstantBytes> kConstants = MakeConstants();

std::string ReadBuiltInStyle() {
  std::ifstream in(KELVORY_BUILT_IN_STYLE, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The store holds the built-in style compiled in, as the plug-in's own store does: its bytes stay
// in place (here in `store`) while the read runs.
class StylePackageReadAheadThreads : public testing::Test {
 protected:
  void SetUp() override {
    const std::string style = ReadBuiltInStyle();
    ASSERT_FALSE(style.empty());
    Embed(style);
  }
  void TearDown() override {
    StylePackageReadAhead::Stop();
    GetResourceStore().Clear();
  }
  void Embed(const std::string& style) {
    store = std::make_unique<std::string>(SmallLibraryOf({{"ystyle", style, false}}));
    YMemoryStream stream;
    stream.Attach(store->data(), static_cast<std::int64_t>(store->size()));
    GetResourceStore().LoadEmbedded(stream);
  }
  static bool ReadyWithin(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!StylePackageReadAhead::IsReady()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static bool EndedWithin(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (StylePackageReadAhead::IsRunning()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static std::unique_ptr<YResourceLibrary> ReadInPlace() {
    auto package = std::make_unique<YResourceLibrary>();
    package->LoadFrom(GetResourceStore().Find(YString("ystyle")));
    return package;
  }

  std::unique_ptr<std::string> store;
};

// The package read ahead is the one the style reads in place, handed over once.
TEST_F(StylePackageReadAheadThreads, TheReadPackageIsTheOneReadInPlace) {
  StylePackageReadAhead::Start();
  ASSERT_TRUE(ReadyWithin(std::chrono::seconds(10)));
  const std::unique_ptr<YResourceLibrary> taken = StylePackageReadAhead::Take();
  ASSERT_NE(taken, nullptr);
  const std::unique_ptr<YResourceLibrary> own = ReadInPlace();
  EXPECT_EQ(SavedTree(taken->GetDefinition()), SavedTree(own->GetDefinition()));
  EXPECT_EQ(taken->GetResources().GetCount(), own->GetResources().GetCount());
  EXPECT_EQ(taken->GetData().GetData(), own->GetData().GetData());
  EXPECT_EQ(taken->GetData().GetSize(), own->GetData().GetSize());
  EXPECT_EQ(StylePackageReadAhead::Take(), nullptr);
  // With the package taken and its thread ended, the next plug-in's start reads one again.
  ASSERT_TRUE(EndedWithin(std::chrono::seconds(10)));
  StylePackageReadAhead::Start();
  EXPECT_TRUE(ReadyWithin(std::chrono::seconds(10)));
}

// After the read the thread maps in the pages of the constant blocks it was given, and none far
// from them. A fault maps the neighbours within its 64 KiB, so the far stretch keeps that much
// from the blocks and from the data's end, beside which the program's other data lies.
TEST_F(StylePackageReadAheadThreads, TheReadMapsInTheConstantBlocksGiven) {
  const std::size_t page = platform::MemoryPageSize();
  const std::uint8_t* base = kConstants.data();
  const StylePackageReadAhead::ConstantBlock blocks[] = {{base + 100, 32 * 1024}, {base + 128 * 1024, 32 * 1024}};
  const int firstPages = static_cast<int>((32 * 1024 + 100 + page - 1) / page), secondPages = static_cast<int>(32 * 1024 / page);
  const int before = MappedPages(base + 128 * 1024, base + 160 * 1024);
  const std::uint8_t* const far = base + 256 * 1024;
  const std::uint8_t* const farEnd = base + kConstantBytes - 64 * 1024;
  const int farBefore = MappedPages(far, farEnd);
  if (before < 0 || !SystemMapsPagesAhead()) GTEST_SKIP() << "The system does not tell which pages are mapped, or maps none ahead.";
  if (before == secondPages) GTEST_SKIP() << "The block's pages are mapped already.";
  StylePackageReadAhead::Start(blocks);
  ASSERT_TRUE(ReadyWithin(std::chrono::seconds(10)));
  ASSERT_TRUE(EndedWithin(std::chrono::seconds(10)));
  EXPECT_EQ(MappedPages(base, base + 32 * 1024 + 100), firstPages);
  EXPECT_EQ(MappedPages(base + 128 * 1024, base + 160 * 1024), secondPages);
  EXPECT_EQ(MappedPages(far, farEnd), farBefore);
}

// A package stored apart (read into the store's own memory) or none at all starts no read.
TEST_F(StylePackageReadAheadThreads, NothingStartsWithoutACompiledInPackage) {
  const std::string library = SmallLibraryOf({{"ystyle", ReadBuiltInStyle(), false}});
  YMemoryStream stream;
  stream.Attach(library.data(), static_cast<std::int64_t>(library.size()));
  GetResourceStore().Load(stream);
  StylePackageReadAhead::Start();
  EXPECT_EQ(StylePackageReadAhead::Take(), nullptr);
  GetResourceStore().Clear();
  StylePackageReadAhead::Start();
  EXPECT_EQ(StylePackageReadAhead::Take(), nullptr);
}

// A store that holds another package by the time the style asks drops the early read.
TEST_F(StylePackageReadAheadThreads, AStoreChangedSinceTheStartDropsTheRead) {
  StylePackageReadAhead::Start();
  ASSERT_TRUE(ReadyWithin(std::chrono::seconds(10)));
  const std::unique_ptr<std::string> earlier = std::move(store);
  Embed(ReadBuiltInStyle());
  EXPECT_EQ(StylePackageReadAhead::Take(), nullptr);
}

// Taking before the read ends gives nothing and never waits; the read still running is dropped,
// and the process's end (or the module's close) waits for it and frees what it made.
TEST_F(StylePackageReadAheadThreads, TakingOrStoppingWhileTheReadRuns) {
  for (int round = 0; round < 20; ++round) {
    StylePackageReadAhead::Start();
    std::unique_ptr<YResourceLibrary> taken = StylePackageReadAhead::Take();
    if (taken != nullptr) {
      EXPECT_FALSE(taken->IsEmpty());
    }
    StylePackageReadAhead::Start();
    StylePackageReadAhead::Stop();
    EXPECT_FALSE(StylePackageReadAhead::IsReady());
  }
}

// Two plug-ins made at once on two host threads while an open editor takes the package: one
// read at most runs, each side sees whole fields, and the stop after them frees all of it.
TEST_F(StylePackageReadAheadThreads, TwoThreadsCreatingAtOnce) {
  for (int round = 0; round < 30; ++round) {
    std::latch go(3);
    auto create = [&go] {
      go.arrive_and_wait();
      StylePackageReadAhead::Start();
    };
    std::thread first(create);
    std::thread second(create);
    go.arrive_and_wait();
    std::unique_ptr<YResourceLibrary> taken = StylePackageReadAhead::Take();
    first.join();
    second.join();
    if (taken != nullptr) {
      EXPECT_FALSE(taken->IsEmpty());
    }
    StylePackageReadAhead::Stop();
    EXPECT_FALSE(StylePackageReadAhead::IsReady());
  }
}

}  // namespace
