// Ridders' root finder: convergence, its defined early answers, and that every failure is
// reported as NOT_COMPUTED rather than as a root of 0.

#include "engine/RiddersRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Counts its evaluations.
template <class F>
struct Counted {
    F f;
    int calls = 0;
    double operator()(double x) {
        ++calls;
        return f(x);
    }
};
template <class F>
Counted<F> Count(F f) {
    return Counted<F>{f};
}

TEST(RiddersRoot, FindsRootsOfSmoothFunctions) {
    struct Case {
        const char* what;
        double (*f)(double);
        double xl, xh, root, tol;
    };
    const Case cases[] = {
        {"x^2 - 2", [](double x) { return x * x - 2; }, 0.0, 2.0, std::sqrt(2.0), 1e-12},
        {"decreasing exp", [](double x) { return std::exp(-x) - 0.5; }, 0.0, 3.0, std::log(2.0), 1e-12},
        {"cubic", [](double x) { return x * x * x - x - 1; }, 1.0, 2.0, 1.324717957244746, 1e-12},
    };
    for (const Case& c : cases) {
        auto f = Count(c.f);
        const double r = RiddersRoot(f, c.xl, c.xh, c.f(c.xl), c.f(c.xh), c.tol);
        EXPECT_NEAR(r, c.root, 1e-10) << c.what;
        EXPECT_LE(f.calls, 20) << c.what;
    }
}

// A root at 0 is a root: it must not be confused with a failure.
TEST(RiddersRoot, ZeroIsAValidRoot) {
    auto f = [](double x) { return x; };
    EXPECT_EQ(RiddersRoot(f, -1.0, 1.0, -1.0, 1.0, 1e-9), 0.0);
}

// Every way a search can end without a root gives NOT_COMPUTED, never a number that looks like
// one, and says why: the ends bracket no sign change, the residual has a hole, or the search
// does not converge.
TEST(RiddersRoot, AFailureIsNotComputedWithItsReason) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto parabola = [](double x) { return x * x + 1; };
    auto hill = [](double x) { return 5 - x * x; };
    auto step = [](double x) { return x < 0.3 ? -1.0 : 1.0; };
    auto line = [](double x) { return x - 0.25; };
    auto holeAtMidpoint = [nan](double x) { return x == 0.5 ? nan : x - 0.25; };
    auto holeAboveRoot = [nan](double x) { return x > 0.2 && x < 0.3 ? nan : x * x - 0.0625; };
    struct Case {
        const char* what;
        std::function<double(double)> f;
        double xl, xh, fl, fh, tol;
        RootStatus status;
    };
    const Case cases[] = {
        // Both ends above zero: the first step has no defined update.
        {"no sign change", parabola, -1.0, 1.0, 2.0, 2.0, 1e-9, RootStatus::NoSignChange},
        // Both ends positive, the new point too: no bracket left to narrow.
        {"sign bookkeeping", hill, -1.0, 1.0, 4.0, 4.0, 1e-9, RootStatus::NoSignChange},
        // A jump instead of a root: the residual never falls below the tolerance.
        {"exhausted counter", step, 0.0, 1.0, -1.0, 1.0, 0.0, RootStatus::NotConverged},
        {"NaN at an end", line, 0.0, 1.0, nan, 0.75, 1e-9, RootStatus::NotEvaluable},
        {"infinity at an end", line, 0.0, 1.0, -0.25, inf, 1e-9, RootStatus::NotEvaluable},
        {"hole at the midpoint", holeAtMidpoint, 0.0, 1.0, -0.25, 0.75, 1e-9, RootStatus::NotEvaluable},
        {"hole above the root", holeAboveRoot, 0.0, 1.0, -0.0625, 0.9375, 1e-9, RootStatus::NotEvaluable},
    };
    for (const Case& c : cases) {
        auto f = Count(c.f);
        RootStatus status = RootStatus::Converged;
        EXPECT_EQ(RiddersRoot(f, c.xl, c.xh, c.fl, c.fh, c.tol, status), NOT_COMPUTED) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_LE(f.calls, kRiddersEvaluationLimit + 2) << c.what;
        auto g = c.f;
        EXPECT_EQ(RiddersRoot(g, c.xl, c.xh, c.fl, c.fh, c.tol), NOT_COMPUTED) << c.what;
    }
}

// An end of the bracket that is a root exactly is the answer.
TEST(RiddersRoot, AnExactRootAtAnEndIsTheAnswer) {
    auto f = [](double x) { return x - 0.25; };
    RootStatus status = RootStatus::NotConverged;
    EXPECT_EQ(RiddersRoot(f, 0.25, 1.0, 0.0, 0.75, 1e-9, status), 0.25);
    EXPECT_EQ(status, RootStatus::Converged);
    EXPECT_EQ(RiddersRoot(f, -1.0, 0.25, -1.25, 0.0, 1e-9, status), 0.25);
    EXPECT_EQ(status, RootStatus::Converged);
}

// Stops when the bracket is narrower than the tolerance, even if the residual is not yet small.
TEST(RiddersRoot, StopsOnBracketWidth) {
    auto cubic = [](double x) { return 1e6 * (x * x * x - 0.027); };
    auto f = Count(cubic);
    const double r = RiddersRoot(f, 0.0, 1.0, cubic(0.0), cubic(1.0), 2.0);
    EXPECT_EQ(f.calls, 2);
    EXPECT_GT(std::fabs(cubic(r)), 2.0);
}

} // namespace
