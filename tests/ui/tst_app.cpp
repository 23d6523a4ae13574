/*
 * Tests the application object's start-up and failure reporting, and the Qt dialog wrapper used by
 * the windows. Before each test, init points the XDG data and config folders at a fresh temporary
 * home and clears the process-wide settings store Module1::myINI. It also swaps in an exit handler
 * that only records the status, so Open() can run in-process and a failure report does not end the
 * test run. A new ScriptedDialogs collects the messages that reports show. The QtDialogs tests
 * drive real modal dialogs: a zero-delay timer runs inside the blocking call's event loop,
 * inspects the active modal widget and closes it. processEndsAfterTheReport starts a separate
 * helper program to see how the real process ends.
 */
#include "ui/App.h"

#include "platform/Failure.h"
#include "prefs/iniClass.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using rotamond::App;
using rotamond::Failure;
namespace Module1 = rotamond::Module1;

using rotamond::testing::snapshot;
using rotamond::testing::writeFile;

namespace {

// Throws a Failure from inside event dispatch when it receives a User event, so a test can check
// that an exception raised while handling a posted event reaches the same report as a start-up
// failure. Every other event goes to the base handling.
class ThrowingObject : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw Failure(12, u"from a posted event"_s);
        return QObject::event(event);
    }
};

} // namespace

// Holds a reference to the one App built in main; all tests share it, and init resets the hooks
// that earlier tests changed.
class tst_App : public QObject
{
    Q_OBJECT

public:
    explicit tst_App(App &app)
        : m_app(app)
    {}

private slots:
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void startUpRemovesLeftoverCopies();
    void unusableDataFolderIsReported();
    void failureReport_data();
    void failureReport();
    void exceptionsInHandlersReachTheReport();
    void processEndsAfterTheReport_data();
    void processEndsAfterTheReport();

    void withFilterExtension_data();
    void withFilterExtension();
    void saveDialogAddsTheExtension();
    void messageBoxShowsPlainText();
    void confirmStopsUnlessTheUserGoesOn_data();
    void confirmStopsUnlessTheUserGoesOn();
    void printToFileProposesTheExportFolder();
    void askToSaveAnswersByLetter_data();
    void askToSaveAnswersByLetter();

private:
    App &m_app;
    // A fresh temporary home for each test. Replacing it in init destroys the previous test's
    // QTemporaryDir along with its folder.
    std::unique_ptr<QTemporaryDir> m_home;
    // m_data and m_config are the paths used as XDG_DATA_HOME and XDG_CONFIG_HOME. Nothing creates
    // them until the test or the code under test writes into them.
    QString m_data;
    QString m_config;
    // Created in init and destroyed in cleanup, so each test starts with empty message lists.
    std::unique_ptr<rotamond::testing::ScriptedDialogs> m_dialogs;
    // The statuses passed to the exit handler, in order. An empty list means nothing asked the
    // process to end.
    QList<int> m_exits;
};

void tst_App::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_data = m_home->filePath(u"data"_s);
    m_config = m_home->filePath(u"config"_s);
    // Qt's standard paths on XDG platforms read these variables, so start-up looks for its
    // settings under the temporary home rather than the user's own folders.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    // The store is global. Resetting it gives every test a start with no store, which
    // unusableDataFolderIsReported relies on when it checks that none was kept.
    Module1::myINI.reset();
    m_exits.clear();
    // The handler only appends the status, so Open() and the event loop carry on after a report
    // and the test can inspect what happened.
    m_app.setExitHandler([this](int status) { m_exits.append(status); });
    // Clears any factory that an earlier test installed.
    m_app.setMainWindowFactory({});
    m_dialogs = std::make_unique<rotamond::testing::ScriptedDialogs>();
}

void tst_App::cleanup()
{
    m_dialogs.reset();
}

void tst_App::startUp_data()
{
    // oldSettings goes to the config folder and newSettings to the data folder; a null array means
    // that file is not written at all. The settings use bare carriage returns as line ends.
    QTest::addColumn<QByteArray>("oldSettings");
    QTest::addColumn<QByteArray>("newSettings");
    QTest::addColumn<QString>("teamsSeenByMainWindow");

    QTest::newRow("fresh system") << QByteArray() << QByteArray() << QString();
    QTest::newRow("old folder only")
        << QByteArray("[Settings]\rTeams=8\r") << QByteArray() << u"8"_s;
    // With both files present the data folder's file wins, so the main window sees 9, not 8.
    QTest::newRow("both folders") << QByteArray("[Settings]\rTeams=8\r")
                                  << QByteArray("[Settings]\rTeams=9\r") << u"9"_s;
}

