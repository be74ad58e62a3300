/*
 * Checks how shortcut events choose their handlers and who owns the object a record carries.
 * Records are either fired at once or posted to a queue and drained, and a receiver notes what
 * reached it. A count of living payloads shows when each object is destroyed, so the tests can
 * follow it from the caller's record into the stored copy, or see it replaced by the handler's
 * own. The tests compare that count with fixed numbers, so each has to leave it at zero.
 */
#include "foundation/events/YShortcutEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "foundation/events/YEventQueue.h"

namespace shortcut_event_test {

namespace {

// Counts how many of its kind are alive.
class Payload : public YOwnedObjectSlot::Object {
 public:
  explicit Payload(int id) : id(id) { ++alive; }
  ~Payload() override { --alive; }
  static inline int alive = 0;
  const int id;
};

class Receiver : public YTrackedObject {
 public:
  void OnShortcut(YShortcutRecord& record) {
    ++calls;
    lastModifiers = record.modifiers;
    // The cast is unchecked: it relies on these tests putting nothing but a Payload in the slot.
    const auto* payload = static_cast<const Payload*>(record.object.GetObject());
    lastPayload = payload != nullptr ? payload->id : 0;
  }
  int calls = 0;
  std::uint8_t lastModifiers = 0;
  // Tells three cases apart: -1 before the first call, 0 for a call with no object, otherwise the
  // payload's id.
  int lastPayload = -1;
};

YShortcutRecord Shortcut(std::int32_t keyCode, std::uint8_t modifiers, std::uint8_t kind = 1) {
  YShortcutRecord record;
  record.keyCode = keyCode;
  record.modifiers = modifiers;
  record.kind = kind;
  return record;
}

struct MatchRow {
  std::uint8_t handlerModifiers;
  bool subset;
  std::int32_t keyCode;
  std::uint8_t kind;
  std::uint8_t recordModifiers;
  bool called;
};

// GoogleTest finds this by its name and the row's namespace, and uses it in PrintToString. The int
// casts matter, as a std::uint8_t would print as a character, and std::hex stays in force until
// std::dec resets it for the key.
void PrintTo(const MatchRow& row, std::ostream* out) {
  *out << "handler 0x" << std::hex << int(row.handlerModifiers) << (row.subset ? " subset" : " exact")
       << ", record key " << std::dec << row.keyCode << " kind " << int(row.kind) << " modifiers 0x" << std::hex
       << int(row.recordModifiers);
}

TEST(ShortcutEvent, HandlersMatchKindKeyAndModifiers) {
  // Kind and key must be equal. The low three modifier bits are ignored: 0x17 counts as 0x10 and
  // matches exactly, while 0x08 does not match 0x00. With subset, the record may have more bits
  // than the handler: 0x57 counts as 0x50, which contains 0x10, but 0x40 does not.
  const MatchRow rows[] = {
      {0x10, true, 65, 1, 0x10, true},   {0x10, true, 65, 1, 0x50, true},   {0x10, true, 65, 1, 0x40, false},
      {0x10, false, 65, 1, 0x10, true},  {0x10, false, 65, 1, 0x50, false}, {0x10, false, 65, 1, 0x17, true},
      {0x10, true, 65, 1, 0x57, true},   {0x00, false, 65, 1, 0x07, true},  {0x00, false, 65, 1, 0x08, false},
      {0x10, false, 66, 1, 0x10, false}, {0x10, false, 65, 2, 0x10, false}, {0x00, true, 65, 1, 0xF8, true},
  };
  for (const MatchRow& row : rows) {
    YEventQueue queue;  // outlives the event that posts to it
    YShortcutEvent event;
    Receiver receiver;
    event.AddHandler(65, row.handlerModifiers, row.subset, 1, nullptr, false, &receiver, &Receiver::OnShortcut);
    YShortcutRecord record = Shortcut(row.keyCode, row.recordModifiers, row.kind);
    EXPECT_EQ(event.ExecuteImmediately(record), row.called) << testing::PrintToString(row);
    EXPECT_EQ(receiver.calls, row.called ? 1 : 0) << testing::PrintToString(row);
    if (row.called) {
      // The handler sees the modifiers with the low three bits cleared, so 0x57 arrives as 0x50.
      EXPECT_EQ(receiver.lastModifiers, row.recordModifiers & 0xF8) << testing::PrintToString(row);
    }
    // Posting matches the same way and queues only what some handler accepts.
    YShortcutRecord posted = Shortcut(row.keyCode, row.recordModifiers, row.kind);
    EXPECT_EQ(event.PostIfMatches(&queue, posted), row.called) << testing::PrintToString(row);
    EXPECT_EQ(queue.GetCount(), row.called ? 1 : 0) << testing::PrintToString(row);
  }
}

TEST(ShortcutEvent, PostIfMatchesQueuesOnceAndReleasesAnObjectNothingTook) {
  YEventQueue queue;
  YShortcutEvent event;
  YShortcutRecord noHandler = Shortcut(83, 0x10);
  // With no handlers at all, nothing is queued and the call returns false.
  EXPECT_FALSE(event.PostIfMatches(&queue, noHandler));
  Receiver first, second;
  event.AddHandler(83, 0x10, false, 1, nullptr, false, &first, &Receiver::OnShortcut);
  event.AddHandler(83, 0x10, false, 1, nullptr, false, &second, &Receiver::OnShortcut);

  // The handlers want exactly 0x10, so the extra 0x40 rules both out.
  YShortcutRecord unmatched = Shortcut(83, 0x50);
  unmatched.object.Hold(new Payload(3), true);
  EXPECT_FALSE(event.PostIfMatches(&queue, unmatched));
  // A refused post still uses up the object: the payload is destroyed and the caller's slot
  // emptied, so a second try would need a new one.
  EXPECT_EQ(Payload::alive, 0);
  EXPECT_EQ(unmatched.object.GetKind(), YOwnedObjectSlot::kEmpty);

  // Two handlers accept it; the record is queued once, its object moved into the stored copy.
  YShortcutRecord matched = Shortcut(83, 0x10 | 0x01);
  matched.object.Hold(new Payload(4), true);
  EXPECT_TRUE(event.PostIfMatches(&queue, matched));
  EXPECT_EQ(event.GetPendingCount(), 1);
  EXPECT_EQ(queue.GetCount(), 1);
  // Still one payload: it was moved, not copied, although two handlers will be called for the
  // record.
  EXPECT_EQ(Payload::alive, 1);
  EXPECT_EQ(matched.queue, &queue);
  EXPECT_EQ(first.calls, 0);  // nothing runs before the queue is drained
  queue.ExecuteAll();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(Payload::alive, 0);
}

TEST(ShortcutEvent, PendingRecordsGrowToOneTwoThenPowersOfTwo) {
  YEventQueue queue;
  YShortcutEvent event;
  Receiver receiver;
  event.AddHandler(13, 0, false, 1, nullptr, false, &receiver, &Receiver::OnShortcut);
  // Nothing is drained in the loop, so the count rises by one each time: the third post takes the
  // room from 2 to 4, the fifth to 8 and the ninth to 16.
  const std::int32_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
  for (std::int32_t capacity : expected) {
    YShortcutRecord record = Shortcut(13, 0);
    ASSERT_TRUE(event.PostIfMatches(&queue, record));
    EXPECT_EQ(event.GetPendingCapacity(), capacity) << "after " << event.GetPendingCount();
  }
  queue.ExecuteAll();
  // All nine arrive, so no record was lost when the storage grew.
  EXPECT_EQ(receiver.calls, 9);
}

TEST(ShortcutEvent, EachCalledHandlerFindsItsOwnObjectAndTheRecordsOwnGoesOnce) {
  YShortcutEvent event;
  Receiver save, open;
  // The true after the payload hands it to the handler, which keeps it from one call to the next.
  event.AddHandler(83, 0x10, false, 1, new Payload(1), true, &save, &Receiver::OnShortcut);
  event.AddHandler(79, 0x10, false, 1, new Payload(2), true, &open, &Receiver::OnShortcut);
  ASSERT_EQ(Payload::alive, 2);

  YShortcutRecord matched = Shortcut(83, 0x10);
  matched.object.Hold(new Payload(9), true);
  EXPECT_TRUE(event.ExecuteImmediately(matched));
  // The receiver finds the handler's payload 1, not the 9 that came with the record.
  EXPECT_EQ(save.lastPayload, 1);
  EXPECT_EQ(open.calls, 0);
  EXPECT_EQ(Payload::alive, 2);  // the record's own object went when the handler's replaced it

  YShortcutRecord unmatched = Shortcut(90, 0x10);
  unmatched.object.Hold(new Payload(8), true);
  EXPECT_FALSE(event.ExecuteImmediately(unmatched));
  EXPECT_EQ(Payload::alive, 2);  // no handler matched: gone when the calls were over
  EXPECT_EQ(unmatched.object.GetKind(), YOwnedObjectSlot::kEmpty);

  event.RemoveHandlersOf(&save);  // the handler's owned object goes with it
  // Payload 2 is left; its handler still belongs to the event.
  EXPECT_EQ(Payload::alive, 1);
}

TEST(ShortcutEvent, APostMovesTheRecordsObjectIntoTheStoredCopy) {
  // Queue and receiver stand outside the inner block so that both outlive the event.
  YEventQueue queue;
  Receiver receiver;
  {
    YShortcutEvent event;
    event.AddHandler(13, 0x00, false, 1, nullptr, false, &receiver, &Receiver::OnShortcut);
    YShortcutRecord record = Shortcut(13, 0x01);
    record.object.Hold(new Payload(5), true);
    ASSERT_TRUE(event.Post(&queue, record));
    EXPECT_EQ(record.object.GetKind(), YOwnedObjectSlot::kEmpty);
    EXPECT_EQ(Payload::alive, 1);
    queue.ExecuteAll();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastPayload, 0);  // the handler has no object: the slot was emptied for it
    EXPECT_EQ(Payload::alive, 0);

    // The post emptied the slot, so the same record can carry a new object.
    record.object.Hold(new Payload(6), true);
    event.Post(&queue, record);
  }
  // The event went with a record pending: its object too.
  EXPECT_EQ(Payload::alive, 0);
  // The queue's entry must go with the event, or a later drain would reach for an event that no
  // longer exists.
  EXPECT_EQ(queue.GetCount(), 0);
}

}  // namespace

}  // namespace shortcut_event_test
