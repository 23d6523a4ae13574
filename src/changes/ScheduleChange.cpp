/*
 * Makes one organiser's change on a copy of an edited schedule and reports only what the change
 * newly breaks. applyChange refuses a change to an empty or locked cell before touching anything,
 * then edits the copy. It runs scheduleClashes and missedMusts on the schedule before and after,
 * and keeps just the clashes and Musts absent before. When a week is inserted, shiftedWeeks first
 * moves the requirements' week numbers on, so the check after reads them against the new week
 * order. changedCells compares two schedules cell by cell for marking edits.
 */
#include "changes/ScheduleChange.h"

#include "changes/ScheduleGames.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace rotamond {

std::vector<QString> weekNames(const EditedSchedule &schedule)
{
    std::vector<QString> names;
    names.reserve(size_t(schedule.weekCount()));
    for (qint64 w = 0; w < schedule.weekCount(); ++w)
        names.push_back(schedule.dated() ? schedule.weekName(w) : QString());
    return names;
}

std::vector<QString> scheduleClashes(const EditedSchedule &schedule, const LeagueRules &rules)
{
    std::vector<QString> out;
    const qint64 teams = schedule.league().teams;
    // Holds, per team (numbered from 1, hence the extra slot), the last week it was seen in, or
    // -1. Weeks only grow, so the vector needs no reset between weeks.
    std::vector<qint64> seen(size_t(teams) + 1, -1);
    for (qint64 w = 0; w < schedule.weekCount(); ++w) {
        std::vector<int> twice;
        for (const Pairing p : schedule.week(w).cells) {
            if (p.a == 0 || p.b == 0)
                continue;
            for (const quint16 team : {p.a, p.b}) {
                // A team playing three times in a week is pushed twice; the sort and unique below
                // leave one message per team.
                if (seen[team] == w)
                    twice.push_back(team);
                seen[team] = w;
            }
        }
        std::sort(twice.begin(), twice.end());
        twice.erase(std::unique(twice.begin(), twice.end()), twice.end());
        for (const int team : twice)
            out.push_back(
                u"%1 plays twice on %2."_s.arg(schedule.teamName(team), schedule.weekName(w)));
    }
    // With requirements the schedule is whole round robins: a pair meets once at each
    // home, or once in all.
    if (const std::optional<ScheduleGames> games = ScheduleGames::of(schedule, rules)) {
        // Surplus pairs are ordered home and away with two round robins, so the message speaks of
        // home games; with one it speaks of meetings in either order.
        for (const auto &[pair, count] : games->surplus())
            out.push_back(games->twoRoundRobins()
                              ? u"%1 plays at home to %2 %3 times."_s
                                    .arg(schedule.teamName(pair.a), schedule.teamName(pair.b))
                                    .arg(count)
                              : u"%1 and %2 meet %3 times."_s
                                    .arg(schedule.teamName(pair.a), schedule.teamName(pair.b))
                                    .arg(count));
    }
    return out;
}

std::vector<int> missedMusts(const EditedSchedule &schedule, const LeagueRules &rules)
{
    std::vector<int> out;
    // Without requirements there is no Must to miss.
    if (rules.empty())
        return out;
    QString why;
    const std::optional<LeagueInstance> instance = toInstance(rules.requirements, rules.teamNames,
                                                              weekNames(schedule), &why);
    if (!instance)
        return out;
    Schedule games;
    std::vector<qint64> seen(rules.teamNames.size() + 1, -1);
    for (const GameCell cell : schedule.games()) {
        const Pairing p = schedule.game(cell);
        // The evaluator holds one game per team and week: a schedule with a clash is
        // weighed once it is mended.
        if (p.a > rules.teamNames.size() || p.b > rules.teamNames.size() || seen[p.a] == cell.week
            || seen[p.b] == cell.week)
            return out;
        seen[p.a] = seen[p.b] = cell.week;
        // The evaluator numbers teams from 0 and takes the week index as the slot.
        games.push_back({p.a - 1, p.b - 1, int(cell.week)});
    }
    const std::vector<qint64> deviations = requirementDeviations(
        *instance, int(rules.requirements.size()), games);
    for (size_t i = 0; i < deviations.size(); ++i) {
        // Deviations follow the order of the requirements; only a positive deviation on a Must
        // counts.
        if (deviations[i] > 0 && rules.requirements[i].must)
            out.push_back(int(i));
    }
    return out;
}

LeagueRequirements shiftedWeeks(const LeagueRequirements &requirements, qint64 week)
{
    LeagueRequirements out = requirements;
    for (LeagueRequirement &r : out) {
        for (int &w : r.weeks) {
            // Example: a week inserted at 3 turns weeks 3 and 5 into 4 and 6, while week 2 stays.
            if (w >= week)
                ++w;
        }
        for (int &slot : r.constraint.slotIds) {
            if (slot >= week)
                ++slot;
        }
    }
    return out;
}

std::vector<GameCell> changedCells(const EditedSchedule &before, const EditedSchedule &now)
{
    // A dated week is matched by its date, so a week inserted between others leaves the
    // weeks after it unmarked; an undated one by its place.
    const bool byDate = now.dated() && before.weekCount() != now.weekCount();
    std::vector<GameCell> out;
    qint64 was = 0;
    for (qint64 w = 0; w < now.weekCount(); ++w) {
        bool same = true;
        if (byDate) {
            while (was < before.weekCount() && before.week(was).day < now.week(w).day)
                ++was;
            // Example: before on days 0, 7, 14 and now 0, 7, 10, 14: the week on day 10 finds no
            // match, and the week on day 14 is compared with the old week at index 2.
            same = was < before.weekCount() && before.week(was).day == now.week(w).day;
        } else {
            was = w;
        }
        const auto &cells = now.week(w).cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            const Pairing is = now.game({w, qint64(c)});
            // A week with no match is compared with empty cells, so each of its games is marked,
            // while rests (game() gives {0, 0}) are not.
            const Pairing old = same ? before.game({was, qint64(c)}) : Pairing{};
            if (!(is == old))
                out.push_back({w, qint64(c)});
        }
    }
    return out;
}

