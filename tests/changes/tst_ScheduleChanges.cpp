// Changes to a published schedule: each change made and checked, the rows and history
// they leave, and the repair with the fewest games changed.

#include "changes/EditedSchedule.h"
#include "changes/ScheduleChange.h"
#include "changes/ScheduleRepair.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleStream.h"
#include "solver/LeagueSolve.h"

#include <QTest>

#include <set>

using namespace rotamond;
using namespace Qt::StringLiterals;

namespace {

// A generated schedule of `teams` over `weeks`, dated from 4 Jan 2027 when `dated`.
EditedSchedule generated(int teams, int weeks, bool dated = false)
{
    ScheduleRequest request;
    request.txtNumTeams = QString::number(teams);
    request.txtNumWeeks = QString::number(weeks);
    if (dated)
        request.txtFirstWeek = QLocale().toString(QDate(2027, 1, 4), QLocale::ShortFormat);
    ScheduleGenerator generator;
    ScheduleOutcome outcome;
    std::unique_ptr<ScheduleStream> stream = generator.streamSchedule(request, outcome);
    Q_ASSERT(stream);
    QString why;
    std::optional<EditedSchedule> schedule = EditedSchedule::read(*stream, &why);
    Q_ASSERT(schedule);
    return *schedule;
}

std::vector<QString> names(int teams)
{
    std::vector<QString> out;
    for (int t = 1; t <= teams; ++t)
        out.push_back(u"T%1"_s.arg(t));
    return out;
}

// Every week row's cells as the rows give them.
std::vector<std::vector<Pairing>> cellsOf(ScheduleRows &rows)
{
    std::vector<std::vector<Pairing>> out;
    const int cells = int(rows.league().weekCells());
    ScheduleRow row;
    while (rows.next(row)) {
        if (row.games)
            out.emplace_back(row.games, row.games + cells);
    }
    return out;
}

bool samePairing(Pairing x, Pairing y)
{
    return x.a == y.a && x.b == y.b;
}

// No team twice in a week, every team once in its week's games and rests where rests show.
void checkWeeks(const EditedSchedule &schedule)
{
    for (qint64 w = 0; w < schedule.weekCount(); ++w) {
        std::set<int> seen;
        for (const Pairing p : schedule.week(w).cells) {
            for (const int team : {int(p.a), int(p.b)}) {
                if (team != 0)
                    QVERIFY2(seen.insert(team).second, qPrintable(schedule.weekName(w)));
            }
        }
    }
}

LeagueRequirement must(RequirementKind kind, int team, int other, std::vector<int> weeks)
{
    LeagueRequirement r;
    r.kind = kind;
    r.team = team;
    r.other = other;
    r.weeks = std::move(weeks);
    return r;
}

} // namespace

class tst_ScheduleChanges : public QObject
{
    Q_OBJECT

private slots:
    // Read and given back unchanged, a schedule's rows hold the very cells it was made
    // with, byes of an odd league among them; its history is empty.
    void readsBackUnchanged()
    {
        for (const int teams : {6, 7}) {
            ScheduleRequest request;
            request.txtNumTeams = QString::number(teams);
            request.txtNumWeeks = u"9"_s;
            ScheduleGenerator generator;
            ScheduleOutcome outcome;
            auto made = generator.streamSchedule(request, outcome);
            const auto expected = cellsOf(*made);
            const EditedSchedule schedule = generated(teams, 9);
            QVERIFY(schedule.history().empty());
            auto rows = schedule.rows();
            const auto cells = cellsOf(*rows);
            QCOMPARE(cells.size(), expected.size());
            for (size_t w = 0; w < cells.size(); ++w) {
                for (size_t c = 0; c < expected[w].size(); ++c)
                    QVERIFY(samePairing(cells[w][c], expected[w][c]));
            }
        }
    }

