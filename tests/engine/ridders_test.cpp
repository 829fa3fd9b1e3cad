// Ridders' root finder: convergence, its defined early answers, and that every failure is
// reported as NOT_COMPUTED rather than as a root of 0.

#include "engine/RiddersRoot.h"

#include <gtest/gtest.h>

#include <cmath>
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

// Without a sign change the squared midpoint residual does not exceed fl·fh: the step is
// undefined and the answer so far (the start value) is returned.
TEST(RiddersRoot, NoCurvatureOnTheFirstStepGivesTheStartValue) {
    auto f = [](double x) { return x * x + 1; };
    EXPECT_EQ(RiddersRoot(f, -1.0, 1.0, 2.0, 2.0, 1e-9), kRiddersInitialAnswer);
    EXPECT_EQ(kRiddersInitialAnswer, -std::numeric_limits<double>::min());
}

// Both ends positive, but the midpoint large enough that a step is taken: the new point keeps
// the sign of all three, and there is no bracket left to narrow. Reported as no root.
TEST(RiddersRoot, FailedSignBookkeepingIsNotComputed) {
    auto f = [](double x) { return 5 - x * x; };
    EXPECT_EQ(RiddersRoot(f, -1.0, 1.0, 4.0, 4.0, 1e-9), NOT_COMPUTED);
}

// A jump instead of a root: the residual never falls below the tolerance, and the counter ends the
// search after 51 steps of two evaluations each.
TEST(RiddersRoot, ExhaustedCounterIsNotComputed) {
    auto f = Count([](double x) { return x < 0.3 ? -1.0 : 1.0; });
    EXPECT_EQ(RiddersRoot(f, 0.0, 1.0, -1.0, 1.0, 0.0), NOT_COMPUTED);
    EXPECT_EQ(f.calls, 102);
}

// A residual that cannot be evaluated ends the search with NOT_COMPUTED, at an end or inside.
TEST(RiddersRoot, NonFiniteResidualIsNotComputed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto line = [](double x) { return x - 0.25; };
    EXPECT_EQ(RiddersRoot(line, 0.0, 1.0, nan, 0.75, 1e-9), NOT_COMPUTED);
    EXPECT_EQ(RiddersRoot(line, 0.0, 1.0, -0.25, inf, 1e-9), NOT_COMPUTED);
    auto holeAtMidpoint = [nan](double x) { return x == 0.5 ? nan : x - 0.25; };
    EXPECT_EQ(RiddersRoot(holeAtMidpoint, 0.0, 1.0, -0.25, 0.75, 1e-9), NOT_COMPUTED);
    auto holeAboveRoot = [nan](double x) { return x > 0.2 && x < 0.3 ? nan : x * x - 0.0625; };
    EXPECT_EQ(RiddersRoot(holeAboveRoot, 0.0, 1.0, -0.0625, 0.9375, 1e-9), NOT_COMPUTED);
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
