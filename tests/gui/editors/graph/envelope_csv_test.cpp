/*
 * Checks the two ways of filling an envelope in bulk, CSV text and a formula of x, first through
 * the functions themselves and then through the graph menu that offers them. The fixture supplies
 * a view whose envelope logs its change events, so the tests can tell one report for a whole batch
 * from one per point. The menu tests replace the file chooser, the message display and the running
 * of the formula window with lambdas, so nothing waits for a user. The last test follows the
 * formula help from a registered library text to the help window and the HTML page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/editors/graph/EnvelopeCsv.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/GraphExpression.h"
#include "gui/editors/graph/GraphExpressionHelp.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"
#include "gui/editors/graph/YGraphExpressionWindow.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "foundation/system/YLibraryGlobals.h"
#include "gui/controls/help/HelpWindowText.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/richtext/YRichText.h"
#include "gui/editors/help/HelpMarkupHTML.h"
#include "plugin/base/YParameterMenu.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/ParsedHTMLPage.h"
#include "tests/support/StringPrinting.h"
#include "foundation/text/UTF8Conversion.h"

// Points through CSV text and through formulas of x.
namespace envelope_csv_test {
namespace {

using GraphView = YGraphEditor::GraphView;

// A stream of the text that fails after its first part, as a disk that goes away.
struct FailingStream : YStream {
  explicit FailingStream(std::string text) : text(std::move(text)) {}
  // The first call hands out the text, cut to the caller's buffer, and the second raises. What did
  // not fit into that buffer is never delivered, so the text has to be short.
  std::int64_t Read(void* buffer, std::int64_t length) override {
    if (done) throw YException(YString::Literal("Could not read from file."));
    done = true;
    const auto n = std::min<std::int64_t>(length, std::int64_t(text.size()));
    std::memcpy(buffer, text.data(), std::size_t(n));
    return n;
  }
  std::string text;
  bool done = false;
};

class EnvelopeCsvTest : public EnvelopeViewTest {
 protected:
  std::int32_t Import(const std::string& text, bool replace = true) {
    YMemoryStream stream;
    stream.Attach(text.data(), std::int64_t(text.size()));
    return envelope_csv::Import(*view, stream, replace);
  }
  std::vector<std::pair<double, double>> Points() {
    std::vector<std::pair<double, double>> points;
    for (const YControlPoint* p : Envelope().Points) points.emplace_back(p->X, p->Y);
    return points;
  }
};

// An envelope without points gives empty text, not an empty line. The lower bound goes to -1 so
// that negative values are within range, and -1e-7 has to come out as zero without a minus sign.
TEST(EnvelopeCsvFormat, WritesSixDecimalsAndCrLf) {
  YEnvelope envelope;
  EXPECT_EQ(envelope_csv::Format(envelope), "");
  envelope.MinY = -1.0;
  envelope.AddPoint(0.275, 0.2);
  envelope.AddPoint(0.5, 1e-7);
  envelope.AddPoint(0.75, -0.5);
  envelope.AddPoint(1.0, -1e-7);
  EXPECT_EQ(envelope_csv::Format(envelope),
            "0.275000;0.200000\r\n0.500000;0.000000\r\n0.750000;-0.500000\r\n1.000000;0.000000\r\n");
}

TEST(EnvelopeCsvLine, TakesTheFirstSeparatorKindAndFiniteValues) {
  struct Case {
    const char* line;
    bool ok;
    double x, y;
  };
  // In "0,5;0,75" the semicolon separates, which leaves the commas as decimal marks; in "0.5,0.75"
  // the comma itself separates. A third field is ignored. Words read as 0, but nan, inf and the
  // overflowing 1e400 refuse the line. "2;-1" passes unchanged, as clamping is left to the import.
  for (const Case& c : {Case{"0,5;0,75", true, 0.5, 0.75}, Case{"0.5,0.75", true, 0.5, 0.75},
                        Case{"0.5\t0.75", true, 0.5, 0.75}, Case{"0.1;0.2;0.3", true, 0.1, 0.2},
                        Case{"x;y", true, 0.0, 0.0}, Case{"0.5", false, 0, 0}, Case{"", false, 0, 0},
                        Case{"nan;1", false, 0, 0}, Case{"inf;0", false, 0, 0}, Case{"1e400;2", false, 0, 0},
                        Case{"2;-1", true, 2.0, -1.0}}) {
    SCOPED_TRACE(c.line);
    // Start values that no row expects, so a line accepted without setting both results shows up.
    double x = -9, y = -9;
    EXPECT_EQ(envelope_csv::ParseLine(c.line, x, y), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(x, c.x);
      EXPECT_DOUBLE_EQ(y, c.y);
    }
  }
  double x = 0, y = 0;
  EXPECT_FALSE(envelope_csv::ParseLine(std::string(5000, '1') + ";1", x, y)) << "too long";
}

TEST_F(EnvelopeCsvTest, ImportsClampedSortedAndOnceReported) {
  Envelope().AddPoint(0.5, 0.5);
  // The text opens with a UTF-8 byte order mark, which must not spoil the 0.8 after it. The
  // literal is split there because "\xBF0" would take the 0 as another hex digit. "2;-1" is
  // clamped to (1, 0), "header line" has no separator and is skipped, "x;y" gives (0, 0), and the
  // last line counts without a line end: five points.
  EXPECT_EQ(Import("\xEF\xBB\xBF" "0.8;0.1\r\n2;-1\r\nheader line\r\nx;y\r\n0,5;0,75\n\n0.2\t0.3"), 5);
  EXPECT_EQ(Points(), (std::vector<std::pair<double, double>>{{0.0, 0.0}, {0.2, 0.3}, {0.5, 0.75}, {0.8, 0.1},
                                                               {1.0, 0.0}}));
  EXPECT_EQ(changes.count, 1);
  // Without replace the new point joins the five, even though one of them already sits at x 0.5.
  EXPECT_EQ(Import("0.5;0.25", false), 1) << "merged";
  EXPECT_EQ(Envelope().GetCount(), 6);
  EXPECT_EQ(Import(""), 0);
  EXPECT_EQ(Envelope().GetCount(), 0) << "replaced by nothing";
}

TEST_F(EnvelopeCsvTest, BadInputsAddNothingAndAreBounded) {
  const std::string huge(5 * 1024 * 1024, '7');
  // The three lines that are not finite and the line of over five million digits are dropped, and
  // reading picks up again at the next line end, so only the last line counts.
  EXPECT_EQ(Import("nan;1\ninf;0\n1e400;2\n" + huge + ";1\n0.5;0.5\n"), 1);
  std::string binary;
  // 37 is odd, so the bytes run through all 256 values, 16 times over, line ends, separators and
  // zeros among them. How many points result does not matter, only that they are finite.
  for (int i = 0; i < 4096; ++i) binary += char((i * 37) & 0xFF);
  Import(binary);
  for (const YControlPoint* p : Envelope().Points) EXPECT_TRUE(std::isfinite(p->X) && std::isfinite(p->Y));
  std::string many;
  many.reserve(10'000'000);
  for (int i = 0; i < 1'000'000; ++i) many += "0.5;0.5\n";
  view->MaxPoints = 1000;
  EXPECT_EQ(Import(many), 1000) << "stops at MaxPoints";
  EXPECT_EQ(Envelope().GetCount(), 1000);
  // At MaxPoints a merging import adds nothing and returns 0 without raising.
  EXPECT_EQ(Import("0.1;0.1\n", false), 0) << "full";
}

TEST_F(EnvelopeCsvTest, AFailureKeepsWhatWasReadAndStillReports) {
  // The third line has no line end when the stream fails, so it is dropped, although "0.5;0."
  // could be read as a point. At a regular end of the stream such a line does count.
  FailingStream stream("0.1;0.2\n0.3;0.4\n0.5;0.");
  changes.count = 0;
  try {
    envelope_csv::Import(*view, stream, true);
    ADD_FAILURE() << "no error";
  } catch (const YException& error) {
    EXPECT_EQ(Printable(error.GetMessage()), "Could not read from file.");
  }
  EXPECT_EQ(Envelope().GetCount(), 2) << "the cut line is not a point yet";
  EXPECT_EQ(changes.count, 1);
}

TEST_F(EnvelopeCsvTest, TheMenuExportsAndImportsThroughTheChosenFile) {
  TemporaryFolder folder;
  const YString path = folder.Path("points.csv");
  std::vector<std::string> windows;
  // The chooser stays set beyond this test and refers to its locals, so the previous one has to be
  // put back before they go.
  const YFileChoice::Chooser previous = YFileChoice::SetChooser([&](YControl*, const YFileChoice& choice, YString& chosen) {
    windows.push_back(Printable(choice.windowId) + " " + Printable(choice.title));
    chosen = path;
    return true;
  });
  Envelope().AddPoint(0.0, 0.25);
  Envelope().AddPoint(1.0, 0.75);
  std::vector<std::string> told;
  std::vector<std::int32_t> targets{0, 1};
  {
    YEnvelopeGraphMenu menu(*editor, *view, {10, 10}, targets, false);
    menu.ShowMessage = [&](const YString& text, bool error) { told.push_back((error ? "error " : "") + Printable(text)); };
    YControlEventArgs args;
    menu.OnExportCSV(args);
    EXPECT_EQ(folder.Read("points.csv"), "0.000000;0.250000\r\n1.000000;0.750000\r\n");
    folder.Write("points.csv", "0.1;0.2\n0.3;0.4\n0.6;0.8\n");
    menu.OnImportCSV(args);
    EXPECT_EQ(Envelope().GetCount(), 3);
    // The menu was opened on points 0 and 1; the import replaces these targets with the indices of
    // the three new points.
    EXPECT_EQ(menu.GetTargets(), (std::vector<std::int32_t>{0, 1, 2})) << "the imported points";
    // No item acts on a point the import deleted.
    menu.CarryOut(YEnvelopeGraphMenu::MenuResultClearPoints);
    // The points are gone by now, so this must cope with targets that no longer exist.
    menu.OnClearSmoothing(args);
    EXPECT_EQ(Envelope().GetCount(), 0);
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // end.
    folder.Write("points.csv", std::string("\x00\x01\x02", 3));
    menu.OnImportCSV(args);
  }
  YFileChoice::SetChooser(previous);
  // Export and import share one window id and differ in the title only.
  EXPECT_EQ(windows, (std::vector<std::string>{"ImportCSV Export a CSV file", "ImportCSV Import a CSV file",
                                               "ImportCSV Import a CSV file"}));
  // Both messages come from imports; the successful export shows none.
  EXPECT_EQ(told, (std::vector<std::string>{"3 points have been imported.", "0 points have been imported."}));
}

TEST_F(EnvelopeCsvTest, ExpressionsMakeCountPointsOverTheRange) {
  // The points are spread evenly with both ends included, so 16 points lie 1/15 apart: point 3 is
  // at x 0.2 with y 0.04.
  GenerateFromExpression(*view, YString::Literal("x^2"), 16);
  ASSERT_EQ(Envelope().GetCount(), 16);
  for (std::int32_t k = 0; k < 16; ++k) {
    EXPECT_NEAR(Envelope().GetPoint(k).X, k / 15.0, 1e-12);
    EXPECT_NEAR(Envelope().GetPoint(k).Y, (k / 15.0) * (k / 15.0), 1e-9);
  }
  EXPECT_EQ(changes.count, 1);
  // At x 1 the formula gives 2, which is cut to the envelope's upper bound of 1.
  GenerateFromExpression(*view, YString::Literal("2 * x"), 2);
  EXPECT_EQ(Points(), (std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, 1.0}})) << "clamped";
  // A count of 1 is raised to 2, so both ends get a point. The roots of -2 and -1 are not numbers
  // and become the lower bound.
  GenerateFromExpression(*view, YString::Literal("sqrt(x-2)"), 1);
  EXPECT_EQ(Points(), (std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, 0.0}})) << "not a number: min Y";
  // The count is capped at 256. The formula is 0/0 at the left end and infinite after it, yet the
  // stored values have to be finite.
  GenerateFromExpression(*view, YString::Literal("x/0"), 500);
  EXPECT_EQ(Envelope().GetCount(), 256);
  for (const YControlPoint* p : Envelope().Points) EXPECT_TRUE(std::isfinite(p->Y));
  const auto before = Points();
  const std::int32_t reported = changes.count;
  // The 300 nested brackets are balanced, so that formula is refused for its size or depth, not
  // for its grammar. A refused formula must leave the points as they were and fire no event.
  for (const std::string& bad : {std::string("sin("), std::string(300, '(') + "x" + std::string(300, ')'),
                                 std::string("x)"), std::string("")}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(GenerateFromExpression(*view, YString::FromLatin1(bad.c_str()), 16), YException);
  }
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(changes.count, reported);
}

TEST_F(EnvelopeCsvTest, TheExpressionWindowFollowsTheTypedText) {
  Envelope().AddPoint(0.5, 0.5);
  std::vector<std::int32_t> targets{0};
  YEnvelopeGraphMenu menu(*editor, *view, {10, 10}, targets, false);
  std::vector<std::size_t> counts;
  // Called from within OnExpressionEvaluator in place of showing the window, so the typing happens
  // while the menu still waits for it.
  menu.RunExpressionWindow = [&](YGraphExpressionWindow& window) {
    EXPECT_EQ(window.GetName(), YString::Literal("GraphExpression"));
    EXPECT_EQ(window.Count, 16);
    for (const char unit : std::string("x^2")) {
      YInputEvent typed = MakeInput(YInputEvent::kCharacter);
      typed.character = unit;
      typed.target = window.GetEditor();
      window.GetEditor()->DispatchEvent(&typed);
      // The queue is emptied after each character, so work posted by the edit is done before the
      // points are counted. On the way to "x^2" the text is also the incomplete "x^".
      DrainGuiQueue();
      counts.push_back(std::size_t(Envelope().GetCount()));
    }
    EXPECT_EQ(Printable(window.GetEditor()->GetText()), "x^2");
  };
  YControlEventArgs args;
  menu.OnExpressionEvaluator(args);
  EXPECT_EQ(counts.back(), 16u) << "generated while typing";
  ASSERT_EQ(Envelope().GetCount(), 16);
  for (std::int32_t k = 0; k < 16; ++k) {
    EXPECT_NEAR(Envelope().GetPoint(k).X, k / 15.0, 1e-9);
    EXPECT_NEAR(Envelope().GetPoint(k).Y, (k / 15.0) * (k / 15.0), 1e-9);
  }
  // The menu started with one target and now acts on the generated points.
  EXPECT_EQ(menu.GetTargets().size(), 16u);
}

// The expression evaluator's help, in the menu and on F1 in its window, ends with the language's
// help the library registers; the help window reads it and the help page shows its symbols.
TEST_F(EnvelopeCsvTest, TheExpressionHelpEndsWithTheRegisteredLanguageHelp) {
  const YString name = YString::Literal("F_Expressions");
  const auto buttonHelp = [&] {
    YEnvelopeGraphMenu menu(*editor, *view, {10, 10}, {}, false);
    YXMLItem node;
    menu.ExpressionButton->ExportHelp(node);
    return node.HasAttribute("info") ? node.GetAttribute().AsString() : YString();
  };
  // The registered text is global. It is emptied first to get the menu's own help alone, then set,
  // and the help has to be the one followed by the other. Each call of buttonHelp builds a new
  // menu, so it sees the text registered at that moment.
  YLibraryGlobals::Get().SetText(name, YString());
  const YString alone = buttonHelp();
  EXPECT_TRUE(Printable(alone).ends_with("'ln(x^3 + 1) - sin(x*x)'.<p><p>")) << Printable(alone);
  YLibraryGlobals::Get().SetText(name, YString::Literal(kExpressionLanguageHelp));
  YString whole = alone;
  whole.Append(YString::Literal(kExpressionLanguageHelp));
  EXPECT_EQ(buttonHelp(), whole);

  YEnvelopeGraphMenu menu(*editor, *view, {10, 10}, {}, false);
  YString windowHelp;
  YControl* helpOwner = nullptr;
  menu.RunExpressionWindow = [&](YGraphExpressionWindow& window) {
    // F1 over the formula's line.
    windowHelp = HelpWindowBody(*window.GetEditor(), helpOwner);
    // The help is asked of the edit line but belongs to the window around it.
    EXPECT_EQ(helpOwner, &window);
  };
  YControlEventArgs args;
  menu.OnExpressionEvaluator(args);
  EXPECT_NE(Printable(windowHelp).find(Printable(whole)), std::string::npos) << Printable(windowHelp);
  // Emptied again, so later tests do not find this help registered.
  YLibraryGlobals::Get().SetText(name, YString());

  // The help window's document takes it (a mark-up error would raise) ...
  YString markup = HelpTagSetPrelude();
  // The tag definitions have to come before the text that uses them.
  markup.Append(whole);
  YRichText document;
  EXPECT_NO_THROW(document.SetMarkup(markup));
  // ... and the page reads it without errors, the comparisons and the conditional as typed.
  const YBuffer utf8 = ConvertToUTF8(MakeHelpHTMLSafe(ConvertHelpMarkupToHTML(whole)), false);
  const ParsedHTMLPage page(
      FramedHTMLPage(std::string(reinterpret_cast<const char*>(utf8.GetData()), std::size_t(utf8.GetSize()))));
  EXPECT_EQ(page.Errors(), std::vector<std::string>{});
  const std::vector<std::string> values = page.Select("//span[@class='value']");
  // Several of these symbols contain characters that HTML reserves, so they come back whole only
  // if the conversion escaped them.
  for (const char* symbol : {"<", "<=", ">=", "&&", "||", "a ? b : c", "limit(x, low, high)", "sqrt2"})
    EXPECT_NE(std::find(values.begin(), values.end(), symbol), values.end()) << symbol;
}

}  // namespace
}  // namespace envelope_csv_test
