// The organiser's requirements: each kind's constraint and what the evaluator makes of
// it on a small schedule, the trip through a RobinX file and back, the refusals, the
// words and the warnings.

#include "requirements/ConstraintText.h"
#include "requirements/LeagueRequirements.h"
#include "requirements/RobinxFile.h"
#include "requirements/ScheduleEvaluator.h"

#include <QStringList>
#include <QTest>

using namespace rotamond;

// Registers both types with Qt's meta-type system, which QTest::addColumn and QFETCH need in order
// to carry one requirement, or a list of them, as row data.
Q_DECLARE_METATYPE(rotamond::LeagueRequirement)
Q_DECLARE_METATYPE(rotamond::LeagueRequirements)

namespace {

// Team names by id, from Lions at id 0 to Wolves at id 3; an id past the end is described by
// number, as the words row for team 4 expects "Team 5".
const std::vector<QString> kTeams = {QStringLiteral("Lions"), QStringLiteral("Tigers"),
                                     QStringLiteral("Bears"), QStringLiteral("Wolves")};
// Eight weeks without names: for four teams that is two round robins and two spare weeks.
// Descriptions against it give weeks by number, such as "week 5" for index 4.
const std::vector<QString> kEightWeeks(8);

// Four teams, two round robins over eight weeks (two spare). By week:
//   0: Lions-Tigers, Bears-Wolves   1: Tigers-Wolves       2: Lions-Bears
//   3: Wolves-Lions, Bears-Tigers   4: Tigers-Lions, Wolves-Bears
//   5: Lions-Wolves                 6: Tigers-Bears        7: Bears-Lions, Wolves-Tigers
// Lions' own games: H H A A H A, resting in weeks 1 and 6.
const Schedule kSchedule = {{0, 1, 0}, {2, 3, 0}, {1, 3, 1}, {0, 2, 2}, {3, 0, 3}, {2, 1, 3},
                            {1, 0, 4}, {3, 2, 4}, {0, 3, 5}, {1, 2, 6}, {2, 0, 7}, {3, 1, 7}};

// Builds a requirement from positional fields, with -1 for a team not named and no weeks by
// default. must and weight keep the struct's defaults, which the kinds rows show becoming a HARD
// constraint of penalty 1.
LeagueRequirement make(RequirementKind kind, int team = -1, int other = -1,
                       std::vector<int> weeks = {}, int count = 0, bool homeFixed = false)
{
    LeagueRequirement r;
    r.kind = kind;
    r.team = team;
    r.other = other;
    r.weeks = std::move(weeks);
    r.count = count;
    r.homeFixed = homeFixed;
    return r;
}

// Takes the requirement by value and returns it as a Prefer of the given weight, so a make(...)
// call can be wrapped inline; the row "a Prefer weighs its weight" shows weight 25 written as SOFT
// 25.
LeagueRequirement prefer(LeagueRequirement r, int weight)
{
    r.must = false;
    r.weight = weight;
    return r;
}

// Joins ids with semicolons, the way the file writes its lists, so {1, 6} becomes "1;6".
QString ids(const std::vector<int> &list)
{
    QStringList parts;
    for (const int id : list)
        parts << QString::number(id);
    return parts.join(u';');
}

// A constraint's fields as the file would spell those that matter to its type.
QString fields(const Constraint &c)
{
    // Any mode other than Home or Away prints as HA, the form CannotPlay and the break kinds
    // expect.
    const QString mode = c.mode == HomeAway::Home   ? QStringLiteral("H")
                         : c.mode == HomeAway::Away ? QStringLiteral("A")
                                                    : QStringLiteral("HA");
    // Every line starts with type, hardness and penalty, for example "CA1 HARD 1". The switch then
    // adds only the fields each type uses, so a change to a field a type ignores cannot alter the
    // expected strings.
    QString text = constraintTypeName(c.type)
                   + (c.hard ? QStringLiteral(" HARD ") : QStringLiteral(" SOFT "))
                   + QString::number(c.penalty);
    switch (c.type) {
    case ConstraintType::CA1:
        // CannotPlay for Lions on weeks 1 and 6 gives " HA 0-0 teams=0 slots=1;6": no game at
        // either venue in those slots.
        return text
               + QStringLiteral(" %1 %2-%3 teams=%4 slots=%5")
                     .arg(mode)
                     .arg(c.min)
                     .arg(c.max)
                     .arg(ids(c.teamIds), ids(c.slotIds));
    // The window unit and its length. HomeInARow with count 2 gives "H GAMES intp=3 0-2": at most
    // 2 home games in any 3 consecutive games of a team.
    case ConstraintType::CA3:
        return text
               + QStringLiteral(" %1 %2 intp=%3 %4-%5 teams=%6/%7")
                     .arg(mode, c.unit == WindowUnit::Games ? QStringLiteral("GAMES")
                                                            : QStringLiteral("SLOTS"))
                     .arg(c.window)
                     .arg(c.min)
                     .arg(c.max)
                     .arg(ids(c.teamIds), ids(c.teamIds2));
    // Two team lists separated by a slash. SharedGround for Lions and Bears gives
    // "teams=0;2/0;1;2;3" with EVERY and 0-1: at most one of the pair at home in each listed slot.
    case ConstraintType::CA4:
        return text
               + QStringLiteral(" %1 %2 %3-%4 teams=%5/%6 slots=%7")
                     .arg(mode, c.scope == Scope::Every ? QStringLiteral("EVERY")
                                                        : QStringLiteral("GLOBAL"))
                     .arg(c.min)
                     .arg(c.max)
                     .arg(ids(c.teamIds), ids(c.teamIds2), ids(c.slotIds));
    // Meetings print as home,away pairs joined by semicolons. A FixedGame either way between Bears
    // and Lions lists "2,0;0,2" with 1-2, while the home-fixed form lists one pair with 1-1.
    case ConstraintType::GA1: {
        QStringList games;
        for (const Meeting &m : c.meetings)
            games << QStringLiteral("%1,%2").arg(m.home).arg(m.away);
        return text
               + QStringLiteral(" %1-%2 meetings=%3 slots=%4")
                     .arg(c.min)
                     .arg(c.max)
                     .arg(games.join(u';'), ids(c.slotIds));
    }
    // BR1, BR2 and FA2 share one format. Their bound is kept in max and printed under the file's
    // intp name, so BreaksPerTeam 2 reads "intp=2".
    case ConstraintType::BR1:
    case ConstraintType::BR2:
    case ConstraintType::FA2:
        return text
               + QStringLiteral(" %1 intp=%2 teams=%3 slots=%4")
                     .arg(mode)
                     .arg(c.max)
                     .arg(ids(c.teamIds), ids(c.slotIds));
    // Only min matters here. As the rows for 2 and 3 weeks show, min is the count less one, so
    // MeetingsApart with count 3 gives min=2.
    case ConstraintType::SE1:
        return text + QStringLiteral(" min=%1 teams=%2").arg(c.min).arg(ids(c.teamIds));
    // Other types, such as the CA2 kept in the round trip, print only the common prefix.
    default: return text;
    }
}

// One requirement of every kind on the four teams over eight weeks, some as Prefers.
LeagueRequirements everyKind()
{
    using K = RequirementKind;
    // SharedGround and FixedGame each appear twice: one covers the whole season and one some
    // weeks, one a fixed home game and one a game either way. Prefers use both the named weights
    // and plain numbers, and this list is the base of the RobinX round trip.
    return {make(K::CannotPlay, 0, -1, {1, 6}),
            prefer(make(K::NoHomeGame, 1, -1, {2, 5}), kWeightHigh),
            make(K::NoAwayGame, 2, -1, {0}),
            make(K::HomeGamesAtMost, 3, -1, {0, 1, 2, 3}, 1),
            prefer(make(K::HomeGamesAtLeast, 0, -1, {0, 1, 2, 3, 4, 5}, 2), 7),
            make(K::SharedGround, 0, 1),
            make(K::SharedGround, 2, 3, {3, 4}),
            make(K::FixedGame, 0, 2, {2}, 0, true),
            prefer(make(K::FixedGame, 3, 1, {7}), kWeightLow),
            make(K::NotOnWeeks, 1, 2, {0, 1}),
            make(K::HomeInARow, -1, -1, {}, 2),
            prefer(make(K::AwayInARow, -1, -1, {}, 2), kWeightNormal),
            make(K::BreaksPerTeam, -1, -1, {}, 3),
            make(K::BreaksInTotal, -1, -1, {}, 8),
            prefer(make(K::MeetingsApart, -1, -1, {}, 3), 2),
            make(K::RankingBalance, -1, -1, {}, 2)};
}

} // namespace

