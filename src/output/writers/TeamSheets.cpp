#include "output/writers/TeamSheets.h"

#include "generator/ScheduleRows.h"
#include "generator/SlotTimes.h"

#include <algorithm>

namespace rotamond {
namespace {

constexpr quint32 kHome = 0x80000000u;
constexpr int kSlotShift = 16;
constexpr quint32 kSlotMask = 0x7fffu;
constexpr quint32 kOpponentMask = 0xffffu;

quint32 pack(int slot, quint16 opponent, bool home)
{
    return (quint32(slot) << kSlotShift) | opponent | (home ? kHome : 0u);
}

} // namespace

TeamSheets::TeamSheets(ScheduleRows &rows, qint64 team)
    : m_league(rows.league())
{
    bool sized = false;
    ScheduleRow row;
    while (rows.next(row)) {
        if (!row.games) {
            takeTimeRow(row);
            continue;
        }
        const int first = row.dated ? 1 : 0;
        const int count = rows.columnCount() - first;
        if (!sized) {
            setSheets(teamsOfRow(m_league, row.games, count), team);
            sized = true;
        }
        if (row.dated && row.dates && !m_dates)
            m_dates = *row.dates;
        m_firstGameColumn = first;
        m_slotCount = std::max(m_slotCount, count);
        m_days.push_back(row.dated ? row.day : 0);
        addWeek(row.games, count);
    }
    if (!sized)
        setSheets(std::max<qint64>(m_league.teams, 0), team);
    m_dayOffsets = lateDayOffsets(m_league, m_slotCount);
}

qint64 TeamSheets::teamsOfRow(const ScheduleLeague &league, const Pairing *games, int count)
{
    // Rows no generation made do not say how many teams they have: every team plays in
    // every week row, so the first one tells.
    qint64 teams = league.teams;
    if (teams <= 0) {
        for (int k = 0; k < count; ++k)
            teams = std::max<qint64>(teams, std::max(games[k].a, games[k].b));
    }
    return teams;
}

TeamSheets::SheetRange TeamSheets::sheetRange(qint64 teams, qint64 team)
{
    if (team == 0)
        return {1, teams};
    return {team, team >= 1 && team <= teams ? 1 : 0};
}

std::vector<qint64> TeamSheets::lateDayOffsets(const ScheduleLeague &league, int slotCount)
{
    // Looked up for every game written: a table, not the arithmetic of SlotTimes.
    std::vector<qint64> offsets;
    if (SlotTimes::overrun(league, slotCount).late > 0) {
        offsets.resize(size_t(slotCount) + 1);
        for (int slot = 1; slot <= slotCount; ++slot)
            offsets[size_t(slot)] = SlotTimes::dayOffset(league, slot);
    }
    return offsets;
}

void TeamSheets::setSheets(qint64 teams, qint64 team)
{
    m_teams = teams;
    const SheetRange range = sheetRange(teams, team);
    m_firstTeam = range.first;
    m_sheetCount = range.count;
}

void TeamSheets::takeTimeRow(const ScheduleRow &row)
{
    // The time row comes before the weeks; later rows of texts are no weeks.
    if (m_days.empty() && !m_timed && row.texts) {
        m_timeRow = *row.texts;
        m_timed = true;
    }
}

void TeamSheets::addWeek(const Pairing *games, int count)
{
    const qint64 index = qint64(m_days.size()) - 1; // this week's, already counted
    if (m_sheetCount == 0)
        return;
    if (index % kBlockWeeks == 0)
        m_blocks.emplace_back(size_t(m_sheetCount * kBlockWeeks), 0u);
    // Sheet s of this week is week[s * kBlockWeeks].
    quint32 *week = m_blocks.back().data() + index % kBlockWeeks;
    const qint64 first = m_firstTeam;
    const qint64 last = m_firstTeam + m_sheetCount - 1;
    for (int k = 0; k < count; ++k) {
        const Pairing &game = games[k];
        const int slot = k + 1;
        if (game.a >= first && game.a <= last)
            week[(game.a - first) * kBlockWeeks] = pack(slot, game.b, true);
        if (game.b >= first && game.b <= last)
            week[(game.b - first) * kBlockWeeks] = pack(slot, game.a, false);
    }
}

TeamSheets::Entry TeamSheets::entry(qint64 sheet, qint64 week) const
{
    Entry out;
    if (sheet < 0 || sheet >= m_sheetCount || week < 0 || week >= weekCount())
        return out;
    const quint32 cell =
        m_blocks[size_t(week / kBlockWeeks)][size_t(sheet * kBlockWeeks + week % kBlockWeeks)];
    if (cell == 0)
        return out;
    out.opponent = cell & kOpponentMask;
    if (out.opponent == 0) {
        out.kind = Entry::Kind::Bye;
        return out;
    }
    out.kind = Entry::Kind::Game;
    out.slot = int((cell >> kSlotShift) & kSlotMask);
    out.home = (cell & kHome) != 0;
    return out;
}

QString TeamSheets::date(qint64 week, int slot) const
{
    if (!m_dates || week < 0 || week >= weekCount())
        return {};
    return m_dates->format(day(week, slot));
}

void TeamSheets::appendDateUtf8(qint64 day, QByteArray &out) const
{
    if (m_dates)
        m_dates->appendUtf8(day, out);
}

QString TeamSheets::time(int slot) const
{
    if (slot < 1)
        return {};
    return m_timeRow.value(m_firstGameColumn + slot - 1);
}

QString TeamSheets::title(qint64 team) const
{
    const QString name = m_league.names.name(team);
    return name.isEmpty() ? QStringLiteral("Team %1").arg(team) : name;
}

QString TeamSheets::opponentText(const Entry &entry) const
{
    switch (entry.kind) {
    case Entry::Kind::Game: {
        const QString name = m_league.names.name(entry.opponent);
        return name.isEmpty() ? QString::number(entry.opponent) : name;
    }
    case Entry::Kind::Bye: return QStringLiteral("Bye");
    case Entry::Kind::NoGame: break;
    }
    return {};
}

QString TeamSheets::homeText(const Entry &entry) const
{
    if (!homeAway() || entry.kind != Entry::Kind::Game)
        return {};
    return entry.home ? QStringLiteral("Home") : QStringLiteral("Away");
}

} // namespace rotamond
