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
    const auto size = [&](const Pairing *games, int count) {
        // Rows no generation made do not say how many teams they have: every team plays
        // in every week row, so the first one tells.
        m_teams = m_league.teams;
        if (m_teams <= 0) {
            for (int k = 0; k < count; ++k)
                m_teams = std::max<qint64>(m_teams, std::max(games[k].a, games[k].b));
        }
        if (team == 0) {
            m_firstTeam = 1;
            m_sheetCount = m_teams;
        } else if (team >= 1 && team <= m_teams) {
            m_firstTeam = team;
            m_sheetCount = 1;
        }
        sized = true;
    };

    ScheduleRow row;
    while (rows.next(row)) {
        if (!row.games) {
            // The time row comes before the weeks; later rows of texts are no weeks.
            if (m_days.empty() && !m_timed && row.texts) {
                m_timeRow = *row.texts;
                m_timed = true;
            }
            continue;
        }
        const int first = row.dated ? 1 : 0;
        const int count = rows.columnCount() - first;
        if (!sized)
            size(row.games, count);
        if (row.dated && row.dates && !m_dates)
            m_dates = *row.dates;
        m_firstGameColumn = first;
        m_slotCount = std::max(m_slotCount, count);
        m_days.push_back(row.dated ? row.day : 0);
        addWeek(row.games, count);
    }
    if (!sized) {
        m_teams = std::max<qint64>(m_league.teams, 0);
        m_sheetCount = team == 0 ? m_teams : (team >= 1 && team <= m_teams ? 1 : 0);
        m_firstTeam = team == 0 ? 1 : team;
    }
    // Looked up for every game written: a table, not the arithmetic of SlotTimes.
    if (SlotTimes::overrun(m_league, m_slotCount).late > 0) {
        m_dayOffsets.resize(size_t(m_slotCount) + 1);
        for (int slot = 1; slot <= m_slotCount; ++slot)
            m_dayOffsets[size_t(slot)] = SlotTimes::dayOffset(m_league, slot);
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
