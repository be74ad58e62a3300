// The stored form of a voice modulation. A load holds the object's lock throughout, so the audio
// thread's evaluation sees either the old settings or the new ones, never a mix.

#include <algorithm>

#include "foundation/text/YKeywordTable.h"
#include "foundation/threads/YLocker.h"
#include "modulation/parameters/YParameterModulation.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// An entry's position is the number the setting holds, so the order matters; the first entry is
// the default that saving leaves out.
constexpr const char* kDomainNames[] = {"Off", "Linear frequency"};
constexpr const char* kOperationNames[] = {"Mul", "Add", "Sub", "Max", "Min"};

// constinit has the tables initialised at compile time, so they do not depend on the order in
// which static objects are built.
constinit YKeywordTable<2> DomainKeywords{kDomainNames};
constinit YKeywordTable<5> OperationKeywords{kOperationNames};

// The keys of the rows and of a row's slots, as constant texts: no key is formed while storing.
constexpr const char* kRowKeys[] = {"R0", "R1", "R2", "R3"};
constexpr const char* kSourceKeys[] = {"src0", "src1", "src2", "src3"};
constexpr const char* kCurveKeys[] = {"Transformation0", "Transformation1", "Transformation2", "Transformation3"};
constexpr const char* kAmountKeys[] = {"x0", "x1", "x2", "x3"};
constexpr const char* kOperationKeys[] = {"op0", "op1", "op2", "op3"};
constexpr const char* kInvertKeys[] = {"invert0", "invert1", "invert2", "invert3"};

// The index is not checked: it has to be 0 to 3, which the callers get from loops bounded by the
// clamped counts.
YString Key(const char* const (&keys)[4], std::int32_t index) { return YString::Literal(keys[index]); }

void WriteText(YXMLItem& item, const YString& key, const YString& text) {
  item.SetAttributeString(key, YShortString(text));
}

// A vocabulary entry stored as text: written when it is not the first; an empty, missing or
// unknown text loads as the first.
template <std::int32_t N>
void StoreKeyword(const YStoreContext& context, const YString& key, std::int32_t& value, YKeywordTable<N>& table) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    if (value != 0) WriteText(item, key, YString::FromLatin1(table.GetKeyword(value)));
    return;
  }
  // GetAttribute takes no key: it reads the attribute that HasAttribute has just found, so the two
  // calls belong together.
  const YString text = item.HasAttribute(key) ? item.GetAttribute().AsString() : YString();
  const std::int32_t found = text.IsEmpty() ? 0 : table.Lookup(text);
  value = found >= 1 ? found : 0;
}

void StoreCount(const YStoreContext& context, const YString& key, std::int32_t& count, std::int32_t limit) {
  StoreInt32(context, key, count, 0);
  // The count bounds loops over fixed arrays, so a loaded number is limited before it is used:
  // with a limit of 4, 9 becomes 4 and -1 becomes 0.
  count = std::clamp(count, 0, limit);
}

// Loads a curve child into the envelope unless it holds more points than the evaluation should
// search; such a curve is refused and the envelope becomes the straight line 0 to 1.
void LoadCurve(YEnvelope& envelope, const YStoreContext& context) {
  if (context.item->CountSubItems(YString("Point")) > YParameterModulation::kMaxCurvePoints) {
    envelope.SetLine(0.0, 1.0);
    return;
  }
  envelope.Store(context, true);
  // A curve without points would leave nothing to evaluate, so it becomes the straight line too.
  if (envelope.GetCount() == 0) envelope.SetLine(0.0, 1.0);
}

}  // namespace

void YParameterModulation::StoreDepth(const YStoreContext& context) {
  YModulationDepthParameter& depth = matrix.Depth;
  // The parameter's short name is the key, or its name when there is none, so changing either
  // changes where stored depths are looked for.
  const YString key = depth.ShortName.IsEmpty() ? YString(depth.Name) : YString(depth.ShortName);
  depth.StoreUnderKey(context, key, depth.Value.Default);
}

