/*
 * Gives the parameters of the plug-in's features their rows in the parameter list, finds which
 * parameters those features drive, and keeps LFOs in step. CreateParameterGroups runs the base
 * step and then CreateFeatureGroups, whose order decides which rows hosts count: built-in switches
 * and LFOs come first and lose the Counted flag, then multiparameters, controllers and the
 * arpeggiator follow. AddParameterGroupsTo copies a contained plug-in's rows into this one.
 * SyncLFOPhase stands apart and works only on the records it is handed.
 */
#include <algorithm>
#include <cmath>

#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/links/YParameterLink.h"

namespace {

// The program module whose arpeggiator rows carry a version of their own.
constexpr std::int32_t kProgramArpeggiatorVersion = 91100;
const YString kProgramModuleName("YXXX");
constexpr std::int32_t kMaximumControllerGroups = 32;

bool HasRow(const YAudioPluginBase& plugin, const YParameter* parameter) {
  for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) {
    if (plugin.GetRow(i)->parameter == parameter) return true;
  }
  return false;
}

// A multiparameter or the parameter lock names the parameter in one of its links.
bool LinksTarget(YParameterList& list, const YParameterBase* parameter) {
  YLocker locker(&list.ListLock);
  for (const YParameterLink* link : list.Links) {
    if (link->GetTarget() == parameter) return true;
  }
  return false;
}

}  // namespace

void YAudioPlugin::CreateParameterGroups() {
  // The base step has to come first: HasRow looks for the rows made so far, and a built-in
  // parameter listed later would end up with two.
  YAudioPluginBase::CreateParameterGroups();
  CreateFeatureGroups();
}

std::int32_t YAudioPlugin::GetArpeggiatorVersion() const {
  return moduleName.CompareNoCase(kProgramModuleName) == 0 ? kProgramArpeggiatorVersion : 0;
}

void YAudioPlugin::CreateFeatureGroups() {
  // Rows below this index existed before the features were added, and the loop that clears Counted
  // further down must leave them alone.
  const std::int32_t first = GetRowCount();
  // The built-in parameters take a row here unless the parameter list gave them one already;
  // either way hosts do not see them.
  const auto addBuiltIn = [this](YParameter& parameter) {
    if (!HasRow(*this, &parameter)) AddParameterRow(&parameter, YString());
    // Cleared here as well as in the loop below, because a built-in that already had a row sits
    // before first, where that loop does not reach.
    parameter.SetFlags(YParameterBase::Counted, false);
  };
  if ((features.globalSettingFlags & FeatureSettings::KeepsBypass) != 0) addBuiltIn(bypass);
  if ((features.featureSetFlags & FeatureSettings::OversamplingGroups) != 0 &&
      (features.roleFlags & FeatureSettings::NoOversamplingGroups) == 0) {
    addBuiltIn(oversamplingNormal);
    addBuiltIn(oversamplingOffline);
    addBuiltIn(hqOversampling);
  }
  const auto addFeatureRows = [this](YPluginFeature& feature, const YString& group, std::int32_t version) {
    for (std::int32_t i = 0; i < feature.GetHostParameterCount(); ++i) {
      const YString own = feature.GetHostParameterGroup(i);
      if (YParameter* parameter = feature.GetHostParameter(i)) {
        // A group named by the feature itself wins over the one passed in.
        AddParameter(parameter, own.IsEmpty() ? group : own, version, -1, true);
      }
    }
  };
  for (std::int32_t i = 0; i < lfos.GetCount(); ++i) {
    YString group("Mod ");
    group.Append(FormatInteger(i + 1, 10, 0, u' '));
    addFeatureRows(*lfos[i], group, 0);
  }
  // Hosts automate none of these: the built-in switches are the plug-in's own settings and the
  // LFOs drive other parameters.
  for (std::int32_t i = first; i < GetRowCount(); ++i) GetRow(i)->parameter->SetFlags(YParameterBase::Counted, false);
  // These calls and the ones after them come after the clearing loop, so the parameters they
  // register keep their Counted flag.
  for (YMultiParameter* multiParameter : multiParameters) multiParameter->RegisterHostParameters();
  RegisterControllerParameters();
  if (arpeggiator) addFeatureRows(*arpeggiator, YString("Arpeggiator"), GetArpeggiatorVersion());
}

void YAudioPlugin::RegisterControllerParameters() {
  // Versions by position: Enabled, Value, MaxValue, Range and Invert are as old as the controllers;
  // Controller and Shift came later.
  constexpr std::int32_t kControllerVersions[] = {73, 73, 73, 73, 73, 121100};
  constexpr std::int32_t kNoteControllerVersions[] = {73, 73, 73, 110000};
  const auto addRows = [this](const YOwnedPointerArray<YPluginFeature>& list, const YString& group,
                              const std::int32_t* versions, std::int32_t versionCount) {
    // Controllers past the limit get no rows: of 40 in the list, the first 32 are registered.
    const std::int32_t count = std::min(list.GetCount(), kMaximumControllerGroups);
    for (std::int32_t i = 0; i < count; ++i) {
      const YPluginFeature& feature = *list[i];
      for (std::int32_t k = 0; k < feature.GetHostParameterCount(); ++k) {
        YParameter* parameter = feature.GetHostParameter(k);
        // k still advances past a missing parameter, so the versions stay tied to positions.
        if (parameter == nullptr) continue;
        // A position beyond the table takes its last version: k = 6 of a MIDI controller reads
        // entry 5, 121100, and k = 4 of a note controller reads entry 3, 110000.
        AddParameter(parameter, group, versions[std::min(k, versionCount - 1)], -1, true);
      }
    }
  };
  addRows(midiControllers, YString("MIDI controllers"), kControllerVersions, 6);
  addRows(noteControllers, YString("MIDI note controllers"), kNoteControllerVersions, 4);
}

