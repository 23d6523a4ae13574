#pragma once

#include "requirements/LeagueRequirements.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace rotamond {

// A league's requirements exchanged as RobinX instance files, for League > Requirements'
// Import and Export: a league prepared elsewhere (or a research instance) opens here,
// and a league made in the window can be scheduled or judged by other tools.

// The instance of a league's requirements: its teams by name, its weeks as slots (a week
// without a name, in an undated league, as "Week N"). Nothing, with *why set, when the
// requirements do not fit the league (see toInstance).
std::optional<QByteArray> requirementsToRobinx(const LeagueRequirements &requirements,
                                               const std::vector<QString> &teamNames,
                                               const std::vector<QString> &weekNames, QString *why);

// A league read from an instance file: its teams, its weeks (a slot a week, with the
// file's slot names) and its requirements.
struct RobinxLeague
{
    std::vector<QString> teamNames;
    std::vector<QString> weekNames;
    LeagueRequirements requirements;
    // What the league does not keep of the file, one sentence each: a phased season,
    // a number of round robins or a compactness other than the league's weeks give.
    std::vector<QString> warnings;
};

std::optional<RobinxLeague> robinxToLeague(const QByteArray &bytes, QString *why);
std::optional<RobinxLeague> robinxFileToLeague(const QString &path, QString *why);

} // namespace rotamond
