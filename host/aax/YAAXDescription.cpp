/*
 * Describes the plug-in to an AAX host as one effect with a component for each supported channel
 * layout. GetEffectDescriptions takes a descriptor from the host's collection, has
 * YAAXDescribeEffect fill it and adds it with the package's names. The channel range, buses and
 * MIDI use come from a temporary plug-in, and the range picks rows of the layout table.
 * YAAXDescribeComponent turns one row into context fields, stem formats and identifiers, and hooks
 * up the processing callback.
 */
#include "host/aax/YAAXDescription.h"

#include <string>

#include "foundation/system/Guard.h"
#include "host/aax/YAAXDispatch.h"
#include "host/aax/YAudioPluginAAXAdapter.h"

namespace {

// The channel layouts, in the order they are described.
struct ComponentRow {
  std::int32_t inputs;
  std::int32_t outputs;
  // Added to both base plug-in identifiers, so index 2 gives 1041312537 for AudioSuite. The host
  // keeps these in its sessions: a changed index would part saved sessions from their layout.
  std::int32_t typeIndex;
  bool ambisonic;
};
// The Ambisonic rows share one type index, and so their identifiers.
constexpr ComponentRow kComponents[] = {
    {1, 1, 0, false},  {1, 2, 1, false},  {2, 2, 2, false},  {3, 3, 5, false},  {4, 4, 9, false},  {5, 5, 14, false},
    {6, 6, 20, false}, {7, 7, 27, false}, {8, 8, 35, false}, {4, 4, 36, true}, {9, 9, 36, true}, {16, 16, 36, true},
};
// Rows 0 to 8 are plain and the Ambisonic ones start at index 9, so adding a plain row must raise
// this number too.
constexpr std::int32_t kPlainRows = 9;
constexpr AAX_EStemFormat kStereo = 0x00010002u;

// The first row a minimum channel count allows (0-based).
std::int32_t FirstRow(std::int32_t minimum) {
  // Indexed by the minimum and matched against output counts: 2 gives row 1, mono to stereo, and 3
  // gives row 3. From 9 up the plain rows are skipped; a negative minimum counts as 0.
  constexpr std::int32_t kFirstByMinimum[] = {0, 0, 1, 3, 4, 5, 6, 7, 8};
  return minimum >= 9 ? kPlainRows : kFirstByMinimum[minimum < 0 ? 0 : minimum];
}

std::int32_t AsProperty(AAX_CTypeID value) { return static_cast<std::int32_t>(value); }

}  // namespace

// The low 16 bits of each code are the channel count, as in 0x00130010 for 16. Four channels exist
// in both kinds, so the count alone can't choose the code.
AAX_EStemFormat YAAXStemFormat(std::int32_t channels, bool ambisonic) {
  if (ambisonic) {
    switch (channels) {
      case 4: return 0x000E0004u;
      case 9: return 0x00120009u;
      case 16: return 0x00130010u;
      default: return AAX_eStemFormat_None;
    }
  }
  switch (channels) {
    case 1: return 0x00000001u;
    case 2: return kStereo;
    case 3: return 0x00020003u;
    case 4: return 0x00040004u;
    case 5: return 0x00050005u;
    case 6: return 0x00060006u;
    case 7: return 0x000B0007u;
    case 8: return 0x000C0008u;
    default: return AAX_eStemFormat_None;
  }
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection) {
  return Guarded("GetEffectDescriptions", AAX_ERROR_NULL_OBJECT, [&] {
    AAX_IEffectDescriptor* descriptor = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (descriptor == nullptr) return AAX_ERROR_NULL_OBJECT;
    YAAXDescribeEffect(descriptor);
    collection->AddEffect("Kelvory", descriptor);
    collection->SetManufacturerName("Tessvane");
    collection->AddPackageName("Kelvory");
    collection->SetPackageVersion(65536);
    return AAX_SUCCESS;
  });
}

