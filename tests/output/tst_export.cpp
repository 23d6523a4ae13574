/*
 * Exercises the export path end to end. One dated grid is filled once and shared. Each test runs
 * ExportCommand against it while ScriptedDialogs answers the options window, save dialog, progress
 * dialog and message boxes from prepared values and records what each was asked. init gives every
 * test an empty settings file, so the stored export type and folder start out absent, and cleanup
 * drops the store. The checks cover the bytes written per format, the stored choice and folder,
 * every way of cancelling, error texts with the system's reason, progress cancellation that keeps
 * the earlier file, and file names built from team names.
 */
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "output/ExportCommand.h"
#include "output/frmExport.h"
#include "platform/Date.h"
#include "prefs/iniClass.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace rotamond;

using rotamond::testing::readFile;
using rotamond::testing::writeFile;

namespace {

// A dated schedule with a time row: what a generation with a start date and an
// interval leaves in the grid.
void fillDatedSchedule(ScheduleGrid &grid)
{
    // Three columns: dates, then two game slots. The heading row appears only in the HTML export
    // as its TH row; both CSV forms leave it out, as the expected bytes in exportsEachFormat show.
    grid.setColumnCount(3);
    grid.setHasHeading(true);
    grid.setHeading(0, QStringLiteral("Date"));
    grid.setHeading(1, QStringLiteral("1"));
    grid.setHeading(2, QStringLiteral("2"));
    // The first row has no date and carries the slot times. HTML renders its empty date cell as
    // "-", while CSV leaves the cell empty.
    const QStringList rows[] = {
        {QString(), QStringLiteral("7:00 PM"), QStringLiteral("7:30 PM")},
        {QStringLiteral("1/5/2026"), QStringLiteral("1 - 4"), QStringLiteral("2 - 3")},
        {QStringLiteral("1/12/2026"), QStringLiteral("1 - 3"), QStringLiteral("2 - 4")},
    };
    for (const QStringList &cells : rows) {
        // AddRow takes only the first cell. LastIndex then addresses the new row, so the remaining
        // cells land in it.
        grid.AddRow(cells.at(0));
        for (int c = 1; c < cells.size(); ++c)
            grid.setCell(grid.LastIndex(), c, cells.at(c));
    }
}

// Where the save dialog opens before anything was exported: Documents, else home.
QString firstFolder()
{
    // Falls back to the home folder when the Documents location is not an existing directory,
    // matching where the save dialog proposes its first name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Returns the raw Export/Type text, empty when the key is absent. The options window stores the
// popup index (0 to 2), not the export code.
QString storedType()
{
    QString value;
    Module1::myINI->GetPreference(QStringLiteral("Export"), QStringLiteral("Type"), value);
    return value;
}

frmExport *asExport(QDialog *dialog)
{
    // Every modal these scripts receive is expected to be the options window; anything else trips
    // the assertion.
    auto *form = qobject_cast<frmExport *>(dialog);
    Q_ASSERT(form);
    return form;
}

// A modal script that picks `index` and presses "&Export".
std::function<int(QDialog *)> choose(int index)
{
    // Selects the entry before clicking, so the click stores exactly this index. The lambda
    // returns the form's result after the click as the outcome of the modal run.
    return [index](QDialog *dialog) {
        frmExport *form = asExport(dialog);
        form->PopupMenu1->setCurrentIndex(index);
        QTest::mouseClick(form->PushButton1, Qt::LeftButton);
        return int(form->result());
    };
}

} // namespace

// Shares one temporary folder for settings and targets, one parent window, and the dated grid
// filled in initTestCase. Tests that need other grids build their own and leave m_grid unchanged.
class tst_Export : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Never shown; it only parents the dialogs, which progressDialog checks through parentWidget.
    QWidget m_window;
    ScheduleGrid m_grid;
    // The row the window shows selected, as the export leaves it.
    qint64 m_selected = -1;

    // Builds a command whose selection callback records the row into m_selected. The lambda
    // captures this, so the command must not outlive the fixture.
    ExportCommand command()
    {
        return ExportCommand(m_grid, &m_window, [this](qint64 row) { m_selected = row; });
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Fixes the default QLocale so any locale-dependent formatting in the code under test is
        // the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
        fillDatedSchedule(m_grid);
    }

