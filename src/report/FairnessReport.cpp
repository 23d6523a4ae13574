#include "report/FairnessReport.h"

#include "generator/LeagueRounds.h"
#include "generator/ScheduleRows.h"

#include <algorithm>
#include <vector>

namespace rotamond {
namespace {

QString gamesText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 game") : QStringLiteral("%1 games").arg(count);
}

// "equal" or "within 2": how the best figure of a spread reads.
QString spreadText(qint64 spread)
{
    return spread == 0 ? QStringLiteral("equal") : QStringLiteral("within %1").arg(spread);
}

} // namespace

FairnessReport::FairnessReport(ScheduleRows &rows)
    : m_league(rows.league())
    , m_tally(m_league.teams, m_league.weekCells())
    , m_cycleLength(std::max<qint64>(m_league.N - 1, 1))
{
    // The figures of the whole cycles are kept at the end of each cycle: whether weeks
    // follow the last one is known only once the rows end. Taking them costs about as
    // much as the cycle's own cells.
    // The rounds are handed to the tally a few megabytes at a time, which it counts
    // faster than one by one (LeagueTally::addRounds).
    const qint64 width = std::max<qint64>(slotCount(), 1);
    const qint64 batch = std::max<qint64>(1, (qint64(4) << 20) / qint64(sizeof(Pairing)) / width);
    std::vector<Pairing> pending;
    pending.reserve(size_t(std::min(batch, m_cycleLength) * slotCount()));
    qint64 pendingRounds = 0;
    const auto addPending = [&] {
        m_tally.addRounds(pending.data(), pendingRounds);
        pending.clear();
        pendingRounds = 0;
    };
    ScheduleRow row;
    qint64 weeks = 0;
    qint64 inCycle = 0;
    while (rows.next(row)) {
        if (!row.games) {
            // The time row stands above the weeks; its game columns are the last ones.
            if (row.texts && weeks == 0 && m_slotTimes.isEmpty())
                keepSlotTimes(*row.texts, rows.columnCount());
            continue;
        }
        ++weeks;
        pending.insert(pending.end(), row.games, row.games + slotCount());
        ++pendingRounds;
        if (++inCycle == m_cycleLength) {
            addPending();
            inCycle = 0;
            m_cycleBreaks = m_tally.totalBreaks();
            m_cycleSlotSpread = m_tally.slotSpread();
        } else if (pendingRounds >= batch) {
            addPending();
        }
    }
    addPending();

    // Whole cycles alone: the figures kept at the end of the last one are the whole's.
    m_slotSpread = inCycle == 0 && weekCount() > 0 ? m_cycleSlotSpread : m_tally.slotSpread();

    std::vector<bool> played(size_t(slotCount()), false);
    for (qint64 team = 1; team <= teamCount(); ++team) {
        const qint64 count = games(team);
        m_fewestGames = team == 1 ? count : std::min(m_fewestGames, count);
        m_mostGames = std::max(m_mostGames, count);
        for (qint64 slot = 0; slot < slotCount(); ++slot) {
            const qint64 inSlot = gamesInSlot(team, slot);
            m_mostInSlot = std::max(m_mostInSlot, inSlot);
            if (inSlot > 0)
                played[size_t(slot)] = true;
        }
    }
    m_slotsPlayed = std::count(played.begin(), played.end(), true);
}

void FairnessReport::keepSlotTimes(const QStringList &texts, int columns)
{
    const qint64 first = columns - slotCount();
    QStringList times;
    times.reserve(slotCount());
    bool any = false;
    for (qint64 slot = 0; slot < slotCount(); ++slot) {
        times.append(texts.value(first + slot));
        any |= !times.constLast().isEmpty();
    }
    if (any)
        m_slotTimes = std::move(times);
}

