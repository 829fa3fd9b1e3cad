#include "quantities/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quantities {

namespace {

constexpr std::uint64_t kPow10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL,
                                    10000000000000000000ULL};

// 10^-6 … 10^15 as doubles: only a guide to the decimal exponent, which is then checked exactly.
constexpr double kPow10Double[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,
                                   1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

__extension__ typedef unsigned __int128 Uint128;

Uint128 Pow10Wide(int k) { // 10^k for 0 ≤ k ≤ 22
    return k <= 19 ? Uint128{kPow10[k]} : Uint128{kPow10[19]} * kPow10[k - 19];
}

// "%.<digits>g" of a normal |v| < 2^52 whose leading digit is at most 22 - digits + 1 places
// below the point (about 1e-6 and up at 17 digits), in exact integer arithmetic: v is m·2^-s,
// and the digits are m·10^k / 2^s rounded to nearest, ties to even, as printf rounds. False
// when v is outside that range; std::to_chars then writes it. Much quicker than a general exact
// conversion, and the values of a record nearly all lie in the range.
bool AppendGeneralFast(std::string& out, double v, int digits) {
    if (!(digits >= 1 && digits <= 17))
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if ((bits << 1) == 0) { // ±0 (the phase a record does not evaluate)
        out += v < 0 || (bits >> 63) != 0 ? "-0" : "0";
        return true;
    }
    // Normal numbers below 2^52 only: a = m / 2^s with the 53-bit significand m and s ≥ 1.
    if (biased == 0 || biased >= 1023 + 52)
        return false;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binaryExponent = biased - 1022; // a = (m / 2^53)·2^binaryExponent, m / 2^53 in [0.5, 1)
    const int s = 53 - binaryExponent;
    if (s > 127)
        return false;
    // Decimal exponent e of a: 10^e ≤ a < 10^(e+1); an estimate from the binary exponent
    // (78913 / 2^18 is log10(2) to six places; never too high), put right by the exact test below.
    int e = ((binaryExponent - 1) * 78913) >> 18;
    if (e >= -7 && e <= 14 && std::fabs(v) >= kPow10Double[e + 7])
        ++e; // the estimate is one too low from a power of ten up
    Uint128 n = 0;
    Uint128 remainder = 0;
    const Uint128 low = kPow10[digits - 1];
    const Uint128 high = kPow10[digits];
    for (int attempt = 0;; ++attempt) {
        const int k = digits - 1 - e;
        if (k < 0 || k > 22 || attempt > 2)
            return false;
        const Uint128 scaled = Uint128{m} * Pow10Wide(k); // < 2^53 · 10^22 < 2^127
        n = scaled >> s;
        remainder = scaled & ((Uint128{1} << s) - 1);
        if (n >= high)
            ++e;
        else if (n < low)
            --e;
        else
            break;
    }
    const Uint128 half = Uint128{1} << (s - 1);
    if (remainder > half || (remainder == half && (n & 1) != 0))
        ++n;
    if (n == high) { // rounded up to the next power of ten
        n = low;
        ++e;
    }
    // The digits, most significant first, two at a time.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char d[20];
    auto value = static_cast<std::uint64_t>(n);
    int left = digits;
    while (left >= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        d[--left] = kPairs[pair + 1];
        d[--left] = kPairs[pair];
    }
    if (left == 1)
        d[0] = static_cast<char>('0' + value);
    int used = digits; // trailing zeros are dropped, as %g drops them
    while (used > 1 && d[used - 1] == '0')
        --used;
    char text[40];
    char* p = text;
    if (v < 0)
        *p++ = '-';
    if (e >= -4 && e < digits) {
        // Fixed notation: the point after digit e + 1.
        if (e < 0) {
            *p++ = '0';
            *p++ = '.';
            for (int i = -1; i > e; --i)
                *p++ = '0';
            for (int i = 0; i < used; ++i)
                *p++ = d[i];
        } else {
            for (int i = 0; i <= e; ++i)
                *p++ = i < used ? d[i] : '0';
            if (used > e + 1) {
                *p++ = '.';
                for (int i = e + 1; i < used; ++i)
                    *p++ = d[i];
            }
        }
    } else {
        *p++ = d[0];
        if (used > 1) {
            *p++ = '.';
            for (int i = 1; i < used; ++i)
                *p++ = d[i];
        }
        *p++ = 'e';
        *p++ = e < 0 ? '-' : '+';
        const int x = e < 0 ? -e : e;
        if (x >= 100)
            *p++ = static_cast<char>('0' + x / 100);
        *p++ = static_cast<char>('0' + x / 10 % 10);
        *p++ = static_cast<char>('0' + x % 10);
    }
    out.append(text, p);
    return true;
}

} // namespace

void AppendNumber(std::string& out, double v, int digits) {
    if (AppendGeneralFast(out, v, digits))
        return;
    // 17 significant digits of a double with exponent need at most 24 characters.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    out.append(buffer, result.ptr);
}

std::string FormatNumber(double v, int digits) {
    std::string s;
    AppendNumber(s, v, digits);
    return s;
}

std::string FormatShortest(double v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

namespace {

// Parses a finite number at the start of text; returns the number of characters used, or 0.
std::size_t ParseLeadingNumber(std::string_view text, double& value) {
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+')
        start = 1;
    // from_chars accepts "inf" and "nan" spelled out; a leading sign after '+' is not a number.
    if (start == 1 && text.size() > 1 && (text[1] == '-' || text[1] == '+'))
        return 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(v))
        return 0;
    value = v;
    return static_cast<std::size_t>(ptr - text.data());
}

/// The length of an out-of-range number at the start of text, or 0.
std::size_t OutOfRangeLength(std::string_view text) {
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+')
        start = 1;
    if (start == 1 && text.size() > 1 && (text[1] == '-' || text[1] == '+'))
        return 0;
    double v = 0.0;
    const char* first = text.data() + start;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc::result_out_of_range)
        return 0;
    return static_cast<std::size_t>(ptr - text.data());
}

} // namespace

bool IsOutOfRangeNumber(std::string_view text) {
    text = Trim(text);
    const std::size_t used = OutOfRangeLength(text);
    return used != 0 && used == text.size();
}

bool StartsWithOutOfRangeNumber(std::string_view text) {
    return OutOfRangeLength(Trim(text)) != 0;
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    double v = 0.0;
    const std::size_t used = ParseLeadingNumber(text, v);
    if (used == 0 || used != text.size())
        return std::nullopt;
    return v;
}

bool SplitNumberAndUnit(std::string_view text, double& value, std::string_view& rest) {
    text = Trim(text);
    double v = 0.0;
    const std::size_t used = ParseLeadingNumber(text, v);
    if (used == 0)
        return false;
    value = v;
    rest = Trim(text.substr(used));
    return true;
}

} // namespace quantities
