#include "storage/tree/XMLNodePools.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "storage/tree/YXMLItem.h"
#include "support/Trees.h"

namespace {

// Trees are built and dropped on several threads at once: the pools are the only thing they share.
TEST(XMLNodePoolsThreads, TreesOnManyThreadsShareThePools) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 4;
  constexpr int kItems = 2500;
  std::vector<int> counted(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &counted] {
      for (int round = 0; round < kRounds; ++round) {
        YXMLItem root("root");
        for (int i = 0; i < kItems; ++i) {
          YXMLItem* item = root.AddSubItem("item");
          item->SetAttribute("thread", Int32Value(t));
          item->SetAttribute("index", Int32Value(i));
        }
        YXMLItem copy;
        copy.Assign(root);
        int own = 0;
        for (const YXMLItem* item = copy.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
          if (item->GetRequiredAttribute("thread").AsInt32() == t) ++own;
        }
        counted[t] += own;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(counted[t], kRounds * kItems) << t;
}

}  // namespace
