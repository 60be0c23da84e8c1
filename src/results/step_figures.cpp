// Figures of the steps and diagnostics of the observations.
#include "results/step_figures.hpp"

#include <cmath>
#include <limits>

#include "engine/fit_measures.hpp"

namespace regstep {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The residual sum of squares of a step: a perfect fit's rounding residue
// is taken as 0, as the report takes it.
double StepRss(const FittedData::Fit& fit, const StepStatistics& st) {
  return st.standardError == 0 ? 0.0 : fit.rss;
}

// PRESS = sum (e / (1 - h))^2; NaN when an observation has h = 1.
double Press(const FittedData::Fit& fit) {
  double press = 0;
  for (size_t i = 0; i < fit.residual.size(); ++i) {
    const double loo = fit.residual[i] / (1 - fit.leverage[i]);
    press += loo * loo;
  }
  return std::isfinite(press) ? press : kNaN;
}

}  // namespace

uint64_t SetOf(const StepStatistics& statistics) {
  uint64_t set = 0;
  for (int j = 0; j < statistics.p; ++j)
    set |= uint64_t{1} << (statistics.inRegression[j].variable - 1);
  return set;
}

double FullestMeanSquare(const FittedData& data) {
  const uint64_t set = data.fullestSet();
  int p = 0;
  for (uint64_t rest = set; rest != 0; rest &= rest - 1) ++p;
  const int df = data.n() - p - 1;
  return df > 0 ? data.rss(set) / df : kNaN;
}

StepFigures FiguresOfStep(const FittedData& data, const StepRecord& record, double fullMeanSquare) {
  const StepStatistics& st = record.statistics;
  const FittedData::Fit fit = data.fit(SetOf(st));
  const int n = data.n(), p = st.p, y = data.nv();
  const double rss = StepRss(fit, st);
  StepFigures f;
  f.rSquared = RSquared(rss, fit.tss);
  f.adjustedRSquared = AdjustedRSquared(f.rSquared, n, p);
  f.aic = Aic(rss, n, p);
  f.bic = Bic(rss, n, p);
  f.mallowsCp = MallowsCp(rss, fullMeanSquare, n, p);
  f.pValue = UpperFProbability(st.overallF, st.a, st.b);
  // The F of the step's action has the divisor n - p - 1 of the equation
  // it led to, for an entry and for a removal alike.
  f.pValueToEnterRemove =
      record.k != 0 ? UpperFProbability(std::fabs(record.stepF), 1, st.b) : kNaN;
  f.press = Press(fit);
  f.predictedRSquared = RSquared(f.press, fit.tss);

  // se(constant) = SE sqrt(1/n + m' R^-1 m), m_j = x-bar_j / s_j: the
  // variance of y-hat at x = 0 on the centred design.
  long double quadratic = 0;
  for (int j = 0; j < p; ++j) {
    const int a = st.inRegression[j].variable;
    for (int k = 0; k < p; ++k) {
      const int b = st.inRegression[k].variable;
      quadratic += data.mean(a) / data.scale(a) * fit.A(a, b) * data.mean(b) / data.scale(b);
    }
    // Tolerance 1 - R_j^2 = 1 / (R^-1)_jj.
    f.tolerance.push_back(static_cast<double>(1 / fit.A(a, a)));
  }
  f.constantStandardError = st.standardError * static_cast<double>(std::sqrt(quadratic + 1.0L / n));

  // The variables out: what each would add, entered next.
  const uint64_t set = SetOf(st);
  const long double ayy = fit.A(y, y);
  const int df = n - p - 2;
  for (int j = 1; j < y; ++j) {
    if ((set >> (j - 1)) & 1U) continue;
    CandidateRecord c;
    c.variable = j;
    const long double ajj = fit.A(j, j), ajy = fit.A(j, y);
    if (!(data.scale(j) > 0) || !(ajj > 0)) {
      c.fToEnter = c.pValue = c.partialR = kNaN;
      c.tolerance = data.scale(j) > 0 ? 0.0 : kNaN;
    } else {
      const long double v = ajy * ajy / ajj;
      const long double left = ayy - v;
      c.fToEnter = df > 0 && left > 0 ? static_cast<double>(v * df / left) : kNaN;
      c.pValue = UpperFProbability(c.fToEnter, 1, df);
      c.partialR = ayy > 0 ? static_cast<double>(ajy / std::sqrt(ajj * ayy)) : kNaN;
      c.tolerance = static_cast<double>(ajj);
    }
    f.candidates.push_back(c);
  }
  return f;
}

StepFigures UnknownFigures(int p) {
  StepFigures f;
  f.rSquared = f.adjustedRSquared = f.aic = f.bic = f.mallowsCp = kNaN;
  f.pValue = f.pValueToEnterRemove = f.press = f.predictedRSquared = kNaN;
  f.constantStandardError = kNaN;
  f.tolerance.assign(static_cast<size_t>(p), kNaN);
  return f;
}

ResidualRecord ResidualOf(const FittedData& data, const FittedData::Fit& fit, int k,
                          double standardError) {
  const auto at = static_cast<size_t>(k - 1);
  const int n = data.n(), p = fit.p, y = data.nv();
  ResidualRecord r;
  r.observation = k;
  r.record = data.record(k);
  r.actual = data.value(k, y);
  for (int i = 1; i < y; ++i) r.independent.push_back(data.value(k, i));
  r.estimate = fit.estimate[at];
  r.residual = fit.residual[at];
  const double h = fit.leverage[at], e = r.residual;
  r.leverage = h;
  r.pressResidual = e / (1 - h);
  if (!std::isfinite(r.pressResidual)) r.pressResidual = kNaN;
  // s^2 = RSS / (n - p - 1); s_(i)^2, with observation i left out, is
  // ((n - p - 1) s^2 - e^2 / (1 - h)) / (n - p - 2).
  const int df = n - p - 1;
  const double s2 = standardError > 0 && df > 0 ? fit.rss / df : kNaN;
  const double s2Out = df > 1 ? (df * s2 - e * e / (1 - h)) / (df - 1) : kNaN;
  const double oneLess = 1 - h;
  r.studentized = oneLess > 0 ? e / std::sqrt(s2 * oneLess) : kNaN;
  r.rstudent = oneLess > 0 && s2Out > 0 ? e / std::sqrt(s2Out * oneLess) : kNaN;
  r.cooksDistance = oneLess > 0 ? r.studentized * r.studentized * h / ((p + 1) * oneLess) : kNaN;
  r.dffits = oneLess > 0 ? r.rstudent * std::sqrt(h / oneLess) : kNaN;
  return r;
}

}  // namespace regstep
