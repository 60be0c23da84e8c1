// The text forms of the results files: CSV fields quoted as RFC 4180 says,
// markup escaped, and bytes the screen cannot show written as "?".
#include "results/results_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "files/file_host.hpp"
#include "support/csv_reader.hpp"

namespace regstep {
namespace {

TEST(CsvField, QuotedOnlyWhereTheRuleAsks) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"Longley employment", "Longley employment"},
      {"", ""},
      {"GNP, deflator", "\"GNP, deflator\""},
      {"the \"best\" model", "\"the \"\"best\"\" model\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"a lone\rCR", "\"a lone\rCR\""},
      {"a lone\nLF", "\"a lone\nLF\""},
      {" leading blank", " leading blank"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    // An RFC 4180 reader gets the text back.
    const auto rows = test::CsvRows(CsvRow({CsvField(c.text), "1"}));
    ASSERT_EQ(rows.size(), 1u) << c.text;
    ASSERT_EQ(rows[0].size(), 2u) << c.text;
    EXPECT_EQ(rows[0][0], c.text);
  }
  EXPECT_EQ(CsvRow({"a", "b", ""}), "a,b,\r\n");
}

TEST(MarkupText, SpecialCharactersAreReferences) {
  // An ampersand that belongs to a new reference must not be escaped again, or "<" would end as
  // "&amp;lt;".
  EXPECT_EQ(MarkupText("a<b & \"c\" > 'd'"), "a&lt;b &amp; &quot;c&quot; &gt; &#39;d&#39;");
  EXPECT_EQ(MarkupText("plain"), "plain");
}

// The files are UTF-8: control characters and DEL are "?" as on the
// screen. A host with a console code page (Windows) converts the bytes
// above 127 from it; one without (POSIX) keeps valid UTF-8 as it is and
// reads other bytes above 127 as Latin-1; neither writes "?" for them.
TEST(UnicodeText, ControlBytesAreQuestionMarksAndTheUpperHalfIsUtf8) {
  std::string converted;
  if (file_host::ConsoleTextToUtf8("\xe9", converted)) {
    EXPECT_EQ(UnicodeText("US \x1f DEL \x7f \xe9"), "US ? DEL ? " + converted);
    EXPECT_EQ(converted.find('?'), std::string::npos);
    return;
  }
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"Caf\xe9 \x01tab\tend~", "Caf\xc3\xa9 ?tab?end~"},
      {" !~", " !~"},
      {"US \x1f DEL \x7f", "US ? DEL ?"},
      {"\x80 \xff", "\xc2\x80 \xc3\xbf"},
      {std::string("NUL \0", 5), "NUL ?"},
      {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      // Not UTF-8: a lead byte cut short, an overlong form, a surrogate.
      {"\xc3", "\xc3\x83"},
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeText(c.text), c.shown) << c.shown;
}

// A field that a spreadsheet would read as a formula gets a leading "'".
TEST(CsvText, FormulaStartsAreGuarded) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\",\"click\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"click\"\")\""},
      {"+1", "'+1"},
      {"-2 x", "'-2 x"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tcell", "'\tcell"},
      {"\rcell", "\"'\rcell\""},
      {"Longley = 1", "Longley = 1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvText(c.text), c.field) << c.text;
}

}  // namespace
}  // namespace regstep
