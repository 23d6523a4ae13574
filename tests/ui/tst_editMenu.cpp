// The Edit menu through the main window: its items following the schedule and the current
// cell (by keyboard too), a change that breaks the schedule repaired or kept anyway and
// marked, Undo and Redo giving back the very grid and exports, and locked weeks.
#include "changes/EditedSchedule.h"
#include "generator/GridRows.h"
#include "output/writers/ExportFormat.h"
#include "platform/Date.h"
#include "platform/DateText.h"
#include "prefs/iniClass.h"
#include "ui/ScheduleModel.h"
#include "ui/ScheduleView.h"
#include "ui/changes/frmChoice.h"
#include "ui/commands/EditCommands.h"
#include "ui/commands/LeagueFileCommands.h"
#include "ui/commands/RequirementCommands.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/frmDate.h"
#include "ui/frmMain.h"

#include "MainWindowControls.h"
#include "OpenWindow.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;
using namespace rotamond;
using rotamond::testing::MainWindowControls;
using rotamond::testing::ScriptedDialogs;

namespace {

// Answers the modal dialogs in turn, recording what each said.
struct DialogScript
{
    ScriptedDialogs dialogs;
    std::deque<std::function<int(frmChoice &)>> answers;
    QStringList texts;
    QList<QStringList> lists;

    // The day the date dialog picks.
    std::optional<QDate> date;

    DialogScript()
    {
        dialogs.onModal = [this](QDialog *dialog) {
            if (auto *dates = qobject_cast<frmDate *>(dialog); dates && date) {
                dates->Calendar1->setCurrentDate(
                    Date::create(date->year(), date->month(), date->day()));
                dates->cmdOK->click();
                return dates->result();
            }
            auto *choice = qobject_cast<frmChoice *>(dialog);
            if (!choice || answers.empty())
                return 0;
            texts << choice->lblText->text();
            QStringList items;
            for (int i = 0; i < choice->lstItems->count(); ++i)
                items << choice->lstItems->item(i)->text();
            lists << items;
            auto answer = std::move(answers.front());
            answers.pop_front();
            return answer(*choice);
        };
    }

    // Chooses the row whose text holds `text` and presses `button`.
    void choose(const QString &text, const QString &button = u"cmdOK"_s)
    {
        answers.push_back([text, button](frmChoice &d) {
            const auto found = d.lstItems->findItems(text, Qt::MatchContains);
            if (found.isEmpty())
                return 0;
            d.lstItems->setCurrentItem(found.first());
            d.button(button)->click();
            return d.result();
        });
    }
    void press(const QString &button)
    {
        answers.push_back([button](frmChoice &d) {
            d.button(button)->click();
            return d.result();
        });
    }
};

// The grid's export in both formats, byte for byte.
QByteArray exports(const ScheduleGrid &grid)
{
    QByteArray all;
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Html}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writeSchedule(grid, buffer, format);
        all += buffer.data() + "\n--\n";
    }
    return all;
}

EditedSchedule shown(const ScheduleGrid &grid)
{
    GridRows rows(grid);
    QString why;
    return *EditedSchedule::read(rows, &why);
}

} // namespace

