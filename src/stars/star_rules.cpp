// Size classes and colour classes of the star layer.
#include "stars/star_rules.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr char kClassLetters[] = "OBAFGKM";

// Upper B-V bound of colour classes 1-13; class 14 is everything redder.
constexpr double kBvUpperBounds[13] = {-0.32, -0.30, -0.165, -0.02, 0.14, 0.29, 0.42,
                                       0.56,  0.66,  0.80,   1.10,  1.38, 1.60};

}  // namespace

int32_t StarDiscSizeClass(int32_t magnitude, int32_t baseMag, int32_t classCount, bool shrink)
{
    const int32_t smallest = classCount - 1;
    if (shrink)
        return smallest;
    int32_t k = smallest - (baseMag - magnitude) / 10;
    if (k > smallest)
        k = smallest;
    if (k < 0)
        k = 0;
    return k;
}

uint8_t ColourClassFromSpectralType(const char* type)
{
    if (type == nullptr)
        return 0;
    for (const char* p = type; *p != '\0'; ++p) {
        const char c = *p;
        if (c == 'W')
            return 1;
        if (c == 'C' || c == 'R' || c == 'N' || c == 'S')
            return 14;
        const char* at = std::strchr(kClassLetters, c);
        if (at == nullptr || c == '\0')
            continue;
        const int letter = static_cast<int>(at - kClassLetters);
        const bool secondHalf = std::isdigit(static_cast<unsigned char>(p[1])) && p[1] >= '5';
        return static_cast<uint8_t>(1 + 2 * letter + (secondHalf ? 1 : 0));
    }
    return 0;
}

uint8_t ColourClassFromBv(double bv)
{
    if (std::isnan(bv))
        return 0;
    for (int i = 0; i < 13; ++i)
        if (bv < kBvUpperBounds[i])
            return static_cast<uint8_t>(i + 1);
    return 14;
}
