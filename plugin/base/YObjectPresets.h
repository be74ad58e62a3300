#pragma once

#include <memory>

#include "foundation/events/YEvent.h"
#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

class YObjectPresets;
class YStorableObject;

// The argument record of the restored-preset event.
struct YObjectPresetRecord : YEventRecord {
  YObjectPresets* presets = nullptr;
};

// The preset collection of one object that keeps presets of its own (a signal generator, an
// ADSR): the preset layer installs a maker of real collections; until then the neutral one keeps
// the stored selection ("CurrentPresetID", "CurrentPresetName") as it was loaded and offers none.
class YObjectPresets {
 public:
  virtual ~YObjectPresets() = default;

  // Binds the collection to its owner, whose presets are of that kind.
  virtual void SetKind(YStorableObject* owner, const YString& kind);
  // Saves or loads the current preset selection on the context's item.
  virtual void StoreCurrentPreset(const YStoreContext& context);

  const YString& GetKind() const { return kind; }

  // Raised after a preset was restored into the owner.
  YEventOf<YObjectPresetRecord> RestoredEvent;

 protected:
  YStorableObject* owner = nullptr;
  YString kind;

 private:
  YString currentID;
  YString currentName;
};

using YObjectPresetsMaker = std::unique_ptr<YObjectPresets> (*)();

// A collection from the installed maker, else a neutral one.
std::unique_ptr<YObjectPresets> CreateObjectPresets();
// Installs a maker (nullptr restores the neutral one) and returns the one it replaces.
YObjectPresetsMaker SetObjectPresetsMaker(YObjectPresetsMaker maker);
