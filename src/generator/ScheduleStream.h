#pragma once

#include "generator/SchedulePlan.h"
#include "generator/ScheduleRows.h"
#include "generator/ScheduleSource.h"
#include "platform/DateText.h"
#include "platform/Random.h"

namespace rotamond {

// A generation read row after row, without a grid: the time row, if any, and then the
// week rows as ScheduleSource makes them. Its rows are the very rows the generation
// would put in a grid, so writing the stream gives the bytes of writing that grid.
class ScheduleStream : public ScheduleRows
{
public:
    // Draws from `random` as the generation goes; fills `tables` as cmdGo_Action does.
    ScheduleStream(const SchedulePlan &plan, Random random, WorkingTables &tables);

    const ScheduleLeague &league() const override { return m_league; }
    int columnCount() const override;
    QString heading(int column) const override;
    qint64 rowCount() const override;
    bool next(ScheduleRow &row) override;

    // What the stream makes: its weeks and their first and last dates among them.
    const SchedulePlan &plan() const { return m_plan; }
    // See ScheduleSource::keptPairings.
    qint64 keptPairings() const { return m_source.keptPairings(); }

private:
    SchedulePlan m_plan;
    ScheduleLeague m_league;
    Random m_random;
    QStringList m_headings;
    QStringList m_timeRow;
    bool m_timeRowDue;
    // Dates are written in the locale of the moment the generation starts, as a grid's are.
    ShortDateFormatter m_dates;
    ScheduleSource m_source; // last: it draws from m_random as it is made
};

} // namespace rotamond
