/*
 * Turns expression text into a node tree in one pass, using two stacks per parenthesis level:
 * finished subtrees, and table rows still waiting for operands. ParseLevel reads token by token; a
 * value is pushed as a subtree, while an operator first completes waiting operators that bind at
 * least as tightly. Parentheses and function arguments call ParseLevel again with the same
 * position variable, so the outer level resumes where the inner one stopped. A level succeeds only
 * if exactly one subtree remains at its end.
 */
#include "foundation/expressions/ParseExpression.h"

#include <algorithm>
#include <iterator>

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/containers/YPointerArray.h"
#include "foundation/expressions/ExpressionOperators.h"
#include "foundation/system/YException.h"
#include "foundation/text/AsciiUnits.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"

namespace {

using OperandStack = YOwnedPointerArray<YExpressionNode>;
// Operators waiting for their operands are kept as table rows; their nodes are made when the
// operands are there.
using OperatorStack = YPointerArray<const ExpressionOperator>;

// Above the highest precedence in the table (100), so the reduction at the end of a level holds
// back no operator.
constexpr std::int32_t kLoosestPrecedence = 65535;

struct NamedConstant {
  const char* name;
  double value;
};
// Looked up before the operator table and the variables, so a variable called "e" or "pi" is never
// reached.
constexpr NamedConstant kConstants[] = {
    {"pi", 3.141592653589793}, {"e", 2.718281828459045}, {"ln2", 0.6931471805599453}, {"sqrt2", 1.4142135623730951}};

// A symbol token such as "<=" or "&&" runs up to one of these, so "*-" and "==!" give two tokens.
bool EndsSymbol(char16_t unit) { return IsAsciiLetter(unit) || IsAsciiDigit(unit) || unit == u'!' || unit == u'(' || unit == u'-' || unit == u','; }

// Whole names, case and accents ignored; the lengths are compared first because the folding
// comparison stops at a unit 0.
bool SameName(const YString& token, const YString& name) {
  return token.GetLength() == name.GetLength() && token.CompareNoCase(name) == 0;
}

// Keeps references to the text and the names, so both must outlive it. It has no changing state:
// progress lives in the position and in the stacks of each level.
class Parser {
 public:
  Parser(const YString& text, const YStringList& variables) : text(text), variables(variables), length(text.GetLength()) {}

  // One level: up to the end of the text or just past a ')' or ','.
  YExpressionNodePointer ParseLevel(std::int32_t& position, std::int32_t nesting);

 private:
  [[noreturn]] void Fail(const char* message) const { throw YException(StartFormat(YString::Literal(message)).ArgString(text)); }
  // The unit at index, or 0 at and after the end.
  char16_t At(std::int32_t index) const { return index < length ? text[index] : u'\0'; }

  void Push(OperandStack& operands, YExpressionNodePointer node) const;
  YExpressionNodePointer ReadNumber(std::int32_t& position) const;
  const ExpressionOperator* FindOperator(const YString& token, bool prefixAllowed) const;
  YExpressionNodePointer NameValue(const YString& token) const;
  void ReduceOperators(OperandStack& operands, OperatorStack& operators, bool partial, std::int32_t limit) const;

