#pragma once

#include <cstdint>
#include <memory>

struct ExpressionOperator;

// Where an expression reads its variables: entry k points at the current value of variable k of
// the name list the expression was parsed with. Read at every evaluation, so callers change a
// variable by writing its double; the array must hold an entry for every name of that list.
using YExpressionBindings = const double* const*;

// A node of a parsed expression. Trees are immutable after parsing; deleting a node deletes its
// children. Evaluation has no side effect except on the shared random state ("rand"), so a tree
// may be evaluated from any thread, on the audio thread too: it neither allocates nor locks.
class YExpressionNode {
 public:
  virtual ~YExpressionNode() = default;
  virtual double Evaluate(YExpressionBindings bindings) const = 0;

  // Operator levels below this node (0 for numbers and variables); parsing bounds it, so that
  // evaluating and deleting, which recurse, stay within a small stack.
  std::int32_t GetDepth() const { return depth; }

 protected:
  explicit YExpressionNode(std::int32_t depth) : depth(depth) {}

 private:
  std::int32_t depth;
};

// Number literals, named constants and unknown names (worth 0).
class YExpressionConstant final : public YExpressionNode {
 public:
  explicit YExpressionConstant(double value) : YExpressionNode(0), value(value) {}
  double Evaluate(YExpressionBindings) const override { return value; }

 private:
  double value;
};

class YExpressionVariable final : public YExpressionNode {
 public:
  explicit YExpressionVariable(std::int32_t index) : YExpressionNode(0), index(index) {}
  double Evaluate(YExpressionBindings bindings) const override { return *bindings[index]; }

 private:
  std::int32_t index;
};

using YExpressionNodePointer = std::unique_ptr<YExpressionNode>;

// Operator nodes evaluate their operands from the last to the first, and always all of them:
// "&&", "||" and the conditional evaluate both sides, which matters for "rand".
class YExpressionUnary final : public YExpressionNode {
 public:
  YExpressionUnary(const ExpressionOperator& row, YExpressionNodePointer operand);
  double Evaluate(YExpressionBindings bindings) const override;

 private:
  const ExpressionOperator& row;
  YExpressionNodePointer operand;
};

class YExpressionBinary final : public YExpressionNode {
 public:
  YExpressionBinary(const ExpressionOperator& row, YExpressionNodePointer first, YExpressionNodePointer second);
  double Evaluate(YExpressionBindings bindings) const override;

 private:
  const ExpressionOperator& row;
  YExpressionNodePointer first;
  YExpressionNodePointer second;
};

class YExpressionTernary final : public YExpressionNode {
 public:
  YExpressionTernary(const ExpressionOperator& row, YExpressionNodePointer first, YExpressionNodePointer second,
                     YExpressionNodePointer third);
  double Evaluate(YExpressionBindings bindings) const override;

 private:
  const ExpressionOperator& row;
  YExpressionNodePointer first;
  YExpressionNodePointer second;
  YExpressionNodePointer third;
};
