#pragma once

#include "requirements/Requirements.h"
#include "requirements/ScheduleEvaluator.h"

#include <QByteArray>
#include <QString>

namespace rotamond {

// RobinX files: a league's requirements (an instance) and a schedule of them (a
// solution), read and written with Qt's XML stream classes.
//
// Reading refuses what it cannot take whole: a constraint type or mode this program
// does not know, ids out of range or not numbered 0, 1, 2, ..., a damaged or hostile
// file. The refusal names the line. Sizes are checked against the caps below before
// anything is kept, so a file costs bounded time and memory whatever it claims.
class RobinxFile
{
public:
    // The caps. A league plays its schedule on a teams by slots table, which the
    // evaluator and a solver keep several times over: 1000 teams by 10000 slots is a few
    // tens of megabytes, and far beyond any league a person organises.
    static constexpr int kMaxTeams = 1000;
    static constexpr int kMaxSlots = 10000;
    static constexpr int kMaxGroups = 10000;
    // The largest public instances hold about 1300 constraints.
    static constexpr int kMaxConstraints = 200000;
    // The largest public instance is a quarter of a megabyte.
    static constexpr qint64 kMaxFileBytes = qint64(32) << 20;
    // Every number: a weight, a bound, an id. No count in a league of the largest size
    // comes near it (a double round robin of 1000 teams has a million games), and the
    // weighted sums of numbers this size stay far inside 64 bits.
    static constexpr int kMaxNumber = 1000000;

    struct Error
    {
        QString message; // for the user, naming the line when there is one
        int line = 0;    // 0 when the problem has no line (the file cannot be read)
    };

    // An instance. On failure `requirements` is left as it was and `error` says why.
    static bool readInstance(const QByteArray &bytes, Requirements &requirements, Error *error);
    static bool readInstanceFile(const QString &path, Requirements &requirements, Error *error);

    // A solution of `requirements`: refused unless it is a schedule of them (every game
    // once, no team twice in a slot, ids in range).
    static bool readSolution(const QByteArray &bytes, const Requirements &requirements,
                             Schedule &schedule, Error *error);
    static bool readSolutionFile(const QString &path, const Requirements &requirements,
                                 Schedule &schedule, Error *error);

    // The instance's bytes; reading them back gives the same Requirements (groups,
    // names and constraints; line numbers are those of the written file).
    static QByteArray writeInstance(const Requirements &requirements);
    // A solution: every game as <ScheduledMatch home="i" away="j" slot="s"/>, with the
    // schedule's figures in <ObjectiveValue infeasibility="N" objective="M"/>.
    static QByteArray writeSolution(const Requirements &requirements, const Schedule &schedule,
                                    const Score &score);
};

} // namespace rotamond
