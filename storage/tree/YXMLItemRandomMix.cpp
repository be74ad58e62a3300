#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "storage/tree/YXMLItem.h"

namespace {

bool DrawCoin() { return (NextSharedRandom() & 1) != 0; }
std::uint32_t DrawEighth() { return NextSharedRandom() & 7; }
std::uint32_t DrawThird() { return NextSharedRandom() % 3; }

bool HasLaterNamesake(const YXMLItem& child) {
  for (const YXMLItem* later = child.GetNext(); later != nullptr; later = later->GetNext()) {
    if (later->GetName().CompareNoCase(child.GetName()) == 0) return true;
  }
  return false;
}

// One pair being mixed: the item, the item blended into it, and the item's next child to visit.
struct MixFrame {
  YXMLItem* item;
  YXMLItem* other;
  YXMLItem* next;
  // The child of other that the deeper pair consumed; removed when the frame resumes.
  YXMLItem* consumed = nullptr;
};

MixFrame StartMix(YXMLItem& item, YXMLItem& other) {
  if (DrawCoin()) item.GetValue() = other.GetValue();
  return MixFrame{&item, &other, item.GetFirstSubItem()};
}

// Children of other that met none of the item's may join it, without their own children; each
// attribute of other is taken over with a chance of one in three.
void FinishMix(YXMLItem& item, const YXMLItem& other) {
  for (const YXMLItem* rest = other.GetFirstSubItem(); rest != nullptr; rest = rest->GetNext()) {
    if (!DrawCoin()) continue;
    YXMLItem* copy = item.AddSubItem(rest->GetName());
    copy->GetValue() = rest->GetValue();
    YXMLAttributeList attributes(rest->GetAttributes());
    copy->TakeAttributes(attributes);
  }
  for (const YXMLAttribute* attribute = other.GetAttributes().GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    if (DrawThird() == 0) item.SetAttribute(attribute->GetName(), attribute->GetValue());
  }
}

}  // namespace

void YXMLItem::RandomMix(YXMLItem& other, bool deep) {
  // Pairs nest as deep as both trees do; the frames live on the heap, not on the stack.
  std::vector<MixFrame> frames{StartMix(*this, other)};
  while (!frames.empty()) {
    MixFrame& frame = frames.back();
    if (frame.consumed != nullptr) {
      frame.other->RemoveSubItem(frame.consumed, false);
      frame.consumed = nullptr;
    }
    YXMLItem* child = frame.next;
    if (child == nullptr) {
      FinishMix(*frame.item, *frame.other);
      frames.pop_back();
      continue;
    }
    const bool namesake = HasLaterNamesake(*child);
    YXMLItem* match = frame.other->FindSubItem(child->GetName());
    if (match == nullptr) {
      frame.next = child->GetNext();
      continue;
    }
    const std::uint32_t choice = DrawEighth();
    // The next child is taken after the step, so a copy appended last is visited too; a removed
    // child's follower is kept before it goes.
    YXMLItem* following = child->GetNext();
    if (choice == 1) {
      child->Assign(*match);
      following = child->GetNext();
    } else if (choice == 2 && namesake) {
      if (DrawCoin()) {
        frame.item->RemoveSubItem(child, false);
      } else {
        frame.item->AddSubItem(match->GetName())->Assign(*match);
        following = child->GetNext();
      }
    } else if (choice != 0 && deep) {
      // The deeper pair runs first; this frame then drops the match and goes on.
      frame.next = following;
      frame.consumed = match;
      frames.push_back(StartMix(*child, *match));
      continue;
    }
    frame.next = following;
    frame.other->RemoveSubItem(match, false);
  }
}
