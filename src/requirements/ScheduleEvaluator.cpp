/*
 * Scores a schedule against a league's requirements. The result has two sums: infeasibility, which
 * takes the first-phase check and the hard constraints, and objective, which takes the soft ones.
 * The constructor turns each constraint's id lists into membership masks once, kept in m_prepared
 * in the same order as the constraints. The Schedule overloads of score and evaluate first load
 * the schedule into the member table m_table, so they change the evaluator. The table overloads
 * leave it untouched. Both paths call measure, which switches on the constraint type, returns an
 * unweighted deviation and, on request, a sentence naming the first cases. Penalty sums saturate
 * at the largest qint64.
 */
#include "requirements/ScheduleEvaluator.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace rotamond {

// A constraint's sets as lookup tables: mask[id] is 1 for a member.
struct ScheduleEvaluator::Prepared
{
    // Members of teamIds, sized to the team count; read by CA4 with mode Both, and by SE1 and SE2.
    std::vector<unsigned char> teamMask;
    // Members of teamIds2, read through countsAgainst and by CA4 to test an opponent.
    std::vector<unsigned char> teamMask2;
    // Members of slotIds, sized to the slot count; only the break constraints read it.
    std::vector<unsigned char> slotMask;
};

namespace {

// The sums saturate: a file within the reader's caps can still ask for weights times
// deviations beyond 64 bits (a thousand teams, every window, the largest weight), and
// such a schedule is simply as bad as can be said.
constexpr qint64 kMostPenalty = std::numeric_limits<qint64>::max();

// Returns kMostPenalty when the product would pass it. For example, with penalty 1000000, any
// deviation above about 9.2e12 saturates. A zero penalty skips the test and gives zero.
qint64 weighed(qint64 deviation, int penalty)
{
    return penalty > 0 && deviation > kMostPenalty / penalty ? kMostPenalty : deviation * penalty;
}

// Clamps instead of wrapping. For example, a total of kMostPenalty - 5 plus 10 gives kMostPenalty.
// It expects a non-negative amount, which is what weighed returns.
void addTo(qint64 &total, qint64 amount)
{
    total = total > kMostPenalty - amount ? kMostPenalty : total + amount;
}

// The distance from count to the range [min, max]. With min 3 and max 5, a count of 2 gives 1, a
// count of 7 gives 2, and any count from 3 to 5 gives 0.
qint64 outside(qint64 count, int min, int max)
{
    return std::max<qint64>(0, min - count) + std::max<qint64>(0, count - max);
}

// Ids outside 0..size-1 are skipped rather than written, and a negative size gives an empty mask.
std::vector<unsigned char> maskOf(const std::vector<int> &ids, int size)
{
    std::vector<unsigned char> mask(size_t(std::max(size, 0)), 0);
    for (const int id : ids) {
        if (id >= 0 && id < size)
            mask[size_t(id)] = 1;
    }
    return mask;
}

// The first few cases of a violation, for its sentence.
class Cases
{
public:
    // Keeps only the first kShown texts but counts every call, so sentence can report how many
    // were left out.
    void add(const QString &text)
    {
        if (m_shown.size() < kShown)
            m_shown << text;
        ++m_count;
    }
    // With five cases this gives the first three joined by spaces, then " (2 more like these)".
    // With none it gives an empty string.
    QString sentence() const
    {
        QString text = m_shown.join(u' ');
        if (m_count > kShown)
            text += QStringLiteral(" (%1 more like these)").arg(m_count - kShown);
        return text;
    }

private:
    static constexpr qsizetype kShown = 3;
    QStringList m_shown;
    qsizetype m_count = 0;
};

// Words for the texts.
class Words
{
public:
    // Holds a reference, so each Words lives only inside one call and must not outlive the
    // requirements.
    explicit Words(const Requirements &requirements)
        : m_requirements(requirements)
    {}

