#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "generator/Pairing.h"
#include "generator/ScheduleLeague.h"
#include "platform/DateText.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rotamond {

struct ScheduleRow;

// The schedule grid: the table a generation fills, with the list-box operations the
// generator uses, kept apart from any widget. The main window shows it through a table
// model; the writers and printing read the same object. How the window shows it (the
// column widths, the scroll bar, the selected row) is the window's own.
//
// Cells are stored compactly. A week row that shows a round refers to that round's
// pairings in a shared pool instead of holding texts, and a date cell is kept as a day
// number; a cell becomes text only when somebody reads it.
class ScheduleGrid : public QObject
{
    Q_OBJECT

public:
    explicit ScheduleGrid(QObject *parent = nullptr);
    ~ScheduleGrid() override;

    // --- list-box operations ---
    void DeleteAllRows();
    int ColumnCount() const { return m_columnCount; }
    void setColumnCount(int count);
    bool HasHeading() const { return m_hasHeading; }
    void setHasHeading(bool on);
    QString Heading(int column) const;
    void setHeading(int column, const QString &text);
    // Adds a row whose first cell holds `firstCell` and the others are empty.
    void AddRow(const QString &firstCell);
    qint64 LastIndex() const { return RowCount() - 1; }
    qint64 RowCount() const { return qint64(m_rows.size()); }
    // A game reads "a - b", or with team names "Lions - Tigers" (TeamNames::pairingText).
    QString Cell(qint64 row, int column) const;
    void setCell(qint64 row, int column, const QString &text);

    // The league the rows belong to; set by the generation that fills the grid.
    const ScheduleLeague &league() const { return m_league; }
    void setLeague(const ScheduleLeague &league) { m_league = league; }

    // --- compact rows for the generator ---
    // Stores `count` pairings in the pool and returns where they start.
    quint32 addPairings(const Pairing *pairings, int count);
    // The pairings stored at `offset` (valid until DeleteAllRows).
    const Pairing *pairingsAt(quint32 offset) const { return m_pool->data() + offset; }
    // The pool itself, shared: a holder keeps it readable after DeleteAllRows, which
    // starts a fresh pool instead of clearing this one.
    std::shared_ptr<const std::vector<Pairing>> pairingPool() const { return m_pool; }
    // Room for `count` more pairings and `rows` more rows, so a big schedule is not
    // copied while it grows.
    void reserve(qint64 pairings, qint64 rows);
    // Adds a week row showing the pairings at `offset`, one per column. When `dated`,
    // column 0 shows the short date of `dayNumber` and the pairings start in column 1.
    // Inline for a batch of changes, where it is one store: a schedule may have fifty
    // million rows.
    void addRoundRow(quint32 offset, bool dated, qint32 dayNumber)
    {
        if (m_updateDepth == 0 || (dated && !m_dates) || m_rows.size() == m_rows.capacity()) {
            addRoundRowAlone(offset, dated, dayNumber);
            return;
        }
        m_rows.push_back({offset | (dated ? kDated : 0u), dated ? dayNumber : 0});
    }

    // Appends the UTF-8 text of a cell to `out` without building a QString: the
    // writers' path for big grids.
    void appendCellUtf8(qint64 row, int column, QByteArray &out) const;
    // Row `row` as the writers take it (see ScheduleRow): a week row as the generator
    // stored it, its games one per game column, or a row of texts. Lets a reader encode
    // a whole row without a call per cell. False for a row that does not exist.
    bool readRow(qint64 row, ScheduleRow &out) const;

    // Exchanges the whole table (columns, headings, rows, pool, league) with `other`'s,
    // so a schedule made or read into a grid of its own replaces the shown one only once
    // it is complete. Each grid announces its change; `other` must not be in a batch of
    // changes.
    void swapContents(ScheduleGrid &other);

    // Brackets a batch of changes, so a view resets once instead of after every row.
    void beginUpdate();
    void endUpdate();

signals:
    void aboutToChange();
    void changed();

private:
    // Eight bytes a row: a grid may hold tens of millions of one-cell rows.
    struct Row
    {
        // A text row: kTextRow and an index into m_textRows. A round row: its pool
        // offset, with kDated when column 0 shows the date of `day`.
        quint32 ref = 0;
        qint32 day = 0;
    };
    static constexpr quint32 kTextRow = 0x80000000u;
    static constexpr quint32 kDated = 0x40000000u;
    static constexpr quint32 kIndexMask = 0x3fffffffu;

    void changing();
    void changedDone();
    void addRoundRowAlone(quint32 offset, bool dated, qint32 dayNumber);
    // The game a round row shows in `column`; null for its date cell.
    const Pairing *gameAt(const Row &r, int column) const;
    QStringList &textRowFor(qint64 row);

    int m_columnCount = 1;
    bool m_hasHeading = false;
    QStringList m_headings;
    std::vector<Row> m_rows;
    std::shared_ptr<std::vector<Pairing>> m_pool = std::make_shared<std::vector<Pairing>>();
    std::vector<QStringList> m_textRows;
    // Date cells are written in the locale of the generation that made them.
    std::optional<ShortDateFormatter> m_dates;
    int m_updateDepth = 0;
    ScheduleLeague m_league;
};

} // namespace rotamond
