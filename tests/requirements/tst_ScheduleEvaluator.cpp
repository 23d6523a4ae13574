// The evaluator's rules on a small relaxed league where teams rest, with the figures the
// RobinX validator gives for the same files (so they hold where the validator cannot be
// built), and the published figures of the ITC2021 best solutions.

#include "requirements/RobinxFile.h"
#include "requirements/ScheduleEvaluator.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <limits>

using namespace rotamond;

namespace {

const QString kRobinxDir = QStringLiteral(ROTAMOND_ROBINX_DIR);

// Four teams, a double round robin over eight slots. Team 0 plays H . H A A H . A
// (home against 1, rests, home against 2, away at 3, away at 1, home against 3, rests,
// away at 2).
const Schedule kRelaxed = {{0, 1, 0}, {2, 3, 0}, {1, 3, 1}, {0, 2, 2}, {3, 0, 3}, {2, 1, 3},
                           {1, 0, 4}, {3, 2, 4}, {0, 3, 5}, {1, 2, 6}, {2, 0, 7}, {3, 1, 7}};

QByteArray instance(const QByteArray &constraints, const char *gameMode = "NULL")
{
    QByteArray teams;
    for (int t = 0; t < 4; ++t)
        teams += "<team id=\"" + QByteArray::number(t) + "\" league=\"0\" name=\"T"
                 + QByteArray::number(t) + "\"/>";
    QByteArray slotElements;
    for (int s = 0; s < 8; ++s)
        slotElements += "<slot id=\"" + QByteArray::number(s) + "\" name=\"S"
                        + QByteArray::number(s) + "\"/>";
    return "<Instance><Structure><Format><numberRoundRobin>2</numberRoundRobin>"
           "<compactness>R</compactness><gameMode>"
           + QByteArray(gameMode)
           + "</gameMode></Format></Structure>"
             "<Resources><Teams>"
           + teams + "</Teams><Slots>" + slotElements
           + "</Slots></Resources><Constraints><CapacityConstraints>" + constraints
           + "</CapacityConstraints></Constraints></Instance>";
}

} // namespace

