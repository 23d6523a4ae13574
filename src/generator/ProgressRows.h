#pragma once

#include "generator/ScheduleRows.h"

namespace rotamond {

class Progress;

// Reads another schedule's rows and tells a Progress how far the reading has come,
// counted in rows, about every quarter of a million cells. Once the Progress asks to
// stop, next() gives no more rows and cancelled() says why: a writer then ends as if
// the schedule were over, so whoever wrote through it must drop what was written.
//
// Readers that nobody watches read the rows themselves and pay nothing for this.
class ProgressRows final : public ScheduleRows
{
public:
    ProgressRows(ScheduleRows &rows, Progress &progress);

    const ScheduleLeague &league() const override { return m_rows.league(); }
    int columnCount() const override { return m_rows.columnCount(); }
    QString heading(int column) const override { return m_rows.heading(column); }
    qint64 rowCount() const override { return m_rows.rowCount(); }
    bool next(ScheduleRow &row) override;
    QString failure() const override { return m_rows.failure(); }

    // The Progress asked to stop before every row was read (or at the very end).
    bool cancelled() const { return m_cancelled; }

private:
    ScheduleRows &m_rows;
    Progress &m_progress;
    qint64 m_total;
    qint64 m_rowsPerStep;
    qint64 m_untilStep = 0;
    qint64 m_done = 0;
    bool m_cancelled = false;
    bool m_ended = false;
};

} // namespace rotamond
