/*
 * Holds one function-local static engine that seeding and drawing both reach through
 * randomEngine(), so a reseed restarts the sequence for all later draws.
 */
#include "numerics/random.h"

#include <ctime>

namespace corvane {

std::mt19937& randomEngine() {
  static std::mt19937 engine(std::mt19937::default_seed);
  return engine;
}

unsigned seedRandomEngineFromClock() {
  std::mt19937& engine = randomEngine();
  engine.seed(std::mt19937::default_seed);
  // Whole seconds: two calls within the same second start the same sequence.
  const auto seed = static_cast<std::mt19937::result_type>(std::time(nullptr));
  engine.seed(seed);
  return static_cast<unsigned>(seed);
}

void seedRandomEngine(unsigned seed) { randomEngine().seed(seed); }

double uniformRandom() {
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  return uniform(randomEngine());
}

}  // namespace corvane
