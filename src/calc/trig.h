#pragma once

namespace segmentor::detail {

// The tangent and sine of the calculation, in extended precision, on radians: the x87 unit's own FPTAN and FSIN,
// the same instructions on every platform, so that a build for Linux and one for Windows compute the same bits
// (the C libraries' tanl and sinl differ between the two). The instructions reduce arguments below 2^63 in
// magnitude only; a larger or non-finite argument throws CalcError "Invalid floating point operation".
long double tangent(long double radians);
long double sine(long double radians);

} // namespace segmentor::detail