class tst_ScheduleEvaluator : public QObject
{
    Q_OBJECT

private slots:
    // Each constraint alone, SOFT with weight 1: the objective is its deviation.
    void rules_data()
    {
        QTest::addColumn<QByteArray>("constraint");
        QTest::addColumn<qint64>("deviation");
        const QByteArray all = "slots=\"0;1;2;3;4;5;6;7\"";
        const auto row = [](const char *name, const QByteArray &c, qint64 deviation) {
            QTest::newRow(name) << c << deviation;
        };
        // A rest does not end a run: H . H is a break, counted at its second game.
        row("break across a rest",
            "<BR1 intp=\"0\" mode1=\"LEQ\" mode2=\"HA\" teams=\"0\" " + all + "/>", 2);
        row("break in its second game's slot",
            "<BR1 intp=\"0\" mode2=\"HA\" teams=\"0\" slots=\"2\"/>", 1);
        row("no break in a rest's slot", "<BR1 intp=\"0\" mode2=\"HA\" teams=\"0\" slots=\"1\"/>",
            0);
        row("home breaks only", "<BR1 intp=\"0\" mode2=\"H\" teams=\"0\" " + all + "/>", 1);
        row("breaks of a set",
            "<BR2 intp=\"1\" homeMode=\"HA\" mode2=\"LEQ\" teams=\"0;1;2;3\" " + all + "/>", 5);
        // Windows of slots hold rests; windows of games skip them.
        row("windows of slots",
            "<CA3 intp=\"3\" min=\"2\" max=\"2\" mode1=\"H\" mode2=\"SLOTS\" teams1=\"0\" "
            "teams2=\"0;1;2;3\"/>",
            5);
        row("windows of games",
            "<CA3 intp=\"3\" min=\"2\" max=\"2\" mode1=\"H\" mode2=\"GAMES\" teams1=\"0\" "
            "teams2=\"0;1;2;3\"/>",
            3);
        row("windows within bounds",
            "<CA3 intp=\"3\" min=\"2\" max=\"3\" mode1=\"HA\" mode2=\"SLOTS\" teams1=\"0\" "
            "teams2=\"0;1;2;3\"/>",
            0);
        // Home games up to and including each slot; the worst slot per pair.
        row("home differences", "<FA2 intp=\"0\" mode=\"H\" teams=\"0;1;2;3\" " + all + "/>", 7);
        row("home differences in one slot",
            "<FA2 intp=\"0\" mode=\"H\" teams=\"0;1;2;3\" slots=\"0\"/>", 4);
        // Empty slots between meetings, rests or not.
        row("separation", "<SE1 min=\"3\" mode1=\"SLOTS\" teams=\"0;1;2;3\"/>", 3);
        row("slot pairings", "<SE2 slotPairs=\"0,4;2,7;\" teams=\"0;1;2;3\"/>", 1);
        row("a pairing listed twice counts twice",
            "<SE2 slotPairs=\"0,1;1,0;\" teams=\"0;1;2;3\"/>", 6);
        // A game between two teams of both sets counts once.
        row("games between sets",
            "<CA4 min=\"0\" max=\"0\" mode1=\"HA\" mode2=\"GLOBAL\" teams1=\"0;1;2;3\" "
            "teams2=\"0;1;2;3\" slots=\"0\"/>",
            2);
        row("games in each slot",
            "<CA4 min=\"1\" max=\"1\" mode1=\"H\" mode2=\"EVERY\" teams1=\"0;1\" teams2=\"2;3\" "
                + all + "/>",
            4);
        // A team is not its own opponent.
        row("each opponent",
            "<CA2 min=\"1\" max=\"1\" mode1=\"HA\" mode2=\"EVERY\" teams1=\"0\" teams2=\"0;1\" "
            "slots=\"0\"/>",
            0);
        row("against a set",
            "<CA2 min=\"0\" max=\"1\" mode1=\"A\" mode2=\"GLOBAL\" teams1=\"0;1\" teams2=\"2;3\" "
                + all + "/>",
            2);
        row("listed games",
            "<GA1 min=\"2\" max=\"2\" meetings=\"0,1;1,0;2,0;\" slots=\"0;1;2;3\"/>", 1);
        row("a listed game twice counts once",
            "<GA1 min=\"0\" max=\"0\" meetings=\"0,1;0,1;\" slots=\"0\"/>", 1);
        row("games in slots",
            "<CA1 min=\"2\" max=\"3\" mode=\"A\" teams=\"0;1;2;3\" slots=\"0;1;2\"/>", 4);
    }

    void rules()
    {
        QFETCH(QByteArray, constraint);
        QFETCH(qint64, deviation);
        constraint.replace("/>", " penalty=\"1\" type=\"SOFT\"/>");
        Requirements requirements;
        RobinxFile::Error error;
        QVERIFY2(RobinxFile::readInstance(instance(constraint), requirements, &error),
                 qPrintable(error.message));
        ScheduleEvaluator evaluator(requirements);
        QCOMPARE(evaluator.score(kRelaxed), (Score{0, deviation}));

        // Hard, with a weight: the same deviation, weighed, in the infeasibility.
        requirements.constraints.front().hard = true;
        requirements.constraints.front().penalty = 3;
        ScheduleEvaluator hard(requirements);
        const Evaluation evaluation = hard.evaluate(kRelaxed);
        QCOMPARE(evaluation.score, (Score{3 * deviation, 0}));
        QCOMPARE(evaluation.violations.size(), size_t(deviation > 0));
        if (deviation > 0) {
            const Violation &violation = evaluation.violations.front();
            QCOMPARE(violation.number, 1);
            QCOMPARE(violation.deviation, deviation);
            QCOMPARE(violation.penalty, 3 * deviation);
            QVERIFY(!violation.why.isEmpty());
        }
    }

    // A phased league's pairs meet once in the first slots of one round robin's rounds
    // (three here, however many slots the league has): 0-3 and 1-2 do not.
    void phase()
    {
        Requirements requirements;
        RobinxFile::Error error;
        QVERIFY2(RobinxFile::readInstance(instance("", "P"), requirements, &error),
                 qPrintable(error.message));
        ScheduleEvaluator evaluator(requirements);
        const Evaluation evaluation = evaluator.evaluate(kRelaxed);
        QCOMPARE(evaluation.score, (Score{4, 0}));
        QCOMPARE(evaluation.violations.size(), size_t(1));
        QCOMPARE(evaluation.violations.front().number, 0);
        QVERIFY2(evaluation.violations.front().why.contains(u"T0 and T3 meet not at all"),
                 qPrintable(evaluation.violations.front().why));
    }

