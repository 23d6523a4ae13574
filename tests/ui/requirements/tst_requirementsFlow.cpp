// Create Schedule for a league with requirements, through the main window: a schedule
// meeting the Musts, a conflict named in the window's words and marked in the
// Requirements window, Cancel and Stop while the engine runs, the unsaved marker, and
// the time limit kept as a setting only once changed.
#include "generator/ScheduleRows.h"
#include "prefs/RequirementsTimeSetting.h"
#include "prefs/iniClass.h"
#include "solver/LeagueSolve.h"
#include "ui/commands/LeagueFileCommands.h"
#include "ui/commands/RequirementCommands.h"
#include "ui/frmMain.h"
#include "ui/requirements/RequirementEditor.h"
#include "ui/requirements/SolveDialog.h"
#include "ui/requirements/frmRequirements.h"

#include "GridTexts.h"
#include "MainWindowControls.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace rotamond;
using rotamond::testing::cells;
using rotamond::testing::MainWindowControls;
using rotamond::testing::ScriptedDialogs;

namespace {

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

// The games of week row `row` as (home, away) team numbers, byes and empty cells left
// out.
QList<QPair<int, int>> gamesOf(const ScheduleGrid &grid, qint64 row)
{
    ScheduleRow read;
    QList<QPair<int, int>> games;
    if (!grid.readRow(row, read) || !read.games)
        return games;
    const int columns = grid.ColumnCount() - (read.dated ? 1 : 0);
    for (int c = 0; c < columns; ++c) {
        if (read.games[c].a != 0 && read.games[c].b != 0)
            games.append({int(read.games[c].a), int(read.games[c].b)});
    }
    return games;
}

bool plays(const QList<QPair<int, int>> &games, int team)
{
    for (const auto &g : games) {
        if (g.first == team || g.second == team)
            return true;
    }
    return false;
}

QList<QStringList> gridTexts(frmMain &w)
{
    QList<QStringList> rows;
    for (qint64 row = 0; row < w.grid().RowCount(); ++row)
        rows.append(cells(w.grid(), row));
    return rows;
}

} // namespace

