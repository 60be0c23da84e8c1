// The session's pages: index.html and a page for every run.
#include "results/session_page.hpp"

#include <cmath>
#include <functional>

#include "engine/fit_measures.hpp"
#include "numbers/decimal_text.hpp"
#include "results/results_text.hpp"
#include "results/step_figures.hpp"

namespace regstep {
namespace {

// The head of every page, up to its title.
constexpr const char* kHeadStart =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>regstep results";

// The head after the title: the style and the page's heading.
constexpr const char* kHeadEnd =
    "</title>\n"
    "<style>\n"
    "body { font-family: sans-serif; margin: 1.5em; color: #202020; }\n"
    "h1 { font-size: 1.4em; }\n"
    "h2 { font-size: 1.15em; border-top: 1px solid #c0c0c0; padding-top: 0.8em; }\n"
    "h3 { font-size: 1em; margin-bottom: 0.3em; }\n"
    "table { border-collapse: collapse; margin-bottom: 0.8em; }\n"
    "caption { text-align: left; color: #505050; padding-bottom: 0.2em; }\n"
    "th, td { padding: 0.15em 0.7em; border-bottom: 1px solid #e0e0e0; }\n"
    "th { text-align: right; border-bottom: 1px solid #808080; }\n"
    "td { text-align: right; font-variant-numeric: tabular-nums; }\n"
    "th:first-child, td:first-child { text-align: left; }\n"
    "td.set, .text { text-align: left; }\n"
    "tr.missed td { background: #fff0d0; font-weight: bold; }\n"
    "img { max-width: 100%; height: auto; border: 1px solid #e0e0e0; }\n"
    "pre { font-family: monospace; font-size: 0.85em; background: #f6f6f6;\n"
    "      padding: 0.6em; overflow-x: auto; }\n"
    "@media print {\n"
    "  body { margin: 0; }\n"
    "  nav { display: none; }\n"
    "  table, img { break-inside: avoid; }\n"
    "  pre { white-space: pre-wrap; background: none; }\n"
    "}\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>regstep results</h1>\n";

// Closes the body and html elements that kHeadEnd and kHeadStart leave open, so whatever a page
// adds goes between kHeadEnd and this.
constexpr const char* kFoot = "</body>\n</html>\n";

// Both arguments go into the markup as they are; the callers pass file names built on RunStem,
// with fixed words or a run number as the text.
std::string Link(const std::string& file, const std::string& text) {
  return "<a href=\"" + file + "\">" + text + "</a>";
}

std::string Cell(double value) {
  return "<td>" + MarkupText(TableNumber(value)) + "</td>";
}

// A table of rows, one column for each heading whose figure some row has.
template <typename Row>
struct Column {
  // Put into the header cell as it is, without MarkupText.
  const char* heading;
  // Gives NaN for a row that lacks the figure; Table reads that to decide whether the column
  // appears.
  std::function<double(const Row&)> figure;
};

// Works in two passes: the first picks the columns worth showing, the second writes the rows with
// those columns alone, so header and cells stay in step. cls, caption, first and the headings
// enter the markup unchanged, while the row names go through MarkupText. With no rows, just the
// first column's heading is left.
template <typename Row>
std::string Table(const std::string& cls, const std::string& caption, const char* first,
                  const std::function<std::string(const Row&)>& name,
                  const std::vector<Column<Row>>& columns, const std::vector<Row>& rows) {
  // Points into the caller's columns, which must stay unchanged until the table is written.
  std::vector<const Column<Row>*> shown;
  for (const Column<Row>& c : columns) {
    for (const Row& row : rows) {
      // One finite figure keeps the column. An infinite figure counts as absent here, just as NaN
      // does.
      if (std::isfinite(c.figure(row))) {
        shown.push_back(&c);
        // Without this a column would be added once for each row that has its figure.
        break;
      }
    }
  }
  std::string html = "<table class=\"" + cls + "\">\n<caption>" + caption + "</caption>\n<tr><th>" +
                     first + "</th>";
  for (const auto* c : shown) html += std::string("<th>") + c->heading + "</th>";
  html += "</tr>\n";
  for (const Row& row : rows) {
    html += "<tr><td>" + MarkupText(name(row)) + "</td>";
    for (const auto* c : shown) html += Cell(c->figure(row));
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string EquationTable(const PageRun& run) {
  // PageRunOf leaves terms empty for such a run, so a sentence with the reason for the ending
  // takes the table's place.
  if (!run.finalKnown) {
    return "<p class=\"final\">No final equation: the run ended on " + run.endReason + ".</p>\n";
  }
  // The order here is the order on the page. When PageRunOf finds no matching step figures, every
  // vif stays NaN and the VIF column drops out, while the coefficients remain.
  const std::vector<Column<PageTerm>> columns = {
      {"Coefficient", [](const PageTerm& t) { return t.coefficient; }},
      {"Std. error", [](const PageTerm& t) { return t.standardError; }},
      {"t", [](const PageTerm& t) { return t.tValue; }},
      {"p-value", [](const PageTerm& t) { return t.pValue; }},
      {"95 % low", [](const PageTerm& t) { return t.low95; }},
      {"95 % high", [](const PageTerm& t) { return t.high95; }},
      {"VIF", [](const PageTerm& t) { return t.vif; }},
  };
  return "<h3>Final equation</h3>\n" +
         Table<PageTerm>(
             "final", "n = " + std::to_string(run.n) + ", " + run.endReason, "Term",
             [](const PageTerm& t) { return t.term; }, columns, run.terms);
}

std::string StepsTable(const PageRun& run) {
  if (run.steps.empty()) return "<p class=\"steps\">No step was reported.</p>\n";
  // The count of variables is an integer and so finite, which keeps that column in whenever there
  // are steps. The R squared, adjusted R squared and AIC columns disappear when no step has
  // figures.
  const std::vector<Column<PageStep>> columns = {
      {"Variables in", [](const PageStep& s) { return static_cast<double>(s.p); }},
      {"R squared", [](const PageStep& s) { return s.rSquared; }},
      {"Adjusted R squared", [](const PageStep& s) { return s.adjustedRSquared; }},
      {"AIC", [](const PageStep& s) { return s.aic; }},
      {"F to enter / remove", [](const PageStep& s) { return s.fToEnterRemove; }},
  };
  return "<h3>Steps</h3>\n" +
         Table<PageStep>(
             "steps", "+ entered, - removed", "Step",
             [](const PageStep& s) { return std::to_string(s.step) + ": " + s.change; }, columns,
             run.steps);
}

// The best subset of every size beside the stepping's last model of that
// size; a row where the stepping's model is not the best is marked, with
// the R squared it falls short by.
std::string SubsetsTable(const PageRun& run) {
  if (run.subsets.empty()) return "<p class=\"subsets\">No subset could be fitted.</p>\n";
  int missed = 0;
  bool proven = true;
  // The caption stands before the rows in the markup, so the counts it needs are gathered in a
  // pass of their own.
  for (const SubsetRow& row : run.subsets) {
    missed += row.missed() ? 1 : 0;
    proven = proven && row.proven;
  }
  std::string caption =
      missed == 0 ? std::string("at every size it reached, the stepping's model is the best")
                  : "marked: the " + std::to_string(missed) + (missed == 1 ? " size" : " sizes") +
                        " where the stepping's model is not the best";
  // A single unproven row is enough to add this note, whether or not a size was missed.
  if (!proven) caption += "; not proven where the search ran out of its budget";
  std::string html = "<h3>Best subset of every size</h3>\n<table class=\"subsets\">\n<caption>" +
                     caption +
                     "</caption>\n<tr><th>Size</th><th>Best subset</th><th>R squared</th>"
                     "<th>Adjusted R squared</th><th>Cp</th><th>BIC</th><th>Proven</th>"
                     "<th>Stepping's model</th><th>Its R squared</th><th>Short by</th></tr>\n";
  // Left-aligned through the style's td.set, and escaped here, so callers pass plain text.
  auto text = [](const std::string& t) { return "<td class=\"set\">" + MarkupText(t) + "</td>"; };
  for (const SubsetRow& row : run.subsets) {
    // Stands in for a figure the row lacks. Unlike Table, this table has ten fixed columns, so
    // each row must write ten cells even where it has nothing to show.
    const double none = NAN;
    html += row.missed() ? "<tr class=\"missed\">" : "<tr>";
    html += "<td>" + std::to_string(row.size) + "</td>";
    // A row without a found subset comes from SubsetRows, which inserts one for a size the
    // stepping reached but the search gave no subset for.
    html += text(row.found ? row.variables : "none passes the tolerance rule");
    html += Cell(row.found ? row.rSquared : none);
    html += Cell(row.found ? row.adjustedRSquared : none);
    html += Cell(row.found ? row.mallowsCp : none);
    html += Cell(row.found ? row.bic : none);
    html += text(row.proven ? "yes" : "no");
    html += text(row.stepwise ? row.stepwiseVariables : "");
    html += Cell(row.stepwise ? row.stepwiseRSquared : none);
    // With a best R squared of 0.84 and 0.81 for the stepping's model, the last cell shows 0.03.
    // missed() needs a gap above a small margin, so rounding differences between equally good
    // models are not shown as a shortfall.
    if (row.missed()) {
      html += Cell(row.rSquared - row.stepwiseRSquared);
    } else {
      // Explains a stepping's model outside the search's rule, whose R squared may even exceed the
      // best subset's. The cell is blank when the stepping has no model of this size or its model
      // passes the rule.
      html += text(row.stepwise && !row.stepwiseAdmitted ? "breaks the tolerance rule" : "");
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// The links to the run's CSV files and its picture.
std::string FileLinks(const PageRun& run) {
  // The names carry no directory, so the links work as long as the page lies in the same directory
  // as the run's files.
  const std::string stem = RunStem(run.number);
  std::string html = Link(stem + "-steps.csv", "steps") + " &middot; " +
                     Link(stem + "-coefficients.csv", "coefficients") + " &middot; " +
                     Link(stem + "-candidates.csv", "candidates");
  // The residuals file is the one link that depends on the run, so that the page does not point to
  // a file that was not written.
  if (run.residuals) html += " &middot; " + Link(stem + "-residuals.csv", "residuals");
  html += " &middot; " + Link(stem + "-subsets.csv", "best subsets");
  return html + " &middot; " + Link(stem + ".svg", "picture");
}

std::string RunSection(const PageRun& run) {
  const std::string stem = RunStem(run.number);
  const std::string title = MarkupText(UnicodeText(run.title));
  std::string html = "<section id=\"" + stem + "\">\n<h2>Run " + std::to_string(run.number) + ": " +
                     title + "</h2>\n";
  html += "<p>" + FileLinks(run) + "</p>\n";
  html += EquationTable(run);
  html += StepsTable(run);
  html += SubsetsTable(run);
  html += "<img src=\"" + stem + ".svg\" alt=\"Diagnostic plots and the fit by step of run " +
          std::to_string(run.number) + "\">\n";
  html += "<pre>";
  // The pre element keeps line breaks and spacing, so each report line needs just its newline to
  // look as printed.
  for (const std::string& line : run.reportLines) html += MarkupText(UnicodeText(line)) + "\n";
  html += "</pre>\n</section>\n";
  return html;
}

}  // namespace

// Flattens the run into plain values for the page. Figures that cannot be matched to the run keep
// the NaN defaults of PageTerm, PageStep and PageRun, which is how the tables learn to leave them
// out.
PageRun PageRunOf(const RunResults& run) {
  PageRun page;
  page.number = run.number;
  page.title = run.title;
  page.n = run.n;
  page.endReason = StepOutcomeText(run.end);
  page.residuals = run.residualTable;
  page.finalKnown = run.finalKnown;
  page.reportLines = run.reportLines;
  page.subsets = run.subsets;
  if (run.finalKnown) {
    // The final equation is the last reported step's, whose figures carry
    // the constant's standard error, the p-values and the VIFs.
    const StepFigures* figures = nullptr;
    // The last step's figures are used just when they describe the final equation. The emptiness
    // test must come first, since back() needs an element, and equal sizes make figures.back()
    // belong to steps.back(). SetOf turns the variables into bits, so 2 and 5 give 2 + 16 = 18 in
    // either order.
    if (!run.steps.empty() && run.steps.size() == run.figures.size() &&
        SetOf(run.steps.back().statistics) == SetOf(run.final)) {
      figures = &run.figures.back();
    }
    // The 0.975 quantile leaves 2.5 % in each tail, which makes the interval a two-sided 95 % one.
    // With df = 10, t is about 2.228, so a coefficient of 2 with standard error 0.5 has the t
    // value 4 and the interval 0.886 to 3.114.
    const double df = run.final.b, t = TQuantile(0.975, df);
    auto inference = [&](PageTerm& term) {
      // Written as a negated comparison so that NaN returns here as well as 0. The term then keeps
      // the figures it came with, and nothing is divided by zero.
      if (!(term.standardError > 0)) return;
      term.tValue = term.coefficient / term.standardError;
      term.pValue = TwoSidedTProbability(term.tValue, df);
      term.low95 = term.coefficient - t * term.standardError;
      term.high95 = term.coefficient + t * term.standardError;
    };
    PageTerm constant;
    constant.term = "(constant)";
    constant.coefficient = run.final.constantTerm;
    // Left NaN without figures, in which case inference gives the constant no t, p-value or
    // interval.
    if (figures) constant.standardError = figures->constantStandardError;
    inference(constant);
    page.terms.push_back(constant);
    if (figures) page.finalRSquared = figures->rSquared;
    for (int j = 0; j < run.final.p; ++j) {
      const CoefficientRow& c = run.final.inRegression[static_cast<size_t>(j)];
      PageTerm term;
      term.term = VariableLabel(run.names, c.variable);
      term.coefficient = c.coefficient;
      term.standardError = c.standardError;
      // Set before inference, which replaces it by coefficient / standardError when the standard
      // error is positive; otherwise this value stands.
      term.tValue = c.tValue;
      inference(term);
      // The j-th tolerance belongs to the j-th variable of the last step's inRegression, so this
      // index relies on run.final listing its variables in the same order. A tolerance of 0.25
      // gives a VIF of 4.
      if (figures) term.vif = 1 / figures->tolerance[static_cast<size_t>(j)];
      page.terms.push_back(term);
    }
  }
  for (const StepRecord& s : run.steps) {
    const StepStatistics& st = s.statistics;
    PageStep step;
    step.step = s.stepNumber;
    step.change = (s.lastAction != 0 ? "+" : "-") + VariableLabel(run.names, s.k);
    step.p = st.p;
    // The figures of the data as fitted, as the steps file has them.
    const size_t at = page.steps.size();
    // A step beyond the end of figures keeps NaN for these three, while its change, variable count
    // and F are still shown.
    if (at < run.figures.size()) {
      const StepFigures& f = run.figures[at];
      step.rSquared = f.rSquared;
      step.adjustedRSquared = f.adjustedRSquared;
      step.aic = f.aic;
    }
    // The sign is dropped because the change text already tells an entry from a removal.
    step.fToEnterRemove = std::fabs(s.stepF);
    page.steps.push_back(step);
  }
  return page;
}

std::string RunStem(int number) {
  std::string digits = std::to_string(number);
  // Pads to three digits: 7 gives "run-007", while 1000 stays "run-1000". The size test also keeps
  // the unsigned subtraction from wrapping for longer numbers.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "run-" + digits;
}

std::string RunPage(const PageRun& run) {
  // The parentheses form a std::string first; kHeadStart + ": run " alone would add two pointers
  // and not compile. The text continues the open title element, as in "regstep results: run 4".
  return kHeadStart + (": run " + std::to_string(run.number)) + kHeadEnd +
         "<nav><a href=\"index.html\">Every run of the session</a></nav>\n" + RunSection(run) +
         kFoot;
}

// Keeps the finished row and not the run, so the caller may discard the run afterwards. Rows stand
// in the order of the calls.
void SessionPageText::add(const PageRun& run) {
  ++runs_;
  const std::string stem = RunStem(run.number);
  // Takes finished markup, unlike the helper of the same name in SubsetsTable, because the cell of
  // file links holds tags that must not be escaped. Plain text is therefore passed through
  // MarkupText at the call.
  auto text = [](const std::string& t) { return "<td class=\"text\">" + t + "</td>"; };
  rows_ += "<tr><td>" + Link(stem + ".html", std::to_string(run.number)) + "</td>" +
           text(MarkupText(UnicodeText(run.title))) + "<td>" + std::to_string(run.n) + "</td>" +
           text(MarkupText(run.endReason)) + Cell(run.finalRSquared) + text(FileLinks(run)) +
           "</tr>\n";
}

// Leaves the collected rows untouched, so it can be called after each add to write the contents
// again with the runs so far.
std::string SessionPageText::text() const {
  std::string html = std::string(kHeadStart) + kHeadEnd;
  if (runs_ == 0) {
    html += "<p>No regression has run yet in this session.</p>\n";
  } else {
    html +=
        "<table class=\"runs\">\n<caption>every run of the session, each with a page of its "
        "own</caption>\n<tr><th>Run</th><th class=\"text\">Title</th><th>Observations</th>"
        "<th class=\"text\">Ended on</th><th>R squared</th><th class=\"text\">Files</th></tr>\n" +
        rows_ + "</table>\n";
  }
  return html + kFoot;
}

// Goes through SessionPageText so that a page built from a whole list is the same as one built run
// by run. An empty list gives the page saying that no regression has run.
std::string SessionPage(const std::vector<PageRun>& runs) {
  SessionPageText page;
  for (const PageRun& run : runs) page.add(run);
  return page.text();
}

}  // namespace regstep