qint64 FairnessReport::bestGamesSpread() const
{
    // A schedule made from requirements holds whole round robins, rests or not.
    if (m_league.relaxed())
        return 0;
    // One team of an odd count rests each week: the byes spread evenly only when the
    // teams divide the weeks.
    return m_league.added && m_league.teams > 0 && weekCount() % m_league.teams != 0 ? 1 : 0;
}

qint64 FairnessReport::bestHomeAwayGap() const
{
    for (qint64 team = 1; team <= teamCount(); ++team) {
        if (games(team) % 2 != 0)
            return 1;
    }
    return 0;
}

QString FairnessReport::cycleText() const
{
    return fullCycles() == 1 ? QStringLiteral("the first full cycle")
                             : QStringLiteral("the first %1 full cycles").arg(fullCycles());
}

QString FairnessReport::notKnownText(const QString &best) const
{
    return QStringLiteral("%1 in %2: not known")
        .arg(best, weekCount() == 1 ? QStringLiteral("1 week")
                                    : QStringLiteral("%1 weeks").arg(weekCount()));
}

qint64 FairnessReport::slotSpreadFloor() const
{
    // With an even count every team plays every week and every slot holds a game each
    // week, so W games over N/2 slots cannot be shared out evenly unless N/2 divides W.
    // An odd count's byes leave the games and the slots that hold them to the schedule.
    if (m_league.added || m_league.relaxed() || slotCount() == 0)
        return 0;
    return weekCount() % slotCount() == 0 ? 0 : 1;
}

FairnessMeasure FairnessReport::gamesMeasure() const
{
    const QString figure =
        m_fewestGames == m_mostGames
            ? QStringLiteral("every team plays %1").arg(m_mostGames)
            : QStringLiteral("teams play %1 to %2").arg(m_fewestGames).arg(m_mostGames);
    return {QStringLiteral("Games"),
            QStringLiteral("%1 (best possible: %2)").arg(figure, spreadText(bestGamesSpread()))};
}

FairnessMeasure FairnessReport::homeAwayMeasure() const
{
    const qint64 gap = homeAwayGap();
    const QString figure = gap == 0 ? QStringLiteral("every team as often at home as away")
                                    : QStringLiteral("every team within %1").arg(gamesText(gap));
    return {QStringLiteral("Home and away"),
            QStringLiteral("%1 (best possible: %2)").arg(figure, spreadText(bestHomeAwayGap()))};
}

FairnessMeasure FairnessReport::breaksMeasure() const
{
    const QString label = QStringLiteral("Breaks");
    const QString all = QString::number(totalBreaks());
    // Part of a cycle: the fewest breaks its weeks allow is not known, unless there are
    // none.
    const QString partBest = totalBreaks() == 0 ? QStringLiteral("fewest possible: 0")
                                                : notKnownText(QStringLiteral("fewest possible"));
    // Rests leave a schedule made from requirements without the cycles of a generation.
    if (fullCycles() == 0 || m_league.relaxed())
        return {label, QStringLiteral("%1 (%2)").arg(all, partBest)};

    const qint64 cycles = fullCycles();
    const qint64 count = m_league.teams;
    // A league of one team plays no game at all.
    const qint64 fewest = count < 2 ? 0 : LeagueTally::fewestBreaks(count, cycles);
    // Over one cycle the minimum holds for any schedule; over more, for schedules whose
    // every cycle mirrors the one before.
    QString best = QStringLiteral("fewest possible");
    if (cycles > 1)
        best += QStringLiteral(" with mirrored cycles");
    best = QStringLiteral("%1: %2").arg(best).arg(fewest);
    // Where balanced slots take other rounds than the circle's, say so, so that their
    // breaks are not taken for a fault.
    const qint64 cycleBreaks = extraWeeks() == 0 ? totalBreaks() : m_cycleBreaks;
    if (count % 2 == 0 && !LeagueRounds::balancedOnCircle(count) && cycleBreaks > fewest) {
        best += QStringLiteral("; for %1 teams Balance Time Slots pairs the teams "
                               "differently, with more breaks")
                    .arg(count);
    }
    best = QStringLiteral("(%1)").arg(best);
    if (extraWeeks() == 0)
        return {label, QStringLiteral("%1 %2").arg(all, best)};
    return {label, QStringLiteral("%1 (%2); %3 in %4 %5")
                       .arg(all, partBest)
                       .arg(m_cycleBreaks)
                       .arg(cycleText(), best)};
}

