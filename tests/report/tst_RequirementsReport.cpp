// The report's Requirements part: each requirement met or missed, by how much, with the
// games that miss it and those of the weeks and teams it names; the summary's lines.
#include "RelaxedSchedule.h"
#include "generator/GridRows.h"
#include "report/ReportCsv.h"
#include "report/RequirementsReport.h"

#include <QBuffer>
#include <QTest>

using namespace rotamond;

namespace {

using Kind = RequirementKind;

LeagueRequirement requirement(Kind kind, int team = -1, std::vector<int> weeks = {}, int other = -1,
                              int count = 0)
{
    LeagueRequirement r;
    r.kind = kind;
    r.team = team;
    r.other = other;
    r.count = count;
    r.weeks = std::move(weeks);
    return r;
}

// The schedule of RelaxedSchedule.h, read back from its grid.
struct Fixture
{
    ScheduleGrid grid;
    RowsSchedule schedule;

    Fixture()
    {
        testing::fillRelaxed(grid, false,
                             {QStringLiteral("Lions"), QStringLiteral("Tigers"),
                              QStringLiteral("Bears"), QStringLiteral("Wolves")});
        GridRows rows(grid);
        schedule = RowsSchedule::read(rows);
    }

    RequirementsReport report(const LeagueRequirements &requirements) const
    {
        return RequirementsReport(requirements, schedule,
                                  RequirementsReport::teamNamesOf(grid.league().names, 4),
                                  RequirementsReport::weekNamesOf(schedule));
    }
};

Game game(int home, int away, int week)
{
    return {home, away, week};
}

} // namespace

class tst_RequirementsReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void metOrMissed_data();
    void metOrMissed();
    void summaryAndTable();
    void requirementsThatDoNotFit();
};

// Week 1: Lions - Tigers, Bears - Wolves; week 2: Lions - Bears; week 3: Wolves - Lions,
// Tigers - Bears; week 4: none; week 5: Tigers - Wolves.
void tst_RequirementsReport::metOrMissed_data()
{
    QTest::addColumn<LeagueRequirement>("requirement");
    QTest::addColumn<bool>("met");
    QTest::addColumn<std::vector<Game>>("offending");
    QTest::addColumn<std::vector<Game>>("named");
    using G = std::vector<Game>;
    QTest::newRow("rests when it cannot play")
        << requirement(Kind::CannotPlay, 0, {3, 4}) << true << G{} << G{};
    QTest::newRow("plays when it cannot")
        << requirement(Kind::CannotPlay, 0, {0, 3}) << false << G{game(0, 1, 0)} << G{};
    QTest::newRow("at home when it cannot be") << requirement(Kind::NoHomeGame, 3, {0, 2}) << false
                                               << G{game(3, 0, 2)} << G{game(2, 3, 0)};
    QTest::newRow("fixed game played")
        << requirement(Kind::FixedGame, 1, {4}, 3) << true << G{} << G{game(1, 3, 4)};
    QTest::newRow("fixed game elsewhere") << requirement(Kind::FixedGame, 0, {2}, 1) << false
                                          << G{game(0, 1, 0)} << G{game(3, 0, 2), game(1, 2, 2)};
    QTest::newRow("shared ground used twice")
        << requirement(Kind::SharedGround, 0, {}, 2) << false << G{game(0, 1, 0), game(2, 3, 0)}
        << G{game(0, 2, 1), game(3, 0, 2), game(1, 2, 2)};
    QTest::newRow("home twice in a row")
        << requirement(Kind::HomeInARow, -1, {}, -1, 1) << false
        << G{game(0, 1, 0), game(0, 2, 1), game(1, 2, 2), game(1, 3, 4)} << G{};
    QTest::newRow("home games within 2")
        << requirement(Kind::RankingBalance, -1, {}, -1, 2) << true << G{} << G{};
    QTest::newRow("home games within 1")
        << requirement(Kind::RankingBalance, -1, {}, -1, 1) << false << G{game(0, 2, 1)} << G{};
}

