// A long report reaches the terminal while it is written, a screenful at a
// time: what waits for the terminal stays within one screen however many
// lines are written before the next key, and nothing is lost or reordered on
// the way. Short output still waits for the next key read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

// Reads everything at each show and notes how much had waited.
class RecordingTerminal : public Terminal {
 public:
  int readKey() override { return 'x'; }
  void show(const Screen& screen) override {
    waitingRows.push_back(screen.scrolledRowsWaiting());
    text += screen.transcript();
    for (const Screen::ScrolledRow& row : screen.scrolledRows()) {
      std::string line;
      for (const Cell& c : row.cells) line += c.ch;
      line.erase(line.find_last_not_of(' ') + 1);
      rows.push_back(line);
    }
  }
  std::vector<size_t> waitingRows;  // at each show
  std::string text;                 // the text stream taken so far
  std::vector<std::string> rows;    // rows that left the screen, oldest first
};

struct Rig {
  Screen screen;
  RecordingTerminal terminal;
  test::MemoryPrinter printer;
  Console console{screen, terminal, printer};
};

std::string ReportLine(int k) {
  return "Line " + std::to_string(k);
}

TEST(ReportStreaming, ALongReportReachesTheTerminalAScreenfulAtATime) {
  for (int lines : {60, 1000, 6000}) {
    Rig rig;
    std::string all;
    for (int k = 1; k <= lines; ++k) {
      rig.console.printLine(ReportLine(k), false);
      all += ReportLine(k) + "\r\n";
    }
    ASSERT_FALSE(rig.terminal.waitingRows.empty()) << lines;
    for (size_t waiting : rig.terminal.waitingRows) EXPECT_LE(waiting, 25u) << lines;
    rig.console.readKey();  // the rest, at the key read
    EXPECT_EQ(rig.terminal.text, all) << lines;
    // Every line that left the screen reached the terminal once, in order;
    // the last 24 are still on it, above the cursor's empty row.
    ASSERT_EQ(rig.terminal.rows.size(), static_cast<size_t>(lines - 24)) << lines;
    for (int k = 1; k <= lines - 24; ++k) EXPECT_EQ(rig.terminal.rows[k - 1], ReportLine(k));
    EXPECT_EQ(rig.screen.rowTextTrimmed(24), ReportLine(lines));
  }
}

TEST(ReportStreaming, OutputThatFitsTheScreenWaitsForTheNextKey) {
  Rig rig;
  for (int k = 1; k <= 40; ++k) rig.console.writeAt(1, 1 + k % 20, ReportLine(k));
  rig.console.writeLine("still no scroll");
  EXPECT_TRUE(rig.terminal.waitingRows.empty());
  rig.console.readKey();
  EXPECT_EQ(rig.terminal.waitingRows.size(), 1u);
}

}  // namespace
}  // namespace regstep