    // Falls back to "team N" for an empty name. The id must index teamNames.
    QString team(int id) const
    {
        const QString &name = m_requirements.teamNames[size_t(id)];
        return name.isEmpty() ? QStringLiteral("team %1").arg(id) : name;
    }
    QString slot(int id) const
    {
        const QString &name = m_requirements.slotNames[size_t(id)];
        return name.isEmpty() ? QStringLiteral("slot %1").arg(id) : name;
    }
    // "the 4 teams", or the one team by name.
    QString teams(const std::vector<int> &ids) const
    {
        // Only a single id is named. Zero ids reads "the 0 teams".
        return ids.size() == 1 ? team(ids.front()) : QStringLiteral("the %1 teams").arg(ids.size());
    }
    // "in the 3 slots", or "in" the one slot by name.
    QString inSlots(const std::vector<int> &ids) const
    {
        // As with teams, only a single id is named, and any other count reads "in the N slots".
        return ids.size() == 1 ? QStringLiteral("in %1").arg(slot(ids.front()))
                               : QStringLiteral("in the %1 slots").arg(ids.size());
    }
    // For example, games(1, Home) gives "1 home game" and games(3, Both) gives "3 games". Any mode
    // other than Home or Away adds no venue word.
    static QString games(qint64 count, HomeAway mode)
    {
        const char *kind = mode == HomeAway::Home ? "home " : mode == HomeAway::Away ? "away " : "";
        return QStringLiteral("%1 %2game%3")
            .arg(count)
            .arg(QLatin1StringView(kind))
            .arg(count == 1 ? QString() : QStringLiteral("s"));
    }
    // For example, (2, 2) gives "(exactly 2)", (0, 4) gives "(at most 4)" and (1, 3) gives "(1 to
    // 3)".
    static QString bounds(int min, int max)
    {
        if (min == max)
            return QStringLiteral("(exactly %1)").arg(min);
        if (min == 0)
            return QStringLiteral("(at most %1)").arg(max);
        return QStringLiteral("(%1 to %2)").arg(min).arg(max);
    }

private:
    const Requirements &m_requirements;
};

} // namespace

// m_table is sized teams by slots once, here. measure indexes m_prepared and the constraint list
// by the same index, so the list must keep its length and order for the evaluator's life.
ScheduleEvaluator::ScheduleEvaluator(const Requirements &requirements)
    : m_requirements(requirements)
    , m_table(requirements.teamCount(), requirements.slotCount())
{
    const int teams = requirements.teamCount();
    // One Prepared per constraint, pushed in the constraint list's order.
    m_prepared.reserve(requirements.constraints.size());
    for (const Constraint &constraint : requirements.constraints) {
        m_prepared.push_back({maskOf(constraint.teamIds, teams), maskOf(constraint.teamIds2, teams),
                              maskOf(constraint.slotIds, requirements.slotCount())});
    }
}

// Defaulted here, below Prepared's definition, where that type is complete.
ScheduleEvaluator::~ScheduleEvaluator() = default;

// Overwrites m_table, so two calls on one evaluator must not run at the same time.
Score ScheduleEvaluator::score(const Schedule &schedule)
{
    m_table.assign(schedule);
    return score(m_table);
}

// Starts the infeasibility sum with the unweighted phase deviation. It then adds each constraint's
// weighted deviation to the hard or the soft sum.
Score ScheduleEvaluator::score(const ScheduleTable &table) const
{
    Score score;
    score.infeasibility = phaseDeviation(table);
    const std::vector<Constraint> &constraints = m_requirements.constraints;
    for (size_t i = 0; i < constraints.size(); ++i) {
        const Constraint &constraint = constraints[i];
        // A zero penalty would weigh to zero anyway, so the constraint is not measured at all.
        if (constraint.penalty == 0)
            continue;
        addTo(constraint.hard ? score.infeasibility : score.objective,
              weighed(measure(int(i), table, nullptr), constraint.penalty));
    }
    return score;
}

