/*
 * Fills in a module descriptor, letting a missing name fall back on a shorter one.
 */
#include "plugin/container/YModuleDescriptor.h"

#include <utility>

// The identifier falls back on the member fullName, since the argument may be empty; this needs
// fullName declared before identifier in the class.
YModuleDescriptor::YModuleDescriptor(const YString& shortName, const YString& fullName, const YString& identifier,
                                     const YString& category, Factory factory, const YString& extraText,
                                     std::int32_t inputCount, std::int32_t outputCount, std::int32_t midiInputDefault)
    : shortName(shortName),
      fullName(fullName.IsEmpty() ? shortName : fullName),
      identifier(identifier.IsEmpty() ? this->fullName : identifier),
      category(category),
      extraText(extraText),
      inputCount(inputCount),
      outputCount(outputCount),
      midiInputDefault(midiInputDefault),
      factory(std::move(factory)) {}
