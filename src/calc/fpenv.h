#pragma once

#include <cfenv>

namespace segmentor::detail {

// Runs a calculation step with every floating-point trap masked and gives the caller back its own environment,
// flags included, when the step ends: faults are detected before they happen and raised as CalcError, so no trap
// fires and no flag of the step leaks out.
class FloatingPointScope {
public:
    FloatingPointScope() { std::feholdexcept(&saved_); }
    ~FloatingPointScope() { std::fesetenv(&saved_); }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::fenv_t saved_;
};

} // namespace segmentor::detail
