/*
 * Keeps the box list, the current box and each box's pointer back to its group in step, so either
 * side can go away first.
 */
#include "gui/controls/standard/YCheckBoxGroup.h"

#include <algorithm>

#include "gui/controls/standard/YCheckBox.h"

void YCheckBoxGroup::Add(YCheckBox* box) {
  boxes.push_back(box);
  box->group = this;
  if (current != nullptr) {
    *box->state = 0;
    box->changedMark = 1;
  } else if (*box->state != 0) {
    current = box;
  }
}

void YCheckBoxGroup::Clear() {
  // A box that has meanwhile joined another group keeps its pointer to that one.
  for (YCheckBox* box : boxes)
    if (box->group == this) box->group = nullptr;
  boxes.clear();
  boxes.shrink_to_fit();
  current = nullptr;
}

void YCheckBoxGroup::Remove(YCheckBox* box) {
  boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
  if (current == box) current = nullptr;
  if (box->group == this) box->group = nullptr;
}
