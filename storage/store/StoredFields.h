#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/YAttributeKey.h"
#include "foundation/threads/RelaxedAccess.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

// One plain attribute of a record: its key, the member that holds it and the default, stored by
// the Store operation of the member's type (StoreDouble, StoreBool or StoreInt32). A table of
// them is a run of attributes written and read in the order of its rows.
// The key is a literal only: a field is kept in a table for the life of the program, and a text
// key would point at a text that may be gone.
template <class Record>
class YStoredField {
 public:
  template <std::size_t L>
  consteval YStoredField(const char (&key)[L], double Record::*member, double defaultValue)
      : key(key), number(member), defaultNumber(defaultValue) {}
  template <std::size_t L>
  consteval YStoredField(const char (&key)[L], bool Record::*member, bool defaultValue)
      : key(key), flag(member), defaultFlag(defaultValue) {}
  template <std::size_t L>
  consteval YStoredField(const char (&key)[L], std::int32_t Record::*member, std::int32_t defaultValue)
      : key(key), integer(member), defaultInteger(defaultValue) {}

  void Store(const YStoreContext& context, Record& record) const {
    // A save passes a flag at its default, as StoreBool would, without the call: a record's
    // table holds mostly such flags, and a state saves hundreds of records.
    if (flag != nullptr && context.IsSaving() && RelaxedLoad(record.*flag) == defaultFlag) return;
    if (number != nullptr) {
      StoreDouble(context, key, record.*number, defaultNumber);
    } else if (flag != nullptr) {
      StoreBool(context, key, record.*flag, defaultFlag);
    } else {
      StoreInt32(context, key, record.*integer, defaultInteger);
    }
  }

 private:
  YAttributeKey key;
  double Record::*number = nullptr;
  bool Record::*flag = nullptr;
  std::int32_t Record::*integer = nullptr;
  double defaultNumber = 0.0;
  bool defaultFlag = false;
  std::int32_t defaultInteger = 0;
};

template <class Record, std::size_t Count>
void StoreFields(const YStoreContext& context, Record& record, const YStoredField<Record> (&fields)[Count]) {
  for (const YStoredField<Record>& field : fields) field.Store(context, record);
}
