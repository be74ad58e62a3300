#pragma once

#include <cstdint>

// One scheduled value of a parameter's ramp: a sample time relative to the start of the next
// sub-block (kUndeterminedTime until the block that places it is known) and a normalised value.
// Packed to 4 bytes: ramps hold many of them, and the double after the time would otherwise leave
// a quarter of each unused.
#pragma pack(push, 4)
struct AutomationPoint {
  static constexpr std::int32_t kUndeterminedTime = 2147483647;

  std::int32_t time = 0;
  double value = 0.0;
};
#pragma pack(pop)
static_assert(sizeof(AutomationPoint) == 12);

// Room for the points of a ramp longer than a node holds in itself. The plug-in keeps spare runs
// on a list of their own (nextSpare), so the audio thread lengthens a ramp without allocating.
struct AutomationPointRun {
  static constexpr std::int32_t kPoints = 64;

  AutomationPointRun* nextSpare = nullptr;
  AutomationPoint points[kPoints];
};

// The ramp of one automated host row. Point 0 is the value at or before the current position,
// the later points are its targets with non-decreasing times; pointCount stays between 2 and the
// capacity: the node's own few points, or a run's 64 once a ramp outgrew them (a host sends one or
// two points a row in most blocks, so a node of 64 points left nearly all of its 792 bytes unused).
struct AutomationNode {
  static constexpr std::int32_t kMaxPoints = AutomationPointRun::kPoints;
  static constexpr std::int32_t kOwnPoints = 8;

  AutomationNode() = default;
  AutomationNode(const AutomationNode&) = delete;
  AutomationNode& operator=(const AutomationNode&) = delete;

  std::int32_t GetCapacity() const { return run != nullptr ? kMaxPoints : kOwnPoints; }
  // The points move into the run, which the node holds until ReleaseRun.
  void TakeRun(AutomationPointRun* longer);
  // The run the node held (null if none); the node is back on its own points, whose values are
  // left as they are: only a node that goes to the free list gives its run back.
  AutomationPointRun* ReleaseRun();

  // The value at the current position: point 0 while it lies ahead, else the line from point 0
  // to point 1 at time 0, limited to 0 .. 1. A span of no length reads as its end.
  double GetCurrentValue() const;
  // The earliest time at which the value changes direction.
  std::int32_t GetNextPointTime() const { return points[0].time > 0 ? points[0].time : points[1].time; }
  // Every point's time moves s samples closer.
  void Advance(std::int32_t samples);
  // Drops point 0; the later points move down.
  void DropFirstPoint();

  AutomationNode* previous = nullptr;
  AutomationNode* next = nullptr;
  // ownPoints, or the run's.
  AutomationPoint* points = ownPoints;
  AutomationPointRun* run = nullptr;
  std::int32_t rowIndex = -1;
  std::int8_t pointCount = 0;
  // The parameter wants short sub-blocks while it is automated.
  std::uint8_t rampFlag = 0;
  AutomationPoint ownPoints[kOwnPoints];
};

// The spare runs of a plug-in, a stack linked through the runs; it owns none of them.
class YAutomationRunList {
 public:
  std::int32_t GetCount() const { return count; }
  void Push(AutomationPointRun* run);
  // Null when empty.
  AutomationPointRun* Pop();

 private:
  AutomationPointRun* head = nullptr;
  std::int32_t count = 0;
};

// A doubly linked list of nodes it does not own; nodes move between the plug-in's active and free
// lists and are never freed while the plug-in lives.
class YAutomationNodeList {
 public:
  AutomationNode* GetHead() const { return head; }
  std::int32_t GetCount() const { return count; }
  bool IsEmpty() const { return head == nullptr; }

  void PushFront(AutomationNode* node);
  void Unlink(AutomationNode* node);
  // Null when empty.
  AutomationNode* PopFront();
  // The node of the row, searched from the head; null when none.
  AutomationNode* Find(std::int32_t rowIndex) const;

 private:
  AutomationNode* head = nullptr;
  AutomationNode* tail = nullptr;
  std::int32_t count = 0;
};