// Like score(Schedule), this reuses and overwrites m_table.
Evaluation ScheduleEvaluator::evaluate(const Schedule &schedule)
{
    m_table.assign(schedule);
    return evaluate(m_table);
}

// Unlike score, this measures every constraint, so a zero-penalty constraint that is broken still
// appears as a violation with penalty 0. The totals match score's.
Evaluation ScheduleEvaluator::evaluate(const ScheduleTable &table) const
{
    Evaluation evaluation;
    if (const qint64 phase = phaseDeviation(table)) {
        // Name the pairs that meet twice or not at all in the first phase.
        const Words words(m_requirements);
        const int teams = m_requirements.teamCount();
        // Clipped so a table with fewer slots than the phase is never read past its end.
        const int phaseSlots = std::min(m_requirements.phaseSlots(), table.slotCount());
        Cases cases;
        std::vector<int> met(size_t(teams), 0);
        for (int team = 0; team < teams; ++team) {
            std::fill(met.begin(), met.end(), 0);
            for (int slot = 0; slot < phaseSlots; ++slot) {
                if (table.plays(team, slot))
                    ++met[size_t(table.opponent(team, slot))];
            }
            // Each unordered pair is named once, from its lower id. phaseDeviation counts a pair
            // from both sides, so a pair that meets twice adds 2 to phase but only one case here.
            for (int other = team + 1; other < teams; ++other) {
                if (met[size_t(other)] == 1)
                    continue;
                cases.add(QStringLiteral("%1 and %2 meet %3 in the first %4 slots.")
                              .arg(words.team(team), words.team(other),
                                   met[size_t(other)] == 0
                                       ? QStringLiteral("not at all")
                                       : QStringLiteral("%1 times").arg(met[size_t(other)]))
                              .arg(phaseSlots));
            }
        }
        // The phase check is not a numbered constraint: it gets number 0, no type, and a penalty
        // equal to its deviation with no weight applied.
        Violation violation;
        violation.number = 0;
        violation.hard = true;
        violation.deviation = phase;
        violation.penalty = phase;
        violation.why = QStringLiteral("Each pair must meet once in each half of the "
                                       "season: ")
                        + cases.sentence();
        evaluation.violations.push_back(violation);
        evaluation.score.infeasibility += phase;
    }
    const std::vector<Constraint> &constraints = m_requirements.constraints;
    for (size_t i = 0; i < constraints.size(); ++i) {
        const Constraint &constraint = constraints[i];
        QString why;
        // Passing why makes measure collect its case texts; score passes nullptr and skips that
        // work.
        const qint64 deviation = measure(int(i), table, &why);
        if (deviation == 0)
            continue;
        Violation violation;
        violation.number = constraint.number;
        violation.type = constraint.type;
        violation.hard = constraint.hard;
        violation.deviation = deviation;
        // Saturates like score, so the two paths give the same totals.
        violation.penalty = weighed(deviation, constraint.penalty);
        violation.why = why;
        addTo(constraint.hard ? evaluation.score.infeasibility : evaluation.score.objective,
              violation.penalty);
        evaluation.violations.push_back(violation);
    }
    return evaluation;
}

// The unweighted deviation of one constraint, without text. The index must be valid for the
// constraint list.
qint64 ScheduleEvaluator::deviation(int index, const ScheduleTable &table) const
{
    return measure(index, table, nullptr);
}

