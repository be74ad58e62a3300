#include "plugin/parameters/YParameterHostRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/parameters/YParameter.h"

namespace {

// A row that writes down its name for every record it hears, and may act during the call.
class RecordingRow final : public YParameterHostRow {
 public:
  RecordingRow(std::string name, std::vector<std::string>& heard) : name(std::move(name)), heard(heard) {}
  ~RecordingRow() = default;
  void OnHostRecord(YParameterHostRecord& record) override {
    heard.push_back(name + (record.kind == YParameterHostRecord::Send ? " send" : " other"));
    if (during) during();
  }

  std::string name;
  std::vector<std::string>& heard;
  std::function<void()> during;
};

struct Listed {
  std::vector<std::string> heard;
  std::vector<std::unique_ptr<RecordingRow>> rows;

  RecordingRow& Link(YParameter& parameter, const std::string& name) {
    rows.push_back(std::make_unique<RecordingRow>(name, heard));
    parameter.HostRows.Link(*rows.back());
    return *rows.back();
  }
  std::vector<std::string> Send(YParameter& parameter) {
    heard.clear();
    YParameterRecord record;
    record.parameter = &parameter;
    parameter.FireSend(record);
    return heard;
  }
};

// Two tables fit in the parameter, more take blocks beside it: each hears every record once.
TEST(ParameterHostRows, EveryTableThatListsTheParameterHearsEachRecordOnce) {
  for (int tables : {0, 1, 2, 3, 5}) {
    YParameter parameter;
    Listed listed;
    std::vector<std::string> expected;
    for (int i = 0; i < tables; ++i) {
      listed.Link(parameter, "row " + std::to_string(i));
      expected.push_back("row " + std::to_string(i) + " send");
    }
    EXPECT_EQ(parameter.HostRows.GetCount(), tables);
    EXPECT_EQ(listed.Send(parameter), expected) << tables << " tables";
    for (const auto& row : listed.rows) EXPECT_TRUE(row->IsLinked());
  }
}

// Whichever goes first, the other is left with no link to it (ASan sees any write through one).
TEST(ParameterHostRows, ARowOrItsParameterMayGoFirst) {
  struct Case {
    const char* name;
    int tables;
    int rowGoing;  // -1: the parameter goes first
  };
  const Case cases[] = {{"the only row", 1, 0},      {"the first of two", 2, 0}, {"the second of two", 2, 1},
                        {"a row in a block", 3, 2},  {"the parameter of one", 1, -1},
                        {"the parameter of three", 3, -1}};
  for (const Case& c : cases) {
    auto parameter = std::make_unique<YParameter>();
    Listed listed;
    std::vector<std::string> expected;
    for (int i = 0; i < c.tables; ++i) {
      listed.Link(*parameter, std::to_string(i));
      if (i != c.rowGoing) expected.push_back(std::to_string(i) + " send");
    }
    if (c.rowGoing < 0) {
      parameter.reset();
      for (const auto& row : listed.rows) EXPECT_FALSE(row->IsLinked()) << c.name;
      listed.rows.clear();
      continue;
    }
    listed.rows[static_cast<std::size_t>(c.rowGoing)].reset();
    EXPECT_EQ(parameter->HostRows.GetCount(), c.tables - 1) << c.name;
    EXPECT_EQ(listed.Send(*parameter), expected) << c.name;
    // The place it left takes the next table's row.
    listed.Link(*parameter, "new");
    EXPECT_EQ(parameter->HostRows.GetCount(), c.tables) << c.name;
    parameter.reset();
    for (const auto& row : listed.rows) {
      if (row) {
        EXPECT_FALSE(row->IsLinked()) << c.name;
      }
    }
  }
}

// A row whose call makes another table drop its row (a gesture's menu that loads a state): the
// dropped row is not called, then or later, and the others are.
TEST(ParameterHostRows, ARowThatAnEarlierCallUnlinkedIsSkipped) {
  YParameter parameter;
  Listed listed;
  RecordingRow& first = listed.Link(parameter, "first");
  listed.Link(parameter, "second");
  listed.Link(parameter, "third");
  first.during = [&] { listed.rows[1].reset(); };
  EXPECT_EQ(listed.Send(parameter), (std::vector<std::string>{"first send", "third send"}));
  first.during = nullptr;
  EXPECT_EQ(listed.Send(parameter), (std::vector<std::string>{"first send", "third send"}));
}

}  // namespace