void YParameterModulation::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  // Saving only reads; a load excludes the evaluation until it is whole.
  YLocker locker(saving ? nullptr : &Lock);
  YXMLItem& item = *context.item;
  StoreBool(context, "Enabled", Enabled, true);
  StoreBool(context, "Circular", Circular, false);
  StoreKeyword(context, "Domain", Domain, DomainKeywords);
  StoreDepth(context);
  YFormattedParameter& drift = matrix.AnalogDrift;
  drift.StoreUnderKey(context, YString(drift.ShortName), drift.Value.Default);
  StoreCount(context, "Count", RowCount, kRows);
  // RowCount has just been loaded and clamped, so the loop visits the rows the stored form
  // announces. A row that is absent is added empty and loads with no slots.
  for (std::int32_t i = 0; i < RowCount; ++i) {
    StoreRow(context.WithItem(item.GetOrAddSubItem(Key(kRowKeys, i))), i);
  }
  StoreBool(context, "TransformationEnabled", TransformationEnabled, false);
  // The output curve is stored only while its switch is on; a load with the switch off puts the
  // straight line back.
  if (TransformationEnabled) {
    const YStoreContext child = context.WithItem(item.GetOrAddSubItem(YString("Transformation")));
    if (saving) {
      Transformation.Store(child, true);
    } else {
      LoadCurve(Transformation, child);
    }
  } else if (!saving) {
    ResetTransformation();
  }
  if (saving) return;
  // The evaluation reads the compiled curve, not the envelope, so this has to follow both branches
  // above while the lock is still held.
  CompileOutputCurve();
  for (std::int32_t i = 0; i < kRows; ++i) {
    // Clears what the previous settings left behind. With a RowCount of 2, row 2 gets a count of 0
    // and loses all its slots, while row 1 loses only those past its own count.
    if (i >= RowCount) SlotCounts[i] = 0;
    for (std::int32_t j = SlotCounts[i]; j < kSlots; ++j) matrix.Slots[i][j].Reset();
  }
  // The depth parameter keeps its own copy of the flag, which has to follow the loaded one.
  matrix.Depth.Circular = Circular;
}

void YParameterModulation::StoreRow(const YStoreContext& context, std::int32_t row) {
  StoreCount(context, "Count", SlotCounts[row], kSlots);
  StoreBool(context, "UpAndDown", matrix.UpAndDown[row], false);
  for (std::int32_t j = 0; j < SlotCounts[row]; ++j) StoreSlot(context, row, j);
  if (context.IsSaving()) return;
  for (std::int32_t j = SlotCounts[row]; j < kSlots; ++j) matrix.Slots[row][j].Reset();
}

void YParameterModulation::StoreSlot(const YStoreContext& context, std::int32_t row, std::int32_t index) {
  const bool saving = context.IsSaving();
  YXMLItem& item = *context.item;
  Slot& slot = matrix.Slots[row][index];
  const YString sourceKey = Key(kSourceKeys, index);
  if (saving) {
    if (sources != nullptr && slot.Source >= 0 && slot.Source < sources->GetSourceCount()) {
      // Sources are stored by name, so a saved modulation still finds its source when the list is
      // ordered differently. An index outside the list writes nothing, and such a slot loads as
      // "Env 1".
      WriteText(item, sourceKey, sources->GetSourceName(slot.Source));
    }
  } else {
    const YString name = item.GetAttributeString(sourceKey, YString("Env 1"));
    // An unknown name falls back to source 0, as does a load without sources, so a loaded slot
    // never holds a negative index.
    slot.Source = sources != nullptr ? std::max(sources->FindSource(name), 0) : 0;
  }
  {
    YLocker locker(&slot.Lock, true, !saving);
    const YString curveKey = Key(kCurveKeys, index);
    if (saving) {
      // Unlike the output curve, a slot's curve is written even while it is switched off;
      // "Enabled" is added only when it is on.
      if (slot.Transformation) {
        const YStoreContext child = context.WithItem(item.GetOrAddSubItem(curveKey));
        if (slot.TransformationEnabled) {
          YVariant on;
          on.SetInt8(1);
          child.item->SetAttribute("Enabled", on);
        }
        slot.Transformation->Store(child, true);
      }
    } else if (item.HasSubItem(curveKey)) {
      YXMLItem* child = item.GetSubItem();
      slot.TransformationEnabled = false;
      StoreBool(context.WithItem(child), "Enabled", slot.TransformationEnabled, false);
      // The order matters: the envelope has to exist before it is loaded, and the compiled curve
      // is made from the loaded points.
      slot.EnsureTransformation();
      LoadCurve(*slot.Transformation, context.WithItem(child));
      slot.CompileTransformation();
    } else {
      // Without a stored curve the slot gives up both the envelope and the compiled form, and
      // Transform then returns its input, inverted or not.
      slot.TransformationEnabled = false;
      slot.TransformationCurve.reset();
      slot.Transformation.reset();
    }
  }
  // A missing amount loads as 1, the full effect.
  slot.Amount.StoreUnderKey(context, Key(kAmountKeys, index), 1.0);
  // The operation is stored for the first slot as well, although SumRows reads it only from the
  // second slot on.
  StoreKeyword(context, Key(kOperationKeys, index), slot.Operation, OperationKeywords);
  StoreBool(context, Key(kInvertKeys, index), slot.Invert, false);
}

// Changes only the envelope. The compiled curve that the evaluation reads follows when the caller
// runs CompileOutputCurve, as Store does.
void YParameterModulation::ResetTransformation() {
  // A load in Store already holds this lock when it calls here, so the lock has to allow its
  // holder to take it again.
  YLocker locker(&Lock);
  Transformation.DeletePoints();
  Transformation.BumpChangeStamp();
  Transformation.SetLine(0.0, 1.0);
}
