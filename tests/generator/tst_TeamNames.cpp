/*
 * Checks how TeamNames reads a list of team names from text and what it gives back: the lines it
 * keeps, how a game's cell reads with and without names, which team a typed text picks, and how it
 * reports names a user could not tell apart. Each test builds the list with fromText, or leaves it
 * empty by default, and compares only public reads. The fromText test also requires that toText
 * parses back to an equal list, so the two stay each other's inverse.
 */
#include "generator/TeamNames.h"

#include <QTest>

using namespace rotamond;
using namespace Qt::StringLiterals;

class tst_TeamNames : public QObject
{
    Q_OBJECT

private slots:
    void fromText_data()
    {
        // Each row gives the text as typed, the lines TeamNames keeps after trimming, and how many
        // of those lines hold a name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<qint64>("named");
        QTest::newRow("empty") << QString() << QStringList() << qint64(0);
        // Whitespace-only lines are blank lines, and blank lines at the end are dropped, so
        // nothing named gives an empty list.
        QTest::newRow("only blank lines") << u"\n  \n\t\n"_s << QStringList() << qint64(0);
        // A CR LF pair ends one line, not two, and spaces and tabs at either end of a name are
        // trimmed.
        QTest::newRow("trimmed, CRLF")
            << u"  Lions \r\nTigers\t\r\n"_s << QStringList{u"Lions"_s, u"Tigers"_s} << qint64(2);
        QTest::newRow("CR alone ends a line")
            << u"Lions\rTigers"_s << QStringList{u"Lions"_s, u"Tigers"_s} << qint64(2);
        // A blank line in the middle stays as an empty entry, so Bears keeps its place as team 3.
        // The three blank lines after it are dropped: three lines are kept, two of them named.
        QTest::newRow("a blank line keeps its team unnamed")
            << u"Lions\n\nBears\n\n\n"_s << QStringList{u"Lions"_s, QString(), u"Bears"_s}
            << qint64(2);
        // The expected "A B C" shows that the tab and the line separator inside a name each become
        // one space and are not removed.
        QTest::newRow("control characters inside a name")
            << u"A\tB\u2028C"_s << QStringList{u"A B C"_s} << qint64(1);
        // Names are kept exactly as typed, whatever the script and whether or not they look like
        // markup, a formula or quoted CSV; all eight count as named.
        QTest::newRow("any script, emoji, markup, formulas")
            << u"Löwen\nЛьвы\n獅子\n🦁 Lions\n<b>Bold</b>\n=1+1\n@x\n\"Q\", Ltd"_s
            << QStringList{u"Löwen"_s,       u"Львы"_s, u"獅子"_s, u"🦁 Lions"_s,
                           u"<b>Bold</b>"_s, u"=1+1"_s, u"@x"_s,   u"\"Q\", Ltd"_s}
            << qint64(8);
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(qint64, named);
        const TeamNames names = TeamNames::fromText(text);
        QCOMPARE(names.lines(), lines);
        QCOMPARE(names.namedCount(), named);
        QCOMPARE(names.isEmpty(), named == 0);
        // Writing the list out and reading it back must give an equal list, empty entries
        // included.
        QCOMPARE(TeamNames::fromText(names.toText()), names);
    }

    // Without a name a cell reads exactly as it does in a league without names.
    void cellTexts()
    {
        const TeamNames none;
        // With no names, a cell is the two numbers. The added team stays "0" here, while a named
        // list shows it as "Bye".
        QCOMPARE(none.pairingText({3, 6}), u"3 - 6"_s);
        QCOMPARE(none.pairingText({3, 0}), u"3 - 0"_s);
        QCOMPARE(none.label(0), u"0"_s);

        const TeamNames some = TeamNames::fromText(u"Lions\n\nTigers"_s);
        QCOMPARE(some.pairingText({1, 3}), u"Lions - Tigers"_s);
        QCOMPARE(some.pairingText({3, 1}), u"Tigers - Lions"_s);
        // Team 2's line is empty, so it falls back to its number while the other side still shows
        // its name.
        QCOMPARE(some.pairingText({2, 3}), u"2 - Tigers"_s); // an empty line
        QCOMPARE(some.pairingText({1, 7}), u"Lions - 7"_s);  // beyond the list
        QCOMPARE(some.pairingText({2, 0}), u"2 - Bye"_s);    // the added team
        // Team 0 and a number past the last line have no name, so name() returns an empty string
        // for both.
        QCOMPARE(some.name(0), QString());
        QCOMPARE(some.name(4), QString());
        // size() counts every kept line, the empty one in the middle included, so it is 3 while
        // only two are named.
        QCOMPARE(some.size(), 3);
    }