// The rows are added to this plug-in and read from contained, in spite of the name. Without
// MergesChildGroups on this plug-in nothing happens.
void YAudioPlugin::AddParameterGroupsTo(YAudioPlugin& contained, const YString& group, bool hide) {
  if ((features.containerFlags & FeatureSettings::MergesChildGroups) == 0) return;
  // The qualified name runs the base version even where the method is overridden. It comes before
  // the rows are read below.
  contained.YAudioPluginBase::UpdateParameterOrder(true);
  if ((contained.features.multiParameterFeatureFlags & FeatureSettings::GroupsOnlyMultiParameters) != 0) {
    for (YMultiParameter* multiParameter : contained.multiParameters) {
      AddParameterRow(&multiParameter->Value, group)->prefixed = true;
      if (hide) multiParameter->Value.SetFlags(YParameterBase::Counted, false);
    }
    AddParameterRow(&contained.bypass, group)->prefixed = true;
    return;
  }
  for (std::int32_t i = 0; i < contained.GetRowCount(); ++i) {
    const Parameter& row = *contained.GetRow(i);
    AddPrefixedRow(row, group);
    // The flag belongs to the parameter, which both plug-ins' rows point at, so hiding it here
    // hides it in the contained plug-in's list too.
    if (hide) row.parameter->SetFlags(YParameterBase::Counted, false);
  }
}

void YAudioPlugin::ResolveControllerTargets() {
  for (YMultiParameter* multiParameter : multiParameters) multiParameter->ResolveTargets();
  for (YPluginFeature* lfo : lfos) lfo->ResolveTargets(*this);
  if (parameterLock) parameterLock->ResolveTargets();
  for (YPluginFeature* controller : midiControllers) controller->ResolveTargets(*this);
  for (YPluginFeature* controller : noteControllers) controller->ResolveTargets(*this);
}

// True when a feature drives the parameter, not when the parameter belongs to a feature. The
// search stops at the first match.
bool YAudioPlugin::IsFeatureParameter(const YParameter* parameter) const {
  for (YMultiParameter* multiParameter : multiParameters) {
    if (LinksTarget(*multiParameter, parameter)) return true;
  }
  const auto targetedBy = [this, parameter](const YOwnedPointerArray<YPluginFeature>& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const YPluginFeature* feature) { return feature->TargetsParameter(*this, parameter); });
  };
  if (targetedBy(lfos)) return true;
  if (parameterLock && LinksTarget(*parameterLock, parameter)) return true;
  return targetedBy(midiControllers) || targetedBy(noteControllers);
}

void YAudioPlugin::SetParameterFromMIDI(std::int32_t row, double value, std::optional<std::uint32_t> hostSets) {
  EchoToHost(row, value, hostSets);
  OnParameterFromMIDI(row, value);
}

// Lets calls that share a slot run with one rate and phase. The first call with a new rate writes
// both to the record, and later ones take them from it. Returns true only when the caller's rate
// was replaced by a different one; with no records or a slot out of range, phase and rate stay as
// passed.
bool YAudioPlugin::SyncLFOPhase(YLFOPhaseRecord* records, std::int32_t recordCount, std::int32_t slot, double& phase,
                                double& rate, std::int32_t samples) {
  if (records == nullptr || slot < 0 || slot >= recordCount) return false;
  YLFOPhaseRecord& record = records[slot];
  bool maySet = record.taken == 0;
  if (record.useCount == record.countAtChange) {
    // The first call of a new pass: the record is free for new values.
    record.countAtChange = 0;
    record.taken = 0;
    maySet = true;
  }
  const bool changed = std::fabs(record.rate - rate) >= 1e-10;
  bool result = false;
  // With a record at use count 0, a call with a new rate 0.002, phase 0.9 and 100 samples stores
  // start phase 0.9 and end phase 0.1, the fraction of 1.1. The next call finds use count 1
  // against countAtChange 0 and taken 1, so it gets rate 0.002 and phase 0.9 whatever it brought.
  if (changed && maySet) {
    record.taken = 1;
    record.countAtChange = record.useCount;
    record.rate = rate;
    record.startPhase = phase;
    double whole = 0.0;
    record.endPhase = std::modf(samples * rate + phase, &whole);
  } else {
    rate = record.rate;
    result = changed;
    // At use count 0 there is no earlier call to follow, so the caller's phase is kept and
    // recorded for those after it.
    if (record.useCount != 0) {
      phase = record.startPhase;
    } else {
      record.startPhase = phase;
      double whole = 0.0;
      record.endPhase = std::modf(samples * rate + phase, &whole);
    }
  }
  ++record.useCount;
  return result;
}
