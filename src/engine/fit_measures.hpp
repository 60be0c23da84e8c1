// The measures of fit and the probabilities that the results files, the
// session page and the comparison of subsets share. Each one is a formula of
// n observations, p variables in the regression (and the constant) and the
// residual sum of squares RSS; one that cannot be formed (a negative or zero
// divisor, no degrees of freedom, a logarithm of 0) is NaN, which the files
// write as an empty field.
//
// The distributions are Boost.Math's (Student's t, Fisher's F, the normal).
#pragma once

namespace regstep {

// R^2 = 1 - RSS / TSS (TSS the corrected sum of squares of y).
double RSquared(double rss, double tss);
// 1 - (1 - R^2)(n - 1) / (n - p - 1), as R's summary.lm and SPSS.
double AdjustedRSquared(double rSquared, int n, int p);
// n ln(RSS / n) + 2 (p + 1), as R's extractAIC and step() count it.
double Aic(double rss, int n, int p);
// n ln(RSS / n) + ln(n) (p + 1).
double Bic(double rss, int n, int p);
// RSS_p / s^2 - n + 2 (p + 1), s^2 the residual mean square of the fullest
// regression.
double MallowsCp(double rss, double fullMeanSquare, int n, int p);

// A statistic that is not finite (an infinite F, a t over a standard
// error of 0) has no probability here: NaN.
// P(|T| >= |t|) for T of Student's t on df degrees of freedom.
double TwoSidedTProbability(double t, double df);
// P(F >= f) for F of Fisher's F on (df1, df2) degrees of freedom.
double UpperFProbability(double f, double df1, double df2);
// The quantile of Student's t at probability q (0 < q < 1).
double TQuantile(double q, double df);
// The quantile of the standard normal at probability q (0 < q < 1).
double NormalQuantile(double q);

}  // namespace regstep
