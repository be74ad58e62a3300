#pragma once

#include <cstdint>

#include "platform/aax/AAXTypes.h"

// The objects through which an effect describes itself when the host registers it; the host's
// registration implements them.

class AAX_CEffectParameters;
class AAX_CEffectGUI;

// The native algorithm: the host's contexts of several instances at once, first to end.
using AAX_CProcessProc = void (*)(void* const instancesBegin[], const void* instancesEnd);
using AAX_CreateEffectParametersProc = AAX_CEffectParameters* (*)();
using AAX_CreateEffectGUIProc = AAX_CEffectGUI* (*)();

// The creation callbacks of an effect.
enum AAX_CProcPtrID : std::int32_t { kAAX_ProcPtrID_Create_EffectParameters = 0, kAAX_ProcPtrID_Create_EffectGUI = 1 };
enum AAX_EMIDINodeType : std::int32_t { AAX_eMIDINodeType_LocalInput = 0, AAX_eMIDINodeType_LocalOutput = 1 };

// Properties by number, as the description sets them.
using AAX_EProperty = std::int32_t;
constexpr AAX_EProperty AAX_eProperty_ManufacturerID = 11;
constexpr AAX_EProperty AAX_eProperty_ProductID = 12;
constexpr AAX_EProperty AAX_eProperty_PlugInID_Native = 13;
constexpr AAX_EProperty AAX_eProperty_PlugInID_AudioSuite = 14;
constexpr AAX_EProperty AAX_eProperty_InputStemFormat = 51;
constexpr AAX_EProperty AAX_eProperty_OutputStemFormat = 52;

class AAX_IPropertyMap {
 public:
  virtual ~AAX_IPropertyMap() = default;
  virtual AAX_Result AddProperty(AAX_EProperty property, std::int32_t value) = 0;
};

class AAX_IComponentDescriptor {
 public:
  virtual ~AAX_IComponentDescriptor() = default;
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format, const char* name) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, std::uint32_t size, std::int32_t type) = 0;
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t size, std::int32_t options) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 std::uint32_t channelMask) = 0;
  // Owned by the component.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties, void* initialize,
                                           void* background) = 0;
};

class AAX_IEffectDescriptor {
 public:
  virtual ~AAX_IEffectDescriptor() = default;
  // Owned by the effect; null when none can be made.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID identifier) = 0;
};

class AAX_ICollection {
 public:
  virtual ~AAX_ICollection() = default;
  // Owned by the collection; null when none can be made.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* identifier, AAX_IEffectDescriptor* effect) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(std::uint32_t version) = 0;
};
