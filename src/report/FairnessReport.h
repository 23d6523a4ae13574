#pragma once

#include "generator/LeagueTally.h"
#include "generator/ScheduleLeague.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rotamond {

class ScheduleRows;

// One line of the summary: what is measured, the schedule's figure and the best one
// possible beside it ("Breaks", "4 (fewest possible: 4)").
struct FairnessMeasure
{
    QString label;
    QString text;

    QString line() const { return label + QStringLiteral(": ") + text; }
};

// How fair a schedule is to each team, measured from its rows in one pass: per team
// games, byes, home, away, breaks and the games in each time slot, and a summary line
// per measure. The left-hand team of a game counts as home whether or not the league
// plays home and away; a bye is no game (it counts under byes and in no slot); the time
// row and the dates do not count.
//
// Each best figure is the best any schedule of the league's shape can reach, for the
// weeks it is printed beside: never one of this schedule's row order. Home and away
// holds for any set of games (within one game for a team with an odd number of games,
// equal otherwise; home and away on reaches it at the last week, with the fewest
// breaks). Breaks and time slots are known for whole cycles (a cycle: N - 1 weeks in
// which every team meets every other once), so a schedule with weeks beyond its last
// whole cycle gets two figures: all its weeks, whose best is said to be not known unless
// the schedule reaches a floor that no schedule can go below, and the whole cycles
// beside their best.
//
// Memory is the tally's: a count per team and slot, one byte each while they fit.
class FairnessReport
{
public:
    // Reads `rows` to their end.
    explicit FairnessReport(ScheduleRows &rows);

    const ScheduleLeague &league() const { return m_league; }

    // The rows of the table: the teams as entered (not the added team of an odd count).
    qint64 teamCount() const { return m_tally.teamCount(); }
    // The game columns, the bye's column included.
    qint64 slotCount() const { return m_tally.slotCount(); }
    qint64 weekCount() const { return m_tally.roundCount(); }
    // Weeks of one full round robin (N - 1), whole cycles held and the weeks after them.
    qint64 cycleLength() const { return m_cycleLength; }
    qint64 fullCycles() const { return weekCount() / m_cycleLength; }
    qint64 extraWeeks() const { return weekCount() % m_cycleLength; }

    // The figures of team `team` (1 .. teamCount()); its name is empty when it has none.
    QString name(qint64 team) const { return m_league.names.name(team); }
    qint64 games(qint64 team) const { return m_tally.games(team); }
    qint64 byes(qint64 team) const { return m_tally.byes(team); }
    qint64 home(qint64 team) const { return m_tally.home(team); }
    qint64 away(qint64 team) const { return m_tally.away(team); }
    qint64 breaks(qint64 team) const { return m_tally.breaks(team); }
    // Games in slot `slot` (0 .. slotCount() - 1).
    qint64 gamesInSlot(qint64 team, qint64 slot) const { return m_tally.gamesInSlot(team, slot); }
    // The largest of those counts: the top of a colour scale.
    qint64 mostGamesInSlot() const { return m_mostInSlot; }
    // The start time of slot `slot` as the schedule's time row shows it; empty when the
    // schedule has no time row.
    QString slotTime(qint64 slot) const { return m_slotTimes.value(slot); }
    bool hasSlotTimes() const { return !m_slotTimes.isEmpty(); }

    // --- the measures of the summary ---
    qint64 fewestGames() const { return m_fewestGames; }
    qint64 mostGames() const { return m_mostGames; }
    // The most two teams' games may differ by: 0, or 1 when the byes of an odd count
    // cannot be shared out evenly over the weeks.
    qint64 bestGamesSpread() const;
    qint64 homeAwayGap() const { return m_tally.largestHomeAwayGap(); }
    // 1 when some team plays an odd number of games, else 0: every set of games has an
    // orientation that keeps each team within that (an Euler tour argument).
    qint64 bestHomeAwayGap() const;
    qint64 totalBreaks() const { return m_tally.totalBreaks(); }
    // Breaks and slot spread over the whole cycles alone (the first fullCycles() cycles).
    qint64 cycleBreaks() const { return m_cycleBreaks; }
    qint64 slotSpread() const { return m_slotSpread; }
    qint64 cycleSlotSpread() const { return m_cycleSlotSpread; }

    // The summary: Games, Home and away, Breaks, Time slots (one line saying there is
    // nothing to measure for rows no generation made); a schedule made from
    // requirements adds Rests after Games, and its breaks and slots are given for all
    // its weeks alone (its rests leave it without a generation's cycles).
    QList<FairnessMeasure> summary() const;
    QStringList summaryLines() const;

    // The headings of the table's columns: team, name, games, byes, home, away, breaks,
    // then "slot 1" .. "slot K".
    static QStringList columnHeadings(qint64 slotColumns);
    // The table's fixed columns before the slots.
    static constexpr int kFixedColumns = 7;

private:
    void keepSlotTimes(const QStringList &texts, int columns);
    FairnessMeasure gamesMeasure() const;
    FairnessMeasure restsMeasure() const;
    FairnessMeasure homeAwayMeasure() const;
    FairnessMeasure breaksMeasure() const;
    FairnessMeasure slotsMeasure() const;
    QString cycleText() const;
    // "`best` in 22 weeks: not known".
    QString notKnownText(const QString &best) const;
    // The least slot spread the games of these weeks allow, where it is known (else 0).
    qint64 slotSpreadFloor() const;

    ScheduleLeague m_league;
    LeagueTally m_tally;
    QStringList m_slotTimes; // one per slot, or none
    qint64 m_cycleLength = 1;
    qint64 m_cycleBreaks = 0;
    qint64 m_cycleSlotSpread = 0;
    qint64 m_slotSpread = 0;
    qint64 m_slotsPlayed = 0; // slots that hold a game
    qint64 m_mostInSlot = 0;
    qint64 m_fewestGames = 0;
    qint64 m_mostGames = 0;
};

} // namespace rotamond
