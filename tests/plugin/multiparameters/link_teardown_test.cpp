/*
 * Checks that deleting a multiparameter's links empties and frees their list, takes no lock when
 * there is nothing to delete, and that a plug-in with every optional part in use leaves nothing
 * allocated.
 */
#include <gtest/gtest.h>

#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"
#include "support/MultiParameterPlugin.h"
#include "support/PluginFixtures.h"

namespace {

TEST(LinkTeardown, AnEmptyListTakesNoLock) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  // Held elsewhere: a list that tried to lock would wait here for ever.
  LockHolder holder(m.ListLock);
  m.DeleteAllLinks();
  EXPECT_EQ(m.GetLinkCount(), 0);
}

TEST(LinkTeardown, DeletesEveryLinkAndFreesTheArray) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  plugin.AddRow("Gain");
  // All five links go to the same row, and repeated targets still count as separate links.
  for (int i = 0; i < 5; ++i) plugin.AddTarget(0, 0);
  ASSERT_EQ(m.GetLinkCount(), 5);
  m.DeleteAllLinks();
  EXPECT_EQ(m.GetLinkCount(), 0);
  // A capacity of 0 shows that the storage itself was released and not just the count reset.
  EXPECT_EQ(m.Links.GetCapacity(), 0);
  EXPECT_EQ(m.GetLink(0), nullptr);
}

// Under LeakSanitizer: everything that links, formats and multiparameters own goes with them.
TEST(LinkTeardown, APluginWithLinksExpressionsAndFormatsLeavesNothing) {
  auto plugin = std::make_unique<MultiParameterPlugin>(2);
  plugin->AddRow("Gain");
  plugin->AddRow("Tone");
  for (std::int32_t m = 0; m < 2; ++m) {
    YMultiParameter& multi = (*plugin)[m];
    multi.ParameterRangesEnabled = true;
    multi.CreateRangeParameters();
    for (std::int32_t row = 0; row < 2; ++row) {
      YMultiParameterTarget& link = plugin->AddTarget(m, row);
      link.ParameterExpressionEnabled = true;
      link.ParameterExpression = "x*x + mp1/2 + p1 + sin(x*pi)";
      link.UpdateExpression();
      link.Name = "A name long enough to live on the heap";
      link.SetShapeEnabled(true);
      link.GetWritableShape().AddPoint(0.5, 0.25);
      link.BuildShapeCurve();
    }
    multi.ValueMode = YMultiParameter::ValueExpression;
    multi.VMExpression = "Level {x*100;1} % and {x*20000;frequency} and {x;percents}";
    multi.VMExpressionToValue = "x/100 + SR*0";
    EXPECT_FALSE(multi.GetValueText(0.5).IsEmpty());
    // "50" through x/100 gives 0.5. The SR*0 term brings a variable into the expression without
    // changing the result.
    EXPECT_DOUBLE_EQ(multi.ValueFromText(YString("50")), 0.5);
    multi.Update(false, true);
  }
  (*plugin)[1].DeleteAllLinks();
  // Multiparameter 1 has already lost its links by an explicit call, while those of multiparameter
  // 0 go with the plug-in, so both ways of teardown run.
  plugin.reset();
  // Runs what is still queued once the plug-in is gone, so that leftover events are not counted as
  // leaks.
  GlobalEventQueue().ExecuteAll();
}

}  // namespace
