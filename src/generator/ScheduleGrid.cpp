/*
 * ScheduleGrid stores a schedule as eight-byte rows: each is either an index into the text rows or
 * an offset into a shared pool of pairings, plus a day number for a dated row. Text is made only
 * when a cell is read, through Cell or appendCellUtf8; setCell first turns a round row into a text
 * row. Every change goes through changing and changedDone, which emit aboutToChange and changed
 * only outside a batch. beginUpdate and endUpdate emit once, for the outermost bracket.
 */
#include "generator/ScheduleGrid.h"

#include "generator/PairingText.h"
#include "generator/ScheduleRows.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace rotamond {
namespace {

void appendPairing(QByteArray &out, const Pairing &p)
{
    // put writes the text and returns the end of what it wrote, so the appended length is that end
    // minus the buffer.
    char buffer[PairingText::kMaxSize];
    out.append(buffer, PairingText::put(buffer, p) - buffer);
}

// A big schedule is written once from end to end: large pages spare most of the page
// faults that otherwise dominate filling it.
void adviseLargePages([[maybe_unused]] const void *data, [[maybe_unused]] size_t bytes)
{
#ifdef Q_OS_LINUX
    constexpr quintptr kPage = 2 * 1024 * 1024;
    const auto begin = quintptr(data);
    // Rounds the start up to the next 2 MiB boundary: a start of 0x1001000 gives 0x1200000.
    const quintptr alignedBegin = (begin + kPage - 1) & ~(kPage - 1);
    const quintptr end = begin + bytes;
    // The advice needs more than one whole large page after the aligned start, and its length is
    // rounded down to whole pages.
    if (end > alignedBegin + kPage)
        madvise(reinterpret_cast<void *>(alignedBegin), (end - alignedBegin) & ~(kPage - 1),
                MADV_HUGEPAGE);
#endif
}

} // namespace

ScheduleGrid::ScheduleGrid(QObject *parent)
    : QObject(parent)
{}

ScheduleGrid::~ScheduleGrid() = default;

void ScheduleGrid::changing()
{
    if (m_updateDepth == 0)
        emit aboutToChange();
}

void ScheduleGrid::changedDone()
{
    if (m_updateDepth == 0)
        emit changed();
}

void ScheduleGrid::beginUpdate()
{
    // Only the outermost beginUpdate emits, because the depth is tested before it is raised.
    if (m_updateDepth++ == 0)
        emit aboutToChange();
}

void ScheduleGrid::endUpdate()
{
    if (--m_updateDepth == 0)
        emit changed();
}

void ScheduleGrid::DeleteAllRows()
{
    changing();
    // Swapping with an empty vector frees the memory, which clear would keep.
    std::vector<Row>().swap(m_rows);
    // A fresh pool instead of clearing this one: holders of pairingPool keep reading the old
    // games.
    m_pool = std::make_shared<std::vector<Pairing>>();
    std::vector<QStringList>().swap(m_textRows);
    // The next dated row makes a formatter again, in the locale current then.
    m_dates.reset();
    changedDone();
}

void ScheduleGrid::swapContents(ScheduleGrid &other)
{
    if (&other == this)
        return;
    // Both grids announce before anything moves, and finish after everything has moved.
    changing();
    other.changing();
    std::swap(m_columnCount, other.m_columnCount);
    std::swap(m_hasHeading, other.m_hasHeading);
    m_headings.swap(other.m_headings);
    m_rows.swap(other.m_rows);
    m_pool.swap(other.m_pool);
    m_textRows.swap(other.m_textRows);
    m_dates.swap(other.m_dates);
    std::swap(m_league, other.m_league);
    other.changedDone();
    changedDone();
}

void ScheduleGrid::setColumnCount(int count)
{
    changing();
    // A grid always has at least one column; shrinking drops the cells beyond the new count.
    m_columnCount = qMax(1, count);
    m_headings.resize(m_columnCount);
    for (QStringList &cells : m_textRows)
        cells.resize(m_columnCount);
    changedDone();
}

void ScheduleGrid::setHasHeading(bool on)
{
    changing();
    m_hasHeading = on;
    changedDone();
}

QString ScheduleGrid::Heading(int column) const
{
    return column >= 0 && column < m_headings.size() ? m_headings.at(column) : QString();
}

void ScheduleGrid::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= m_columnCount)
        return;
    changing();
    m_headings.resize(m_columnCount);
    m_headings[column] = text;
    changedDone();
}

void ScheduleGrid::AddRow(const QString &firstCell)
{
    changing();
    QStringList cells(m_columnCount);
    cells[0] = firstCell;
    // The index is the text row's position before the push.
    m_rows.push_back({kTextRow | quint32(m_textRows.size()), 0});
    m_textRows.push_back(std::move(cells));
    changedDone();
}

