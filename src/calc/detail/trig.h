// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace segmentor::detail {

// The tangent and sine of the calculation, in extended precision, on radians: the x87 unit's own FPTAN and FSIN,
// the same instructions on every platform, so that the Linux and the Windows builds compute the same bits on one
// machine. The C libraries' tanl and sinl differ: mingw-w64's are these instructions, glibc's reduce the argument
// exactly in software and give another last bit for about one angle in six. The instructions reduce arguments below
// 2^63 in magnitude only; a larger or non-finite argument throws CalcError "Invalid floating point operation".
long double tangent(long double radians);
long double sine(long double radians);

} // namespace segmentor::detail
