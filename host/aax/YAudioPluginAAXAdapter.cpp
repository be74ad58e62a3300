/*
 * Translates between an AAX host's parameter, notification and setup calls and the plug-in that
 * the adapter holds. The plug-in's parameters are rows, known to the host by their decimal row
 * number, with the master bypass as an extra parameter outside the rows. EffectInit registers them
 * and then lets PreparePlugin pass on the channel counts and report the latency. Host changes
 * arrive through the Set and Update methods and go to the plug-in; its own edits go out through
 * BeginParameterEdit, SendParameterValue and EndParameterEdit. Values crossing over are
 * normalized, from 0 to 1.
 */
#include "host/aax/YAudioPluginAAXAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/memory/YBuffer.h"
#include "foundation/system/Guard.h"
#include "host/aax/YAAXGUI.h"
#include "host/common/AbbreviateName.h"
#include "plugin/base/PluginBaseCalls.h"

namespace {

// Names and texts reach the host as 8-bit text.
std::string HostBytes(const YString& text) {
  // The bytes are copied while the buffer lives; the string adds the terminating zero that c_str()
  // needs.
  const YBuffer bytes = text.ToCharBuffer(false);
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

// A null target is skipped, so the callers pass the host's pointer on unchecked.
void SetHostString(AAX_IString* target, const YString& text) {
  if (target != nullptr) target->Set(HostBytes(text).c_str());
}

// The inverse of RowOf: row 12 is the host's parameter "12". Both must change together, or the
// host's calls no longer find their rows.
std::string RowIdentifier(std::int32_t row) { return std::to_string(row); }

// Hosts hand values as they come: a NaN reads as 0.
double Normalized(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

}  // namespace

YAudioPluginAAXAdapter::YAudioPluginAAXAdapter(std::unique_ptr<YAudioPlugin>& owned)
    : takenPackets(new AAX_CMidiPacket[YEventRing<AAX_CMidiPacket>::kCapacity]) {
  Guarded("YAudioPluginAAXAdapter::YAudioPluginAAXAdapter", [&] { Construct(owned); });
  CheckHostName();
  // Started last, because the timer's thread calls into the whole object and must find it set up.
  StartTimer();
}

void YAudioPluginAAXAdapter::Construct(std::unique_ptr<YAudioPlugin>& owned) {
  // Releasing the pointer is also the signal to the caller: YAAXCreateInstance deletes the adapter
  // again when its pointer still holds the plug-in.
  SetPlugin(owned.release(), YString("AAX"));
  AAX_CEffectParameters::GetNumberOfChunks(&baseChunkCount);
  // Every AAX host reports itself under this name, so no host quirk applies.
  hostInformation.hostName = YString("ProTools");
  // Stands until EffectInit can ask the controller for the real rate, and stays if that query
  // fails.
  SetSampleRate(44100.0);
  UpdateChannelConfiguration(false);
  // Set last, so it is reached only when all the steps above went through.
  constructed = true;
}

YAudioPluginAAXAdapter::~YAudioPluginAAXAdapter() {
  // Before any part of the adapter goes: the timer's thread calls into the whole object.
  StopTimer();
  // A GUI that outlives the adapter touches neither it nor the plug-in.
  if (gui != nullptr) gui->adapter = nullptr;
  gui = nullptr;
}

AAX_Result YAudioPluginAAXAdapter::EffectInit() {
  return Guarded("YAudioPluginAAXAdapter::EffectInit", AAX_ERROR_NULL_OBJECT, [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return AAX_ERROR_NULL_OBJECT;
    if (AAX_IController* controller = Controller()) {
      float rate = 0.0f;
      if (controller->GetSampleRate(&rate) == AAX_SUCCESS) SetSampleRate(static_cast<double>(rate));
      UpdateChannelConfiguration(false);
    }
    // The bypass is no row of the plug-in, so it gets a parameter of its own with two steps, off
    // and on.
    auto* bypass = new AAX_CParameter(kBypassID, "Master Bypass", 0.0, std::make_unique<AAX_CBinaryTaperDelegate>(),
                                      std::make_unique<AAX_CBinaryDisplayDelegate>("bypass", "on"), true);
    bypass->SetNumberOfSteps(2);
    bypass->SetType(AAX_eParameterType_Discrete);
    mParameterManager.AddParameter(bypass);

    const std::int32_t count = plugin_calls::CountHostRows(*plugin);
    for (std::int32_t row = 0; row < count; ++row) {
      // These values stand when the row can't be held. The parameter is registered all the same,
      // so that the identifiers still run through all rows without a gap.
      YString name;
      double value = 0.0;
      std::int32_t steps = 0;
      if (const plugin_calls::HostRow held(*plugin, row); held) {
        name = held->GetName(false);
        value = held->GetNormalized();
        steps = held->GetStepCount();
      }
      // A plain cut after 32 characters; GetParameterName abbreviates the full name to that length
      // instead.
      if (name.GetLength() > 32) name.Delete(32, name.GetLength());
      const std::string identifier = RowIdentifier(row);
      const std::string text = HostBytes(name);
      // The linear taper from 0 to 1 makes the parameter's real value equal its normalized one,
      // which is why SetValueWithFloat can later be given normalized values.
      auto* created = new AAX_CParameter(identifier.c_str(), text.c_str(), Normalized(value),
                                         std::make_unique<AAX_CLinearTaperDelegate>(0.0, 1.0),
                                         std::make_unique<AAX_CNumberDisplayDelegate>(3), true);
      // With no steps the parameter keeps its default type.
      if (steps > 0) {
        created->SetNumberOfSteps(static_cast<std::uint32_t>(steps));
        created->SetType(AAX_eParameterType_Discrete);
      }
      mParameterManager.AddParameter(created);
    }
    // The host delivers the bypass into its port; the processing takes it from the updates.
    mPacketDispatcher.RegisterPacket(kBypassID, kBypassPort);
    PreparePlugin();
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::PreparePlugin() {
  return Guarded("YAudioPluginAAXAdapter::PreparePlugin", AAX_ERROR_NULL_OBJECT, [&] {
    AAX_IController* controller = Controller();
    YAudioPlugin* plugin = GetPlugin();
    if (controller == nullptr || plugin == nullptr) return AAX_ERROR_NULL_OBJECT;
    // A query that gives nothing leaves None in place.
    AAX_EStemFormat input = AAX_eStemFormat_None;
    AAX_EStemFormat output = AAX_eStemFormat_None;
    controller->GetInputStemFormat(&input);
    controller->GetOutputStemFormat(&output);
    // The count is the low 16 bits of the format: stereo, 0x00010002, gives 2. The kind of layout
    // is lost here, since 0x00040004 and 0x000E0004 both give 4.
    inputChannelCount = AAX_STEM_FORMAT_CHANNEL_COUNT(input);
    outputChannelCount = AAX_STEM_FORMAT_CHANNEL_COUNT(output);
    SetChannelCounts(inputChannelCount, outputChannelCount);
    UpdateChannelConfiguration(false);
    // Asked after the channel configuration is updated, so that the host hears the latency that
    // belongs to it.
    return controller->SetSignalLatency(plugin_calls::GetReportedLatency(*plugin));
  });
}

// Gives the row from 0 up, -1 for the bypass and -2 for anything else, null included. Callers must
// sort out the negative results before using the number as a row of the plug-in's table.
std::int32_t YAudioPluginAAXAdapter::RowOf(AAX_CParamID identifier) {
  if (identifier == nullptr) return -2;
  if (std::strcmp(identifier, kBypassID) == 0) return -1;
  // Only the identifiers this adapter registers: plain decimal digits, no sign, blank or tail.
  std::int64_t row = 0;
  // Counts the digits already taken, so an eleventh is refused. Ten digits can't overflow the
  // 64-bit row, and the range check at the end turns 2147483648 into -2.
  std::int32_t digits = 0;
  for (const char* c = identifier; *c != 0; ++c, ++digits) {
    if (*c < '0' || *c > '9' || digits >= 10) return -2;
    // For "12" the row goes from 0 to 1 and then to 12.
    row = row * 10 + (*c - '0');
  }
  // An empty identifier has no digits and gives -2 rather than row 0.
  return digits > 0 && row <= 2147483647 ? static_cast<std::int32_t>(row) : -2;
}

YString YAudioPluginAAXAdapter::GetRowName(std::int32_t row) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return YString();
  return plugin_calls::HostRow(*plugin, row).GetName();
}

double YAudioPluginAAXAdapter::GetRowValue(std::int32_t row) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return 0.0;
  const plugin_calls::HostRow held(*plugin, row);
  // A row that can't be held reads as 0.0 too, so the result doesn't tell the two cases apart.
  return held ? Normalized(held->GetNormalized()) : 0.0;
}

AAX_Result YAudioPluginAAXAdapter::GetParameterName(AAX_CParamID identifier, AAX_IString* name) {
  return Guarded("YAudioPluginAAXAdapter::GetParameterName", AAX_ERROR_NULL_OBJECT, [&] {
    const std::int32_t row = RowOf(identifier);
    SetHostString(name, row == -1 ? YString("Master Bypass") : AbbreviateName(GetRowName(row), 32));
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::GetParameterNameOfLength(AAX_CParamID identifier, AAX_IString* name,
                                                            std::int32_t length) {
  return Guarded("YAudioPluginAAXAdapter::GetParameterNameOfLength", AAX_ERROR_NULL_OBJECT, [&] {
    const std::int32_t row = RowOf(identifier);
    if (row == -1) {
      // Picks the longest text that fits: a length of 10 gives the 8-character "Mast Byp", and 7
      // gives "MstByp".
      const char* text = length >= 13 ? "Master Bypass" : length >= 8 ? "Mast Byp" : length >= 6 ? "MstByp" : "MByp";
      SetHostString(name, YString::FromLatin1(text));
    } else {
      SetHostString(name, AbbreviateName(GetRowName(row), length));
    }
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) {
  return Guarded("YAudioPluginAAXAdapter::YAudioPluginAAXAdapter", AAX_ERROR_NULL_OBJECT, [&] {
    if (value == nullptr) return AAX_ERROR_NULL_OBJECT;
    *value = 0.0;
    // The result is 0.0 by now, so a missing plug-in or a row that isn't held still answers with
    // success and 0.0.
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return AAX_SUCCESS;
    if (const plugin_calls::HostRow held(*plugin, RowOf(identifier)); held) {
      *value = Normalized(held->GetDefaultNormalized());
    }
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::GetParameterStringFromValue(AAX_CParamID identifier, double value, AAX_IString* text,
                                                               std::int32_t maximumLength) {
  return Guarded("YAudioPluginAAXAdapter::GetParameterStringFromValue", AAX_ERROR_NULL_OBJECT, [&] {
    const std::int32_t row = RowOf(identifier);
    YString shown;
    if (row == -1) {
      // The length chooses between two fixed words: 8 allows "Bypassed", 5 gives "Byp".
      shown = YString::FromLatin1(value == 0.0 ? "Off" : maximumLength >= 8 ? "Bypassed" : "Byp");
    } else if (GetPlugin() == nullptr) {
    } else if (const plugin_calls::HostRow held(*GetPlugin(), row); held) {
      shown = held->GetTextForNormalized(Normalized(value));
      // A negative maximum means no limit. With a maximum of 4, "12.5 dB" becomes "12.5".
      if (maximumLength >= 0 && shown.GetLength() > maximumLength) shown.Delete(maximumLength, shown.GetLength());
    }
    SetHostString(text, shown);
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::GetParameterNormalizedValue(AAX_CParamID identifier, double* value) {
  return Guarded("YAudioPluginAAXAdapter::GetParameterNormalizedValue", AAX_ERROR_NULL_OBJECT, [&] {
    const std::int32_t row = RowOf(identifier);
    // The bypass value is kept by the base class's parameter; for the rows the plug-in is asked,
    // not the host-side copy.
    if (row == -1) return AAX_CEffectParameters::GetParameterNormalizedValue(identifier, value);
    if (value == nullptr) return AAX_ERROR_NULL_OBJECT;
    *value = GetRowValue(row);
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::SetParameterNormalizedValue(AAX_CParamID identifier, double value) {
  return Guarded("YAudioPluginAAXAdapter::SetParameterNormalizedValue", AAX_ERROR_NULL_OBJECT, [&] {
    YAudioPlugin* plugin = GetPlugin();
    const std::int32_t row = RowOf(identifier);
    // A value that is no number changes nothing.
    if (plugin == nullptr || row == -2 || !std::isfinite(value)) return AAX_SUCCESS;
    if (row == -1) {
      // Exactly 0.5 already switches the bypass on, 0.49 leaves it off.
      plugin_calls::SetBypass(*plugin, Normalized(value) >= 0.5);
      return AAX_SUCCESS;
    }
    // The host-side parameter is brought along as well, so that it agrees with the plug-in's row.
    if (AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier)) {
      parameter->SetValueWithFloat(static_cast<float>(value));
    }
    // RowOf accepts numbers up to 2147483647, whether or not the plug-in has such a row, so the
    // count is checked here.
    if (row < plugin_calls::GetHostRowCount(*plugin)) {
      plugin_calls::SetParameterFromHost(*plugin, 2147483647, row, Normalized(value));
    }
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::SetParameterNormalizedRelative(AAX_CParamID identifier, double amount) {
  return Guarded("YAudioPluginAAXAdapter::SetParameterNormalizedRelative", AAX_ERROR_NULL_OBJECT, [&] {
    YAudioPlugin* plugin = GetPlugin();
    const std::int32_t row = RowOf(identifier);
    // A negative row covers both unknown identifiers and the bypass, which takes no relative
    // change.
    if (plugin == nullptr || row < 0 || row >= plugin_calls::GetHostRowCount(*plugin)) return AAX_SUCCESS;
    // The sum is kept in range: 0.9 plus 0.25 gives 1.0. An amount that is no finite number counts
    // as 0 and leaves the value where it was.
    const double next = Normalized(GetRowValue(row) + (std::isfinite(amount) ? amount : 0.0));
    plugin_calls::SetParameterFromHost(*plugin, 2147483647, row, next);
    if (AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier)) {
      parameter->SetValueWithFloat(static_cast<float>(next));
    }
    return AAX_SUCCESS;
  });
}

AAX_Result YAudioPluginAAXAdapter::UpdateParameterNormalizedValue(AAX_CParamID identifier, double value,
                                                                  AAX_EUpdateSource source) {
  // The base class is told first and its result is what the host gets, whatever happens to the
  // plug-in's row afterwards.
  const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(identifier, value, source);
  YAudioPlugin* plugin = GetPlugin();
  // The echo of what the plug-in itself is sending.
  if (plugin == nullptr || plugin_calls::IsSendingOnThisThread(*plugin)) return result;
  Guarded("YAudioPluginAAXAdapter::UpdateParameterNormalizedValue", [&] {
    const std::int32_t row = RowOf(identifier);
    const double v = Normalized(value);
    if (row == -1) {
      plugin_calls::SetBypass(*plugin, v >= 0.5);
      return;
    }
    // Under the table's try-lock, like the queries: another thread may rebuild the table.
    const plugin_calls::HostRow held(*plugin, row);
    if (held && held->SetNormalized(v)) held->SetValueAndNotify(false, false, true);
  });
  return result;
}

AAX_Result YAudioPluginAAXAdapter::NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) {
  Guarded("YAudioPluginAAXAdapter::NotificationReceived", [&] {
    switch (type) {
      case AAX_eNotificationEvent_EnteringOfflineMode:
        SetOfflineAndUpdate(true);
        break;
      case AAX_eNotificationEvent_ExitingOfflineMode:
        SetOfflineAndUpdate(false);
        break;
      case AAX_eNotificationEvent_TrackNameChanged:
        SetHostText(hostInformation.trackName, data);
        break;
      case AAX_eNotificationEvent_SessionPathChanged:
        SetHostText(hostInformation.adapterTexts[0], data);
        break;
      default:
        break;
    }
  });
  // The base class gets all notifications, including those handled above.
  return AAX_CEffectParameters::NotificationReceived(type, data, size);
}

void YAudioPluginAAXAdapter::SetHostText(YString& stored, const void* data) {
  if (data == nullptr) return;
  // The data is taken to be an AAX string without a check, so this may be called only for
  // notifications that carry one.
  const YString text = YString::FromLatin1(static_cast<const AAX_IString*>(data)->Get());
  // Letter case doesn't count: "Bass" after "bass" is neither stored nor announced, and a repeated
  // notification causes no work.
  if (text.CompareNoCase(stored) == 0) return;
  stored = text;
  OnHostInfoChanged();
}

AAX_Result YAudioPluginAAXAdapter::ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) {
  // The private data: how the algorithm finds this adapter for each context.
  if (field == kPrivateData && data != nullptr) {
    // Cleared first, so that a block too small for the pointer holds zeros and not leftovers.
    std::memset(data, 0, size);
    if (size >= sizeof(YAudioPluginAAXAdapter*)) {
      YAudioPluginAAXAdapter* self = this;
      // Copies the address, not the object, so the block is of use only while this adapter lives.
      std::memcpy(data, &self, sizeof self);
    }
  }
  return AAX_SUCCESS;
}

// Opens an edit made in the plug-in: the host sees the parameter as touched until
// EndParameterEdit, so each call needs its matching end.
void YAudioPluginAAXAdapter::BeginParameterEdit(std::int32_t index) { TouchParameter(RowIdentifier(index).c_str()); }

void YAudioPluginAAXAdapter::SendParameterValue(std::int32_t index, double value) {
  // Calls the base class by name, because this class's own override would set the value in the
  // plug-in again instead of just passing it to the host.
  AAX_CEffectParameters::SetParameterNormalizedValue(RowIdentifier(index).c_str(), value);
}

// Must name the same row as BeginParameterEdit, or the host goes on treating that parameter as
// held.
void YAudioPluginAAXAdapter::EndParameterEdit(std::int32_t index) { ReleaseParameter(RowIdentifier(index).c_str()); }
