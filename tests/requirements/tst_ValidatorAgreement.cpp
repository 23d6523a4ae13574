// The evaluator against the official RobinX validator, run as a separate program on the
// same files: every case's infeasibility and objective must be the validator's.
//
// The cases: the best known solution of every ITC2021 instance; schedules changed at
// random from them (whole slots swapped, the two meetings of a pair swapped, a few of
// both); and small drawn leagues, compact and relaxed (teams resting), with constraints
// of each type and mode, written by RobinxFile and read back.

#include "RequirementsCases.h"
#include "requirements/LeagueRequirements.h"
#include "requirements/RobinxFile.h"
#include "requirements/ScheduleEvaluator.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using namespace rotamond;
using namespace rotamond::cases;

namespace {

const QString kRobinxDir = QStringLiteral(ROTAMOND_ROBINX_DIR);
const QString kValidator = QStringLiteral(ROTAMOND_ROBINX_VALIDATOR);

// Validators running at once: the machines have two cores.
constexpr int kParallel = 3;
// Changed schedules drawn from each best solution.
constexpr int kChangesPerInstance = 10;

struct Case
{
    QString name;
    std::shared_ptr<const Requirements> requirements;
    QString instancePath;
    Schedule schedule;
    QString solutionPath;
    std::optional<Score> judged; // the validator's figures
    QString judgeOutput;         // what it printed, for a failure's message
};

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs the validator on every case, a few at a time, and keeps its figures.
void judgeAll(std::vector<Case> &cases)
{
    // Takes the two integers after "Objective:" in the validator's output, the infeasibility first
    // and the objective second: "Objective: 3 120" gives Score{3, 120}. It is static, so the
    // pattern is compiled once for all calls.
    static const QRegularExpression objective(QStringLiteral("Objective:\\s+(\\d+)\\s+(\\d+)"));
    // The finished signals are delivered through this local loop, and the loop runs until the last
    // validator of the batch has been handled.
    QEventLoop loop;
    size_t next = 0;
    int running = 0;
    // Keeps up to kParallel validators running. It is called once to start the first batch, then
    // again from each finished handler, so a freed place is refilled at once. It is a
    // std::function so the lambda can call itself through the reference it captures.
    std::function<void()> startMore = [&] {
        while (running < kParallel && next < cases.size()) {
            // next advances before the process starts, so each case is launched exactly once and
            // in index order.
            Case &c = cases[next++];
            auto *process = new QProcess;
            // Only standard output is read and kept, so the error stream is discarded.
            process->setStandardErrorFile(QProcess::nullDevice());
            ++running;
            // The handler holds c by reference into cases, so cases must keep its size until
            // judging ends. The process is the context object, so the connection goes away with
            // the process.
            QObject::connect(process, &QProcess::finished, process, [&, process, &c = c] {
                c.judgeOutput = QString::fromUtf8(process->readAllStandardOutput());
                const QRegularExpressionMatch match = objective.match(c.judgeOutput);
                if (match.hasMatch())
                    c.judged = Score{match.captured(1).toLongLong(),
                                     match.captured(2).toLongLong()};
                // deleteLater rather than delete, because this code runs inside the process's own
                // finished signal.
                process->deleteLater();
                --running;
                // Refills before the completion test, so a finished case with others still waiting
                // starts the next one instead of ending the loop.
                startMore();
                // Quits only when nothing runs and nothing is left to start. For example, with 5
                // cases and 3 at a time, this is true only after the fifth one finishes: running
                // is 0 and next is 5.
                if (running == 0 && next == cases.size())
                    loop.quit();
            });
            process->start(kValidator, {QStringLiteral("-i"), c.instancePath, QStringLiteral("-s"),
                                        c.solutionPath});
        }
    };
    // The first batch; every later start comes from a finished handler.
    startMore();
    // With no cases nothing was started and nothing would ever quit the loop, so exec is skipped.
    if (running > 0)
        loop.exec();
}

} // namespace

