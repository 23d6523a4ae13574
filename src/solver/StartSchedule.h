#pragma once

#include "requirements/Requirements.h"

#include <cstdint>

namespace rotamond {

// A schedule of the league's shape from Rotamond's own construction: the circle
// method's rounds with home and away laid out for the fewest breaks (each round robin
// mirroring the one before), one round a slot, the rounds spread evenly over the slots
// of a relaxed league (and over each half of a phased one). With a seed other than 0
// the teams are numbered in a random order first, for a different start each time.
// The league's shape must admit schedules (SatEncoding::shapeProblem).
Schedule startSchedule(const Requirements &requirements, std::uint64_t seed = 0);

} // namespace rotamond
