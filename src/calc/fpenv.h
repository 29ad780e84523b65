#pragma once

#include <cfenv>
#include <cstdint>
#include <limits>

#if !defined(__x86_64__) && !defined(__i386__)
#error "the calculation runs on the x87 unit of an x86 processor"
#endif

namespace segmentor::detail {

// The arithmetic of the calculation is that of the x87 unit: its 80-bit extended format, with a 64-bit significand.
inline constexpr bool kLongDoubleIsX87Extended =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;
static_assert(kLongDoubleIsX87Extended, "long double must be the x87 80-bit extended format");

// The x87 control word: exception masks (bits 0 to 5), precision control (bits 8 and 9) and rounding control (bits
// 10 and 11). The "memory" clobbers keep the compiler from moving memory accesses across a change of the word.
inline std::uint16_t x87ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

inline void setX87ControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

// The word the calculation runs under, the one FNINIT sets: every exception masked, 64-bit precision, rounding to
// nearest. A thread need not start with it: one made by CreateThread on Windows computes with 53-bit precision.
inline constexpr std::uint16_t kCalculationControlWord = 0x037f;

// Runs a calculation step with every floating-point trap masked, 64-bit precision and rounding to nearest, on any
// thread, and gives the caller back its own environment, flags and x87 control word included, when the step ends:
// faults are detected before they happen and raised as CalcError, so no trap fires and no flag of the step leaks
// out. The control word is restored on its own because a C library's fesetenv need not restore its precision.
class FloatingPointScope {
public:
    FloatingPointScope() : callerControlWord_(x87ControlWord()) {
        std::feholdexcept(&saved_);
        std::fesetround(FE_TONEAREST); // the SSE unit too, for the 8-byte arithmetic a compiler may put there
        setX87ControlWord(kCalculationControlWord);
    }
    ~FloatingPointScope() {
        std::fesetenv(&saved_);
        setX87ControlWord(callerControlWord_);
    }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::uint16_t callerControlWord_;
    std::fenv_t saved_;
};

} // namespace segmentor::detail
