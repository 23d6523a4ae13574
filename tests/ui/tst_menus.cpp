/*
 * Qt Test case that drives the main window's menus the way a user would. It checks the menu bar's
 * layout, mnemonics and shortcuts, which items follow the Export button's enabled state, and the
 * dialogs behind File and League items: Export, Export Calendar, Team Sheets, Fairness Report,
 * Team Names and the League options. Each test opens a fresh frmMain through testing::openWindow
 * and reaches its widgets through MainWindowControls. It hands modal, save, print and message
 * dialogs to testing::ScriptedDialogs, whose onModal callback drives each dialog and whose lists
 * record what was asked. Settings go through the global Module1::myINI, which init points at an
 * empty settings.ini before every test and cleanup drops afterwards. Tests compare that file's raw
 * bytes with readFile.
 */
#include "output/frmCalendar.h"
#include "output/frmExport.h"
#include "platform/Date.h"
#include "prefs/iniClass.h"
#include "ui/commands/LeagueFileCommands.h"
#include "ui/frmMain.h"

#include "MainWindowControls.h"
#include "OpenWindow.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace rotamond;
using rotamond::testing::kFirstRunSettings;
using rotamond::testing::MainWindowControls;
using rotamond::testing::readFile;

class tst_Menus : public QObject
{
    Q_OBJECT

private:
    // One temporary directory serves the whole test case; it holds settings.ini and every exported
    // file, so names are reused from test to test.
    QTemporaryDir m_dir;

    // Returned as a unique_ptr, so a window is destroyed at the end of its scope; the inner braces
    // in some tests close one window before the next opens.
    static std::unique_ptr<frmMain> openWindow() { return testing::openWindow<frmMain>(); }

    // Six teams over four weeks, with the other fields as the window shows them; the later checks
    // for four CSV lines, four calendar events and four week cells depend on the four weeks.
    static void createSchedule(frmMain &w)
    {
        const MainWindowControls ui(w);
        ui.txtNumTeams->setText(QStringLiteral("6"));
        ui.txtNumWeeks->setText(QStringLiteral("4"));
        QTest::mouseClick(ui.cmdGo, Qt::LeftButton);
    }

