#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YCharacterFilter.h"
#include "foundation/text/YString.h"
#include "storage/store/StoreSettings.h"

class YValueEntryAids;
class YXMLItem;

// A value class's entry in the registry of the GUI description language, which gives it its
// contents; here it only names the class.
struct YValueTypeRecord {
  const char* className;
};

// Declares the static type record of a value class.
#define Y_VALUE_TYPE_RECORD(Class)                                  \
  const YValueTypeRecord& GetTypeRecord() const override {          \
    static constexpr YValueTypeRecord record{#Class};               \
    return record;                                                  \
  }

// One variable bound to a range, steps, a default and a text form: what a parameter shows to
// hosts and controls, and what a control described in the GUI language edits when it has no
// parameter. Positions are normalised to 0 to 1, optionally through a display curve; texts come
// in a plain form (stored settings) and a formatted form (what the user reads and types).
//
// A value may point at its own inline variable, so it is never copied or moved.
//
// The slots under the other names that controls and descriptions use for them:
//   Clamp: Validate
//   Step: Increment (steps, shift), StepBy (n, shift) of the switcher's arrows
//   WheelStep: StepBy (delta) of a drag or wheel, DragBy (n)
//   SetDefault: ResetToDefault
//   ToNormalized: NormalizeValue, NormalizedOf
//   ToCurve, FromCurve: ShapeNormalized, UnshapeNormalized, CurveForward, CurveInverse
//   FromCurveBlock, FromCurveBlockFloat: UnshapeBlock
//   GetSteppedNormalized: GetNormalizedStep
//   GetTextForNormalized, GetCaptionForNormalized: GetTextOfNormalized, GetCaptionOfNormalized,
//     TextOfNormalized
//   ParseNormalized: ParseToNormalized, NormalizedOfText
//   GetCaptionForIndex, SetIndex: GetCaptionOfStep, SetStep
//   SetFromTime: SetFromPeriod
//   AddEntryAids: AddEditorControls, AddEntryControls
//   and in the numeric kinds FromNormalized: Denormalize; FillPlain, FillPlainFloat:
//     DenormalizeBlock; UpdateSteps: AfterDefinition, AfterRead
class YValue : public YStorableValue {
 public:
  YValue() = default;
  YValue(const YValue&) = delete;
  YValue& operator=(const YValue&) = delete;
  virtual ~YValue() = default;

  // The plain text: the form written to stored settings.
  YString GetText() const override = 0;
  void SetText(const YString& text) override = 0;
  // The variable becomes the default; true when it moved.
  bool SetDefault() override = 0;
  virtual bool IsDefault() const = 0;
  bool SkipStore(const YStoreContext&) const override { return IsDefault(); }
  // Writes the plain text under Key unless the value is at its default; loading a tree without
  // the key resets the default.
  virtual void Store(const YStoreContext& context) { StoreValue(context, YString(Key), *this); }
  // Reads the value's description in the GUI language from its element: here only the key
  // ("id"); numeric values also read their range, start value, increments and format.
  virtual void ReadDefinition(YXMLItem& item);
  virtual const YValueTypeRecord& GetTypeRecord() const = 0;

  virtual YString GetDisplayText() const { return GetFormattedText(); }
  virtual YCaptionRef GetCaption() const { return YCaptionRef(GetDisplayText(), YCaption::kSingleLineCentred); }
  virtual YString GetFormattedText() const = 0;
  // False, leaving the variable, when the text does not read as a value; otherwise whether the
  // variable changed.
  virtual bool SetFormattedText(const YString& text) = 0;
  // The characters that may be typed as a value; any text here.
  virtual const YCharacterFilter& GetInputFilter() const { return YAnyTextFilter; }
  // Adds the aids that suit the value's unit to the dialog in which it is typed; none here.
  virtual void AddEntryAids(YValueEntryAids&) {}
  // Keeps the variable inside the range.
  virtual void Clamp() = 0;
  // Both return whether the variable changed. A larger shift takes coarser steps.
  virtual bool Step(std::int32_t count, std::int32_t shift) = 0;
  virtual bool WheelStep(std::int32_t delta) = 0;
  // Sets the value from a period in seconds (a tapped tempo): a time takes it, a frequency its
  // inverse. False, with no change, for kinds without a time meaning.
  virtual bool SetFromTime(double) { return false; }

  // The display curve between linear and shown positions, and its inverse (identity here).
  virtual double ToCurve(double x) const { return x; }
  virtual double FromCurve(double x) const { return x; }
  virtual void FromCurveBlock(double*, std::int32_t) const {}
  virtual void FromCurveBlockFloat(float*, std::int32_t) const {}

  virtual double ToNormalized(double plain) const = 0;
  virtual double GetNormalized() const = 0;
  virtual double GetSteppedNormalized() const { return GetNormalized(); }
  virtual bool SetNormalized(double x) = 0;
  virtual YString GetTextForNormalized(double x) const = 0;
  virtual YCaptionRef GetCaptionForNormalized(double x) const {
    return YCaptionRef(GetTextForNormalized(x), YCaption::kSingleLineCentred);
  }
  // 0 for a text that does not read as a value.
  virtual double ParseNormalized(const YString& text) const = 0;
  virtual double GetCentreNormalized() const = 0;
  // The number of positions a stepped control offers; 0 for a continuous value.
  virtual std::int32_t GetStepCount() const = 0;

  // The position of step index of GetStepCount() steps; 0 with fewer than two steps.
  double GetIndexNormalized(std::int32_t index) const;
  bool SetIndex(std::int32_t index) { return SetNormalized(GetIndexNormalized(index)); }
  virtual YCaptionRef GetCaptionForIndex(std::int32_t index) const {
    return GetCaptionForNormalized(GetIndexNormalized(index));
  }
  // The step chooser's presentation; every kind here uses the plain list, 0.
  virtual std::int32_t GetChooserMode() const { return 0; }

  // The attribute name under which the value is stored.
  YTinyString Key = "value";
  // An object a control attaches; deleted with the value when owned.
  YOwnedObjectSlot Editor;
  // The value moves in whole steps, which an editor may offer as a list.
  bool Discrete = false;
};

// The steps a wheel turn of delta moves a stepped value: one per four units, at least one.
inline std::int64_t WheelSteps(std::int32_t delta) {
  const std::int64_t magnitude = delta < 0 ? -std::int64_t{delta} : std::int64_t{delta};
  return ((delta > 0) - (delta < 0)) * (magnitude / 4 > 1 ? magnitude / 4 : 1);
}

// x limited to 0 to 1; a position that is not a number (an empty range) reads as 1.
inline double LimitToUnit(double x) { return std::fmax(0.0, std::fmin(x, 1.0)); }
