#include "storage/store/StoredFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "support/Trees.h"

namespace stored_fields_test {

namespace {

struct Record {
  double gain = 0.5;
  bool on = true;
  std::int32_t count = 3;
  double width = 1.0;
};

constexpr YStoredField<Record> kFields[] = {
    {"Gain", &Record::gain, 0.5},
    {"On", &Record::on, true},
    {"Count", &Record::count, 3},
    {"Width", &Record::width, 1.0},
};

// A table outlives any text, so a field's key can only be a literal.
static_assert(std::is_constructible_v<YStoredField<Record>, const char (&)[5], double Record::*, double>);
static_assert(!std::is_constructible_v<YStoredField<Record>, const YString&, double Record::*, double>);
static_assert(!std::is_constructible_v<YStoredField<Record>, const char*, double Record::*, double>);

std::int32_t TypeOf(YXMLItem& item, const YString& key) {
  return item.HasAttribute(key) ? item.GetAttribute().GetType() : -1;
}

}  // namespace

// Each row goes through the store of its member's type: a save writes what differs from the
// defaults in the rows' order, and a load gives it back, the absent rows their defaults.
TEST(StoredFields, RowsStoreInTheirOrderByTheirMembersTypes) {
  Record saved;
  saved.width = 2.0;
  saved.on = false;
  saved.count = 7;
  YXMLItem item("Record");
  StoreFields(YStoreContext{YStoreContext::kSaving, &item}, saved, kFields);
  EXPECT_EQ(AttributeNames(item), (std::vector<std::string>{"On", "Count", "Width"}));
  EXPECT_EQ(TypeOf(item, "On"), YVariant::Int8);
  EXPECT_EQ(TypeOf(item, "Count"), YVariant::Int32);
  EXPECT_EQ(TypeOf(item, "Width"), YVariant::Double);
  // Nor is a flag at its default.
  Record atDefaults;
  YXMLItem defaults("Record");
  StoreFields(YStoreContext{YStoreContext::kSaving, &defaults}, atDefaults, kFields);
  EXPECT_EQ(defaults.GetAttributeCount(), 0);

  Record loaded{-1.0, true, 0, 0.0};
  StoreFields(YStoreContext{0, &item}, loaded, kFields);
  EXPECT_EQ(loaded.gain, 0.5);
  EXPECT_FALSE(loaded.on);
  EXPECT_EQ(loaded.count, 7);
  EXPECT_EQ(loaded.width, 2.0);
}

}  // namespace stored_fields_test
