// Length texts in inches or centimetres.
#include "render/lengthtext.h"

#include <cstdlib>

namespace {

// Converts between chart units and two-decimal texts in whole-number arithmetic, with roundDiv
// doing the rounding both ways.
constexpr long UNITS_PER_INCH = 320;
constexpr long MAX_DIGITS = 9;

// a * b / c rounded to the nearest, for a >= 0 and c > 0.
long long roundDiv(long long a, long long b, long long c) { return (a * b * 2 + c) / (c * 2); }

}  // namespace

std::string LENGTH_Format(long units, bool metric)
{
    bool negative = units < 0;
    // 480 units give 480 * 100 / 320 = 150, "1.50" inches, or 480 * 254 / 320 = 381, "3.81"
    // centimetres.
    long long hundredths = roundDiv(std::labs(units), metric ? 254 : 100, UNITS_PER_INCH);
    std::string frac = std::to_string(hundredths % 100);
    if (frac.size() < 2)
        frac = "0" + frac;
    return (negative ? "-" : "") + std::to_string(hundredths / 100) + "." + frac;
}

long LENGTH_Parse(const std::string& text, bool metric, bool* empty)
{
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    if (empty)
        *empty = a == std::string::npos;
    if (a == std::string::npos)
        return LENGTH_INVALID;
    std::string t = text.substr(a, b - a + 1);
    long long whole = 0, frac = 0, fracScale = 1;
    bool dot = false, digits = false;
    int count = 0;
    for (char c : t) {
        if (c == '.') {
            if (dot)
                return LENGTH_INVALID;
            dot = true;
            continue;
        }
        // The limit counts digits on both sides of the dot, which keeps the products below within
        // long long. A sign is refused here too.
        if (c < '0' || c > '9' || ++count > MAX_DIGITS)
            return LENGTH_INVALID;
        digits = true;
        if (dot) {
            frac = frac * 10 + (c - '0');
            fracScale *= 10;
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    // Catches a lone ".".
    if (!digits)
        return LENGTH_INVALID;
    // value = whole + frac / fracScale, in inches or centimetres.
    long long num = whole * fracScale + frac;
    long long den = fracScale;
    if (metric) {
        // Divides by 2.54 without fractions: "2.54" has num 254 and den 100, becomes 25400 /
        // 25400, one inch, and so 320 units.
        num *= 100;
        den *= 254;
    }
    return (long)roundDiv(num, UNITS_PER_INCH, den);
}
