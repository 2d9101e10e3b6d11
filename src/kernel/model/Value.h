#pragma once

#include <cstdint>

// A statistic's value: empty, a 32-bit integer or an extended-precision number.
class TValue {
public:
    enum class TKind : std::uint8_t { Empty, Integer, Extended };

    TValue() = default;
    static TValue FromInteger(int AValue) { return TValue(TKind::Integer, AValue); }
    static TValue FromExtended(long double AValue) { return TValue(TKind::Extended, AValue); }

    TKind Kind() const { return FKind; }
    bool IsEmpty() const { return FKind == TKind::Empty; }
    // Read as a number; an empty value is 0.
    long double AsExtended() const { return FValue; }

private:
    TValue(TKind AKind, long double AValue) : FKind(AKind), FValue(AValue) {}

    TKind FKind = TKind::Empty;
    long double FValue = 0;
};
