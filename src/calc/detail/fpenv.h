// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfenv>
#include <cstdint>
#include <limits>

#if !defined(__x86_64__)
#error "the calculation runs on the x87 and SSE units of an x86-64 processor"
#endif

#include <xmmintrin.h>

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

// The words the calculation runs under. x87: the one FNINIT sets, every exception masked, 64-bit precision, rounding
// to nearest; a thread need not start with it, one made by CreateThread on Windows computes with 53-bit precision.
// SSE (MXCSR): every exception masked, no flag raised, rounding to nearest, subnormals kept.
inline constexpr std::uint16_t kCalculationControlWord = 0x037f;
inline constexpr unsigned kCalculationMxcsr = 0x1f80;

// Runs a calculation step with every floating-point trap masked, 64-bit precision and rounding to nearest, on any
// thread, and gives the caller back its own environment, flags included, when the step ends: faults are detected
// before they happen and raised as CalcError, so no trap fires and no flag of the step leaks out.
// The C libraries cover different parts of the environment (mingw-w64's feholdexcept and fesetenv leave the SSE
// unit's MXCSR alone, and C says nothing of the x87 precision), so the library calls save and clear the x87 status
// flags while the scope saves and sets the x87 control word and the MXCSR itself.
// Steps call steps: only the outermost scope of a thread saves, sets and restores; the ones inside it cost nothing,
// and whatever the step calls out to (a display) runs in the calculation's environment too.
class FloatingPointScope {
public:
    FloatingPointScope() : outermost_(depth_++ == 0) {
        if (outermost_)
            enter();
    }
    ~FloatingPointScope() {
        if (outermost_)
            leave();
        --depth_;
    }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    void enter() {
        callerControlWord_ = x87ControlWord();
        callerMxcsr_ = _mm_getcsr();
        std::feholdexcept(&saved_);
        _mm_setcsr(kCalculationMxcsr);
        setX87ControlWord(kCalculationControlWord);
    }
    void leave() {
        std::fesetenv(&saved_);
        _mm_setcsr(callerMxcsr_);
        setX87ControlWord(callerControlWord_);
    }

    static inline constinit thread_local int depth_ = 0; // scopes open on this thread
    bool outermost_;
    std::uint16_t callerControlWord_ = 0;
    unsigned callerMxcsr_ = 0;
    std::fenv_t saved_;
};

// The value of a scoped step, computed where this is called: without it the compiler may move the arithmetic that
// gives a returned value (held in registers, not in memory) past the scope's restore of the caller's environment,
// and its flags would reach the caller.
inline long double settled(long double value) {
    asm volatile("" : "+t"(value) : : "memory");
    return value;
}

} // namespace segmentor::detail
