/*
 * Maps a source value to a normalized value for a target parameter and sends it there. Map and
 * TryMap share one path: shape curve, expression, then range, with the expression moved behind the
 * range when post-processing is on. The compiled expression and its reference values are used
 * under Lock, which Map waits for and TryMap only tries. A link's own shape is made on first need,
 * published through an atomic pointer and kept until the link is destroyed. Loading resolves the
 * target first, then reads the settings and rebuilds the curve and expression derived from them.
 */
#include "plugin/links/YParameterLink.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/Bounded.h"
#include "foundation/threads/YAdoptedLock.h"
#include "foundation/threads/YLocker.h"
#include "plugin/parameters/StoreText.h"
#include "plugin/parameters/YDependantList.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// TargetIndex points at the link's ParameterIndex field itself, so a later change of target
// changes the texts without another call here.
void SetupLinkValue(YControllerLinkParameter& parameter, const YString& name, double value, YParameterLink& link) {
  parameter.Value.Default = value;
  *parameter.Value.Target = value;
  parameter.SetupContinuousParameter(nullptr, name, name, YString());
  parameter.TargetIndex = &link.ParameterIndex;
}

// The shape of a link without one of its own.
const YEnvelope& NeutralShape() {
  // One constant line serves every link that has no own shape; it is handed out as const because a
  // write would reach all of them.
  static const YEnvelope shape = [] {
    YEnvelope line;
    line.SetLine(0.0, 1.0);
    return line;
  }();
  return shape;
}

}  // namespace

// The curve is built in the constructor, so a shape can be evaluated from the moment it is
// published.
struct YParameterLink::OwnShape {
  OwnShape() {
    Envelope.SetLine(0.0, 1.0);
    Curve.Build(Envelope, false, false);
  }
  YEnvelope Envelope;
  YEnvelopeCurve Curve;
};

YParameterLink::YParameterLink(YParameterOwner* plugin) {
  SetPlugin(plugin);
  SetupLinkValue(Value, YString("Value"), 0.0, *this);
  SetupLinkValue(MaxValue, YString("MaxValue"), 1.0, *this);
  Range.Value.Default = 1.0;
  *Range.Value.Target = 1.0;
  Range.SetupContinuousParameter(nullptr, YString("Range"), YString("Range"), YString());
}

// Relaxed is enough here: no other thread may still use the link while it is being destroyed.
YParameterLink::~YParameterLink() { delete ownShape.load(std::memory_order_relaxed); }