void YAAXDescribeEffect(AAX_IEffectDescriptor* descriptor) {
  YAAXPluginInformation information;
  // If no plug-in can be made the information keeps its zeros: the walk stops at row 0, as 0 is
  // below one output, and no component is added.
  YAAXGetPluginInformation("Kelvory", "", &information);
  descriptor->AddName("Kelvory");
  descriptor->AddProcPtr(reinterpret_cast<void*>(&YAAXCreateEffectParameters), kAAX_ProcPtrID_Create_EffectParameters);
  descriptor->AddProcPtr(reinterpret_cast<void*>(&YAAXCreateEffectGUI), kAAX_ProcPtrID_Create_EffectGUI);
  const std::int32_t maximum = information.maximumChannels;
  for (std::int32_t row = FirstRow(information.minimumChannels); row < kPlainRows; ++row) {
    const ComponentRow& c = kComponents[row];
    // Output counts never fall along the plain rows, so the first one too wide ends the walk. A
    // range of 2 to 2 describes rows 1 and 2.
    if (maximum < c.outputs) break;
    YAAXDescribeComponent(descriptor, information, c.inputs, c.outputs, c.typeIndex, c.ambisonic);
  }
  if (maximum >= 9) {
    for (std::int32_t row = kPlainRows; row < static_cast<std::int32_t>(std::size(kComponents)); ++row) {
      const ComponentRow& c = kComponents[row];
      YAAXDescribeComponent(descriptor, information, c.inputs, c.outputs, c.typeIndex, c.ambisonic);
    }
  }
}

void YAAXDescribeComponent(AAX_IEffectDescriptor* descriptor, const YAAXPluginInformation& information,
                           std::int32_t inputs, std::int32_t outputs, std::int32_t typeIndex, bool ambisonic) {
  using Adapter = YAudioPluginAAXAdapter;
  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  if (component == nullptr) return;
  component->AddAudioIn(Adapter::kAudioIn);
  if (information.inputBuses >= 2) component->AddSideChainIn(Adapter::kSideChainIn);
  component->AddAudioOut(Adapter::kAudioOut);
  // Bus 1 is the main output added above, so three output buses give the extra stems "Output 2"
  // and "Output 3".
  for (std::int32_t bus = 2; bus <= information.outputBuses; ++bus) {
    component->AddAuxOutputStem(0, kStereo, ("Output " + std::to_string(bus)).c_str());
  }
  component->AddAudioBufferLength(Adapter::kBufferLength);
  component->AddDataInPort(Adapter::kBypassPort, 4, 1);
  // Room for one 64-bit pointer: the adapter's ResetFieldData writes its own address here for the
  // algorithm to find.
  component->AddPrivateData(Adapter::kPrivateData, 8, 0);
  if (information.midiInput) {
    component->AddMIDINode(Adapter::kMIDIIn, AAX_eMIDINodeType_LocalInput, "Kelvory", 0xFFFF);
  }
  if (information.midiOutput) {
    component->AddMIDINode(Adapter::kMIDIOut, AAX_eMIDINodeType_LocalOutput, "Kelvory Out", 0xFFFF);
  }
  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (properties != nullptr) {
    properties->AddProperty(AAX_eProperty_ManufacturerID, AsProperty(kAAXManufacturerID));
    properties->AddProperty(AAX_eProperty_ProductID, AsProperty(kAAXProductID));
    properties->AddProperty(60, 1);
    properties->AddProperty(AAX_eProperty_InputStemFormat, static_cast<std::int32_t>(YAAXStemFormat(inputs, ambisonic)));
    properties->AddProperty(AAX_eProperty_OutputStemFormat,
                            static_cast<std::int32_t>(YAAXStemFormat(outputs, ambisonic)));
    properties->AddProperty(AAX_eProperty_PlugInID_Native, AsProperty(kAAXManufacturerID) + typeIndex);
    properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite, kAAXSecondPluginID + typeIndex);
    properties->AddProperty(304, 1);
    properties->AddProperty(308, 1);
  }
  component->AddProcessProc_Native(&Adapter::YAAXProcessCallback, properties, nullptr, nullptr);
  descriptor->AddComponent(component);
}
