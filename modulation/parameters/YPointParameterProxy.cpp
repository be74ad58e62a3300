/*
 * Forwards one parameter's reads and writes to its provider by Index. The plain value lives in the
 * envelope's Snapshot and the applied value in the stored point; without a provider, reads give 0
 * and writes do nothing.
 */
#include "modulation/parameters/YPointParameterProxy.h"

#include "foundation/text/YFormatter.h"
#include "modulation/parameters/YGraphPointParameters.h"

bool YPointParameterProxy::SetNormalized(double x) {
  if (Provider == nullptr) return false;
  Provider->SetPointValue(Index, x);
  NotifyApplied();
  return true;
}

void YPointParameterProxy::ApplyNormalized(double x) {
  // Unlike SetNormalized, which notifies in any case, this posts only when the point was really
  // written.
  if (Provider == nullptr || !Provider->WriteStoredPoint(Index, x)) return;
  PostValueChanged();
}

double YPointParameterProxy::GetNormalized() const {
  return Provider != nullptr ? Provider->ReadSnapshot(Index) : 0.0;
}

double YPointParameterProxy::GetAppliedNormalized() const {
  return Provider != nullptr ? Provider->ReadStoredPoint(Index) : 0.0;
}

void YPointParameterProxy::SyncApplied() {
  // Refreshes the whole envelope's Snapshot, not just this coordinate.
  if (Provider != nullptr) Provider->RefreshSnapshot();
}

YString YPointParameterProxy::GetName(bool hostForm) const {
  return Provider != nullptr ? Provider->GetPointName(Index) : YParameter::GetName(hostForm);
}

YString YPointParameterProxy::GetTextForNormalized(double x) const {
  return YFormatter(YString("{0.3}")).ArgDouble(x).GetResult();
}
