/*
 * Draws from one 64-bit Mersenne Twister; the distribution is rebuilt per draw, so `seed` alone
 * fixes what follows.
 */
#include "platform/core/Random.h"
#include <random>

namespace platform::core {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
} // namespace

double Random::uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

void Random::seed(uint64_t seed) { engine().seed(seed); }

} // namespace platform::core
