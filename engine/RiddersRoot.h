// Ridders' method: a bracketed root finder that needs no derivative and converges about as fast as
// the secant method while keeping the root bracketed (Ridders 1979, IEEE Trans. Circuits Syst. 26).
#pragma once

#include <cmath>

#include "engine/MoistAirProperties.h"

/// Start value of the root finder's answer: the negative of the smallest normal double. It is
/// returned unchanged when the very first step finds no usable curvature (see below).
inline constexpr double kRiddersInitialAnswer = -2.2250738585072014e-308;

/// The loop ends once more than this many residuals have been evaluated (two per step, so at most
/// 51 steps).
inline constexpr int kRiddersEvaluationLimit = 100;

/// Root of f in the bracket [xl, xh], where fl = f(xl) and fh = f(xh) were already evaluated by the
/// caller while bracketing. `tolerance` applies both to |f| at the new estimate and to the width of
/// the bracket.
///
/// f is any callable double(double). It returns NaN (or any non-finite value) where the residual
/// cannot be evaluated, for instance because a formulation value is NOT_COMPUTED.
///
/// Returns NOT_COMPUTED when the residual could not be evaluated (fl, fh or a new value not
/// finite), when the evaluation counter runs out, or when the sign bookkeeping finds no sign change
/// to keep. A finite answer is never a stand-in for a failure: 0.0 is a valid root (bone-dry air).
/// When the squared midpoint residual does not exceed fl·fh the step has no defined update and
/// the last answer is returned (kRiddersInitialAnswer if that happens on the first step).
template <class Residual>
double RiddersRoot(Residual& f, double xl, double xh, double fl, double fh, double tolerance) {
    if (!std::isfinite(fl) || !std::isfinite(fh))
        return NOT_COMPUTED;
    // sign(a, b): |a| carrying the sign of b (b ≥ 0 counts as positive).
    const auto withSignOf = [](double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); };
    double answer = kRiddersInitialAnswer;
    int evaluations = 0;
    for (;;) {
        const double xm = (xl + xh) * 0.5;
        const double fm = f(xm);
        ++evaluations;
        if (!std::isfinite(fm))
            return NOT_COMPUTED;
        // fm² − fl·fh > 0 whenever fl and fh differ in sign; a NaN fails the test as well.
        const double d = fm * fm - fl * fh;
        if (!(d > 0.0))
            return answer;
        const double s = std::sqrt(d);
        const double direction = fl >= fh ? 1.0 : -1.0;
        answer = xm + (xm - xl) * (direction * fm / s);
        const double fnew = f(answer);
        ++evaluations;
        if (!std::isfinite(fnew))
            return NOT_COMPUTED;
        if (std::fabs(fnew) <= tolerance)
            return answer;
        if (std::fabs(xh - xl) <= tolerance)
            return answer;
        // Keep the pair of points that still brackets the sign change.
        if (withSignOf(fm, fnew) != fm) {
            xl = xm;
            fl = fm;
            xh = answer;
            fh = fnew;
        } else if (withSignOf(fl, fnew) != fl) {
            xh = answer;
            fh = fnew;
        } else if (withSignOf(fh, fnew) != fh) {
            xl = answer;
            fl = fnew;
        } else {
            // No sign change left in the bracket: there is no root to report.
            return NOT_COMPUTED;
        }
        if (evaluations > kRiddersEvaluationLimit)
            return NOT_COMPUTED;
    }
}
