#pragma once

#include <cstdint>
#include <memory>

#include "foundation/graphics/YColor.h"
#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YString.h"
#include "plugin/parameters/YParameterBase.h"

class YParameterControl;

// A parameter with its display name, host name, display settings and attached control: the
// base of every kind that binds a variable.
class YParameter : public YParameterBase {
 public:
  enum ViewFlagBits : std::uint8_t {
    // Mirrored to the attached control.
    Visible = 1 << 1,
    // A generic store drops the instance number from the key (see GetKeyText).
    GenericKey = 1 << 4,
  };
  // Visible and GenericKey among them; the other bits are the controls'.
  static constexpr std::uint8_t kInitialViewFlags = 0x5E;

  // An object that other code hangs on the parameter; the parameter only releases it.
  struct Slot {
    std::int32_t Index = -1;
    YOwnedObjectSlot Holder;
  };
  static constexpr std::int32_t kSlotCount = 8;

  // Settings for the controls that show the parameter; their meaning is the controls'.
  struct DisplaySettings {
    std::int16_t Word = 0;
    std::uint8_t Byte = 1;
    std::int32_t Number = 100;
    std::uint8_t Bytes[4] = {0, 128, 128, 128};
  };

  ~YParameter() override;

  YString GetName(bool hostForm) const override;

  virtual void DetachControl() { Control = nullptr; }
  // Mirrors Enabled and Visible to the attached control; the control's answer whether its
  // visibility changed, false without a control.
  virtual bool UpdateControl();
  virtual bool Refresh() { return UpdateControl(); }
  // The largest value a continuous kind may take.
  virtual double GetLimit() const { return 1.7e308; }

  // Sets the names and registers the parameter with its plug-in (when one is given): an empty
  // short name makes the name the key; the short name "~" keeps the parameter out of stored
  // settings; an empty name changes no name. The help text is always set.
  void SetNames(YParameterOwner* plugin, const YString& name, const YString& shortName, const YString& help);
  // The name becomes prefix + " - " + name (no second separator after a prefix ending in "- ";
  // an empty prefix or name leaves the other alone). The first call of a parameter with a name
  // keeps that name as UnprefixedName.
  void PrefixName(YString prefix);

  // The attribute name of the stored value: "#" and the short name, or in the legacy form
  // "parameter" and the short name. A generic store shares one key among numbered instances
  // (bands, slots) by dropping digits and blanks at both ends of the short name, unless the keep
  // flags restore its last characters.
  YString GetKeyText(bool currentForm, bool generic) const;
  // The key of the value in the context's tree, or false when the parameter is not stored there:
  // without Stored, or in a preset tree without InPresets. Saving writes the current form; loading
  // reads the form that the context's YStoreContext::kCurrentKeyForm names.
  bool GetStoreKey(const YStoreContext& context, bool generic, YString& key) const;
  // Stores the modulation settings, when there are any, in the item "MOD" followed by the key in
  // its current form (GetKeyText(true, generic)) under the context's item; an item that stays
  // empty is removed again.
  void StoreModulation(const YStoreContext& context, bool generic);

  std::uint8_t ViewFlags = kInitialViewFlags;
  YTinyString Name;
  // Empty until the first PrefixName, then the name the parameter had before it.
  YTinyString UnprefixedName;
  // Returned instead of Name to hosts when UseHostName is set.
  YTinyString HostName;
  // The slot at index (0 to kSlotCount - 1, else "Index out of range."); the first call makes
  // them all: a parameter that nothing hangs anything on keeps no room for them.
  Slot& GetSlot(std::int32_t index);
  bool HasSlots() const { return slots != nullptr; }
  DisplaySettings Display;
  // The colour controls mark the parameter with; alpha 0, as at construction, leaves them theirs.
  YColor Color;
  YParameterControl* Control = nullptr;
  // The next parameter of the ring this one is linked in (a reset to the default resets each of
  // them to its own); null when it is linked to none. Not owned.
  YParameter* LinkedNext = nullptr;

 private:
  std::unique_ptr<Slot[]> slots;
};
