#include "plugin/links/YExpressionVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/links/CompileExpression.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

double Evaluate(const char* text, const YExpressionVariables& variables) {
  const YExpressionNodePointer expression = CompileExpression(YString::FromLatin1(text), variables);
  return variables.Evaluate(*expression);
}

TEST(ExpressionVariables, WhiteSpaceAnywhereIsRemoved) {
  YExpressionVariables variables;
  double x = 3.0;
  variables.AddReference(YString("x"), &x);
  for (const char* text : {"x*2", " x * 2 ", "x\t*\n2", "x\r\n*2 "}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Evaluate(text, variables), 6.0);
  }
}

TEST(ExpressionVariables, TextLeftAfterTheExpressionIsRefused) {
  YExpressionVariables variables;
  double x = 0.0;
  variables.AddReference(YString("x"), &x);
  struct Row {
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {"x*2)", "Expression 'x*2)' terminated before ending."},
      {"x * 2 )", "Expression 'x*2)' terminated before ending."},
      {"x)*2", "Expression 'x)*2' terminated before ending."},
      {"x,1", "Expression 'x,1' terminated before ending."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ExpectYException([&] { CompileExpression(YString::FromLatin1(row.text), variables); }, row.message, 0);
  }
  // Brackets that close what they opened are complete.
  EXPECT_EQ(Evaluate("(x+1)*(2)", variables), 2.0);
  EXPECT_EQ(Evaluate("max(x,1)", variables), 1.0);
}

TEST(ExpressionVariables, ParserErrorsPassThrough) {
  YExpressionVariables variables;
  ExpectYException([&] { CompileExpression(YString("sin + 1"), variables); }, "Invalid function in 'sin+1'.",
                   0);
  std::string deep(300, '(');
  deep += "1" + std::string(300, ')');
  ExpectYException([&] { CompileExpression(YString::FromLatin1(deep.c_str()), variables); },
                   ("Expression '" + deep + "' is too deeply nested.").c_str(), 0);
}

TEST(ExpressionVariables, OwnValuesAreSetThroughTheirPointer) {
  YExpressionVariables variables;
  double* rate = variables.AddValue(YString("SR"), 0.0);
  const YExpressionNodePointer half = CompileExpression(YString("SR/2"), variables);
  *rate = 48000.0;
  EXPECT_EQ(variables.Evaluate(*half), 24000.0);
  EXPECT_EQ(Evaluate("sr/2", variables), 24000.0);
}

TEST(ExpressionVariables, TheFirstOfTwoEqualNamesWins) {
  YExpressionVariables variables;
  double first = 1.0;
  double second = 2.0;
  variables.AddReference(YString("p1"), &first);
  variables.AddReference(YString("P1"), &second);
  EXPECT_EQ(Evaluate("P1", variables), 1.0);
  EXPECT_EQ(Evaluate("p1", variables), 1.0);
}

// Under AddressSanitizer: the table grows from its inline room to a heap block and to a larger
// one while expressions compiled earlier and pointers AddValue returned stay in use.
TEST(ExpressionVariables, GrowingKeepsOwnValuesAndEarlierExpressionsValid) {
  YExpressionVariables variables;
  std::vector<double*> values;
  values.push_back(variables.AddValue(YString("v0"), 0.0));
  const YExpressionNodePointer early = CompileExpression(YString("v0*10"), variables);
  for (int i = 1; i < 70; ++i) {
    values.push_back(variables.AddValue(YString::FromLatin1(("v" + std::to_string(i)).c_str()), i));
    if (i == 16) {
      EXPECT_GT(variables.GetCount(), 16);
    }
  }
  *values[0] = 4.0;
  *values[69] = 5.0;
  *values[16] = 6.0;
  EXPECT_EQ(variables.Evaluate(*early), 40.0);
  EXPECT_EQ(Evaluate("v69+v16+v17", variables), 5.0 + 6.0 + 17.0);

  // Reserved room, then more values, then a clear.
  variables.Reserve(200);
  variables.AddValue(YString("late"), 9.0);
  EXPECT_EQ(Evaluate("late+v0", variables), 13.0);
  variables.Clear();
  EXPECT_EQ(variables.GetCount(), 0);
  EXPECT_EQ(variables.GetNames().GetCount(), 0);
}

TEST(ExpressionVariables, SeventeenReferencesAfterTheMoveToTheHeap) {
  YExpressionVariables variables;
  double sources[17];
  for (int i = 0; i < 17; ++i) {
    sources[i] = i * 1.5;
    variables.AddReference(YString::FromLatin1(("r" + std::to_string(i)).c_str()), &sources[i]);
  }
  EXPECT_EQ(Evaluate("r16", variables), 24.0);
  sources[16] = 2.0;
  EXPECT_EQ(Evaluate("r16*r1", variables), 3.0);
}

}  // namespace
