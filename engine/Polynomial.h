// Evaluation of the coefficient tables of the formulations.
//
// The series are summed term by term from the lowest power, with the powers of the variable formed
// once by repeated multiplication, exactly as the published equations read. This is not the
// cheapest order (Horner's would save a few multiplications), but it keeps the rounding the same
// as a plain transcription of the equations. That matters near the boiling point, where the
// moist-air quantities divide by a vanishing dry-air fraction and magnify every last bit.
#pragma once

#include <array>
#include <cstddef>

/// lead + Σ a[i]·x^i for i = 0…N−1, summed left to right (lead, a[0], a[1]·x, a[2]·x², …).
/// The optional leading term lets an equation such as C/T + Σ a[i]·T^i keep its written order.
template <std::size_t N>
constexpr double Polynomial(const std::array<double, N>& a, double x, double lead = 0.0) {
    static_assert(N > 0, "a polynomial needs at least one coefficient");
    double sum = lead + a[0];
    double power = 1.0;
    for (std::size_t i = 1; i < N; ++i) {
        power = power * x; // 1·x is exact: the first power is x itself
        sum = sum + a[i] * power;
    }
    return sum;
}

/// Σ a[i]/T^i for i = 0…N−1, summed left to right with the powers of T formed once.
template <std::size_t N>
constexpr double InverseSeries(const std::array<double, N>& a, double tK) {
    static_assert(N > 0, "a series needs at least one coefficient");
    double sum = a[0];
    double power = 1.0;
    for (std::size_t i = 1; i < N; ++i) {
        power = power * tK;
        sum = sum + a[i] / power;
    }
    return sum;
}

/// d/dT of Σ a[i]/T^i, that is Σ (−i·a[i])/T^(i+1) for i = 1…N−1, summed left to right.
template <std::size_t N>
constexpr double InverseSeriesDT(const std::array<double, N>& a, double tK) {
    static_assert(N > 1, "a constant has no derivative");
    double power = tK * tK; // T^(i+1) for i = 1
    double sum = (-1.0 * a[1]) / power;
    for (std::size_t i = 2; i < N; ++i) {
        power = power * tK;
        sum = sum + (-static_cast<double>(i) * a[i]) / power;
    }
    return sum;
}

/// Coefficients (i+1)·a[i+1] of the derivative of Σ a[i]·x^i with respect to x.
template <std::size_t N>
constexpr std::array<double, N - 1> DerivativeCoefficients(const std::array<double, N>& a) {
    static_assert(N > 1, "a constant has no derivative table");
    std::array<double, N - 1> d{};
    for (std::size_t i = 1; i < N; ++i)
        d[i - 1] = static_cast<double>(i) * a[i];
    return d;
}
