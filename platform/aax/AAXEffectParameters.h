#pragma once

#include <cstdint>

#include "platform/aax/AAXHost.h"
#include "platform/aax/AAXParameters.h"
#include "platform/aax/AAXTypes.h"

// The effect-parameters object of one instance: the host's handle for parameters, chunks and
// notifications. Effects derive from it and override what they answer themselves; this base
// answers from the parameters its manager holds and keeps one chunk of its own, their values.
class AAX_CEffectParameters {
 public:
  // The base's own chunk: the normalised values of the manager's parameters, 4-byte floats.
  static constexpr AAX_CTypeID kParameterChunkID = AAXFourCharacters('P', 'r', 'm', 's');

  AAX_CEffectParameters() = default;
  virtual ~AAX_CEffectParameters() = default;
  AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
  AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

  // The host's initialisation: binds its objects, then EffectInit.
  AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation, AAX_ITransport* transport);

  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }
  virtual AAX_Result NotificationReceived(AAX_CTypeID, const void*, std::uint32_t) { return AAX_SUCCESS; }
  virtual AAX_Result GetParameterName(AAX_CParamID identifier, AAX_IString* name);
  virtual AAX_Result GetParameterNameOfLength(AAX_CParamID identifier, AAX_IString* name, std::int32_t length);
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value);
  virtual AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double value, AAX_IString* text,
                                                 std::int32_t maximumLength);
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value);
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double value);
  virtual AAX_Result SetParameterNormalizedRelative(AAX_CParamID identifier, double amount);
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double value, AAX_EUpdateSource source);
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size);
  virtual AAX_Result GetNumberOfChunks(std::int32_t* count);
  virtual AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID);
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size);
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk);
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk);

  // The gestures go to the host's automation delegate.
  AAX_Result TouchParameter(AAX_CParamID identifier);
  AAX_Result ReleaseParameter(AAX_CParamID identifier);

  AAX_IController* Controller() const { return hostController; }
  AAX_ITransport* Transport() const { return hostTransport; }
  const AAX_CParameterManager& GetParameterManager() const { return mParameterManager; }
  const AAX_CPacketDispatcher& GetPacketDispatcher() const { return mPacketDispatcher; }

 protected:
  AAX_CParameterManager mParameterManager;
  AAX_CPacketDispatcher mPacketDispatcher;

 private:
  AAX_IController* hostController = nullptr;
  AAX_IAutomationDelegate* hostAutomation = nullptr;
  AAX_ITransport* hostTransport = nullptr;
};