    // A game moved to a week where one of its teams plays: the clash is named; the
    // repair keeps the moved game where it was put, leaves no team twice in a week,
    // touches no locked week, and the history keeps where each game stood.
    void moveClashesAndRepairs()
    {
        const EditedSchedule schedule = generated(6, 10, true);
        EditedSchedule locked = schedule;
        locked.setLockedWeeks(2);
        const GameCell cell{4, 0};
        const Pairing game = locked.game(cell);
        const ChangeOutcome moved = applyChange(locked,
                                                {ScheduleChange::Kind::Move, cell, {}, 7, {}}, {});
        QVERIFY(moved.made());
        QCOMPARE(moved.clashes.size(), size_t(2)); // both teams play in week 8 already
        QVERIFY(moved.clashes.front().contains(u"plays twice on"_s));
        QCOMPARE(moved.placed.size(), size_t(1));
        QVERIFY(samePairing(moved.schedule.game(moved.placed.front()), game));

        const RepairOutcome repaired = repairSchedule(moved.schedule, {}, moved.placed, {});
        QCOMPARE(repaired.result, RepairOutcome::Result::Repaired);
        QVERIFY(repaired.fewest);
        QVERIFY(scheduleClashes(repaired.schedule, {}).empty());
        checkWeeks(repaired.schedule);
        // The moved game, put past the full week's cells, takes the cell the repair freed:
        // the schedule keeps its width.
        const std::optional<GameCell> kept = repaired.schedule.gameOf(game.a, 7);
        QVERIFY(kept && samePairing(repaired.schedule.game(*kept), game));
        QVERIFY(kept->column < 3);
        QCOMPARE(repaired.schedule.rows()->league().relaxedCells, qint64(3));
        for (const RepairMove &m : repaired.moves)
            QVERIFY(m.from.week >= 2 && m.to.week >= 2);
        for (qint64 w = 0; w < 2; ++w)
            QCOMPARE(repaired.schedule.week(w).cells, schedule.week(w).cells);

        const ScheduleHistory history = repaired.schedule.history();
        QCOMPARE(history.lockedWeeks, qint64(2));
        const ChangedGame *first = history.find(8, kept->column + 1);
        QVERIFY(first);
        QCOMPARE(first->origin, (GameOrigin{5, 1, schedule.week(4).day, game}));
        QCOMPARE(first->sequence, 1);
        QCOMPARE(history.changed.size(), repaired.moves.size() + 1);
    }

    // Locked weeks refuse every change that touches them; a change that is no change is
    // refused too.
    void refusals()
    {
        EditedSchedule schedule = generated(4, 6, true);
        schedule.setLockedWeeks(2);
        using K = ScheduleChange::Kind;
        const struct
        {
            ScheduleChange change;
            QString says;
        } cases[] = {
            {{K::TurnRound, {1, 0}, {}, -1, {}}, u"locked week"_s},
            {{K::Move, {3, 0}, {}, 0, {}}, u"locked"_s},
            {{K::Swap, {3, 0}, {0, 1}, -1, {}}, u"locked week"_s},
            {{K::Move, {3, 0}, {}, 3, {}}, u"already on"_s},
            {{K::Cancel, {3, 7}, {}, -1, {}}, u"Select a game"_s},
            {{K::NewWeek, {3, 0}, {}, -1, schedule.week(4).day}, u"already falls"_s},
            {{K::NewWeek, {3, 0}, {}, -1, schedule.week(0).day + 3}, u"locked"_s},
        };
        for (const auto &c : cases) {
            const ChangeOutcome out = applyChange(schedule, c.change, {});
            QVERIFY2(out.refusal.contains(c.says), qPrintable(out.refusal));
            QCOMPARE(out.schedule, schedule);
        }
    }

    // Postponed to a new week (at the end, or on a date among the weeks), a game keeps
    // its origin; a cancelled one is kept for the calendars; the other cells stay put.
    void postponeAndCancel()
    {
        const EditedSchedule schedule = generated(6, 5, true);
        const Pairing game = schedule.game({1, 2});
        using K = ScheduleChange::Kind;
        const ChangeOutcome atEnd = applyChange(schedule, {K::NewWeek, {1, 2}, {}, -1, {}}, {});
        QVERIFY(atEnd.made() && atEnd.clashes.empty());
        QCOMPARE(atEnd.schedule.weekCount(), qint64(6));
        QCOMPARE(atEnd.schedule.week(5).day, schedule.week(4).day + 7);
        QCOMPARE(atEnd.insertedWeek, std::optional<qint64>(5));
        QVERIFY(samePairing(atEnd.schedule.game({5, 0}), game));
        // The games still in week 2 keep their columns; its two free teams rest in the
        // freed cell and one more (rests show when they all fit).
        QVERIFY(samePairing(atEnd.schedule.game({1, 0}), schedule.game({1, 0})));
        QVERIFY(samePairing(atEnd.schedule.game({1, 1}), schedule.game({1, 1})));
        checkWeeks(atEnd.schedule);

        const ChangeOutcome between = applyChange(
            schedule, {K::NewWeek, {3, 1}, {}, -1, schedule.week(1).day + 3}, {});
        QVERIFY(between.made());
        QCOMPARE(between.insertedWeek, std::optional<qint64>(2));
        QCOMPARE(between.schedule.week(2).day, schedule.week(1).day + 3);
        QVERIFY(samePairing(between.schedule.game({2, 0}), schedule.game({3, 1})));
        // Weeks are matched by date: the weeks after the new one are not all changed.
        QCOMPARE(changedCells(schedule, between.schedule), (std::vector<GameCell>{{2, 0}, {4, 1}}));

        const ChangeOutcome cancelled = applyChange(schedule, {K::Cancel, {1, 2}, {}, -1, {}}, {});
        QVERIFY(cancelled.made());
        const ScheduleHistory history = cancelled.schedule.history();
        QCOMPARE(history.cancelled.size(), size_t(1));
        QCOMPARE(history.cancelled.front().origin, (GameOrigin{2, 3, schedule.week(1).day, game}));
        QCOMPARE(history.cancelled.front().sequence, 1);
        QVERIFY(!cancelled.schedule.isGame({1, 2}));
    }

