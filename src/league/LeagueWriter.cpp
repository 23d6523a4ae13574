#include "league/LeagueWriter.h"

#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"
#include "league/LeagueFile.h"
#include "league/LeagueHistoryJson.h"
#include "league/LeagueRequirementsJson.h"
#include "platform/Date.h"
#include "platform/FileSave.h"
#include "platform/Progress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rotamond {

namespace {

using Codec = LeagueBlockCodec;

// Where version 1's lists of blocks go: the skeleton is laid out by QJsonDocument with
// these strings in their place. The key before each makes the place unmistakable: text
// of the user's inside a JSON string has its quotes escaped.
const QByteArray kOrdersPlace = "\"blocks\": \"@orders@\"";
const QByteArray kRowsPlace = "\"blocks\": \"@rows@\"";

QString isoDate(qint64 day)
{
    return Date::fromDayNumber(day).toQDate().toString(Qt::ISODate);
}

QJsonArray stringArray(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

QJsonObject windowObject(const LeagueDocument &d)
{
    QJsonObject window;
    window[u"teams"_s] = d.teams;
    window[u"weeks"_s] = d.weeks;
    window[u"shuffleColumns"_s] = d.shuffleColumns;
    window[u"shuffleRows"_s] = d.shuffleRows;
    window[u"shuffleRepeatingWeeks"_s] = d.shuffleRepeatingWeeks;
    window[u"startDate"_s] = d.startDay ? QJsonValue(isoDate(*d.startDay)) : QJsonValue();
    window[u"firstStartTime"_s] =
        d.firstStartTime ? QJsonValue(
            QTime::fromMSecsSinceStartOfDay(int(*d.firstStartTime * 1000)).toString(Qt::ISODate))
                         : QJsonValue();
    window[u"interval"_s] = d.interval;
    QJsonArray off;
    for (qint64 day : d.offDays)
        off.append(isoDate(day));
    window[u"offDates"_s] = off;
    return window;
}

QJsonObject leagueObject(const LeagueOptions &options, const TeamNames &names)
{
    QJsonObject league;
    league[u"homeAway"_s] = options.homeAway;
    league[u"balanceSlots"_s] = options.balanceSlots;
    league[u"teamNames"_s] = stringArray(names.lines());
    return league;
}

// The spaces that start the line holding `at`.
QByteArray indentAt(const QByteArray &text, qsizetype at)
{
    const qsizetype lineStart = text.lastIndexOf('\n', at) + 1;
    qsizetype end = lineStart;
    while (end < at && text.at(end) == ' ')
        ++end;
    return text.mid(lineStart, end - lineStart);
}

} // namespace

// How far a save has come, in rounds and rows written. False, with "Cancelled." for
// the reason, once the watcher asks the save to stop.
class LeagueWriter::Watch
{
public:
    Watch(Progress *progress, qint64 total, QString *error)
        : m_progress(progress)
        , m_total(std::max<qint64>(1, total))
        , m_error(error)
    {}

