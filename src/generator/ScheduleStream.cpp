#include "generator/ScheduleStream.h"

namespace rotamond {

ScheduleStream::ScheduleStream(const SchedulePlan &plan, Random random, WorkingTables &tables)
    : m_plan(plan)
    , m_league(plan.scheduleLeague())
    , m_random(random)
    , m_headings(ScheduleGenerator::headings(m_plan))
    , m_timeRow(m_plan.timeRow ? ScheduleGenerator::timeRow(m_plan) : QStringList())
    , m_timeRowDue(m_plan.timeRow)
    , m_source(m_plan, m_random, tables)
{}

int ScheduleStream::columnCount() const
{
    return int(m_plan.columns());
}

QString ScheduleStream::heading(int column) const
{
    return m_headings.value(column);
}

qint64 ScheduleStream::rowCount() const
{
    return m_plan.W + (m_plan.timeRow ? 1 : 0);
}

bool ScheduleStream::next(ScheduleRow &row)
{
    row = ScheduleRow();
    if (m_timeRowDue) {
        m_timeRowDue = false;
        row.texts = &m_timeRow;
        return true;
    }
    WeekRow week;
    if (!m_source.next(week))
        return false;
    row.games = week.games;
    row.dated = week.dated;
    row.day = week.day;
    row.dates = &m_dates;
    return true;
}

} // namespace rotamond