  const YString& text;
  const YStringList& variables;
  const std::int32_t length;
};

// Subtrees reach the operand stack through here, which makes this the one place that bounds tree
// depth. Chains count as well as parentheses: each "+" of 1+1+1 puts the previous sum one level
// lower, so 256 of them pass and 257 fail.
void Parser::Push(OperandStack& operands, YExpressionNodePointer node) const {
  if (node->GetDepth() > kMaxExpressionNesting) Fail("Expression '{0}' is too deeply nested.");
  // Released only after Append returns, so that the node still has an owner if Append throws.
  operands.Append(node.get());
  node.release();
}

YExpressionNodePointer Parser::ReadNumber(std::int32_t& position) const {
  const std::int32_t start = position;
  // ParseLevel lets a '-' through only when a digit follows.
  if (At(position) == u'-') ++position;
  while (IsAsciiDigit(At(position)) || At(position) == u'.') ++position;
  // An e directly after the digits is taken as an exponent, never as the constant: 1.5e+3 reads
  // 1500, while 2e raises.
  if (At(position) == u'e' || At(position) == u'E') {
    ++position;
    if (At(position) != u'+' && At(position) != u'-') throw YException("Invalid floating point number.");
    ++position;
    while (IsAsciiDigit(At(position))) ++position;
  }
  // The conversion stops where the number does: '1.2.3' reads 1.2.
  return std::make_unique<YExpressionConstant>(StringToDouble(text.Mid(start, position - start)));
}

const ExpressionOperator* Parser::FindOperator(const YString& token, bool prefixAllowed) const {
  for (const ExpressionOperator& row : ExpressionOperators) {
    // The prefix rows come first; after an operand, "-" goes on to find the subtraction.
    const bool prefix = row.arity == 1 && !row.isFunction;
    if (prefix && !prefixAllowed) continue;
    if (SameName(token, YString::Literal(row.name))) return &row;
  }
  return nullptr;
}

YExpressionNodePointer Parser::NameValue(const YString& token) const {
  // The first match wins when names repeat. The node stores the index rather than a value, so one
  // tree serves changing bindings.
  for (std::int32_t k = 0; k < variables.GetCount(); ++k) {
    if (SameName(token, variables[k])) return std::make_unique<YExpressionVariable>(k);
  }
  return std::make_unique<YExpressionConstant>(0.0);
}

// Builds nodes from the top of the operator stack while the rows bind at least as tightly as
// limit. Including equal precedence is what groups from the left: the second "-" of 8-3-2 finds
// the first at 40, builds 8-3, and the result is 3. In 1+2*3 the "*" (30) leaves the "+" (40)
// waiting. With partial set more text may follow; without it a missing operand is an error, as in
// "2*".
void Parser::ReduceOperators(OperandStack& operands, OperatorStack& operators, bool partial, std::int32_t limit) const {
  while (!operators.IsEmpty()) {
    // Refers to the table row, not to the stack slot, so it stays valid for the node after the
    // slot is removed.
    const ExpressionOperator& row = *operators[operators.GetCount() - 1];
    if (row.precedence > limit) return;
    const std::int32_t count = operands.GetCount();
    if (count < row.arity) {
      // A prefix operator still waits for its operand.
      if (partial && row.arity < 2) return;
      throw YException(StartFormat("Not enough arguments for '{0}' in '{1}'.").ArgString(YString::Literal(row.name)).ArgString(text));
    }
    // The deepest of the operands taken is the first.
    YExpressionNodePointer children[3];
    for (std::int32_t i = 0; i < row.arity; ++i) {
      const std::int32_t index = count - row.arity + i;
      children[i].reset(operands[index]);
      // Clearing the slot leaves children as the sole owner, so an exception further on cannot
      // delete the node twice.
      operands[index] = nullptr;
    }
    operands.SetCount(count - row.arity, true);
    YExpressionNodePointer node;
    // Arity is 1, 2 or 3 here, because "?" with arity 0 is never put on the operator stack.
    if (row.arity == 1) {
      node = std::make_unique<YExpressionUnary>(row, std::move(children[0]));
    } else if (row.arity == 2) {
      node = std::make_unique<YExpressionBinary>(row, std::move(children[0]), std::move(children[1]));
    } else {
      node = std::make_unique<YExpressionTernary>(row, std::move(children[0]), std::move(children[1]), std::move(children[2]));
    }
    operators.RemoveAt(operators.GetCount() - 1, false);
    Push(operands, std::move(node));
  }
}

YExpressionNodePointer Parser::ParseLevel(std::int32_t& position, std::int32_t nesting) {
  // Needed beside the depth test in Push: a run of '(' recurses without making any node.
  if (nesting > kMaxExpressionNesting) Fail("Expression '{0}' is too deeply nested.");
  OperandStack operands;
  OperatorStack operators;
  // Separates a sign from a subtraction: at the '-' of 2-3 it is false, at that of 2*-3 it is
  // true.
  bool operatorJustRead = false;
  while (position < length) {
    const char16_t unit = text[position];
    if (unit == u'(') {
      ++position;
      // No multiplication is implied: 2(3) leaves two operands and fails the count test at the
      // end.
      Push(operands, ParseLevel(position, nesting + 1));
      operatorJustRead = false;
      continue;
    }
    if (unit == u')' || unit == u',') {
      // Steps past the delimiter so that the calling level, or the caller's next parse, starts
      // behind it.
      ++position;
      break;
    }
    // A '-' right after an operator belongs to the number: 2*-2^2 squares -2.
    if (IsAsciiDigit(unit) || (unit == u'-' && operatorJustRead && IsAsciiDigit(At(position + 1)))) {
      Push(operands, ReadNumber(position));
      operatorJustRead = false;
      continue;
    }
    // Takes one unit unconditionally, so each pass advances even on a unit that would itself end a
    // symbol.
    const std::int32_t start = position++;
    if (IsAsciiLetter(unit)) {
      while (IsAsciiLetter(At(position)) || IsAsciiDigit(At(position))) ++position;
    } else {
      while (position < length && !EndsSymbol(text[position])) ++position;
    }
    const YString token = text.Mid(start, position - start);
    if (IsAsciiLetter(unit)) {
      const auto constant = std::find_if(std::begin(kConstants), std::end(kConstants),
                                         [&token](const NamedConstant& c) { return SameName(token, YString::Literal(c.name)); });
      if (constant != std::end(kConstants)) {
        Push(operands, std::make_unique<YExpressionConstant>(constant->value));
        operatorJustRead = false;
        continue;
      }
    }
    const ExpressionOperator* row = FindOperator(token, operands.IsEmpty() || operatorJustRead);
    if (row == nullptr) {
      Push(operands, NameValue(token));
      operatorJustRead = false;
      continue;
    }
    ReduceOperators(operands, operators, true, row->precedence);
    // "?" has done its work by completing the condition, which stays on the operand stack. For
    // 1?2:3 the ":" then finds 1, 2 and 3 there and yields 2. A later "?" completes a waiting ":"
    // first, so 1?0:1?2:3 means (1?0:1)?2:3 and gives 3.
    if (row->arity > 0) operators.Append(row);
    operatorJustRead = true;
    if (row->isFunction) {
      if (At(position) != u'(') Fail("Invalid function in '{0}'.");
      ++position;
      // Each argument is parsed with fresh stacks and consumes its own ',' or ')'. In max(1) the
      // first argument takes the ')', so the second finds no text and raises the "is empty" error.
      for (std::int32_t i = 0; i < row->arity; ++i) Push(operands, ParseLevel(position, nesting + 1));
      operatorJustRead = false;
    }
  }
  ReduceOperators(operands, operators, false, kLoosestPrecedence);
  if (operands.IsEmpty()) Fail("Expression '{0}' is empty.");
  if (operands.GetCount() > 1) Fail("Expression '{0}' could not be completely parsed.");
  YExpressionNodePointer result(operands[0]);
  // The stack gives up the tree, otherwise its destructor would delete what is being returned.
  operands[0] = nullptr;
  return result;
}

}  // namespace

YExpressionNodePointer ParseExpression(const YString& text, const YStringList& variables, std::int32_t& position) {
  // A negative start would index before the text; one at or past the end reads nothing and raises
  // the "is empty" error.
  if (position < 0) position = 0;
  Parser parser(text, variables);
  return parser.ParseLevel(position, 0);
}
