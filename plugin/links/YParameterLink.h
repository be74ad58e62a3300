#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YExclusiveLock.h"
#include "plugin/links/YControllerLinkParameter.h"
#include "plugin/links/YLinkExpression.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "storage/store/YStoreContext.h"

class YParameterOwner;

// Drives one target parameter of the plug-in from a source value in 0 to 1: multiparameters,
// modulators, the arpeggiator and MIDI controllers each hold a list of links. The source passes
// through an optional user expression (before or after the range), an inversion and one of five
// range modes built from "Value" (h), "MaxValue" (M) and "Range" (N), after an optional shape curve:
//   0  h + b * min(N/2, h, 1-h)        swings about h, narrowed so neither end passes 0 or 1
//   1  max(N/2, min(h, 1-N/2)) + b*N/2  swings N/2 about h, the centre moved inward to fit
//   2  h + g * min(N, 1-h)              rises from h by up to N
//   3  h - g * min(N, h)                falls from h by up to N
//   4  h + g * (M - h)                  moves from h to M; any other mode gives h
// with b = 2w - 1 (negated by Invert) and g = (b + 1) / 2. Every result is limited to 0..1, a
// value that is not a number giving 0, so nothing outside that range ever reaches a target.
//
// The target is named by its parameter's name and found in the plug-in's host table by index.
//
// Threads: Lock guards the compiled expression. UpdateExpression and RegisterDependants (GUI
// thread) take it, and so does every evaluation; the audio thread uses TryMap, which answers
// "not now" instead of waiting. The dependant list of a multiparameter is locked after Lock.
// The link's own shape is made and compiled off the audio thread (loading, turning the shape on, or
// whoever edits it) and published before mapping reads it, so mapping neither allocates nor locks
// for it; once made it lives as long as the link. Two threads that make it at once get the same
// one; editing it stays the job of one thread at a time.
class YParameterLink {
 public:
  explicit YParameterLink(YParameterOwner* plugin);
  YParameterLink(const YParameterLink&) = delete;
  YParameterLink& operator=(const YParameterLink&) = delete;
  // Owners keep their links by this base.
  virtual ~YParameterLink();

  // Moves the link, and the texts of its values, to a plug-in.
  void SetPlugin(YParameterOwner* plugin);
  // The transformation settings alone ("ShapeEnabled" and the child "Shape"): what a modulation
  // destination stores of its link.
  void StoreTransformation(const YStoreContext& context) { StoreShape(context); }
  // Writes the link into the context's item or reads it back. Loading resolves the target and,
  // when the expression is on, builds it.
  void Store(const YStoreContext& context);
  // Store, then "ValueBackup" (written only when it differs from -1 by 1e-10 or more).
  void StoreWithBackup(const YStoreContext& context);
  // Finds the target's row again by name (an old name is replaced by the current one); false,
  // and the link disabled, when there is no name.
  bool ResolveTarget();
  // Builds the expression when there is none or its text changed (case ignored).
  void UpdateExpression(bool lockHeld = false);

  // The target's normalised value for a source. links and count are the owner's list and
  // position this link's place in it: the later links may take their range from the first, and
  // the expression's "p<n>" reads the target of link n. Waits for Lock.
  // With fill false the caller has filled the references (FillReferences) for all its links
  // before driving any of them.
  double Map(double source, YParameterLink* const* links, std::int32_t count, std::int32_t position,
             bool fill = true);
  // A link on its own.
  double Map(double source);
  // As Map, without waiting: false, result untouched, when Lock is busy.
  bool TryMap(double source, YParameterLink* const* links, std::int32_t count, std::int32_t position,
              double& result, bool fill = true);
  // Under Lock, when the expression is on and valid: the values its references read now. False
  // only when wait is false and Lock is busy.
  bool FillReferences(YParameterLink* const* links, std::int32_t count, bool wait);
  // The same for a caller that holds Lock and has checked the expression.
  void ReadReferences(YParameterLink* const* links, std::int32_t count);
  // Sends a mapped value: the target applies it only when setting it reported a change. Nothing
  // is sent when the target's row is outside the host table; false then. The target's change is
  // posted (marked inside a block); one not posted nor marked (no room in the owner's marks, the
  // global lock taken, a deferral) is owed to the owner's next block, which makes it
  // (PostOwedChange).
  bool Send(double value);
  // The list's block start (audio thread): the change a Send owes, posted or marked now.
  void PostOwedChange();
  // The target's parameter, or null.
  YParameterBase* GetTarget() const;

  // The range modes alone, on a source already shaped: with this link's Invert and the mode and
  // values of ranges (this link or the owner's first).
  double MapRange(double source, const YParameterLink& ranges) const;

  // Adds or removes multiparameter k as a dependant of every multiparameter the expression reads,
  // and of the one at the target's host index.
  void RegisterDependants(std::int32_t k, bool add);

  YParameterOwner* Plugin = nullptr;
  std::int32_t ParameterIndex = 0;
  // The target's normalised value that a list keeps while its links drive the target; negative
  // means none.
  double ValueBackup = -1.0;
  YString ParameterName;
  YString Name;
  YControllerLinkParameter Value;
  YControllerLinkParameter MaxValue;
  YPercentParameter Range;
  std::int32_t FullRange = 4;
  bool Invert = false;
  bool UseFirstRange = false;
  bool ParameterEnabled = true;

  bool IsShapeEnabled() const { return shapeEnabled; }
  // Turning the shape on makes the link's own shape first. Never called by the audio thread.
  void SetShapeEnabled(bool on);
  // The shape over 0 to 1: the line from (0, 0) to (1, 1), shared and read-only, until the link's
  // own is made. Only links whose shape is on, or was loaded, hold one of their own.
  const YEnvelope& GetShape() const;
  bool HoldsShape() const { return ownShape.load(std::memory_order_acquire) != nullptr; }
  // The link's own shape, made at the first call; never called by the audio thread. Whoever edits
  // it calls BuildShapeCurve afterwards.
  YEnvelope& GetWritableShape();
  void BuildShapeCurve();
  // x through the shape's curve when the shape is on, else x.
  double ApplyShape(double x);
  // The compiled curve of a shape that is on, else null.
  YEnvelopeCurve* GetActiveShapeCurve();
  // Kept with the link for its owner, which alone gives them meaning.
  double OwnerValues[2] = {0.0, 0.0};
  bool OwnerFlag = false;
  // The target's value a modulator saved; -1 when none.
  double SavedTargetValue = -1.0;
  std::unique_ptr<YLinkExpression> Expression;
  YString ParameterExpression = "x";

  YExclusiveLock Lock;
  bool ParameterExpressionEnabled = false;
  bool ParameterExpressionPostProcess = false;

 private:
  // Runs the expression on value when it is on and valid; false only when wait is false and
  // Lock is busy.
  bool RunExpression(double& value, bool wait, bool fill, YParameterLink* const* links, std::int32_t count);
  // "ShapeEnabled" and the child "Shape"; loading rebuilds ShapeCurve.
  void StoreShape(const YStoreContext& context);
  bool MapWith(double source, bool wait, bool fill, YParameterLink* const* links, std::int32_t count,
               std::int32_t position, double& result);
  void ChangeDependant(std::int32_t multiParameter, std::int32_t k, bool add);
  void PostTargetChange(YParameterBase& target);

  struct OwnShape;
  OwnShape& MakeOwnShape();

  // A change of the target that Send could not post or mark.
  std::atomic<bool> postOwed{false};
  bool shapeEnabled = false;
  // Null until the link needs a shape of its own; the audio thread reads it, never makes it.
  std::atomic<OwnShape*> ownShape{nullptr};
};