    bool reached(qint64 done)
    {
        if (!m_progress || m_progress->step(std::min(done, m_total), m_total))
            return true;
        if (m_error)
            *m_error = u"Cancelled."_s;
        return false;
    }
    bool finished() { return reached(m_total); }

private:
    Progress *m_progress;
    qint64 m_total;
    QString *m_error;
};

LeagueWriter::LeagueWriter(QIODevice &device, const LeagueDocument &document,
                           const ScheduleGrid *schedule, int version, QString *error,
                           Progress *progress)
    : m_device(device)
    , m_schedule(schedule && schedule->league().N > 0 ? schedule : nullptr)
    , m_version(version)
    , m_error(error)
{
    QJsonObject root;
    root[u"format"_s] = LeagueFile::kFormatName;
    // Version 3 is version 2 with requirements or a changed schedule's history: a league
    // with neither is written as before, byte for byte, and opens in the programs that
    // read version 2.
    const bool changed = m_schedule && m_schedule->league().history
                         && !m_schedule->league().history->empty();
    root[u"version"_s] = version == LeagueFile::kJsonVersion         ? version
                         : document.requirements.empty() && !changed ? LeagueFile::kPlainVersion
                                                                     : LeagueFile::kVersion;
    root[u"window"_s] = windowObject(document);
    root[u"league"_s] = leagueObject(document.options, document.names);
    if (!document.requirements.empty())
        root[u"requirements"_s] = requirementsToJson(document.requirements);
    if (m_schedule) {
        const ScheduleLeague &league = m_schedule->league();
        m_rounds = qint64(m_schedule->pairingPool()->size()) / league.weekCells();
        m_orderBlocks = Codec::blockCount(m_rounds, Codec::roundsPerBlock(league));
        m_rowBlocks = Codec::blockCount(m_schedule->RowCount(), Codec::rowsPerBlock());
        root[u"schedule"_s] = scheduleObject();
    }
    m_watch = std::make_unique<Watch>(progress, m_schedule ? m_rounds + m_schedule->RowCount() : 1,
                                      error);
    m_metadata = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (m_schedule && m_version == 1) {
        // The keys are written in order, "orders" before "rows".
        m_ordersPlace = m_metadata.indexOf(kOrdersPlace);
        m_rowsPlace = m_metadata.indexOf(kRowsPlace, m_ordersPlace);
    }
}

// A block still in flight (after a step that failed) is waited for.
LeagueWriter::~LeagueWriter() = default;

QJsonObject LeagueWriter::scheduleObject() const
{
    const ScheduleGrid &grid = *m_schedule;
    const ScheduleLeague &league = grid.league();

    QJsonObject schedule;
    schedule[u"teams"_s] = league.teams;
    schedule[u"league"_s] = leagueObject(league.options, league.names);
    schedule[u"columns"_s] = grid.ColumnCount();
    schedule[u"hasHeading"_s] = grid.HasHeading();
    QStringList headings;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        headings.append(grid.Heading(c));
    schedule[u"headings"_s] = stringArray(headings);

    bool dated = false;
    QJsonArray textRows;
    ScheduleRow row;
    for (qint64 r = 0; r < grid.RowCount(); ++r) {
        grid.readRow(r, row);
        if (row.texts) {
            QStringList cells = *row.texts;
            cells.resize(grid.ColumnCount());
            textRows.append(stringArray(cells));
        } else {
            dated = dated || row.dated;
        }
    }
    schedule[u"dated"_s] = dated;
    // When the games of the time row start, which the calendar export needs.
    if (league.firstMinute) {
        schedule[u"firstMinute"_s] = *league.firstMinute;
        schedule[u"interval"_s] = league.interval;
    }
    schedule[u"textRows"_s] = textRows;
    // Only when set, so a generation's league file keeps every byte.
    if (league.relaxed())
        schedule[u"relaxed"_s] = true;
    if (league.history && !league.history->empty())
        schedule[u"history"_s] = historyToJson(*league.history, dated);
    if (m_version == 1) {
        schedule[u"rows"_s] = QJsonObject{{u"count"_s, grid.RowCount()},
                                          {u"blocks"_s, u"@rows@"_s}};
        schedule[u"orders"_s] = QJsonObject{{u"count"_s, m_rounds}, {u"blocks"_s, u"@orders@"_s}};
    } else {
        schedule[u"rows"_s] = QJsonObject{{u"count"_s, grid.RowCount()},
                                          {u"frames"_s, m_rowBlocks}};
        schedule[u"orders"_s] = QJsonObject{{u"count"_s, m_rounds}, {u"frames"_s, m_orderBlocks}};
    }
    return schedule;
}

bool LeagueWriter::write(QByteArrayView bytes)
{
    return FileSave::writeAll(m_device, bytes, m_error);
}

bool LeagueWriter::start()
{
    if (m_schedule && m_version == 1 && (m_ordersPlace < 0 || m_rowsPlace < 0)) {
        if (m_error)
            *m_error = u"The league could not be laid out."_s;
        return false;
    }
    return m_watch->reached(0);
}

bool LeagueWriter::writeHead()
{
    if (m_version != 1) {
        // The NUL ends the JSON: no JSON text holds one, so a reader knows where the
        // binary part begins.
        return write(m_metadata) && (!m_schedule || write(QByteArrayView("\0", 1)));
    }
    if (!m_schedule)
        return write(m_metadata);
    m_written = m_ordersPlace;
    return write(QByteArrayView(m_metadata).first(m_ordersPlace)) && openList(m_ordersPlace);
}

bool LeagueWriter::openList(qsizetype place)
{
    m_indent = indentAt(m_metadata, place);
    m_firstBlock = true;
    return write("\"blocks\": [");
}

bool LeagueWriter::closeList()
{
    return write(m_firstBlock ? QByteArray("]") : '\n' + m_indent + ']');
}

bool LeagueWriter::addBlock(QByteArray &raw)
{
    if (m_version == 1) {
        const QByteArray text = (m_firstBlock ? "\n" : ",\n") + m_indent + "    \""
                                + Codec::toText(raw) + '"';
        m_firstBlock = false;
        return write(text);
    }
    if (!settle())
        return false;
    m_packing.swap(raw);
    raw.resize(0);
    m_inFlight = std::async(std::launch::async, [this] {
        if (!m_packer.pack(m_packing, m_frame)) {
            m_packError = u"The league's schedule could not be packed."_s;
            return false;
        }
        return FileSave::writeAll(m_device, m_frame, &m_packError);
    });
    return true;
}

bool LeagueWriter::settle()
{
    if (!m_inFlight.valid() || m_inFlight.get())
        return true;
    if (m_error)
        *m_error = m_packError;
    return false;
}

bool LeagueWriter::writeOrders()
{
    if (!m_schedule)
        return true;
    const ScheduleLeague &league = m_schedule->league();
    const qint64 P = league.weekCells();
    const Pairing *pool = m_schedule->pairingPool()->data();
    const qint64 perBlock = Codec::roundsPerBlock(league);
    std::vector<quint16> before;
    QByteArray raw;
    for (qint64 first = 0; first < m_rounds; first += perBlock) {
        const qint64 count = std::min(perBlock, m_rounds - first);
        // Version 2 starts each block afresh, so a block can be read alone.
        if (m_version != 1)
            before.assign(size_t(Codec::roundValues(league)), 0);
        raw.resize(0);
        Codec::encodeRounds(pool + first * P, count, league, before, raw);
        if (!addBlock(raw) || !m_watch->reached(first + count))
            return false;
    }
    if (m_version != 1)
        return true;
    return closeList();
}

bool LeagueWriter::writeRows()
{
    if (!m_schedule)
        return true;
    if (m_version == 1) {
        const qsizetype from = m_ordersPlace + kOrdersPlace.size();
        if (!write(QByteArrayView(m_metadata).sliced(from, m_rowsPlace - from))
            || !openList(m_rowsPlace))
            return false;
    }
    const ScheduleGrid &grid = *m_schedule;
    const qint64 P = grid.league().weekCells();
    const Pairing *pool = grid.pairingPool()->data();
    QByteArray raw;
    raw.reserve(Codec::kBlockBytes);
    qint64 lastDated = 0;
    ScheduleRow row;
    for (qint64 r = 0; r < grid.RowCount(); ++r) {
        grid.readRow(r, row);
        quint32 ref = Codec::kTextRowRef;
        qint32 dayStep = 0;
        if (!row.texts) {
            ref = quint32((row.games - pool) / P);
            if (row.dated) {
                dayStep = qint32(row.day - lastDated);
                lastDated = row.day;
            }
        }
        const qsizetype at = raw.size();
        raw.resize(at + Codec::kRowBytes);
        Codec::encodeRow(ref, dayStep, raw.data() + at);
        if (raw.size() >= Codec::kBlockBytes) {
            if (!addBlock(raw) || !m_watch->reached(m_rounds + r + 1))
                return false;
            raw.resize(0);
        }
    }
    if (!raw.isEmpty() && !addBlock(raw))
        return false;
    return m_version == 1 ? closeList() : settle();
}

bool LeagueWriter::finish()
{
    if (!settle())
        return false;
    if (m_schedule && m_version == 1
        && !write(QByteArrayView(m_metadata).sliced(m_rowsPlace + kRowsPlace.size())))
        return false;
    return m_watch->finished();
}

} // namespace rotamond
