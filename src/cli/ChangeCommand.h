#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rotamond {

// A change to a saved league's schedule asked for on the command line: the options as
// given (a game as "HOME-AWAY", by name or number; a week as YYYY-MM-DD or its number).
struct ChangeRequest
{
    QString leaguePath;
    std::optional<QString> postpone; // the game; to `to`, or a new week at the end
    std::optional<QString> move;     // the game; to the week `to`
    std::optional<QString> swap;     // the game; turned round, or traded with `with`
    std::optional<QString> with;
    std::optional<QString> cancel; // the game
    std::optional<QString> on;     // the week the game stands in, when a pair meets twice
    std::optional<QString> to;
    std::optional<QString> lockUntil; // lock the weeks up to this one; "none" unlocks
    bool repair = false;              // mend what the change breaks (or the schedule, alone)
    bool force = false;               // keep a change that breaks something, as it is
    double repairSeconds = 10;
};

// What became of it: the exit code, the message of a failure, and the lines that say
// what changed (written to standard output).
struct ChangeResult
{
    int code = 0;
    QString message;
    QByteArray report;
};

// Makes the change on the league file: read, checked against its requirements, repaired
// when asked, and written back through the safe writer only when all is well.
ChangeResult changeLeague(const ChangeRequest &request);

} // namespace rotamond
