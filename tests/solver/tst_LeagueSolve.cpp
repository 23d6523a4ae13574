// A league's requirements scheduled in one call: the answer told as requirement
// indexes (conflicts, misses), and the rows a grid shows.

#include "generator/ScheduleGenerator.h"
#include "solver/LeagueSolve.h"

#include <QTest>

#include <algorithm>

using namespace rotamond;

namespace {

// Four teams, so team indexes run from 0 to 3.
const std::vector<QString> kTeams = {QStringLiteral("Lions"), QStringLiteral("Tigers"),
                                     QStringLiteral("Bears"), QStringLiteral("Wolves")};
// Eight weeks with default-constructed names.
const std::vector<QString> kEightWeeks(8);

// A Must by default; count, weight and homeFixed keep the LeagueRequirement defaults.
LeagueRequirement make(RequirementKind kind, int team, int other, std::vector<int> weeks,
                       bool must = true)
{
    LeagueRequirement r;
    r.kind = kind;
    r.team = team;
    r.other = other;
    r.weeks = std::move(weeks);
    r.must = must;
    return r;
}

// No clock, 20000 iterations and one thread, so each run gets the same budget of moves.
SolverOptions budget()
{
    SolverOptions options;
    options.timeLimitMs = 0;
    options.iterations = 20000;
    options.threads = 1;
    return options;
}

// True when any game in slot week has team as home or away.
bool plays(const Schedule &schedule, int team, int week)
{
    return std::any_of(schedule.begin(), schedule.end(), [&](const Game &g) {
        return g.slot == week && (g.home == team || g.away == team);
    });
}

} // namespace

class tst_LeagueSolve : public QObject
{
    Q_OBJECT

private slots:
    // Blackouts in the spare weeks and a fixed game: met, and the grid shows the rests.
    void feasible()
    {
        using K = RequirementKind;
        // Team 0 is out in weeks 1 and 6, team 1 in week 6, and teams 2 and 0 meet in week 3.
        const LeagueRequirements list{make(K::CannotPlay, 0, -1, {1, 6}),
                                      make(K::CannotPlay, 1, -1, {6}),
                                      make(K::FixedGame, 2, 0, {3})};
        const LeagueSolution solution = solveLeague(list, kTeams, kEightWeeks, budget());
        QVERIFY(solution.ran);
        QCOMPARE(solution.result.outcome, SolverResult::Outcome::Feasible);
        QVERIFY(solution.hasSchedule());
        // One deviation per requirement, in list order, all of them zero.
        QCOMPARE(solution.deviations, std::vector<qint64>(3, 0));
        QVERIFY(solution.missed.empty());
        const Schedule &schedule = solution.result.schedule;
        QVERIFY(!plays(schedule, 0, 1) && !plays(schedule, 0, 6) && !plays(schedule, 1, 6));

        // A 4-team, 8-week request gives the plan that the grid rows are laid out on.
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("4");
        request.txtNumWeeks = QStringLiteral("8");
        const RequestCheck check = ScheduleGenerator::checkRequest(request);
        QVERIFY(check.plan);
        SolvedRows rows = solution.rows(*check.plan);
        ScheduleRow row;
        int weeks = 0;
        // Every row must carry games, and exactly eight rows must come out, one per week.
        while (rows.next(row)) {
            QVERIFY(row.games);
            // Week 7: Bears and Wolves play, then Lions and Tigers rest, a bye each.
            if (weeks == 6) {
                QCOMPARE(row.games[1].a, quint16(1));
                QCOMPARE(row.games[1].b, quint16(0));
                QCOMPARE(row.games[2].a, quint16(2));
                QCOMPARE(row.games[2].b, quint16(0));
            }
            ++weeks;
        }
        QCOMPARE(weeks, 8);
    }

    // Musts that cannot all hold are named by their places in the list.
    void conflict()
    {
        using K = RequirementKind;
        // Team 0 must meet team 1 in week 2, but team 1 cannot play in week 2. These are indexes 1
        // and 3, zero-based; the other two CannotPlay requirements take no part in the conflict.
        const LeagueRequirements list{
            make(K::CannotPlay, 2, -1, {0}), make(K::FixedGame, 0, 1, {2}),
            make(K::CannotPlay, 3, -1, {5}), make(K::CannotPlay, 1, -1, {2})};
        const LeagueSolution solution = solveLeague(list, kTeams, kEightWeeks, budget());
        QVERIFY(solution.ran);
        QCOMPARE(solution.result.outcome, SolverResult::Outcome::Conflict);
        QVERIFY(!solution.hasSchedule());
        QCOMPARE(solution.conflict, (std::vector<int>{1, 3}));
    }

    // Two Prefers that cannot both hold: one is missed, by one game.
    void missedPreference()
    {
        using K = RequirementKind;
        // Lions at home to Tigers in week 4 and Tigers at home to Lions in the same week, both
        // with the home side fixed and both Prefers, so at most one can hold.
        LeagueRequirement lionsHome = make(K::FixedGame, 0, 1, {4}, false);
        lionsHome.homeFixed = true;
        LeagueRequirement tigersHome = make(K::FixedGame, 1, 0, {4}, false);
        tigersHome.homeFixed = true;
        const LeagueSolution solution = solveLeague(
            {make(K::CannotPlay, 2, -1, {0}), lionsHome, tigersHome}, kTeams, kEightWeeks,
            budget());
        QCOMPARE(solution.result.outcome, SolverResult::Outcome::Feasible);
        QCOMPARE(solution.missed.size(), size_t(1));
        // The missed one must be index 1 or 2, never the CannotPlay Must at index 0.
        QVERIFY(solution.missed[0] == 1 || solution.missed[0] == 2);
        QCOMPARE(solution.deviations[size_t(solution.missed[0])], qint64(1));
        // One game missed gives an objective of exactly kWeightNormal.
        QCOMPARE(solution.result.score.objective, qint64(kWeightNormal));
    }

    // Requirements that do not fit the league: the engine does not run.
    void refused()
    {
        // Team 7 in a four-team league is refused, and the problem names the requirement by its
        // one-based place.
        const LeagueSolution solution = solveLeague({make(RequirementKind::CannotPlay, 7, -1, {1})},
                                                    kTeams, kEightWeeks, budget());
        QVERIFY(!solution.ran);
        QVERIFY(!solution.hasSchedule());
        QVERIFY2(solution.problem.startsWith(QStringLiteral("Requirement 1 ")),
                 qPrintable(solution.problem));
    }
};

// APPLESS, because these runs use no event loop or application object.
QTEST_APPLESS_MAIN(tst_LeagueSolve)
#include "tst_LeagueSolve.moc"