    void init()
    {
        // The file is removed before the store is created, so the new iniClass cannot load values
        // left by an earlier test.
        QFile::remove(path(QStringLiteral("settings.ini")));
        Module1::myINI = std::make_unique<iniClass>(path(QStringLiteral("settings.ini")));
        // Baseline selection. For the HTML row of exportsEachFormat the expected 0 equals this
        // value.
        m_selected = 0;
    }

    // Drops the store so no test reads another's settings; saveDialogOpensInTheLastFolder also
    // swaps it mid-test.
    void cleanup() { Module1::myINI.reset(); }

    void window()
    {
        frmExport form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Export Options"));
        QCOMPARE(form.size(), QSize(400, 100));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(
            !(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form.PopupMenu1->count(), 3);
        QCOMPARE(form.PopupMenu1->itemText(0), QStringLiteral("Comma Seperated Values"));
        QCOMPARE(form.PopupMenu1->itemText(1),
                 QStringLiteral("Comma Seperated Values - Spreadsheet Friendly"));
        QCOMPARE(form.PopupMenu1->itemText(2), QStringLiteral("HTML Table"));
        // The first entry is selected because init left no stored type.
        QCOMPARE(form.PopupMenu1->currentIndex(), 0);
        QCOMPARE(form.PushButton1->text(), QStringLiteral("&Export"));
        QVERIFY(form.PushButton1->isDefault());
        QCOMPARE(form.Command11->text(), QStringLiteral("&Cancel"));
        // Tab order runs popup, then Export, then Cancel.
        QCOMPARE(form.PopupMenu1->nextInFocusChain(), form.PushButton1);
        QCOMPARE(form.PushButton1->nextInFocusChain(), form.Command11);
    }

    // index is the popup position. The code the command exports with is index + 1, as the
    // gExportType check shows.
    void exportsEachFormat_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("proposedName");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<qint64>("selectedAfter");

        // Plain CSV: no heading row, cells as they stand, and each line ends with a bare \n.
        QTest::newRow("csv") << 0 << QStringLiteral("ScheduleExport")
                             << QStringLiteral("CSV (*.csv)")
                             << QByteArray(",7:00 PM,7:30 PM\n"
                                           "1/5/2026,1 - 4,2 - 3\n"
                                           "1/12/2026,1 - 3,2 - 4\n")
                             << qint64(2);
        // Every cell gains a leading apostrophe, the empty one too. The first row therefore reads
        // as the cells "'", "'7:00 PM" and "'7:30 PM".
        QTest::newRow("csv spreadsheet friendly")
            << 1 << QStringLiteral("ScheduleExport") << QStringLiteral("CSV (*.csv)")
            << QByteArray("','7:00 PM,'7:30 PM\n"
                          "'1/5/2026,'1 - 4,'2 - 3\n"
                          "'1/12/2026,'1 - 3,'2 - 4\n")
            << qint64(2);
        // HTML proposes a name with .html and the HTML filter, writes no line breaks, and shows
        // the empty cell as "-".
        QTest::newRow("html")
            << 2 << QStringLiteral("ScheduleExport.html") << QStringLiteral("HTML (*.html)")
            << QByteArray(
                   "<head><title>Rotamond</title></head>"
                   "<TABLE BORDER=1><CAPTION>Rotamond</CAPTION>"
                   "<TR><TH>Date<TH>1<TH>2"
                   "<TR><TD ALIGN=CENTER>-<TD ALIGN=CENTER>7:00 PM<TD ALIGN=CENTER>7:30 PM"
                   "<TR><TD ALIGN=CENTER>1/5/2026<TD ALIGN=CENTER>1 - 4<TD ALIGN=CENTER>2 - 3"
                   "<TR><TD ALIGN=CENTER>1/12/2026<TD ALIGN=CENTER>1 - 3<TD ALIGN=CENTER>2 - 4"
                   "</TABLE><P></P>"
                   "<p>Powered by <a href=\"https://rotamond.example.org/\">"
                   "Quillmere Software, LLC</a>.</p>")
            << qint64(0);
    }