void tst_App::startUp()
{
    QFETCH(QByteArray, oldSettings);
    QFETCH(QByteArray, newSettings);
    QFETCH(QString, teamsSeenByMainWindow);

    // The check is isNull, not isEmpty: only a row's null default means no file.
    if (!oldSettings.isNull())
        writeFile(m_config + u"/Rotamond/settings.ini"_s, oldSettings);
    if (!newSettings.isNull())
        writeFile(m_data + u"/Rotamond/settings.ini"_s, newSettings);
    // A snapshot taken before Open, to show afterwards that start-up leaves the config folder
    // untouched, even when it read the old file from there.
    const QMap<QString, QByteArray> oldBefore = snapshot(m_config);

    // The main window opens last and reads its fields through the store.
    QStringList seen;
    // seen gains one entry for each call of the factory, so comparing it with a one-element list
    // also checks that the main window is made exactly once.
    m_app.setMainWindowFactory([&seen] {
        QString teams;
        if (Module1::myINI)
            Module1::myINI->GetPreference(u"Settings"_s, u"Teams"_s, teams);
        seen.append(Module1::myINI ? teams : u"<no store>"_s);
    });
    // Cleared here so that the check after Open shows start-up setting it back to true.
    App::setQuitOnLastWindowClosed(false);

    m_app.Open();

    QCOMPARE(seen, QStringList{teamsSeenByMainWindow});
    QVERIFY(App::quitOnLastWindowClosed());
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(m_exits.isEmpty());
    QVERIFY(QFileInfo(m_data + u"/Rotamond"_s).isDir());
    // Whichever folder the settings came from, the store is bound to the data folder's file.
    QCOMPARE(Module1::myINI->iniFileName(), m_data + u"/Rotamond/settings.ini"_s);
    // The store does not create the file; the first write does.
    const QByteArray expected = newSettings.isNull() ? oldSettings : newSettings;
    // For "old folder only" the old bytes must appear in the data folder unchanged. For a fresh
    // system the folder must exist but stay empty.
    QMap<QString, QByteArray> expectedFiles;
    if (!expected.isNull())
        expectedFiles.insert(u"settings.ini"_s, expected);
    QCOMPARE(snapshot(m_data + u"/Rotamond"_s), expectedFiles);
    QCOMPARE(snapshot(m_config), oldBefore);
}

// A rewrite of the settings killed half-way can leave its temporary copy; start-up
// removes it, and nothing else of the folder.
void tst_App::startUpRemovesLeftoverCopies()
{
    const QString folder = m_data + u"/Rotamond"_s;
    writeFile(folder + u"/settings.ini"_s, "[Settings]\rTeams=9\r");
    // The settings name plus a suffix, like the temporary copy a rewrite leaves; it is expected to
    // disappear.
    writeFile(folder + u"/settings.ini.kQ3zPa"_s, "[Settings]\rTeams=8\r");
    // A ".bak" file is not such a copy and must survive, so the check compares the exact list of
    // names.
    writeFile(folder + u"/settings.ini.bak"_s, "a copy of the user's own");
    App::setQuitOnLastWindowClosed(false);

    m_app.Open();

    QVERIFY(m_exits.isEmpty());
    // snapshot returns a QMap, whose keys come sorted, so the expected list has a fixed order.
    QCOMPARE(snapshot(folder).keys(), (QStringList{u"settings.ini"_s, u"settings.ini.bak"_s}));
}

void tst_App::unusableDataFolderIsReported()
{
    // A plain file stands where the settings folder should be created.
    writeFile(m_data + u"/Rotamond"_s, "in the way");
    bool opened = false;
    m_app.setMainWindowFactory([&opened] { opened = true; });

    m_app.Open();

    // Exactly one message, the report. Its text starts with the failure number -3 and names the
    // folder.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages[0].startsWith(u"-3 - "_s), qPrintable(m_dialogs->messages[0]));
    QVERIFY(m_dialogs->messages[0].contains(u"Rotamond"_s));
    // The report requests FailureExitStatus. Because the handler only records it, Open returns,
    // and the test can check that no main window was made and no store was kept.
    QCOMPARE(m_exits, QList<int>{App::FailureExitStatus});
    QVERIFY(!opened);
    QVERIFY(!Module1::myINI);
}