YParameterLink::OwnShape& YParameterLink::MakeOwnShape() {
  OwnShape* own = ownShape.load(std::memory_order_acquire);
  if (own != nullptr) return *own;
  // A load on a host thread and the editor's first edit may both get here: one shape is
  // published, and the thread that loses the exchange drops its copy and uses the winner's.
  auto made = std::make_unique<OwnShape>();
  // A failed exchange writes the published pointer into own, which is what the last return relies
  // on; made gives up ownership only on success.
  if (ownShape.compare_exchange_strong(own, made.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
    return *made.release();
  }
  return *own;
}

void YParameterLink::SetShapeEnabled(bool on) {
  // The shape exists before the switch goes on. Switching off keeps it, so its points are still
  // there when it is switched on again.
  if (on) MakeOwnShape();
  shapeEnabled = on;
}

const YEnvelope& YParameterLink::GetShape() const {
  const OwnShape* own = ownShape.load(std::memory_order_acquire);
  return own != nullptr ? own->Envelope : NeutralShape();
}

YEnvelope& YParameterLink::GetWritableShape() { return MakeOwnShape().Envelope; }

// Needed after each edit of the envelope, because mapping reads the built curve and not the
// envelope.
void YParameterLink::BuildShapeCurve() {
  OwnShape& own = MakeOwnShape();
  own.Curve.Build(own.Envelope, false, true);
}

YEnvelopeCurve* YParameterLink::GetActiveShapeCurve() {
  if (!shapeEnabled) return nullptr;
  OwnShape* own = ownShape.load(std::memory_order_acquire);
  return own != nullptr ? &own->Curve : nullptr;
}

double YParameterLink::ApplyShape(double x) {
  YEnvelopeCurve* curve = GetActiveShapeCurve();
  return curve != nullptr ? curve->GetValue(x) : x;
}

void YParameterLink::SetPlugin(YParameterOwner* plugin) {
  Plugin = plugin;
  Value.TextPlugin = plugin;
  MaxValue.TextPlugin = plugin;
}

void YParameterLink::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  StoreBool(context, "ParameterEnabled", ParameterEnabled, true);
  StoreText(context, "ParameterName", ParameterName, true, YString());
  // The target is resolved as soon as its name is read, so the plug-in must be set before a load;
  // without one the index becomes -1.
  if (!saving) {
    // A link without a target is off, and the rest of its item is not read.
    if (!ResolveTarget()) return;
  }
  StoreText(context, "Name", Name, !Name.IsEmpty(), YString());
  // Stored defaults other than the construction ones: files were written against them.
  Value.StoreUnderKey(context, "Value", 0.5);
  MaxValue.StoreUnderKey(context, "MaxValue", 1.0);
  Range.StoreUnderKey(context, "Range", 1.0);
  if (saving) {
    YVariant mode;
    mode.SetInt32(FullRange);
    context.item->SetAttribute("FullRange", std::move(mode));
  } else {
    // GetAttribute takes no name and reads the attribute HasAttribute has just found, so the two
    // calls belong together in this order.
    FullRange = context.item->HasAttribute("FullRange") ? context.item->GetAttribute().AsInt32() : 0;
  }
  StoreBool(context, "Invert", Invert, false);
  StoreBool(context, "UseFirstRange", UseFirstRange, false);
  StoreBool(context, "ParameterExpressionEnabled", ParameterExpressionEnabled, false);
  StoreBool(context, "ParameterExpressionPostProcess", ParameterExpressionPostProcess, false);
  StoreText(context, "ParameterExpression", ParameterExpression,
            ParameterExpression.CompareNoCase(YString("x")) != 0, YString("x"));
  StoreShape(context);
  if (!saving && ParameterExpressionEnabled) UpdateExpression(false);
}

// The backup is stored even when Store returned early for a link without a target.
void YParameterLink::StoreWithBackup(const YStoreContext& context) {
  Store(context);
  StoreDouble(context, "ValueBackup", ValueBackup, -1.0);
}

void YParameterLink::StoreShape(const YStoreContext& context) {
  const YString key("Shape");
  if (context.IsSaving()) {
    // A shape that is switched off is not written at all, its points included.
    if (!shapeEnabled) return;
    StoreBool(context, "ShapeEnabled", shapeEnabled, false);
    GetWritableShape().Store(context.WithItem(context.item->GetOrAddSubItem(key)), true);
    return;
  }
  // Items without a shape leave the link's shape as it is, switch included.
  YXMLItem* child = context.item->FindSubItem(key);
  if (child == nullptr) return;
  // Read into a local first, so that SetShapeEnabled can make the shape before the switch changes.
  bool enabled = false;
  StoreBool(context, "ShapeEnabled", enabled, false);
  SetShapeEnabled(enabled);
  if (!enabled) return;
  GetWritableShape().Store(context.WithItem(child), true);
  BuildShapeCurve();
}

// False means an empty name only. A name that finds no row still answers true, so the link keeps
// its name and the rest of its settings.
bool YParameterLink::ResolveTarget() {
  if (ParameterName.IsEmpty()) {
    ParameterEnabled = false;
    ParameterIndex = 0;
    return false;
  }
  // A copy, because the translation may overwrite ParameterName while it reads the old name.
  const YString stored = ParameterName;
  ParameterIndex = Plugin != nullptr ? Plugin->TranslateLegacyParameterName(stored, &ParameterName) : -1;
  return true;
}