class tst_ValidatorAgreement : public QObject
{
    Q_OBJECT

private slots:
    // Builds every case and has the validator judge them all before any row runs, so the rows only
    // compare figures that are already stored.
    void initTestCase()
    {
        if (!QFileInfo(kValidator).isExecutable()) {
            QSKIP(qPrintable(QStringLiteral("the RobinX validator is not built (%1): it needs "
                                            "the RobinX folder (ROTAMOND_ROBINX_DIR, now %2) and "
                                            "Boost's headers (libboost-dev)")
                                 .arg(kValidator, kRobinxDir)));
        }
        // The folder must exist, because the drawn and league instances and every solution file
        // are written into it.
        QVERIFY(m_dir.isValid());
        // Cases are only ever appended, so the indexes that addLeagueCases records into m_cases
        // stay valid through the later calls.
        addItcCases();
        addDrawnCases();
        addLeagueCases();
        for (size_t i = 0; i < m_cases.size(); ++i) {
            Case &c = m_cases[i];
            // Named by the case's index, so each case gets its own file, apart from the instance-
            // and league- files.
            c.solutionPath = m_dir.filePath(QStringLiteral("solution-%1.xml").arg(i));
            // The solution carries an empty Score; the figures compared later come from the
            // validator's own output.
            QVERIFY(writeBytes(c.solutionPath,
                               RobinxFile::writeSolution(*c.requirements, c.schedule, Score{})));
        }
        // Every solution file must exist before this call, since the validators read them.
        judgeAll(m_cases);
    }

    void agreement_data()
    {
        // One row per case, named by the case and carrying its index into m_cases.
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < m_cases.size(); ++i)
            QTest::newRow(qPrintable(m_cases[i].name)) << int(i);
    }

    void agreement()
    {
        QFETCH(int, index);
        const Case &c = m_cases[size_t(index)];
        // A run with no Objective line fails its row and shows the validator's full output.
        QVERIFY2(c.judged, qPrintable(QStringLiteral("the validator gave no figures on %1:\n%2")
                                          .arg(c.instancePath, c.judgeOutput)));
        ScheduleEvaluator evaluator(*c.requirements);
        const Score score = evaluator.score(c.schedule);
        // On a mismatch each of our violations is listed with its number, penalty and reason, to
        // show which constraint the two sides count differently.
        if (score != *c.judged) {
            QString detail;
            for (const Violation &v : evaluator.evaluate(c.schedule).violations)
                detail += QStringLiteral("\n  %1 %2: %3").arg(v.number).arg(v.penalty).arg(v.why);
            QFAIL(qPrintable(QStringLiteral("ours %1/%2, the validator's %3/%4 (%5)%6")
                                 .arg(score.infeasibility)
                                 .arg(score.objective)
                                 .arg(c.judged->infeasibility)
                                 .arg(c.judged->objective)
                                 .arg(c.instancePath, detail)));
        }
        // The explained figures are the same figures.
        QCOMPARE(evaluator.evaluate(c.schedule).score, score);
    }

    // A league's requirements in the organiser's words, as the window exports them: the
    // validator's figures are the report's, the Musts' deviations for the infeasibility
    // and the Prefers' weighted ones for the objective.
    void leagueAgreement_data()
    {
        // Rows index m_leagueCases; each row takes its name from the case it points to.
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < m_leagueCases.size(); ++i)
            QTest::newRow(qPrintable(m_cases[m_leagueCases[i].caseIndex].name)) << int(i);
    }

    void leagueAgreement()
    {
        QFETCH(int, index);
        const LeagueCase &league = m_leagueCases[size_t(index)];
        const Case &c = m_cases[league.caseIndex];
        QVERIFY2(c.judged, qPrintable(c.judgeOutput));
        // One deviation per league requirement, in list order, so deviations[i] belongs to
        // requirements[i].
        const std::vector<qint64> deviations = requirementDeviations(
            *league.instance, int(league.requirements.size()), c.schedule);
        Score report;
        // A Must adds its deviation unweighted to the infeasibility; a Prefer adds its deviation
        // times its weight to the objective. For example, a Prefer of weight kWeightHigh missed by
        // 2 adds 2 × kWeightHigh.
        for (size_t i = 0; i < deviations.size(); ++i) {
            const LeagueRequirement &r = league.requirements[i];
            (r.must ? report.infeasibility : report.objective) += deviations[i]
                                                                  * (r.must ? 1 : r.weight);
        }
        QVERIFY2(report == *c.judged,
                 qPrintable(QStringLiteral("the report's %1/%2, the validator's %3/%4")
                                .arg(report.infeasibility)
                                .arg(report.objective)
                                .arg(c.judged->infeasibility)
                                .arg(c.judged->objective)));
    }

