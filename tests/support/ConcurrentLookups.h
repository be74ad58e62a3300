#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "foundation/text/YKeywordTable.h"

// Lets threads look up every keyword of the table at once, each thread starting at another word,
// and checks that each of them found every word at its index: a table that is still being built
// while another thread reads it answers wrongly (or races, under ThreadSanitizer).
template <int N>
void ExpectConcurrentLookupsFindEveryKeyword(YKeywordTable<N>& table, const char* const* keywords, int threadCount,
                                             const std::string& label) {
  std::latch start(threadCount);
  std::vector<std::vector<std::int32_t>> found(threadCount);
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < N; ++i) found[t].push_back(table.Lookup(YString::Literal(keywords[(i + t) % N])));
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < threadCount; ++t) {
    for (int i = 0; i < N; ++i) ASSERT_EQ(found[t][i], (i + t) % N) << label << ", thread " << t;
  }
}