class tst_requirementsFlow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::optional<ScriptedDialogs> m_dialogs;

    QString settingsPath() const { return m_dir.filePath(u"settings.ini"_s); }

    // A window holding `teams` over `weeks` and `requirements`, the engine given a
    // budget of moves (so runs are short and the same everywhere) unless `timed`.
    std::unique_ptr<frmMain> league(int teams, int weeks, const LeagueRequirements &requirements,
                                    bool timed = false)
    {
        auto w = std::make_unique<frmMain>();
        w->show();
        MainWindowControls c(*w);
        c.txtNumTeams->setText(QString::number(teams));
        c.txtNumWeeks->setText(QString::number(weeks));
        w->requirements().showRequirements(requirements);
        SolverOptions &options = w->requirements().solverOptions();
        options.threads = 1;
        options.seed = 7;
        options.iterations = timed ? 0 : 200000;
        return w;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        m_dialogs.emplace();
        QFile::remove(settingsPath());
        Module1::myINI = std::make_unique<iniClass>(settingsPath());
    }
    void cleanup() { Module1::myINI.reset(); }

    // Lions rest in the first two weeks and Tigers play Bears at home in the first:
    // the schedule shown keeps to both, each pair meets twice, and the league is unsaved.
    void scheduleMeetsTheMusts()
    {
        auto w = league(4, 8, {make(RequirementKind::CannotPlay, 0, -1, {0, 1}), [] {
                                   LeagueRequirement r = make(RequirementKind::FixedGame, 1, 2,
                                                              {0});
                                   r.homeFixed = true;
                                   return r;
                               }()});
        MainWindowControls c(*w);
        c.cmdGo->click();
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(w->grid().RowCount(), 8);
        QVERIFY(!plays(gamesOf(w->grid(), 0), 1));
        QVERIFY(!plays(gamesOf(w->grid(), 1), 1));
        QVERIFY(gamesOf(w->grid(), 0).contains(qMakePair(2, 3)));
        QMap<QPair<int, int>, int> meetings;
        for (qint64 row = 0; row < 8; ++row) {
            for (const auto &g : gamesOf(w->grid(), row))
                ++meetings[qMakePair(g.first, g.second)];
        }
        QCOMPARE(meetings.size(), 12); // every pair once at each home
        for (int n : meetings)
            QCOMPARE(n, 1);
        QVERIFY(c.cmdApply->isEnabled());
        QVERIFY(w->isWindowModified());
    }

    // Musts that cannot hold together are named in the window's words; the window
    // opens with them marked, and the schedule shown stays.
    void conflictIsNamedAndMarked()
    {
        auto w = league(4, 7,
                        {make(RequirementKind::BreaksPerTeam, -1, -1, {}, false),
                         make(RequirementKind::CannotPlay, 0, -1, {0}),
                         make(RequirementKind::FixedGame, 0, 1, {0})});
        std::vector<int> marked;
        m_dialogs->onModal = [&](QDialog *dialog) {
            if (auto *window = qobject_cast<frmRequirements *>(dialog))
                marked = window->marked();
            return int(QDialog::Rejected);
        };
        MainWindowControls c(*w);
        c.cmdGo->click();
        QCOMPARE(m_dialogs->messages,
                 QStringList{
                     u"These cannot all hold: Team 1 cannot play on week 1; Team 1 plays Team 2 on "
                     "week 1."_s});
        QCOMPARE(m_dialogs->modalTitles, QStringList{u"Requirements"_s});
        QCOMPARE(marked, (std::vector<int>{1, 2}));
        QCOMPARE(w->grid().RowCount(), 0);
        QVERIFY(!c.cmdApply->isEnabled());
        // Opened again from the menu, the marks are still there.
        marked.clear();
        w->requirements().mnuRequirements_Action();
        QCOMPARE(marked, (std::vector<int>{1, 2}));
    }

    // No schedule meeting every Must in the time: the best found is shown, the Musts it
    // breaks are counted and marked, and more time is offered. The engine here misses on
    // purpose: it schedules without the first requirement and says it found none better.
    void notFoundShowsTheBestAndOffersMoreTime()
    {
        auto w = league(4, 7,
                        {make(RequirementKind::CannotPlay, 0, -1, {0}),
                         make(RequirementKind::FixedGame, 0, 1, {0})});
        QList<qint64> budgets;
        w->requirements().setSolve(
            [&](const LeagueRequirements &all, const std::vector<QString> &teams,
                const std::vector<QString> &weeks, const SolverOptions &options) {
                budgets << options.iterations;
                LeagueSolution solution = solveLeague({all.begin() + 1, all.end()}, teams, weeks,
                                                      options);
                solution.instance = *toInstance(all, teams, weeks, nullptr);
                solution.result.outcome = SolverResult::Outcome::NotFound;
                solution.result.score = {1, 0};
                solution.deviations = requirementDeviations(solution.instance, int(all.size()),
                                                            solution.result.schedule);
                solution.missed = {0};
                return solution;
            });
        std::vector<int> marked;
        m_dialogs->onModal = [&](QDialog *dialog) {
            if (auto *window = qobject_cast<frmRequirements *>(dialog))
                marked = window->marked();
            return int(QDialog::Rejected);
        };
        m_dialogs->confirmAnswers = {true, false};
        MainWindowControls c(*w);
        c.cmdGo->click();
        QCOMPARE(budgets, (QList<qint64>{200000, 400000})); // Try Longer doubles it
        QCOMPARE(m_dialogs->confirmations.size(), 2);
        QCOMPARE(m_dialogs->confirmations.first().text,
                 u"No schedule meeting every Must was found within its moves. The best found, "
                 "now shown, breaks 1 Must. Look again for 60 s?"_s);
        QCOMPARE(m_dialogs->confirmations.first().goOnText, u"Try &Longer"_s);
        QCOMPARE(marked, std::vector<int>{0});
        QCOMPARE(w->grid().RowCount(), 7);
        QVERIFY(plays(gamesOf(w->grid(), 0), 1)); // the Must broken, in plain sight
        QVERIFY(c.cmdApply->isEnabled());
    }

    // Cancel keeps the schedule shown before; Stop shows the best so far. Preferences
    // that pull both ways keep the engine busy until it is told to end.
    void cancelAndStop()
    {
        LeagueRequirement home = make(RequirementKind::NoHomeGame, 0, -1, {0, 1, 2, 3, 4, 5},
                                      false);
        LeagueRequirement away = home;
        away.kind = RequirementKind::NoAwayGame;
        auto w = league(4, 6, {}, true);
        MainWindowControls c(*w);
        c.cmdGo->click(); // a schedule without requirements
        const QList<QStringList> before = gridTexts(*w);
        QCOMPARE(before.size(), 6);
        w->requirements().showRequirements({home, away});

        const auto pressWhenShown = [&](const QString &button) {
            auto *timer = new QTimer(w.get());
            timer->setInterval(20);
            connect(timer, &QTimer::timeout, timer, [&w, timer, button] {
                if (auto *d = w->findChild<SolveDialog *>(); d && d->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    d->findChild<QPushButton *>(button)->click();
                }
            });
            timer->start();
        };
        QElapsedTimer clock;
        clock.start();
        pressWhenShown(u"cmdCancel"_s);
        c.cmdGo->click();
        QVERIFY(clock.elapsed() < 20000); // not the 30 s of the time limit
        QCOMPARE(gridTexts(*w), before);
        QVERIFY(m_dialogs->messages.isEmpty());

        pressWhenShown(u"cmdStop"_s);
        c.cmdGo->click();
        QVERIFY(clock.elapsed() < 40000);
        QCOMPARE(w->grid().RowCount(), 6);
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(m_dialogs->confirmations.isEmpty()); // the best so far meets every Must
    }

    // A requirement added in the window marks the league unsaved; Cancel does not. The
    // time limit is written to the settings only once changed.
    void changesMarkTheLeagueAndTheTimeIsKept()
    {
        auto w = league(4, 8, {});
        QVERIFY(!w->isWindowModified());
        m_dialogs->onModal = [&](QDialog *dialog) {
            find(dialog, u"cmdCancel"_s)->click();
            return dialog->result();
        };
        w->requirements().mnuRequirements_Action();
        QVERIFY(!w->isWindowModified());
        QVERIFY(!QFile::exists(settingsPath()));

        m_dialogs->onModal = [&](QDialog *dialog) {
            if (auto *editor = qobject_cast<RequirementEditor *>(dialog)) {
                dialog->findChild<QListWidget *>(u"lstWeeks"_s)
                    ->item(2)
                    ->setCheckState(Qt::Checked);
                find(editor, u"cmdOK"_s)->click();
                return editor->result();
            }
            find(dialog, u"cmdAdd"_s)->click();
            dialog->findChild<QSpinBox *>(u"spnTimeLimit"_s)->setValue(45);
            find(dialog, u"cmdOK"_s)->click();
            return dialog->result();
        };
        w->requirements().mnuRequirements_Action();
        QCOMPARE(w->requirements().requirements().size(), size_t(1));
        QCOMPARE(w->requirements().requirements()[0].weeks, std::vector<int>{2});
        QVERIFY(w->isWindowModified());
        QCOMPARE(w->requirements().timeLimitSeconds(), 45);
        RequirementsTimeSetting stored;
        stored.load(iniClass(settingsPath()));
        QCOMPARE(stored.seconds, 45);
    }

    // The league file keeps the requirements and the schedule made from them (weeks in
    // which a team rests included): saved, and opened again as they were, with nothing
    // left unsaved.
    void savedAndOpenedWithTheLeague()
    {
        const LeagueRequirements kept{make(RequirementKind::CannotPlay, 2, -1, {1, 3}),
                                      make(RequirementKind::SharedGround, 0, 1, {}, false)};
        auto w = league(4, 8, kept);
        MainWindowControls(*w).cmdGo->click();
        QVERIFY(m_dialogs->messages.isEmpty());
        const QString file = m_dir.filePath(u"kept.rotamond"_s);
        m_dialogs->saveAnswers = {file};
        QVERIFY(w->leagueFiles().mnuSaveLeague_Action());
        QVERIFY(!w->isWindowModified());

        auto other = league(4, 8, {});
        QVERIFY(other->leagueFiles().openLeague(file));
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(other->requirements().requirements(), kept);
        QVERIFY(!other->isWindowModified());
        QCOMPARE(other->grid().RowCount(), w->grid().RowCount());
        for (qint64 row = 0; row < w->grid().RowCount(); ++row)
            QCOMPARE(gamesOf(other->grid(), row), gamesOf(w->grid(), row));
    }

private:
    static QPushButton *find(QObject *dialog, const QString &name)
    {
        auto *button = dialog->findChild<QPushButton *>(name);
        if (!button)
            qFatal("no button %s", qPrintable(name));
        return button;
    }
};

QTEST_MAIN(tst_requirementsFlow)
#include "tst_requirementsFlow.moc"
