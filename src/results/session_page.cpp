// The session's index.html.
#include "results/session_page.hpp"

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
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>regstep results</h1>\n";

std::string Link(const std::string& file, const char* text) {
  return "<a href=\"" + file + "\">" + text + "</a>";
}

std::string RunSection(const PageRun& run) {
  const std::string stem = RunStem(run.number);
  const std::string title = MarkupText(UnicodeText(run.title));
  std::string html = "<section id=\"" + stem + "\">\n<h2>Run " + std::to_string(run.number) + ": " +
                     title + "</h2>\n";
  html += "<p>" + Link(stem + "-steps.csv", "steps") + " &middot; " +
          Link(stem + "-coefficients.csv", "coefficients") + " &middot; " +
          Link(stem + "-candidates.csv", "candidates");
  if (run.residuals) html += " &middot; " + Link(stem + "-residuals.csv", "residuals");
  html += " &middot; " + Link(stem + ".svg", "picture") + "</p>\n";
  html += "<img src=\"" + stem + ".svg\" alt=\"Residuals, normal plot and fit by step of run " +
          std::to_string(run.number) + "\">\n";
  html += "<pre>";
  for (const std::string& line : run.reportLines) html += MarkupText(UnicodeText(line)) + "\n";
  html += "</pre>\n</section>\n";
  return html;
}

}  // namespace

std::string RunStem(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "run-" + digits;
}

void SessionPageText::add(const PageRun& run) {
  ++runs_;
  list_ += "<li><a href=\"#" + RunStem(run.number) + "\">Run " + std::to_string(run.number) +
           "</a>: " + MarkupText(UnicodeText(run.title)) + "</li>\n";
  sections_ += RunSection(run);
}

std::string SessionPageText::text() const {
  std::string html = kHead;
  if (runs_ == 0) {
    html += "<p>No regression has run yet in this session.</p>\n";
  } else {
    html += "<ul>\n" + list_ + "</ul>\n";
  }
  html += sections_;
  html += "</body>\n</html>\n";
  return html;
}

std::string SessionPage(const std::vector<PageRun>& runs) {
  SessionPageText page;
  for (const PageRun& run : runs) page.add(run);
  return page.text();
}

}  // namespace regstep
