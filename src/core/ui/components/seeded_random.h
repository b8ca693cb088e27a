#pragma once

#include <cstdint>

// A small seeded generator (SplitMix64) for decorative layouts that must look
// the same on every start and every machine: the same seed always yields the
// same sequence, unlike the standard distributions whose output may differ
// between library versions.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t nextBits() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double nextDouble() { return static_cast<double>(nextBits() >> 11) * (1.0 / 9007199254740992.0); }

    // Uniform whole number in [0, bound).
    int nextInt(int bound) { return bound <= 0 ? 0 : static_cast<int>(nextDouble() * bound); }

private:
    std::uint64_t m_state;
};
