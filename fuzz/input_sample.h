// Which inputs get the checks whose cost grows with the ellipse: a deterministic sample, so that
// a failing input fails again when it is replayed, and one whose odds fall as the cost rises, so
// that every size is checked now and then while an average input stays cheap.
//
// The corpus replay of the ordinary test build defines FuzzReplayChecksEverything
// (replay_corpus.cpp): there every input gets every check, whatever it costs.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" [[gnu::weak]] bool FuzzReplayChecksEverything();

inline bool ChecksEverything() {
    return FuzzReplayChecksEverything != nullptr && FuzzReplayChecksEverything();
}

// FNV-1a of the input's bytes.
inline std::uint64_t InputHash(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
    return hash;
}

// An input whose check costs cost (in any unit) is checked always when cost <= budget, and
// otherwise with the odds budget / cost, as its hash decides. The expected cost per input stays
// within budget whatever sizes the fuzzer tries. The salt keeps separate samples independent.
inline bool InSample(std::uint64_t hash, double cost, double budget, std::uint64_t salt = 0) {
    if (ChecksEverything() || cost <= budget) return true;
    std::uint64_t h = (hash ^ salt) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    const double unit = static_cast<double>(h >> 11) * 0x1p-53; // [0, 1)
    return unit * cost < budget;
}
