#pragma once
// The program-wide random generator: one MT19937 engine and a uniform draw on [0, 1). The desktop
// application reseeds it from the clock at start-up; until then (the command line, the tests) it
// runs from the standard seed 5489, so runs repeat.

#include <random>

namespace corvane {

std::mt19937& randomEngine();

// Seeds the engine with the standard seed 5489, then reseeds it with the current time in seconds;
// returns that seed, so that a run can be repeated (seedRandomEngine).
unsigned seedRandomEngineFromClock();

// Reseeds the engine with `seed`.
void seedRandomEngine(unsigned seed);

// A uniform number in [0, 1) from the engine.
double uniformRandom();

}  // namespace corvane
