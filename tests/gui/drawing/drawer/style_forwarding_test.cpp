/*
 * Sends the same ten calls through each wrapping drawer and compares both ends with fixed lists:
 * the answers that come back and the calls logged by the inner drawer. The inner drawer logs
 * through its base class and then returns a distinctive value, so a call that is dropped, altered
 * or answered by the wrapper shows up in one of the lists. The order of calls in AskEverything has
 * to match both lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "support/RecordingDrawer.h"

// The drawers that wrap another pass its ten style and state queries through unchanged: the same
// arguments reach the inner drawer and its answers come back as they were.
namespace {

// Answers that a wrapper could not make up itself.
class AnsweringDrawer final : public RecordingDrawer {
 public:
  // The comma operator runs the base call for its log entry, drops its result and returns the
  // member's address.
  const YAlphaMask* GetStyleIcon(std::int32_t index) override { return RecordingDrawer::GetStyleIcon(index), &icon; }
  const YBitmap* GetStyleSymbol(std::int32_t index) override {
    return RecordingDrawer::GetStyleSymbol(index), &symbol;
  }
  const YFont* GetStyleFont(std::int32_t index) override {
    RecordingDrawer::GetStyleFont(index);
    // This is an address to compare, not a real font, so nothing may dereference it.
    return reinterpret_cast<const YFont*>(&fontTag);
  }
  std::uint32_t GetStyleColor(std::int32_t index) override { return RecordingDrawer::GetStyleColor(index), 0xFF112233u; }
  // Flips the low byte: 0x11223344 comes back as 0x112233BB.
  std::uint32_t AdjustStyleColor(std::uint32_t color) override { return RecordingDrawer::AdjustStyleColor(color), color ^ 0xFFu; }
  std::int32_t GetStyleMetric(std::int32_t index) override { return RecordingDrawer::GetStyleMetric(index), 41; }
  // The factors differ so that swapped axes are noticed: 7 and 8 give 21 and 40, but would give 35
  // and 24 if exchanged.
  std::int32_t ScaleX(std::int32_t value) override { return RecordingDrawer::ScaleX(value), value * 3; }
  std::int32_t ScaleY(std::int32_t value) override { return RecordingDrawer::ScaleY(value), value * 5; }
  std::uint8_t GetStateFlags() override { return RecordingDrawer::GetStateFlags(), 0x5A; }

  YAlphaMask icon;
  YBitmap symbol;
  int fontTag = 0;
};

// Each query once, with its answer as text.
std::vector<std::string> AskEverything(YDrawer& drawer, const AnsweringDrawer& inner) {
  // Pointers become words because their addresses are not known in advance, which lets one list of
  // strings hold every answer.
  const auto same = [](bool equal) { return std::string(equal ? "inner's" : "other"); };
  std::vector<std::string> answers;
  answers.push_back(same(drawer.GetStyleIcon(1) == &inner.icon));
  answers.push_back(same(drawer.GetStyleSymbol(2) == &inner.symbol));
  answers.push_back(same(drawer.GetStyleFont(-1) == reinterpret_cast<const YFont*>(&inner.fontTag)));
  answers.push_back(std::to_string(drawer.GetStyleColor(4)));
  answers.push_back(std::to_string(drawer.AdjustStyleColor(0x11223344u)));
  answers.push_back(std::to_string(drawer.GetStyleMetric(6)));
  answers.push_back(std::to_string(drawer.ScaleX(7)));
  answers.push_back(std::to_string(drawer.ScaleY(8)));
  answers.push_back(std::to_string(drawer.GetStateFlags()));
  // Returns nothing, so ten calls give nine answers; this one is checked only through the inner
  // drawer's log.
  drawer.SetStateFlags(3);
  return answers;
}

TEST(StyleForwarding, OffsetAndOpenGLDrawersPassEveryStyleQueryToTheirInnerDrawer) {
  struct Wrapper {
    const char* name;
    std::function<std::unique_ptr<YDrawer>(YDrawer* inner)> make;
  };
  const Wrapper wrappers[] = {
      {"offset drawer", [](YDrawer* inner) { return std::make_unique<YOffsetDrawer>(inner, YPoint{3, 4}); }},
      {"OpenGL drawer",
       [](YDrawer* inner) {
         auto drawer = std::make_unique<YDrawerOpenGL>();
         drawer->SetInnerDrawer(inner);
         return drawer;
       }},
  };
  const std::vector<std::string> inboundCalls = {
      "GetStyleIcon 1", "GetStyleSymbol 2", "GetStyleFont -1", "GetStyleColor 4", "AdjustStyleColor 0x11223344",
      "GetStyleMetric 6", "ScaleX 7", "ScaleY 8", "GetStateFlags", "SetStateFlags 3"};
  const std::vector<std::string> innerAnswers = {"inner's", "inner's", "inner's", std::to_string(0xFF112233u),
                                                 std::to_string(0x11223344u ^ 0xFFu), "41", "21", "40",
                                                 std::to_string(0x5A)};
  for (const Wrapper& wrapper : wrappers) {
    SCOPED_TRACE(wrapper.name);
    // A new inner drawer for each wrapper starts with an empty log. Declared before the wrapper,
    // it is also destroyed after it, so the wrapper's pointer stays valid.
    AnsweringDrawer inner;
    std::unique_ptr<YDrawer> drawer = wrapper.make(&inner);
    EXPECT_EQ(AskEverything(*drawer, inner), innerAnswers);
    EXPECT_EQ(inner.calls, inboundCalls);
  }
}

}  // namespace
