/*
 * Abstract interfaces through which an effect reaches its host: session facts and latency,
 * automation gestures, transport, MIDI and the view container. Values come back through pointer
 * arguments, with the AAX_Result telling whether the call worked. AAX_CEffectParameters and
 * AAX_CEffectGUI store such pointers without deleting them, so the objects must outlive that use.
 */
#pragma once

#include <cstdint>

#include "platform/aax/AAXTypes.h"

// The host's objects that an effect talks to; the host implements them.

class AAX_IController {
 public:
  virtual ~AAX_IController() = default;
  virtual AAX_Result GetSampleRate(float* rate) const = 0;
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
  virtual AAX_Result SetSignalLatency(std::int32_t samples) = 0;
};

// The automation gestures of parameters, by identifier.
class AAX_IAutomationDelegate {
 public:
  virtual ~AAX_IAutomationDelegate() = default;
  virtual AAX_Result TouchParameter(AAX_CParamID identifier) = 0;
  // Ends the gesture that TouchParameter began for the same identifier, so the two calls belong in
  // pairs.
  virtual AAX_Result ReleaseParameter(AAX_CParamID identifier) = 0;
};

// Positions in ticks, 960000 to the quarter note.
class AAX_ITransport {
 public:
  virtual ~AAX_ITransport() = default;
  virtual AAX_Result GetCurrentNativeSampleLocation(std::int64_t* location) const = 0;
  virtual AAX_Result GetCurrentTempo(double* tempo) const = 0;
  // At 960000 ticks to the quarter, a 4/4 bar spans 3840000 ticks and an eighth note 480000.
  virtual AAX_Result GetCurrentTickPosition(std::int64_t* ticks) const = 0;
  virtual AAX_Result GetCurrentMeter(std::int32_t* numerator, std::int32_t* denominator) const = 0;
  virtual AAX_Result GetCurrentLoopPosition(bool* looping, std::int64_t* startTick, std::int64_t* endTick) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
};

class AAX_IMIDINode {
 public:
  virtual ~AAX_IMIDINode() = default;
  virtual AAX_CMidiStream* GetNodeBuffer() = 0;
  virtual AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) = 0;
};

// The host's view that a GUI draws into.
class AAX_IViewContainer {
 public:
  virtual ~AAX_IViewContainer() = default;
  virtual std::int32_t GetType() = 0;
  // Untyped: what it points to depends on GetType, so read the two together.
  virtual void* GetPtr() = 0;
  virtual AAX_Result GetModifiers(std::uint32_t* modifiers) = 0;
  virtual AAX_Result SetViewSize(AAX_Point& size) = 0;
  virtual AAX_Result HandleParameterMouseDown(AAX_CParamID identifier, std::uint32_t modifiers) = 0;
  virtual AAX_Result HandleParameterMouseUp(AAX_CParamID identifier, std::uint32_t modifiers) = 0;
};
