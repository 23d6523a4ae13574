// League files through the main window: saved, closed and opened again with the same
// grid, the title that names the file, the question before unsaved changes are lost,
// Open Recent, a broken file that changes nothing, and Cancel while a league is saved or
// opened.
#include "league/LeagueFile.h"
#include "platform/Date.h"
#include "prefs/RecentLeaguesSetting.h"
#include "prefs/iniClass.h"
#include "ui/frmMain.h"

#include "GridTexts.h"
#include "MainWindowControls.h"
#include "OpenWindow.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace rotamond;
using rotamond::testing::cells;
using rotamond::testing::MainWindowControls;
using rotamond::testing::readFile;
using rotamond::testing::ScriptedDialogs;
using rotamond::testing::writeFile;

namespace {

QList<QStringList> gridTexts(frmMain &w)
{
    QList<QStringList> rows;
    for (qint64 row = 0; row < w.grid().RowCount(); ++row)
        rows.append(cells(w.grid(), row));
    return rows;
}

QAction *action(const QMenu *menu, const QString &name)
{
    for (QAction *a : menu->actions()) {
        if (a->objectName() == name)
            return a;
    }
    qFatal("no menu item %s", qPrintable(name));
}

} // namespace

class tst_frmMainLeague : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static std::unique_ptr<frmMain> openWindow() { return testing::openWindow<frmMain>(); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A dated, shuffled, named league with home and away, its schedule created.
    static void makeLeague(frmMain &w)
    {
        const MainWindowControls ui(w);
        ui.txtNumTeams->setText(u"7"_s);
        ui.txtNumWeeks->setText(u"15"_s);
        ui.chkShuffle->setChecked(true);
        ui.ChkRows->setChecked(true);
        ui.chkWeeks->setChecked(true);
        ui.txtFirstWeek->setText(Date(2026, 3, 2).ShortDate());
        ui.ssdbgrid2->addItem(Date(2026, 3, 16).ShortDate());
        ui.txtInterval->setText(u"45"_s);
        ui.mnuHomeAway->trigger();
        QTest::mouseClick(ui.cmdGo, Qt::LeftButton);
        QVERIFY(ui.cmdApply->isEnabled());
    }

    QStringList recentFiles() const
    {
        RecentLeaguesSetting recent;
        recent.load(*Module1::myINI);
        return recent.files;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        QFile::remove(path(u"settings.ini"_s));
        Module1::myINI = std::make_unique<iniClass>(path(u"settings.ini"_s));
    }

    void cleanup() { Module1::myINI.reset(); }

