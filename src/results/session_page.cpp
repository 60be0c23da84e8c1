// The session's index.html.
#include "results/session_page.hpp"

#include <cmath>

#include "numbers/number_text.hpp"
#include "results/results_text.hpp"

namespace regstep {
namespace {

constexpr const char* kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>regstep results</title>\n"
    "<style>\n"
    "body { font-family: sans-serif; margin: 1.5em; color: #202020; }\n"
    "h1 { font-size: 1.4em; }\n"
    "h2 { font-size: 1.15em; border-top: 1px solid #c0c0c0; padding-top: 0.8em; }\n"
    "img { max-width: 100%; height: auto; border: 1px solid #e0e0e0; }\n"
    "pre { font-family: monospace; font-size: 0.85em; background: #f6f6f6;\n"
    "      padding: 0.6em; overflow-x: auto; }\n"
    "table.subsets { border-collapse: collapse; font-size: 0.9em; }\n"
    "table.subsets th, table.subsets td { padding: 0.15em 0.6em;\n"
    "      border-bottom: 1px solid #e0e0e0; text-align: right; }\n"
    "table.subsets td.set { text-align: left; }\n"
    "tr.missed td { background: #fff0d0; font-weight: bold; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>regstep results</h1>\n";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Link(const std::string& file, const char* text) {
  return "<a href=\"" + file + "\">" + text + "</a>";
}

// R^2 and the like in six decimals; a small difference in the report's
// scientific form, so that it does not read as 0.
std::string Figure(double value) {
  if (!std::isfinite(value)) return "";
  if (value != 0 && std::fabs(value) < 1e-4) return Trimmed(FormatScientific(value, 12));
  return FormatFixed(value, 1, 6);
}

std::string Cell(const std::string& text, const char* kind = nullptr) {
  return std::string(kind ? "<td class=\"" + std::string(kind) + "\">" : "<td>") + text + "</td>";
}

// The best subset of every size beside the stepping's last model of that
// size; a row where the stepping's model is not the best is marked, with
// the R^2 it falls short by.
std::string SubsetsTable(const PageRun& run) {
  std::string html = "<h3>Best subset of every size</h3>\n";
  if (run.subsets.empty()) {
    return html + "<p>No subset could be fitted.</p>\n";
  }
  int missed = 0;
  for (const SubsetRow& row : run.subsets) missed += row.missed() ? 1 : 0;
  html += missed == 0 ? std::string(
                            "<p>At every size it passed through, the stepping's model "
                            "is the best subset or ties with it.</p>\n")
                      : "<p>At " + std::to_string(missed) + (missed == 1 ? " size" : " sizes") +
                            " the stepping's model is not the best subset (marked).</p>\n";
  html +=
      "<table class=\"subsets\">\n<tr><th>Size</th><th>Best subset</th><th>R&sup2;</th>"
      "<th>Adjusted R&sup2;</th><th>C<sub>p</sub></th><th>BIC</th><th>Proven</th>"
      "<th>Stepping's model</th><th>Its R&sup2;</th><th>Short by</th></tr>\n";
  for (const SubsetRow& row : run.subsets) {
    html += row.missed() ? "<tr class=\"missed\">" : "<tr>";
    html += Cell(std::to_string(row.size));
    html += Cell(row.found ? row.variables : "none passes the tolerance rule", "set");
    html += Cell(row.found ? Figure(row.rSquared) : "");
    html += Cell(row.found ? Figure(row.adjustedRSquared) : "");
    html += Cell(row.found ? Figure(row.mallowsCp) : "");
    html += Cell(row.found ? Figure(row.bic) : "");
    html += Cell(row.proven ? "yes" : "no");
    html += Cell(row.stepwise ? row.stepwiseVariables : "", "set");
    html += Cell(row.stepwise ? Figure(row.stepwiseRSquared) : "");
    std::string note;
    if (row.missed()) {
      note = Figure(row.rSquared - row.stepwiseRSquared);
    } else if (row.stepwise && !row.stepwiseAdmitted) {
      note = "breaks the tolerance rule";
    }
    html += Cell(note);
    html += "</tr>\n";
  }
  html += "</table>\n";
  return html;
}

std::string RunSection(const PageRun& run) {
  const std::string stem = RunStem(run.number);
  const std::string title = MarkupText(PrintableText(run.title));
  std::string html = "<section id=\"" + stem + "\">\n<h2>Run " + std::to_string(run.number) + ": " +
                     title + "</h2>\n";
  html += "<p>" + Link(stem + "-steps.csv", "steps") + " &middot; " +
          Link(stem + "-coefficients.csv", "coefficients");
  if (run.residuals) html += " &middot; " + Link(stem + "-residuals.csv", "residuals");
  html += " &middot; " + Link(stem + "-subsets.csv", "best subsets");
  html += " &middot; " + Link(stem + ".svg", "picture") + "</p>\n";
  html += "<img src=\"" + stem + ".svg\" alt=\"Residuals, normal plot and fit by step of run " +
          std::to_string(run.number) + "\">\n";
  html += SubsetsTable(run);
  html += "<pre>";
  for (const std::string& line : run.reportLines) html += MarkupText(PrintableText(line)) + "\n";
  html += "</pre>\n</section>\n";
  return html;
}

}  // namespace

std::string RunStem(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "run-" + digits;
}

std::string SessionPage(const std::vector<PageRun>& runs) {
  std::string html = kHead;
  if (runs.empty()) {
    html += "<p>No regression has run yet in this session.</p>\n";
  } else {
    html += "<ul>\n";
    for (const PageRun& run : runs) {
      const std::string stem = RunStem(run.number);
      html += "<li><a href=\"#" + stem + "\">Run " + std::to_string(run.number) +
              "</a>: " + MarkupText(PrintableText(run.title)) + "</li>\n";
    }
    html += "</ul>\n";
  }
  for (const PageRun& run : runs) html += RunSection(run);
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace regstep