    // A separator has empty text, so the QString() entries in the expected lists below stand for
    // separators.
    static QStringList texts(const QMenu *menu)
    {
        QStringList result;
        for (const QAction *action : menu->actions())
            result.append(action->text());
        return result;
    }

private slots:
    // Sets the default locale before any window is opened, so text the window formats through the
    // default locale does not vary with the machine running the tests.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
    }

    // Runs before each test function: removing the file first means every test starts with no
    // saved settings, and the new iniClass is installed in the global that the windows read and
    // write.
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("settings.ini")));
        Module1::myINI = std::make_unique<iniClass>(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    // Drops the settings object after each test so that none outlives it; the next init creates a
    // new one.
    void cleanup() { Module1::myINI.reset(); }

    void menuBar()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        // The window's menu bar must be the designed MenuBar1 widget, not one created on demand.
        QCOMPARE(w->menuBar(), ui.MenuBar1);
        QCOMPARE(ui.MenuBar1->actions(),
                 (QList<QAction *>{ui.mnuFile->menuAction(), ui.mnuEdit->menuAction(),
                                   ui.mnuLeague->menuAction(), ui.mnuHelpMain->menuAction()}));
        QCOMPARE(ui.mnuFile->title(), QStringLiteral("&File"));
        QCOMPARE(ui.mnuLeague->title(), QStringLiteral("&League"));
        QCOMPARE(ui.mnuHelpMain->title(), QStringLiteral("&Help"));
        QCOMPARE(texts(ui.mnuFile),
                 (QStringList{
                     QStringLiteral("&Open League..."), QStringLiteral("Open &Recent"),
                     QStringLiteral("&Save League..."), QStringLiteral("Save League &As..."),
                     QString(), QStringLiteral("Export"), QStringLiteral("Export &Calendar..."),
                     QStringLiteral("Print"), QString(), QStringLiteral("Print &Team Sheets..."),
                     QStringLiteral("Export Team S&heets..."), QString(), QStringLiteral("Quit")}));
        QCOMPARE(ui.mnuEdit->title(), QStringLiteral("Ed&it"));
        QCOMPARE(texts(ui.mnuEdit),
                 (QStringList{
                     QStringLiteral("&Undo"), QStringLiteral("&Redo"), QString(),
                     QStringLiteral("&Postpone Game..."), QStringLiteral("&Move Game to Week..."),
                     QStringLiteral("Swap &Home and Away"), QStringLiteral("&Swap Games..."),
                     QStringLiteral("&Cancel Game..."), QString(), QStringLiteral("&Lock Weeks..."),
                     QStringLiteral("R&epair Schedule")}));
        QCOMPARE(texts(ui.mnuHelpMain),
                 (QStringList{QStringLiteral("Help"), QStringLiteral("About")}));
        // Separators between the league's names and requirements, the options and the
        // report.
        QCOMPARE(texts(ui.mnuLeague),
                 (QStringList{QStringLiteral("&Team Names..."), QStringLiteral("&Requirements..."),
                              QString(), QStringLiteral("Home and &Away"),
                              QStringLiteral("&Balance Time Slots"), QString(),
                              QStringLiteral("&Fairness Report...")}));
        // Both options start unchecked because init left no League section in the settings file.
        for (QAction *option : {ui.mnuHomeAway, ui.mnuBalanceSlots}) {
            QVERIFY(option->isCheckable());
            QVERIFY(!option->isChecked());
        }
        // Team Names opens a dialog and is not a toggle.
        QVERIFY(!ui.mnuTeamNames->isCheckable());
        QCOMPARE(ui.mnuPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(ui.mnuQuit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // These roles let Qt move Quit and About into the application menu on macOS.
        QCOMPARE(ui.mnuQuit->menuRole(), QAction::QuitRole);
        QCOMPARE(ui.mnuAboutUs->menuRole(), QAction::AboutRole);
        // The menu bar does not eat into the content area the controls are laid out for.
        QCOMPARE(ui.content->size(), QSize(965, 520));
    }

    // Export and Print follow the Export button; Help, About and Quit are always there.
    void enabledStatesFollowExportButton()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        // With no schedule yet, the Export button and every item that follows it are off.
        QVERIFY(!ui.cmdApply->isEnabled());
        QVERIFY(!ui.mnuExport->isEnabled());
        QVERIFY(!ui.mnuPrint->isEnabled());
        QVERIFY(!ui.mnuFairnessReport->isEnabled());
        QVERIFY(!ui.mnuPrintTeamSheets->isEnabled());
        QVERIFY(!ui.mnuExportTeamSheets->isEnabled());
        // These items do not depend on a schedule and are on from the start.
        for (QAction *always : {ui.mnuHelp, ui.mnuAboutUs, ui.mnuQuit, ui.mnuTeamNames,
                                ui.mnuHomeAway, ui.mnuBalanceSlots})
            QVERIFY(always->isEnabled());

        createSchedule(*w);
        QVERIFY(ui.cmdApply->isEnabled());
        QVERIFY(ui.mnuExport->isEnabled());
        QVERIFY(ui.mnuPrint->isEnabled());
        QVERIFY(ui.mnuFairnessReport->isEnabled());
        QVERIFY(ui.mnuPrintTeamSheets->isEnabled());
        QVERIFY(ui.mnuExportTeamSheets->isEnabled());

        // A refused or ignored request leaves the button, and so the items, as they were.
        ui.txtNumTeams->setText(QStringLiteral("0"));
        // Zero teams makes Create Schedule refuse, and the earlier schedule's Export button stays
        // on.
        QTest::mouseClick(ui.cmdGo, Qt::LeftButton);
        QVERIFY(ui.mnuExport->isEnabled());

        // Turning the button off by hand turns the items off too, which shows that they track the
        // button itself rather than the schedule.
        ui.cmdApply->setEnabled(false);
        QVERIFY(!ui.mnuExport->isEnabled());
        QVERIFY(!ui.mnuPrint->isEnabled());
        QVERIFY(!ui.mnuFairnessReport->isEnabled());
        QVERIFY(!ui.mnuExportTeamSheets->isEnabled());
    }

    // File > Export Calendar...: only for a dated schedule; the window proposes the
    // interval as the game length, then remembers the one used; Enter exports, Escape
    // cancels; the save dialog proposes the team's file in the last export folder.
    void exportCalendar()
    {
        const QString ini = Module1::myINI->iniFileName();
        testing::ScriptedDialogs dialogs;
        auto w = openWindow();
        const MainWindowControls ui(*w);
        // The interval typed here is what the calendar window later proposes as the game length,
        // 30 minutes.
        ui.txtInterval->setText(QStringLiteral("30"));
        // A first schedule without a first week has no dates, so Export is on but Export Calendar
        // stays off.
        createSchedule(*w);
        QVERIFY(ui.mnuExport->isEnabled());
        QVERIFY(!ui.mnuExportCalendar->isEnabled());
        // With a first week set and the schedule created again, the dates exist and the calendar
        // item turns on.
        ui.txtFirstWeek->setText(Date(2026, 3, 23).ShortDate());
        createSchedule(*w);
        QVERIFY(ui.mnuExportCalendar->isEnabled());

        // Each opening of the calendar window appends the game length it proposed, so the list
        // shows the proposal changing between the two runs.
        QList<qint64> proposed;
        bool listWaited = false;
        // Any dialog other than the calendar window is left alone with result 0. The first call
        // picks one team, types 50 and presses Return to accept; every later call presses Escape
        // to cancel.
        dialogs.onModal = [&proposed, &listWaited](QDialog *dialog) {
            auto *window = qobject_cast<frmCalendar *>(dialog);
            if (!window)
                return 0;
            proposed.append(window->spnGameLength->value());
            if (proposed.size() > 1) {
                QTest::keyClick(window->spnGameLength, Qt::Key_Escape);
                return dialog->result();
            }
            listWaited = !window->cboTeam->isEnabled(); // until One team is chosen
            QTest::mouseClick(window->optOneTeam, Qt::LeftButton);
            // Index 1 is the second team, which is why the proposed file name ends in "/2.ics".
            window->cboTeam->setCurrentIndex(1);
            window->spnGameLength->selectAll();
            QTest::keyClicks(window->spnGameLength, QStringLiteral("50"));
            QTest::keyClick(window->spnGameLength, Qt::Key_Return);
            return dialog->result();
        };
        const QString path = m_dir.filePath(QStringLiteral("team2.ics"));
        // The scripted save dialog answers with this path instead of asking.
        dialogs.saveAnswers = {path};
        ui.mnuExportCalendar->trigger();
        QCOMPARE(dialogs.modalTitles, QStringList{QStringLiteral("Export Calendar")});
        QCOMPARE(proposed, QList<qint64>{30});
        QVERIFY(listWaited);
        QCOMPARE(dialogs.saveRequests.size(), 1);
        QVERIFY2(dialogs.saveRequests[0].proposedName.endsWith(u"/2.ics"),
                 qPrintable(dialogs.saveRequests[0].proposedName));
        QCOMPARE(dialogs.saveRequests[0].filter, QStringLiteral("iCalendar (*.ics)"));
        const QByteArray calendar = readFile(path);
        QCOMPARE(calendar.count("BEGIN:VEVENT"), 4); // team 2's games in 4 weeks
        // Each event carries the 50 minutes typed in the window, not the 30 it proposed, with
        // iCalendar's CRLF line ends.
        QCOMPARE(calendar.count("DURATION:PT50M\r\n"), 4);
        // The settings file ends with the length just used and the folder of this export; iniClass
        // separates lines with a bare carriage return.
        QVERIFY(readFile(ini).endsWith(
            "[Calendar]\rGameLength=50\r[ExportFolder]\rPath=" + m_dir.path().toUtf8() + '\r'));

        // Escape: the length used last is proposed, nothing more is asked or written.
        const QByteArray settings = readFile(ini);
        // The second opening proposes 50, the length remembered from the first run, and Escape
        // ends it before any save dialog.
        ui.mnuExportCalendar->trigger();
        QCOMPARE(proposed, (QList<qint64>{30, 50}));
        QCOMPARE(dialogs.saveRequests.size(), 1);
        // A cancelled export leaves the settings file byte for byte as it was.
        QCOMPARE(readFile(ini), settings);
    }

    // The menu bar's mnemonics are distinct, and so are those of each menu; the
    // window's buttons keep theirs.
    void mnemonics()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        // Takes the letter after the first '&', in upper case, and skips items without one;
        // "Ed&it" gives "I", and separators give nothing.
        const auto mnemonicsOf = [](const QList<QAction *> &actions) {
            QStringList letters;
            for (const QAction *action : actions) {
                const qsizetype at = action->text().indexOf(u'&');
                if (at >= 0)
                    letters.append(action->text().mid(at + 1, 1).toUpper());
            }
            return letters;
        };
        const QStringList bar = mnemonicsOf(ui.MenuBar1->actions());
        // Alt+E is the Export button's.
        QCOMPARE(bar, (QStringList{QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("L"),
                                   QStringLiteral("H")}));
        const QStringList edit = mnemonicsOf(ui.mnuEdit->actions());
        // A set drops duplicates, so equal sizes mean that no two Edit items share a letter.
        QCOMPARE(QSet<QString>(edit.cbegin(), edit.cend()).size(), edit.size());
        const QStringList league = mnemonicsOf(ui.mnuLeague->actions());
        // Five of the seven League entries have mnemonics, T, R, A, B and F; the two separators
        // have none.
        QCOMPARE(league.size(), 5);
        QCOMPARE(QSet<QString>(league.cbegin(), league.cend()).size(), league.size());
        // No push button's mnemonic may equal a menu bar letter, or Alt with that letter would be
        // ambiguous.
        for (const QPushButton *button : w->findChildren<QPushButton *>()) {
            const qsizetype at = button->text().indexOf(u'&');
            if (at >= 0)
                QVERIFY(!bar.contains(button->text().mid(at + 1, 1).toUpper()));
        }
    }

    // An option is saved as soon as it is turned on or off, comes back on the next
    // start, and reaches the next schedule; untouched, it writes nothing.
    void leagueOptions()
    {
        const QString ini = Module1::myINI->iniFileName();
        testing::ScriptedDialogs dialogs;
        {
            auto w = openWindow();
            // Opened and closed untouched, the window writes exactly the first-run settings and no
            // League section.
            QVERIFY(w->close());
        }
        QCOMPARE(readFile(ini), kFirstRunSettings);
        {
            auto w = openWindow();
            const MainWindowControls ui(*w);
            // Toggling an option writes the League section at once, with both keys and HomeAway
            // still 0.
            ui.mnuBalanceSlots->trigger();
            QCOMPARE(readFile(ini), kFirstRunSettings + "[League]\rHomeAway=0\rBalanceSlots=1\r");
            ui.mnuHomeAway->trigger();
            createSchedule(*w);
            // Both options are on, so both members of the schedule's options are true.
            QCOMPARE(w->grid().league().options, (LeagueOptions{true, true}));
            ui.mnuBalanceSlots->trigger();
            // New options and a schedule, in no league file: asked about first.
            dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
            QVERIFY(w->close());
            QCOMPARE(dialogs.saveQuestions.size(), 1);
        }
        // On close the fields are saved too, so Weeks becomes the 4 that createSchedule typed, and
        // the League section keeps the last state: Home and Away on, Balance Time Slots off.
        QCOMPARE(readFile(ini), QByteArray(kFirstRunSettings).replace("Weeks=6", "Weeks=4")
                                    + "[League]\rHomeAway=1\rBalanceSlots=0\r");
        auto w = openWindow();
        const MainWindowControls ui(*w);
        QVERIFY(ui.mnuHomeAway->isChecked());
        QVERIFY(!ui.mnuBalanceSlots->isChecked());
        createSchedule(*w);
        // With Home and Away on and Balance Time Slots off this gives {false, true}, so the first
        // member follows Balance Time Slots and the second follows Home and Away.
        QCOMPARE(w->grid().league().options, (LeagueOptions{false, true}));
    }

    // League > Team Names: OK keeps and saves the list and makes its length the number
    // of teams; Cancel changes nothing; an empty list clears the names.
    void teamNames()
    {
        const QString ini = Module1::myINI->iniFileName();
        testing::ScriptedDialogs dialogs;
        QString shown;
        QString typed;
        bool ok = true;
        // Records the list the dialog showed, replaces it with the typed text, then clicks OK or
        // Cancel depending on ok; any other dialog is left with result 0.
        dialogs.onModal = [&](QDialog *dialog) {
            auto *list = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtNames"));
            if (!list)
                return 0;
            shown = list->toPlainText();
            list->setPlainText(typed);
            dialog
                ->findChild<QPushButton *>(ok ? QStringLiteral("cmdOK")
                                              : QStringLiteral("cmdCancel"))
                ->click();
            return dialog->result();
        };
        {
            auto w = openWindow();
            const MainWindowControls ui(*w);
            // A blank line inside the list, spaces around a name, markup in a name and blank lines
            // at the end test how the list is cleaned.
            typed = QStringLiteral("Lions\n\n <b>Tigers</b> \nBears\n\n");
            ui.mnuTeamNames->trigger();
            QCOMPARE(dialogs.modalTitles, QStringList{QStringLiteral("Team Names")});
            QCOMPARE(shown, QString());
            // The inner blank line stays as a team without a name, and the trailing blank lines
            // are dropped, so Lions, the blank line, Tigers and Bears make four teams.
            QCOMPARE(ui.txtNumTeams->text(), QStringLiteral("4"));
            // Names are saved at once, numbered from 1, with the unnamed team as an empty value
            // and the markup kept as plain text.
            QCOMPARE(readFile(ini), QByteArray("[Teams]\r1=Lions\r2=\r3=<b>Tigers</b>\r4=Bears\r"));

            ui.txtNumWeeks->setText(QStringLiteral("2"));
            ui.cmdGo->click();
            QCOMPARE(w->grid().league().names.lines(),
                     (QStringList{QStringLiteral("Lions"), QString(),
                                  QStringLiteral("<b>Tigers</b>"), QStringLiteral("Bears")}));

            ok = false;
            typed = QStringLiteral("Other");
            ui.txtNumTeams->setText(QStringLiteral("7"));
            ui.mnuTeamNames->trigger();
            // The dialog shows the kept list with the surrounding spaces trimmed; Cancel then
            // leaves the seven typed teams and the four names alone.
            QCOMPARE(shown, QStringLiteral("Lions\n\n<b>Tigers</b>\nBears"));
            QCOMPARE(ui.txtNumTeams->text(), QStringLiteral("7"));
            QCOMPARE(w->teamNames().size(), 4);
            // New names and a schedule in no league file make closing ask once; Discard lets it
            // close.
            dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
            QVERIFY(w->close());
            QCOMPARE(dialogs.saveQuestions.size(), 1);
        }
        const QByteArray withNames = readFile(ini);
        // The Teams section is written before the Settings section that closing adds.
        QVERIFY(withNames.startsWith("[Teams]\r1=Lions\r2=\r3=<b>Tigers</b>\r4=Bears\r[Settings]"));

        auto w = openWindow();
        const MainWindowControls ui(*w);
        // Four names are kept, but the empty second one does not count as named.
        QCOMPARE(w->teamNames().namedCount(), 3);
        ok = true;
        // A list of only blank lines clears every name, removes the Teams section, and leaves the
        // number of teams at 7 rather than setting it to zero.
        typed = QStringLiteral("\n  \n");
        ui.mnuTeamNames->trigger();
        QCOMPARE(shown, QStringLiteral("Lions\n\n<b>Tigers</b>\nBears"));
        QVERIFY(w->teamNames().isEmpty());
        QCOMPARE(ui.txtNumTeams->text(), QStringLiteral("7"));
        QVERIFY(!readFile(ini).contains("[Teams]"));
    }

    // A name is a label: with the same number of teams, OK relabels the schedule on
    // screen (the same games, the selected row kept) and marks the league changed, and
    // the exports read the new names. A list of another length leaves the schedule as it
    // is, for Create Schedule.
    void renameRelabelsTheSchedule()
    {
        testing::ScriptedDialogs dialogs;
        QString typed;
        dialogs.onModal = [&](QDialog *dialog) {
            auto *list = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtNames"));
            if (!list)
                return 0;
            list->setPlainText(typed);
            dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return dialog->result();
        };
        auto w = openWindow();
        const MainWindowControls ui(*w);
        typed = QStringLiteral("Lions\nTigers\nBears\nWolves");
        ui.mnuTeamNames->trigger();
        ui.txtNumWeeks->setText(QStringLiteral("6"));
        ui.ChkRows->setChecked(true);
        ui.cmdGo->click();
        // The same grid reference is read after each rename, so the test sees the window's grid
        // change in place.
        const ScheduleGrid &grid = w->grid();
        QList<QStringList> renamed;
        // Builds the expected labels by renaming whole team names only: "Lions - Bears" becomes
        // "Lions FC - Bears", and the anchored pattern leaves any longer name that contains Lions
        // unchanged.
        for (qint64 row = 0; row < grid.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid.ColumnCount(); ++column) {
                QStringList teams = grid.Cell(row, column).split(QStringLiteral(" - "));
                teams.replaceInStrings(QRegularExpression(QStringLiteral("^Lions$")),
                                       QStringLiteral("Lions FC"));
                cells.append(teams.join(QStringLiteral(" - ")));
            }
            renamed.append(cells);
        }
        const QString league = m_dir.filePath(QStringLiteral("relabel.rotamond"));
        // Saving to a league file clears the modified mark, so the mark checked after the rename
        // comes from the rename alone.
        dialogs.saveAnswers = {league};
        QVERIFY(w->leagueFiles().mnuSaveLeague_Action());
        // A selected row shows whether relabelling keeps the user's place in the grid.
        ui.SSDBGrid1->selectRow(2);

        typed = QStringLiteral("Lions FC\nTigers\nBears\nWolves");
        ui.mnuTeamNames->trigger();
        for (qint64 row = 0; row < grid.RowCount(); ++row) {
            for (int column = 0; column < grid.ColumnCount(); ++column)
                QCOMPARE(grid.Cell(row, column), renamed.at(row).at(column));
        }
        // The view's model shows the new label as well as the grid.
        QCOMPARE(ui.SSDBGrid1->model()->data(ui.SSDBGrid1->model()->index(0, 0)).toString(),
                 renamed.at(0).at(0));
        QCOMPARE(ui.SSDBGrid1->selectionModel()->selectedRows().value(0).row(), 2);
        QVERIFY(w->isWindowModified());
        const QString html = m_dir.filePath(QStringLiteral("relabel.html"));
        dialogs.saveAnswers = {html};
        w->ExportHTML();
        QVERIFY(readFile(html).contains("Lions FC - "));

        // Six names against a four-team schedule: only the Teams field takes the new count, and
        // the schedule keeps its four teams and old labels until it is created again.
        typed = QStringLiteral("A\nB\nC\nD\nE\nF");
        ui.mnuTeamNames->trigger();
        QCOMPARE(ui.txtNumTeams->text(), QStringLiteral("6"));
        QCOMPARE(grid.league().teams, 4);
        QCOMPARE(grid.Cell(0, 0), renamed.at(0).at(0));
    }

    // File > Export presses the Export button: the same window, the same file.
    void exportFromMenu()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        createSchedule(*w);
        const QString target = m_dir.filePath(QStringLiteral("menu.csv"));
        testing::ScriptedDialogs dialogs;
        dialogs.saveAnswers = {target};
        // Picks the first export format and presses Return; any other dialog is left with result
        // 0.
        dialogs.onModal = [](QDialog *dialog) {
            auto *form = qobject_cast<frmExport *>(dialog);
            if (!form)
                return 0;
            form->PopupMenu1->setCurrentIndex(0);
            QTest::keyClick(form->PopupMenu1, Qt::Key_Return);
            return form->result();
        };

        ui.mnuExport->trigger();
        // QTRY_COMPARE keeps processing events until the export window has been shown, in case it
        // opens after the trigger returns.
        QTRY_COMPARE(dialogs.modalTitles, QStringList{QStringLiteral("Export Options")});

        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting on '\n' leaves an empty piece after the last ended line, hence four weeks plus
        // one.
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 4 + 1); // four weeks, each line ended
        QCOMPARE(lines.at(0).count(','), 2);
        // After the export, exactly one row is selected, the grid's last index.
        const QModelIndexList selected = ui.SSDBGrid1->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), w->grid().LastIndex());
    }

    // File > Export Team Sheets: the team window takes a typed number (a team the
    // league lacks is said, and the window stays), then the save dialog proposes
    // "Team Sheets.html" and the file holds that team's sheet. File > Print Team Sheets
    // with all teams offers a page per team.
    void teamSheetsFromMenu()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        createSchedule(*w);
        const QString target = m_dir.filePath(QStringLiteral("sheets.html"));
        testing::ScriptedDialogs dialogs;
        dialogs.saveAnswers = {target};
        // Team 9 is not among the six, so the first entry is refused and the second, 3, is
        // accepted.
        QStringList typed = {QStringLiteral("9"), QStringLiteral("3")};
        dialogs.onModal = [&](QDialog *dialog) {
            auto *team = dialog->findChild<QComboBox *>(QStringLiteral("cboTeam"));
            if (!team)
                return 0;
            // Types the next entry until the dialog is accepted or hidden: after "9" a message is
            // shown and the window stays open, so the loop goes on and types "3".
            while (!typed.isEmpty() && dialog->result() == 0 && !dialog->isHidden()) {
                team->lineEdit()->selectAll();
                QTest::keyClicks(team->lineEdit(), typed.takeFirst());
                QTest::keyClick(team->lineEdit(), Qt::Key_Return);
            }
            return dialog->result();
        };

        ui.mnuExportTeamSheets->trigger();
        QCOMPARE(dialogs.modalTitles, QStringList{QStringLiteral("Export Team Sheets")});
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().contains(u"no team \"9\""));
        QCOMPARE(dialogs.saveRequests.size(), 1);
        QVERIFY(dialogs.saveRequests.first().proposedName.endsWith(u"/Team Sheets.html"));
        QCOMPARE(dialogs.saveRequests.first().filter, QStringLiteral("HTML (*.html)"));
        const QByteArray html = readFile(target);
        // Only the chosen team's sheet is written, with one cell for each of the four weeks.
        QCOMPARE(html.count("<section>"), 1);
        QVERIFY(html.contains("<h1>Team 3</h1>"));
        QCOMPARE(html.count("<td class=\"week\">"), 4);

        // All teams, the default; the print dialog is cancelled.
        dialogs.printAnswer = false;
        // Return on the untouched box accepts the default, all teams.
        dialogs.onModal = [](QDialog *dialog) {
            auto *team = dialog->findChild<QComboBox *>(QStringLiteral("cboTeam"));
            if (!team)
                return 0;
            QTest::keyClick(team->lineEdit(), Qt::Key_Return);
            return dialog->result();
        };
        ui.mnuPrintTeamSheets->trigger();
        QCOMPARE(dialogs.modalTitles.last(), QStringLiteral("Print Team Sheets"));
        // The print dialog offers six pages, one for each team.
        QCOMPARE(dialogs.printDialogPageCounts, QList<int>{6});
    }

    // The report item shows the report of the schedule on screen.
    void fairnessReportFromMenu()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        createSchedule(*w);
        testing::ScriptedDialogs dialogs;
        QString summary;
        // Gathers the text of every label in the report window and returns 0, so the report closes
        // without any answer.
        dialogs.onModal = [&](QDialog *dialog) {
            const auto labels = dialog->findChildren<QLabel *>();
            for (const QLabel *label : labels)
                summary += label->text();
            return 0;
        };

        ui.mnuFairnessReport->trigger();
        QCOMPARE(dialogs.modalTitles, QStringList{QStringLiteral("Fairness Report")});
        QVERIFY2(summary.contains(QStringLiteral("Breaks")), qPrintable(summary));
    }

    void printShortcut()
    {
        auto w = openWindow();
        testing::ScriptedDialogs dialogs;
        // Cancelling the page setup means the print dialog should never open.
        dialogs.pageSetupAnswer = false;

        // Before a schedule exists Print is off, so Ctrl+P shows no page setup.
        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogs.pageSetups, 0);

        createSchedule(*w);
        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogs.pageSetups, 1);
        // The cancelled page setup stops printing before the print dialog.
        QCOMPARE(dialogs.printDialogs, 0);
    }

    void helpAndAboutBeforeAnySchedule()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        testing::ScriptedDialogs dialogs;
        ui.mnuHelp->trigger();
        ui.mnuAboutUs->trigger();
        // Both windows open with no schedule and without an error message.
        QCOMPARE(dialogs.modalTitles,
                 (QStringList{QStringLiteral("Help"), QStringLiteral("About Rotamond")}));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Quit closes the window the usual way, so its fields are saved.
    void quitSavesTheFields()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        ui.txtNumTeams->setText(QStringLiteral("14"));
        // Ctrl+Q is the Quit shortcut; QTRY_VERIFY waits while events run until the window has
        // closed.
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!w->isVisible());
        QString teams;
        // The teams field typed before quitting was written to the Settings section when the
        // window closed.
        Module1::myINI->GetPreference(QStringLiteral("Settings"), QStringLiteral("Teams"), teams);
        QCOMPARE(teams, QStringLiteral("14"));
    }
};

QTEST_MAIN(tst_Menus)
#include "tst_menus.moc"
