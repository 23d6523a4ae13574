#pragma once

#include "generator/Pairing.h"
#include "generator/ScheduleHistory.h"
#include "generator/ScheduleLeague.h"
#include "generator/ScheduleRows.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace rotamond {

// A game's place in a schedule's week rows: the week from 0 and the game column from 0
// (the date column and the time row not counted).
struct GameCell
{
    qint64 week = -1;
    qint64 column = -1;

    friend bool operator==(const GameCell &, const GameCell &) = default;
    friend bool operator<(const GameCell &a, const GameCell &b)
    {
        return a.week != b.week ? a.week < b.week : a.column < b.column;
    }
};

// A published schedule as changes see it: its weeks, each a row of cells (a game {home,
// away}, a rest {team, 0}, an empty cell {0, 0}) with its date, the weeks locked against
// change, and where every changed game stood when the schedule was made. A value: a
// change makes a new one, so undo keeps the one before.
//
// A game keeps its column when others move, so the games still standing keep their
// times; a team that rests shows a rest in the first empty cell of its week, as a
// schedule made from requirements shows one.
class EditedSchedule
{
public:
    // The most games a schedule changed by hand may hold: beyond a league's size, the
    // window's copies for undo would cost more than they are worth.
    static constexpr qint64 kMaxCells = 250000;

    struct Week
    {
        qint64 day = 0; // a day number, in a dated schedule
        std::vector<Pairing> cells;
        // Per cell: the index of its game's record (a game that changed), or -1.
        std::vector<qint32> records;

        friend bool operator==(const Week &, const Week &) = default;
    };

    // Reads a schedule (the window's grid, a league file's rows), with the history its
    // league carries; nullopt with *why set when it cannot be changed by hand (no week,
    // too many games, rows that are not week rows of games).
    static std::optional<EditedSchedule> read(ScheduleRows &rows, QString *why);

    // The rows of the schedule as it stands, for the grid and every writer: a relaxed
    // schedule (ScheduleLeague::relaxedCells) whose league carries the history.
    std::unique_ptr<ScheduleRows> rows() const;

    const ScheduleLeague &league() const { return m_league; }
    qint64 weekCount() const { return qint64(m_weeks.size()); }
    const Week &week(qint64 index) const { return m_weeks[size_t(index)]; }
    bool dated() const { return m_league.dated; }
    // The game in `cell`, or {0, 0} for none (a rest, an empty cell, out of range).
    Pairing game(GameCell cell) const;
    bool isGame(GameCell cell) const
    {
        const Pairing g = game(cell);
        return g.a != 0 && g.b != 0;
    }
    // The cell of `team`'s game in `week` (the first, should it play twice), or none.
    std::optional<GameCell> gameOf(int team, qint64 week) const;
    // Every game's cell, week by week.
    std::vector<GameCell> games() const;

    // The weeks from the first that never change (the games already played).
    qint64 lockedWeeks() const { return m_locked; }
    bool locked(qint64 week) const { return week < m_locked; }
    void setLockedWeeks(qint64 weeks);

    // What the calendars need: the locked weeks, the changed games and the cancelled ones.
    ScheduleHistory history() const;
    const std::vector<ChangedGame> &cancelled() const { return m_cancelled; }

    // The week's name in messages: its date ("12 Oct 2026"), or "week 3".
    QString weekName(qint64 week) const;
    // A team's name in messages, "Team 3" when unnamed.
    QString teamName(int team) const;
    // "Lions - Tigers".
    QString gameText(Pairing game) const;

    // --- the steps a change is made of; none checks anything but its cells ---
    // Takes the game out of `cell` and puts it into `week` (its first free column), as
    // one change of that game.
    GameCell moveGame(GameCell cell, qint64 week);
    // Puts the game of `cell` into `column` of `week` when that cell is free.
    GameCell moveGameTo(GameCell cell, qint64 week, qint64 column);
    // Turns the game round: the away team at home.
    void turnGame(GameCell cell);
    // The two games trade places.
    void swapGames(GameCell a, GameCell b);
    // Takes the game out of the schedule; calendars mark it cancelled.
    void cancelGame(GameCell cell);
    // Moves many games at once (a repair): each game of `from` goes to `week` (turned
    // round when `turn`), into a cell that a leaving game freed in that week where there
    // is one, so the week keeps its times; returns where each now stands.
    struct Relocation
    {
        GameCell from;
        qint64 week = 0;
        bool turn = false;
    };
    std::vector<GameCell> relocate(const std::vector<Relocation> &moves);
    // A new week with no game, at `index` (its date `day` in a dated schedule).
    void insertWeek(qint64 index, qint64 day);

    // The same games in the same cells, with the same history (the league it was read
    // with aside).
    friend bool operator==(const EditedSchedule &a, const EditedSchedule &b)
    {
        return a.m_weeks == b.m_weeks && a.m_records == b.m_records
               && a.m_cancelled == b.m_cancelled && a.m_locked == b.m_locked;
    }

private:
    struct Record
    {
        GameOrigin origin;
        int sequence = 0;
        friend bool operator==(const Record &, const Record &) = default;
    };

    // The record of the game in `cell`, made on its first change, its sequence raised.
    qint32 touch(GameCell cell);
    void takeOut(GameCell cell);
    // Puts a rest for every team of `week` without a game, in its first empty cells.
    void restRests(qint64 week);
    int cellCount() const;

    ScheduleLeague m_league; // without its history, which history() makes
    QStringList m_headings;  // as read; columns added later get theirs on output
    QStringList m_timeRow;
    bool m_hasTimeRow = false;
    int m_readCells = 0; // the game columns as read
    std::vector<Week> m_weeks;
    std::vector<Record> m_records;
    std::vector<ChangedGame> m_cancelled;
    qint64 m_locked = 0;
};

} // namespace rotamond
