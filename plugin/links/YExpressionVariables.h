#pragma once

#include <cstdint>
#include <deque>

#include "foundation/containers/YArray.h"
#include "foundation/expressions/YExpressionNode.h"
#include "foundation/text/YStringList.h"

// The named variables a user expression may read, in the order they were added. The parser looks
// a name up among them in that order, folding case and accents, so the first of "p1" and "P1"
// wins. An expression reads each variable through its source pointer at every evaluation, so the
// caller changes a variable by writing its double.
//
// Values the table holds itself live in storage that never moves, so the pointers AddValue
// returns and the expressions compiled against the table stay valid while the table grows, until
// Clear. Only the array of source pointers moves (inline for 16, then 32-byte aligned heap blocks
// of powers of two), and evaluation reads it afresh each time.
class YExpressionVariables {
 public:
  YExpressionVariables() = default;
  YExpressionVariables(const YExpressionVariables&) = delete;
  YExpressionVariables& operator=(const YExpressionVariables&) = delete;

  // A variable read from the caller's double; returns source.
  const double* AddReference(const YString& name, const double* source);
  // A variable held by the table; returns where the caller sets it.
  double* AddValue(const YString& name, double initial);
  // Room for n variables before they are added; 0 on an empty table frees its storage.
  void Reserve(std::int32_t n);
  // Forgets every variable and frees the storage.
  void Clear();

  std::int32_t GetCount() const { return sources.GetCount(); }
  const YStringList& GetNames() const { return names; }
  // What an expression compiled against this table evaluates with.
  YExpressionBindings GetBindings() const { return sources.GetItems(); }
  double Evaluate(const YExpressionNode& expression) const { return expression.Evaluate(GetBindings()); }

 private:
  YArray<const double*, 16, YAlignedHeap> sources;
  YStringList names;
  std::deque<double> ownValues;
};