    // The whole road: options window, save dialog, file; the target held a longer file
    // before, which must be replaced completely.
    void exportsEachFormat()
    {
        QFETCH(int, index);
        QFETCH(QString, proposedName);
        QFETCH(QString, filter);
        QFETCH(QByteArray, expected);
        QFETCH(qint64, selectedAfter);

        // A separate target per row, so no row reads a file another row wrote.
        const QString target = path(QStringLiteral("out-%1").arg(index));
        // 5000 bytes is longer than any expected output, so a leftover tail from the old file
        // would show up in the comparison.
        writeFile(target, QByteArray(5000, 'x'));
        testing::ScriptedDialogs dialogs;
        dialogs.saveAnswers = {target};
        dialogs.onModal = choose(index);

        // Runs the whole path: options window, then save dialog, then writing.
        command().cmdApply_Action();

        QCOMPARE(dialogs.modalTitles, QStringList{QStringLiteral("Export Options")});
        QCOMPARE(dialogs.saveRequests.size(), 1);
        // With no folder stored yet, the proposal is the first folder plus the name; only HTML
        // carries an extension.
        QCOMPARE(dialogs.saveRequests.at(0).proposedName,
                 QDir(firstFolder()).filePath(proposedName));
        QCOMPARE(dialogs.saveRequests.at(0).filter, filter);
        QCOMPARE(readFile(target), expected);
        QVERIFY(dialogs.messages.isEmpty());
        // gExportType holds the export code (1 to 3), while the store keeps the popup index (0 to
        // 2).
        QCOMPARE(Module1::gExportType, qint64(index + 1));
        QCOMPARE(storedType(), QString::number(index));
        QCOMPARE(m_selected, selectedAfter);

        // The next showing preselects the stored choice.
        frmExport again;
        // A newly built form reads Export/Type on construction and preselects it.
        QCOMPARE(again.PopupMenu1->currentIndex(), index);
    }

    // The save dialog opens in the folder of the last export, also after a restart; the
    // folder is kept only once an export has succeeded.
    void saveDialogOpensInTheLastFolder()
    {
        const QString settings = path(QStringLiteral("settings.ini"));
        const QString first = path(QStringLiteral("first"));
        const QString second = path(QStringLiteral("second"));
        QVERIFY(QDir().mkpath(first));
        QVERIFY(QDir().mkpath(second));
        testing::ScriptedDialogs dialogs;
        // Prepared answers for the save dialogs, in the order the calls below consume them.
        dialogs.saveAnswers = {QString(),                             // cancelled
                               path(QStringLiteral("missing/a.csv")), // not created
                               first + QStringLiteral("/a.csv"),
                               second + QStringLiteral("/b.html")};
        // The two-argument constructor, with no selection callback.
        ExportCommand command(m_grid, &m_window);

        command.fsubExport(1);
        command.fsubExport(1);
        QCOMPARE(dialogs.messages.size(), 1);
        // Neither a cancelled nor a failed export stores a folder, so the settings file has not
        // been created yet.
        QVERIFY(!QFile::exists(settings));
        command.fsubExport(1);
        // The store separates section and key lines with CR only.
        QCOMPARE(readFile(settings), "[ExportFolder]\rPath=" + first.toUtf8() + '\r');
        // Code 3 writes HTML into second, and that folder replaces first.
        command.fsubExport(3);
        QCOMPARE(readFile(settings), "[ExportFolder]\rPath=" + second.toUtf8() + '\r');

        // A new store over the same file, as in the next run.
        Module1::myINI = std::make_unique<iniClass>(settings);
        command.fsubExport(2);

        QStringList proposed;
        for (const auto &request : dialogs.saveRequests)
            proposed.append(request.proposedName);
        const QString start = firstFolder();
        // The first three proposals use the start folder because nothing was stored yet. The
        // fourth uses first and ends in .html because it is code 3. The fifth uses second, read
        // back from the reloaded file.
        QCOMPARE(proposed, (QStringList{start + QStringLiteral("/ScheduleExport"),
                                        start + QStringLiteral("/ScheduleExport"),
                                        start + QStringLiteral("/ScheduleExport"),
                                        first + QStringLiteral("/ScheduleExport.html"),
                                        second + QStringLiteral("/ScheduleExport")}));
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("storedAfter");
        // "1" means the value stored before the test was never touched, because the window was
        // dismissed.
        QTest::newRow("cancel button") << QStringLiteral("button") << QStringLiteral("1");
        QTest::newRow("escape") << QStringLiteral("escape") << QStringLiteral("1");
        QTest::newRow("close box") << QStringLiteral("close") << QStringLiteral("1");
        // The options window was accepted, so its choice is kept; only the file is not.
        QTest::newRow("save dialog") << QStringLiteral("save") << QStringLiteral("0");
    }

