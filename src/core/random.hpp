#pragma once
// The pseudo-random generator behind the choice of words. It is never seeded:
// every run draws the same sequence, and the clock's seconds add the variety.

#include <cstdint>

class RandomGenerator {
 public:
  // A number from 0 to n - 1 for n >= 1; every call advances the generator by
  // one linear-congruential step.
  std::int32_t RandomBelow(std::int32_t n);

  // Intended: never seeded, so every run draws alike (RandomBelow.DrawsTheSameSequenceInEveryRun).
  std::uint32_t RandomSeed = 0;
};
