#include "league/LeagueRows.h"

#include "generator/GridRows.h"
#include "generator/ScheduleGrid.h"
#include "league/LeagueReader.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace rotamond {

namespace {

using Codec = LeagueBlockCodec;

// Blocks of column orders kept while the rows go through them in runs.
constexpr size_t kKeptBlocks = 4;

} // namespace

struct LeagueRows::Cursor
{
    explicit Cursor(const LeagueReader::ScheduleHead &head)
        : rows(head)
        , history(head.league)
    {}
    LeagueReader::RowCursor rows;
    LeagueReader::HistoryCheck history;
    bool finished = false;
};

LeagueRows::LeagueRows() = default;

LeagueRows::~LeagueRows() = default;

std::unique_ptr<LeagueRows> LeagueRows::open(const QString &path, LeagueFile::ReadResult &result,
                                             bool &hasSchedule)
{
    hasSchedule = false;
    std::unique_ptr<LeagueRows> rows(new LeagueRows);
    QFile &file = rows->m_file;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result = {LeagueFile::Status::CannotRead, u"The league file could not be opened."_s,
                  file.errorString()};
        return nullptr;
    }
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size > LeagueFile::kMaxFileBytes) {
        result = {LeagueFile::Status::NotLeague, u"This file is not a Rotamond league."_s,
                  u"It is far larger than any league file."_s};
        return nullptr;
    }
    rows->m_reader = std::make_unique<LeagueReader>(file, size, nullptr);
    LeagueReader &reader = *rows->m_reader;
    result = reader.readHead();
    if (!result.ok() || !reader.hasSchedule())
        return nullptr;
    hasSchedule = true;

    if (reader.version() < 2 || file.isSequential()) {
        rows->m_grid = std::make_unique<ScheduleGrid>();
        result = reader.readGrid(*rows->m_grid);
        if (!result.ok())
            return nullptr;
        rows->m_league = rows->m_grid->league();
        rows->m_gridRows = std::make_unique<GridRows>(*rows->m_grid);
        return rows;
    }

    result = reader.indexFrames();
    if (!result.ok())
        return nullptr;
    const LeagueReader::ScheduleHead &head = reader.head();
    rows->m_league = head.league;
    if (head.dated)
        rows->m_dates.emplace(QLocale());
    rows->m_cursor = std::make_unique<Cursor>(head);
    // A run through the orders unpacks each block once: rows that need far more than
    // that jump about them, and then keep every block they unpack.
    rows->m_unpackBudget = 2 * Codec::blockCount(head.rows, Codec::roundsPerBlock(head.league))
                           + 2 * head.orderBlocks + 16;
    return rows;
}

int LeagueRows::columnCount() const
{
    return m_gridRows ? m_gridRows->columnCount() : m_reader->head().columns;
}

QString LeagueRows::heading(int column) const
{
    return m_gridRows ? m_gridRows->heading(column) : m_reader->head().headings.value(column);
}

qint64 LeagueRows::rowCount() const
{
    return m_gridRows ? m_gridRows->rowCount() : m_reader->head().rows;
}

qint64 LeagueRows::weeks() const
{
    if (!m_gridRows)
        return m_reader->head().rows - qint64(m_reader->head().textRows.size());
    // The time row, if any, comes first; every other row is a week.
    qint64 texts = 0;
    ScheduleRow row;
    while (m_grid->readRow(texts, row) && row.texts)
        ++texts;
    return m_grid->RowCount() - texts;
}

QString LeagueRows::failure() const
{
    if (m_failed.ok())
        return {};
    return m_failed.details.isEmpty() ? m_failed.message
                                      : m_failed.message + u' ' + m_failed.details;
}

qint64 LeagueRows::blocksUnpacked() const
{
    return m_reader ? m_reader->blocksUnpacked() : 0;
}