void tst_App::failureReport_data()
{
    // kind selects what the factory throws in failureReport. text is the one message expected, in
    // the form number, " - ", message.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    // A Failure keeps its own number and text, even when the text is empty. std::bad_alloc becomes
    // -2 with "Out of memory.". Any other std::exception becomes -1 with its what() text, and
    // anything else becomes -1 with "Unknown error.".
    QTest::newRow("number 5, empty message") << 0 << u"5 - "_s;
    QTest::newRow("negative number") << 1 << u"-1 - x"_s;
    // A number beyond 32 bits, so the report must print the full 64-bit value.
    QTest::newRow("64-bit number") << 2 << u"-9000000000 - big"_s;
    QTest::newRow("out of memory") << 3 << u"-2 - Out of memory."_s;
    QTest::newRow("other std::exception") << 4 << u"-1 - disk on fire"_s;
    QTest::newRow("not an exception class") << 5 << u"-1 - Unknown error."_s;
}

void tst_App::failureReport()
{
    QFETCH(int, kind);
    QFETCH(QString, text);

    // The factory runs inside Open, so every throw here happens during start-up.
    m_app.setMainWindowFactory([kind] {
        switch (kind) {
        case 0: throw Failure(5, QString());
        case 1: throw Failure(-1, u"x"_s);
        case 2: throw Failure(-9000000000LL, u"big"_s);
        case 3: throw std::bad_alloc();
        case 4: throw std::runtime_error("disk on fire");
        // An int, which is not derived from std::exception at all.
        default: throw 42;
        }
    });

    m_app.Open();

    QCOMPARE(m_dialogs->messages, QStringList{text});
    QCOMPARE(m_exits, QList<int>{App::FailureExitStatus});
}

void tst_App::exceptionsInHandlersReachTheReport()
{
    // This exception leaves a slot that the event loop calls, not Open. QTRY_COMPARE keeps
    // processing events until the timer fires and the report appears.
    QTimer::singleShot(0, this, [] { throw Failure(7, u"from a timer"_s); });
    QTRY_COMPARE(m_dialogs->messages, QStringList{u"7 - from a timer"_s});
    QCOMPARE(m_exits, QList<int>{App::FailureExitStatus});

    ThrowingObject target;
    // The event is delivered while QTRY_COMPARE processes events. The first report did not end
    // anything, so a second report and a second exit request are both expected.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTRY_COMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[1], u"12 - from a posted event"_s);
    QCOMPARE(m_exits.size(), 2);
}

// The real end of the program, seen from outside: the report comes first, then the
// process ends with a non-zero status instead of going on or crashing.
void tst_App::processEndsAfterTheReport_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");

    // mode is the helper's only argument, output is its whole standard output, and status is its
    // exit code. Every failure row expects output that starts with the report, then exit code 1.
    QTest::newRow("failure in start-up") << u"open"_s << u"message: 5 - \n"_s << 1;
    QTest::newRow("failure in a timer") << u"timer"_s << u"message: -1 - x\n"_s << 1;
    QTest::newRow("failure in a posted event")
        << u"posted"_s << u"message: -1 - posted event failed\n"_s << 1;
    QTest::newRow("no failure") << u"close"_s << u"ended normally with 0\n"_s << 0;
}

void tst_App::processEndsAfterTheReport()
{
    QFETCH(QString, mode);
    QFETCH(QString, output);
    QFETCH(int, status);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same temporary folders as the in-process tests, so the helper never reads or writes the
    // user's settings.
    env.insert(u"XDG_DATA_HOME"_s, m_data);
    env.insert(u"XDG_CONFIG_HOME"_s, m_config);
    // The offscreen platform lets the helper make windows without a display.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    // The helper's path comes from the ROTAMOND_APP_FAILURE_HELPER macro.
    process.start(QStringLiteral(ROTAMOND_APP_FAILURE_HELPER), {mode});
    // Waits up to 60 seconds, so a helper that hangs fails the test instead of blocking it.
    QVERIFY(process.waitForFinished(60000));
    // NormalExit means the helper returned an exit code rather than crashing. The code itself is
    // compared last.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), output);
    QCOMPARE(process.exitCode(), status);
}

