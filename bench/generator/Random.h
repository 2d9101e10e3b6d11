#pragma once

#include <cstdint>

// A small PRNG (SplitMix64) whose output is the same on every compiler and library, so that
// the generated files are the same byte for byte for the same seed.
class TRandom {
public:
    explicit TRandom(std::uint64_t ASeed) : FState(ASeed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [0, ACount).
    int Below(int ACount) { return int(Next() % std::uint64_t(ACount)); }
    // A whole number in [AFrom, ATo].
    int Between(int AFrom, int ATo) { return AFrom + Below(ATo - AFrom + 1); }
    // True with the given chance in percent.
    bool Percent(double AChance) { return double(Next() % 1000000) < AChance * 10000.0; }

private:
    std::uint64_t FState;
};
