/*
 * Builds and evaluates the operator nodes: a constructor takes over its operands and records a
 * depth one above the deepest, and Evaluate recurses into the operands before calling the routine
 * of the table row.
 */
#include "foundation/expressions/YExpressionNode.h"

#include <algorithm>
#include <utility>

#include "foundation/expressions/ExpressionOperators.h"

// The base is initialised before the members, so the depth is read while the parameter still holds
// the operand. Operands must not be null.
YExpressionUnary::YExpressionUnary(const ExpressionOperator& row, YExpressionNodePointer operand)
    : YExpressionNode(operand->GetDepth() + 1), row(row), operand(std::move(operand)) {}

double YExpressionUnary::Evaluate(YExpressionBindings bindings) const { return row.unary(operand->Evaluate(bindings)); }

YExpressionBinary::YExpressionBinary(const ExpressionOperator& row, YExpressionNodePointer first,
                                     YExpressionNodePointer second)
    : YExpressionNode(std::max(first->GetDepth(), second->GetDepth()) + 1),
      row(row),
      first(std::move(first)),
      second(std::move(second)) {}

double YExpressionBinary::Evaluate(YExpressionBindings bindings) const {
  // Separate statements fix the order, which C++ leaves open for call arguments: in
  // rand(1)-rand(1) the right-hand call draws first.
  const double b = second->Evaluate(bindings);
  const double a = first->Evaluate(bindings);
  return row.binary(a, b);
}

YExpressionTernary::YExpressionTernary(const ExpressionOperator& row, YExpressionNodePointer first,
                                       YExpressionNodePointer second, YExpressionNodePointer third)
    : YExpressionNode(std::max({first->GetDepth(), second->GetDepth(), third->GetDepth()}) + 1),
      row(row),
      first(std::move(first)),
      second(std::move(second)),
      third(std::move(third)) {}

double YExpressionTernary::Evaluate(YExpressionBindings bindings) const {
  const double c = third->Evaluate(bindings);
  const double b = second->Evaluate(bindings);
  const double a = first->Evaluate(bindings);
  return row.ternary(a, b, c);
}