    // Every violation says which teams and slots are at fault.
    void explanations()
    {
        Requirements requirements;
        RobinxFile::Error error;
        QVERIFY(RobinxFile::readInstance(
            instance(
                "<CA1 min=\"0\" max=\"0\" mode=\"H\" teams=\"0;1\" slots=\"0;2\" penalty=\"1\" "
                "type=\"HARD\"/>"
                "<SE1 min=\"4\" teams=\"0;1\" penalty=\"1\" type=\"SOFT\"/>"),
            requirements, &error));
        ScheduleEvaluator evaluator(requirements);
        const Evaluation evaluation = evaluator.evaluate(kRelaxed);
        QCOMPARE(evaluation.violations.size(), size_t(2));
        QCOMPARE(evaluation.violations[0].why,
                 QStringLiteral("T0: 2 home games in the 2 slots (exactly 0)."));
        QCOMPARE(evaluation.violations[1].why,
                 QStringLiteral("T0 and T1 meet in S0 and S4, 3 slots apart (at least 4)."));
    }

    // The largest league the reader takes with the largest numbers it takes: the sums
    // stop at the largest figure rather than wrap round.
    void extremeFiguresSaturate()
    {
        Requirements requirements;
        requirements.compact = false;
        for (int t = 0; t < RobinxFile::kMaxTeams; ++t)
            requirements.teamNames.emplace_back();
        for (int s = 0; s < RobinxFile::kMaxSlots; ++s)
            requirements.slotNames.emplace_back();
        Constraint windows;
        windows.type = ConstraintType::CA3;
        windows.penalty = windows.min = windows.max = RobinxFile::kMaxNumber;
        windows.window = 1;
        for (int t = 0; t < RobinxFile::kMaxTeams; ++t)
            windows.teamIds.push_back(t);
        windows.teamIds2 = windows.teamIds;
        requirements.constraints = {windows, windows};
        ScheduleEvaluator evaluator(requirements);
        const ScheduleTable empty(requirements.teamCount(), requirements.slotCount());
        QCOMPARE(evaluator.deviation(0, empty),
                 qint64(RobinxFile::kMaxTeams) * RobinxFile::kMaxSlots * RobinxFile::kMaxNumber);
        QCOMPARE(evaluator.score(empty).infeasibility, std::numeric_limits<qint64>::max());
    }

    // The best known solution of every ITC2021 instance scores its published objective
    // (the validator's figure), with no infeasibility.
    void publishedBest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("objective");
        QFile table(kRobinxDir + QStringLiteral("/itc2021/best-known.tsv"));
        if (!table.open(QIODevice::ReadOnly))
            QSKIP(qPrintable(
                QStringLiteral("no RobinX folder at %1 (ROTAMOND_ROBINX_DIR)").arg(kRobinxDir)));
        table.readLine(); // the heading
        while (!table.atEnd()) {
            const QList<QByteArray> fields = table.readLine().trimmed().split('\t');
            if (fields.size() >= 6) {
                const QString name = QString::fromUtf8(fields[0]);
                QTest::newRow(qPrintable(name)) << name << fields[5].toLongLong();
            }
        }
    }

    void publishedBest()
    {
        QFETCH(QString, name);
        QFETCH(qint64, objective);
        Requirements requirements;
        Schedule best;
        RobinxFile::Error error;
        const QString dir = kRobinxDir + QStringLiteral("/itc2021/");
        QVERIFY2(RobinxFile::readInstanceFile(dir + QStringLiteral("instances/%1.xml").arg(name),
                                              requirements, &error),
                 qPrintable(error.message));
        QVERIFY2(RobinxFile::readSolutionFile(dir + QStringLiteral("best/%1.xml").arg(name),
                                              requirements, best, &error),
                 qPrintable(error.message));
        ScheduleEvaluator evaluator(requirements);
        QCOMPARE(evaluator.score(best), (Score{0, objective}));
    }
};

QTEST_GUILESS_MAIN(tst_ScheduleEvaluator)
#include "tst_ScheduleEvaluator.moc"
