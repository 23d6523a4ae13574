#include "generator/ScheduleSource.h"

#include "generator/LeagueRounds.h"
#include "generator/PairingText.h"
#include "generator/ScheduleGrid.h"

#include <algorithm>
#include <numeric>

namespace rotamond {
namespace {

// The game seen from the other side; a bye stays "team - 0".
Pairing mirrored(Pairing game)
{
    return game.b == 0 ? game : Pairing{game.b, game.a};
}

} // namespace

ScheduleSource::ScheduleSource(const SchedulePlan &plan, Random &random, WorkingTables &tables,
                               ScheduleGrid *grid)
    : m_plan(plan)
    , m_random(random)
    , m_tables(tables)
    , m_grid(grid)
    , m_set(std::make_shared<RoundSet>())
    , m_games(static_cast<size_t>(plan.P))
    , m_offDates(plan.dated ? plan.offDates : QStringList())
    , m_day(plan.startDay)
{
    m_set->N = plan.N;
    m_set->added = plan.added;
    setUpLeague();

    const qint64 P = plan.P;
    const qint64 R = plan.R;
    const qint64 W = plan.W;
    // Whether each repeated week gets an order of its own: a reshuffle of its games, or
    // of the slots of its cycle.
    m_reshuffles = plan.shuffleRepeats
                   && (m_mode == LeagueMode::Balanced ? m_movable.size() > 1 : P > 1);
    if (m_grid) {
        // A league's rounds differ from one cycle to the next: the grid keeps each
        // round's order once per phase of the cycles, or the first cycle's alone when
        // every later one is reshuffled.
        qint64 phases = 1;
        if (m_mode != LeagueMode::None) {
            const qint64 cycles = std::max<qint64>(1, (W + R - 1) / R);
            phases = m_reshuffles ? 1 : std::min(m_period, cycles);
            m_phaseOffsets.assign(size_t(phases * R), Weeks::kNotShown);
            m_phaseRow = m_phaseOffsets.data();
        }
        // Room for every order shown: each round once a phase, the last one built, and a
        // new order for every repeated week that is reshuffled.
        const qint64 shownRounds = std::min(W, phases * R);
        const qint64 reshuffled = m_reshuffles ? std::max<qint64>(0, W - R) : 0;
        m_grid->reserve((shownRounds + 1 + reshuffled) * P, W);
        m_set->pool = m_grid->pairingPool();
    } else {
        // The round at cursor k is reshuffled again after its first repeat while
        // k < W - 2R: those rounds get a slot for their latest order. Balanced cycles
        // are made again from their order of the slots instead.
        const qint64 slotCount = m_reshuffles && m_mode != LeagueMode::Balanced
                                     ? std::clamp<qint64>(W - 2 * R, 0, R)
                                     : 0;
        m_kept = std::make_shared<std::vector<Pairing>>(static_cast<size_t>(slotCount * P));
        m_set->pool = m_kept;
    }

    buildRounds();
    orderLastRound();
    if (plan.shuffleRows)
        shuffleRows();
}

void ScheduleSource::setUpLeague()
{
    const LeagueOptions options = m_plan.league;
    if (!options.homeAway && !options.balanceSlots)
        return;
    const qint64 P = m_plan.P;
    auto league = std::make_shared<LeagueRounds>(m_plan.N, m_plan.added, options, m_plan.W);
    m_mode = options.balanceSlots ? LeagueMode::Balanced : LeagueMode::Oriented;
    // Home and away mirrors every other cycle; balanced slots turn by one a cycle,
    // except for an odd count, whose bye column stays.
    const qint64 turns = m_mode == LeagueMode::Balanced && league->byeSlot() < 0 ? P : 1;
    m_period = std::lcm(options.homeAway ? qint64(2) : qint64(1), turns);
    if (m_mode == LeagueMode::Balanced) {
        for (qint64 s = 0; s < P; ++s) {
            if (s != league->byeSlot())
                m_movable.push_back(s);
        }
        m_built.resize(size_t(P));
    }
    m_set->league = std::move(league);
}

// A league's next cycle: its phase, the orders a grid kept for it, and with repeat
// shuffles of balanced slots a new order of the slots.
void ScheduleSource::startLeagueCycle()
{
    m_phase = m_phase + 1 == m_period ? 0 : m_phase + 1;
    const bool keeps = !m_phaseOffsets.empty() && !(m_repeat && m_reshuffles);
    m_phaseRow = keeps ? m_phaseOffsets.data() + m_phase * m_plan.R : nullptr;
    // A single slot that may move has no other order to draw.
    if (m_repeat && m_reshuffles && m_mode == LeagueMode::Balanced)
        drawSlots();
}

// A new order of the slots: the bye column stays put, the others are dealt out anew.
void ScheduleSource::drawSlots()
{
    m_targets = m_movable;
    m_random.Shuffle(m_targets.begin(), m_targets.end());
    m_slots.resize(size_t(m_plan.P));
    std::iota(m_slots.begin(), m_slots.end(), qint64(0));
    for (size_t i = 0; i < m_movable.size(); ++i)
        m_slots[size_t(m_movable[i])] = m_targets[i];
}

// The rounds, in built order. Their games are made when a week row first shows them;
// a round that no week shows stays a number.
void ScheduleSource::buildRounds()
{
    std::vector<WeeksRef> &gtRow = m_tables.gtRow;
    gtRow.reserve(size_t(m_plan.R));
    for (qint64 i = 0; i < m_plan.R; ++i) {
        auto round = std::make_shared<Weeks>();
        round->row = i;
        round->round = i;
        round->set = m_set;
        gtRow.push_back(std::move(round));
    }
}

// The last round built is ordered first, and its games stay in gtTemp, in that order.
// With balanced slots, Shuffle Columns draws the first cycle's order of the slots there
// instead of an order of the last round's games.
void ScheduleSource::orderLastRound()
{
    const Pairing *games = nullptr;
    if (m_mode == LeagueMode::Balanced) {
        if (m_plan.shuffleColumns) {
            drawSlots();
            m_set->firstSlots = m_slots;
        }
        quint32 stored = Weeks::kNotShown;
        games = leagueOrder(*m_tables.gtRow.back(), stored);
    } else {
        games = firstOrder(*m_tables.gtRow.back());
    }
    std::vector<PossibleRef> &gtTemp = m_tables.gtTemp;
    gtTemp.reserve(size_t(m_plan.P));
    for (qint64 k = 0; k < m_plan.P; ++k) {
        auto slot = std::make_shared<Possible>();
        slot->TeamA = games[k].a;
        slot->TeamB = games[k].b;
        slot->Teams = PairingText::text(games[k]);
        gtTemp.push_back(std::move(slot));
    }
}

void ScheduleSource::shuffleRows()
{
    std::vector<WeeksRef> &gtRowTemp = m_tables.gtRowTemp;
    gtRowTemp = m_tables.gtRow;
    m_random.Shuffle(gtRowTemp.begin(), gtRowTemp.end());
    for (size_t k = 0; k < gtRowTemp.size(); ++k) {
        gtRowTemp[k]->Used = true;
        gtRowTemp[k]->row = qint64(k);
    }
    m_tables.gtRow = gtRowTemp;
}

const Pairing *ScheduleSource::firstOrder(Weeks &round)
{
    m_set->build(m_cycle, round.round, m_games.data());
    if (m_plan.shuffleColumns) {
        round.shuffledWith = m_random;
        m_random.Shuffle(m_games.begin(), m_games.end());
    }
    round.ordered = true;
    if (!m_grid)
        return m_games.data();
    round.offset = m_grid->addPairings(m_games.data(), int(m_plan.P));
    return m_grid->pairingsAt(round.offset);
}

// The order the round was last shown in.
const Pairing *ScheduleSource::currentOrder(Weeks &round)
{
    if (!round.ordered)
        return firstOrder(round);
    if (round.offset != Weeks::kNotShown)
        return m_set->pool->data() + round.offset;
    // A stream keeps no first order: it is made again from where it was drawn.
    round.firstOrder(m_games.data());
    return m_games.data();
}

// Shuffle Repeating Weeks: the round is shown in a new order, drawn from the order it
// was last shown in. A single game has one order only: nothing new to keep.
const Pairing *ScheduleSource::reshuffle(Weeks &round)
{
    round.trailingComma = true;
    const Pairing *games = currentOrder(round);
    const qint64 P = m_plan.P;
    if (P < 2)
        return games;
    if (games != m_games.data())
        std::copy_n(games, P, m_games.begin());
    m_random.Shuffle(m_games.begin(), m_games.end());
    // Home and away: the order was last shown in the cycle before, the other way round.
    if (m_mode == LeagueMode::Oriented)
        std::transform(m_games.begin(), m_games.end(), m_games.begin(), mirrored);
    if (m_grid) {
        round.offset = m_grid->addPairings(m_games.data(), int(P));
        return m_grid->pairingsAt(round.offset);
    }
    // A stream keeps the order only when the round comes round again.
    if (m_cursor + (m_cycle + 1) * m_plan.R >= m_plan.W) {
        round.offset = Weeks::kNotShown;
        return m_games.data();
    }
    round.offset = quint32(m_cursor * P);
    Pairing *slot = m_kept->data() + round.offset;
    std::copy_n(m_games.begin(), P, slot);
    return slot;
}

// A week row of a league: the round's order for this cycle, kept by a grid once per
// phase of the cycles (see m_period) unless every cycle has orders of its own.
const Pairing *ScheduleSource::leagueOrder(Weeks &round, quint32 &stored)
{
    const qint64 P = m_plan.P;
    if (m_mode == LeagueMode::Oriented && m_repeat && P > 1) {
        const Pairing *games = reshuffle(round);
        stored = round.offset;
        return games;
    }
    if (m_repeat)
        round.trailingComma = true;
    quint32 *kept = m_phaseRow ? m_phaseRow + round.round : nullptr;
    if (kept && *kept != Weeks::kNotShown) {
        stored = *kept;
        return m_grid->pairingsAt(stored);
    }

    const Pairing *games = nullptr;
    if (m_mode == LeagueMode::Balanced) {
        games = keep(balancedOrder(round), stored);
        round.offset = stored;
    } else {
        // Home and away alone: the first cycle's order, seen from the other side in an
        // odd cycle.
        games = currentOrder(round);
        stored = round.offset;
        if (m_cycle % 2 == 1) {
            std::transform(games, games + P, m_games.begin(), mirrored);
            games = keep(m_games.data(), stored);
        }
    }
    if (kept)
        *kept = stored;
    return games;
}

// The round of this cycle as LeagueRounds builds it, its slots moved as this cycle's
// order of the slots says.
const Pairing *ScheduleSource::balancedOrder(Weeks &round)
{
    round.ordered = true;
    if (m_slots.empty()) {
        m_set->build(m_cycle, round.round, m_games.data());
        return m_games.data();
    }
    m_set->build(m_cycle, round.round, m_built.data());
    for (size_t s = 0; s < m_built.size(); ++s)
        m_games[size_t(m_slots[s])] = m_built[s];
    return m_games.data();
}

// A grid keeps the games shown in its pool, which its rows point into; a stream shows
// them from where they are.
const Pairing *ScheduleSource::keep(const Pairing *games, quint32 &stored)
{
    if (!m_grid) {
        stored = Weeks::kNotShown;
        return games;
    }
    stored = m_grid->addPairings(games, int(m_plan.P));
    return m_grid->pairingsAt(stored);
}

// The repeat shuffle dealt its games out through the slots of gtTemp: they end up
// holding the last order it made.
void ScheduleSource::dealtLast(const Pairing *games)
{
    std::vector<PossibleRef> &gtTemp = m_tables.gtTemp;
    for (qint64 v = 0; v < m_plan.P; ++v) {
        Possible &slot = *gtTemp[size_t(v)];
        slot.TeamA = games[v].a;
        slot.TeamB = games[v].b;
        slot.Teams = PairingText::text(games[v]);
        slot.Used = true;
        slot.Week = v;
    }
    m_tables.gtTemp2 = gtTemp;
}

// The next week is a week later, and later again while that is an off date.
void ScheduleSource::advanceDay()
{
    do {
        m_day += 7;
    } while (m_offDates.contains(m_day));
}

qint64 ScheduleSource::keptPairings() const
{
    return m_kept ? qint64(m_kept->size()) : 0;
}

} // namespace rotamond
