/*
 * Answers the host's parameter and state calls from the parameters held in mParameterManager.
 * Calls by identifier look the parameter up first and report AAX_ERROR_NULL_OBJECT when it is
 * missing. Values stay normalised, and each write ends in the parameter's own SetNormalizedValue,
 * which keeps it in range. The saved state is one chunk of bare floats in the manager's order,
 * with no identifiers, so GetChunk and SetChunk match up only while that order stays the same.
 */
#include "platform/aax/AAXEffectParameters.h"

#include <algorithm>
#include <cstring>
#include <string>

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation,
                                             AAX_ITransport* transport) {
  hostController = controller;
  hostAutomation = automation;
  hostTransport = transport;
  // Runs last, so an override can already use Controller, Transport and the gestures; its result
  // becomes the result of Initialize.
  return EffectInit();
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID identifier, AAX_IString* name) {
  const AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr || name == nullptr) return AAX_ERROR_NULL_OBJECT;
  name->Set(parameter->Name());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength(AAX_CParamID identifier, AAX_IString* name,
                                                           std::int32_t length) {
  const AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr || name == nullptr) return AAX_ERROR_NULL_OBJECT;
  // A negative length must become 0 before the cast, or it would turn into a huge count and keep
  // the whole name. "Cutoff" with length 3 gives "Cut"; length 0 or less gives an empty text.
  name->Set(std::string(parameter->Name()).substr(0, static_cast<std::size_t>(std::max(length, 0))).c_str());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) {
  const AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr || value == nullptr) return AAX_ERROR_NULL_OBJECT;
  *value = parameter->GetNormalizedDefaultValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID identifier, double, AAX_IString* text,
                                                              std::int32_t maximumLength) {
  const AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr || text == nullptr) return AAX_ERROR_NULL_OBJECT;
  // The same cut as for names: a negative maximum gives an empty text.
  text->Set(parameter->GetValueString().substr(0, static_cast<std::size_t>(std::max(maximumLength, 0))).c_str());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID identifier, double* value) {
  const AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr || value == nullptr) return AAX_ERROR_NULL_OBJECT;
  *value = parameter->GetNormalizedValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID identifier, double value) {
  AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
  parameter->SetNormalizedValue(value);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative(AAX_CParamID identifier, double amount) {
  AAX_CParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
  // The sum may leave the range, since SetNormalizedValue clamps it: 0.9 plus 0.3 ends at 1.0. An
  // amount that is not finite leaves the value as it was.
  parameter->SetNormalizedValue(parameter->GetNormalizedValue() + amount);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID identifier, double value,
                                                                 AAX_EUpdateSource) {
  // The base's own value only: an effect's override of the setter is not called from here.
  return AAX_CEffectParameters::SetParameterNormalizedValue(identifier, value);
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, std::uint32_t size) {
  // A null block is accepted and still reported as success.
  if (data != nullptr) std::memset(data, 0, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(std::int32_t* count) {
  if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) {
  // Index 0 is the only valid one, matching the count of 1 from GetNumberOfChunks. An effect that
  // adds chunks has to override both together with the size, get and set calls.
  if (chunkID == nullptr || index != 0) return AAX_ERROR_NULL_OBJECT;
  *chunkID = kParameterChunkID;
  return AAX_SUCCESS;
}

// Four bytes for each parameter, so five parameters need 20. GetChunk refuses a chunk whose fSize
// is below this.
AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) {
  if (chunkID != kParameterChunkID || size == nullptr) return AAX_ERROR_NULL_OBJECT;
  *size = static_cast<std::uint32_t>(mParameterManager.NumParameters()) * sizeof(float);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) {
  if (chunkID != kParameterChunkID || chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  const std::int32_t count = mParameterManager.NumParameters();
  // On entry fSize is the room the caller has in fData; on success it is overwritten with the
  // bytes written. A chunk that is too small is left untouched.
  if (chunk->fSize < static_cast<std::int32_t>(count * sizeof(float))) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  for (std::int32_t i = 0; i < count; ++i) {
    const float value = static_cast<float>(mParameterManager.GetParameter(i)->GetNormalizedValue());
    // Copied bytewise, so fData needs no float alignment.
    std::memcpy(chunk->fData + i * sizeof(float), &value, sizeof value);
  }
  chunk->fSize = static_cast<std::int32_t>(count * sizeof(float));
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) {
  if (chunkID != kParameterChunkID || chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Takes the whole floats that both sides have. With five parameters and an fSize of 10, two
  // values are read, the 2 spare bytes are ignored and the last three parameters keep their
  // values. A negative fSize restores nothing and still succeeds.
  const std::int32_t count = std::min(mParameterManager.NumParameters(), std::max(chunk->fSize, 0) / 4);
  for (std::int32_t i = 0; i < count; ++i) {
    float value = 0.0f;
    std::memcpy(&value, chunk->fData + i * sizeof(float), sizeof value);
    // Goes straight to the parameter, so an effect's override of SetParameterNormalizedValue does
    // not see restored values.
    mParameterManager.GetParameter(i)->SetNormalizedValue(value);
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID identifier) {
  // The delegate is null until Initialize has stored one, and gestures then fail with an error.
  return hostAutomation != nullptr ? hostAutomation->TouchParameter(identifier) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID identifier) {
  return hostAutomation != nullptr ? hostAutomation->ReleaseParameter(identifier) : AAX_ERROR_NULL_OBJECT;
}