// Each _data slot feeds the slot of the same name row by row, and QFETCH reads the current row's
// columns by name and type.
class tst_LeagueRequirements : public QObject
{
    Q_OBJECT

private slots:
    // Four teams need 3 weeks per round robin and five need 5, since each week one rests. So 6
    // weeks hold two round robins with none spare, 8 hold two with 2 spare, 5 hold one with 2
    // spare, 20 still hold only two with 14 spare, and six teams in 4 weeks hold none.
    void shape_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<int>("roundRobins");
        QTest::addColumn<int>("spare");
        QTest::addColumn<bool>("compact");
        QTest::newRow("double, compact") << 4 << 6 << 2 << 0 << true;
        QTest::newRow("double, spare weeks") << 4 << 8 << 2 << 2 << false;
        QTest::newRow("single, compact") << 4 << 3 << 1 << 0 << true;
        QTest::newRow("between one and two") << 4 << 5 << 1 << 2 << false;
        QTest::newRow("odd teams rest anyway") << 5 << 10 << 2 << 0 << false;
        QTest::newRow("never more than two") << 4 << 20 << 2 << 14 << false;
        QTest::newRow("too few weeks") << 6 << 4 << 0 << 0 << false;
        QTest::newRow("one team") << 1 << 4 << 0 << 0 << false;
    }
    void shape()
    {
        QFETCH(int, teams);
        QFETCH(int, weeks);
        QFETCH(int, roundRobins);
        QFETCH(int, spare);
        QFETCH(bool, compact);
        const RequirementShape s = requirementShape(teams, weeks);
        QCOMPARE(s.roundRobins, roundRobins);
        QCOMPARE(s.spareWeeks, spare);
        // When a round robin fits, rounds and spare weeks together fill the season, 6 + 2 = 8 in
        // the second row. When none fits, both count as zero.
        QCOMPARE(s.rounds + s.spareWeeks, roundRobins ? weeks : 0);
        QCOMPARE(s.compact, compact);
    }

    // Each kind's constraint, and its deviation on kSchedule where it is met and missed.
    void kinds_data()
    {
        using K = RequirementKind;
        QTest::addColumn<LeagueRequirement>("requirement");
        QTest::addColumn<QString>("constraint");
        QTest::addColumn<qint64>("deviation");
        // Each row gives a name, the requirement, the constraint as fields() prints it, and the
        // total deviation the evaluator reports on kSchedule.
        const auto row = [](const char *name, const LeagueRequirement &r, const char *c,
                            qint64 deviation) {
            QTest::newRow(name) << r << QString::fromLatin1(c) << deviation;
        };
        row("cannot play: rests", make(K::CannotPlay, 0, -1, {1, 6}),
            "CA1 HARD 1 HA 0-0 teams=0 slots=1;6", 0);
        // Of the three listed weeks, Lions play in weeks 0 and 2 but may play in none, so the
        // deviation is 2.
        row("cannot play: plays twice", make(K::CannotPlay, 0, -1, {0, 1, 2}),
            "CA1 HARD 1 HA 0-0 teams=0 slots=0;1;2", 2);
        row("no home game: away", make(K::NoHomeGame, 0, -1, {3, 4}),
            "CA1 HARD 1 H 0-0 teams=0 slots=3;4", 0);
        row("no home game: home twice", make(K::NoHomeGame, 0, -1, {0, 2, 3}),
            "CA1 HARD 1 H 0-0 teams=0 slots=0;2;3", 2);
        row("no away game: home", make(K::NoAwayGame, 0, -1, {0, 2}),
            "CA1 HARD 1 A 0-0 teams=0 slots=0;2", 0);
        // Lions are away in weeks 3, 4 and 7, each one game over the 0 allowed.
        row("no away game: away thrice", make(K::NoAwayGame, 0, -1, {3, 4, 7}),
            "CA1 HARD 1 A 0-0 teams=0 slots=3;4;7", 3);
        row("at most: met", make(K::HomeGamesAtMost, 0, -1, {0, 1, 2, 3}, 2),
            "CA1 HARD 1 H 0-2 teams=0 slots=0;1;2;3", 0);
        row("at most: one over", make(K::HomeGamesAtMost, 0, -1, {0, 1, 2, 3}, 1),
            "CA1 HARD 1 H 0-1 teams=0 slots=0;1;2;3", 1);
        row("at least: met", make(K::HomeGamesAtLeast, 0, -1, {0, 1, 2, 3, 4, 5}, 3),
            "CA1 HARD 1 H 3-6 teams=0 slots=0;1;2;3;4;5", 0);
        // The upper bound is the number of listed weeks. In weeks 0 to 4 Lions are at home only in
        // 0 and 2, one short of 3; adding week 5, as in the row above, reaches 3.
        row("at least: one short", make(K::HomeGamesAtLeast, 0, -1, {0, 1, 2, 3, 4}, 3),
            "CA1 HARD 1 H 3-5 teams=0 slots=0;1;2;3;4", 1);
        row("shared ground: never both home", make(K::SharedGround, 1, 0),
            "CA4 HARD 1 H EVERY 0-1 teams=0;1/0;1;2;3 slots=0;1;2;3;4;5;6;7", 0);
        // Lions and Bears are both at home in week index 0, one home game over the limit of one.
        row("shared ground: both home in week 1", make(K::SharedGround, 0, 2),
            "CA4 HARD 1 H EVERY 0-1 teams=0;2/0;1;2;3 slots=0;1;2;3;4;5;6;7", 1);
        // Limited to weeks 1 to 3, Lions are home in week 2 and Bears in week 3, so the two never
        // clash.
        row("shared ground: only some weeks", make(K::SharedGround, 0, 2, {1, 2, 3}),
            "CA4 HARD 1 H EVERY 0-1 teams=0;2/0;1;2;3 slots=1;2;3", 0);
        row("fixed at home: met", make(K::FixedGame, 0, 2, {2}, 0, true),
            "GA1 HARD 1 1-1 meetings=0,2 slots=2", 0);
        // With Bears named first and homeFixed set, only the 2,0 meeting counts. Week 2 holds
        // Lions-Bears instead, so the required game is absent once.
        row("fixed at home: the other way round", make(K::FixedGame, 2, 0, {2}, 0, true),
            "GA1 HARD 1 1-1 meetings=2,0 slots=2", 1);
        row("fixed either way: met", make(K::FixedGame, 2, 0, {2}),
            "GA1 HARD 1 1-2 meetings=2,0;0,2 slots=2", 0);
        row("fixed either way: not that week", make(K::FixedGame, 2, 0, {3}),
            "GA1 HARD 1 1-2 meetings=2,0;0,2 slots=3", 1);
        row("not on weeks: met", make(K::NotOnWeeks, 0, 1, {1, 2, 3}),
            "GA1 HARD 1 0-0 meetings=0,1;1,0 slots=1;2;3", 0);
        // Tigers and Lions meet in weeks 0 and 4, both listed, which is two meetings over the 0
        // allowed.
        row("not on weeks: they meet", make(K::NotOnWeeks, 1, 0, {0, 4}),
            "GA1 HARD 1 0-0 meetings=1,0;0,1 slots=0;4", 2);
        // A rest does not end a run: the windows are of a team's own games.
        row("home in a row: 2", make(K::HomeInARow, -1, -1, {}, 2),
            "CA3 HARD 1 H GAMES intp=3 0-2 teams=0;1;2;3/0;1;2;3", 0);
        // In windows of 2 games, Lions H H A A H A, Tigers A H A H H A and Wolves A A H H A H each
        // have one home pair and Bears H A H A A H none, a total of 3.
        row("home in a row: 1", make(K::HomeInARow, -1, -1, {}, 1),
            "CA3 HARD 1 H GAMES intp=2 0-1 teams=0;1;2;3/0;1;2;3", 3);
        row("away in a row: 2", make(K::AwayInARow, -1, -1, {}, 2),
            "CA3 HARD 1 A GAMES intp=3 0-2 teams=0;1;2;3/0;1;2;3", 0);
        // Lions, Bears and Wolves each have one pair of consecutive away games and Tigers none,
        // again 3.
        row("away in a row: 1", make(K::AwayInARow, -1, -1, {}, 1),
            "CA3 HARD 1 A GAMES intp=2 0-1 teams=0;1;2;3/0;1;2;3", 3);
        row("breaks per team: 2", make(K::BreaksPerTeam, -1, -1, {}, 2),
            "BR1 HARD 1 HA intp=2 teams=0;1;2;3 slots=0;1;2;3;4;5;6;7", 0);
        // Counting breaks over each team's own games gives 2, 1, 1 and 2, which matches these
        // rows: with at most 1 per team, Lions and Wolves are each one over.
        row("breaks per team: 1", make(K::BreaksPerTeam, -1, -1, {}, 1),
            "BR1 HARD 1 HA intp=1 teams=0;1;2;3 slots=0;1;2;3;4;5;6;7", 2);
        row("breaks in total: 6", make(K::BreaksInTotal, -1, -1, {}, 6),
            "BR2 HARD 1 HA intp=6 teams=0;1;2;3 slots=0;1;2;3;4;5;6;7", 0);
        // The same breaks add up to 6, so a total of 6 is met and a total of 4 is exceeded by 2.
        row("breaks in total: 4", make(K::BreaksInTotal, -1, -1, {}, 4),
            "BR2 HARD 1 HA intp=4 teams=0;1;2;3 slots=0;1;2;3;4;5;6;7", 2);
        // Lions and Wolves meet in weeks 3 and 5: 2 weeks apart.
        row("apart: 2 weeks", make(K::MeetingsApart, -1, -1, {}, 2),
            "SE1 HARD 1 min=1 teams=0;1;2;3", 0);
        // The closest pair, Lions and Wolves in weeks 3 and 5, have one week between their
        // meetings; min=2 asks for two, so the deviation is 1.
        row("apart: 3 weeks", make(K::MeetingsApart, -1, -1, {}, 3),
            "SE1 HARD 1 min=2 teams=0;1;2;3", 1);
        // After week 2 Lions have 2 home games, Wolves none.
        row("balance: 2", make(K::RankingBalance, -1, -1, {}, 2),
            "FA2 HARD 1 H intp=2 teams=0;1;2;3 slots=0;1;2;3;4;5;6;7", 0);
        // After week index 2 Lions have 2 home games and Wolves none, a gap of 2 that is one over
        // the allowed 1.
        row("balance: 1", make(K::RankingBalance, -1, -1, {}, 1),
            "FA2 HARD 1 H intp=1 teams=0;1;2;3 slots=0;1;2;3;4;5;6;7", 1);
        // Wolves play in week 1, so the soft constraint deviates by 1; the weight shows only as
        // the penalty 25.
        row("a Prefer weighs its weight", prefer(make(K::CannotPlay, 3, -1, {1}), 25),
            "CA1 SOFT 25 HA 0-0 teams=3 slots=1", 1);
    }
    void kinds()
    {
        QFETCH(LeagueRequirement, requirement);
        QFETCH(QString, constraint);
        QFETCH(qint64, deviation);
        QString why;
        // toInstance builds the instance for four teams and eight unnamed weeks. On refusal it
        // returns nothing and writes the reason into why, which QVERIFY2 prints.
        const auto instance = toInstance({requirement}, kTeams, kEightWeeks, &why);
        QVERIFY2(instance, qPrintable(why));
        const Requirements &r = instance->requirements;
        // Eight weeks for four teams give two round robins with spare weeks, so the league is not
        // compact and CA3 windows count GAMES.
        QCOMPARE(r.roundRobins, 2);
        QVERIFY(!r.compact);
        QCOMPARE(r.constraints.size(), size_t(1));
        QCOMPARE(fields(r.constraints[0]), constraint);
        // origin maps each constraint to the index of the requirement it came from; with a single
        // requirement, constraint 0 maps to requirement 0.
        QCOMPARE(instance->origin, std::vector<int>{0});
        ScheduleEvaluator evaluator(r);
        ScheduleTable table(4, 8);
        table.assign(kSchedule);
        // deviation(0, table) measures constraint 0 against the filled table, and
        // requirementDeviations must report the same number for the single requirement.
        QCOMPARE(evaluator.deviation(0, table), deviation);
        QCOMPARE(requirementDeviations(*instance, 1, kSchedule), std::vector<qint64>{deviation});
    }

    // In a compact league a team's games are the weeks: "in a row" says SLOTS, as the
    // research instances do, and reads back as the same kind.
    void compactInARow()
    {
        // Six weeks for four teams hold two round robins with no spare week, the compact case in
        // shape_data.
        const LeagueRequirements list{make(RequirementKind::AwayInARow, -1, -1, {}, 2)};
        const auto instance = toInstance(list, kTeams, std::vector<QString>(6), nullptr);
        QVERIFY(instance);
        QVERIFY(instance->requirements.compact);
        QCOMPARE(instance->requirements.constraints[0].unit, WindowUnit::Slots);
        // Reading the instance back gives the same AwayInARow requirement, count 2 included.
        QCOMPARE(fromInstance(instance->requirements), list);
        // Windows of slots in a relaxed league count rests: not the kind.
        Requirements relaxed = instance->requirements;
        // The same constraint marked relaxed over 8 slots has slot windows that include rests, so
        // fromInstance keeps it as AsInFile rather than AwayInARow.
        relaxed.compact = false;
        relaxed.slotNames.resize(8);
        QCOMPARE(fromInstance(relaxed).front().kind, RequirementKind::AsInFile);
    }

    // Every kind to a RobinX file and back gives the same list, a constraint no kind
    // states included.
    void robinxRoundTrip()
    {
        // Every kind plus a CA2 that no kind states. It is kept as AsInFile, and its soft weight
        // of 3 matches its penalty.
        LeagueRequirements list = everyKind();
        LeagueRequirement other;
        other.kind = RequirementKind::AsInFile;
        other.must = false;
        other.weight = 3;
        other.constraint.type = ConstraintType::CA2;
        other.constraint.hard = false;
        other.constraint.penalty = 3;
        other.constraint.max = 1;
        other.constraint.mode = HomeAway::Away;
        other.constraint.scope = Scope::Every;
        other.constraint.teamIds = {0};
        other.constraint.teamIds2 = {1, 2};
        other.constraint.slotIds = {0, 1, 2, 3};
        list.push_back(other);
        // Dates serve as week names; the file must carry them through, and read.slotNames is
        // compared with them below.
        const std::vector<QString> weeks{
            QStringLiteral("5 Oct 2026"),  QStringLiteral("12 Oct 2026"),
            QStringLiteral("19 Oct 2026"), QStringLiteral("26 Oct 2026"),
            QStringLiteral("2 Nov 2026"),  QStringLiteral("9 Nov 2026"),
            QStringLiteral("16 Nov 2026"), QStringLiteral("23 Nov 2026")};

        QString why;
        const auto instance = toInstance(list, kTeams, weeks, &why);
        QVERIFY2(instance, qPrintable(why));
        // Here each requirement becomes exactly one constraint, so origin has one entry per
        // requirement.
        QCOMPARE(instance->origin.size(), list.size());
        Requirements read;
        RobinxFile::Error error;
        // writeInstance produces the file text and readInstance parses it into read; on failure
        // error.message gives the reason.
        QVERIFY2(RobinxFile::readInstance(RobinxFile::writeInstance(instance->requirements), read,
                                          &error),
                 qPrintable(error.message));
        QCOMPARE(read.teamNames, kTeams);
        QCOMPARE(read.slotNames, weeks);
        // The file holds each category's constraints together, so the list comes back in
        // the file's order, each constraint the requirement it came from.
        const LeagueRequirements back = fromInstance(read);
        QCOMPARE(back.size(), list.size());
        for (size_t k = 0; k < back.size(); ++k) {
            // back[k] comes from the file's k-th constraint and origin[k] names the requirement
            // that constraint was built from, so the file's own order does not fail the test. On
            // failure the message describes the requirement that came back different.
            const LeagueRequirement &sent = list[size_t(instance->origin[k])];
            QVERIFY2(back[k] == sent, qPrintable(describeRequirement(sent, kTeams, weeks)));
        }
    }

    // A constraint that does not state a kind exactly as the window writes it stays as
    // it is, weight and all.
    void otherConstraintsStayAsRead_data()
    {
        // Each element differs from what toInstance writes for any kind: more than one team, a
        // HARD penalty other than 1, a SOFT penalty of 0, mode A for an at-most count, one meeting
        // direction where NotOnWeeks writes both, two weeks for a fixed game, some teams in a CA3,
        // mode H for breaks, a gap no 8-week season allows, or three teams on a ground.
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("two teams") << QByteArray(
            R"(<CA1 type="HARD" penalty="1" min="0" max="0" mode="HA" teams="0;1" slots="2"/>)");
        QTest::newRow("a Must weighing more than 1") << QByteArray(
            R"(<CA1 type="HARD" penalty="3" min="0" max="0" mode="HA" teams="0" slots="2"/>)");
        QTest::newRow("a Prefer weighing nothing") << QByteArray(
            R"(<CA1 type="SOFT" penalty="0" min="0" max="0" mode="HA" teams="0" slots="2"/>)");
        QTest::newRow("away games at most") << QByteArray(
            R"(<CA1 type="HARD" penalty="1" min="0" max="1" mode="A" teams="0" slots="2;3"/>)");
        QTest::newRow("one venue not on a week") << QByteArray(
            R"(<GA1 type="HARD" penalty="1" min="0" max="0" meetings="0,1;" slots="2"/>)");
        QTest::newRow("a game on one of two weeks") << QByteArray(
            R"(<GA1 type="HARD" penalty="1" min="1" max="1" meetings="0,1;" slots="2;3"/>)");
        QTest::newRow("some teams in a row") << QByteArray(
            R"(<CA3 type="HARD" penalty="1" min="0" max="2" mode1="H" mode2="GAMES" intp="3" teams1="0;1" teams2="0;1;2;3"/>)");
        QTest::newRow("home breaks") << QByteArray(
            R"(<BR1 type="HARD" penalty="1" intp="1" mode2="H" teams="0;1;2;3" slots="0;1;2;3;4;5;6;7"/>)");
        QTest::newRow("meetings further apart than the season")
            << QByteArray(R"(<SE1 type="SOFT" penalty="5" min="10" teams="0;1;2;3"/>)");
        QTest::newRow("a ground shared by three") << QByteArray(
            R"(<CA4 type="HARD" penalty="1" min="0" max="1" mode1="H" mode2="EVERY" teams1="0;1;2" teams2="0;1;2;3" slots="0;1"/>)");
    }
    void otherConstraintsStayAsRead()
    {
        QFETCH(QByteArray, element);
        // A minimal file: two round robins, the compactness value R, teams 0 to 3 in league 0 and
        // slots 0 to 7, with the element placed under CapacityConstraints.
        QByteArray file = "<Instance><Structure><Format><numberRoundRobin>2</numberRoundRobin>"
                          "<compactness>R</compactness></Format></Structure><Resources><Teams>";
        for (int t = 0; t < 4; ++t)
            file += "<team id=\"" + QByteArray::number(t) + "\" league=\"0\"/>";
        file += "</Teams><Slots>";
        for (int s = 0; s < 8; ++s)
            file += "<slot id=\"" + QByteArray::number(s) + "\"/>";
        file += "</Slots></Resources><Constraints><CapacityConstraints>" + element
                + "</CapacityConstraints></Constraints></Instance>";
        Requirements read;
        RobinxFile::Error error;
        QVERIFY2(RobinxFile::readInstance(file, read, &error), qPrintable(error.message));
        const LeagueRequirements list = fromInstance(read);
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(list[0].kind, RequirementKind::AsInFile);
        // A Must corresponds to a HARD constraint and a Prefer to SOFT, and the team list carries
        // over unchanged.
        QCOMPARE(list[0].must, read.constraints[0].hard);
        QCOMPARE(list[0].constraint.teamIds, read.constraints[0].teamIds);
        // Back into an instance it is the constraint as read.
        const auto instance = toInstance(list, read.teamNames, read.slotNames, nullptr);
        QVERIFY(instance);
        Constraint expected = read.constraints[0];
        // line is set to 0 because the rebuilt constraint has 0 there; every other field must
        // match the constraint as read.
        expected.line = 0;
        QCOMPARE(instance->requirements.constraints[0], expected);
        // Described in the league's names: a week without one by its number.
        read.teamNames = kTeams;
        for (int week = 0; week < read.slotCount(); ++week)
            read.slotNames[size_t(week)] = QStringLiteral("week %1").arg(week + 1);
        QCOMPARE(describeRequirement(list[0], kTeams, kEightWeeks), describeConstraint(read, 0));
    }

    void refusals_data()
    {
        using K = RequirementKind;
        QTest::addColumn<LeagueRequirements>("list");
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QString>("why");
        // Each row gives a list, the team and week counts, and the exact reason toInstance must
        // give. The reason quotes the requirement by its 1-based position and its description.
        const auto row = [](const char *name, const LeagueRequirements &list, int teams, int weeks,
                            const char *why) {
            QTest::newRow(name) << list << teams << weeks << QString::fromUtf8(why);
        };
        row("one team", {}, 1, 8, "A league needs at least 2 teams.");
        row("no round robin fits", {}, 6, 4,
            "4 weeks cannot hold a round robin of 6 teams: it needs 5 weeks.");
        // Team index 4 is described as Team 5 and lies past the four teams. In the next row index
        // -1 is described as Team 0.
        row("team out of range", {make(K::CannotPlay, 4, -1, {1})}, 4, 8,
            "Requirement 1 (\"Team 5 cannot play on week 2\"): it names a team the league "
            "does not have (the league has 4 teams).");
        row("no team", {make(K::NoHomeGame, -1, -1, {1})}, 4, 8,
            "Requirement 1 (\"Team 0 cannot play at home on week 2\"): it names a team the "
            "league does not have (the league has 4 teams).");
        row("second team missing", {make(K::CannotPlay, 0, -1, {1}), make(K::SharedGround, 0, -1)},
            4, 8,
            "Requirement 2 (\"Lions and Team 0 share a ground\"): it names a team the league "
            "does not have (the league has 4 teams).");
        row("same team twice", {make(K::FixedGame, 1, 1, {2})}, 4, 8,
            "Requirement 1 (\"Tigers plays Tigers on week 3\"): it names the same team twice.");
        row("no week", {make(K::CannotPlay, 0)}, 4, 8,
            "Requirement 1 (\"Lions cannot play on no week\"): it names no week.");
        // Week indices 7 and 8 read as weeks 8 and 9; only week 9 is past the season, and it alone
        // is named.
        row("week out of range", {make(K::NotOnWeeks, 0, 1, {7, 8})}, 4, 8,
            "Requirement 1 (\"Lions does not play Tigers on weeks 8, 9\"): it names week 9, "
            "but the league has 8 weeks.");
        row("fixed to two weeks", {make(K::FixedGame, 0, 1, {2, 3})}, 4, 8,
            "Requirement 1 (\"Lions plays Tigers on weeks 3, 4\"): a fixed game is on one "
            "week.");
        // A count of 0 is refused, and the reason points to the kind that states it, cannot play
        // at home.
        row("at most none", {make(K::HomeGamesAtMost, 0, -1, {2, 3}, 0)}, 4, 8,
            "Requirement 1 (\"Lions plays at most 0 home games in weeks 3, 4\"): at most 0 "
            "home games is \"cannot play at home\": choose that.");
        row("at least more than the weeks", {make(K::HomeGamesAtLeast, 0, -1, {2, 3}, 3)}, 4, 8,
            "Requirement 1 (\"Lions plays at least 3 home games in weeks 3, 4\"): 3 home games "
            "cannot fit in 2 weeks.");
        row("in a row: none", {make(K::HomeInARow, -1, -1, {}, 0)}, 4, 8,
            "Requirement 1 (\"No team plays more than 0 home games in a row\"): a team must be "
            "allowed at least 1 game in a row.");
        // Allowing 8 in a row could only be broken by 9 consecutive games, and 8 weeks cannot hold
        // them.
        row("in a row: the whole season", {make(K::AwayInARow, -1, -1, {}, 8)}, 4, 8,
            "Requirement 1 (\"No team plays more than 8 away games in a row\"): no team can "
            "play 9 games in a row in 8 weeks.");
        row("apart: more than the season", {make(K::MeetingsApart, -1, -1, {}, 8)}, 4, 8,
            "Requirement 1 (\"The two meetings of a pair at least 8 weeks apart\"): two "
            "meetings cannot be 8 weeks apart in 8 weeks.");
        row("balance: level", {make(K::RankingBalance, -1, -1, {}, 0)}, 4, 8,
            "Requirement 1 (\"Every team within 0 home games of every other at every week\"): "
            "no schedule keeps every team level in home games after every week: allow at "
            "least 1.");
        row("a Prefer without weight", {prefer(make(K::CannotPlay, 0, -1, {1}), 0)}, 4, 8,
            "Requirement 1 (\"Lions cannot play on week 2\"): a Prefer needs a weight of at "
            "least 1.");
        row("negative count", {make(K::BreaksPerTeam, -1, -1, {}, -1)}, 4, 8,
            "Requirement 1 (\"At most -1 breaks per team\"): its number -1 is out of range.");
        // An AsInFile CA1 whose slot 8 lies past the 8 weeks is described as week 9, so kept
        // constraints are checked against the league too.
        LeagueRequirement beyond;
        beyond.kind = K::AsInFile;
        beyond.constraint.type = ConstraintType::CA1;
        beyond.constraint.teamIds = {0};
        beyond.constraint.slotIds = {8};
        row("a kept constraint beyond the league", {beyond}, 4, 8,
            "Requirement 1 (\"Lions plays no game in week 9\"): it names a team or week the "
            "league does not have.");
    }
    void refusals()
    {
        QFETCH(LeagueRequirements, list);
        QFETCH(int, teams);
        QFETCH(int, weeks);
        QFETCH(QString, why);
        // The team count is the length of the name list, so kTeams is cut or padded to the row's
        // count; the weeks are left unnamed.
        std::vector<QString> teamNames(kTeams.begin(), kTeams.end());
        teamNames.resize(size_t(teams));
        QString said;
        // Every row must be refused, and the reason written into said must match word for word.
        QVERIFY(!toInstance(list, teamNames, std::vector<QString>(size_t(weeks)), &said));
        QCOMPARE(said, why);
    }

    void words_data()
    {
        using K = RequirementKind;
        QTest::addColumn<LeagueRequirement>("requirement");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("text");
        // dated chooses between the named dates and the unnamed weeks that words() passes.
        const auto row = [](const char *name, const LeagueRequirement &r, bool dated,
                            const char *text) {
            QTest::newRow(name) << r << dated << QString::fromUtf8(text);
        };
        row("dates listed", make(K::CannotPlay, 0, -1, {1, 2}), true,
            "Lions cannot play on 12 Oct 2026, 19 Oct 2026");
        // Runs of three or more weeks become a range and shorter runs are listed, so {0, 2, 3, 4}
        // gives 5 Oct 2026, then 19 Oct 2026 to 2 Nov 2026.
        row("dates as a range", make(K::NoAwayGame, 1, -1, {0, 2, 3, 4}), true,
            "Tigers cannot play away on 5 Oct 2026, 19 Oct 2026 to 2 Nov 2026");
        row("one week", make(K::NoHomeGame, 3, -1, {4}), false,
            "Wolves cannot play at home on week 5");
        row("weeks as a range", make(K::CannotPlay, 0, -1, {2, 3, 4, 5}), false,
            "Lions cannot play on weeks 3-6");
        // {0, 2, 3, 4, 5, 7} gives weeks 1, 3-6, 8, while the pairs {0, 1} and {6, 7} in other
        // rows stay listed.
        row("weeks mixed", make(K::CannotPlay, 0, -1, {0, 2, 3, 4, 5, 7}), false,
            "Lions cannot play on weeks 1, 3-6, 8");
        // A count of 1 takes the singular: 1 home game, 1 away game, 1 break.
        row("at most one", make(K::HomeGamesAtMost, 2, -1, {0, 1}, 1), false,
            "Bears plays at most 1 home game in weeks 1, 2");
        row("at least", make(K::HomeGamesAtLeast, 2, -1, {0, 1, 2}, 2), false,
            "Bears plays at least 2 home games in weeks 1-3");
        // With no weeks the ground is shared all season, and the text mentions no weeks.
        row("shared ground", make(K::SharedGround, 0, 1), false, "Lions and Tigers share a ground");
        row("shared ground some weeks", make(K::SharedGround, 0, 1, {1}), true,
            "Lions and Tigers share a ground on 12 Oct 2026");
        row("fixed game", make(K::FixedGame, 0, 1, {1}), true, "Lions plays Tigers on 12 Oct 2026");
        row("fixed game at home", make(K::FixedGame, 0, 1, {1}, 0, true), true,
            "Lions plays Tigers at home on 12 Oct 2026");
        row("not on weeks", make(K::NotOnWeeks, 2, 3, {6, 7}), false,
            "Bears does not play Wolves on weeks 7, 8");
        row("home in a row", make(K::HomeInARow, -1, -1, {}, 2), false,
            "No team plays more than 2 home games in a row");
        row("away in a row", make(K::AwayInARow, -1, -1, {}, 1), false,
            "No team plays more than 1 away game in a row");
        row("breaks per team", make(K::BreaksPerTeam, -1, -1, {}, 1), false,
            "At most 1 break per team");
        row("breaks in total", make(K::BreaksInTotal, -1, -1, {}, 10), false,
            "At most 10 breaks in total");
        row("apart", make(K::MeetingsApart, -1, -1, {}, 5), false,
            "The two meetings of a pair at least 5 weeks apart");
        row("balance", make(K::RankingBalance, -1, -1, {}, 1), false,
            "Every team within 1 home game of every other at every week");
        LeagueRequirement team5 = make(K::CannotPlay, 4, -1, {0});
        row("a team without a name", team5, false, "Team 5 cannot play on week 1");
    }
    void words()
    {
        QFETCH(LeagueRequirement, requirement);
        QFETCH(bool, dated);
        QFETCH(QString, text);
        const std::vector<QString> dates{
            QStringLiteral("5 Oct 2026"),  QStringLiteral("12 Oct 2026"),
            QStringLiteral("19 Oct 2026"), QStringLiteral("26 Oct 2026"),
            QStringLiteral("2 Nov 2026"),  QStringLiteral("9 Nov 2026"),
            QStringLiteral("16 Nov 2026"), QStringLiteral("23 Nov 2026")};
        QCOMPARE(describeRequirement(requirement, kTeams, dated ? dates : kEightWeeks), text);
    }

    void warnings_data()
    {
        using K = RequirementKind;
        QTest::addColumn<LeagueRequirements>("list");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QStringList>("expected");
        // Warnings use requirementShape(4, weeks); with 8 weeks each team has 2 weeks without a
        // game.
        QTest::newRow("fits") << LeagueRequirements{make(K::CannotPlay, 0, -1, {1, 2}),
                                                    make(K::FixedGame, 0, 1, {3})}
                              << 8 << QStringList();
        // Lions' Must blackouts cover weeks 1, 2 and 5, with week 2 counted once, which makes 3
        // against 2 spare weeks. Tigers' 3 weeks belong to a Prefer and raise no warning.
        QTest::newRow("more blackouts than spare weeks")
            << LeagueRequirements{make(K::CannotPlay, 0, -1, {1, 2}),
                                  make(K::CannotPlay, 0, -1, {2, 5}),
                                  prefer(make(K::CannotPlay, 1, -1, {1, 2, 3}), 5)}
            << 8
            << QStringList{
                   QStringLiteral("Lions cannot play on 3 weeks, but each team has only 2 weeks "
                                  "without a game.")};
        // Six weeks make the league compact, so even a single blackout warns.
        QTest::newRow("compact")
            << LeagueRequirements{make(K::CannotPlay, 2, -1, {1})} << 6
            << QStringList{QStringLiteral(
                   "Bears cannot play on 1 week, but every team plays every week: add spare "
                   "weeks.")};
        // The fixed home game in week index 3 clashes with both Tigers' blackout and Lions'
        // no-home rule, giving one warning each in list order.
        QTest::newRow("a fixed game against a blackout")
            << LeagueRequirements{make(K::CannotPlay, 1, -1, {3}), make(K::NoHomeGame, 0, -1, {3}),
                                  make(K::FixedGame, 0, 1, {3}, 0, true)}
            << 8
            << QStringList{QStringLiteral("Lions plays Tigers at home on week 4, but Tigers "
                                          "cannot play then."),
                           QStringLiteral("Lions plays Tigers at home on week 4, but Lions "
                                          "cannot play at home then.")};
        // Three conflicts: the fixed Lions-Tigers game against NotOnWeeks in the same week, Lions
        // fixed to both Tigers and Bears in week 3, and the pair fixed to weeks 3, 5 and 6 when
        // two round robins give them only two meetings.
        QTest::newRow("fixed games that cannot all be")
            << LeagueRequirements{make(K::FixedGame, 0, 1, {3}), make(K::FixedGame, 0, 2, {3}),
                                  make(K::NotOnWeeks, 1, 0, {3}), make(K::FixedGame, 1, 0, {5}),
                                  make(K::FixedGame, 1, 0, {6})}
            << 8
            << QStringList{QStringLiteral("Lions plays Tigers on week 4, but another requirement "
                                          "says they do not meet then."),
                           QStringLiteral("Lions is fixed to two games on week 4."),
                           QStringLiteral("Tigers and Lions meet twice but are fixed to more "
                                          "weeks.")};
        // Four weeks hold one round robin for four teams, so MeetingsApart has no second meeting
        // to space out.
        QTest::newRow("one meeting a pair")
            << LeagueRequirements{make(K::MeetingsApart, -1, -1, {}, 2)} << 4
            << QStringList{QStringLiteral("Each pair meets once, so \"The two meetings of a pair "
                                          "at least 2 weeks apart\" asks nothing.")};
        // Two weeks hold no round robin, and this comes back as a warning.
        QTest::newRow("too few weeks")
            << LeagueRequirements{} << 2
            << QStringList{QStringLiteral("2 weeks cannot hold a round robin of 4 teams: it needs "
                                          "3 weeks.")};
    }
    void warnings()
    {
        QFETCH(LeagueRequirements, list);
        QFETCH(int, weeks);
        QFETCH(QStringList, expected);
        // Converted to QStringList so that QCOMPARE checks the two lists item by item and reports
        // where they differ.
        const std::vector<QString> said = requirementWarnings(list, requirementShape(4, weeks),
                                                              kTeams);
        QCOMPARE(QStringList(said.begin(), said.end()), expected);
    }
};

// No application object is created; none of these tests need one.
QTEST_APPLESS_MAIN(tst_LeagueRequirements)
#include "tst_LeagueRequirements.moc"
