#include "plugin/container/YModuleDescriptor.h"

#include <utility>

YModuleDescriptor::YModuleDescriptor(const YString& shortName, const YString& fullName, const YString& identifier,
                                     const YString& category, Factory factory, const YString& extraText,
                                     std::int32_t value1, std::int32_t value2, std::int32_t value3)
    : shortName(shortName),
      fullName(fullName.IsEmpty() ? shortName : fullName),
      identifier(identifier.IsEmpty() ? this->fullName : identifier),
      category(category),
      extraText(extraText),
      values{value1, value2, value3},
      factory(std::move(factory)) {}
