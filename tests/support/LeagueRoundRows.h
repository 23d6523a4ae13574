#pragma once

// A schedule made straight from LeagueRounds, in week order, for tests of readers that
// need the league options before the generator offers them: `weeks` week rows after an
// optional time row, round w % (N - 1) of cycle w / (N - 1).

#include "generator/LeagueRounds.h"
#include "generator/ScheduleRows.h"

#include <QStringList>

#include <vector>

namespace rotamond::testing {

class LeagueRoundRows : public ScheduleRows
{
public:
    LeagueRoundRows(qint64 count, LeagueOptions options, qint64 weeks, TeamNames names = {},
                    bool timeRow = false)
        : m_rounds(count + count % 2, count % 2 != 0, options, weeks)
        , m_weeks(weeks)
        , m_timeRowDue(timeRow)
        , m_games(size_t(m_rounds.slotCount()))
    {
        m_league.teams = count;
        m_league.N = count + count % 2;
        m_league.added = count % 2 != 0;
        m_league.options = options;
        m_league.names = names;
        for (qint64 slot = 0; slot < m_rounds.slotCount(); ++slot)
            m_timeRow.append(QStringLiteral("7:%1 PM").arg(slot % 60, 2, 10, QLatin1Char('0')));
    }

    const ScheduleLeague &league() const override { return m_league; }
    int columnCount() const override { return int(m_rounds.slotCount()); }
    QString heading(int column) const override { return QString::number(column + 1); }
    bool next(ScheduleRow &row) override
    {
        row = {};
        if (m_timeRowDue) {
            m_timeRowDue = false;
            row.texts = &m_timeRow;
            return true;
        }
        if (m_week >= m_weeks)
            return false;
        const qint64 R = m_rounds.roundCount();
        m_rounds.buildRound(m_week / R, m_week % R, m_games.data());
        ++m_week;
        row.games = m_games.data();
        return true;
    }

private:
    LeagueRounds m_rounds;
    ScheduleLeague m_league;
    qint64 m_weeks;
    qint64 m_week = 0;
    bool m_timeRowDue;
    QStringList m_timeRow;
    std::vector<Pairing> m_games;
};

} // namespace rotamond::testing
