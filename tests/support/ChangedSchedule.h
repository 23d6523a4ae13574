#pragma once
// A small dated schedule of four teams as it was made (three full weeks) and as it stands
// after changes, written out by hand: in week 1 game 1 - 2 moved from the first cell to
// the last, leaving its cell empty before the game that kept its time; 1 - 3 postponed
// from week 2 to a new week 4, a second time; 2 - 3 of week 3 turned round; 1 - 4 of
// week 3 cancelled. A rest stands in the first empty cell of its week.

#include "generator/ScheduleGrid.h"
#include "generator/ScheduleHistory.h"
#include "generator/ScheduleRows.h"
#include "platform/Date.h"
#include "platform/DateText.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace rotamond::testing {

// Week rows given cell by cell, after a time row, for tests of what reads them.
class HandRows : public ScheduleRows
{
public:
    HandRows(ScheduleLeague league, std::vector<std::vector<Pairing>> weeks, qint64 firstDay)
        : m_league(std::move(league))
        , m_weeks(std::move(weeks))
        , m_firstDay(firstDay)
    {
        m_timeRow.append(QString());
        for (qint64 cell = 0; cell < m_league.weekCells(); ++cell) {
            const qint64 minute = *m_league.firstMinute + cell * m_league.interval;
            m_timeRow.append(QStringLiteral("%1:%2 PM")
                                 .arg(minute / 60 - 12)
                                 .arg(minute % 60, 2, 10, QLatin1Char('0')));
        }
    }

    const ScheduleLeague &league() const override { return m_league; }
    int columnCount() const override { return int(m_league.weekCells()) + 1; }
    QString heading(int column) const override
    {
        return column == 0 ? QStringLiteral("Date") : QString::number(column);
    }
    qint64 rowCount() const override { return qint64(m_weeks.size()) + 1; }
    bool next(ScheduleRow &row) override
    {
        row = {};
        if (m_next == 0) {
            ++m_next;
            row.texts = &m_timeRow;
            return true;
        }
        const qint64 week = m_next - 1;
        if (week >= qint64(m_weeks.size()))
            return false;
        ++m_next;
        row.games = m_weeks[size_t(week)].data();
        row.gaps = true;
        row.dated = true;
        row.day = dayOf(week + 1);
        row.dates = &m_dates;
        return true;
    }

    // Week `week`'s date (from 1): weekly from the first.
    qint64 dayOf(qint64 week) const { return m_firstDay + 7 * (week - 1); }

private:
    ScheduleLeague m_league;
    std::vector<std::vector<Pairing>> m_weeks;
    qint64 m_firstDay;
    QStringList m_timeRow;
    ShortDateFormatter m_dates;
    qint64 m_next = 0;
};

inline qint64 changedFirstDay()
{
    return Date(2026, 3, 2).dayNumber();
}

inline ScheduleLeague changedLeague()
{
    ScheduleLeague league;
    league.teams = league.N = 4;
    league.dated = true;
    league.firstMinute = 19 * 60;
    league.interval = 30;
    league.relaxedCells = 3;
    return league;
}

inline HandRows madeSchedule()
{
    return HandRows(changedLeague(),
                    {{{1, 2}, {3, 4}, {0, 0}}, {{1, 3}, {2, 4}, {0, 0}}, {{1, 4}, {2, 3}, {0, 0}}},
                    changedFirstDay());
}

inline std::shared_ptr<ScheduleHistory> changeHistory()
{
    const qint64 day = changedFirstDay();
    const auto dayOf = [day](qint64 week) { return day + 7 * (week - 1); };
    auto history = std::make_shared<ScheduleHistory>();
    history->changed = {
        {1, 3, dayOf(1), {1, 2}, {1, 1, dayOf(1), {1, 2}}, 1},
        {3, 2, dayOf(3), {3, 2}, {3, 2, dayOf(3), {2, 3}}, 1},
        {4, 1, dayOf(4), {1, 3}, {2, 1, dayOf(2), {1, 3}}, 2},
    };
    history->cancelled = {{3, 1, dayOf(3), {1, 4}, {3, 1, dayOf(3), {1, 4}}, 1}};
    return history;
}

inline HandRows changedSchedule(std::shared_ptr<const ScheduleHistory> history = changeHistory())
{
    ScheduleLeague league = changedLeague();
    league.history = std::move(history);
    return HandRows(league,
                    {{{0, 0}, {3, 4}, {1, 2}},
                     {{1, 0}, {2, 4}, {3, 0}},
                     {{1, 0}, {3, 2}, {4, 0}},
                     {{1, 3}, {2, 0}, {4, 0}}},
                    changedFirstDay());
}

} // namespace rotamond::testing
