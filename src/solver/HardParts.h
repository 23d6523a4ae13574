#pragma once

#include "requirements/Requirements.h"

namespace rotamond {

// The hard constraints of `requirements` (those with a weight) cut into their smallest
// parts: one per team (CA1, CA2, CA3, BR1), per pair (FA2, SE1, SE2) or per slot (CA4 in
// each slot), the rest whole. A constraint's deviation is the sum of its parts', so a
// schedule's infeasibility is the same under both; the soft constraints are left out.
// The repair counts parts: one it mends counts even while the constraint it came from
// still fails elsewhere.
Requirements hardParts(const Requirements &requirements);

} // namespace rotamond
