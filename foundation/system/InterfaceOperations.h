#pragma once

// An interface whose operations many implementations override lists them once, as a macro that
// calls OPERATION(result, name, parameters) for each (parameters in parentheses, with a trailing
// const where the operation has one). The interface expands the list with Y_PURE, each
// implementation with Y_OVERRIDE, so a signature changes in one place. An operation whose body the
// interface gives for all is listed through a second argument: Y_SHARED in the interface,
// Y_INHERITED (nothing) in the implementations.
#define Y_PURE(result, name, parameters) virtual result name parameters = 0;
#define Y_OVERRIDE(result, name, parameters) result name parameters override;
#define Y_SHARED(result, name, parameters) virtual result name parameters;
#define Y_INHERITED(result, name, parameters)