bool LeagueRows::next(ScheduleRow &row)
{
    if (m_gridRows)
        return m_gridRows->next(row);
    if (!m_failed.ok())
        return false;
    try {
        return nextStreamed(row);
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        m_failed = LeagueReader::resultOf(
            [thrown]() -> LeagueFile::ReadResult { std::rethrow_exception(thrown); });
        return false;
    }
}

bool LeagueRows::nextStreamed(ScheduleRow &row)
{
    const LeagueReader::ScheduleHead &head = m_reader->head();
    if (m_row >= head.rows) {
        if (!m_cursor->finished) {
            m_cursor->finished = true;
            m_cursor->rows.finish();
        }
        return false;
    }
    const qint64 perBlock = Codec::rowsPerBlock();
    const qint64 block = m_row / perBlock;
    if (block != m_rowBlockIndex) {
        m_reader->rowBlock(block, m_rowBlock);
        m_rowBlockIndex = block;
    }
    qint64 day = 0;
    const qint64 round = m_cursor->rows.take(
        m_rowBlock.constData() + (m_row % perBlock) * Codec::kRowBytes, day);
    row = ScheduleRow();
    if (round < 0) {
        row.texts = &head.textRows.at(m_cursor->rows.textRow());
    } else {
        row.games = roundGames(round);
        row.gaps = head.league.relaxed();
        m_cursor->history.week(row.games, day);
        if (head.dated) {
            row.dated = true;
            row.day = day;
            row.dates = &*m_dates;
        }
    }
    ++m_row;
    return true;
}

const Pairing *LeagueRows::roundGames(qint64 round)
{
    const ScheduleLeague &league = m_reader->head().league;
    const qint64 perBlock = Codec::roundsPerBlock(league);
    const qint64 block = round / perBlock;
    const qint64 at = (round % perBlock) * league.weekCells();
    ++m_uses;
    for (CachedBlock &kept : m_cache) {
        if (kept.index == block) {
            kept.lastUse = m_uses;
            return kept.games.data() + at;
        }
    }
    if (!m_keepAll && ++m_orderUnpacks > m_unpackBudget)
        m_keepAll = true;
    CachedBlock *slot = nullptr;
    if (m_keepAll || m_cache.size() < kKeptBlocks) {
        slot = &m_cache.emplace_back();
    } else {
        slot = &*std::min_element(
            m_cache.begin(), m_cache.end(),
            [](const CachedBlock &a, const CachedBlock &b) { return a.lastUse < b.lastUse; });
    }
    slot->index = -1;
    m_reader->orderBlock(block, slot->games);
    slot->index = block;
    slot->lastUse = m_uses;
    return slot->games.data() + at;
}

const LeagueRequirements &LeagueRows::requirements() const
{
    return m_reader->document().requirements;
}

bool LeagueRows::weekDays(qint64 &first, qint64 &last)
{
    first = last = 0;
    if (m_gridRows) {
        ScheduleRow row;
        bool any = false;
        for (qint64 r = 0; m_grid->readRow(r, row); ++r) {
            if (row.texts)
                continue;
            if (!any)
                first = row.day;
            any = true;
            last = row.day;
        }
        return true;
    }
    const LeagueReader::ScheduleHead &head = m_reader->head();
    m_failed = LeagueReader::resultOf([&]() -> LeagueFile::ReadResult {
        LeagueReader::RowCursor cursor(head);
        QByteArray raw;
        bool any = false;
        const qint64 perBlock = Codec::rowsPerBlock();
        for (qint64 b = 0; b < head.rowBlocks; ++b) {
            m_reader->rowBlock(b, raw);
            const qint64 count = std::min(perBlock, head.rows - b * perBlock);
            qint64 day = 0;
            for (qint64 r = 0; r < count; ++r) {
                if (cursor.take(raw.constData() + r * Codec::kRowBytes, day) < 0)
                    continue;
                if (!any)
                    first = day;
                any = true;
                last = day;
            }
        }
        cursor.finish();
        return {};
    });
    return m_failed.ok();
}

} // namespace rotamond
