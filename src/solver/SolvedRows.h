#pragma once

#include "generator/OffDates.h"
#include "generator/SchedulePlan.h"
#include "generator/ScheduleRows.h"
#include "platform/DateText.h"
#include "requirements/Requirements.h"

#include <vector>

namespace rotamond {

// A schedule of requirements read as the rows of a Rotamond schedule, for the writers:
// a slot is a week, its games in the order of their home teams, then a bye for each
// resting team of a relaxed schedule. `plan` gives the dates, times and team names as
// for any schedule; its week and column counts are replaced by the schedule's own (the
// most games and byes of any week). A week with fewer leaves its last cells empty. The
// rows' league is relaxed (ScheduleLeague::relaxedCells), whatever the requirements.
class SolvedRows : public ScheduleRows
{
public:
    SolvedRows(const SchedulePlan &plan, const Requirements &requirements,
               const Schedule &schedule);

    const ScheduleLeague &league() const override { return m_league; }
    int columnCount() const override { return int(m_plan.columns()); }
    QString heading(int column) const override { return m_headings.value(column); }
    qint64 rowCount() const override { return m_plan.W + (m_plan.timeRow ? 1 : 0); }
    bool next(ScheduleRow &row) override;

private:
    SchedulePlan m_plan;
    ScheduleLeague m_league;
    std::vector<Pairing> m_games;      // P cells a week, one week after another
    std::vector<unsigned char> m_gaps; // per week
    QStringList m_headings;
    QStringList m_timeRow;
    bool m_timeRowDue = false;
    qint64 m_week = 0;
    qint64 m_day = 0;
    OffDates m_offDates;
    ShortDateFormatter m_dates;
};

} // namespace rotamond
