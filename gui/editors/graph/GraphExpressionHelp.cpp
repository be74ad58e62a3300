/*
 * Holds two pieces of help about typed formulas: a constant text that describes the expression
 * language, and a function that builds the expression evaluator's own help. The function never
 * touches the constant. It asks the library globals for the text registered as "F_Expressions" and
 * puts a short introduction in front of it. The constant therefore reaches the built help only
 * through that registration, and another text registered under the same key would appear in its
 * place.
 */
#include "gui/editors/graph/GraphExpressionHelp.h"

#include "foundation/system/YLibraryGlobals.h"

// The operators, constants and functions are those the parser knows; a "<" is written as an
// entity, since help texts are mark-up.
const char kExpressionLanguageHelp[] =
    "<b>Operators</b>, from the tightest binding to the loosest: <value>-</value> (negation) and "
    "<value>!</value> (not); <value>^</value> (power) and <value>%</value> (remainder); <value>*</value> and "
    "<value>/</value>; <value>+</value> and <value>-</value>; the comparisons <value>==</value>, "
    "<value>!=</value>, <value>&lt;</value>, <value>&lt;=</value>, <value>&gt;</value> and <value>&gt;=</value>; "
    "<value>&amp;&amp;</value> (and), <value>||</value> (or) and <value>^^</value> (either, not both); and last "
    "<value>a ? b : c</value>, which gives b where a is true and c where it is not. Operators of one rank work "
    "from left to right, so 2^3^2 is 64. A minus sign at the start or after another operator negates only what "
    "follows it, so -x^2 is the square of -x: write -(x^2) for the other. A comparison gives 1 when it holds and "
    "0 when it does not, and any value but 0 counts as true; values closer than 0.0000000001 count as equal.<p>"
    "<b>Numbers and constants</b>: 0.5, 2.5e-3 and 1e+3 (an exponent takes its sign), <value>pi</value>, "
    "<value>e</value>, <value>ln2</value> and <value>sqrt2</value>.<p>"
    "<b>Functions</b>, their arguments in brackets: <value>sin</value>, <value>cos</value>, <value>tan</value>, "
    "<value>asin</value>, <value>acos</value>, <value>atan</value>, <value>sinh</value>, <value>cosh</value> and "
    "<value>tanh</value> (angles in radians); <value>exp</value>, <value>ln</value>, <value>log10</value> and "
    "<value>log(x, base)</value>; <value>sqrt</value>, <value>sqr</value> (the square), <value>abs</value>, "
    "<value>sgn</value> (the sign), <value>inv</value> (1/x), <value>floor</value>, <value>ceil</value> and "
    "<value>round</value>; <value>min(a, b)</value>, <value>max(a, b)</value> and <value>limit(x, low, "
    "high)</value>; <value>rand(x)</value>, a random number from 0 to x; <value>to01(x, low, high)</value> and "
    "<value>from01(x, low, high)</value> map a range to 0 ... 1 and back, <value>tom11</value> and "
    "<value>fromm11</value> to -1 ... 1 and back; <value>todb</value> and <value>fromdb</value> turn a gain "
    "into decibels and back; <value>f01</value> and <value>ffrom01</value> turn a frequency from 20 Hz to "
    "20 kHz into 0 ... 1 and back.<p>"
    "Spaces and the case of letters do not matter, and a name the evaluator does not know counts as 0. "
    "Divisors and the arguments of logarithms are kept 0.0000000001 away from zero and square roots of "
    "negative numbers give 0, so <example>x/0</example> and <example>ln(0)</example> still give numbers.";

// Put together anew on each call, so the result reflects what is registered at that moment; a
// string kept from an earlier call does not follow a later registration.
YString GraphExpressionHelp() {
  // The introduction ends with two paragraph marks, so the language text starts apart from the
  // example and needs no leading break of its own.
  YString help = YString::Literal(
      "<name>Expression evaluator</name> lets you generate points based on a mathematic formula. The only input "
      "variable is 'x', so as an example you may write 'ln(x^3 + 1) - sin(x*x)'.<p><p>");
  // This key is the only link to the language text: under a key with no text, the help would stop
  // after the introduction.
  help.Append(YLibraryGlobals::Get().GetText(YString::Literal("F_Expressions")));
  return help;
}
