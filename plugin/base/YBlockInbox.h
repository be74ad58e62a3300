#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

// A change of a row that a block takes up at its start.
struct YRowChange {
  enum Kind : std::uint8_t {
    // A host's value, not yet set: the block sets the row and then applies or schedules it.
    HostValue,
    // A host's value the sender set already: the block only applies or schedules it.
    HostApply,
    // An edit (the editor's, a live one): scheduled as SetParameterEdited does.
    Edit,
    // A host's switch among its points: the master bypass (value 0 or 1), or a program change
    // (time: the program, value: the musical position before it), each on a row of its own that
    // is none of the plug-in's, so a later one of its kind supersedes it in a full lane.
    Bypass,
    Program,
  };
  static constexpr std::int32_t kBypassRow = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t kProgramRow = kBypassRow + 1;
  static YRowChange BypassSwitch(bool bypassed) { return {kBypassRow, 0, bypassed ? 1.0 : 0.0, Bypass}; }
  static YRowChange ProgramSwitch(double position, std::uint8_t program) {
    return {kProgramRow, program, position, Program};
  }
  bool IsSwitch() const { return kind == Bypass || kind == Program; }
  std::int32_t row = 0;
  std::int32_t time = 0;
  double value = 0.0;
  Kind kind = HostValue;
  // When it was sent, counted by the plug-in whose inbox it reaches: the ring and the lane are
  // taken in this order (wrapping round, as a difference).
  std::uint32_t order = 0;
};

// Whether a was sent before b.
inline bool SentBefore(const YRowChange& a, const YRowChange& b) {
  return static_cast<std::int32_t>(a.order - b.order) < 0;
}

// The changes that threads other than the audio thread make of what blocks read, in the order
// they were made: a bounded queue of many producers and one consumer, the audio thread, made with
// the plug-in. A producer claims a slot with a compare-and-swap and publishes it with a store; the
// consumer never waits, taking published slots in order up to the first that is not.
class YChangeRing {
 public:
  // The room of a plug-in the host talks to; a contained module's is sized for its rows.
  static constexpr std::int32_t kCapacity = 1024;

  explicit YChangeRing(std::int32_t capacity = kCapacity);
  YChangeRing(const YChangeRing&) = delete;
  YChangeRing& operator=(const YChangeRing&) = delete;

  // Room for at least capacity changes (a power of two): only while no other thread can reach the
  // ring and it holds nothing.
  void Resize(std::int32_t capacity);
  std::int32_t GetCapacity() const { return static_cast<std::int32_t>(mask + 1); }
  // False when the ring is full: the caller waits for a block, or applies the changes itself
  // under the block's locks while no block runs.
  bool TryPush(const YRowChange& change);
  // Whether a producer claimed a slot the consumer has not taken: a change published, or about to
  // be (the consumer's own question). The two counters only, not the slot: a chain asks it of
  // every module at every block, nearly always to hear no.
  bool HasChanges() const { return tail.load(std::memory_order_acquire) != head; }
  // The audio thread's (or, while no block runs, a holder of the block's locks'): takes changes
  // oldest first while take accepts them; the first it refuses stays at the front for the next
  // drain. Only what was claimed when the drain began is taken, at most a ring: producers that
  // push as fast as the drain takes would otherwise keep one block draining for ever. The count
  // taken.
  template <class Take>
  std::int32_t Drain(Take&& take) {
    const std::uint64_t end = tail.load(std::memory_order_acquire);
    std::int32_t taken = 0;
    while (head != end) {
      Slot& slot = slots[head & mask];
      if (slot.sequence.load(std::memory_order_acquire) != head + 1) return taken;
      if (!take(slot.change)) return taken;
      slot.sequence.store(head + mask + 1, std::memory_order_release);
      ++head;
      ++taken;
    }
    return taken;
  }

 private:
  struct Slot {
    std::atomic<std::uint64_t> sequence{0};
    YRowChange change;
  };
  std::unique_ptr<Slot[]> slots;
  std::uint64_t mask = 0;
  alignas(64) std::atomic<std::uint64_t> tail{0};
  alignas(64) std::uint64_t head = 0;
};

// The changes the audio thread itself receives between and inside blocks (host points), kept in
// arrival order for the next block's start. One thread at a time works on it, holding its Turn:
// the blocks' thread, the set-up that sizes it, a save that takes it at once. A block takes the
// turn without waiting: a host sends a block's points even while a set-up on another thread holds
// the block's locks, and a host's thread that ran blocks may set a value between them while
// another runs the blocks; a thread that finds the turn taken sends its change through the ring.
// The storage step makes the room a block found short, which a block's start takes over. Full, a change replaces the newest pending one of its row, which it
// supersedes, or, with none of its row pending, the oldest that a later one of its row replaces:
// the set-up makes room for a change of every row (RoomForRows), so a full lane always has one.
// The changes sit in slots linked oldest to newest, and the lane knows each row's newest, so a
// full lane finds and frees the change that gives way without a search or a move: a row's newest
// leaves only to a change of its row that takes its place, or as its row's last pending one, so
// no row needs a list of its own. Rows the set-up did not count (none of the plug-in's) are
// searched for instead.
class YAudioLane {
  // A change is kept in four arrays, 21 bytes where the record takes 24; its links and its row's
  // newest slot take 12 more.
  struct Place {
    std::int32_t row;
    std::int32_t time;
  };
  // A slot's neighbours in arrival order (kNone where there is none); a free slot's newer is the
  // next free one.
  struct Links {
    std::int32_t older;
    std::int32_t newer;
  };
  static constexpr std::int32_t kNone = -1;

