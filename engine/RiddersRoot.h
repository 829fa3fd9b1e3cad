// Ridders' method: a bracketed root finder that needs no derivative and converges about as fast as
// the secant method while keeping the root bracketed (Ridders 1979, IEEE Trans. Circuits Syst. 26).
#pragma once

#include <cmath>

#include "engine/MoistAirProperties.h"

/// How a root search ended.
enum class RootStatus {
    Converged,    ///< a root within the tolerance (or an end of the bracket that is one exactly)
    NotEvaluable, ///< the residual could not be evaluated somewhere (not finite)
    NoSignChange, ///< the two ends do not bracket a sign change: the bracket holds no root
    NotConverged, ///< a sign change was bracketed but the search ran out of steps or lost it
};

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
/// Returns the root, or NOT_COMPUTED with `status` saying why there is none: the residual could
/// not be evaluated, the ends bracket no sign change, or the search did not converge (the
/// evaluation counter ran out, or the sign bookkeeping lost the sign change). A finite answer is
/// never a stand-in for a failure: 0.0 is a valid root (bone-dry air).
template <class Residual>
double RiddersRoot(Residual& f, double xl, double xh, double fl, double fh, double tolerance,
                   RootStatus& status) {
    status = RootStatus::NotEvaluable;
    if (!std::isfinite(fl) || !std::isfinite(fh))
        return NOT_COMPUTED;
    status = RootStatus::Converged;
    if (fl == 0.0)
        return xl;
    if (fh == 0.0)
        return xh;
    // sign(a, b): |a| carrying the sign of b (b ≥ 0 counts as positive).
    const auto withSignOf = [](double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); };
    int evaluations = 0;
    for (;;) {
        const double xm = (xl + xh) * 0.5;
        const double fm = f(xm);
        ++evaluations;
        if (!std::isfinite(fm)) {
            status = RootStatus::NotEvaluable;
            return NOT_COMPUTED;
        }
        if (fm == 0.0)
            return xm;
        // fm² − fl·fh > 0 whenever fl and fh differ in sign: otherwise the bracket holds no
        // sign change (on the first step: the caller's ends do not bracket a root).
        const double d = fm * fm - fl * fh;
        if (!(d > 0.0)) {
            status = evaluations == 1 ? RootStatus::NoSignChange : RootStatus::NotConverged;
            return NOT_COMPUTED;
        }
        const double s = std::sqrt(d);
        const double direction = fl >= fh ? 1.0 : -1.0;
        const double answer = xm + (xm - xl) * (direction * fm / s);
        const double fnew = f(answer);
        ++evaluations;
        if (!std::isfinite(fnew)) {
            status = RootStatus::NotEvaluable;
            return NOT_COMPUTED;
        }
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
            // The sign change is lost (fl and fh on one side): no root to report.
            status = evaluations <= 2 ? RootStatus::NoSignChange : RootStatus::NotConverged;
            return NOT_COMPUTED;
        }
        if (evaluations > kRiddersEvaluationLimit) {
            status = RootStatus::NotConverged;
            return NOT_COMPUTED;
        }
    }
}

/// The same without the reason: NOT_COMPUTED for every failure.
template <class Residual>
double RiddersRoot(Residual& f, double xl, double xh, double fl, double fh, double tolerance) {
    RootStatus status = RootStatus::Converged;
    return RiddersRoot(f, xl, xh, fl, fh, tolerance, status);
}
