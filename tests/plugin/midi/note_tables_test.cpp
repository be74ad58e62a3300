#include <gtest/gtest.h>

#include <cstdint>

#include "plugin/midi/YMIDIProcessorBase.h"

namespace {

std::int32_t CountOf(const YMIDINoteTableBlock& block, std::int32_t channel) { return block[channel].count; }

TEST(NoteTables, FreeingEmptiesEveryChannelAndCanBeRepeated) {
  YMIDIProcessorBase processor;
  YMIDINoteTableBlock& block = processor.NoteTables[1];
  for (std::int32_t channel : {0, 7, 15}) {
    std::int32_t* entries = YMIDIProcessorBase::EnsureNoteTable(block, channel);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(entries) % 32, 0u);
    for (std::int32_t note = 0; note < 128; ++note) EXPECT_EQ(entries[note], 0) << note;
    entries[127] = channel + 1;
    // A second request hands out the same table.
    EXPECT_EQ(YMIDIProcessorBase::EnsureNoteTable(block, channel), entries);
  }
  EXPECT_EQ(YMIDIProcessorBase::EnsureNoteTable(block, -1), nullptr);
  EXPECT_EQ(YMIDIProcessorBase::EnsureNoteTable(block, 16), nullptr);
  EXPECT_EQ(CountOf(block, 7), 128);
  EXPECT_EQ(block[7].capacity, 128);
  // A count without storage is cleared too.
  block[3].count = 5;

  YMIDIProcessorBase::FreeNoteTables(block);
  for (std::int32_t channel = 0; channel < 16; ++channel) {
    EXPECT_EQ(block[channel].entries, nullptr) << channel;
    EXPECT_EQ(block[channel].capacity, 0) << channel;
    EXPECT_EQ(CountOf(block, channel), 0) << channel;
  }
  // Idempotent: nothing is freed twice (the address sanitizer would see it).
  YMIDIProcessorBase::FreeNoteTables(block);
  EXPECT_EQ(block[0].entries, nullptr);
  // The block stays usable: a table is made again, zeroed.
  std::int32_t* again = YMIDIProcessorBase::EnsureNoteTable(block, 15);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again[127], 0);
  // The constructor made the other blocks' tables; the destructor frees what is left (the leak
  // checker would see a table left behind).
  EXPECT_NE(processor.NoteTables[0][0].entries, nullptr);
  YMIDIProcessorBase::EnsureNoteTable(processor.NoteTables[2], 4);
  processor.FreeAllNoteTables();
  EXPECT_EQ(processor.NoteTables[2][4].entries, nullptr);
  EXPECT_EQ(processor.NoteTables[1][15].entries, nullptr);
  YMIDIProcessorBase::EnsureNoteTable(processor.NoteTables[0], 0);
}

TEST(NoteTables, TheConstructorsTablesAreZeroedAlignedAndApart) {
  YMIDIProcessorBase processor;
  for (YMIDINoteTableBlock& block : processor.NoteTables) {
    for (std::int32_t channel = 0; channel < 16; ++channel) {
      std::int32_t* entries = block[channel].entries;
      ASSERT_NE(entries, nullptr) << channel;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(entries) % 32, 0u) << channel;
      EXPECT_EQ(block[channel].capacity, 128) << channel;
      EXPECT_EQ(CountOf(block, channel), 0) << channel;
      for (std::int32_t note = 0; note < 128; ++note) ASSERT_EQ(entries[note], 0) << channel << " " << note;
      // Marked at both ends: a table overlapping another would show the other's marks.
      entries[0] = entries[127] = 1;
    }
  }
  // One block's tables freed and made again while the others stay where the constructor put them.
  YMIDIProcessorBase::FreeNoteTables(processor.NoteTables[0]);
  EXPECT_EQ(processor.NoteTables[1][0].entries[0], 1);
  EXPECT_TRUE(processor.EnsureChannelTables(3));
  EXPECT_EQ(processor.NoteTables[0][3].entries[127], 0);
}

TEST(NoteTables, ABlockThatWasNeverUsedOnlyHasItsCountsCleared) {
  YMIDINoteTableBlock block;
  YMIDIProcessorBase::FreeNoteTables(block);
  for (const YMIDINoteTable& table : block) {
    EXPECT_EQ(table.entries, nullptr);
    EXPECT_EQ(table.capacity, 0);
    EXPECT_EQ(table.count, 0);
  }
}

}  // namespace