void tst_App::withFilterExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    // Each row traces the same rule. The extension of the filter's first pattern is added only
    // when the file name has none, so "schedule.txt" stays as it is.
    const QString csv = u"CSV (*.csv)"_s;
    QTest::newRow("none typed") << u"/t/schedule"_s << csv << u"/t/schedule.csv"_s;
    QTest::newRow("own extension kept") << u"/t/schedule.txt"_s << csv << u"/t/schedule.txt"_s;
    QTest::newRow("same extension") << u"/t/schedule.csv"_s << csv << u"/t/schedule.csv"_s;
    // A trailing dot is completed to ".csv", not doubled.
    QTest::newRow("trailing dot") << u"/t/schedule."_s << csv << u"/t/schedule.csv"_s;
    // The dot in "v1.2" belongs to a folder, so the file name still counts as having no extension.
    QTest::newRow("dot in a folder name")
        << u"/t/v1.2/schedule"_s << csv << u"/t/v1.2/schedule.csv"_s;
    QTest::newRow("first of several patterns")
        << u"/t/league"_s << u"HTML (*.html *.htm)"_s << u"/t/league.html"_s;
    // "All (*)" offers no extension, so nothing is added.
    QTest::newRow("filter without extension") << u"/t/league"_s << u"All (*)"_s << u"/t/league"_s;
    // A null path, as a cancelled dialog gives, stays null.
    QTest::newRow("cancelled") << QString() << csv << QString();
}

void tst_App::withFilterExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(rotamond::QtDialogs::withFilterExtension(path, filter), expected);
}

void tst_App::saveDialogAddsTheExtension()
{
    // The folder must exist, since the dialog is expected to open in it.
    QVERIFY(QDir().mkpath(m_data));
    rotamond::QtDialogs dialogs;
    QString shownFilter;
    QString shownFolder;
    // getSaveFileName blocks in the dialog's modal loop. This zero-delay timer runs inside that
    // loop, records the filter and folder shown, and accepts the proposed name "schedule".
    QTimer::singleShot(0, this, [&shownFilter, &shownFolder] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shownFilter = dialog->selectedNameFilter();
        shownFolder = dialog->directory().absolutePath();
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString chosen = dialogs.getSaveFileName(nullptr, m_data + u"/schedule"_s,
                                                   u"CSV (*.csv)"_s);
    QCOMPARE(shownFilter, u"CSV (*.csv)"_s);
    QCOMPARE(shownFolder, m_data);
    // The accepted name had no extension, so the result gains ".csv" from the filter.
    QCOMPARE(chosen, m_data + u"/schedule.csv"_s);
}

void tst_App::messageBoxShowsPlainText()
{
    rotamond::QtDialogs dialogs;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // Runs inside message()'s modal loop: records the text and format, then presses OK so the call
    // returns.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    // The markup must appear literally. The text is compared unchanged, and the format must be
    // PlainText, so "<b>" is never rendered bold.
    dialogs.message(nullptr, u"1 - <b>not bold</b>"_s);
    QCOMPARE(shown, u"1 - <b>not bold</b>"_s);
    QCOMPARE(format, Qt::PlainText);

    // Details go below the text, also shown as they are.
    QString details;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        QTextDocument document;
        // The informative text is read back through HTML. Its plain-text form must equal the
        // details exactly, so the tags and the ampersand entity must have been escaped.
        // QTextDocument turns line breaks into U+2028, which is replaced here to compare with the
        // newline in the input.
        document.setHtml(box->informativeText());
        details = document.toPlainText().replace(QChar::LineSeparator, u'\n');
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.messageWithDetails(nullptr, u"Error writing file."_s,
                               u"/tmp/<b>a&amp;b</b>.csv\nNo space left on device"_s);
    QCOMPARE(shown, u"Error writing file."_s);
    QCOMPARE(details, u"/tmp/<b>a&amp;b</b>.csv\nNo space left on device"_s);
}

void tst_App::confirmStopsUnlessTheUserGoesOn_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("goesOn");
    // "Print" is the go-on button's text with its "&" mnemonic marker removed. Return and Escape
    // must both answer false.
    QTest::newRow("the go-on button") << u"Print"_s << true;
    QTest::newRow("Return") << u"Return"_s << false;
    QTest::newRow("Escape") << u"Escape"_s << false;
}

