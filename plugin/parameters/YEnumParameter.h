#pragma once

#include <cstdint>

#include "plugin/parameters/YParameter.h"
#include "plugin/parameters/YValueParameterOf.h"
#include "values/YListValue.h"

class YXMLItem;

// A choice among named items, stepped; stored by item name after its set-up, so that stored
// settings survive a reordering of the items.
class YEnumParameter : public YValueParameterOf<YParameter, YListValue> {
 public:
  // Binds its own index, 0, or the variable.
  using YValueParameterOf::YValueParameterOf;

  // Names the parameter, registers it (see SetNames) and makes index its default and its value;
  // the items must be set before.
  void SetupEnumParameter(YParameterOwner* plugin, const YString& name, const YString& shortName, const YString& help,
                          std::int32_t index);

  std::int32_t GetKind() const override { return Enumeration; }
  // The item that the position selects; true when the index changed, which is then posted.
  bool SetNormalized(double x) override;
  double GetNormalized() const override { return Value.GetNormalized(); }
  double GetDefaultNormalized() const override { return Value.NormalizedFor(Value.Default); }
  std::int32_t GetStepCount() const override { return Value.Count; }
  // The item's name as text with StoreAsName, else its index as an int32. Legacy trees hold the
  // name under the key followed by "Enum", or the index under the key itself. A name that no
  // longer exists loads item 0.
  void Store(const YStoreContext& context, bool generic) override;
  // Two-way store under a key of the owner's: nothing is written at the default; else the item's
  // name with StoreAsName, its index otherwise. A loaded name that no item has, or an index out of
  // range, gives an item of the list; an absent key gives the default. The display hears of it.
  void StoreItem(const YStoreContext& context, const YString& key);

 private:
  // The item's name with byName, else its index.
  void WriteItem(YXMLItem& item, const YString& key, bool byName) const;
};
