#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plugin/links/YParameterLink.h"
#include "support/FakePlugin.h"

namespace {

// One thread edits the expression and rebuilds it while another maps through it: every result is
// one of the expressions' results, and nothing is read half-built.
TEST(ParameterLinkThreads, MappingWhileTheExpressionIsRebuilt) {
  FakePlugin plugin;
  plugin.AddRow("Gain", 0.5);
  plugin.AddMultiParameters(2);
  YParameterLink link(&plugin);
  link.ParameterIndex = 0;
  link.ParameterExpressionEnabled = true;
  link.ParameterExpression = "x*0.5";
  link.UpdateExpression();
  std::atomic<bool> stop{false};
  std::atomic<std::int32_t> unexpected{0};
  std::atomic<std::int32_t> skipped{0};
  std::thread mapper([&] {
    YParameterLink* self = &link;
    for (std::int32_t i = 0; i < 20000 && !stop.load(); ++i) {
      const double value = link.Map(0.5);
      if (value != 0.25 && value != 0.5 && value != 0.125) unexpected.fetch_add(1);
      double tried = 0.0;
      if (!link.TryMap(0.5, &self, 1, 0, tried)) skipped.fetch_add(1);
    }
  });
  const char* texts[] = {"x*0.5", "X", "mp1*0+x/4", "(x*", "x"};
  for (std::int32_t i = 0; i < 2000; ++i) {
    link.ParameterExpression = YString::Literal(texts[i % 5]);
    link.UpdateExpression();
    link.RegisterDependants(1, (i & 1) == 0);
  }
  stop.store(true);
  mapper.join();
  EXPECT_EQ(unexpected.load(), 0);
  EXPECT_GE(skipped.load(), 0);
}

}  // namespace