// A question whose safe answer is to stop: only the go-on button goes on.
void tst_App::confirmStopsUnlessTheUserGoesOn()
{
    QFETCH(QString, answer);
    QFETCH(bool, goesOn);
    rotamond::QtDialogs dialogs;
    QStringList buttons;
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text().remove(u'&'));
        if (answer == u"Return")
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == u"Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            for (QAbstractButton *button : box->buttons())
                if (button->text().remove(u'&') == answer)
                    button->click();
    });
    // The third argument names the go-on button, mnemonic included. The only other button must be
    // Cancel.
    QCOMPARE(dialogs.confirm(nullptr, u"This print job has 715 pages."_s, u"&Print"_s), goesOn);
    QCOMPARE(shown, u"This print job has 715 pages."_s);
    // Sorted, because the order of a message box's buttons depends on the platform's button
    // layout.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{u"Cancel"_s, u"Print"_s}));
}

// A print to a file is proposed "Schedule.pdf" (or the document's own name) in the
// folder of the last export, or the Documents or home folder before any.
void tst_App::printToFileProposesTheExportFolder()
{
    const QString exports = m_home->filePath(u"exports"_s);
    QVERIFY(QDir().mkpath(exports));
    // init left no store and so no stored export folder. The proposal must therefore lie outside
    // the exports folder.
    const QString fallback = rotamond::QtDialogs::proposedPdfFile(u"Schedule"_s);
    QVERIFY(fallback.endsWith(u"/Schedule.pdf"_s));
    QVERIFY(!fallback.startsWith(exports));

    QVERIFY(QDir().mkpath(m_data));
    Module1::myINI = std::make_unique<rotamond::iniClass>(m_data + u"/settings.ini"_s);
    Module1::myINI->SetPreference(u"ExportFolder"_s, u"Path"_s, exports);
    // An empty document name falls back to "Schedule", placed in the stored export folder.
    QCOMPARE(rotamond::QtDialogs::proposedPdfFile(QString()), exports + u"/Schedule.pdf"_s);
    QCOMPARE(rotamond::QtDialogs::proposedPdfFile(u"Team Sheets"_s),
             exports + u"/Team Sheets.pdf"_s);
    // A slash would make a subfolder, so it becomes "-". ".." is not used as a name, and
    // "Schedule" is proposed instead.
    QCOMPARE(rotamond::QtDialogs::proposedPdfFile(u"a/b"_s), exports + u"/a-b.pdf"_s);
    QCOMPARE(rotamond::QtDialogs::proposedPdfFile(u".."_s), exports + u"/Schedule.pdf"_s);

    // The dialog shows it, and keeps the printer's own file where it names one.
    for (const QString &named : {QString(), m_home->filePath(u"chosen.pdf"_s)}) {
        QPrinter printer;
        printer.setDocName(u"Schedule"_s);
        if (!named.isEmpty())
            printer.setOutputFileName(named);
        QString proposed;
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto *field = dialog->findChild<QLineEdit *>(u"filename"_s);
            QVERIFY(field);
            proposed = field->text();
            // Rejecting makes printDialogForPages return false, which is checked below.
            static_cast<QDialog *>(dialog)->reject();
        });
        rotamond::QtDialogs dialogs;
        QVERIFY(!dialogs.printDialogForPages(&printer, nullptr, 3));
        QCOMPARE(proposed, named.isEmpty() ? exports + u"/Schedule.pdf"_s : named);
    }
    Module1::myINI.reset();
}

void tst_App::askToSaveAnswersByLetter_data()
{
    using Choice = rotamond::Dialogs::SaveChoice;
    QTest::addColumn<int>("key");
    QTest::addColumn<Choice>("choice");
    // Each letter is the mnemonic of one button. Escape must give Cancel, like C.
    QTest::newRow("S") << int(Qt::Key_S) << Choice::Save;
    QTest::newRow("D") << int(Qt::Key_D) << Choice::Discard;
    QTest::newRow("C") << int(Qt::Key_C) << Choice::Cancel;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Choice::Cancel;
}

// Save, Discard and Cancel each have a letter, which answers the question.
void tst_App::askToSaveAnswersByLetter()
{
    using Choice = rotamond::Dialogs::SaveChoice;
    QFETCH(int, key);
    QFETCH(Choice, choice);
    rotamond::QtDialogs dialogs;
    QStringList buttons;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(dialogs.askToSave(nullptr, u"Do you want to save the league?"_s), choice);
    buttons.sort();
    // The texts are kept with "&", which shows that each button carries its own letter.
    QCOMPARE(buttons, (QStringList{u"&Cancel"_s, u"&Discard"_s, u"&Save"_s}));
}

int main(int argc, char **argv)
{
    // One App for the whole run, handed to the test object. QTest::qExec runs the private slots in
    // declaration order.
    App app(argc, argv);
    tst_App test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app.moc"