class tst_EditMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static std::unique_ptr<frmMain> created(int teams, int weeks, bool dated = true)
    {
        auto w = testing::openWindow<frmMain>();
        const MainWindowControls ui(*w);
        ui.txtNumTeams->setText(QString::number(teams));
        ui.txtNumWeeks->setText(QString::number(weeks));
        if (dated)
            ui.txtFirstWeek->setText(DateText::shortDate(Date::create(2027, 1, 4)->dayNumber()));
        w->cmdGo_Action();
        return w;
    }

    // The grid row of `week` (from 0): after the time row, when there is one.
    static int rowOf(frmMain &w, qint64 week)
    {
        return int(week) + (w.model()->hasTimeRow() ? 1 : 0);
    }

    // Makes the game in `week` (from 0), game column `column` the current cell.
    static void select(frmMain &w, qint64 week, int column)
    {
        const MainWindowControls ui(w);
        ui.SSDBGrid1->setCurrentIndex(ui.SSDBGrid1->model()->index(rowOf(w, week), column + 1));
    }

    static QAction *item(frmMain &w, const char *name)
    {
        return w.findChild<QAction *>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        QFile::remove(m_dir.filePath(u"settings.ini"_s));
        Module1::myINI = std::make_unique<iniClass>(m_dir.filePath(u"settings.ini"_s));
    }

    void cleanup() { Module1::myINI.reset(); }

    // The menu sits after File; its game commands wait for a game in the current cell,
    // which the keyboard moves along the row; Lock Weeks and Repair for a schedule.
    void enabledState()
    {
        auto w = testing::openWindow<frmMain>();
        const MainWindowControls ui(*w);
        auto *edit = w->findChild<QMenu *>(u"mnuEdit"_s);
        QVERIFY(edit);
        QCOMPARE(ui.MenuBar1->actions().indexOf(edit->menuAction()), 1);
        const char *onGame[] = {"mnuPostpone", "mnuMoveToWeek", "mnuSwapHomeAway", "mnuSwapGames",
                                "mnuCancelGame"};
        const auto enabled = [&](const char *name) {
            w->edit().EnableMenuItems();
            return item(*w, name)->isEnabled();
        };
        for (const char *name : {"mnuPostpone", "mnuLockWeeks", "mnuRepair", "mnuUndo"})
            QVERIFY2(!enabled(name), name);

        w.reset();
        w = created(6, 6);
        const MainWindowControls after(*w);
        QVERIFY(enabled("mnuLockWeeks") && enabled("mnuRepair"));
        // The date of week 2: no game; Right moves on to its first game.
        after.SSDBGrid1->setCurrentIndex(after.SSDBGrid1->model()->index(rowOf(*w, 1), 0));
        QVERIFY(!enabled("mnuPostpone"));
        after.SSDBGrid1->setFocus();
        QTest::keyClick(after.SSDBGrid1, Qt::Key_Right);
        QCOMPARE(after.SSDBGrid1->currentIndex().column(), 1);
        QCOMPARE(after.SSDBGrid1->currentIndex().row(), rowOf(*w, 1));
        for (const char *name : onGame)
            QVERIFY2(enabled(name), name);
        QVERIFY(!enabled("mnuUndo"));
    }

    // A game moved to a week where both its teams play: the clashes are named, the
    // repair's moves shown in words and kept as one step, which Undo takes back to the
    // very grid and exports, and Redo brings again.
    void repairAcceptedUndoRedo()
    {
        auto w = created(6, 10);
        DialogScript script;
        const QByteArray before = exports(w->grid());
        const EditedSchedule original = shown(w->grid());
        select(*w, 4, 0);
        const Pairing game = original.game({4, 0});
        const QString named = original.gameText(game);
        script.choose(original.weekName(7) + u":"_s);
        script.press(u"cmdRepair"_s);
        script.press(u"cmdKeepRepair"_s);
        w->edit().mnuMoveToWeek_Action();
        QVERIFY(script.answers.empty());
        QCOMPARE(script.texts.size(), 3);
        QVERIFY(script.lists[1].join(u"|"_s).contains(u"plays twice on"_s));
        QVERIFY(script.lists[2].join(u"|"_s).contains(u" moves from "_s));

        const EditedSchedule repaired = shown(w->grid());
        QVERIFY(scheduleClashes(repaired, {}).empty());
        const std::optional<GameCell> now = repaired.gameOf(game.a, 7);
        QVERIFY(now && repaired.game(*now).b == game.b);
        const QByteArray changed = exports(w->grid());
        QVERIFY(changed != before);
        QCOMPARE(item(*w, "mnuUndo")->text(), u"&Undo Move %1"_s.arg(named));
        QVERIFY(w->isWindowModified());
        auto *view = static_cast<ScheduleView *>(w->findChild<QTableView *>(u"SSDBGrid1"_s));
        QVERIFY(view->changedCount() > 0);
        QVERIFY(view->changedAt(rowOf(*w, now->week), int(now->column) + 1));

        w->edit().undoStack().undo();
        QCOMPARE(exports(w->grid()), before);
        QCOMPARE(view->changedCount(), qint64(0));
        w->edit().undoStack().redo();
        QCOMPARE(exports(w->grid()), changed);
        QVERIFY(view->changedCount() > 0);
    }

    // Postponed to a new week at the end: no repair needed; the week is added, and Undo
    // takes it away again.
    void postponeToNewWeek()
    {
        auto w = created(6, 5);
        DialogScript script;
        const QByteArray before = exports(w->grid());
        select(*w, 1, 2);
        script.choose(u"A new week after the last"_s);
        w->edit().mnuPostpone_Action();
        QVERIFY(script.answers.empty());
        QCOMPARE(shown(w->grid()).weekCount(), qint64(6));
        QVERIFY(script.dialogs.messages.isEmpty());
        w->edit().undoStack().undo();
        QCOMPARE(exports(w->grid()), before);
    }

    // Postponed to a new week on a date between two weeks: the requirements' weeks from
    // it on move one on, and Undo puts both back.
    void postponeToDateShiftsRequirements()
    {
        auto w = created(6, 5);
        LeagueRequirement rest;
        rest.kind = RequirementKind::CannotPlay;
        rest.team = 0;
        rest.weeks = {3};
        rest.must = true;
        w->requirements().showRequirements({rest});
        DialogScript script;
        script.date = QDate(2027, 1, 14);
        const QByteArray before = exports(w->grid());
        const EditedSchedule original = shown(w->grid());
        select(*w, 0, 1);
        script.choose(u"A new week on a date"_s);
        w->edit().mnuPostpone_Action();
        QVERIFY2(script.dialogs.messages.isEmpty(),
                 qPrintable(script.dialogs.messages.join(u'\n')));
        const EditedSchedule after = shown(w->grid());
        QCOMPARE(after.weekCount(), qint64(6));
        QCOMPARE(after.week(2).day, Date::create(2027, 1, 14)->dayNumber());
        QCOMPARE(after.game({2, 0}).a, original.game({0, 1}).a);
        QCOMPARE(w->requirements().requirements().front().weeks, std::vector<int>{4});
        // Marked: the cell the game left and the new week's game; the weeks after the new
        // one hold what they held.
        auto *view = static_cast<ScheduleView *>(w->findChild<QTableView *>(u"SSDBGrid1"_s));
        QCOMPARE(view->changedCount(), qint64(2));
        QVERIFY(view->changedAt(rowOf(*w, 0), 2) && view->changedAt(rowOf(*w, 2), 1));
        QVERIFY(item(*w, "mnuUndo")->text().startsWith(u"&Undo Postpone "_s));

        w->edit().undoStack().undo();
        QCOMPARE(exports(w->grid()), before);
        QCOMPARE(w->requirements().requirements().front().weeks, std::vector<int>{3});
    }

    // Locked weeks are greyed and refuse every change; the lists offer none of them.
    void lockedWeeksRefused()
    {
        auto w = created(6, 8);
        DialogScript script;
        const EditedSchedule original = shown(w->grid());
        script.choose(u"Lock weeks up to "_s + original.weekName(2));
        w->edit().mnuLockWeeks_Action();
        auto *view = static_cast<ScheduleView *>(w->findChild<QTableView *>(u"SSDBGrid1"_s));
        QVERIFY(view->lockedRow(rowOf(*w, 0)) && view->lockedRow(rowOf(*w, 2))
                && !view->lockedRow(rowOf(*w, 3)));
        QCOMPARE(shown(w->grid()).lockedWeeks(), qint64(3));

        select(*w, 1, 0);
        w->edit().mnuSwapHomeAway_Action();
        QCOMPARE(script.dialogs.messages.size(), 1);
        QVERIFY(script.dialogs.messages.first().contains(u"locked week"_s));
        QCOMPARE(shown(w->grid()).week(1).cells, original.week(1).cells);

        select(*w, 5, 0);
        script.press(u"cmdCancel"_s);
        w->edit().mnuMoveToWeek_Action();
        for (qint64 week = 0; week < 3; ++week)
            QVERIFY(!script.lists.last().join(u"|"_s).contains(original.weekName(week)));
    }

    // Kept anyway, a change that breaks the schedule is marked: the games of the team
    // twice in the week strongly, the changed cells outlined until the league is saved.
    void keepAnywayMarks()
    {
        auto w = created(6, 6);
        DialogScript script;
        const EditedSchedule original = shown(w->grid());
        select(*w, 0, 0);
        script.choose(original.weekName(3) + u":"_s);
        script.press(u"cmdKeep"_s);
        w->edit().mnuMoveToWeek_Action();
        QVERIFY(script.answers.empty());
        const EditedSchedule kept = shown(w->grid());
        QVERIFY(!scheduleClashes(kept, {}).empty());
        auto *view = static_cast<ScheduleView *>(w->findChild<QTableView *>(u"SSDBGrid1"_s));
        const Pairing game = original.game({0, 0});
        int strong = 0;
        const auto &cells = kept.week(3).cells;
        for (size_t column = 0; column < cells.size(); ++column) {
            const Pairing p = cells[column];
            const bool involved = p.a == game.a || p.b == game.a || p.a == game.b || p.b == game.b;
            if (p.a && p.b && involved) {
                QCOMPARE(view->markAt(rowOf(*w, 3), int(column) + 1), ScheduleView::Mark::Strong);
                ++strong;
            }
        }
        QCOMPARE(strong, 3); // the moved game and the games its two teams already had
        QVERIFY(view->changedCount() >= 2);

        script.dialogs.saveAnswers << m_dir.filePath(u"kept.rotamond"_s);
        QVERIFY(w->leagueFiles().mnuSaveLeagueAs_Action());
        QCOMPARE(view->changedCount(), qint64(0));
        QVERIFY(!w->isWindowModified());
        // Undo back past the save marks the cells again, and the league as changed.
        w->edit().undoStack().undo();
        QVERIFY(view->changedCount() > 0);
        QVERIFY(w->isWindowModified());
        w->edit().undoStack().redo();
        QVERIFY(!w->isWindowModified());
    }
};

QTEST_MAIN(tst_EditMenu)
#include "tst_editMenu.moc"
