#pragma once

#include "generator/Pairing.h"
#include "generator/ScheduleLeague.h"

#include <QString>
#include <QStringList>

namespace rotamond {

class ShortDateFormatter;

// One row of a schedule as its readers take it: a week row (its games, and its date
// when the schedule is dated) or a row of texts (the time row).
struct ScheduleRow
{
    // A week row: one game per game column, in column order. Null for a row of texts.
    const Pairing *games = nullptr;
    // Some game columns of this week row are empty: their game reads {0, 0} (a relaxed
    // schedule of requirements, whose weeks hold different numbers of games).
    bool gaps = false;
    // A dated week row shows `day` (a day number) in column 0 through `dates`.
    bool dated = false;
    qint64 day = 0;
    const ShortDateFormatter *dates = nullptr;
    // A row of texts: one per column (a shorter list leaves the rest empty).
    const QStringList *texts = nullptr;
};

// A schedule read from its first row to its last: the grid the window shows
// (GridRows) or a generation whose rows are made as they are read (ScheduleStream).
// The writers take either, so a schedule is written the same way wherever it comes from.
class ScheduleRows
{
public:
    virtual ~ScheduleRows() = default;

    // The league the rows belong to (its team names among them).
    virtual const ScheduleLeague &league() const = 0;
    virtual int columnCount() const = 0;
    virtual QString heading(int column) const = 0;
    // How many rows next() gives in all; -1 when that is not known beforehand.
    virtual qint64 rowCount() const { return -1; }
    // The next row; false after the last. What `row` points at stays valid until the
    // next call.
    virtual bool next(ScheduleRow &row) = 0;
    // Why next() gave false before the last row, when reading the rows failed (a
    // damaged file part way through); empty when it did not. Whoever writes the rows
    // must then drop what was written.
    virtual QString failure() const { return {}; }
};

} // namespace rotamond
