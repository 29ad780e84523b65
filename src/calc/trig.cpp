// SPDX-License-Identifier: GPL-3.0-or-later
#include "detail/trig.h"

#include "detail/fpenv.h"
#include "error.h"

#include <cmath>

namespace segmentor::detail {

static_assert(kLongDoubleIsX87Extended, "FPTAN and FSIN work on the x87 registers, which hold a long double");

namespace {

// FPTAN and FSIN leave an operand of 2^63 or more in magnitude unreduced (they only set the C2 flag).
constexpr long double kReducibleLimit = 0x1p63L;

void checkReducible(long double radians) {
    if (!(std::fabs(radians) < kReducibleLimit))
        throw CalcError(kInvalidOperation);
}

} // namespace

// FPTAN replaces st(0) by the tangent and pushes 1.0, which is popped; the clobber of st(1) keeps a register free
// for that push.
long double tangent(long double radians) {
    checkReducible(radians);
    long double result;
    asm("fptan\n\t"
        "fstp %%st(0)"
        : "=t"(result)
        : "0"(radians)
        : "st(1)");
    return result;
}

long double sine(long double radians) {
    checkReducible(radians);
    long double result;
    asm("fsin" : "=t"(result) : "0"(radians));
    return result;
}

} // namespace segmentor::detail
