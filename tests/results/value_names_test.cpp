// A names file beside the data file names the variables in the results:
// the page's terms and steps and the picture's step labels by the names of
// the input positions and the expressions of the transformations; the
// screens and the printer copy stay as without it.
#include <gtest/gtest.h>

#include <string>

#include "results/results_session.hpp"

namespace regstep {
namespace {

using test::kDataSets;
using test::ResultsSession;
using test::RunOn;

// longley.dat: Employed first, then the six candidates.
const std::string kLongleyNames = test::Crlf(
    {"Employed", "GNP deflator", "GNP", "Unemployed", "Armed Forces", "Population", "Year"});

TEST(ValueNames, NameTheVariablesOfThePageAndThePicture) {
  ResultsSession named;
  named.dir.write("spare.names", kLongleyNames);
  RunOn(kDataSets[0], named);
  ResultsSession plain;
  RunOn(kDataSets[0], plain);

  // The screens and the printer copy know nothing of the names.
  EXPECT_EQ(named.outcome.transcript(), plain.outcome.transcript());
  EXPECT_EQ(named.outcome.printer, plain.outcome.printer);

  const std::string page = named.file("index.html");
  const std::string picture = named.file("run-001.svg");
  EXPECT_NE(plain.file("index.html").find(">X3<"), std::string::npos);
  EXPECT_EQ(page.find(">X3<"), std::string::npos);
  EXPECT_NE(page.find(">GNP<"), std::string::npos) << page;
  EXPECT_NE(page.find("+GNP"), std::string::npos) << page;
  EXPECT_NE(picture.find(">+GNP<"), std::string::npos);
  EXPECT_NE(plain.file("run-001.svg").find(">+X3<"), std::string::npos);
}

TEST(ValueNames, APolynomialReadsAsItsPowers) {
  ResultsSession s;
  // pontius.dat: y, then x; the model X1 = x, X2 = X1 * X1, X3 = y.
  s.dir.write("spare.names", test::Crlf({"deflection", "load"}));
  RunOn(kDataSets[2], s);
  const std::string page = s.file("index.html");
  EXPECT_NE(page.find(">load<"), std::string::npos) << page;
  EXPECT_NE(page.find(">load^2<"), std::string::npos) << page;
}

}  // namespace
}  // namespace regstep
