/*
 * Forwards each call, with the parameter's index, to its set, which does the locking and the
 * envelope access. Without a set a parameter reads 0, ignores writes and gives empty value texts;
 * only its name falls back to the base class.
 */
#include "modulation/parameters/YGraphPointParameter.h"

#include "modulation/parameters/YGraphPointParameterSet.h"

bool YGraphPointParameter::SetNormalized(double x) {
  if (Set == nullptr || !Set->WriteStoredPoint(Index, x)) return false;
  PostValueChanged();
  return true;
}

void YGraphPointParameter::ApplyNormalized(double x) {
  if (Set == nullptr) return;
  Set->SetPointValue(Index, x);
  // Fires even when the set could only leave x waiting for the lock, so a listener may run before
  // the live record holds x.
  NotifyApplied();
}

double YGraphPointParameter::GetNormalized() const { return Set != nullptr ? Set->ReadStoredPoint(Index) : 0.0; }

double YGraphPointParameter::GetAppliedNormalized() const { return Set != nullptr ? Set->ReadSnapshot(Index) : 0.0; }

void YGraphPointParameter::SyncApplied() {
  if (Set != nullptr) Set->RefreshSnapshot();
}

YString YGraphPointParameter::GetName(bool hostForm) const {
  return Set != nullptr ? Set->GetPointName(Index) : YParameter::GetName(hostForm);
}

YString YGraphPointParameter::GetText() const { return Set != nullptr ? Set->GetValueText(Index) : YString(); }

YString YGraphPointParameter::GetTextForNormalized(double x) const {
  return Set != nullptr ? Set->FormatNormalized(Index, x) : YString();
}

double YGraphPointParameter::ParseNormalized(const YString& text) const {
  return Set != nullptr ? Set->ParseText(Index, text) : 0.0;
}