void tst_RequirementsReport::metOrMissed()
{
    QFETCH(LeagueRequirement, requirement);
    QFETCH(bool, met);
    QFETCH(std::vector<Game>, offending);
    QFETCH(std::vector<Game>, named);
    const Fixture fixture;
    const RequirementsReport report = fixture.report({requirement});
    QVERIFY2(report.problem().isEmpty(), qPrintable(report.problem()));
    QCOMPARE(report.outcomes().size(), size_t(1));
    const RequirementOutcome &outcome = report.outcomes().front();
    QCOMPARE(outcome.met, met);
    QCOMPARE(outcome.missedBy > 0, !met);
    QCOMPARE(outcome.why.isEmpty(), met);
    QVERIFY(!outcome.text.isEmpty());
    QCOMPARE(outcome.offending, offending);
    QCOMPARE(outcome.named, named);
    // The games are found in the grid.
    QCOMPARE(fixture.schedule.cellsOf(outcome.offending, fixture.grid).size(), offending.size());
}

void tst_RequirementsReport::summaryAndTable()
{
    const Fixture fixture;
    LeagueRequirement prefer = requirement(Kind::NoAwayGame, 1, {0});
    prefer.must = false;
    prefer.weight = 7;
    const LeagueRequirements requirements{requirement(Kind::CannotPlay, 0, {3, 4}),
                                          requirement(Kind::CannotPlay, 0, {0}), prefer};
    const RequirementsReport report = fixture.report(requirements);
    QCOMPARE(report.verdict(), QStringLiteral("2 of 3 missed (1 Must, 1 Prefer)"));
    QCOMPARE(report.outcomes()[2].strength(), QStringLiteral("Prefer (weight 7)"));
    QCOMPARE(report.outcomes()[1].resultText(), QStringLiteral("missed by 1"));
    QStringList summary;
    for (const FairnessMeasure &measure : report.measures())
        summary.append(measure.line());
    QCOMPARE(summary, (QStringList{
                          QStringLiteral("Requirements: 2 of 3 missed (1 Must, 1 Prefer)"),
                          QStringLiteral("Carry-over effect: 20 (lower bound: 12)"),
                          QStringLiteral("Home-game difference: at most 2 between two teams "
                                         "at any week (first in week 2)"),
                      }));
    QCOMPARE(fixture.report({requirements[0]}).verdict(),
             QStringLiteral("the one requirement met"));

    // The command line's CSV: the team table, then the requirements and the measures.
    GridRows rows(fixture.grid);
    const FairnessReport fairness(rows);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(ReportCsv::write(fairness, &report, buffer, CsvWriter::Variant::Plain));
    const QList<QByteArray> parts = bytes.split('\n');
    const qsizetype table = 1 + 4;
    QCOMPARE(parts.at(table), QByteArray());
    QCOMPARE(parts.at(table + 1), QByteArray("requirement,must or prefer,result,missed by"));
    QVERIFY(parts.at(table + 2).endsWith(",Must,met,0"));
    QVERIFY(parts.at(table + 3).endsWith(",Must,missed,1"));
    QVERIFY(parts.at(table + 4).endsWith(",Prefer (weight 7),missed,1"));
    QCOMPARE(parts.at(table + 5), QByteArray());
    QCOMPARE(parts.at(table + 6), QByteArray("measure,figure"));
    QCOMPARE(parts.at(table + 7), QByteArray("Requirements,\"2 of 3 missed (1 Must, 1 Prefer)\""));
    // Without requirements the table alone, as before.
    QByteArray alone;
    QBuffer aloneBuffer(&alone);
    aloneBuffer.open(QIODevice::WriteOnly);
    QVERIFY(ReportCsv::write(fairness, aloneBuffer, CsvWriter::Variant::Plain));
    QCOMPARE(alone, bytes.left(alone.size()));
    QCOMPARE(alone.count('\n'), 5);
}

void tst_RequirementsReport::requirementsThatDoNotFit()
{
    const Fixture fixture;
    const RequirementsReport report = fixture.report({requirement(Kind::CannotPlay, 6, {0})});
    QVERIFY(!report.problem().isEmpty());
    QVERIFY(report.outcomes().empty());
    QVERIFY(report.verdict().startsWith(QStringLiteral("not measured")));
}

QTEST_GUILESS_MAIN(tst_RequirementsReport)
#include "tst_RequirementsReport.moc"