FairnessMeasure FairnessReport::slotsMeasure() const
{
    const QString label = QStringLiteral("Time slots");
    if (m_slotsPlayed == 0)
        return {label, QStringLiteral("no games")};
    if (m_slotsPlayed == 1)
        return {label, QStringLiteral("one slot holds every game")};

    const auto within = [](qint64 spread) {
        return spread == 0 ? QStringLiteral("every team equally often in each slot")
                           : QStringLiteral("every team within %1").arg(gamesText(spread));
    };
    const QString all = within(slotSpread());
    // Part of a cycle: the best is known where the schedule reaches the least spread its
    // games allow.
    const QString partBest = slotSpread() == slotSpreadFloor()
                                 ? QStringLiteral("best possible: %1").arg(spreadText(slotSpread()))
                                 : notKnownText(QStringLiteral("best possible"));
    if (fullCycles() == 0 || m_league.relaxed())
        return {label, QStringLiteral("%1 (%2)").arg(all, partBest)};

    const qint64 count = m_league.teams;
    const qint64 bestSpread = LeagueTally::bestSlotSpread(count, fullCycles());
    const QString best = QStringLiteral("best possible: %1").arg(spreadText(bestSpread));
    if (extraWeeks() == 0)
        return {label, QStringLiteral("%1 (%2)").arg(all, best)};
    return {label, QStringLiteral("%1 (%2); within %3 in %4 (%5)")
                       .arg(all, partBest, gamesText(m_cycleSlotSpread), cycleText(), best)};
}

FairnessMeasure FairnessReport::restsMeasure() const
{
    qint64 fewest = 0;
    qint64 most = 0;
    for (qint64 team = 1; team <= teamCount(); ++team) {
        fewest = team == 1 ? byes(team) : std::min(fewest, byes(team));
        most = std::max(most, byes(team));
    }
    const auto weeks = [](qint64 count) {
        return count == 1 ? QStringLiteral("1 week") : QStringLiteral("%1 weeks").arg(count);
    };
    return {QStringLiteral("Rests"),
            fewest == most ? QStringLiteral("every team rests %1").arg(weeks(most))
                           : QStringLiteral("teams rest %1 to %2").arg(fewest).arg(weeks(most))};
}

QList<FairnessMeasure> FairnessReport::summary() const
{
    if (teamCount() == 0)
        return {{QStringLiteral("Schedule"), QStringLiteral("none to measure")}};
    // A schedule made from requirements says how many weeks each team rests; the table's
    // byes column gives them team by team.
    if (m_league.relaxed())
        return {gamesMeasure(), restsMeasure(), homeAwayMeasure(), breaksMeasure(), slotsMeasure()};
    return {gamesMeasure(), homeAwayMeasure(), breaksMeasure(), slotsMeasure()};
}

QStringList FairnessReport::summaryLines() const
{
    QStringList lines;
    for (const FairnessMeasure &measure : summary())
        lines.append(measure.line());
    return lines;
}

QStringList FairnessReport::columnHeadings(qint64 slotColumns)
{
    QStringList headings{QStringLiteral("team"),  QStringLiteral("name"), QStringLiteral("games"),
                         QStringLiteral("byes"),  QStringLiteral("home"), QStringLiteral("away"),
                         QStringLiteral("breaks")};
    headings.reserve(kFixedColumns + slotColumns);
    for (qint64 slot = 1; slot <= slotColumns; ++slot)
        headings.append(QStringLiteral("slot %1").arg(slot));
    return headings;
}

} // namespace rotamond
