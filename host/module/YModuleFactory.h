#pragma once

#include "foundation/text/YString.h"

class YModule;

// The product's module factory, defined once in each final library: a new, fully constructed
// module of the product's module class whose name is the name it is made under (the last release
// removes it by that name). YModuleGetOrCreate calls it under the registry lock.
YModule* CreateProductModule(const YString& name);
