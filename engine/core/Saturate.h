#pragma once
// Whole-number sums that stop at the ends of the int range instead of overflowing.
#include <climits>

namespace engine {

// a + b, held at INT_MAX or INT_MIN when the true sum lies beyond; `saturated` says whether it was.
inline int SaturatingAdd(int a, int b, bool& saturated) {
    int sum = 0;
    saturated = __builtin_add_overflow(a, b, &sum);
    if (saturated) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

inline int SaturatingAdd(int a, int b) {
    bool saturated = false;
    return SaturatingAdd(a, b, saturated);
}

} // namespace engine
