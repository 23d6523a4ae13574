#pragma once

#include "requirements/LeagueRequirements.h"

#include <QJsonArray>
#include <QString>

#include <optional>

namespace rotamond {

// A league's requirements in its file: a JSON array with an object per requirement,
// its kind by name ("cannotPlay", "fixedGame", ...), and a requirement kept from a
// RobinX file with its constraint as an object of the constraint's fields.
QJsonArray requirementsToJson(const LeagueRequirements &requirements);

// The requirements of an array written by requirementsToJson, each field checked against
// the bounds a league can have (a team below RobinxFile::kMaxTeams, a week below
// kMaxSlots, a number up to kMaxNumber); id lists come back sorted, each id once. On a
// value of the wrong shape or out of range: nothing, and `why` names the requirement
// and the field.
std::optional<LeagueRequirements> requirementsFromJson(const QJsonArray &array, QString *why);

} // namespace rotamond
