#pragma once

#include "requirements/Requirements.h"

#include <QString>

namespace rotamond {

// A plain description of constraint `index` ("Lions play no home game in week 5").
QString describeConstraint(const Requirements &requirements, int index);

} // namespace rotamond
