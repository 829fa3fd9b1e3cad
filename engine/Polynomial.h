// Evaluation of the coefficient tables of the formulations.
#pragma once

#include <array>
#include <cstddef>

/// Σ a[i]·x^i for i = 0…N−1, by Horner's scheme (N−1 multiplications, no powers formed).
/// A series in 1/T is evaluated with x = 1/T.
template <std::size_t N>
constexpr double Polynomial(const std::array<double, N>& a, double x) {
    static_assert(N > 0, "a polynomial needs at least one coefficient");
    double sum = a[N - 1];
    for (std::size_t i = N - 1; i-- > 0;)
        sum = sum * x + a[i];
    return sum;
}

/// Coefficients (i+1)·a[i+1] of the derivative of Σ a[i]·x^i with respect to x.
/// For a series in y = 1/T the derivative with respect to T is then −y²·Polynomial(d, y).
template <std::size_t N>
constexpr std::array<double, N - 1> DerivativeCoefficients(const std::array<double, N>& a) {
    static_assert(N > 1, "a constant has no derivative table");
    std::array<double, N - 1> d{};
    for (std::size_t i = 1; i < N; ++i)
        d[i - 1] = static_cast<double>(i) * a[i];
    return d;
}