private:
    // Ties a judged case to the organiser's requirements it was made from, because the report is
    // computed from those and not from the RobinX requirements.
    struct LeagueCase
    {
        // Index into m_cases of the case this league schedule was judged as.
        size_t caseIndex = 0;
        std::shared_ptr<const LeagueInstance> instance;
        LeagueRequirements requirements;
    };

    // solutionPath and judged stay empty here; initTestCase fills them once every case exists.
    void addCase(const QString &name, const std::shared_ptr<const Requirements> &requirements,
                 const QString &instancePath, const Schedule &schedule)
    {
        Case c;
        c.name = name;
        c.requirements = requirements;
        c.instancePath = instancePath;
        c.schedule = schedule;
        m_cases.push_back(std::move(c));
    }

    // The published instances, their best solutions and changes of them.
    void addItcCases()
    {
        // Sorted by name, so the cases and the dice draws come in the same order on every run.
        const QDir instances(kRobinxDir + QStringLiteral("/itc2021/instances"));
        const QStringList names = instances.entryList({QStringLiteral("*.xml")}, QDir::Files,
                                                      QDir::Name);
        QVERIFY2(!names.isEmpty(),
                 qPrintable(QStringLiteral("no instances in %1").arg(instances.path())));
        // A fixed seed, so every run draws the same changes.
        Dice dice(20211);
        for (const QString &file : names) {
            const QString name = QFileInfo(file).baseName();
            auto requirements = std::make_shared<Requirements>();
            RobinxFile::Error error;
            const QString instancePath = instances.filePath(file);
            // The best solution is read from itc2021/best under the same file name as the
            // instance.
            QVERIFY2(RobinxFile::readInstanceFile(instancePath, *requirements, &error),
                     qPrintable(error.message));
            Schedule best;
            QVERIFY2(
                RobinxFile::readSolutionFile(kRobinxDir + QStringLiteral("/itc2021/best/") + file,
                                             *requirements, best, &error),
                qPrintable(error.message));
            addCase(name + QStringLiteral(" best"), requirements, instancePath, best);

            const int teams = requirements->teamCount();
            const int slotCount = requirements->slotCount();
            for (int change = 0; change < kChangesPerInstance; ++change) {
                Schedule changed = best;
                QString how;
                // Changes 0, 3, 6 and 9 swap slots, 1, 4 and 7 swap a pair's meetings, and 2, 5
                // and 8 take dice.between(2, 4) steps, each a slot or a pair swap on an even
                // chance.
                const int kind = change % 3; // slots, meetings, both
                const int steps = kind == 2 ? dice.between(2, 4) : 1;
                for (int step = 0; step < steps; ++step) {
                    if (kind == 0 || (kind == 2 && dice.chance(50))) {
                        const int a = dice.below(slotCount);
                        // b is a plus 1 plus the draw, wrapped round: with slotCount 10, a 9 and a
                        // draw of 0, b is 0.
                        const int b = (a + 1 + dice.below(slotCount - 1)) % slotCount;
                        swapSlots(changed, a, b);
                        // Each step is recorded in the case name, so a failing row says exactly
                        // which swaps made its schedule.
                        how += QStringLiteral(" slots %1-%2").arg(a).arg(b);
                    } else {
                        const int a = dice.below(teams);
                        const int b = (a + 1 + dice.below(teams - 1)) % teams;
                        swapMeetings(changed, a, b);
                        how += QStringLiteral(" pair %1-%2").arg(a).arg(b);
                    }
                }
                addCase(name + QStringLiteral(" change %1:").arg(change) + how, requirements,
                        instancePath, changed);
            }
        }
    }

    // Small leagues with every type and mode, as RobinxFile writes them.
    void addDrawnCases()
    {
        // A league shape: team count, round robins, compact or relaxed, phased, and extraSlots
        // beyond those the round robins need.
        struct Shape
        {
            const char *name;
            int teams, roundRobins;
            bool compact, phased;
            int extraSlots;
        };
        const Shape shapes[] = {
            {"compact 6 phased", 6, 2, true, true, 0},
            {"compact 4 single", 4, 1, true, false, 0},
            {"relaxed 5 double", 5, 2, false, false, 3},
            {"relaxed 6 single", 6, 1, false, false, 2},
            {"relaxed 4 phased", 4, 2, false, true, 2},
        };
        struct Kind
        {
            ConstraintType type;
            HomeAway mode;
            Scope scope;
            WindowUnit unit;
        };
        // Eight kinds per mode (CA1, BR1, CA2 and CA4 in both scopes, CA3 in slots and games), so
        // 24, plus the five types without a mode: 29 kinds for each of the five shapes.
        std::vector<Kind> kinds;
        const HomeAway modes[] = {HomeAway::Home, HomeAway::Away, HomeAway::Both};
        for (const HomeAway mode : modes) {
            kinds.push_back({ConstraintType::CA1, mode, Scope::Global, WindowUnit::Slots});
            kinds.push_back({ConstraintType::BR1, mode, Scope::Global, WindowUnit::Slots});
            for (const Scope scope : {Scope::Global, Scope::Every}) {
                kinds.push_back({ConstraintType::CA2, mode, scope, WindowUnit::Slots});
                kinds.push_back({ConstraintType::CA4, mode, scope, WindowUnit::Slots});
            }
            for (const WindowUnit unit : {WindowUnit::Slots, WindowUnit::Games})
                kinds.push_back({ConstraintType::CA3, mode, Scope::Global, unit});
        }
        for (const ConstraintType type :
             {ConstraintType::GA1, ConstraintType::BR2, ConstraintType::FA2, ConstraintType::SE1,
              ConstraintType::SE2}) {
            kinds.push_back({type, HomeAway::Both, Scope::Global, WindowUnit::Slots});
        }

        Dice dice(2021);
        for (const Shape &shape : shapes) {
            // Built once with no slots only to learn roundsPerRoundRobin, then rebuilt with
            // slotCount = roundRobins × rounds per round robin + extraSlots.
            Requirements base = league(shape.teams, shape.roundRobins, shape.compact, shape.phased,
                                       0);
            const int slotCount = shape.roundRobins * base.roundsPerRoundRobin() + shape.extraSlots;
            base = league(shape.teams, shape.roundRobins, shape.compact, shape.phased, slotCount);
            for (const Kind &kind : kinds) {
                // Each kind starts from a fresh copy of base, so a case holds three drawn
                // constraints of that one kind.
                Requirements drawn = base;
                for (int i = 0; i < 3; ++i) {
                    drawn.constraints.push_back(
                        drawnConstraint(kind.type, kind.mode, kind.scope, kind.unit, drawn, dice));
                }
                // Shape name, type name, then H, A or HA, then " EVERY" and " GAMES" markers where
                // they apply, so each shape and kind pair gets its own row name.
                const QString name =
                    QStringLiteral("%1 %2 %3%4%5")
                        .arg(QLatin1StringView(shape.name), constraintTypeName(kind.type))
                        .arg(kind.mode == HomeAway::Home   ? QStringLiteral("H")
                             : kind.mode == HomeAway::Away ? QStringLiteral("A")
                                                           : QStringLiteral("HA"))
                        .arg(kind.scope == Scope::Every ? QStringLiteral(" EVERY") : QString())
                        .arg(kind.unit == WindowUnit::Games ? QStringLiteral(" GAMES") : QString());
                // Named by m_cases.size(), the index this case will take.
                const QString instancePath = m_dir.filePath(
                    QStringLiteral("instance-%1.xml").arg(m_cases.size()));
                QVERIFY(writeBytes(instancePath, RobinxFile::writeInstance(drawn)));
                // The case measures what the file says, as read back.
                auto requirements = std::make_shared<Requirements>();
                RobinxFile::Error error;
                QVERIFY2(RobinxFile::readInstanceFile(instancePath, *requirements, &error),
                         qPrintable(error.message));
                // The schedule is drawn on the requirements as read back, in the form the shape
                // gives them.
                const Schedule schedule = shape.compact ? compactSchedule(*requirements, dice)
                                                        : relaxedSchedule(*requirements, dice);
                addCase(name, requirements, instancePath, schedule);
            }
        }
    }

    // Every kind of requirement, Musts and Prefers, in a compact and a relaxed league,
    // measured on drawn schedules.
    void addLeagueCases()
    {
        // Musts get kWeightNormal and Prefers kWeightHigh, so the report's weighting of Prefers is
        // tested with a weight other than the Musts'.
        const auto make = [](RequirementKind kind, bool must, int team, int other, int count,
                             std::vector<int> weeks) {
            LeagueRequirement r;
            r.kind = kind;
            r.must = must;
            r.weight = must ? kWeightNormal : kWeightHigh;
            r.team = team;
            r.other = other;
            r.count = count;
            r.weeks = std::move(weeks);
            return r;
        };
        using K = RequirementKind;
        // A team or other of -1 marks a requirement that names no team. The positions matter:
        // entry 5 is changed just below.
        LeagueRequirements every{
            make(K::NoHomeGame, true, 1, -1, 0, {0, 2, 4}),
            make(K::NoAwayGame, false, 2, -1, 0, {3}),
            make(K::HomeGamesAtMost, true, 3, -1, 1, {0, 1, 2, 3}),
            make(K::HomeGamesAtLeast, false, 4, -1, 2, {0, 1, 2, 3, 4, 5}),
            make(K::SharedGround, true, 0, 1, 0, {}),
            make(K::FixedGame, false, 2, 3, 0, {6}),
            make(K::FixedGame, true, 4, 5, 0, {2}),
            make(K::NotOnWeeks, false, 0, 5, 0, {0, 1, 2}),
            make(K::HomeInARow, true, -1, -1, 2, {}),
            make(K::AwayInARow, false, -1, -1, 2, {}),
            make(K::BreaksPerTeam, true, -1, -1, 2, {}),
            make(K::BreaksInTotal, false, -1, -1, 6, {}),
            make(K::MeetingsApart, true, -1, -1, 4, {}),
            make(K::RankingBalance, false, -1, -1, 1, {}),
        };
        // Entry 5 is the Prefer FixedGame of teams 2 and 3 in week 6; only it has its home side
        // fixed.
        every[5].homeFixed = true;
        // The relaxed league adds two CannotPlay requirements, a Must for team 0 and a Prefer for
        // team 3.
        LeagueRequirements relaxed = every;
        relaxed.push_back(make(K::CannotPlay, true, 0, -1, 0, {1, 5}));
        relaxed.push_back(make(K::CannotPlay, false, 3, -1, 0, {7}));

        struct Shape
        {
            const char *name;
            int weeks;
            LeagueRequirements requirements;
        };
        // The compact league has 10 weeks and the relaxed one 12, each with the six teams below.
        const Shape shapes[] = {{"league compact", 10, every}, {"league relaxed", 12, relaxed}};
        const std::vector<QString> teamNames{QStringLiteral("Lions"), QStringLiteral("Tigers"),
                                             QStringLiteral("Bears"), QStringLiteral("Wolves"),
                                             QStringLiteral("Hawks"), QStringLiteral("Owls")};
        Dice dice(1921);
        for (const Shape &shape : shapes) {
            QString why;
            // Named weeks, as the window's export names an undated league's.
            std::vector<QString> weekNames;
            for (int week = 1; week <= shape.weeks; ++week)
                weekNames.push_back(QStringLiteral("Week %1").arg(week));
            const std::optional<LeagueInstance> made = toInstance(shape.requirements, teamNames,
                                                                  weekNames, &why);
            // A refused conversion fails the test with toInstance's reason.
            QVERIFY2(made, qPrintable(why));
            auto instance = std::make_shared<const LeagueInstance>(*made);
            const QString instancePath = m_dir.filePath(
                QStringLiteral("league-%1.xml").arg(m_cases.size()));
            // The instance's RobinX requirements are written, then read back, so the validator and
            // our schedule drawing start from the same file.
            QVERIFY(writeBytes(instancePath, RobinxFile::writeInstance(instance->requirements)));
            auto requirements = std::make_shared<Requirements>();
            RobinxFile::Error error;
            QVERIFY2(RobinxFile::readInstanceFile(instancePath, *requirements, &error),
                     qPrintable(error.message));
            // Ten drawn schedules per shape, each one both a Case and a LeagueCase.
            for (int draw = 0; draw < 10; ++draw) {
                const Schedule schedule = requirements->compact
                                              ? compactSchedule(*requirements, dice)
                                              : relaxedSchedule(*requirements, dice);
                // Pushed before addCase, while m_cases.size() still equals the index the new case
                // is about to take.
                m_leagueCases.push_back({m_cases.size(), instance, shape.requirements});
                addCase(QStringLiteral("%1 %2").arg(QLatin1StringView(shape.name)).arg(draw),
                        requirements, instancePath, schedule);
            }
        }
    }

    QTemporaryDir m_dir;
    std::vector<Case> m_cases;
    std::vector<LeagueCase> m_leagueCases;
};

// GUILESS still builds a QCoreApplication, which judgeAll's QProcess signals and event loop need.
QTEST_GUILESS_MAIN(tst_ValidatorAgreement)
#include "tst_ValidatorAgreement.moc"
