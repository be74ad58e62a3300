#include <gtest/gtest.h>

#include "ControllerFixtures.h"
#include "support/StringPrinting.h"

namespace {

TEST(MIDIControllerInput, Rows) {
  ControllerFixture f(2);
  for (std::int32_t i = 0; i < f.plugin->GetRowCount(); ++i) {
    printf("%d %s %d\n", i, f.plugin->GetRow(i)->name, f.plugin->GetRow(i)->parameter->Version);
  }
}

}  // namespace
