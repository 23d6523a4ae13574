#include "generator/ProgressRows.h"

#include "platform/Progress.h"

#include <algorithm>

namespace rotamond {

ProgressRows::ProgressRows(ScheduleRows &rows, Progress &progress)
    : m_rows(rows)
    , m_progress(progress)
    , m_total(rows.rowCount())
    , m_rowsPerStep(std::max(1, (1 << 18) / std::max(1, rows.columnCount())))
{}

bool ProgressRows::next(ScheduleRow &row)
{
    if (m_cancelled || m_ended)
        return false;
    if (--m_untilStep <= 0) {
        m_untilStep = m_rowsPerStep;
        if (!m_progress.step(m_done, std::max(m_total, m_done))) {
            m_cancelled = true;
            return false;
        }
    }
    if (!m_rows.next(row)) {
        m_ended = true;
        // The end is the total, whatever was expected.
        m_cancelled = !m_progress.step(m_done, m_done);
        return false;
    }
    ++m_done;
    return true;
}

} // namespace rotamond
