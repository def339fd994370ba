/*
 * Steps a 32-bit linear congruential state and scales it to the range asked for.
 */
#include "random.hpp"

std::int32_t RandomGenerator::RandomBelow(std::int32_t n) {
  RandomSeed = RandomSeed * 134775813u + 1u;  // unsigned arithmetic wraps mod 2^32
  // The product's high half is below n, without a division.
  const std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(n)} * RandomSeed;
  return static_cast<std::int32_t>(product >> 32);
}