namespace {

ChangeOutcome refused(const EditedSchedule &schedule, const QString &why)
{
    // The refusal carries the schedule unchanged, so a caller can keep showing it.
    ChangeOutcome out{why, schedule, {}, {}, {}, {}};
    return out;
}

// The index a new week on `day` takes among the dated weeks, or -1 when a week
// already falls on that day.
qint64 placeOfDay(const EditedSchedule &schedule, qint64 day)
{
    // Example: weeks on days 0, 7, 14: day 10 gives 2, day 21 gives 3, and day 7 gives -1.
    qint64 at = 0;
    while (at < schedule.weekCount() && schedule.week(at).day < day)
        ++at;
    if (at < schedule.weekCount() && schedule.week(at).day == day)
        return -1;
    return at;
}

} // namespace

ChangeOutcome applyChange(const EditedSchedule &schedule, const ScheduleChange &change,
                          const LeagueRules &rules)
{
    using Kind = ScheduleChange::Kind;
    if (!schedule.isGame(change.cell))
        return refused(schedule, u"Select a game first."_s);
    const Pairing game = schedule.game(change.cell);
    const QString named = schedule.gameText(game);
    if (schedule.locked(change.cell.week))
        return refused(schedule,
                       u"%1 is in a locked week (%2): games already played do not change."_s.arg(
                           named, schedule.weekName(change.cell.week)));

    ChangeOutcome out;
    // Every refusal below comes before the first edit, so a refused change never leaves a
    // half-edited schedule.
    out.schedule = schedule;
    EditedSchedule &s = out.schedule;
    switch (change.kind) {
    case Kind::Move: {
        const qint64 to = change.toWeek;
        if (to < 0 || to >= schedule.weekCount())
            return refused(schedule, u"There is no such week."_s);
        if (to == change.cell.week)
            return refused(schedule, u"%1 is already on %2."_s.arg(named, schedule.weekName(to)));
        if (schedule.locked(to))
            return refused(schedule, u"%1 is locked: games already played do not change."_s.arg(
                                         schedule.weekName(to)));
        out.placed.push_back(s.moveGame(change.cell, to));
        break;
    }
    case Kind::NewWeek: {
        qint64 at = schedule.weekCount();
        qint64 day = 0;
        if (schedule.dated()) {
            // Without a date the new week falls seven days after the last week.
            day = change.day.value_or(schedule.week(schedule.weekCount() - 1).day + 7);
            at = placeOfDay(schedule, day);
            if (at < 0)
                return refused(
                    schedule, u"A week already falls on that date: move the game to it instead."_s);
            // Example: with 3 locked weeks, a new week at index 2 is refused, while one at 3,
            // right after them, is allowed.
            if (schedule.locked(at) || (at > 0 && at < schedule.lockedWeeks()))
                return refused(schedule, u"That date is among the locked weeks."_s);
        }
        s.insertWeek(at, day);
        GameCell from = change.cell;
        // Inserting at `at` moves every week from `at` on one later, so the selected cell follows
        // its week.
        if (from.week >= at)
            ++from.week;
        out.placed.push_back(s.moveGame(from, at));
        out.insertedWeek = at;
        break;
    }
    case Kind::TurnRound:
        s.turnGame(change.cell);
        // Turning keeps the game in its cell.
        out.placed.push_back(change.cell);
        break;
    case Kind::Swap: {
        if (!schedule.isGame(change.other))
            return refused(schedule, u"Select two games to swap."_s);
        if (change.other == change.cell)
            return refused(schedule, u"Select two different games to swap."_s);
        if (schedule.locked(change.other.week))
            return refused(
                schedule, u"%1 is in a locked week (%2): games already played do not change."_s.arg(
                              schedule.gameText(schedule.game(change.other)),
                              schedule.weekName(change.other.week)));
        s.swapGames(change.cell, change.other);
        out.placed = {change.cell, change.other};
        break;
    }
    // A cancelled game stands nowhere, so nothing is placed.
    case Kind::Cancel: s.cancelGame(change.cell); break;
    }

    LeagueRules after = rules;
    // Without this shift, the Musts would be weighed against weeks one place off after the
    // inserted week.
    if (out.insertedWeek)
        after.requirements = shiftedWeeks(rules.requirements, *out.insertedWeek);
    // A clash the schedule already had is not blamed on this change; clashes are compared by their
    // text.
    const std::vector<QString> clashesBefore = scheduleClashes(schedule, rules);
    for (QString &clash : scheduleClashes(s, after)) {
        if (std::find(clashesBefore.begin(), clashesBefore.end(), clash) == clashesBefore.end())
            out.clashes.push_back(std::move(clash));
    }
    const std::vector<int> missedBefore = missedMusts(schedule, rules);
    for (const int index : missedMusts(s, after)) {
        if (std::find(missedBefore.begin(), missedBefore.end(), index) == missedBefore.end())
            out.brokenMusts.push_back(index);
    }
    return out;
}

} // namespace rotamond
