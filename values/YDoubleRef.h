#pragma once

// Where a double value object keeps its number: in a variable of its owner, or in its own storage
// starting at value (target null, or pointing at the record's own value).
struct YDoubleRef {
  double value = 0.0;
  double* target = nullptr;
  // Becomes the value's changed flag.
  bool hasValue = false;

  // A number the value object keeps itself.
  static YDoubleRef Own(double start) { return YDoubleRef{start, nullptr, true}; }
  // A variable of the owner.
  static YDoubleRef Bound(double& variable, bool hasValue) { return YDoubleRef{variable, &variable, hasValue}; }

  bool DesignatesItself() const { return target == nullptr || target == &value; }
};
