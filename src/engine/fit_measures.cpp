// Measures of fit and the t, F and normal probabilities.
#include "engine/fit_measures.hpp"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

namespace regstep {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Errors are reported by value, never thrown: a domain error gives NaN, an
// overflow infinity, and neither reaches a file as a number. The work is
// done in double, not promoted to long double: as accurate to the 1e-12
// the files need, and several times quicker for the hundreds of p-values of
// a run.
using Policy = boost::math::policies::policy<
    boost::math::policies::promote_double<false>,
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>>;

bool Positive(double df) {
  return std::isfinite(df) && df > 0;
}

double LogMeanSquare(double rss, int n) {
  if (!(n > 0 && rss > 0 && std::isfinite(rss))) return kNaN;
  return std::log(rss / n);
}

}  // namespace

double RSquared(double rss, double tss) {
  if (!(tss > 0 && std::isfinite(tss) && std::isfinite(rss))) return kNaN;
  return 1 - rss / tss;
}

double AdjustedRSquared(double rSquared, int n, int p) {
  if (n - p - 1 <= 0) return kNaN;
  return 1 - (1 - rSquared) * (n - 1.0) / (n - p - 1.0);
}

double Aic(double rss, int n, int p) {
  return n * LogMeanSquare(rss, n) + 2.0 * (p + 1);
}

double Bic(double rss, int n, int p) {
  return n * LogMeanSquare(rss, n) + std::log(static_cast<double>(n)) * (p + 1);
}

double MallowsCp(double rss, double fullMeanSquare, int n, int p) {
  if (!(fullMeanSquare > 0 && std::isfinite(fullMeanSquare))) return kNaN;
  return rss / fullMeanSquare - n + 2.0 * (p + 1);
}

double TwoSidedTProbability(double t, double df) {
  if (!Positive(df) || !std::isfinite(t)) return kNaN;
  const boost::math::students_t_distribution<double, Policy> dist(df);
  return 2 * boost::math::cdf(boost::math::complement(dist, std::fabs(t)));
}

double UpperFProbability(double f, double df1, double df2) {
  if (!Positive(df1) || !Positive(df2) || !std::isfinite(f) || f < 0) return kNaN;
  const boost::math::fisher_f_distribution<double, Policy> dist(df1, df2);
  return boost::math::cdf(boost::math::complement(dist, f));
}

double TQuantile(double q, double df) {
  if (!Positive(df) || !(q > 0 && q < 1)) return kNaN;
  const boost::math::students_t_distribution<double, Policy> dist(df);
  return boost::math::quantile(dist, q);
}

double NormalQuantile(double q) {
  if (!(q > 0 && q < 1)) return kNaN;
  const boost::math::normal_distribution<double, Policy> dist(0, 1);
  return boost::math::quantile(dist, q);
}

}  // namespace regstep
