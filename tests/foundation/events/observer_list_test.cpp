/*
 * Runs short scripts of steps against the observer list and a plain vector side by side, and
 * compares the two after each step. The events are never fired; they only supply distinct
 * addresses to list.
 */
#include "foundation/events/YObserverList.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/events/YEvent.h"

namespace observer_list_test {

namespace {

struct Payload : YEventRecord {};

// Each script step is "+k" (append event k), "-k" (remove event k) or "rk" (room for k events);
// after every step the list must hold what a plain vector holds, in the same order.
TEST(ObserverList, HoldsWhatAVectorHoldsInOrderFromInPlaceToTheHeapAndBack) {
  // Nine events, so the scripts may use the indices 0 to 8.
  std::array<YEventOf<Payload>, 9> events;
  const struct {
    const char* what;
    const char* script;
  } cases[] = {
      {"one, in place", "+0 -0 +1 -1"},
      {"two: the first removed", "+0 +1 -0 -1"},
      {"two: the last removed", "+0 +1 -1 +2 -2 -0"},
      {"past four and back a step at a time", "+0 +1 +2 +3 +4 -2 -0 -4 -1 -3"},
      {"nine, removed from the back", "+0 +1 +2 +3 +4 +5 +6 +7 +8 -8 -7 -6 -5 -4 -3 -2 -1 -0"},
      {"nine, removed from the front", "+0 +1 +2 +3 +4 +5 +6 +7 +8 -0 -1 -2 -3 -4 -5 -6 -7 -8"},
      {"refilled after shrinking", "+0 +1 +2 -1 -2 +3 +4 +5 -0 +6"},
      {"what is not listed", "-0 +1 -2 -0 -1 -1"},
      {"twice: the first goes", "+3 +3 +4 -3 -3 -4"},
      {"room made while empty", "r4 +0 +1 -0 +2 +3 +4 +5 -1 -2 -3 -4 -5 +6"},
      {"room made beside one in place", "+0 r8 +1 +2 -0 -1 -2 +3"},
      {"room for less than it holds", "+0 +1 +2 r2 r0 -1 +3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YObserverList list;
    std::vector<YEvent*> model;
    std::istringstream steps(c.script);
    std::string step;
    while (steps >> step) {
      const std::int32_t k = std::stoi(step.substr(1));
      YEvent* event = &events[static_cast<std::size_t>(k)];
      if (step[0] == 'r') {
        // The model has no matching step: making room must not change the contents, even when k is
        // below the count, as r0 is with three events listed.
        list.Reserve(k);
      } else if (step[0] == '+') {
        list.Append(event);
        model.push_back(event);
      } else {
        list.Remove(event);
        for (auto it = model.begin(); it != model.end(); ++it) {
          // Only the first match goes, so "+3 +3 +4 -3" leaves 3 4. An event that is not listed
          // leaves the model as it was, and the list must do the same.
          if (*it == event) {
            model.erase(it);
            break;
          }
        }
      }
      ASSERT_EQ(std::vector<YEvent*>(list.begin(), list.end()), model) << "after " << step;
      ASSERT_EQ(list.GetCount(), static_cast<std::int32_t>(model.size()));
      ASSERT_EQ(list.IsEmpty(), model.empty());
      // First is asked only when something is listed; front() on an empty vector is undefined.
      if (!model.empty()) {
        ASSERT_EQ(list.First(), model.front());
      }
    }
  }
}

}  // namespace

}  // namespace observer_list_test