QStringList &ScheduleGrid::textRowFor(qint64 row)
{
    Row &r = m_rows[size_t(row)];
    if (!(r.ref & kTextRow)) {
        // A round row written cell by cell becomes a text row of its own.
        QStringList cells(m_columnCount);
        // The cells are read through Cell while r still describes the round row, so this must come
        // before r is overwritten.
        for (int c = 0; c < m_columnCount; ++c)
            cells[c] = Cell(row, c);
        r = {kTextRow | quint32(m_textRows.size()), 0};
        m_textRows.push_back(std::move(cells));
    }
    return m_textRows[r.ref & kIndexMask];
}

QString ScheduleGrid::Cell(qint64 row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columnCount)
        return {};
    const Row &r = m_rows[size_t(row)];
    if (r.ref & kTextRow)
        return m_textRows[r.ref & kIndexMask].value(column);
    if (const Pairing *game = gameAt(r, column); game && !m_league.names.isEmpty()) {
        // A {0, 0} pairing is an empty cell of a week with fewer games.
        if (game->a == 0 && game->b == 0)
            return {};
        return m_league.names.pairingText(*game);
    }
    QByteArray utf8;
    appendCellUtf8(row, column, utf8);
    return QString::fromUtf8(utf8);
}

void ScheduleGrid::setCell(qint64 row, int column, const QString &text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columnCount)
        return;
    changing();
    textRowFor(row)[column] = text;
    changedDone();
}

void ScheduleGrid::appendCellUtf8(qint64 row, int column, QByteArray &out) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columnCount)
        return;
    const Row &r = m_rows[size_t(row)];
    if (r.ref & kTextRow) {
        out.append(m_textRows[r.ref & kIndexMask].value(column).toUtf8());
        return;
    }
    const Pairing *game = gameAt(r, column);
    // Only the date cell of a dated row has no game, and a dated row is only added after
    // addRoundRowAlone has made m_dates.
    if (!game)
        m_dates->appendUtf8(r.day, out);
    else if (game->a == 0 && game->b == 0)
        return; // an empty cell of a week that holds fewer games
    else if (m_league.names.isEmpty())
        appendPairing(out, *game);
    else
        out.append(m_league.names.pairingText(*game).toUtf8());
}

const Pairing *ScheduleGrid::gameAt(const Row &r, int column) const
{
    const bool dated = r.ref & kDated;
    if (dated && column == 0)
        return nullptr;
    // A dated row at offset 40 reads column 3 from pool index 42.
    return m_pool->data() + (r.ref & kIndexMask) + quint32(column - (dated ? 1 : 0));
}

bool ScheduleGrid::readRow(qint64 row, ScheduleRow &out) const
{
    if (row < 0 || row >= RowCount())
        return false;
    const Row &r = m_rows[size_t(row)];
    // Clears what the previous row left in `out`.
    out = ScheduleRow();
    if (r.ref & kTextRow) {
        out.texts = &m_textRows[r.ref & kIndexMask];
        return true;
    }
    out.games = pairingsAt(r.ref & kIndexMask);
    // A schedule made from requirements may leave cells of any week empty.
    out.gaps = m_league.relaxed();
    out.dated = r.ref & kDated;
    if (out.dated) {
        out.day = r.day;
        out.dates = &*m_dates;
    }
    return true;
}

quint32 ScheduleGrid::addPairings(const Pairing *pairings, int count)
{
    // The offset is the pool's size before the insert: with 12 pairings stored and 3 added, it is
    // 12, and they take 12 to 14.
    const auto offset = quint32(m_pool->size());
    m_pool->insert(m_pool->end(), pairings, pairings + count);
    return offset;
}

void ScheduleGrid::reserve(qint64 pairings, qint64 rows)
{
    if (pairings > 0) {
        m_pool->reserve(m_pool->size() + size_t(pairings));
        // Advises the whole capacity, since the reserved room is filled later.
        adviseLargePages(m_pool->data(), m_pool->capacity() * sizeof(Pairing));
    }
    if (rows > 0) {
        m_rows.reserve(m_rows.size() + size_t(rows));
        adviseLargePages(m_rows.data(), m_rows.capacity() * sizeof(Row));
    }
}

void ScheduleGrid::addRoundRowAlone(quint32 offset, bool dated, qint32 dayNumber)
{
    changing();
    // The first dated row makes the formatter in the default locale.
    if (dated && !m_dates)
        m_dates.emplace(QLocale());
    m_rows.push_back({offset | (dated ? kDated : 0u), dated ? dayNumber : 0});
    changedDone();
}

} // namespace rotamond
