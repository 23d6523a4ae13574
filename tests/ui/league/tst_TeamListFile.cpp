#include "RecordingProgress.h"
#include "TestFiles.h"
#include "ui/league/TeamListFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using rotamond::TeamListFile;
using rotamond::testing::RecordingProgress;
using rotamond::testing::writeFile;

class tst_TeamListFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void csvFirstColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("first column, any line end")
            << u"Lions,1\r\nTigers,2\nBears,3\rWolves"_s
            << QStringList{u"Lions"_s, u"Tigers"_s, u"Bears"_s, u"Wolves"_s};
        QTest::newRow("quoted comma and doubled quotes")
            << u"\"Smith, Jones\",x\r\n\"Say \"\"hi\"\"\",y\r\n"_s
            << QStringList{u"Smith, Jones"_s, u"Say \"hi\""_s};
        QTest::newRow("line break inside quotes")
            << u"\"Two\r\nlines\",x\nNext"_s << QStringList{u"Two\r\nlines"_s, u"Next"_s};
        QTest::newRow("a later field's line break starts no record")
            << u"a,\"x\ny\",\"p,\nq\"\nb"_s << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("empty first fields and a blank line")
            << u",x\n\"\",y\n\nz"_s << QStringList{QString(), QString(), QString(), u"z"_s};
        QTest::newRow("spaces kept for the list to trim") << u" a ,b"_s << QStringList{u" a "_s};
        QTest::newRow("lenient: stray quote, text after a quote, quote left open")
            << u"ab\"c,1\n\"d\"e,2\n\"open,\nend"_s
            << QStringList{u"ab\"c"_s, u"de"_s, u"open,\nend"_s};
    }
    void csvFirstColumn()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(TeamListFile::csvFirstColumn(text), names);
    }

    void textFirstColumn()
    {
        QCOMPARE(TeamListFile::textFirstColumn(u"Lions\tA\t1\nTigers\r\n\r\n\"Q\", Ltd\rBears\n"_s),
                 (QStringList{u"Lions"_s, u"Tigers"_s, QString(), u"\"Q\", Ltd"_s, u"Bears"_s}));
        QCOMPARE(TeamListFile::textFirstColumn(QString()), QStringList());
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // null: refused
        QTest::newRow("UTF-8") << QByteArray("L\xC3\xB6wen") << u"Löwen"_s;
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBFL\xC3\xB6wen") << u"Löwen"_s;
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray("\xFF\xFEL\0\xF6\0\n\0", 8) << u"Lö\n"_s;
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\xA6\x81") << u"🦁"_s;
        QTest::newRow("Latin-1 is not UTF-8") << QByteArray("L\xF6wen") << QString();
        QTest::newRow("cut off in a character") << QByteArray("Lions\nL\xC3") << QString();
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const std::optional<QString> decoded = TeamListFile::decode(bytes);
        QCOMPARE(decoded.has_value(), !text.isNull());
        if (decoded)
            QCOMPARE(*decoded, text);
    }

    // The file's kind by its name; the heading row left out on request.
    void read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("skipHeading");
        QTest::addColumn<QStringList>("names");
        const QByteArray csv("\xEF\xBB\xBFTeam,Coach\r\n\"Lions, Inc.\",Ann\r\nTigers,Bo\r\n");
        QTest::newRow("csv") << u"a.csv"_s << csv << false
                             << QStringList{u"Team"_s, u"Lions, Inc."_s, u"Tigers"_s};
        QTest::newRow("csv, heading")
            << u"b.CSV"_s << csv << true << QStringList{u"Lions, Inc."_s, u"Tigers"_s};
        QTest::newRow("text keeps commas") << u"c.txt"_s << QByteArray("Lions, Inc.\nTigers\n")
                                           << false << QStringList{u"Lions, Inc."_s, u"Tigers"_s};
        QTest::newRow("heading of an empty file")
            << u"d.txt"_s << QByteArray() << true << QStringList();
    }
    void read()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, skipHeading);
        QFETCH(QStringList, names);
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        const TeamListFile::Result result = TeamListFile::read(path, skipHeading);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.names, names);
    }

    // What a list of names can hold: as many named rows as a schedule has teams, each
    // name at most kMaxNameLength long. Beyond that the file is refused, naming the row
    // or the count; blank rows after the last name and long fields in other columns are
    // no matter, and a heading that is left out is not measured.
    void limits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("skipHeading");
        QTest::addColumn<qsizetype>("count"); // names read; -1: refused
        QTest::addColumn<QString>("message");
        const QByteArray teams = QByteArray("Team\n").repeated(9998);
        const QByteArray longest(TeamListFile::kMaxNameLength, 'x');
        QTest::newRow("as many rows as teams")
            << u"a.txt"_s << teams << false << qsizetype(9998) << QString();
        QTest::newRow("a heading, then as many")
            << u"a.csv"_s << "Name,Coach\n" + teams << true << qsizetype(9998) << QString();
        QTest::newRow("blank rows after the last name")
            << u"a.csv"_s << teams + QByteArray(" ,x\n\n\"\"\n").repeated(50) << false
            << qsizetype(9998) << QString();
        QTest::newRow("one name more")
            << u"a.txt"_s << teams + "\nTeam\n"
            << false << qsizetype(-1)
            << u"The file has 10000 rows, one per team, but a schedule holds at most 9998 "
               "teams."_s;
        QTest::newRow("the longest name")
            << u"a.txt"_s << longest << false << qsizetype(1) << QString();
        QTest::newRow("a name too long")
            << u"a.csv"_s << "Lions\n\"" + longest + "\n\"\n"
            << false << qsizetype(-1)
            << u"Row 2 of the file holds more than 1000 characters: too long for a team name."_s;
        QTest::newRow("long fields after the name")
            << u"a.txt"_s << "Lions\t" + QByteArray(1 << 20, 'x') + "\nTigers" << false
            << qsizetype(2) << QString();
        QTest::newRow("a long heading left out")
            << u"a.txt"_s << longest + "x\nLions" << true << qsizetype(1) << QString();
    }
    void limits()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, skipHeading);
        QFETCH(qsizetype, count);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        const TeamListFile::Result result = TeamListFile::read(path, skipHeading);
        QCOMPARE(result.error, message);
        QCOMPARE(result.names.size(), qMax<qsizetype>(count, 0));
        if (count < 0)
            QCOMPARE(result.details, path);
    }

    // A file is read a piece at a time, each a step of the progress through its bytes;
    // asked to stop, the reading ends with nothing read and nothing to say.
    void progress()
    {
        const QString path = m_dir.filePath(u"big.csv"_s);
        QByteArray bytes;
        for (int row = 0; row < 3000; ++row)
            bytes += "Team " + QByteArray::number(row) + ',' + QByteArray(1000, 'x') + '\n';
        writeFile(path, bytes);

        RecordingProgress whole;
        const TeamListFile::Result read = TeamListFile::read(path, false, &whole);
        QCOMPARE(read.names.size(), 3000);
        QCOMPARE(read.names.last(), u"Team 2999"_s);
        QVERIFY(!read.cancelled);
        QVERIFY(whole.steps.size() >= 3);
        QVERIFY(whole.inOrder());
        QCOMPARE(whole.steps.last(), (QPair<qint64, qint64>(bytes.size(), bytes.size())));

        RecordingProgress stopped(1);
        const TeamListFile::Result cancelled = TeamListFile::read(path, false, &stopped);
        QVERIFY(cancelled.cancelled);
        QVERIFY(cancelled.names.isEmpty());
        QVERIFY(cancelled.error.isEmpty());
        QCOMPARE(stopped.steps.size(), 2);
    }

    // Text to paste into the list is held to the same limits, counted in lines.
    void pasteProblem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("names") << u"Lions\r\nTigers\r\n"_s << QString();
        QTest::newRow("as many lines as teams, then blank ones")
            << QString(u"T\n"_s).repeated(9998) + u"\n \r\n"_s << QString();
        QTest::newRow("more lines than teams")
            << QString(u"T\r"_s).repeated(9999)
            << u"The text to paste has 9999 lines, one per team, but a schedule holds at most "
               "9998 teams."_s;
        QTest::newRow("the longest name")
            << u"a\n"_s + QString(TeamListFile::kMaxNameLength, u'x') << QString();
        QTest::newRow("a name too long")
            << u"a\n\n"_s + QString(TeamListFile::kMaxNameLength + 1, u'x')
            << u"Line 3 of the text to paste holds more than 1000 characters: too long for a "
               "team name."_s;
    }
    void pasteProblem()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QCOMPARE(TeamListFile::pasteProblem(text), problem);
    }

    // Every refusal says why, names the file, and reads nothing.
    void unreadable()
    {
        const QString latin1 = m_dir.filePath(u"latin1.csv"_s);
        writeFile(latin1, "L\xF6wen\n");
        const QString folder = m_dir.filePath(u"folder.csv"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString huge = m_dir.filePath(u"huge.csv"_s);
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(TeamListFile::kMaxBytes + 1)); // sparse: no time, no disk
        }
        QStringList paths{latin1, folder, huge, m_dir.filePath(u"missing.csv"_s)};
#ifdef Q_OS_LINUX
        const QString pipe = m_dir.filePath(u"pipe.csv"_s);
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        paths.append(pipe);
#endif
        for (const QString &path : std::as_const(paths)) {
            const TeamListFile::Result result = TeamListFile::read(path, false);
            QVERIFY2(!result.error.isEmpty(), qPrintable(path));
            QVERIFY(result.details.startsWith(path));
            QVERIFY(result.names.isEmpty());
        }
        QVERIFY(TeamListFile::read(latin1, false).error.contains(u"UTF-8"_s));
        QVERIFY(TeamListFile::read(huge, false).error.contains(u"too large"_s));
    }
};

QTEST_GUILESS_MAIN(tst_TeamListFile)
#include "tst_TeamListFile.moc"