    // A team is picked by number or by name, case ignored; nothing else picks one.
    void findTeam_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("team");
        // findTeam is given 8 as the team count, so only teams 1 to 8 can be picked.
        QTest::newRow("number") << u"2"_s << qint64(2);
        QTest::newRow("last number") << u" 8 "_s << qint64(8);
        QTest::newRow("name") << u"lions"_s << qint64(1);
        QTest::newRow("shared name: the first") << u"Tigers"_s << qint64(3);
        QTest::newRow("number beyond the teams") << u"9"_s << qint64(0);
        QTest::newRow("zero") << u"0"_s << qint64(0);
        QTest::newRow("named team beyond the teams") << u"Bears"_s << qint64(0);
        QTest::newRow("unknown") << u"Sharks"_s << qint64(0);
        QTest::newRow("empty") << u" "_s << qint64(0);
    }

    void findTeam()
    {
        QFETCH(QString, text);
        QFETCH(qint64, team);
        // Line by line: Lions is 1, a blank 2, Tigers 3, TIGERS 4, blanks 5 to 8, and Bears 9.
        const TeamNames names = TeamNames::fromText(u"Lions\n\nTigers\nTIGERS\n\n\n\n\nBears"_s);
        QCOMPARE(names.findTeam(text, 8), team);
    }

    // Names a user cannot tell apart: trimmed and with case ignored, in the order of
    // their first team; unnamed lines share nothing. A long list is cut short.
    void duplicates_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<QList<qint64>>>("teams");
        QTest::addColumn<QString>("text");
        // Unnamed lines never form a group, and "Lions FC" is a different name from "Lions", so
        // nothing is reported and the text is empty.
        QTest::newRow("none") << u"Lions\n\n\nTigers\nLions FC"_s << QList<QList<qint64>>()
                              << QString();
        QTest::newRow("case and spaces")
            << u"Tigers\nLions\n LIONS \ntigers\nBears\nlions"_s
            << QList<QList<qint64>>{{1, 4}, {2, 3, 6}}
            << u"\"Tigers\" on lines 1 and 4; \"Lions\" on lines 2, 3 and 6"_s;
        // Case folding reaches past ASCII: É and its capital fold together.
        QTest::newRow("beyond ASCII") << u"Étoile\nÉTOILE"_s << QList<QList<qint64>>{{1, 2}}
                                      << u"\"Étoile\" on lines 1 and 2"_s;
        // The text lists at most five lines per name, then "and N more"; here A's six lines show
        // five and "1 more". It names at most three groups, then counts the rest, so D appears
        // only as "and 1 more name". duplicates() still returns all four groups in full.
        QTest::newRow("many")
            << u"A\nB\nC\nD\nA\nB\nC\nD\nA\nA\nA\nA"_s
            << QList<QList<qint64>>{{1, 5, 9, 10, 11, 12}, {2, 6}, {3, 7}, {4, 8}}
            << u"\"A\" on lines 1, 5, 9, 10, 11 and 1 more; \"B\" on lines 2 and 6; \"C\" on "
               "lines 3 and 7; and 1 more name"_s;
        // A 50-character name is cut to 39 characters plus a single ellipsis character inside the
        // quotes.
        const QString longName = QString(u"x"_s).repeated(50);
        QTest::newRow("long name shortened")
            << longName + u'\n' + longName << QList<QList<qint64>>{{1, 2}}
            << u"\""_s + QString(u"x"_s).repeated(39) + QChar(0x2026) + u"\" on lines 1 and 2"_s;
    }
    void duplicates()
    {
        QFETCH(QString, list);
        QFETCH(QList<QList<qint64>>, teams);
        QFETCH(QString, text);
        const TeamNames names = TeamNames::fromText(list);
        QCOMPARE(names.duplicates(), teams);
        QCOMPARE(names.duplicatesText(), text);
    }
};

QTEST_GUILESS_MAIN(tst_TeamNames)
#include "tst_TeamNames.moc"