// Pass true only with Lock already held; otherwise the method takes it and calls itself once.
void YParameterLink::UpdateExpression(bool lockHeld) {
  if (!lockHeld) {
    YLocker locker(&Lock);
    UpdateExpression(true);
    return;
  }
  if (Expression == nullptr) {
    auto built = std::make_unique<YLinkExpression>();
    built->Build(ParameterExpression);
    // Case is ignored because Build lowers A to Z anyway: going from "P1" to "p1" compiles
    // nothing. A text that failed is not tried again until it changes.
    Expression = std::move(built);
  } else if (ParameterExpression.CompareNoCase(Expression->CompiledText) != 0) {
    Expression->Build(ParameterExpression);
  }
}

// The caller holds Lock and has checked that Expression is valid. "p3" has index 2 and reads the
// target of links[2]; a missing link, target or multiparameter reads as 0.
void YParameterLink::ReadReferences(YParameterLink* const* links, std::int32_t count) {
  for (YLinkExpression::Reference& reference : Expression->References) {
    const std::int32_t index = reference.index;
    double value = 0.0;
    if (reference.multiParameter) {
      if (Plugin != nullptr && index >= 0 && index < Plugin->GetMultiParameterCount())
        value = Plugin->GetMultiParameterValue(index);
    } else if (index >= 0 && index < count && links[index] != nullptr) {
      if (const YParameterBase* target = links[index]->GetTarget()) value = target->GetNormalized();
    }
    reference.value = value;
  }
}

// False means only that Lock was not obtained; a disabled or invalid expression has nothing to
// fill and answers true.
bool YParameterLink::FillReferences(YParameterLink* const* links, std::int32_t count, bool wait) {
  if (!ParameterExpressionEnabled) return true;
  if (!Lock.Lock(wait, true)) return false;
  YAdoptedLock held(&Lock);
  if (Expression != nullptr && !Expression->Invalid) ReadReferences(links, count);
  return true;
}

// The value goes in as "x" and comes back as the result, unchanged when there is no valid
// expression. Without fill, the references keep the values of an earlier FillReferences.
bool YParameterLink::RunExpression(double& value, bool wait, bool fill, YParameterLink* const* links,
                                   std::int32_t count) {
  if (!ParameterExpressionEnabled) return true;
  if (!Lock.Lock(wait, true)) return false;
  YAdoptedLock held(&Lock);
  if (Expression != nullptr && !Expression->Invalid) {
    if (fill) ReadReferences(links, count);
    Expression->X = value;
    value = Expression->Variables.Evaluate(*Expression->Compiled);
  }
  return true;
}

bool YParameterLink::MapWith(double source, bool wait, bool fill, YParameterLink* const* links, std::int32_t count,
                             std::int32_t position, double& result) {
  double w = ApplyShape(source);
  if (!ParameterExpressionPostProcess && !RunExpression(w, wait, fill, links, count)) return false;
  // A later link may borrow the first link's Value, Range, MaxValue and FullRange; Invert still
  // comes from this link.
  const YParameterLink& ranges = position > 0 && UseFirstRange && count > 0 && links[0] != nullptr ? *links[0] : *this;
  double v = MapRange(UnitBounded(w), ranges);
  if (ParameterExpressionPostProcess) {
    if (!RunExpression(v, wait, fill, links, count)) return false;
    v = UnitBounded(v);
  }
  result = v;
  return true;
}

double YParameterLink::MapRange(double source, const YParameterLink& ranges) const {
  double b = 2.0 * source - 1.0;
  // b runs from -1 to 1 and g from 0 to 1. Inverted, a source of 0.25 gives b = 0.5 and g = 0.75.
  if (Invert) b = -b;
  const double g = (b + 1.0) / 2.0;
  const double h = ranges.Value.GetEdited();
  const double n = ranges.Range.GetEdited();
  const double m = ranges.MaxValue.GetEdited();
  double v;
  switch (ranges.FullRange) {
    case 0:
      // The swing shrinks to stay centred on h: h = 0.8 and n = 1 leave 0.2 each way, so 0.6 to 1.
      v = h + b * std::min(n / 2.0, std::min(h, 1.0 - h));
      break;
    case 1:
      // Here the centre moves and the width stays: h = 0.9 and n = 0.5 centre on 0.75, so 0.5 to
      // 1.
      v = std::max(n / 2.0, std::min(h, 1.0 - n / 2.0)) + b * n / 2.0;
      break;
    case 2:
      // Upwards from h, cut at 1: h = 0.7 and n = 0.5 leave 0.3, so g = 0.5 gives 0.85.
      v = h + g * std::min(n, 1.0 - h);
      break;
    case 3:
      v = h - g * std::min(n, h);
      break;
    case 4:
      // Range is not used, and m may lie below h: from 0.8 to 0.2, g = 0.25 gives 0.65.
      v = h + g * (m - h);
      break;
    default:
      v = h;
      break;
  }
  return UnitBounded(v);
}

