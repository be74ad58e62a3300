/*
 * Evaluates and edits automation ramps and keeps the intrusive lists that hold nodes and spare
 * point runs. Advance moves a ramp's times towards and past 0, and GetCurrentValue reads the line
 * at time 0. The lists only relink what they are given and allocate nothing.
 */
#include "plugin/base/YAutomationNode.h"

#include <algorithm>

double AutomationNode::GetCurrentValue() const {
  const AutomationPoint& first = points[0];
  const AutomationPoint& second = points[1];
  if (first.time > 0) return first.value;
  // Taken in 64 bits, since an undetermined second time minus a negative first one would overflow
  // 32.
  const std::int64_t span = static_cast<std::int64_t>(second.time) - first.time;
  // Copied out: a packed point's double may sit off its alignment, where no reference may bind.
  const double end = second.value;
  if (span <= 0) return std::clamp(end, 0.0, 1.0);
  // Points at -10 with 0.2 and 30 with 0.6 give a span of 40 and 10 done, so the value is 0.3.
  // Past the second point, done stops at the span.
  const std::int64_t done = std::min<std::int64_t>(span, -static_cast<std::int64_t>(first.time));
  const double value = first.value + static_cast<double>(done) * (second.value - first.value) / static_cast<double>(span);
  return std::clamp(value, 0.0, 1.0);
}

void AutomationNode::Advance(std::int32_t samples) {
  for (std::int32_t i = 0; i < pointCount; ++i) {
    // An undetermined time is never reached by counting; the block start gives it a time.
    if (points[i].time == AutomationPoint::kUndeterminedTime) continue;
    points[i].time -= samples;
  }
}

void AutomationNode::DropFirstPoint() {
  // Needs at least three points if two are to remain.
  for (std::int32_t i = 1; i < pointCount; ++i) points[i - 1] = points[i];
  --pointCount;
}

void AutomationNode::TakeRun(AutomationPointRun* longer) {
  // Copied before points is redirected, as it is still the source. The node must hold no run yet,
  // or that one would be lost.
  std::copy(points, points + pointCount, longer->points);
  run = longer;
  points = longer->points;
}

AutomationPointRun* AutomationNode::ReleaseRun() {
  AutomationPointRun* held = run;
  run = nullptr;
  // pointCount is unchanged and may exceed the node's own room, so it must be set anew before the
  // points are used again.
  points = ownPoints;
  return held;
}

void YAutomationRunList::Push(AutomationPointRun* run) {
  run->nextSpare = head;
  head = run;
  ++count;
}

AutomationPointRun* YAutomationRunList::Pop() {
  AutomationPointRun* run = head;
  if (run == nullptr) return nullptr;
  head = run->nextSpare;
  run->nextSpare = nullptr;
  --count;
  return run;
}

void YAutomationNodeList::PushFront(AutomationNode* node) {
  node->previous = nullptr;
  node->next = head;
  if (head != nullptr) {
    head->previous = node;
  } else {
    tail = node;
  }
  head = node;
  ++count;
}

// The node must be on this list: nothing checks it, and the count falls regardless.
void YAutomationNodeList::Unlink(AutomationNode* node) {
  if (node->previous != nullptr) {
    node->previous->next = node->next;
  } else {
    head = node->next;
  }
  if (node->next != nullptr) {
    node->next->previous = node->previous;
  } else {
    tail = node->previous;
  }
  node->previous = node->next = nullptr;
  --count;
}

AutomationNode* YAutomationNodeList::PopFront() {
  AutomationNode* node = head;
  if (node != nullptr) Unlink(node);
  return node;
}

AutomationNode* YAutomationNodeList::Find(std::int32_t rowIndex) const {
  for (AutomationNode* node = head; node != nullptr; node = node->next) {
    if (node->rowIndex == rowIndex) return node;
  }
  return nullptr;
}