    void menu()
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        QStringList texts;
        for (const QAction *a : ui.mnuFile->actions())
            texts.append(a->text());
        QCOMPARE(texts.mid(0, 5),
                 (QStringList{u"&Open League..."_s, u"Open &Recent"_s, u"&Save League..."_s,
                              u"Save League &As..."_s, QString()}));
        QCOMPARE(action(ui.mnuFile, u"mnuSaveLeague"_s)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(action(ui.mnuFile, u"mnuOpenLeague"_s)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_O));
        // Nothing saved or opened yet: nothing to list.
        QVERIFY(!ui.mnuFile->actions().at(1)->isEnabled());
        QCOMPARE(w->windowTitle(), u"Create A Schedule"_s);
    }

    // The whole road: saved, the window closed, a new one opens the file and shows the
    // same grid, fields and options, and exports the same bytes.
    void saveCloseAndOpen()
    {
        ScriptedDialogs dialogs;
        const QString league = path(u"spring.rotamond"_s);
        QFile::remove(league);
        QList<QStringList> shown;
        QByteArray exported;
        {
            auto w = openWindow();
            makeLeague(*w);
            dialogs.saveAnswers = {league};
            QVERIFY(w->mnuSaveLeague_Action());
            QCOMPARE(dialogs.saveRequests.last().filter, LeagueFile::kNameFilter);
            QCOMPARE(w->windowTitle(), u"Create A Schedule - spring.rotamond[*]"_s);
            QVERIFY(!w->isWindowModified());
            QCOMPARE(recentFiles(), QStringList{league});
            shown = gridTexts(*w);
            dialogs.saveAnswers = {path(u"before.html"_s)};
            w->ExportHTML();
            exported = readFile(path(u"before.html"_s));
            w->close();
            QVERIFY(dialogs.saveQuestions.isEmpty());
        }

        auto w = openWindow();
        const MainWindowControls ui(*w);
        QVERIFY(!ui.cmdApply->isEnabled());
        QVERIFY(w->openLeague(league));
        QCOMPARE(gridTexts(*w), shown);
        QCOMPARE(w->windowTitle(), u"Create A Schedule - spring.rotamond[*]"_s);
        QVERIFY(!w->isWindowModified());
        QCOMPARE(ui.txtNumTeams->text(), u"7"_s);
        QCOMPARE(ui.txtNumWeeks->text(), u"15"_s);
        QVERIFY(ui.chkShuffle->isChecked() && ui.ChkRows->isChecked() && ui.chkWeeks->isChecked());
        QCOMPARE(ui.txtFirstWeek->text(), u"3/2/2026"_s);
        QCOMPARE(w->offDates(), QStringList{u"3/16/2026"_s});
        QVERIFY(ui.Frame1->isEnabled());
        QCOMPARE(ui.txtInterval->text(), u"45"_s);
        QVERIFY(ui.mnuHomeAway->isChecked());
        QVERIFY(!ui.mnuBalanceSlots->isChecked());
        QVERIFY(ui.cmdApply->isEnabled());
        QVERIFY(ui.mnuExport->isEnabled());
        QVERIFY(ui.mnuFairnessReport->isEnabled());
        dialogs.saveAnswers = {path(u"after.html"_s)};
        w->ExportHTML();
        QCOMPARE(readFile(path(u"after.html"_s)), exported);
    }

    // Unsaved changes to a league from a file are asked about; Cancel keeps the
    // window, Discard closes it, Save writes the file first.
    void unsavedChanges()
    {
        ScriptedDialogs dialogs;
        const QString league = path(u"ask.rotamond"_s);
        {
            auto w = openWindow();
            makeLeague(*w);
            dialogs.saveAnswers = {league};
            QVERIFY(w->mnuSaveLeague_Action());
        }
        auto w = openWindow();
        const MainWindowControls ui(*w);
        QVERIFY(w->openLeague(league));
        ui.txtNumWeeks->setText(u"20"_s);
        QVERIFY(w->isWindowModified());

        dialogs.saveChoices = {Dialogs::SaveChoice::Cancel};
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(dialogs.saveQuestions,
                 QStringList{u"Do you want to save the changes to the league \"ask.rotamond\"?"_s});

        // Opening another league asks too; Cancel keeps this one.
        QVERIFY(!w->openLeague(league));
        QCOMPARE(ui.txtNumWeeks->text(), u"20"_s);

        dialogs.saveChoices = {Dialogs::SaveChoice::Save};
        QVERIFY(w->close());
        LeagueDocument document;
        ScheduleGrid grid;
        bool hasSchedule = false;
        QVERIFY(LeagueFile::read(league, document, grid, hasSchedule).ok());
        QCOMPARE(document.weeks, u"20"_s);

        auto again = openWindow();
        QVERIFY(again->openLeague(league));
        MainWindowControls(*again).txtNumWeeks->setText(u"3"_s);
        dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
        QVERIFY(again->close());
        QVERIFY(LeagueFile::read(league, document, grid, hasSchedule).ok());
        QCOMPARE(document.weeks, u"20"_s);

        // A window without a league file closes as it always did.
        auto plain = openWindow();
        MainWindowControls(*plain).txtNumTeams->setText(u"9"_s);
        const qsizetype asked = dialogs.saveQuestions.size();
        QVERIFY(plain->close());
        QCOMPARE(dialogs.saveQuestions.size(), asked);
    }

    // Without a league file, work that exists in no file is asked about before it is
    // lost, and the title marks it: a new schedule, new team names, a League option.
    // Quit, closing and opening a league ask; Cancel keeps the window and writes
    // nothing; Save asks where, saves, and goes on. The fields alone are the settings'.
    void unsavedWorkWithoutAFile_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("question");
        const QString setup = u"Do you want to save the league with its new team names and "
                              "options?"_s;
        QTest::newRow("a schedule") << u"schedule"_s
                                    << u"Do you want to save the league with the schedule you "
                                       "created? The schedule is not saved in any file yet."_s;
        QTest::newRow("team names") << u"names"_s << setup;
        QTest::newRow("an option") << u"option"_s << setup;
    }
    void unsavedWorkWithoutAFile()
    {
        QFETCH(QString, work);
        QFETCH(QString, question);
        ScriptedDialogs dialogs;
        dialogs.onModal = [](QDialog *dialog) {
            auto *list = dialog->findChild<QPlainTextEdit *>(u"txtNames"_s);
            if (!list)
                return 0;
            list->setPlainText(u"Lions\nTigers\nBears\nWolves\nHawks\nEagles"_s);
            dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
            return dialog->result();
        };
        const QString settings = path(u"settings.ini"_s);
        auto w = openWindow();
        const MainWindowControls ui(*w);
        ui.txtNumWeeks->setText(u"3"_s);
        QVERIFY(!w->isWindowModified());
        if (work == u"schedule")
            ui.cmdGo->click();
        else if (work == u"names")
            ui.mnuTeamNames->trigger();
        else
            ui.mnuBalanceSlots->trigger();
        QVERIFY(w->isWindowModified());
        QCOMPARE(w->windowTitle(), u"Create A Schedule[*]"_s);

        const QByteArray before = readFile(settings);
        ui.mnuQuit->trigger();
        QTRY_COMPARE(dialogs.saveQuestions, QStringList{question});
        QVERIFY(w->isVisible());
        QVERIFY(!w->close());
        QVERIFY(!w->openLeague(path(u"elsewhere.rotamond"_s)));
        QCOMPARE(dialogs.saveQuestions.size(), 3);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(readFile(settings), before);

        const QString league = path(u"kept.rotamond"_s);
        QFile::remove(league);
        dialogs.saveChoices = {Dialogs::SaveChoice::Save};
        dialogs.saveAnswers = {league};
        QVERIFY(w->close());
        QVERIFY(QFile::exists(league));
        QVERIFY(readFile(settings).contains("\rWeeks=3\r"));
    }

    // An export holds the schedule: once written, the schedule is asked about no more
    // (a cancelled export holds nothing). New names or options are in no export.
    void exportHoldsTheSchedule()
    {
        ScriptedDialogs dialogs;
        auto w = openWindow();
        const MainWindowControls ui(*w);
        ui.cmdGo->click();
        w->ExportHTML(); // no file chosen
        QVERIFY(w->isWindowModified());
        dialogs.saveAnswers = {path(u"held.html"_s)};
        w->ExportHTML();
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->windowTitle(), u"Create A Schedule"_s);

        ui.mnuHomeAway->trigger();
        dialogs.saveAnswers = {path(u"held.csv"_s)};
        w->fsubExport(0);
        QVERIFY(w->isWindowModified());
        dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
        QVERIFY(w->close());
        QCOMPARE(dialogs.saveQuestions.size(), 1);
    }

    // A broken file gets its message and leaves the window as it was.
    void brokenFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a league")
            << QByteArray("Teams,Weeks\n") << u"This file is not a Rotamond league."_s;
        QTest::newRow("newer") << QByteArray(R"({"format": "rotamond-league", "version": 9})")
                               << u"This league was saved by a newer version of Rotamond and "
                                  "cannot be opened here."_s;
        QTest::newRow("damaged") << QByteArray(R"({"format": "rotamond-league", "version": 1})")
                                 << u"This league file is damaged."_s;
        // Read, a named pipe would hold the window until something wrote to it.
        QTest::newRow("named pipe")
            << QByteArray("<fifo>") << u"This file is not a Rotamond league."_s;
    }

    void brokenFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        const QString broken = path(u"broken.rotamond"_s);
        QFile::remove(broken);
        if (bytes == "<fifo>")
            QVERIFY(::mkfifo(QFile::encodeName(broken).constData(), 0600) == 0);
        else
            writeFile(broken, bytes);

        auto w = openWindow();
        const MainWindowControls ui(*w);
        makeLeague(*w);
        const QList<QStringList> shown = gridTexts(*w);
        dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
        QVERIFY(!w->openLeague(broken));
        QCOMPARE(dialogs.messages, QStringList{message});
        QCOMPARE(dialogs.warnings, QStringList{message});
        QVERIFY(dialogs.messageDetails.first().startsWith(broken + u'\n'));
        QCOMPARE(gridTexts(*w), shown);
        QCOMPARE(ui.txtNumTeams->text(), u"7"_s);
        // Still the work of before, in no file.
        QCOMPARE(w->windowTitle(), u"Create A Schedule[*]"_s);
        QVERIFY(w->isWindowModified());
        QVERIFY(ui.cmdApply->isEnabled());
        QVERIFY(recentFiles().isEmpty());
    }

    // Newest first; a file that is gone is reported and leaves the list.
    void openRecent()
    {
        ScriptedDialogs dialogs;
        const QString first = path(u"first.rotamond"_s);
        const QString second = path(u"second & more.rotamond"_s);
        auto w = openWindow();
        const MainWindowControls ui(*w);
        makeLeague(*w);
        dialogs.saveAnswers = {first};
        QVERIFY(w->mnuSaveLeagueAs_Action());
        ui.txtNumTeams->setText(u"4"_s);
        dialogs.saveAnswers = {second};
        QVERIFY(w->mnuSaveLeagueAs_Action());
        QCOMPARE(recentFiles(), (QStringList{second, first}));

        emit ui.mnuFile->aboutToShow();
        QMenu *recent = ui.mnuFile->actions().at(1)->menu();
        QVERIFY(recent->menuAction()->isEnabled());
        // "&" would be a mnemonic: the menu shows it doubled.
        QCOMPARE(recent->actions().at(0)->text(), u"&1 "_s + path(u"second && more.rotamond"_s));
        recent->actions().at(1)->trigger();
        QCOMPARE(w->leaguePath(), first);
        QCOMPARE(ui.txtNumTeams->text(), u"7"_s);
        QCOMPARE(recentFiles(), (QStringList{first, path(u"second & more.rotamond"_s)}));

        QVERIFY(QFile::remove(first));
        emit ui.mnuFile->aboutToShow();
        recent->actions().at(0)->trigger();
        QCOMPARE(dialogs.messages, QStringList{u"The league file could not be opened."_s});
        QCOMPARE(recentFiles(), QStringList{path(u"second & more.rotamond"_s)});
        QCOMPARE(w->leaguePath(), first);
    }

    // Saving and opening show their progress once they run long. Cancel there leaves the
    // file that stood there byte for byte, or the window as it was, and says nothing;
    // left to run, both work as they always did.
    void cancelledSaveAndOpen()
    {
        ScriptedDialogs dialogs;
        const QString league = path(u"cancel.rotamond"_s);
        QFile::remove(league);
        auto w = openWindow();
        const MainWindowControls ui(*w);
        makeLeague(*w);
        const QList<QStringList> seven = gridTexts(*w);
        dialogs.saveAnswers = {league};
        QVERIFY(w->mnuSaveLeague_Action());
        QVERIFY(dialogs.progressLabels.isEmpty()); // quick work shows no dialog
        const QByteArray saved = readFile(league);

        ui.txtNumTeams->setText(u"9"_s);
        QTest::mouseClick(ui.cmdGo, Qt::LeftButton);
        const QList<QStringList> nine = gridTexts(*w);
        QVERIFY(nine != seven);
        QVERIFY(w->isWindowModified());

        dialogs.progressDelayMs = 0;
        bool cancel = true;
        QStringList titles;
        dialogs.onProgress = [&](QProgressDialog *progress) {
            QCOMPARE(progress->windowModality(), Qt::WindowModal);
            QCOMPARE(progress->parentWidget(), w.get());
            titles << progress->windowTitle();
            // The label names the file, which is never taken for markup.
            QCOMPARE(progress->findChild<QLabel *>()->textFormat(), Qt::PlainText);
            if (cancel)
                progress->findChild<QPushButton *>()->click();
        };
        QVERIFY(!w->mnuSaveLeague_Action());
        QCOMPARE(readFile(league), saved);
        QCOMPARE(QDir(m_dir.path()).entryList({u"cancel*"_s}, QDir::Files | QDir::Hidden),
                 QStringList{u"cancel.rotamond"_s});
        QVERIFY(w->isWindowModified());

        dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
        QVERIFY(!w->openLeague(league));
        QCOMPARE(gridTexts(*w), nine);
        QCOMPARE(ui.txtNumTeams->text(), u"9"_s);
        QCOMPARE(w->windowTitle(), u"Create A Schedule - cancel.rotamond[*]"_s);
        QVERIFY(w->isWindowModified());
        QCOMPARE(dialogs.messages, QStringList());
        QCOMPARE(titles, (QStringList{u"Save League"_s, u"Open League"_s}));
        QCOMPARE(dialogs.progressLabels, (QStringList{u"Saving the league to cancel.rotamond..."_s,
                                                      u"Opening the league cancel.rotamond..."_s}));

        // Left to run, the save writes the nine teams and the open of the old bytes shows
        // the seven again.
        cancel = false;
        QVERIFY(w->mnuSaveLeague_Action());
        QVERIFY(!w->isWindowModified());
        QVERIFY(readFile(league) != saved);
        const QString other = path(u"other.rotamond"_s);
        writeFile(other, saved);
        QVERIFY(w->openLeague(other));
        QCOMPARE(gridTexts(*w), seven);
        QCOMPARE(ui.txtNumTeams->text(), u"7"_s);
        QCOMPARE(w->windowTitle(), u"Create A Schedule - other.rotamond[*]"_s);
        QCOMPARE(dialogs.progressLabels.size(), 4);
        QCOMPARE(dialogs.messages, QStringList());
        QVERIFY(w->findChildren<QProgressDialog *>().isEmpty());
    }

    // A league saved without a schedule opens to an empty grid, with Export off.
    void withoutSchedule()
    {
        ScriptedDialogs dialogs;
        const QString league = path(u"empty.rotamond"_s);
        {
            auto w = openWindow();
            MainWindowControls(*w).txtNumTeams->setText(u"12"_s);
            dialogs.saveAnswers = {league};
            QVERIFY(w->mnuSaveLeague_Action());
        }
        auto w = openWindow();
        const MainWindowControls ui(*w);
        makeLeague(*w);
        dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
        QVERIFY(w->openLeague(league));
        QCOMPARE(w->grid().RowCount(), 0);
        QVERIFY(!ui.cmdApply->isEnabled());
        QVERIFY(!ui.mnuPrint->isEnabled());
        QCOMPARE(ui.txtNumTeams->text(), u"12"_s);
    }
};

QTEST_MAIN(tst_frmMainLeague)
#include "tst_frmMainLeague.moc"
