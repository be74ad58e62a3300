#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/aax/AAXTypes.h"

// How a parameter's normalised value maps to its real value.
class AAX_ITaperDelegate {
 public:
  virtual ~AAX_ITaperDelegate() = default;
  virtual double NormalizedToReal(double normalized) const = 0;
};

class AAX_CLinearTaperDelegate final : public AAX_ITaperDelegate {
 public:
  AAX_CLinearTaperDelegate(double minimum, double maximum) : minimum(minimum), maximum(maximum) {}
  double NormalizedToReal(double normalized) const override { return minimum + normalized * (maximum - minimum); }

 private:
  double minimum;
  double maximum;
};

class AAX_CBinaryTaperDelegate final : public AAX_ITaperDelegate {
 public:
  double NormalizedToReal(double normalized) const override { return normalized >= 0.5 ? 1.0 : 0.0; }
};

// How a parameter's value reads as text.
class AAX_IDisplayDelegate {
 public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual std::string ValueToString(double real) const = 0;
};

class AAX_CNumberDisplayDelegate final : public AAX_IDisplayDelegate {
 public:
  explicit AAX_CNumberDisplayDelegate(std::int32_t precision) : precision(precision) {}
  std::string ValueToString(double real) const override;

 private:
  std::int32_t precision;
};

class AAX_CBinaryDisplayDelegate final : public AAX_IDisplayDelegate {
 public:
  AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText) : falseText(falseText), trueText(trueText) {}
  std::string ValueToString(double real) const override { return real >= 0.5 ? trueText : falseText; }

 private:
  std::string falseText;
  std::string trueText;
};

// One parameter as the host sees it: identifier, name, normalised value and default, steps and type.
class AAX_CParameter {
 public:
  AAX_CParameter(AAX_CParamID identifier, const char* name, double normalizedDefault,
                 std::unique_ptr<AAX_ITaperDelegate> taper, std::unique_ptr<AAX_IDisplayDelegate> display,
                 bool automatable);

  const char* Identifier() const { return identifier.c_str(); }
  const char* Name() const { return name.c_str(); }
  bool Automatable() const { return automatable; }
  double GetNormalizedDefaultValue() const { return normalizedDefault; }
  double GetNormalizedValue() const { return normalizedValue; }
  // Values outside [0, 1] are limited.
  void SetNormalizedValue(double value);
  void SetValueWithFloat(float value) { SetNormalizedValue(value); }
  // 0 until set: a continuous parameter keeps the host's own step count.
  void SetNumberOfSteps(std::uint32_t steps) { stepCount = steps; }
  std::uint32_t GetNumberOfSteps() const { return stepCount; }
  void SetType(AAX_EParameterType kind) { type = kind; }
  AAX_EParameterType GetType() const { return type; }
  std::string GetValueString() const { return display->ValueToString(taper->NormalizedToReal(normalizedValue)); }

 private:
  std::string identifier;
  std::string name;
  double normalizedDefault;
  double normalizedValue;
  std::unique_ptr<AAX_ITaperDelegate> taper;
  std::unique_ptr<AAX_IDisplayDelegate> display;
  bool automatable;
  std::uint32_t stepCount = 0;
  AAX_EParameterType type = AAX_eParameterType_Continuous;
};

// The parameters of an effect, in the order they were added; it owns them.
class AAX_CParameterManager {
 public:
  void AddParameter(AAX_CParameter* parameter) { parameters.emplace_back(parameter); }
  AAX_CParameter* GetParameterByID(AAX_CParamID identifier) const;
  std::int32_t NumParameters() const { return static_cast<std::int32_t>(parameters.size()); }
  AAX_CParameter* GetParameter(std::int32_t index) const;

 private:
  std::vector<std::unique_ptr<AAX_CParameter>> parameters;
};

// Which parameters the host delivers into which algorithm context field.
class AAX_CPacketDispatcher {
 public:
  struct Packet {
    std::string identifier;
    AAX_CFieldIndex field;
  };
  // The dispatcher's own handler: the parameter's value as one 4-byte packet.
  AAX_Result RegisterPacket(AAX_CParamID identifier, AAX_CFieldIndex field);
  const std::vector<Packet>& GetPackets() const { return packets; }

 private:
  std::vector<Packet> packets;
};