    // With requirements: a change that breaks a Must names it; turning a game of a double
    // round robin round is a clash the repair mends by turning its return game, and a
    // repair honours every Must.
    void requirementsWeighed()
    {
        const std::vector<QString> teams = names(6);
        const std::vector<QString> weeks(12);
        using K = RequirementKind;
        const LeagueRequirements list{must(K::CannotPlay, 0, -1, {2}),
                                      must(K::FixedGame, 1, 2, {5})};
        SolverOptions options;
        options.timeLimitMs = 0;
        options.iterations = 20000;
        options.threads = 1;
        const LeagueSolution solution = solveLeague(list, teams, weeks, options);
        QVERIFY(solution.hasSchedule() && solution.missed.empty());
        ScheduleRequest request;
        request.txtNumTeams = u"6"_s;
        request.txtNumWeeks = u"12"_s;
        SolvedRows rows = solution.rows(*ScheduleGenerator::checkRequest(request).plan);
        QString why;
        const EditedSchedule schedule = *EditedSchedule::read(rows, &why);
        const LeagueRules rules{list, teams};
        QVERIFY(scheduleClashes(schedule, rules).empty());
        QVERIFY(missedMusts(schedule, rules).empty());

        // Team 1's game of week 4 swapped with a game of week 3 (its blackout).
        const GameCell lions = *schedule.gameOf(1, 3);
        const std::vector<GameCell> games = schedule.games(); // one list: both ends of it
        const GameCell other = *std::find_if(games.begin(), games.end(), [&](GameCell c) {
            const Pairing p = schedule.game(c);
            return c.week == 2 && p.a != 1 && p.b != 1;
        });
        const ChangeOutcome swapped = applyChange(
            schedule, {ScheduleChange::Kind::Swap, lions, other, -1, {}}, rules);
        QVERIFY(swapped.made());
        if (swapped.clashes.empty())
            QCOMPARE(swapped.brokenMusts, std::vector<int>{0});

        const GameCell game = *schedule.gameOf(4, 0);
        const ChangeOutcome turned = applyChange(
            schedule, {ScheduleChange::Kind::TurnRound, game, {}, -1, {}}, rules);
        QCOMPARE(turned.clashes.size(), size_t(1));
        QVERIFY2(turned.clashes.front().contains(u"plays at home to"_s),
                 qPrintable(turned.clashes.front()));
        const RepairOutcome repaired = repairSchedule(turned.schedule, rules, turned.placed, {});
        QCOMPARE(repaired.result, RepairOutcome::Result::Repaired);
        QVERIFY(repaired.fewest);
        QCOMPARE(repaired.moves.size(), size_t(1));
        QVERIFY(
            samePairing(repaired.moves.front().after,
                        Pairing{repaired.moves.front().before.b, repaired.moves.front().before.a}));
        QVERIFY(scheduleClashes(repaired.schedule, rules).empty());
        QVERIFY(missedMusts(repaired.schedule, rules).empty());

        // Moving the fixed game away breaks its Must; with the moved game kept, the
        // repair brings the pair's other meeting to that week.
        const GameCell fixed = *schedule.gameOf(2, 5);
        const ChangeOutcome unfixed = applyChange(
            schedule, {ScheduleChange::Kind::NewWeek, fixed, {}, -1, {}}, rules);
        QVERIFY(unfixed.made());
        QVERIFY(std::find(unfixed.brokenMusts.begin(), unfixed.brokenMusts.end(), 1)
                != unfixed.brokenMusts.end());
        const RepairOutcome again = repairSchedule(unfixed.schedule, rules, unfixed.placed, {});
        QCOMPARE(again.result, RepairOutcome::Result::Repaired);
        QVERIFY(missedMusts(again.schedule, rules).empty());
        const std::optional<GameCell> returned = again.schedule.gameOf(2, 5);
        QVERIFY(returned);
        const Pairing pair = again.schedule.game(*returned);
        QVERIFY((pair.a == 2 && pair.b == 3) || (pair.a == 3 && pair.b == 2));

        // Locked up to the fixed week, with the game kept in its new week: no repair.
        EditedSchedule locked = unfixed.schedule;
        locked.setLockedWeeks(6);
        const RepairOutcome none = repairSchedule(locked, rules, unfixed.placed, {});
        QCOMPARE(none.result, RepairOutcome::Result::Impossible);
    }
};

QTEST_GUILESS_MAIN(tst_ScheduleChanges)
#include "tst_ScheduleChanges.moc"