    void cancelWritesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, storedAfter);
        // A prestored "1" tells an untouched store apart from a written 0 or 2.
        Module1::myINI->SetPreference(QStringLiteral("Export"), QStringLiteral("Type"),
                                      QStringLiteral("1"));
        const QString target = path(QStringLiteral("cancelled.csv"));
        QFile::remove(target);
        testing::ScriptedDialogs dialogs;
        // An empty answer is how the save dialog reports a cancel.
        dialogs.saveAnswers = {how == QLatin1String("save") ? QString() : target};
        if (how == QLatin1String("save")) {
            dialogs.onModal = choose(0);
        } else {
            dialogs.onModal = [how](QDialog *dialog) {
                frmExport *form = asExport(dialog);
                // Selecting 2 first means a stored "2" would show that a dismissed window leaked
                // its choice.
                form->PopupMenu1->setCurrentIndex(2);
                if (how == QLatin1String("button"))
                    QTest::mouseClick(form->Command11, Qt::LeftButton);
                else if (how == QLatin1String("escape"))
                    QTest::keyClick(form->PopupMenu1, Qt::Key_Escape);
                else
                    form->close();
                return int(form->result());
            };
        }

        command().cmdApply_Action();

        QVERIFY(!QFile::exists(target));
        QCOMPARE(storedType(), storedAfter);
        QVERIFY(dialogs.messages.isEmpty());
        if (how != QLatin1String("save")) {
            // init does not reset gExportType and earlier tests can leave it nonzero, so this 0
            // shows that dismissing the window sets it.
            QCOMPARE(Module1::gExportType, qint64(0));
            QVERIFY(dialogs.saveRequests.isEmpty());
        }
    }

    // Return with the focus on the pop-up presses "&Export".
    void returnAccepts()
    {
        // Cleared so the 3 checked below can only come from this key press.
        Module1::gExportType = 0;
        frmExport form;
        form.show();
        // Waits until the window is exposed so the key event reaches a visible widget.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PopupMenu1->setFocus();
        form.PopupMenu1->setCurrentIndex(2);
        // The popup does not consume Return, so the default Export button accepts the dialog.
        QTest::keyClick(form.PopupMenu1, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Index 2 gives code 3 and stored text "2".
        QCOMPARE(Module1::gExportType, qint64(3));
        QCOMPARE(storedType(), QStringLiteral("2"));
    }

    void rememberedChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        // A null string means the key is never written.
        QTest::newRow("none") << QString() << 0;
        QTest::newRow("2") << QStringLiteral("2") << 2;
        // Values outside 0 to 2, text that is not a number, and numbers too large all fall back to
        // the first entry.
        QTest::newRow("7") << QStringLiteral("7") << 0;
        QTest::newRow("-1") << QStringLiteral("-1") << 0;
        // A fractional value selects the entry of its whole part: "1.9" selects 1.
        QTest::newRow("1.9") << QStringLiteral("1.9") << 1;
        QTest::newRow("abc") << QStringLiteral("abc") << 0;
        QTest::newRow("huge") << QStringLiteral("99999999999999999999") << 0;
    }

    // Opening reads the stored value and never rewrites it.
    void rememberedChoice()
    {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        // Skips writing for the null case so the key stays absent.
        if (!stored.isNull())
            Module1::myINI->SetPreference(QStringLiteral("Export"), QStringLiteral("Type"), stored);
        {
            // The form lives in its own block, so anything written on destruction is already in
            // the store when it is read below.
            frmExport form;
            QCOMPARE(form.PopupMenu1->currentIndex(), selected);
            form.Command11_Action();
        }
        // Even invalid text such as "abc" stays exactly as stored.
        QCOMPARE(storedType(), stored.isNull() ? QString() : stored);
    }

    void gridWithoutRowsStoresChoiceOnly()
    {
        ScheduleGrid empty;
        testing::ScriptedDialogs dialogs;
        dialogs.saveAnswers = {path(QStringLiteral("never.html"))};
        dialogs.onModal = choose(2);

        // A grid without rows still stores the choice, but asks for no file, says nothing and
        // writes nothing.
        ExportCommand(empty, &m_window).cmdApply_Action();

        QCOMPARE(storedType(), QStringLiteral("2"));
        QVERIFY(dialogs.saveRequests.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("never.html"))));
    }

    void uncreatableFileIsReported_data()
    {
        QTest::addColumn<qint64>("code");
        // The same codes the options window produces: 1 for CSV, 2 for spreadsheet-friendly CSV, 3
        // for HTML.
        QTest::newRow("csv") << qint64(1);
        QTest::newRow("csv spreadsheet friendly") << qint64(2);
        QTest::newRow("html") << qint64(3);
    }

    // The parent "folder" is a regular file, so nothing can be created there, even as
    // root. The message is shown and the command returns normally.
    void uncreatableFileIsReported()
    {
        QFETCH(qint64, code);
        const QString notAFolder = path(QStringLiteral("plain-file"));
        writeFile(notAFolder, "x");
        testing::ScriptedDialogs dialogs;
        // A path below a regular file fails with ENOTDIR, whatever the permissions.
        dialogs.saveAnswers = {notAFolder + QStringLiteral("/export.out")};

        // fsubExport skips the options window, so no modal script is set.
        ExportCommand(m_grid, &m_window).fsubExport(code);

        // The fixed text, and below it the file and the system's reason.
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Error creating file.")});
        // The details join the native path and the strerror text with one newline.
        QCOMPARE(dialogs.messageDetails,
                 QStringList{QDir::toNativeSeparators(notAFolder + QStringLiteral("/export.out"))
                             + u'\n' + QString::fromLocal8Bit(std::strerror(ENOTDIR))});
        // The regular file used as the parent keeps its single byte.
        QCOMPARE(readFile(notAFolder), QByteArray("x"));
    }

    void progressDialog_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("csv") << qint64(1) << false;
        QTest::newRow("csv, cancelled") << qint64(1) << true;
        QTest::newRow("html, cancelled") << qint64(3) << true;
    }

    // A long export shows its progress over the window and may be cancelled: the file
    // that stood at the target then comes through byte for byte, nothing is left beside
    // it and nothing is said.
    void progressDialog()
    {
        QFETCH(qint64, code);
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("schedule.out"));
        // The explicit length keeps the whole value: 16 bytes of text with CR LF, 1 zero byte and
        // 16 more bytes make 33, which a C-string constructor would cut at the zero.
        const QByteArray earlier("earlier export\r\n\0with a zero byte", 33);
        writeFile(target, earlier);
        testing::ScriptedDialogs dialogs;
        dialogs.saveAnswers = {target};
        // No delay, so the progress dialog appears even for this three-row grid.
        dialogs.progressDelayMs = 0;
        // Runs while the export is in progress and captures cancel and m_window by reference.
        dialogs.onProgress = [&](QProgressDialog *progress) {
            QCOMPARE(progress->windowModality(), Qt::WindowModal);
            QCOMPARE(progress->parentWidget(), &m_window);
            QCOMPARE(progress->windowTitle(), QStringLiteral("Export"));
            if (cancel)
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        };
        // -1 is not a row, so any selection the export makes shows up.
        m_selected = -1;
        command().fsubExport(code);

        // The label names only the file, not its folder.
        QCOMPARE(dialogs.progressLabels,
                 QStringList{QStringLiteral("Exporting the schedule to schedule.out...")});
        QCOMPARE(dialogs.messages, QStringList());
        if (cancel) {
            QCOMPARE(readFile(target), earlier);
            // A cancelled export leaves the selection where it was.
            QCOMPARE(m_selected, qint64(-1));
        } else {
            QVERIFY(readFile(target).startsWith(",7:00 PM,7:30 PM\n1/5/2026,1 - 4,2 - 3\n"));
            // A completed CSV export selects the last row, 2 here.
            QCOMPARE(m_selected, m_grid.LastIndex());
        }
        // Hidden files are listed too, so no temporary file may remain beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("schedule.out")});
    }

    void otherExportsShowProgress_data()
    {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("calendar") << true << false;
        QTest::newRow("calendar, cancelled") << true << true;
        QTest::newRow("team sheets") << false << false;
        QTest::newRow("team sheets, cancelled") << false << true;
    }

    // The calendar and the team sheets are exported through the same progress dialog,
    // and a cancelled one keeps the file that stood there as the schedule's export does.
    void otherExportsShowProgress()
    {
        QFETCH(bool, calendar);
        QFETCH(bool, cancel);
        // Six teams over five weeks, starting on a Monday date formatted by Date.
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("6");
        request.txtNumWeeks = QStringLiteral("5");
        request.txtFirstWeek = Date(2026, 1, 5).ShortDate();
        ScheduleGrid grid;
        ScheduleGenerator generator;
        // The grid must be generated before there is anything to export.
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);

        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("league.out"));
        writeFile(target, "earlier export");
        testing::ScriptedDialogs dialogs;
        // Accepts whatever modal comes up, so only the progress handling is exercised.
        dialogs.onModal = [](QDialog *) { return int(QDialog::Accepted); };
        dialogs.saveAnswers = {target};
        dialogs.progressDelayMs = 0;
        dialogs.onProgress = [&](QProgressDialog *progress) {
            QCOMPARE(progress->windowTitle(), QStringLiteral("Export"));
            if (cancel)
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        };
        ExportCommand command(grid, &m_window);
        if (calendar)
            command.exportCalendar();
        else
            command.ExportTeamSheets(0);

        // One progress label per export, naming what is exported and the file.
        QCOMPARE(dialogs.progressLabels,
                 QStringList{QStringLiteral("Exporting %1 to league.out...")
                                 .arg(calendar ? QStringLiteral("the calendar")
                                               : QStringLiteral("the team sheets"))});
        QCOMPARE(dialogs.messages, QStringList());
        const QByteArray written = readFile(target);
        if (cancel)
            QCOMPARE(written, QByteArray("earlier export"));
        else if (calendar)
            QVERIFY(written.startsWith("BEGIN:VCALENDAR\r\n")
                    && written.endsWith("END:VCALENDAR\r\n"));
        else
            QVERIFY(written.startsWith("<!DOCTYPE html>") && written.endsWith("</html>\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("league.out")});
    }

#ifdef Q_OS_LINUX
    void failedWriteKeepsEarlierFile_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::newRow("csv") << qint64(1);
        QTest::newRow("html") << qint64(3);
    }

    // A file-size limit makes the write fail part way; the file that stood at the target
    // must come through untouched and no temporary file may be left behind.
    void failedWriteKeepsEarlierFile()
    {
        QFETCH(qint64, code);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("schedule.out"));
        writeFile(target, "earlier export");
        // Four columns and 200 rows of first cells make output well past the 256-byte limit set
        // below.
        ScheduleGrid big;
        big.setColumnCount(4);
        for (int r = 0; r < 200; ++r)
            big.AddRow(QStringLiteral("row %1").arg(r));
        testing::ScriptedDialogs dialogs;
        dialogs.saveAnswers = {target};

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // SIGXFSZ would end the process when the limit is passed; ignored, the write fails with
        // EFBIG instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered, so restoring saved afterwards succeeds.
        small.rlim_cur = 256;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        ExportCommand(big, &m_window).fsubExport(code);
        // The limit and handler are restored before any check, because a failing QCOMPARE returns
        // from the function at once.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        // A failure during writing gives a different text than a failure to create.
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Error writing file.")});
        QCOMPARE(dialogs.messageDetails,
                 QStringList{QDir::toNativeSeparators(target) + u'\n'
                             + QString::fromLocal8Bit(std::strerror(EFBIG))});
        QCOMPARE(readFile(target), QByteArray("earlier export"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("schedule.out")});
    }
