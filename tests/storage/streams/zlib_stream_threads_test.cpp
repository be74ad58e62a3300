/*
 * Runs compressions on four threads at once and compares each result with compress2 output
 * computed beforehand on the main thread. The threads share data, expected and levels for reading
 * only and keep their sinks and streams to themselves.
 */
#include "storage/streams/YZLIBStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>
#include <vector>

#include "support/Bytes.h"
#include "support/TestStreams.h"

namespace zlib_stream_threads_test {

namespace {

// Compressions on several threads at once take turns with the one deflate state kept between
// them: each still writes what zlib's own deflate writes at its level.
TEST(ZLIBStreamThreads, CompressionsOnManyThreadsEachWriteTheLibrarysBytes) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 12;
  const std::string data = std::string(3000, 'q') + RandomBytes(12000, 31);
  const int levels[] = {3, 9, 1};
  std::vector<std::string> expected;
  for (int level : levels) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string reference(size, '\0');
    compress2(reinterpret_cast<Bytef*>(reference.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), level);
    reference.resize(size);
    expected.push_back(reference);
  }
  // One counter per thread, so no two threads write the same element and no lock is needed.
  std::vector<int> matched(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Threads 0, 1 and 2 work on different rows in the same round, which makes the levels
        // alternate.
        const int row = (t + round) % 3;
        RecordingStream sink;
        YZLIBStream stream;
        // Turns a level into a setting: 3 becomes 31, and (31 - 1) / 10 is 3 again.
        stream.Open(&sink, true, levels[row] * 10 + 1);
        stream.Write(data.data(), static_cast<std::int64_t>(data.size()));
        stream.Finish();
        stream.Close();
        if (sink.bytes == expected[static_cast<std::size_t>(row)]) ++matched[static_cast<std::size_t>(t)];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(matched[static_cast<std::size_t>(t)], kRounds) << t;
}

}  // namespace

}  // namespace zlib_stream_threads_test
