// A league's requirements exchanged as RobinX instance files: out and back in, and the
// research instances read into a league and turned back into the same constraints.

#include "league/LeagueRobinx.h"
#include "requirements/RobinxFile.h"

#include <QDir>
#include <QTest>

using namespace rotamond;

namespace {

const QString kRobinxDir = QStringLiteral(ROTAMOND_ROBINX_DIR);

} // namespace

class tst_LeagueRobinx : public QObject
{
    Q_OBJECT

private slots:
    void outAndBackIn()
    {
        const std::vector<QString> teams{QStringLiteral("Lions"), QStringLiteral("Tigers"),
                                         QStringLiteral("Bears"), QStringLiteral("Wolves"),
                                         QStringLiteral("Hawks")};
        LeagueRequirement blackout;
        blackout.team = 4;
        blackout.weeks = {2, 7};
        LeagueRequirement ground;
        ground.kind = RequirementKind::SharedGround;
        ground.must = false;
        ground.weight = kWeightHigh;
        ground.team = 1;
        ground.other = 3;
        LeagueRequirement apart;
        apart.kind = RequirementKind::MeetingsApart;
        apart.count = 3;
        const LeagueRequirements list{blackout, ground, apart};

        QString why;
        const auto bytes = requirementsToRobinx(list, teams, std::vector<QString>(11), &why);
        QVERIFY2(bytes, qPrintable(why));
        const auto league = robinxToLeague(*bytes, &why);
        QVERIFY2(league, qPrintable(why));
        QCOMPARE(league->teamNames, teams);
        QCOMPARE(league->weekNames.size(), size_t(11));
        QCOMPARE(league->weekNames[10], QStringLiteral("Week 11"));
        QVERIFY(league->requirements == list);
        QVERIFY(league->warnings.empty());

        // Requirements that do not fit are not written.
        QVERIFY(!requirementsToRobinx(list, teams, std::vector<QString>(4), &why));
        QVERIFY(why.startsWith(QStringLiteral("4 weeks cannot hold")));
        QVERIFY(!robinxToLeague("<Instance/>", &why));
        QVERIFY(!why.isEmpty());
    }

    // A research instance as a league: its constraints come back from the league's
    // requirements unchanged, and what the league does not keep is said.
    void researchInstance_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Early 1") << QStringLiteral("ITC2021_Early_1.xml");
        // Its meetings are asked to be further apart than its ten weeks allow.
        QTest::newRow("Test 1") << QStringLiteral("ITC2021_Test1.xml");
    }
    void researchInstance()
    {
        QFETCH(QString, name);
        const QString path = kRobinxDir + QStringLiteral("/itc2021/instances/") + name;
        if (!QFile::exists(path))
            QSKIP("the RobinX folder is not there");
        Requirements file;
        RobinxFile::Error error;
        QVERIFY2(RobinxFile::readInstanceFile(path, file, &error), qPrintable(error.message));
        QString why;
        const auto league = robinxFileToLeague(path, &why);
        QVERIFY2(league, qPrintable(why));
        QCOMPARE(league->requirements.size(), file.constraints.size());
        QCOMPARE(league->warnings.size(), size_t(file.phaseApplies() ? 1 : 0));
        const auto instance = toInstance(league->requirements, league->teamNames, league->weekNames,
                                         &why);
        QVERIFY2(instance, qPrintable(why));
        QCOMPARE(instance->requirements.roundRobins, file.roundRobins);
        QCOMPARE(instance->requirements.compact, file.compact);
        int kinds = 0;
        for (size_t k = 0; k < file.constraints.size(); ++k) {
            Constraint expected = file.constraints[k];
            expected.line = 0;
            QCOMPARE(instance->requirements.constraints[k], expected);
            kinds += league->requirements[k].kind != RequirementKind::AsInFile;
        }
        // Most of a real league's wishes are the organiser's kinds.
        QVERIFY2(kinds > 0, qPrintable(QString::number(kinds)));
    }
};

QTEST_APPLESS_MAIN(tst_LeagueRobinx)
#include "tst_LeagueRobinx.moc"
