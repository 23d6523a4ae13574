#include "solver/SolvedRows.h"

#include "generator/ScheduleGenerator.h"

#include <algorithm>

namespace rotamond {
namespace {

SchedulePlan shaped(SchedulePlan plan, const Requirements &requirements, const Schedule &schedule)
{
    const int teams = requirements.teamCount();
    const int weeks = requirements.slotCount();
    std::vector<int> games(size_t(weeks), 0);
    for (const Game &game : schedule)
        ++games[size_t(game.slot)];
    // A week shows its games and a bye for each team that rests.
    qint64 columns = 1;
    for (const int count : games)
        columns = std::max<qint64>(columns, teams - count);
    plan.teams = teams;
    plan.added = teams % 2 != 0;
    plan.N = plan.added ? teams + 1 : teams;
    plan.P = columns;
    plan.R = std::max(1, requirements.roundsPerRoundRobin());
    plan.W = weeks;
    return plan;
}

} // namespace

SolvedRows::SolvedRows(const SchedulePlan &plan, const Requirements &requirements,
                       const Schedule &schedule)
    : m_plan(shaped(plan, requirements, schedule))
    , m_league(m_plan.scheduleLeague())
    , m_headings(ScheduleGenerator::headings(m_plan))
    , m_timeRow(m_plan.timeRow ? ScheduleGenerator::timeRow(m_plan) : QStringList())
    , m_timeRowDue(m_plan.timeRow)
    , m_day(m_plan.startDay)
    , m_offDates(m_plan.dated ? m_plan.offDates : QStringList())
{
    const qint64 P = m_plan.P;
    const int teams = requirements.teamCount();
    // Readers tell these rows from a generation's rounds by it: the grid shows a rest
    // in no cell, the league file keeps the rows cell by cell.
    m_league.relaxedCells = P;
    m_games.assign(size_t(P * m_plan.W), Pairing{});
    m_gaps.assign(size_t(m_plan.W), 0);
    std::vector<Game> sorted = schedule;
    std::sort(sorted.begin(), sorted.end(), [](const Game &a, const Game &b) {
        return a.slot != b.slot ? a.slot < b.slot : a.home < b.home;
    });
    std::vector<unsigned char> plays(static_cast<size_t>(teams));
    size_t next = 0;
    for (qint64 week = 0; week < m_plan.W; ++week) {
        Pairing *cells = m_games.data() + week * P;
        qint64 cell = 0;
        std::fill(plays.begin(), plays.end(), 0);
        for (; next < sorted.size() && sorted[next].slot == week; ++next) {
            const Game &game = sorted[next];
            cells[cell++] = Pairing{quint16(game.home + 1), quint16(game.away + 1)};
            plays[size_t(game.home)] = plays[size_t(game.away)] = 1;
        }
        for (int team = 0; team < teams; ++team) {
            if (!plays[size_t(team)])
                cells[cell++] = Pairing{quint16(team + 1), 0};
        }
        m_gaps[size_t(week)] = cell < P;
    }
}

bool SolvedRows::next(ScheduleRow &row)
{
    row = ScheduleRow();
    if (m_timeRowDue) {
        m_timeRowDue = false;
        row.texts = &m_timeRow;
        return true;
    }
    if (m_week >= m_plan.W)
        return false;
    row.games = m_games.data() + m_week * m_plan.P;
    row.gaps = m_gaps[size_t(m_week)] != 0;
    row.dated = m_plan.dated;
    row.day = m_day;
    row.dates = &m_dates;
    ++m_week;
    if (m_plan.dated) {
        do {
            m_day += 7;
        } while (m_offDates.contains(m_day));
    }
    return true;
}

} // namespace rotamond
