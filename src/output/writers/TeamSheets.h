#pragma once

#include "generator/ScheduleLeague.h"
#include "platform/DateText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rotamond {

class ScheduleRows;
struct ScheduleRow;

// Each team's weeks of a schedule, gathered in one pass over its rows: the sheet of a
// team lists, week by week, its game (slot, opponent, home or away) or its bye. The
// rows are read once and each game is filed under both its teams, so the work is one
// look at every game however many teams there are; the memory is four bytes per team
// and week of the sheets that are kept (one team's, or every team's).
class TeamSheets
{
public:
    // Reads `rows` to their end. `team` 0 keeps a sheet for every team, another number
    // that team's sheet alone (none when the league has no such team).
    explicit TeamSheets(ScheduleRows &rows, qint64 team = 0);

    // A team's week.
    struct Entry
    {
        enum class Kind { NoGame, Game, Bye };
        Kind kind = Kind::NoGame;
        int slot = 0; // the game column, from 1; 0 for a bye
        qint64 opponent = 0;
        bool home = false; // the first team of its pairing (meaningful with home and away)
    };

    // The teams with a sheet, in order of their numbers.
    qint64 sheetCount() const { return m_sheetCount; }
    qint64 teamOfSheet(qint64 sheet) const { return m_firstTeam + sheet; }
    qint64 weekCount() const { return qint64(m_days.size()); }
    // The game slots (game columns) of the schedule.
    int slotCount() const { return m_slotCount; }
    Entry entry(qint64 sheet, qint64 week) const;

    const ScheduleLeague &league() const { return m_league; }
    bool isDated() const { return m_dates.has_value(); }
    // The schedule has a row of slot times.
    bool isTimed() const { return m_timed; }
    bool homeAway() const { return m_league.options.homeAway; }

    // The day (a day number) of the game in slot `slot` (from 1) of `week` (from 0): the
    // week's date, or a later one for a slot past midnight (see SlotTimes); slot 0 (a
    // bye) gives the week's date. 0 when undated.
    qint64 day(qint64 week, int slot = 0) const
    {
        if (!m_dates || week < 0 || week >= weekCount())
            return 0;
        return m_days[size_t(week)] + dayOffset(slot);
    }
    // The days after its week's date on which slot `slot` is played.
    qint64 dayOffset(int slot) const
    {
        return slot > 0 && size_t(slot) < m_dayOffsets.size() ? m_dayOffsets[size_t(slot)] : 0;
    }
    // The date of that game as the schedule writes dates; empty when undated.
    QString date(qint64 week, int slot = 0) const;
    // A day's date in UTF-8, as the schedule writes dates; nothing when undated.
    void appendDateUtf8(qint64 day, QByteArray &out) const;
    // The start time of game slot `slot` (from 1); empty without a time row.
    QString time(int slot) const;

    // What heads a team's sheet: its name, or "Team 7" when it has none.
    QString title(qint64 team) const;
    // The opponent column: the other team's name or number, or "Bye".
    QString opponentText(const Entry &entry) const;
    // "Home" or "Away" for a game when the option is on; empty otherwise.
    QString homeText(const Entry &entry) const;

    // The steps of reading the rows.
    // The teams of a schedule whose first week row is `games`: the league's count, or
    // for rows that do not say, the highest team number in them.
    static qint64 teamsOfRow(const ScheduleLeague &league, const Pairing *games, int count);
    // The sheets kept of `teams` teams for `team` (0: every team): the first team and
    // how many; none for a team the league does not have.
    struct SheetRange
    {
        qint64 first = 1;
        qint64 count = 0;
    };
    static SheetRange sheetRange(qint64 teams, qint64 team);
    // By slot, from 1: the days after the week's date the slot is played on; empty while
    // every slot of `slotCount` is on the week's date.
    static std::vector<qint64> lateDayOffsets(const ScheduleLeague &league, int slotCount);

private:
    void setSheets(qint64 teams, qint64 team);
    void takeTimeRow(const ScheduleRow &row);
    void addWeek(const Pairing *games, int count);

    ScheduleLeague m_league;
    qint64 m_teams = 0;      // teams 1..m_teams play in the rows
    qint64 m_firstTeam = 1;  // the team of sheet 0
    qint64 m_sheetCount = 0; // sheets m_firstTeam .. m_firstTeam + m_sheetCount - 1
    // One value per sheet and week: 0 no game, else the slot (bits 16 to 30), home (bit
    // 31) and the opponent (bits 0 to 15, 0 for a bye). Kept in blocks of kBlockWeeks
    // weeks, each sheet's weeks of a block side by side: a week is filed in one block
    // of a few megabytes at most, a sheet is read in runs of kBlockWeeks values, and
    // the table grows without ever being copied.
    static constexpr qint64 kBlockWeeks = 64;
    std::vector<std::vector<quint32>> m_blocks;
    std::vector<qint64> m_days; // per week: its day number (0 when undated)
    std::optional<ShortDateFormatter> m_dates;
    // By slot, from 1: the days after the week's date (see SlotTimes); empty while
    // every slot is on the week's date.
    std::vector<qint64> m_dayOffsets;
    QStringList m_timeRow; // the time row's texts, by column
    bool m_timed = false;
    int m_firstGameColumn = 0;
    int m_slotCount = 0;
};

} // namespace rotamond