#endif

    // A team's name becomes a file name in the save dialog: it must stay in the export
    // folder and be a name every file system takes.
    void calendarFileNames_data()
    {
        QTest::addColumn<qint64>("team");
        QTest::addColumn<QString>("expected");
        // Team 0 means every team. Team n takes entry n - 1 of the names given below.
        QTest::newRow("every team") << qint64(0) << QStringLiteral("Schedule.ics");
        QTest::newRow("a name") << qint64(1) << QStringLiteral("Lions.ics");
        QTest::newRow("no name: the number") << qint64(2) << QStringLiteral("2.ics");
        // "../etc/passwd" loses its leading dots and its slashes become underscores.
        QTest::newRow("a path") << qint64(3) << QStringLiteral("_etc_passwd.ics");
        QTest::newRow("hidden") << qint64(4) << QStringLiteral("hidden.ics");
        QTest::newRow("refused characters") << qint64(5) << QStringLiteral("A_ B_C_.ics");
        // A name that is empty once its dots and spaces are stripped falls back to the team
        // number.
        QTest::newRow("only dots") << qint64(6) << QStringLiteral("6.ics");
        QTest::newRow("dots and spaces") << qint64(7) << QStringLiteral("7.ics");
        QTest::newRow("hidden behind spaces") << qint64(8) << QStringLiteral("x.ics");
        // 255 bytes at most, cut between two characters: 83 of 3 bytes, never half of the
        // 84th, nor a letter without its accent, nor half of a pair of UTF-16 units.
        QTest::newRow("long CJK") << qint64(9)
                                  << QString(83, QChar(0x6771)) + QStringLiteral(".ics");
        // "e" plus a combining acute is 1 + 2 = 3 bytes, so 83 pairs give 249 bytes plus 4 for the
        // extension.
        QTest::newRow("long with accents")
            << qint64(10) << QStringLiteral("e\u0301").repeated(83) + QStringLiteral(".ics");
        // Each emoji is 4 UTF-8 bytes and two UTF-16 units: 1 + 62 × 4 + 4 = 253, while a 63rd
        // would give 257.
        QTest::newRow("long with emoji")
            << qint64(11)
            << QStringLiteral("x") + QStringLiteral("\U0001F981").repeated(62)
                   + QStringLiteral(".ics");
    }
    void calendarFileNames()
    {
        QFETCH(qint64, team);
        QFETCH(QString, expected);
        const TeamNames names({QStringLiteral("Lions"), QString(), QStringLiteral("../etc/passwd"),
                               QStringLiteral(".hidden"), QStringLiteral("A: B*C?"),
                               QStringLiteral(".."), QStringLiteral(" . . "),
                               QStringLiteral("  .x"), QString(100, QChar(0x6771)),
                               QStringLiteral("e\u0301").repeated(100),
                               QStringLiteral("x") + QStringLiteral("\U0001F981").repeated(100)});
        // A static function, so no dialog or grid is involved.
        const QString name = ExportCommand::calendarFileName(names, team);
        QCOMPARE(name, expected);
        // The limit is counted in UTF-8 bytes, extension included.
        QVERIFY(name.toUtf8().size() <= 255);
    }

    // A calendar that cannot be created or written is reported as the other exports
    // are, and the file that stood there is kept whole.
    void calendarFailuresAreReported()
    {
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("4");
        request.txtNumWeeks = QStringLiteral("2");
        // The all-day games of week 2 end on 1 January 10000, which a calendar file cannot
        // hold.
        request.txtFirstWeek = Date(9999, 12, 24).ShortDate();
        ScheduleGrid grid;
        ScheduleGenerator generator;
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);

        const QString notAFolder = path(QStringLiteral("plain-file"));
        writeFile(notAFolder, "x");
        const QString kept = path(QStringLiteral("kept.ics"));
        writeFile(kept, "earlier calendar");
        testing::ScriptedDialogs dialogs;
        dialogs.onModal = [](QDialog *) { return int(QDialog::Accepted); };
        // The first answer fails on creation, the second on writing, because of the dates.
        dialogs.saveAnswers = {notAFolder + QStringLiteral("/x.ics"), kept};
        ExportCommand(grid, &m_window).exportCalendar();
        // Each command consumes the next prepared answer in turn.
        ExportCommand(grid, &m_window).exportCalendar();

        QCOMPARE(dialogs.messages, (QStringList{QStringLiteral("Error creating file."),
                                                QStringLiteral("Error writing file.")}));
        // value(1) yields an empty string if there is no second entry, and the details are printed
        // when the text is missing.
        QVERIFY2(dialogs.messageDetails.value(1).contains(
                     u"A game of week 2 would reach past 31 December 9999"),
                 qPrintable(dialogs.messageDetails.value(1)));
        QCOMPARE(readFile(kept), QByteArray("earlier calendar"));
        QCOMPARE(readFile(notAFolder), QByteArray("x"));

        // A schedule without games is told so before anything is asked.
        request.txtNumTeams = QStringLiteral("1");
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        // A recorder of its own, so only this export's messages and requests are counted.
        testing::ScriptedDialogs oneTeam;
        ExportCommand(grid, &m_window).exportCalendar();
        QCOMPARE(oneTeam.messages,
                 QStringList{QStringLiteral("A schedule of one team has no games: "
                                            "a calendar needs at least one game.")});
        // The message comes first: neither the options window nor the save dialog is shown.
        QVERIFY(oneTeam.modalTitles.isEmpty() && oneTeam.saveRequests.isEmpty());
    }
};

// Creates the application and runs every slot; the moc include is needed because the class is
// declared in this source file.
QTEST_MAIN(tst_Export)
#include "tst_export.moc"
