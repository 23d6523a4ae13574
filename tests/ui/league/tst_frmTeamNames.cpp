#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "ui/league/TeamListFile.h"
#include "ui/league/frmTeamNames.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace rotamond;
using rotamond::testing::writeFile;

namespace {

template<typename T>
T *find(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

} // namespace

class tst_frmTeamNames : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void countText_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("count");
        QTest::newRow("none") << u"\n \n"_s << u"No teams named"_s;
        QTest::newRow("one") << u"Lions"_s << u"1 team named"_s;
        QTest::newRow("all") << u"Lions\nTigers\n"_s << u"2 teams named"_s;
        QTest::newRow("some unnamed") << u"\nLions\n\nTigers"_s << u"2 of 4 teams named"_s;
        QTest::newRow("more than a schedule holds")
            << QString(u"x\n"_s).repeated(9999)
            << u"9999 lines: a schedule holds at most 9998 teams"_s;
    }
    void countText()
    {
        QFETCH(QString, list);
        QFETCH(QString, count);
        QCOMPARE(frmTeamNames::countText(TeamNames::fromText(list)), count);
    }

    // Opens with the names given, one line per team, and follows what is typed or pasted.
    void editing()
    {
        frmTeamNames window(TeamNames::fromText(u"Lions\n\nTigers"_s), 3);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), u"Team Names"_s);
        auto *list = find<QPlainTextEdit>(window, u"txtNames"_s);
        auto *count = find<QLabel>(window, u"lblCount"_s);
        QCOMPARE(list->toPlainText(), u"Lions\n\nTigers"_s);
        QCOMPARE(count->text(), u"2 of 3 teams named"_s);
        QCOMPARE(QApplication::focusWidget(), list);

        list->moveCursor(QTextCursor::Down);
        QTest::keyClicks(list, u"  Bears "_s);
        QCOMPARE(count->text(), u"3 teams named"_s);

        // A column copied from a spreadsheet: CRLF line ends, a tab-free cell per line.
        QGuiApplication::clipboard()->setText(u"Wolves\r\nEagles\r\n"_s);
        list->moveCursor(QTextCursor::End);
        QTest::keyClick(list, Qt::Key_Return);
        list->paste();
        QCOMPARE(window.names().lines(),
                 (QStringList{u"Lions"_s, u"Bears"_s, u"Tigers"_s, u"Wolves"_s, u"Eagles"_s}));
        QCOMPARE(count->text(), u"5 teams named"_s);

        // Tab leaves the list: a name cannot hold one.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != list);
        QCOMPARE(window.names().size(), 5);
    }

    // Paste and drop take text alone, whatever they are given: nothing for no data at
    // all (what an empty clipboard gives), a picture or an empty text; text that could
    // be no list of names is refused with a message; bytes that are not UTF-8 come in
    // as the decoder reads them.
    void pasteAndDrop_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("list");    // afterwards
        QTest::addColumn<QString>("message"); // the start of the message shown; none: empty
        for (const bool drop : {false, true}) {
            const char *way = drop ? "drop" : "paste";
            QTest::addRow("%s nothing", way) << u"nothing"_s << drop << u"Old\n"_s << QString();
            QTest::addRow("%s a picture", way) << u"picture"_s << drop << u"Old\n"_s << QString();
            QTest::addRow("%s an empty text", way) << u"empty"_s << drop << u"Old\n"_s << QString();
            QTest::addRow("%s names", way)
                << u"names"_s << drop << u"Old\nLions\nTigers"_s << QString();
            QTest::addRow("%s not UTF-8", way)
                << u"latin1"_s << drop << u"Old\nL\uFFFDwen"_s << QString();
            QTest::addRow("%s too many lines", way)
                << u"lines"_s << drop << u"Old\n"_s << u"The text to paste has 9999 lines"_s;
            QTest::addRow("%s too long a line", way)
                << u"long"_s << drop << u"Old\n"_s << u"Line 1 of the text to paste"_s;
        }
    }
    void pasteAndDrop()
    {
        QFETCH(QString, data);
        QFETCH(bool, drop);
        QFETCH(QString, list);
        QFETCH(QString, message);
        testing::ScriptedDialogs dialogs;
        auto *mime = new QMimeData;
        if (data == u"picture") {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            mime->setImageData(picture);
        } else if (data == u"empty") {
            mime->setText(QString());
        } else if (data == u"names") {
            mime->setText(u"Lions\nTigers"_s);
        } else if (data == u"latin1") {
            mime->setData(u"text/plain"_s, "L\xF6wen");
        } else if (data == u"lines") {
            mime->setText(QString(u"T\n"_s).repeated(9999));
        } else if (data == u"long") {
            mime->setText(QString(TeamListFile::kMaxNameLength + 1, u'x'));
        }

        frmTeamNames window(TeamNames::fromText(u"Old"_s), 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *edit = find<QPlainTextEdit>(window, u"txtNames"_s);
        edit->setPlainText(u"Old\n"_s);
        edit->moveCursor(QTextCursor::End);
        if (drop) {
            const QPoint end = edit->cursorRect().center();
            QDragEnterEvent enter(end, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit->viewport(), &enter);
            QDropEvent dropped(QPointF(end), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit->viewport(), &dropped);
            delete mime;
        } else {
            QGuiApplication::clipboard()->setMimeData(mime); // takes it
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(edit->toPlainText(), list);
        if (message.isEmpty()) {
            QCOMPARE(dialogs.messages, QStringList());
        } else {
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY2(dialogs.messages.first().startsWith(message),
                     qPrintable(dialogs.messages.first()));
        }
        QVERIFY(window.isVisible());
    }

    // Names that two teams share are named under the list, and OK (Ctrl+Return too)
    // waits until every team has a name of its own.
    void duplicateNames()
    {
        frmTeamNames window(TeamNames::fromText(u"Lions\nTigers\n lions "_s), 3);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *edit = find<QPlainTextEdit>(window, u"txtNames"_s);
        auto *duplicates = find<QLabel>(window, u"lblDuplicates"_s);
        auto *ok = find<QPushButton>(window, u"cmdOK"_s);
        QVERIFY(duplicates->isVisible());
        QCOMPARE(duplicates->text(),
                 u"Give each team a name of its own: \"Lions\" on lines 1 and 3."_s);
        QCOMPARE(duplicates->textFormat(), Qt::PlainText);
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(window.isVisible());

        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, u" FC"_s);
        QVERIFY(!duplicates->isVisible());
        QVERIFY(ok->isEnabled());
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.names().lines(), (QStringList{u"Lions"_s, u"Tigers"_s, u"lions FC"_s}));
    }

    // A list of another length than the main window's number of teams says, before OK,
    // that the number will change; an empty list changes nothing.
    void numberOfTeams_data()
    {
        QTest::addColumn<qint64>("teams");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("notice"); // none: hidden
        QTest::newRow("as many") << qint64(3) << u"A\nB\nC\n\n"_s << QString();
        QTest::newRow("more") << qint64(2) << u"A\nB\nC"_s << u"Number Of Teams will become 3"_s;
        QTest::newRow("fewer, by an unnamed team")
            << qint64(4) << u"A\n\nC"_s << u"Number Of Teams will become 3"_s;
        QTest::newRow("none yet") << qint64(0) << u"A"_s << u"Number Of Teams will become 1"_s;
        QTest::newRow("empty") << qint64(4) << u"\n"_s << QString();
        QTest::newRow("more than a schedule holds")
            << qint64(4) << QString(u"x\n"_s).repeated(9999) << QString();
    }
    void numberOfTeams()
    {
        QFETCH(qint64, teams);
        QFETCH(QString, list);
        QFETCH(QString, notice);
        frmTeamNames window(TeamNames::fromText(u"Old"_s), teams);
        window.show();
        auto *label = find<QLabel>(window, u"lblTeams"_s);
        find<QPlainTextEdit>(window, u"txtNames"_s)->setPlainText(list);
        QCOMPARE(label->isVisible(), !notice.isEmpty());
        if (!notice.isEmpty())
            QCOMPARE(label->text(), notice);
    }

    // Import puts the file's first column in place of the list; Undo brings the old
    // list back, and a cancelled or failed import leaves it as it was.
    void import()
    {
        testing::ScriptedDialogs dialogs;
        const QString csv = m_dir.filePath(u"teams.csv"_s);
        writeFile(csv, "\xEF\xBB\xBFName,Coach\r\n\"Lions, Inc.\",Ann\r\n\"Two\nlines\",Bo\r\n"
                       ",nobody\r\n=1+1,x\r\n");
        const QString latin1 = m_dir.filePath(u"latin1.txt"_s);
        writeFile(latin1, "L\xF6wen\n");

        frmTeamNames window(TeamNames::fromText(u"Old"_s), 1);
        window.show();
        auto *list = find<QPlainTextEdit>(window, u"txtNames"_s);
        auto *importButton = find<QPushButton>(window, u"cmdImport"_s);
        find<QCheckBox>(window, u"chkHeading"_s)->setChecked(true);

        dialogs.openAnswers = {QString(), csv, latin1};
        importButton->click(); // cancelled
        QCOMPARE(list->toPlainText(), u"Old"_s);
        QCOMPARE(dialogs.openRequests.size(), 1);
        QVERIFY(dialogs.openRequests.first().filter.contains(u"*.csv"_s));

        importButton->click();
        QCOMPARE(list->toPlainText(), u"Lions, Inc.\nTwo lines\n\n=1+1"_s);
        QCOMPARE(find<QLabel>(window, u"lblCount"_s)->text(), u"3 of 4 teams named"_s);
        QVERIFY(dialogs.messages.isEmpty());

        importButton->click(); // not UTF-8
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().contains(u"UTF-8"_s));
        QCOMPARE(dialogs.messageDetails.first(), latin1);
        QCOMPARE(list->toPlainText(), u"Lions, Inc.\nTwo lines\n\n=1+1"_s);

        list->undo();
        QCOMPARE(list->toPlainText(), u"Old"_s);
    }

    // A file is read on a worker: its progress dialog, shown once the reading takes a
    // while, says what is read, and Cancel leaves the list as it was. A file that is no
    // list of names says why.
    void importOnAWorker()
    {
        testing::ScriptedDialogs dialogs;
        const QString names = m_dir.filePath(u"names.txt"_s);
        writeFile(names, "Lions\nTigers\n");
        const QString tooMany = m_dir.filePath(u"many.txt"_s);
        writeFile(tooMany, QByteArray("T\n").repeated(10000));
        frmTeamNames window(TeamNames::fromText(u"Old"_s), 1);
        window.show();
        auto *list = find<QPlainTextEdit>(window, u"txtNames"_s);
        auto *importButton = find<QPushButton>(window, u"cmdImport"_s);

        dialogs.progressDelayMs = 0;
        dialogs.onProgress = [&](QProgressDialog *progress) {
            QCOMPARE(progress->parentWidget(), &window);
            QCOMPARE(progress->windowTitle(), u"Import Team Names"_s);
            progress->findChild<QPushButton *>()->click();
        };
        dialogs.openAnswers = {names};
        importButton->click();
        QCOMPARE(dialogs.progressLabels, QStringList{u"Reading the team names in names.txt..."_s});
        QCOMPARE(list->toPlainText(), u"Old"_s);
        QVERIFY(dialogs.messages.isEmpty());

        dialogs.onProgress = nullptr;
        dialogs.openAnswers = {names, tooMany};
        importButton->click();
        QCOMPARE(list->toPlainText(), u"Lions\nTigers"_s);
        importButton->click();
        QCOMPARE(dialogs.messages,
                 QStringList{u"The file has 10000 rows, one per team, but a schedule holds at "
                             "most 9998 teams."_s});
        QCOMPARE(dialogs.messageDetails, QStringList{tooMany});
        QCOMPARE(list->toPlainText(), u"Lions\nTigers"_s);
    }

    // OK takes the list unless it has more teams than a schedule can hold; Cancel and
    // Escape reject it.
    void okAndCancel()
    {
        testing::ScriptedDialogs dialogs;
        {
            frmTeamNames window(TeamNames{}, 6);
            window.show();
            QString tooMany;
            for (int team = 1; team <= 9999; ++team)
                tooMany += u"Team %1\n"_s.arg(team);
            find<QPlainTextEdit>(window, u"txtNames"_s)->setPlainText(tooMany);
            find<QPushButton>(window, u"cmdOK"_s)->click();
            QCOMPARE(window.result(), int(QDialog::Rejected));
            QVERIFY(window.isVisible());
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(dialogs.messages.first().contains(u"9998"_s));

            auto *list = find<QPlainTextEdit>(window, u"txtNames"_s);
            list->setPlainText(u"A\nB"_s);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(window.result(), int(QDialog::Accepted));
            QVERIFY(!window.isVisible());
            QCOMPARE(window.names().lines(), (QStringList{u"A"_s, u"B"_s}));
        }
        for (const bool escape : {false, true}) {
            frmTeamNames window(TeamNames::fromText(u"A"_s), 1);
            window.show();
            window.setResult(QDialog::Accepted);
            if (escape)
                QTest::keyClick(find<QPlainTextEdit>(window, u"txtNames"_s), Qt::Key_Escape);
            else
                find<QPushButton>(window, u"cmdCancel"_s)->click();
            QCOMPARE(window.result(), int(QDialog::Rejected));
            QVERIFY(!window.isVisible());
        }
    }
};

QTEST_MAIN(tst_frmTeamNames)
#include "tst_frmTeamNames.moc"
