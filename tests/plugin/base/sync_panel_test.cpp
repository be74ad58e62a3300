/*
 * Builds a panel's synchronization switch for three suffixes and checks the texts, colour, default
 * and flags it gets. A small concrete panel supplies the overrides, and its Rate field shows
 * whether building the switch ran a computation.
 */
#include <gtest/gtest.h>

#include "plugin/base/YSyncPanel.h"
#include "support/StringPrinting.h"

namespace {

class FixedPanel final : public YSyncPanel {
 public:
  // Writes 4.0, which differs from the initial -1.0, so a call made while the switch is built
  // would show in Rate.
  void UpdateRate() override { Rate = 4.0; }
  double GetPhaseOffset() const override { return 0.0; }
};

struct SwitchCase {
  const char* suffix;
  const char* name;
  const char* key;
};

TEST(SyncPanel, TheSwitchTakesTheSuffixAfterABlankInItsNameAndDirectlyInItsKey) {
  const SwitchCase cases[] = {{"", "Synchronization", "sync"},
                              {"2", "Synchronization 2", "sync2"},
                              {"Filter", "Synchronization Filter", "syncFilter"}};
  for (const SwitchCase& c : cases) {
    FixedPanel panel;
    EXPECT_EQ(panel.Rate, -1.0) << c.suffix;
    // Set before CreateSyncParameter because name and key are built from it: "2" gives
    // "Synchronization 2" but "sync2".
    panel.Suffix = YString::FromLatin1(c.suffix);
    panel.CreateSyncParameter(nullptr);
    const YBoolParameter& on = panel.Enabled;
    EXPECT_EQ(Printable(on.GetName(false)), c.name);
    EXPECT_EQ(Printable(YString(on.ShortName)), c.key);
    EXPECT_EQ(Printable(YString(on.HostName)), "Sync");
    EXPECT_EQ(Printable(on.GetHelpText()),
              "<name>Synchronization panel</name> contains parameters for the to-host synchronization.");
    EXPECT_EQ(on.Color.ToARGB(), 0xFF4F6C7Fu);
    EXPECT_FALSE(on.Get());
    EXPECT_FALSE(on.Default);
    EXPECT_TRUE(on.HasFlags(YParameter::Stepped));
    EXPECT_TRUE(on.HasFlags(YParameter::Stored));
    // Building the switch computes nothing.
    EXPECT_EQ(panel.Rate, -1.0);
  }
}

}  // namespace
