#include "storage/tree/XMLNodePools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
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
        // Half the rounds take their nodes from an arena, which passes its block between threads.
        std::optional<YXMLNodeArena> arena;
        if ((t + round) % 2 == 0) arena.emplace();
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

// Builds a tree of that many items, each with two attributes, under the root.
void Grow(YXMLItem& root, int items) {
  for (int i = 0; i < items; ++i) {
    YXMLItem* item = root.AddSubItem("item");
    item->SetAttribute("index", Int32Value(i));
    item->SetAttribute("twice", Int32Value(2 * i));
  }
}

// A tree that lives within an arena takes its nodes in order from its block (1,000 items fill
// about 700 KB of it), and the next arena
// hands out the same block again once every node came back.
TEST(XMLNodeArena, ATreeWithinItTakesItsNodesInOrderAndTheNextArenaReusesTheBlock) {
  std::uintptr_t first = 0;
  {
    const YXMLNodeArena arena;
    YXMLItem root("root");
    Grow(root, 1000);
    first = reinterpret_cast<std::uintptr_t>(root.GetFirstSubItem());
    std::uintptr_t previous = 0;
    for (const YXMLItem* item = root.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
      ASSERT_GT(reinterpret_cast<std::uintptr_t>(item), previous);
      previous = reinterpret_cast<std::uintptr_t>(item);
    }
  }
  const YXMLNodeArena arena;
  YXMLItem root("root");
  Grow(root, 10);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(root.GetFirstSubItem()), first);
}

// Nodes that went into a tree outliving the arena keep their block: later arenas build elsewhere,
// and the nodes are freed into the pools like any others.
TEST(XMLNodeArena, NodesThatOutliveItStayValidThroughLaterArenas) {
  YXMLItem kept("kept");
  {
    const YXMLNodeArena arena;
    YXMLItem local("local");
    Grow(local, 100);
    Grow(kept, 100);
  }
  for (int round = 0; round < 3; ++round) {
    const YXMLNodeArena arena;
    YXMLItem root("root");
    Grow(root, 5000);
  }
  ASSERT_EQ(kept.GetSubItemCount(), 100);
  int i = 0;
  for (const YXMLItem* item = kept.GetFirstSubItem(); item != nullptr; item = item->GetNext(), ++i) {
    EXPECT_EQ(item->GetName(), YString("item"));
    EXPECT_EQ(item->GetRequiredAttribute("twice").AsInt32(), 2 * i);
  }
  kept.RemoveAllSubItems();
  Grow(kept, 100);
  EXPECT_EQ(kept.GetSubItemCount(), 100);
}

}  // namespace