 public:
  static constexpr std::int32_t kFirstCapacity = 256;
  // The least room where a full lane of rows below rows always holds a change that the next one
  // supersedes: a change whose row has none pending meets as many changes as rows over the other
  // rows, fewer, so one of them holds two.
  static constexpr std::int32_t RoomForRows(std::int32_t rows) { return std::max(rows, 1); }

  // The right to work on the lane, for a scope. Taken without waiting (a block's thread, which
  // does without the lane when another holds it) or waiting the moment a push or a take lasts
  // (a set-up, a save). Never held by a thread that already holds the lane's: a take's own
  // changes go through the ring.
  class Turn {
   public:
    enum class Wait { No, Yes };
    Turn(YAudioLane& lane, Wait wait);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool IsHeld() const { return held; }

   private:
    YAudioLane& lane;
    const YAudioLane* outer;
    bool held = false;
  };

  // Storage for a lane, made where allocating is allowed.
  class Room {
   public:
    Room() = default;
    // Rows from countedRows on are searched for; the lane's rows are all below it.
    explicit Room(std::int32_t capacity, std::int32_t countedRows);

   private:
    friend class YAudioLane;
    std::unique_ptr<Place[]> places;
    std::unique_ptr<double[]> values;
    std::unique_ptr<YRowChange::Kind[]> kinds;
    std::unique_ptr<std::uint32_t[]> orders;
    std::unique_ptr<Links[]> links;
    // Each counted row's newest pending slot.
    std::unique_ptr<std::int32_t[]> newest;
    std::int32_t capacity = 0;
    std::int32_t countedRows = 0;
  };

  YAudioLane() { Resize(kFirstCapacity, kFirstCapacity); }
  // Set-up only, waiting for the turn: room for capacity changes, fewer than before too (a host's
  // smaller block after the first set-up's), but never fewer than the lane holds, with rows below
  // countedRows found at once. The same sizes allocate nothing.
  void Resize(std::int32_t capacity, std::int32_t countedRows);
  // A block's start, taking the turn without waiting: moves what the lane holds into room, which
  // holds at least as many, and leaves the lane's old storage in room, for its maker to free; no
  // allocation. False (nothing moved) when room is too small or the turn is taken.
  bool TakeRoom(Room& room);
  // The holder of the turn's (or, while the lane is still, anyone's).
  std::int32_t GetCapacity() const { return room.capacity; }
  bool IsFull() const { return GetCount() >= room.capacity; }
  // Any thread's: whether a block has changes to take may be asked without the turn.
  std::int32_t GetCount() const { return count.load(std::memory_order_relaxed); }
  // A producer that found the lane full and kept its change elsewhere asks for more room; the
  // storage step takes the request.
  void MarkShort() { isShort.store(true, std::memory_order_relaxed); }
  bool TakeShortMark() { return isShort.exchange(false, std::memory_order_relaxed); }
  // What follows asks for the turn. The change that gave way, when the lane was full.
  std::optional<YRowChange> Push(const YRowChange& change);
  // Every pending change, oldest first, left in place.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (std::int32_t at = oldest; at != kNone; at = room.links[at].newer) visit(Get(at));
  }
  // Takes changes oldest first while take accepts them; the rest stay, in order.
  template <class Take>
  void Drain(Take&& take) {
    while (oldest != kNone && take(Get(oldest))) {
      const std::int32_t at = oldest;
      Unlink(at);
      Free(at);
    }
  }

 private:
  YRowChange Get(std::int32_t at) const {
    return YRowChange{room.places[at].row, room.places[at].time, room.values[at], room.kinds[at], room.orders[at]};
  }
  void Put(std::int32_t at, const YRowChange& change) {
    room.places[at] = Place{change.row, change.time};
    room.values[at] = change.value;
    room.kinds[at] = change.kind;
    room.orders[at] = change.order;
  }
  bool IsCounted(std::int32_t row) const { return row >= 0 && row < room.countedRows; }
  // Links a filled slot in as the newest change.
  void Append(std::int32_t at);
  void Unlink(std::int32_t at);
  void Free(std::int32_t at) {
    room.links[at].newer = firstFree;
    firstFree = at;
  }
  // The pending change that a change of row supersedes in a full lane.
  std::int32_t FindGivingWay(std::int32_t row) const;
  bool IsSuperseded(std::int32_t at) const;
  // Empties the lane over its room: every slot free, no row pending.
  void Clear();
  // TakeRoom under a turn held.
  bool MoveInto(Room& room);
  void SetCount(std::int32_t now) { count.store(now, std::memory_order_relaxed); }

  Room room;
  std::atomic<std::int32_t> count{0};
  std::int32_t oldest = kNone;
  std::int32_t newestAll = kNone;
  std::int32_t firstFree = kNone;
  std::atomic<bool> isShort{false};
  std::atomic<bool> busy{false};
  // The lane whose turn the thread holds, so that the holder never waits for itself.
  static inline thread_local constinit const YAudioLane* heldHere = nullptr;
};