double YParameterLink::Map(double source, YParameterLink* const* links, std::int32_t count, std::int32_t position,
                           bool fill) {
  double result = 0.0;
  MapWith(source, true, fill, links, count, position, result);
  return result;
}

double YParameterLink::Map(double source) {
  // The link is its own one-entry list, so "p1" reads this link's own target.
  YParameterLink* self = this;
  return Map(source, &self, 1, 0);
}

// On false the result is left untouched, so the caller must check the answer before using it.
bool YParameterLink::TryMap(double source, YParameterLink* const* links, std::int32_t count, std::int32_t position,
                            double& result, bool fill) {
  return MapWith(source, false, fill, links, count, position, result);
}

YParameterBase* YParameterLink::GetTarget() const {
  return Plugin != nullptr ? Plugin->GetHostRowParameter(ParameterIndex) : nullptr;
}

// True means a target exists, not that it moved. An unchanged value still posts when an earlier
// change is owed.
bool YParameterLink::Send(double value) {
  YParameterBase* target = GetTarget();
  if (target == nullptr) return false;
  const bool moved = target->SetNormalized(value);
  if (moved) {
    target->ApplyNormalized(value);
    if (Plugin != nullptr) Plugin->MarkDrivenRowsMoved();
  }
  if (moved || postOwed.load(std::memory_order_relaxed)) PostTargetChange(*target);
  return true;
}

void YParameterLink::PostOwedChange() {
  if (!postOwed.load(std::memory_order_relaxed)) return;
  YParameterBase* target = GetTarget();
  if (target == nullptr) {
    // With the target gone there is nobody left to notify, so the debt is dropped.
    postOwed.store(false, std::memory_order_relaxed);
    return;
  }
  PostTargetChange(*target);
}

void YParameterLink::PostTargetChange(YParameterBase& target) {
  // Again after the set's own post: a change already posted or marked is not posted twice, and a
  // refused one is seen here. Never waiting for the global lock, since blocks send too: one taken
  // elsewhere owes the change as well.
  const bool owed = !target.PostValueChanged(false);
  postOwed.store(owed, std::memory_order_relaxed);
  if (owed && Plugin != nullptr) Plugin->MarkListValuesWaiting();
}

// The caller has checked Plugin for null; numbers outside the multiparameters, such as -1 for a
// bare "mp", are ignored.
void YParameterLink::ChangeDependant(std::int32_t multiParameter, std::int32_t k, bool add) {
  if (multiParameter < 0 || multiParameter >= Plugin->GetMultiParameterCount()) return;
  YDependantList* dependants = Plugin->GetMultiParameterDependants(multiParameter);
  if (dependants == nullptr) return;
  if (add) {
    dependants->Add(k);
  } else {
    dependants->Remove(k);
  }
}

// Works from the current expression and target name, so a removal must run before either changes,
// or it misses the entries made earlier.
void YParameterLink::RegisterDependants(std::int32_t k, bool add) {
  if (Plugin == nullptr) return;
  YLocker locker(&Lock);
  if (Expression == nullptr || Expression->Invalid) return;
  for (const YLinkExpression::Reference& reference : Expression->References)
    if (reference.multiParameter) ChangeDependant(reference.index, k, add);
  // The target's row is passed as a multiparameter number; rows from the multiparameter count
  // upwards are dropped by the range check.
  ChangeDependant(Plugin->TranslateLegacyParameterName(ParameterName, nullptr), k, add);
}
