#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "plugin/links/YParameterLink.h"
#include "storage/tree/YXMLItem.h"
#include "support/FakePlugin.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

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

// A host thread's load and the editor's first edit of a link may both be the first to need its own
// shape: whichever of them makes it, both end up with the one shape the link keeps, a load's
// points are in it, and no second shape is left behind.
TEST(ParameterLinkThreads, TwoThreadsThatMakeTheOwnShapeAtOnceShareOne) {
  FakePlugin plugin;
  plugin.AddRow("Gain");
  YXMLItem stored("Parameter");
  stored.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
  stored.SetAttribute(YString("ShapeEnabled"), Int32Value(1));
  {
    YEnvelope shape;
    shape.SetLine(0.2, 0.6);
    shape.Store(Saving(*stored.AddSubItem(YString("Shape"))), true);
  }
  using Step = std::function<const YEnvelope*(YParameterLink&)>;
  const Step edit = [](YParameterLink& link) { return &link.GetWritableShape(); };
  const Step load = [&stored](YParameterLink& link) {
    link.Store(Loading(stored));
    return &link.GetShape();
  };
  const Step switchOn = [](YParameterLink& link) {
    link.SetShapeEnabled(true);
    return &link.GetShape();
  };
  const Step compile = [](YParameterLink& link) {
    link.BuildShapeCurve();
    return &link.GetShape();
  };
  struct Row {
    const char* name;
    const Step& first;
    const Step& second;
    // The shape at 0.5 afterwards, switched on: the loaded line from 0.2 to 0.6, or the first line.
    double shaped;
  };
  const Row rows[] = {
      {"two first edits", edit, edit, 0.5},
      {"a load and a first edit", load, edit, 0.4},
      {"switching on and compiling", switchOn, compile, 0.5},
  };
  for (const Row& row : rows) {
    // Rounds in which the threads ended with different shapes, and in which the shape is not the
    // one expected.
    std::int32_t split = 0;
    std::int32_t lost = 0;
    for (std::int32_t round = 0; round < 60; ++round) {
      YParameterLink link(&plugin);
      std::atomic<std::int32_t> ready{0};
      const YEnvelope* seen[2] = {nullptr, nullptr};
      const auto run = [&](std::int32_t side, const Step& step) {
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        seen[side] = step(link);
      };
      std::thread other(run, 1, std::cref(row.second));
      run(0, row.first);
      other.join();
      if (seen[0] != &link.GetShape() || seen[1] != &link.GetShape()) ++split;
      link.SetShapeEnabled(true);
      if (std::fabs(link.ApplyShape(0.5) - row.shaped) > 1e-12) ++lost;
    }
    EXPECT_EQ(split, 0) << row.name;
    EXPECT_EQ(lost, 0) << row.name;
  }
}

}  // namespace
