// index.html: one section per run with its title, its picture and CSV files
// beside the page, and its report lines exactly as the printer copy has
// them; the title escaped, nothing fetched from elsewhere.
#include "results/session_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "results/results_session.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

std::string Unescape(std::string text) {
  const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : references) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::string(from).size(), to);
    }
  }
  return text;
}

// The printer copy of each run: the control-card printout of every data
// pass starts with the condensed-print character and a line end.
std::vector<std::string> PrinterRuns(const std::string& printer) {
  std::vector<std::string> runs;
  const std::string start = "\x0f\r\n";
  for (size_t at = printer.find(start); at != std::string::npos;) {
    const size_t next = printer.find(start, at + start.size());
    std::string run = printer.substr(at + start.size(), next - at - start.size());
    for (size_t cr = run.find("\r\n"); cr != std::string::npos; cr = run.find("\r\n", cr)) {
      run.erase(cr, 1);
    }
    runs.push_back(run);
    at = next;
  }
  return runs;
}

TEST(SessionPage, EachRunShowsItsPrintedReportAndItsFiles) {
  ResultsSession s;
  RunOn(kDataSets[0], s);
  const std::string page = s.file("index.html");
  const std::vector<std::string> printed = PrinterRuns(s.outcome.printer);
  ASSERT_EQ(printed.size(), 2u);
  for (int run = 1; run <= 2; ++run) {
    const std::string stem = RunStem(run);
    SCOPED_TRACE(stem);
    const size_t section = page.find("<section id=\"" + stem + "\">");
    ASSERT_NE(section, std::string::npos);
    const size_t end = page.find("</section>", section);
    const std::string body = page.substr(section, end - section);
    EXPECT_NE(body.find("Reference data set longley"), std::string::npos);
    const size_t pre = body.find("<pre>") + 5;
    const std::string lines = Unescape(body.substr(pre, body.find("</pre>") - pre));
    EXPECT_TRUE(lines == printed[static_cast<size_t>(run - 1)])
        << lines << "\n---- printer copy ----\n"
        << printed[static_cast<size_t>(run - 1)];
    // Every picture and link is a file beside the page.
    const std::regex reference("(?:src|href)=\"([^\"#]+)\"");
    int files = 0;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), reference);
         it != std::sregex_iterator(); ++it, ++files) {
      EXPECT_TRUE(fs::is_regular_file(s.results / (*it)[1].str())) << (*it)[1];
    }
    EXPECT_EQ(files, 6);  // the picture, its link and the four CSV files
  }
  // Readable offline: nothing is fetched from a network.
  EXPECT_EQ(page.find("http"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(SessionPage, TitlesAndLinesAreEscaped) {
  PageRun run;
  run.number = 12;
  run.title = "<b>GNP & \"jobs\"</b>\x01";
  run.reportLines = {"a < b", " "};
  const std::string page = SessionPage({run});
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;GNP &amp; &quot;jobs&quot;&lt;/b&gt;?"), std::string::npos);
  EXPECT_NE(page.find("<pre>a &lt; b\n \n</pre>"), std::string::npos);
  EXPECT_NE(page.find("<section id=\"run-012\">"), std::string::npos);
  EXPECT_EQ(page.find("run-012-residuals.csv"), std::string::npos);  // no table
}

TEST(SessionPage, RunStemsCountFromOne) {
  EXPECT_EQ(RunStem(1), "run-001");
  EXPECT_EQ(RunStem(42), "run-042");
  EXPECT_EQ(RunStem(999), "run-999");
  EXPECT_EQ(RunStem(1000), "run-1000");
}

}  // namespace
}  // namespace regstep::test
