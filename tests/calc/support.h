// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the calculation share: catching its errors, the floating-point traps, flags and control words,
// records filled with values no calculation produces, and bit-for-bit comparison of records field by field.

#pragma once

#include "calc/detail/fpenv.h"
#include "calc/elbow.h"
#include "calc/error.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <xmmintrin.h>

namespace segmentor::test {

using namespace Qt::StringLiterals;

// Runs `f` and gives back the message of the CalcError it throws; nothing when it returns normally.
template <typename F> std::optional<std::string> calcErrorOf(F&& f) {
    try {
        f();
    } catch (const CalcError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

inline QByteArray bytes(const std::optional<std::string>& s) {
    return s ? QByteArray::fromStdString(*s) : QByteArray("<no error>");
}

inline QByteArray bytes(std::string_view s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

inline bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Enables the traps for the faults of the calculation, in the x87 unit and the SSE unit, for as long as it lives, and
// gives the previous environment back afterwards: the x87 flags through the C library, the two control words by hand
// (mingw-w64's fesetenv leaves the MXCSR alone). Nothing but library calls may run inside it.
class TrapScope {
public:
    TrapScope() : controlWord_(detail::x87ControlWord()), mxcsr_(_mm_getcsr()) {
        std::fegetenv(&saved_);
        std::feclearexcept(FE_ALL_EXCEPT);
        // Both units have their masks in the order of the flags: x87 control word bits 0 to 5, MXCSR bits 7 to 12.
        constexpr unsigned kTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
        detail::setX87ControlWord(static_cast<std::uint16_t>(controlWord_ & ~kTraps));
        _mm_setcsr(_mm_getcsr() & ~(kTraps << 7));
    }
    ~TrapScope() {
        std::fesetenv(&saved_);
        _mm_setcsr(mxcsr_);
        detail::setX87ControlWord(controlWord_);
    }
    TrapScope(const TrapScope&) = delete;
    TrapScope& operator=(const TrapScope&) = delete;

private:
    std::uint16_t controlWord_;
    unsigned mxcsr_;
    std::fenv_t saved_;
};

// Runs `f` with the traps enabled, like calcErrorOf(); the traps are off again when it returns.
template <typename F> std::optional<std::string> trappedCalcErrorOf(F&& f) {
    TrapScope traps;
    return calcErrorOf(f);
}

// One call of an entry point of the calculation, on inputs that raise floating-point exceptions inside it, and the
// error it ends with ("<no error>" when it returns normally).
struct EntryPointCall {
    const char* name;
    std::function<void()> run;
    QByteArray error;
};

// The exception flags a caller may hold when it calls in: none, all, and mixtures of them.
inline const std::vector<std::pair<const char*, int>>& callerFlagSets() {
    static const std::vector<std::pair<const char*, int>> sets = {
        {"no flags", 0},
        {"all flags", FE_ALL_EXCEPT},
        {"inexact", FE_INEXACT},
        {"overflow and invalid", FE_OVERFLOW | FE_INVALID},
        {"underflow and division by zero", FE_UNDERFLOW | FE_DIVBYZERO},
    };
    return sets;
}

inline QByteArray flagNames(int flags) {
    QByteArrayList names;
    for (const auto& [flag, name] :
         {std::pair{FE_INEXACT, "inexact"}, std::pair{FE_UNDERFLOW, "underflow"}, std::pair{FE_OVERFLOW, "overflow"},
          std::pair{FE_DIVBYZERO, "division by zero"}, std::pair{FE_INVALID, "invalid"}})
        if (flags & flag)
            names << name;
    return names.isEmpty() ? QByteArray("none") : names.join(", ");
}

// The rows of a table that calls every entry point in `calls` under every set of caller flags.
inline void addCallerFlagRows(const std::vector<EntryPointCall>& calls) {
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("before");
    for (std::size_t c = 0; c < calls.size(); ++c)
        for (const auto& [name, flags] : callerFlagSets())
            QTest::addRow("%s, %s", calls[c].name, name) << int(c) << flags;
}

// The check of such a row: the call, made with exactly the caller's flags raised, ends as it should and leaves those
// flags exactly as they were, none added and none cleared.
inline void checkCallerFlagsKept(const std::vector<EntryPointCall>& calls) {
    QFETCH(int, call);
    QFETCH(int, before);
    const EntryPointCall& entry = calls[std::size_t(call)];

    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(before);
    const auto error = calcErrorOf(entry.run);
    const int after = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);

    QCOMPARE(bytes(error), entry.error);
    QCOMPARE(flagNames(after), flagNames(before));
}

// Control words a caller may run under, the x87 one and the SSE unit's MXCSR, all exceptions masked: the 53-bit
// precision a thread made by CreateThread on Windows starts with, other precisions, other rounding directions, and
// subnormals flushed to zero by the SSE unit.
struct CallerWords {
    const char* name;
    std::uint16_t x87;
    unsigned mxcsr;
};

inline const std::vector<CallerWords>& callerControlWords() {
    static const std::vector<CallerWords> words = {
        {"53-bit precision", 0x027f, 0x1f80},
        {"24-bit precision", 0x007f, 0x1f80},
        {"53-bit precision, rounding up", 0x0a7f, 0x5f80},
        {"64-bit precision, rounding toward zero", 0x0f7f, 0x7f80},
        {"64-bit precision, rounding down, subnormals flushed", 0x077f, 0xbfc0},
    };
    return words;
}

// The rows of a table that calls every entry point in `calls` under every set of caller control words.
inline void addCallerControlWordRows(const std::vector<EntryPointCall>& calls) {
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("word");
    QTest::addColumn<uint>("mxcsr");
    for (std::size_t c = 0; c < calls.size(); ++c)
        for (const CallerWords& w : callerControlWords())
            QTest::addRow("%s, %s", calls[c].name, w.name) << int(c) << int(w.x87) << uint(w.mxcsr);
}

// The check of such a row: the call, made under the caller's control words, ends as it should and gives back both
// words exactly as they were (the MXCSR with its flags).
inline void checkCallerControlWordKept(const std::vector<EntryPointCall>& calls) {
    QFETCH(int, call);
    QFETCH(int, word);
    QFETCH(uint, mxcsr);
    const EntryPointCall& entry = calls[std::size_t(call)];

    const std::uint16_t ownWord = detail::x87ControlWord();
    const unsigned ownMxcsr = _mm_getcsr();
    detail::setX87ControlWord(std::uint16_t(word));
    _mm_setcsr(mxcsr);
    const auto error = calcErrorOf(entry.run);
    const std::uint16_t wordAfter = detail::x87ControlWord();
    const unsigned mxcsrAfter = _mm_getcsr();
    _mm_setcsr(ownMxcsr);
    detail::setX87ControlWord(ownWord);
    std::feclearexcept(FE_ALL_EXCEPT);

    QCOMPARE(bytes(error), entry.error);
    QCOMPARE(QByteArray::number(wordAfter, 16), QByteArray::number(word, 16));
    QCOMPARE(QByteArray::number(mxcsrAfter, 16), QByteArray::number(mxcsr, 16));
}

// An input record whose every field holds a value no calculation produces, so any write shows.
inline ElbowInput sentinelInput() {
    ElbowInput in;
    in.DiameterMm = -70707;
    in.WallThicknessMm = -7.0625;
    in.BendRadiusMm = -90909;
    in.BendAngleDeg = -9.1875;
    in.FullSegmentCount = -11111;
    in.CutAllowanceMm = -11.3125;
    return in;
}

// A result whose every real holds a distinct value that no calculation here produces.
inline ElbowResult sentinelResult() {
    ElbowResult r;
    double v = -98765.4375;
    const auto next = [&v] { return v -= 1.0625; };
    r.SheetMassKg = next();
    r.HalfSegmentAngleDeg = next();
    r.LongSideMm = next();
    r.ShortSideMm = next();
    r.DevelopmentLengthMm = next();
    for (auto& x : r.MarkingOrdinates)
        x = next();
    for (auto& x : r.SineIncrementsMm)
        x = next();
    r.OrdinateSpanMm = next();
    for (auto& x : r.OrdinateDropsMm)
        x = next();
    return r;
}

// What the six-field conversion of the default texts "100", "1", "1000", "90", "1", "3" leaves in `old` when box
// `failing` fails: the boxes before it hold their new values, the failing one and those after it their old ones.
inline ElbowInput defaultsBefore(int failing, const ElbowInput& old) {
    ElbowInput in = old;
    if (failing > 0)
        in.DiameterMm = 100;
    if (failing > 1)
        in.WallThicknessMm = 1.0;
    if (failing > 2)
        in.BendRadiusMm = 1000;
    if (failing > 3)
        in.BendAngleDeg = 90.0;
    if (failing > 4)
        in.FullSegmentCount = 1;
    return in;
}

// Every field of the input record by name, in declaration order; the integers are exact as doubles.
inline std::vector<std::pair<QString, double>> fieldsOf(const ElbowInput& in) {
    return {{u"DiameterMm"_s, in.DiameterMm},
            {u"WallThicknessMm"_s, in.WallThicknessMm},
            {u"BendRadiusMm"_s, in.BendRadiusMm},
            {u"BendAngleDeg"_s, in.BendAngleDeg},
            {u"FullSegmentCount"_s, in.FullSegmentCount},
            {u"CutAllowanceMm"_s, in.CutAllowanceMm}};
}

// Every real of the result record by name, in declaration order.
inline std::vector<std::pair<QString, double>> fieldsOf(const ElbowResult& r) {
    std::vector<std::pair<QString, double>> f;
    f.emplace_back(u"SheetMassKg"_s, r.SheetMassKg);
    f.emplace_back(u"HalfSegmentAngleDeg"_s, r.HalfSegmentAngleDeg);
    f.emplace_back(u"LongSideMm"_s, r.LongSideMm);
    f.emplace_back(u"ShortSideMm"_s, r.ShortSideMm);
    f.emplace_back(u"DevelopmentLengthMm"_s, r.DevelopmentLengthMm);
    for (std::size_t i = 0; i < r.MarkingOrdinates.size(); ++i)
        f.emplace_back(u"MarkingOrdinates[%1]"_s.arg(i), r.MarkingOrdinates[i]);
    for (std::size_t i = 0; i < r.SineIncrementsMm.size(); ++i)
        f.emplace_back(u"SineIncrementsMm[%1]"_s.arg(i), r.SineIncrementsMm[i]);
    f.emplace_back(u"OrdinateSpanMm"_s, r.OrdinateSpanMm);
    for (std::size_t i = 0; i < r.OrdinateDropsMm.size(); ++i)
        f.emplace_back(u"OrdinateDropsMm[%1]"_s.arg(i), r.OrdinateDropsMm[i]);
    return f;
}

// Names of the fields whose bits differ, sorted.
template <typename Record> QStringList changedFields(const Record& before, const Record& after) {
    const auto a = fieldsOf(before);
    const auto b = fieldsOf(after);
    QStringList changed;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameBits(a[i].second, b[i].second))
            changed << a[i].first;
    changed.sort();
    return changed;
}

} // namespace segmentor::test
