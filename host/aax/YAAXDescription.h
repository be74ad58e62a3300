#pragma once

#include <cstdint>

#include "platform/aax/AAXDescription.h"
#include "platform/aax/AAXTypes.h"

// What the description reads of the product, from a temporary plug-in.
struct YAAXPluginInformation {
  std::int32_t inputBuses = 0;
  std::int32_t outputBuses = 0;
  std::int32_t minimumChannels = 0;
  std::int32_t maximumChannels = 0;
  bool midiInput = false;
  bool midiOutput = false;
};

// The identifiers the host keeps in its sessions.
constexpr AAX_CTypeID kAAXManufacturerID = AAXFourCharacters('T', 's', 'v', 'n');
constexpr AAX_CTypeID kAAXProductID = AAXFourCharacters('K', 'v', 'L', 'y');
constexpr std::int32_t kAAXSecondPluginID = 1041312535;

// The product's effect for the host's registration: -20004 when the collection gives no
// descriptor.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
// The effect's name, creation callbacks and one component for every channel layout of the
// product's channel range.
void YAAXDescribeEffect(AAX_IEffectDescriptor* descriptor);
// One channel layout: the algorithm's context fields, MIDI nodes, extra output stems and the
// identifying properties.
void YAAXDescribeComponent(AAX_IEffectDescriptor* descriptor, const YAAXPluginInformation& information,
                           std::int32_t inputs, std::int32_t outputs, std::int32_t typeIndex, bool ambisonic);
// The stem format of a channel count, plain or Ambisonic; AAX_eStemFormat_None when there is none.
AAX_EStemFormat YAAXStemFormat(std::int32_t channels, bool ambisonic);