// For every ordered pair of distinct teams, adds how far their meetings in the first phaseSlots
// slots are from one. For example, if A and B meet twice and A and C never meet, that adds |2-1|
// twice and |0-1| twice, for 4. It returns 0 when the phase does not apply.
qint64 ScheduleEvaluator::phaseDeviation(const ScheduleTable &table) const
{
    if (!m_requirements.phaseApplies())
        return 0;
    const int teams = table.teamCount();
    const int phaseSlots = std::min(m_requirements.phaseSlots(), table.slotCount());
    std::vector<int> met(size_t(teams), 0);
    qint64 deviation = 0;
    for (int team = 0; team < teams; ++team) {
        // The counts are per team, so they are cleared before each team's row.
        std::fill(met.begin(), met.end(), 0);
        for (int slot = 0; slot < phaseSlots; ++slot) {
            if (table.plays(team, slot))
                ++met[size_t(table.opponent(team, slot))];
        }
        for (int other = 0; other < teams; ++other) {
            if (other != team)
                deviation += std::abs(met[size_t(other)] - 1);
        }
    }
    return deviation;
}

// Returns the unweighted deviation of constraint index. When why is not null, it also writes the
// sentence of its first cases there. Each case branch below sets deviation, and the text is
// gathered only when why is given.
qint64 ScheduleEvaluator::measure(int index, const ScheduleTable &table, QString *why) const
{
    const Constraint &c = m_requirements.constraints[size_t(index)];
    const Prepared &prepared = m_prepared[size_t(index)];
    const std::vector<unsigned char> &inTeams = prepared.teamMask;
    const std::vector<unsigned char> &inTeams2 = prepared.teamMask2;
    const int slotCount = table.slotCount();
    const Words words(m_requirements);
    Cases cases;
    qint64 deviation = 0;

    // A game of `team` in `slot` that counts for the constraint's mode against teams2.
    const auto countsAgainst = [&](int team, int slot) {
        const int opponent = table.opponent(team, slot);
        return opponent >= 0 && inTeams2[size_t(opponent)]
               && countsFor(c.mode, table.home(team, slot));
    };

    switch (c.type) {
    // Each team of the set is judged on its own games in the listed slots that pass the mode. For
    // example, with max 1 and three home games in those slots, that team adds 2.
    case ConstraintType::CA1:
        for (const int team : c.teamIds) {
            qint64 count = 0;
            for (const int slot : c.slotIds)
                count += table.plays(team, slot) && countsFor(c.mode, table.home(team, slot));
            const qint64 off = outside(count, c.min, c.max);
            deviation += off;
            if (off && why) {
                cases.add(QStringLiteral("%1: %2 %3 %4.")
                              .arg(words.team(team), Words::games(count, c.mode),
                                   words.inSlots(c.slotIds), Words::bounds(c.min, c.max)));
            }
        }
        break;

    case ConstraintType::CA2:
        // Global: one count per team, covering all games against teams2 together.
        if (c.scope == Scope::Global) {
            for (const int team : c.teamIds) {
                qint64 count = 0;
                for (const int slot : c.slotIds)
                    count += countsAgainst(team, slot);
                const qint64 off = outside(count, c.min, c.max);
                deviation += off;
                if (off && why) {
                    cases.add(QStringLiteral("%1: %2 against %3 %4 %5.")
                                  .arg(words.team(team), Words::games(count, c.mode),
                                       words.teams(c.teamIds2), words.inSlots(c.slotIds),
                                       Words::bounds(c.min, c.max)));
                }
            }
        } else {
            // Otherwise each team is judged against each opponent of teams2 separately. For
            // example, with max 1, meeting one rival three times adds 2.
            std::vector<qint64> against(size_t(table.teamCount()), 0);
            for (const int team : c.teamIds) {
                std::fill(against.begin(), against.end(), 0);
                for (const int slot : c.slotIds) {
                    if (countsAgainst(team, slot))
                        ++against[size_t(table.opponent(team, slot))];
                }
                for (const int opponent : c.teamIds2) {
                    // A team listed in both sets is never judged against itself.
                    if (opponent == team)
                        continue;
                    const qint64 count = against[size_t(opponent)];
                    const qint64 off = outside(count, c.min, c.max);
                    deviation += off;
                    if (off && why) {
                        cases.add(QStringLiteral("%1: %2 against %3 %4 %5.")
                                      .arg(words.team(team), Words::games(count, c.mode),
                                           words.team(opponent), words.inSlots(c.slotIds),
                                           Words::bounds(c.min, c.max)));
                    }
                }
            }
        }
        break;

    // Sliding windows of c.window entries over the team's sequence. The count adds the entry that
    // enters the window and subtracts the one that leaves it. For example, with a window of 3 and
    // 5 entries, the windows end at i = 2, 3 and 4, which gives three checks.
    case ConstraintType::CA3: {
        // The slots of each window, in order: every slot, or the team's own games.
        std::vector<int> sequence;
        sequence.reserve(size_t(slotCount));
        for (const int team : c.teamIds) {
            sequence.clear();
            for (int slot = 0; slot < slotCount; ++slot) {
                if (c.unit == WindowUnit::Slots || table.plays(team, slot))
                    sequence.push_back(slot);
            }
            const int length = int(sequence.size());
            // A team with fewer entries than one window has no window to judge, so it adds
            // nothing.
            if (length < c.window)
                continue;
            qint64 count = 0;
            for (int i = 0; i < length; ++i) {
                count += countsAgainst(team, sequence[size_t(i)]);
                if (i >= c.window)
                    count -= countsAgainst(team, sequence[size_t(i - c.window)]);
                // Only a full window is judged. Until then the count is still filling.
                if (i < c.window - 1)
                    continue;
                const qint64 off = outside(count, c.min, c.max);
                deviation += off;
                if (off && why) {
                    const int first = sequence[size_t(i - c.window + 1)];
                    const int last = sequence[size_t(i)];
                    cases.add(QStringLiteral("%1: %2 against %3 in %4 %5 to %6 %7.")
                                  .arg(words.team(team), Words::games(count, c.mode),
                                       words.teams(c.teamIds2),
                                       c.unit == WindowUnit::Slots ? QStringLiteral("slots")
                                                                   : QStringLiteral("its games of"),
                                       words.slot(first), words.slot(last),
                                       Words::bounds(c.min, c.max)));
                }
            }
        }
        break;
    }

    // With Home or Away, a game counts from the listed team's side when countsFor accepts the
    // venue. With Both, the away side counts a game only when the home side cannot also count it.
    // For example, A at home to B, with both teams in both sets: A's side counts it and B's side
    // declines.
    case ConstraintType::CA4: {
        // Each game once: with mode Both a game whose two teams are each in both sets
        // qualifies from either side, and is counted from its home team's.
        const auto counted = [&](int team, int slot) {
            const int opponent = table.opponent(team, slot);
            if (opponent < 0 || !inTeams2[size_t(opponent)])
                return false;
            const bool home = table.home(team, slot);
            if (c.mode != HomeAway::Both)
                return countsFor(c.mode, home);
            return home || !(inTeams[size_t(opponent)] && inTeams2[size_t(team)]);
        };
        const char *kind = c.mode == HomeAway::Home   ? "home games of %1 against %2"
                           : c.mode == HomeAway::Away ? "away games of %1 against %2"
                                                      : "games between %1 and %2";
        const auto describe = [&](qint64 count, const std::vector<int> &where) {
            return QStringLiteral("%1 %2 %3 %4.")
                .arg(count)
                .arg(QString::fromLatin1(kind).arg(words.teams(c.teamIds), words.teams(c.teamIds2)),
                     words.inSlots(where), Words::bounds(c.min, c.max));
        };
        // Global gives one total over all listed slots. Otherwise each slot is judged alone and
        // the distances add up.
        if (c.scope == Scope::Global) {
            qint64 count = 0;
            for (const int team : c.teamIds) {
                for (const int slot : c.slotIds)
                    count += counted(team, slot);
            }
            deviation = outside(count, c.min, c.max);
            if (deviation && why)
                cases.add(describe(count, c.slotIds));
        } else {
            for (const int slot : c.slotIds) {
                qint64 count = 0;
                for (const int team : c.teamIds)
                    count += counted(team, slot);
                const qint64 off = outside(count, c.min, c.max);
                deviation += off;
                if (off && why)
                    cases.add(describe(count, {slot}));
            }
        }
        break;
    }

    // Counts the listed meetings played at the listed home team's venue against the listed away
    // team in any listed slot. A meeting played in two listed slots counts twice.
    case ConstraintType::GA1: {
        qint64 count = 0;
        for (const Meeting &meeting : c.meetings) {
            for (const int slot : c.slotIds) {
                if (table.opponent(meeting.home, slot) == meeting.away
                    && table.home(meeting.home, slot)) {
                    ++count;
                }
            }
        }
        deviation = outside(count, c.min, c.max);
        if (deviation && why) {
            cases.add(QStringLiteral("%1 of the %2 listed games are played %3 %4.")
                          .arg(count)
                          .arg(c.meetings.size())
                          .arg(words.inSlots(c.slotIds), Words::bounds(c.min, c.max)));
        }
        break;
    }

    // A break is two consecutive games of a team at the same venue, counted at the second game's
    // slot. Idle slots are skipped, so games on either side of a rest still count as consecutive.
    // Only c.max is used. BR1 judges each team with c.mode, and BR2 judges the total over the set
    // with any venue.
    case ConstraintType::BR1:
    case ConstraintType::BR2: {
        const std::vector<unsigned char> &inSlots = prepared.slotMask;
        const HomeAway mode = c.type == ConstraintType::BR1 ? c.mode : HomeAway::Both;
        qint64 total = 0;
        for (const int team : c.teamIds) {
            qint64 breaks = 0;
            // Starting at -1 keeps the team's first game from ever counting as a break.
            int previous = -1; // the venue of the team's last game: 1 home, 0 away
            for (int slot = 0; slot < slotCount; ++slot) {
                if (!table.plays(team, slot))
                    continue;
                const int venue = table.home(team, slot) ? 1 : 0;
                // The break counts only when the second game's slot is listed and its venue passes
                // the mode.
                if (venue == previous && inSlots[size_t(slot)] && countsFor(mode, venue != 0))
                    ++breaks;
                previous = venue;
            }
            total += breaks;
            if (c.type == ConstraintType::BR1) {
                const qint64 off = std::max<qint64>(0, breaks - c.max);
                deviation += off;
                if (off && why) {
                    const char *kind = mode == HomeAway::Home   ? "home "
                                       : mode == HomeAway::Away ? "away "
                                                                : "";
                    cases.add(QStringLiteral("%1: %2 %3breaks %4 (at most %5).")
                                  .arg(words.team(team))
                                  .arg(breaks)
                                  .arg(QLatin1StringView(kind), words.inSlots(c.slotIds))
                                  .arg(c.max));
                }
            }
        }
        if (c.type == ConstraintType::BR2) {
            // For example, 7 breaks over the set with max 5 gives a deviation of 2.
            deviation = std::max<qint64>(0, total - c.max);
            if (deviation && why) {
                cases.add(QStringLiteral("%1 breaks of %2 %3 (at most %4).")
                              .arg(total)
                              .arg(words.teams(c.teamIds), words.inSlots(c.slotIds))
                              .arg(c.max));
            }
        }
        break;
    }

    // Builds a running count of home games per team and slot, then judges each pair of the set by
    // its largest gap at any listed slot. Only the worst gap per pair counts. For example, A with
    // 3 home games after a slot and B with 1, with max 1, adds 1.
    case ConstraintType::FA2: {
        // Home games played up to each slot, per team of the set.
        const size_t members = c.teamIds.size();
        // Row i holds team i's running home-game count at each slot, so this takes members times
        // slotCount ints.
        std::vector<int> homeGames(members * size_t(slotCount));
        for (size_t i = 0; i < members; ++i) {
            int played = 0;
            for (int slot = 0; slot < slotCount; ++slot) {
                played += table.plays(c.teamIds[i], slot) && table.home(c.teamIds[i], slot);
                homeGames[i * size_t(slotCount) + size_t(slot)] = played;
            }
        }
        for (size_t i = 0; i < members; ++i) {
            const int *mine = &homeGames[i * size_t(slotCount)];
            for (size_t j = i + 1; j < members; ++j) {
                const int *theirs = &homeGames[j * size_t(slotCount)];
                int worst = 0;
                int worstSlot = 0;
                for (const int slot : c.slotIds) {
                    // Listed slot ids index straight into the rows, so they must be below
                    // slotCount.
                    const int difference = std::abs(mine[slot] - theirs[slot]);
                    if (difference > worst) {
                        worst = difference;
                        // Ties keep the earlier listed slot, because the test is strict.
                        worstSlot = slot;
                    }
                }
                const qint64 off = std::max(0, worst - c.max);
                deviation += off;
                if (off && why) {
                    cases.add(
                        QStringLiteral("%1 and %2: %3 home games apart after %4 (at most %5).")
                            .arg(words.team(c.teamIds[i]), words.team(c.teamIds[j]))
                            .arg(worst)
                            .arg(words.slot(worstSlot))
                            .arg(c.max));
                }
            }
        }
        break;
    }

    // For each pair of the set, every two consecutive meetings must have at least c.min slots
    // strictly between them. For example, meetings in slots 3 and 5 leave 1 between, and with min
    // 2 that adds 1.
    case ConstraintType::SE1: {
        std::vector<int> lastMet(size_t(table.teamCount()), -1);
        for (const int team : c.teamIds) {
            // lastMet holds the slot of the latest meeting with each opponent, so it is cleared
            // for each team.
            std::fill(lastMet.begin(), lastMet.end(), -1);
            for (int slot = 0; slot < slotCount; ++slot) {
                const int opponent = table.opponent(team, slot);
                // Taking only higher-id opponents judges each pair once. Since team ids are not
                // negative, this also skips idle slots, whose opponent is -1.
                if (opponent <= team || !inTeams[size_t(opponent)])
                    continue;
                const int previous = lastMet[size_t(opponent)];
                lastMet[size_t(opponent)] = slot;
                if (previous < 0)
                    continue;
                const int between = slot - previous - 1;
                const qint64 off = std::max(0, c.min - between);
                deviation += off;
                if (off && why) {
                    cases.add(QStringLiteral("%1 and %2 meet in %3 and %4, %5 slots apart (at "
                                             "least %6).")
                                  .arg(words.team(team), words.team(opponent), words.slot(previous),
                                       words.slot(slot))
                                  .arg(between)
                                  .arg(c.min));
                }
            }
        }
        break;
    }

    // For each pair of slots, two teams of the set that meet in one slot must also meet in the
    // other. Each side where they meet without the other adds 1. For example, A meeting B in slot
    // 2 while meeting C in slot 7 adds 1.
    case ConstraintType::SE2:
        for (const SlotPair &pair : c.slotPairs) {
            // A pair that names the same slot twice can never be broken, so it is skipped.
            if (pair.first == pair.second)
                continue;
            for (const int team : c.teamIds) {
                for (const auto &[met, other] :
                     {std::pair{pair.first, pair.second}, std::pair{pair.second, pair.first}}) {
                    const int opponent = table.opponent(team, met);
                    if (opponent <= team || !inTeams[size_t(opponent)]
                        || table.opponent(team, other) == opponent) {
                        continue;
                    }
                    ++deviation;
                    if (why) {
                        cases.add(QStringLiteral("%1 and %2 meet in %3 but not in %4.")
                                      .arg(words.team(team), words.team(opponent), words.slot(met),
                                           words.slot(other)));
                    }
                }
            }
        }
        break;
    }

    // Written even when there are no cases, leaving an empty sentence.
    if (why)
        *why = cases.sentence();
    return deviation;
}

} // namespace rotamond
