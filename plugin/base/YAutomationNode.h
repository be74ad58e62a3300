#pragma once

#include <cstdint>

// One scheduled value of a parameter's ramp: a sample time relative to the start of the next
// sub-block (kUndeterminedTime until the block that places it is known) and a normalised value.
// Packed to 4 bytes: every node holds 64 of them, and the double after the time would otherwise
// leave a quarter of each node unused.
#pragma pack(push, 4)
struct AutomationPoint {
  static constexpr std::int32_t kUndeterminedTime = 2147483647;

  std::int32_t time = 0;
  double value = 0.0;
};
#pragma pack(pop)
static_assert(sizeof(AutomationPoint) == 12);

// The ramp of one automated host row. Point 0 is the value at or before the current position,
// the later points are its targets with non-decreasing times; pointCount stays between 2 and 64.
struct AutomationNode {
  static constexpr std::int32_t kMaxPoints = 64;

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
  std::int32_t rowIndex = -1;
  AutomationPoint points[kMaxPoints];
  std::int8_t pointCount = 0;
  // The parameter wants short sub-blocks while it is automated.
  std::uint8_t rampFlag = 0;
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
  // Moves every node of this list to the front of the other.
  void MoveAllTo(YAutomationNodeList& other);

 private:
  AutomationNode* head = nullptr;
  AutomationNode* tail = nullptr;
  std::int32_t count = 0;
};
