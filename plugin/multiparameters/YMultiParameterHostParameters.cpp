/*
 * Creates the optional range proxies of a multiparameter's targets and adds its value and details
 * to the owner as host parameters. CreateRangeParameters makes the proxies match the range
 * switches, and PruneOptionalParameters clears ParameterRangesEnabled when no proxy is targeted.
 * RegisterHostParameters adds only the proxies that exist at that moment, so they have to be
 * created before it runs.
 */
#include <algorithm>
#include <iterator>

#include "plugin/multiparameters/ProcessSwitches.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// The version of the range proxies of targets 5 to 8, which hosts see only since then.
constexpr std::int32_t kLateProxyVersion = 120000;

// Each target's value, maximum and range proxy names: borrowed constants, as every multiparameter
// of every instance has them.
constexpr const char* kProxyNames[][3] = {
    {"Parameter 1 Value", "Parameter 1 MaxValue", "Parameter 1 Range"},
    {"Parameter 2 Value", "Parameter 2 MaxValue", "Parameter 2 Range"},
    {"Parameter 3 Value", "Parameter 3 MaxValue", "Parameter 3 Range"},
    {"Parameter 4 Value", "Parameter 4 MaxValue", "Parameter 4 Range"},
    {"Parameter 5 Value", "Parameter 5 MaxValue", "Parameter 5 Range"},
    {"Parameter 6 Value", "Parameter 6 MaxValue", "Parameter 6 Range"},
    {"Parameter 7 Value", "Parameter 7 MaxValue", "Parameter 7 Range"},
    {"Parameter 8 Value", "Parameter 8 MaxValue", "Parameter 8 Range"},
};
// CreateRangeParameters indexes the names by target, so a missing row would be read past the end
// of the table.
static_assert(std::size(kProxyNames) == YMultiParameterTargetProxies::kTargets);

}  // namespace

// Returns whether proxies were created or removed. A repeated call with unchanged switches leaves
// the existing block alone, so pointers to its proxies stay valid.
bool YParameterList::CreateRangeParameters() {
  if (ParameterRangesEnabled || ForceRangeParameters.load(std::memory_order_relaxed)) {
    if (RangeParameters != nullptr) return false;
    auto block = std::make_unique<YMultiParameterTargetProxies>(this);
    for (std::int32_t n = 0; n < YMultiParameterTargetProxies::kTargets; ++n) {
      for (std::int32_t selector = 0; selector < 3; ++selector) {
        YMultiParameterTargetProxy& proxy = block->Proxies[n][selector];
        proxy.Name = YString::Literal(kProxyNames[n][selector]);
        // Targets count from 0 here, so this covers targets 5 to 8.
        if (n > 3) {
          proxy.Version = kLateProxyVersion;
          proxy.SetFlags(YParameterBase::Counted, false);
        }
      }
    }
    // The block is stored only once all its proxies have their names and versions.
    RangeParameters = std::move(block);
    return true;
  }
  if (RangeParameters == nullptr) return false;
  // This destroys the proxies, so no pointer to one may be used afterwards.
  RangeParameters.reset();
  return true;
}

void YParameterList::PruneOptionalParameters() {
  if (!ParameterRangesEnabled || RangeParameters == nullptr) return;
  // The switch is cleared first and set again at the first targeted proxy; without an owner it
  // stays cleared. The proxies themselves remain until the next CreateRangeParameters, which keeps
  // them if ForceRangeParameters is set.
  ParameterRangesEnabled = false;
  if (Owner == nullptr) return;
  for (const auto& target : RangeParameters->Proxies)
    for (const YMultiParameterTargetProxy& proxy : target)
      if (Owner->IsParameterTargeted(&proxy)) {
        ParameterRangesEnabled = true;
        return;
      }
}

bool YMultiParameter::CreateRangeParameters() {
  const bool changed = YParameterList::CreateRangeParameters();
  // The proxies are rows of the owner's table.
  if (changed && Owner != nullptr) Owner->MarkHostLayoutChanged();
  return changed;
}

void YMultiParameter::RegisterHostParameters() {
  if (Owner == nullptr) return;
  const YMultiParameterHostOptions options = Owner->GetMultiParameterHostOptions();
  // A lower limit for most versions below: with a c of 200000 Enabled gets 200000, with 0 it gets
  // its own 100500. It is 0 for multiparameters before tagBaseIndex.
  const std::int32_t c = options.tagBase > 0 && Index >= options.tagBaseIndex ? options.tagBase : 0;
  const std::int32_t w30 = options.raisedTags ? 30 : 0;
  const std::int32_t w3 = options.raisedTags ? 30 : 3;

  // The name has to be set first, because the group of the detail parameters is built from
  // Value.Name.
  SetDefaultName();
  if (Index < options.firstTaggedIndex)
    Value.Version = options.contained ? -1 : -2;
  else
    Value.Version = std::max(c, w30);
  Owner->AddHostParameter(&Value, YString(), Value.Version, -1, true);

  const YString group = YString::AppendWithDash(YString("MultiParameters"), YString(Value.Name));
  const auto add = [&](YParameter& parameter, std::int32_t version, std::int32_t hide) {
    Owner->AddHostParameter(&parameter, group, version, hide, true);
  };
  add(Enabled, std::max({c, w3, 100500}), 0);
  add(Visible, 0, -1);
  if (!options.exposeDetails) return;
  if (RangeParameters != nullptr)
    for (YMultiParameterTargetProxy& proxy : RangeParameters->Proxies[0]) add(proxy, std::max(c, w3), 0);
  add(SwitchTime, std::max(c, w3), 0);
  add(Speed, std::max(c, 80501), 0);
  add(StepCount, std::max(c, 100400), 0);
  // The first target's proxies were added before SwitchTime, the others follow only here; merging
  // the two loops would change the order in which the owner receives its parameters.
  if (RangeParameters != nullptr)
    for (std::int32_t n = 1; n < YMultiParameterTargetProxies::kTargets; ++n)
      for (YMultiParameterTargetProxy& proxy : RangeParameters->Proxies[n]) add(proxy, std::max(c, 71), 0);
}
