/*
 * Runs the command-line front end in process through runCli, capturing its output as raw bytes and
 * its error stream as text, and checks exit codes, exact output and one-line error messages. Many
 * tests are data-driven: a name_data slot fills rows of arguments and expected results, and the
 * slot of the same name splits the argument string on single spaces, runs it and compares. Several
 * tests build a schedule directly with ScheduleGenerator, LeagueFile or RobinxFile and check that
 * the CLI writes or reads the same thing from equivalent options. initTestCase fixes the default
 * locale, and tests that change it set it back, because expected dates, times and numbers depend
 * on it. The last tests run the built executable through QProcess, and some use POSIX calls
 * (setrlimit, mkfifo, link, stat).
 */
#include "TestFiles.h"
#include "cli/CommandLine.h"
#include "cli/TerminalProgress.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "league/LeagueBlockCodec.h"
#include "league/LeagueFile.h"
#include "platform/Date.h"
#include "report/FairnessReport.h"
#include "report/ReportCsv.h"
#include "requirements/LeagueRequirements.h"
#include "requirements/RobinxFile.h"
#include "requirements/ScheduleEvaluator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rotamond;
using namespace Qt::StringLiterals;
using rotamond::testing::readFile;
using rotamond::testing::writeFile;

namespace {

// The result of one runCli call: its exit code, what it wrote as output, and what it wrote as
// errors.
struct Run
{
    // Stays -1 only if runCli never returned a value into it.
    int code = -1;
    // Kept as bytes so that tests can compare exact encodings, CR LF line ends and UTF-8
    // sequences.
    QByteArray out;
    // Kept as text so that errors() can scan it for control characters by QChar category and count
    // its line breaks.
    QString err;
};

// Calls runCli with an in-memory output device and a string-backed error stream. `in` stands for
// standard input: it stays null unless a test pipes names through "--names -", and a null `in` is
// what the "no standard input" case relies on. No progress reporter is passed here, so no progress
// line is drawn; progressWhileWriting calls runCli directly when it needs one.
Run runWith(const QStringList &arguments, QIODevice *in = nullptr)
{
    Run run;
    // The buffer writes straight into run.out, so the bytes end up in the returned struct without
    // a copy step. It has to be open before runCli writes to it.
    QBuffer out(&run.out);
    out.open(QIODevice::WriteOnly);
    QTextStream err(&run.err);
    run.code = runCli(arguments, out, err, in);
    return run;
}

// Splits a space-separated literal into arguments, dropping empty pieces. No argument built this
// way can contain a space, so paths from QTemporaryDir are appended separately with <<.
QStringList args(const char *line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

// A six-team round robin over five weeks, one week per line and one game per cell, written as two
// team numbers. Each team meets each of the other five exactly once: team 1 meets 6, 5, 4, 3 and 2
// in turn. Several tests expect this exact output for "--teams 6 --weeks 5".
const QByteArray kSixTeams = "1 - 6,2 - 5,3 - 4\n"
                             "1 - 5,4 - 6,2 - 3\n"
                             "1 - 4,3 - 5,2 - 6\n"
                             "1 - 3,2 - 4,5 - 6\n"
                             "1 - 2,3 - 6,4 - 5\n";

// The same rotation for five teams: the sixth position is written as 0, and the team paired with 0
// has the bye that week. For example, team 1 has the bye in week 1 and team 4 in week 2, which
// teamSheets_data expects.
const QByteArray kFiveTeams = "1 - 0,2 - 5,3 - 4\n"
                              "1 - 5,4 - 0,2 - 3\n"
                              "1 - 4,3 - 5,2 - 0\n"
                              "1 - 3,2 - 4,5 - 0\n"
                              "1 - 2,3 - 0,4 - 5\n";

// A dated league of four named teams over eight weeks (the fourth week's date is off),
// with Lions away on the second and third weeks and Tigers at home to Bears in the
// fourth, and a wish against two home games in a row.
LeagueDocument requirementsLeague()
{
    // Saved without a grid by leagueRequirements, so that --requirements builds the schedule from
    // these fields alone.
    LeagueDocument d;
    // Team and week counts are kept as strings in the document.
    d.teams = QStringLiteral("4");
    d.weeks = QStringLiteral("8");
    d.startDay = Date(2026, 10, 5).dayNumber();
    // The off day comes three weeks after the start. The fourth week therefore moves back one
    // week, and leagueRequirements expects the fourth CSV line to carry the date one week after
    // the off day.
    d.offDays = {Date(2026, 10, 26).dayNumber()};
    d.names = TeamNames({QStringLiteral("Lions"), QStringLiteral("Tigers"), QStringLiteral("Bears"),
                         QStringLiteral("Wolves")});
    // Kind and must-ness are left at their defaults. The report shows this as a Must that Lions
    // cannot play in those weeks. Weeks are counted from 0, so {1, 2} are the second and third
    // weeks of the league.
    LeagueRequirement away;
    away.team = 0;
    away.weeks = {1, 2};
    // A fixed game with its home side fixed: team 1 (Tigers) hosts team 2 (Bears) in week index 3,
    // which is the fourth week.
    LeagueRequirement derby;
    derby.kind = RequirementKind::FixedGame;
    derby.team = 1;
    derby.other = 2;
    derby.homeFixed = true;
    derby.weeks = {3};
    // With must false this is a preference rather than a Must. The report shows it as "Prefer
    // (weight 5)", a weight that is not set here.
    LeagueRequirement rows;
    rows.kind = RequirementKind::HomeInARow;
    rows.must = false;
    rows.count = 1;
    // The order sets the requirement numbers used in messages: the away rule is requirement 1, and
    // a requirement that a test appends becomes requirement 4.
    d.requirements = {away, derby, rows};
    return d;
}

} // namespace

// A Qt Test class in which each private slot is a test. A slot ending in _data supplies the rows
// for the slot of the same name, which reads them with QFETCH.
class tst_Cli : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. US English fixes the date formats and the thousands separator
    // that many expected strings hold, whatever the machine's locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void schedules_data()
    {
        // The command line as one string, split on single spaces by schedules().
        QTest::addColumn<QString>("arguments");
        // The exact bytes expected on output.
        QTest::addColumn<QByteArray>("expected");

        // Six weeks by default: the five rounds, then the first again.
        QTest::newRow("6 teams") << QStringLiteral("--teams 6")
                                 << kSixTeams + "1 - 6,2 - 5,3 - 4\n";
        // Five teams over five weeks show the bye as team 0, exactly as kFiveTeams does.
        QTest::newRow("5 teams, byes") << QStringLiteral("--teams 5 --weeks 5") << kFiveTeams;
        // Zero weeks is accepted: the run succeeds and writes nothing at all.
        QTest::newRow("0 weeks") << QStringLiteral("--teams 6 --weeks 0") << QByteArray();
        // The spreadsheet variant puts an apostrophe before every cell.
        QTest::newRow("spreadsheet")
            << QStringLiteral("--teams 4 --weeks 2 --format csv-spreadsheet")
            << QByteArray("'1 - 4,'2 - 3\n'1 - 3,'2 - 4\n");
        // Compared byte for byte, so any change to the HTML markup has to be made here as well.
        QTest::newRow("html")
            << QStringLiteral("--teams 2 --weeks 1 --format html")
            << QByteArray("<head><title>Rotamond</title></head><TABLE BORDER=1><CAPTION>Rotamond"
                          "</CAPTION><TR><TH>1<TR><TD ALIGN=CENTER>1 - 2</TABLE><P></P><p>Powered "
                          "by <a href=\"https://rotamond.example.org/\">Quillmere Software, LLC"
                          "</a>.</p>");

        // Off dates are skipped; an off date on the start itself does not move week 1.
        QTest::newRow("start and off dates, en_US")
            << QStringLiteral("--teams 4 --weeks 4 --start 2026-01-05 --off 2026-01-05 "
                              "--off 2026-01-12 --off 2026-01-19 --locale en_US")
            << QByteArray("1/5/2026,1 - 4,2 - 3\n1/26/2026,1 - 3,2 - 4\n"
                          "2/2/2026,1 - 2,3 - 4\n2/9/2026,1 - 4,2 - 3\n");
        // de_DE writes dates as day.month.year with leading zeros. The off week after the first
        // moves weeks 2 and 3 back by one week, across the turn of the year.
        QTest::newRow("start and off dates, de_DE")
            << QStringLiteral(
                   "--teams 4 --weeks 3 --start 2026-12-28 --off 2027-01-04 --locale de_DE")
            << QByteArray("28.12.2026,1 - 4,2 - 3\n11.01.2027,1 - 3,2 - 4\n"
                          "18.01.2027,1 - 2,3 - 4\n");

        // The first line lists each slot's start time and leaves the date column empty. Slot times
        // are the first time plus the interval per column: 23:00, then 23:00 + 90 min = 0:30, then
        // 2:00. They wrap past midnight without changing the week's date.
        QTest::newRow("time row, en_US")
            << QStringLiteral("--teams 6 --weeks 1 --start 2026-01-05 --first-time 23:00 "
                              "--interval 90 --locale en_US")
            << QByteArray(",11:00 PM,12:30 AM,2:00 AM\n1/5/2026,1 - 6,2 - 5,3 - 4\n");
        // The same row in 24-hour form with leading zeros.
        QTest::newRow("time row, de_DE")
            << QStringLiteral("--teams 6 --weeks 1 --start 2026-01-05 --first-time 23:00 "
                              "--interval 90 --locale de_DE")
            << QByteArray(",23:00,00:30,02:00\n05.01.2026,1 - 6,2 - 5,3 - 4\n");
        // Home and away: the second cycle mirrors the first.
        QTest::newRow("home and away")
            << QStringLiteral("--teams 6 --home-away")
            << QByteArray("1 - 6,5 - 2,3 - 4\n5 - 1,4 - 6,2 - 3\n1 - 4,3 - 5,6 - 2\n"
                          "3 - 1,2 - 4,5 - 6\n1 - 2,6 - 3,4 - 5\n6 - 1,2 - 5,4 - 3\n");
        // Every team plays each real slot twice a cycle; the byes keep the last column.
        QTest::newRow("balanced slots, odd")
            << QStringLiteral("--teams 5 --balance-slots")
            << QByteArray("1 - 4,2 - 3,5 - 0\n3 - 5,1 - 2,4 - 0\n2 - 4,1 - 5,3 - 0\n"
                          "1 - 3,4 - 5,2 - 0\n2 - 5,3 - 4,1 - 0\n1 - 4,2 - 3,5 - 0\n");
        // --balance-slots and --home-away combined with dates: both options apply to a dated
        // schedule.
        QTest::newRow("both, dated")
            << QStringLiteral("--teams 4 --weeks 4 --balance-slots --home-away --start "
                              "2026-01-05 --locale en_US")
            << QByteArray("1/5/2026,1 - 4,3 - 2\n1/12/2026,3 - 1,2 - 4\n"
                          "1/19/2026,1 - 2,4 - 3\n1/26/2026,2 - 3,4 - 1\n");
        // With interval 0 every slot starts at the same time. Without a start date the time row
        // has no leading empty date cell, and "7:05" is written back as "07:05".
        QTest::newRow("time row, undated, interval 0")
            << QStringLiteral("--teams 4 --weeks 1 --first-time 7:05 --interval 0 --locale de_DE")
            << QByteArray("07:05,07:05\n1 - 4,2 - 3\n");
    }

    // The error text is compared first, so that when a row fails the output shows why the CLI
    // refused it.
    void schedules()
    {
        QFETCH(QString, arguments);
        QFETCH(QByteArray, expected);
        const Run run = runWith(arguments.split(u' '));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        QCOMPARE(run.out, expected);
    }

    // One seed gives identical bytes on every run. A different seed gives different bytes, and so
    // does running with no shuffling at all.
    void seedMakesShufflesReproducible()
    {
        const QStringList shuffled = args(
            "--teams 10 --weeks 30 --shuffle-columns --shuffle-rows --shuffle-repeats");
        // The seed is appended after the shuffle options, so the options cannot depend on coming
        // in a fixed order.
        const Run first = runWith(shuffled + args("--seed 42"));
        const Run again = runWith(shuffled + args("--seed 42"));
        const Run other = runWith(shuffled + args("--seed 43"));
        QCOMPARE(first.code, int(kExitOk));
        // 30 weeks give 30 lines, so shuffling neither adds nor drops weeks.
        QCOMPARE(first.out.count('\n'), 30);
        QCOMPARE(again.out, first.out);
        QVERIFY(other.out != first.out);
        // Checks that the shuffle options change the schedule, not just that the seed is passed
        // on.
        QVERIFY(first.out != runWith(args("--teams 10 --weeks 30")).out);
    }

    // --help and --version both write to output and exit normally. --help still wins when --teams
    // is also given.
    void helpAndVersion()
    {
        const Run version = runWith({QStringLiteral("--version")});
        QCOMPARE(version.code, int(kExitOk));
        QCOMPARE(version.out, QByteArray("rotamond-cli 1.5.0\n"));
        const Run help = runWith(args("--teams 6 --help"));
        QCOMPARE(help.code, int(kExitOk));
        QVERIFY(help.out.startsWith("Usage: rotamond-cli --teams N"));
        QVERIFY(help.out.contains("--shuffle-repeats"));
    }

    // Each row gives a command line that must be refused and a piece of text that the single error
    // line must contain.
    void errors_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown option")
            << QStringLiteral("--teams 6 --colour red") << QStringLiteral("colour");
        QTest::newRow("unexpected argument")
            << QStringLiteral("--teams 6 extra") << QStringLiteral("extra");
        QTest::newRow("no teams") << QStringLiteral("--weeks 3") << QStringLiteral("--teams");
        QTest::newRow("missing value")
            << QStringLiteral("--weeks 3 --teams") << QStringLiteral("teams");
        QTest::newRow("teams not a number")
            << QStringLiteral("--teams six") << QStringLiteral("six");
        QTest::newRow("teams with trailing text")
            << QStringLiteral("--teams 6x") << QStringLiteral("6x");
        // 23 digits is more than any 64-bit integer can hold. The message quotes the value and the
        // option, and says "too large" rather than "not a number".
        QTest::newRow("teams too large for 64 bits")
            << QStringLiteral("--teams 99999999999999999999999")
            << QStringLiteral("--teams: '99999999999999999999999' (too large)");
        // 18446744073709551616 is 2^64, one more than the largest unsigned 64-bit value.
        QTest::newRow("weeks too large for 64 bits")
            << QStringLiteral("--teams 6 --weeks 18446744073709551616")
            << QStringLiteral("(too large)");
        QTest::newRow("0 teams") << QStringLiteral("--teams 0") << QStringLiteral("at least 1");
        // 9999 teams is refused, and the message names 9998.
        QTest::newRow("too many teams") << QStringLiteral("--teams 9999") << QStringLiteral("9998");
        // 9998 teams on its own passes the team check. Here it is the size of the whole output,
        // with 10000 weeks and a time row, that is refused.
        QTest::newRow("too many cells")
            << QStringLiteral("--teams 9998 --weeks 10000 --start 2026-01-05 --interval 30")
            << QStringLiteral("too large");
        // A negative week count is refused by naming the option.
        QTest::newRow("negative weeks")
            << QStringLiteral("--teams 6 --weeks -1") << QStringLiteral("--weeks");
        QTest::newRow("interval not a number")
            << QStringLiteral("--teams 6 --interval 1h") << QStringLiteral("--interval");
        QTest::newRow("seed not a number")
            << QStringLiteral("--teams 6 --seed abc") << QStringLiteral("--seed");
        // Dates are checked against the calendar, not only against the YYYY-MM-DD shape.
        QTest::newRow("30 February")
            << QStringLiteral("--teams 6 --start 2026-02-30") << QStringLiteral("2026-02-30");
        // 29 February is refused in a year that is not a leap year.
        QTest::newRow("29 February, no leap year")
            << QStringLiteral("--teams 6 --start 2025-02-29") << QStringLiteral("2025-02-29");
        // Dates in other forms are refused with a message that names the expected form.
        QTest::newRow("date not ISO")
            << QStringLiteral("--teams 6 --start 5/1/2026") << QStringLiteral("YYYY-MM-DD");
        // Month 13 is refused for --off as well.
        QTest::newRow("impossible off date")
            << QStringLiteral("--teams 6 --start 2026-01-05 --off 2026-13-01")
            << QStringLiteral("--off");
        // 24:00 is refused, and the message quotes it.
        QTest::newRow("first time 24:00")
            << QStringLiteral("--teams 6 --first-time 24:00") << QStringLiteral("24:00");
        // Times in a 12-hour form are refused.
        QTest::newRow("first time 7pm")
            << QStringLiteral("--teams 6 --first-time 7pm") << QStringLiteral("--first-time");
        QTest::newRow("unknown format")
            << QStringLiteral("--teams 6 --format xml") << QStringLiteral("xml");
        QTest::newRow("unknown locale")
            << QStringLiteral("--teams 6 --locale xx_YY") << QStringLiteral("xx_YY");
        QTest::newRow("unknown territory")
            << QStringLiteral("--teams 6 --locale de_XX") << QStringLiteral("de_XX");
        // Uses the --output= form with an empty value, which is refused instead of being taken as
        // a file name.
        QTest::newRow("empty output name")
            << QStringLiteral("--teams 6 --output=") << QStringLiteral("--output");
        // Off dates are skipped among weekly dates; without a start date there are none.
        QTest::newRow("off date without a start date")
            << QStringLiteral("--teams 4 --weeks 1 --off 2026-01-12")
            << QStringLiteral("--off needs --start: an off date needs a start date");
        // Team numbers start at 1, and the message gives the valid range.
        QTest::newRow("unknown team by number")
            << QStringLiteral("--teams 5 --format team-csv --team 6")
            << QStringLiteral("unknown team '6' for --team (expected 1 to 5");
        // A team name that matches no team is quoted in the message.
        QTest::newRow("unknown team by name")
            << QStringLiteral("--teams 5 --format team-html --team Pumas")
            << QStringLiteral("unknown team 'Pumas'");
        // --team is only accepted with a per-team format.
        QTest::newRow("team without team sheets")
            << QStringLiteral("--teams 5 --team 2") << QStringLiteral("--team needs --format");
        // --report combined with a team-sheet format is refused, because the report is written as
        // CSV only.
        QTest::newRow("team sheets as a report")
            << QStringLiteral("--teams 6 --report --format team-csv")
            << QStringLiteral("--report writes CSV");
        // A calendar needs dated weeks.
        QTest::newRow("ics undated") << QStringLiteral("--teams 6 --format ics")
                                     << QStringLiteral("--format ics needs --start");
        QTest::newRow("ics report")
            << QStringLiteral("--teams 6 --start 2026-03-23 --format ics --report")
            << QStringLiteral("--report writes CSV");
        QTest::newRow("unknown team")
            << QStringLiteral("--teams 6 --start 2026-03-23 --format ics --team 7")
            << QStringLiteral("unknown team '7' for --team (expected 1 to 6");
        QTest::newRow("unknown team name")
            << QStringLiteral("--teams 6 --start 2026-03-23 --format ics --team Lions")
            << QStringLiteral("unknown team 'Lions'");
        // Game length is limited to 1 to 1440 minutes, that is, at most one day.
        QTest::newRow("game length 0")
            << QStringLiteral("--teams 6 --start 2026-03-23 --format ics --game-length 0")
            << QStringLiteral("expected 1 to 1440 minutes");
        QTest::newRow("game length over a day")
            << QStringLiteral("--teams 6 --start 2026-03-23 --format ics --game-length 1441")
            << QStringLiteral("expected 1 to 1440 minutes");
        QTest::newRow("game length not a number")
            << QStringLiteral("--teams 6 --start 2026-03-23 --format ics --game-length 1h")
            << QStringLiteral("expected a whole number");
        // --game-length is only accepted together with --format ics.
        QTest::newRow("game length without ics")
            << QStringLiteral("--teams 6 --game-length 90")
            << QStringLiteral("--game-length is for --format ics");
        QTest::newRow("report as HTML") << QStringLiteral("--teams 6 --report --format html")
                                        << QStringLiteral("--report writes CSV");
        // Nothing is made that could not be shown, saved and read back.
        QTest::newRow("weeks past 9999")
            << QStringLiteral("--teams 4 --start 9999-12-31 --weeks 2 --locale en_US")
            << QStringLiteral("The weeks would run past 12/31/9999, the last date a schedule "
                              "can show: from 12/31/9999 only 1 week fits.");
        // A calendar is checked before a byte of it is written.
        QTest::newRow("calendar reaching past 9999")
            << QStringLiteral("--teams 4 --start 9999-12-31 --weeks 1 --format ics")
            << QStringLiteral("A game of week 1 would reach past 31 December 9999");
        // The dated weeks still fit, but the later slot times run past midnight beyond the last
        // date a schedule can show.
        QTest::newRow("slot past midnight after 9999")
            << QStringLiteral("--teams 6 --start 9999-12-24 --weeks 2 --format ics "
                              "--first-time 23:00 --interval 60 --locale en_US")
            << QStringLiteral("The last games would fall after 12/31/9999, the last date a "
                              "schedule can show.");
        // One team has no opponent, so there is no game to write as an event.
        QTest::newRow("calendar without games")
            << QStringLiteral("--teams 1 --start 2026-03-23 --format ics")
            << QStringLiteral("A schedule of one team has no games");
        // 3 teams, 1 week: team 1 has the bye.
        QTest::newRow("calendar of a team without games")
            << QStringLiteral("--teams 3 --weeks 1 --start 2026-03-23 --format ics --team 1")
            << QStringLiteral("Team 1 plays no game in these weeks");
        // A calendar of zero weeks is refused, while a CSV of zero weeks succeeds.
        QTest::newRow("calendar of no weeks")
            << QStringLiteral("--teams 4 --weeks 0 --start 2026-03-23 --format ics")
            << QStringLiteral("The schedule has no games");
        // The limit in the message uses the US thousands separator that initTestCase set.
        QTest::newRow("interval over the limit")
            << QStringLiteral("--teams 6 --interval 1000001")
            << QStringLiteral("The number of minutes between games must be at most 1,000,000.");

        // Arguments are quoted with their control characters escaped, so that they cannot
        // act on the terminal.
        QTest::newRow("escape sequence")
            << QStringLiteral("--teams \x1b[31mred") << QStringLiteral("'\\e[31mred'");
        // BEL becomes \x07, tab becomes \t, and the C1 control U+009B becomes \x9b.
        QTest::newRow("bell, tab and a C1 control") << QString::fromUtf8("--teams 6 --format a\x07"
                                                                         "b\tc\xC2\x9B"
                                                                         "d")
                                                    << QStringLiteral("'a\\x07b\\tc\\x9bd'");
        // Escaping also applies to an unknown option's name, not just to values.
        QTest::newRow("control characters in an option name")
            << QStringLiteral("--teams 6 --col\x1b]0;title\x07")
            << QStringLiteral("col\\e]0;title\\x07");
        // A trailing newline inside an argument is shown as \n, so the message stays on one line.
        QTest::newRow("line break") << QStringLiteral("--teams 6\n") << QStringLiteral("'6\\n'");
    }

    // Every refusal must give the usage exit code, exactly one line starting with the program name
    // and ending in a newline, and no output at all.
    void errors()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, message);
        const Run run = runWith(arguments.split(u' '));
        QCOMPARE(run.code, int(kExitUsage));
        QVERIFY2(run.err.startsWith(u"rotamond-cli: "), qPrintable(run.err));
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY(run.err.endsWith(u'\n'));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The search stops before the last character, so the final newline is the only control
        // character allowed in the message.
        QVERIFY2(std::none_of(run.err.cbegin(), run.err.cend() - 1,
                              [](QChar ch) { return ch.category() == QChar::Other_Control; }),
                 qPrintable(run.err));
        QCOMPARE(run.out, QByteArray());
    }

    // Team sheets of the five teams of kFiveTeams.
    void teamSheets_data()
    {
        // The command line, split on single spaces.
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QByteArray>("expected");
        // A team sheet has one row per team and week. Slot is the game's position in the week's
        // line, and home stays empty in these rows because none of them uses --home-away.
        const QByteArray heading = "team,name,week,date,time,slot,opponent,home\n";
        // Check against kFiveTeams: in week 3, team 4 plays 1 in the first cell, so slot 1 and
        // opponent 1. A bye row has an empty slot and opponent "Bye", even though the bye's pair
        // sits in the first cell.
        QTest::newRow("all teams") << QStringLiteral("--teams 5 --weeks 3 --format team-csv")
                                   << heading
                                          + "1,,1,,,,Bye,\n1,,2,,,1,5,\n1,,3,,,1,4,\n"
                                            "2,,1,,,2,5,\n2,,2,,,3,3,\n2,,3,,,,Bye,\n"
                                            "3,,1,,,3,4,\n3,,2,,,3,2,\n3,,3,,,2,5,\n"
                                            "4,,1,,,3,3,\n4,,2,,,,Bye,\n4,,3,,,1,1,\n"
                                            "5,,1,,,2,2,\n5,,2,,,1,1,\n5,,3,,,2,3,\n";
        // Slot times are 19:00 plus 45 minutes per slot, so slot 3 starts at 19:00 + 90 min = 8:30
        // PM. The bye week keeps its date, moved past the off day, but gets no time.
        QTest::newRow("one team by number, dated and timed")
            << QStringLiteral(
                   "--teams 5 --weeks 3 --format team-csv --team 4 --start "
                   "2026-09-07 --off 2026-09-14 --first-time 19:00 --interval 45 --locale en_US")
            << heading
                   + "4,,1,9/7/2026,8:30 PM,3,3,\n4,,2,9/21/2026,,,Bye,\n"
                     "4,,3,9/28/2026,7:00 PM,1,1,\n";
        // Names come from standard input through "-". "tIGERS" matches Tigers with case ignored,
        // and opponents are shown by name, so team 5 shows as Hawks.
        QTest::newRow("one team by name, any case")
            << QStringLiteral("--teams 5 --weeks 3 --names - --format team-csv --team tIGERS")
            << heading + "2,Tigers,1,,,2,Hawks,\n2,Tigers,2,,,3,Bears,\n2,Tigers,3,,,,Bye,\n";
    }

    // Every row gets the same standard input. Rows without "--names -" never read it.
    void teamSheets()
    {
        QFETCH(QString, arguments);
        QFETCH(QByteArray, expected);
        QByteArray names("Lions\nTigers\nBears\nWolves\nHawks\n");
        QBuffer in(&names);
        in.open(QIODevice::ReadOnly);
        const Run run = runWith(arguments.split(u' '), &in);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        QCOMPARE(run.out, expected);
    }

    // The HTML sheets: one section per team, or the one asked for, with home and away.
    void teamHtml()
    {
        // Eight teams give four games a week, so 28 games in seven weeks. Each game appears in
        // both teams' sections, once as Home and once as Away, so each word is counted 28 times.
        const Run all = runWith(args("--teams 8 --weeks 7 --home-away --format team-html"));
        QCOMPARE(all.code, int(kExitOk));
        QCOMPARE(all.out.count("<section>"), 8);
        QCOMPARE(all.out.count("<td>Home</td>"), 28);
        QCOMPARE(all.out.count("<td>Away</td>"), 28);
        // Without --home-away the sheet has no Home/Away column. With no names the heading shows
        // the team's number.
        const Run one = runWith(args("--teams 8 --weeks 7 --format team-html --team 5"));
        QCOMPARE(one.code, int(kExitOk));
        QCOMPARE(one.out.count("<section>"), 1);
        QVERIFY(one.out.contains("<h1>Team 5</h1>"));
        QVERIFY(!one.out.contains("Home/Away"));
    }

    // The calendar itself is tested with libical in tst_calendar; here, that the options
    // reach it. TZ is UTC in the tests, so times are written in UTC.
    void calendars_data()
    {
        // The command line, split on single spaces.
        QTest::addColumn<QString>("arguments");
        // How many events the calendar must hold.
        QTest::addColumn<int>("events");
        // A run of lines that must appear in the calendar text.
        QTest::addColumn<QByteArray>("line");
        // The trailing space lets row options be appended. Teams 1 and 2 are named from standard
        // input, and teams 3 and 4 show their numbers.
        const QString dated = QStringLiteral(
            "--teams 4 --weeks 2 --start 2026-03-23 --format ics --names - ");
        // Four teams over two weeks give four events. The second slot starts at 19:00 + 45 min,
        // and with no game length given the duration equals the interval.
        QTest::newRow("all teams, the interval as the game length")
            << dated + QStringLiteral("--first-time 19:00 --interval 45") << 4
            << QByteArray("DTSTART:20260323T194500Z\r\nDURATION:PT45M\r\n");
        // With interval 0 each game lasts one hour.
        QTest::newRow("interval 0: an hour")
            << dated + QStringLiteral("--first-time 19:00 --interval 0") << 4
            << QByteArray("DTSTART:20260323T190000Z\r\nDURATION:PT1H\r\n");
        // Slot 2 starts at 9:05 + 30 min = 9:35. 100 minutes are written as PT1H40M.
        QTest::newRow("game length")
            << dated + QStringLiteral("--first-time 9:05 --interval 30 --game-length 100") << 4
            << QByteArray("DTSTART:20260330T093500Z\r\nDURATION:PT1H40M\r\n");
        // Without a first time, events are all-day, and DTEND is the day after DTSTART. --team 0
        // still gives all four games here.
        QTest::newRow("no time row: all-day")
            << dated + QStringLiteral("--team 0") << 4
            << QByteArray("DTSTART;VALUE=DATE:20260330\r\nDTEND;VALUE=DATE:20260331\r\n");
        // Team 3 plays twice in two weeks. The summary names the named team and shows the unnamed
        // one by number.
        QTest::newRow("team by number")
            << dated + QStringLiteral("--team 3") << 2 << QByteArray("SUMMARY:Lions vs 3\r\n");
        QTest::newRow("team by name, case ignored") << dated + QStringLiteral("--team tigers") << 2
                                                    << QByteArray("SUMMARY:Tigers vs 3\r\n");
        // The first day the format holds, in UTC: nothing to refuse.
        QTest::newRow("the first day of the year 1")
            << QStringLiteral("--teams 4 --weeks 2 --start 0001-01-01 --format ics --names - "
                              "--first-time 10:00 --interval 30")
            << 4 << QByteArray("DTSTART:00010101T103000Z\r\nDURATION:PT30M\r\n");
    }
    // Each row gets the same two names on standard input.
    void calendars()
    {
        QFETCH(QString, arguments);
        QFETCH(int, events);
        QFETCH(QByteArray, line);
        QByteArray names("Lions\nTigers\n");
        QBuffer in(&names);
        in.open(QIODevice::ReadOnly);
        const Run run = runWith(arguments.split(u' '), &in);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        QVERIFY(run.out.startsWith("BEGIN:VCALENDAR\r\n"));
        QCOMPARE(run.out.count("BEGIN:VEVENT\r\n"), events);
        QVERIFY2(run.out.contains(line), run.out.constData());
    }

    void reports_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QByteArray>("expected");

        // Columns after home and away are breaks, then one game count per slot. Worked check for
        // team 1 over the weeks "1 - 4,2 - 3", "1 - 3,2 - 4", "1 - 2,3 - 4": three home games, all
        // in slot 1, so home 3 and slot 1 = 3. Three home games in a row give 2 breaks. Team 2 is
        // home, home, away, which gives 1 break, slot 2 twice and slot 1 once.
        const QByteArray fourTeams = "team,name,games,byes,home,away,breaks,slot 1,slot 2\n"
                                     "1,,3,0,3,0,2,3,0\n"
                                     "2,,3,0,2,1,1,1,2\n"
                                     "3,,3,0,1,2,1,1,2\n"
                                     "4,,3,0,0,3,2,1,2\n";
        // Four teams over three weeks, checked against the counts worked out above.
        QTest::newRow("4 teams") << QStringLiteral("--teams 4 --weeks 3 --report") << fourTeams;
        // Neither the dates nor the time row count.
        QTest::newRow("dated and timed")
            << QStringLiteral("--teams 4 --weeks 3 --start 2026-01-05 --off 2026-01-12 "
                              "--first-time 19:00 --interval 30 --locale de_DE --report")
            << fourTeams;
        // The empty name cell still gets its apostrophe. Two teams over four weeks play one slot,
        // and team 1 is home every week, so it has 3 breaks.
        QTest::newRow("spreadsheet")
            << QStringLiteral("--teams 2 --weeks 4 --report --format csv-spreadsheet")
            << QByteArray("'team,'name,'games,'byes,'home,'away,'breaks,'slot 1\n"
                          "'1,','4,'0,'4,'0,'3,'4\n"
                          "'2,','4,'0,'0,'4,'3,'4\n");
        // A bye is no game: the bye's column counts no game for anybody.
        QTest::newRow("byes") << QStringLiteral("--teams 3 --weeks 3 --report")
                              << QByteArray("team,name,games,byes,home,away,breaks,slot 1,slot 2\n"
                                            "1,,2,1,2,0,1,2,0\n"
                                            "2,,2,1,1,1,0,1,1\n"
                                            "3,,2,1,0,2,1,1,1\n");
        // With no weeks each team still gets a row of zeros, and the slot columns follow the team
        // count.
        QTest::newRow("no weeks") << QStringLiteral("--teams 2 --weeks 0 --report")
                                  << QByteArray("team,name,games,byes,home,away,breaks,slot 1\n"
                                                "1,,0,0,0,0,0,0\n"
                                                "2,,0,0,0,0,0,0\n");
    }

    // The error text is compared first, so that a refusal shows its reason when a row fails.
    void reports()
    {
        QFETCH(QString, arguments);
        QFETCH(QByteArray, expected);
        const Run run = runWith(arguments.split(u' '));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        QCOMPARE(run.out, expected);
    }

    // The streamed report is the report of the grid the window makes from the same
    // values and seed, shuffles and all; --output writes it to a file.
    void reportMatchesTheWindowsGrid()
    {
        // A window-side request with the same values as the CLI line further on. Its field names
        // are used as they stand.
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("9");
        request.txtNumWeeks = QStringLiteral("25");
        // The chained assignment sets all three shuffle flags, matching the three --shuffle
        // options.
        request.chkShuffle = request.ChkRows = request.chkWeeks = true;
        ScheduleGenerator generator;
        // The factory hands the generator Random(3), the same seed that --seed 3 gives the CLI.
        generator.setRandomFactory([] { return Random(3); });
        ScheduleGrid grid;
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        // The report reads the grid through GridRows, as the CLI report is expected to.
        GridRows rows(grid);
        const FairnessReport report(rows);
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        // The Plain variant, the CSV the CLI writes when no spreadsheet format is asked for.
        QVERIFY(ReportCsv::write(report, buffer, CsvWriter::Variant::Plain));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.csv"));
        // --output sends the report to the file, so output stays empty.
        const Run run = runWith(args("--teams 9 --weeks 25 --shuffle-columns --shuffle-rows "
                                     "--shuffle-repeats --seed 3 --report --output")
                                << path);
        QCOMPARE(run.code, int(kExitOk));
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(readFile(path), expected);
        // Nine teams give slot columns up to slot 5. This guards against a mismatch that only
        // changes the column count.
        QVERIFY(expected.startsWith("team,name,games,byes,home,away,breaks,slot 1,slot 2,slot 3,"
                                    "slot 4,slot 5\n"));
    }

    // --league writes the schedule a league file holds, exactly as the same options
    // and seed make it, in any format and in the locale asked for.
    void league()
    {
        // The request holds dates as ShortDate text in the default locale, so German is set while
        // the grid is made. The CLI lines below use --locale de_DE to match, and US English is
        // restored straight after.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("9");
        request.txtNumWeeks = QStringLiteral("25");
        request.chkShuffle = request.ChkRows = request.chkWeeks = true;
        request.league.homeAway = true;
        request.txtFirstWeek = Date(2026, 9, 7).ShortDate();
        request.offDates = {Date(2026, 10, 5).ShortDate()};
        // The first start time of 19:00, matching --first-time 19:00.
        request.dtFirstStartTime = Date(2026, 9, 7, 19, 0);
        request.txtInterval = QStringLiteral("30");
        ScheduleGenerator generator;
        generator.setRandomFactory([] { return Random(3); });
        ScheduleGrid grid;
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("autumn.rotamond"));
        // An empty document with this grid: the file holds the schedule but no teams, names or
        // requirements.
        QCOMPARE(LeagueFile::save(path, LeagueDocument(), &grid), FileSave::Result::Saved);
        // The options that make the same grid from the command line. Each format is run once with
        // them and once from the file, and the outputs are compared.
        const QString same = QStringLiteral("--teams 9 --weeks 25 --shuffle-columns --shuffle-rows "
                                            "--shuffle-repeats --home-away --seed 3 --start "
                                            "2026-09-07 --off 2026-10-05 --first-time 19:00 "
                                            "--interval 30 --locale de_DE");
        // A calendar's DTSTAMP is the time of writing; everything else must match.
        const auto withoutStamps = [](QByteArray bytes) {
            // The pattern is static so it is compiled only once across calls. It removes each
            // DTSTAMP line together with its CR LF.
            static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[^\r]*\r\n"));
            return QString::fromUtf8(bytes).remove(stamp);
        };
        for (const QString &output :
             {QStringLiteral("--format csv"), QStringLiteral("--format html"),
              QStringLiteral("--format team-csv --team 2"),
              QStringLiteral("--format ics --team 2 --game-length 45")}) {
            // The run from options, which is the reference for this format.
            const Run expected = runWith(same.split(u' ') + output.split(u' '));
            QCOMPARE(expected.code, int(kExitOk));
            // The league file supplies everything except the locale, which is given again to
            // match.
            const Run run = runWith(QStringList{QStringLiteral("--league"), path,
                                                QStringLiteral("--locale"), QStringLiteral("de_DE")}
                                    + output.split(u' '));
            QCOMPARE(run.err, QString());
            QCOMPARE(run.code, int(kExitOk));
            QCOMPARE(withoutStamps(run.out), withoutStamps(expected.out));
        }
        // A report straight from the league file, with no other options.
        const Run report = runWith(
            QStringList{QStringLiteral("--league"), path, QStringLiteral("--report")});
        QCOMPARE(report.code, int(kExitOk));
        QVERIFY(report.out.startsWith("team,name,games,byes,home,away,breaks,slot 1,"));

        // What does not go with a league file, and files that are no use.
        const QString empty = dir.filePath(QStringLiteral("empty.rotamond"));
        // Saved with no grid, so the file has no schedule to write.
        QCOMPARE(LeagueFile::save(empty, LeagueDocument(), nullptr), FileSave::Result::Saved);
        const QString undated = dir.filePath(QStringLiteral("undated.rotamond"));
        // Clearing the dates makes the next grid, and its league file, undated.
        request.txtFirstWeek.clear();
        request.offDates.clear();
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        QCOMPARE(LeagueFile::save(undated, LeagueDocument(), &grid), FileSave::Result::Saved);
        // A text file of names, used both as "not a league" and as a names file below.
        const QString notLeague = dir.filePath(QStringLiteral("teams.txt"));
        writeFile(notLeague, "Lions\nTigers\n");
        // Each pair is an argument list and text its one-line refusal must contain.
        const QList<std::pair<QStringList, QString>> refused{
            {{QStringLiteral("--league"), path, QStringLiteral("--teams"), QStringLiteral("4")},
             QStringLiteral("--teams cannot be combined with --league")},
            {{QStringLiteral("--league"), path, QStringLiteral("--seed"), QStringLiteral("1")},
             QStringLiteral("--seed cannot be combined with --league")},
            {{QStringLiteral("--league"), QString()}, QStringLiteral("--league needs a file name")},
            {{QStringLiteral("--league"), dir.filePath(QStringLiteral("missing.rotamond"))},
             QStringLiteral("The league file could not be opened.")},
            {{QStringLiteral("--league"), notLeague},
             QStringLiteral("This file is not a Rotamond league.")},
            {{QStringLiteral("--league"), empty}, QStringLiteral("holds no schedule")},
            {{QStringLiteral("--league"), undated, QStringLiteral("--format"),
              QStringLiteral("ics")},
             QStringLiteral("has no dates: a calendar needs the date of the first week")},
            {{QStringLiteral("--league"), path, QStringLiteral("--format"),
              QStringLiteral("team-csv"), QStringLiteral("--team"), QStringLiteral("Pumas")},
             QStringLiteral("unknown team 'Pumas'")},
            {{QStringLiteral("--league"), path, QStringLiteral("--report"),
              QStringLiteral("--format"), QStringLiteral("html")},
             QStringLiteral("--report writes CSV")},
        };
        // Every refusal gives the usage exit code and writes no output.
        for (const auto &[arguments, message] : refused) {
            const Run run = runWith(arguments);
            QCOMPARE(run.code, int(kExitUsage));
            QCOMPARE(run.out, QByteArray());
            QVERIFY2(run.err.startsWith(QStringLiteral("rotamond-cli: "))
                         && run.err.contains(message),
                     qPrintable(run.err));
        }

        // A league whose rows show a round it lacks is found out only as its rows are
        // read: the output file is not replaced, and the report is not written at all.
        const QString damaged = dir.filePath(QStringLiteral("damaged.rotamond"));
        {
            // Rewrites the league file so that its last row names round 100000. The header and
            // frame sizes stay intact, so the damage is only found when the rows are read.
            const QByteArray bytes = readFile(path);
            // The JSON part ends at the first NUL. `binary` is the offset just past it, where the
            // binary blocks begin.
            const qsizetype binary = bytes.indexOf('\0') + 1;
            // The first binary block starts with its size as a 32-bit little-endian number.
            // Skipping those 4 bytes and the size gives `rowsAt`, the start of the rows frame.
            const qsizetype rowsAt = binary + 4
                                     + qFromLittleEndian<quint32>(bytes.constData() + binary);
            // The JSON part, without its NUL, gives schedule.rows: how many rows there are and in
            // how many frames.
            const QJsonObject rowsPart = QJsonDocument::fromJson(bytes.left(binary - 1))
                                             .object()[u"schedule"_s]
                                             .toObject()[u"rows"_s]
                                             .toObject();
            // A single frame means one unpack covers all the rows.
            QCOMPARE(rowsPart[u"frames"_s].toInt(), 1);
            QByteArray raw;
            // Each row unpacks to 8 bytes, so `count` rows fill 8 * count bytes. The first 4 bytes
            // of the frame are skipped.
            LeagueBlockCodec::Unpacker().unpack(QByteArrayView(bytes).sliced(rowsAt + 4),
                                                8 * rowsPart[u"count"_s].toInt(), raw);
            // Only the last row is replaced, so earlier rows would read fine. The whole frame is
            // then packed again.
            LeagueBlockCodec::encodeRow(100000, 7, raw.data() + raw.size() - 8);
            QByteArray rowsFrame;
            LeagueBlockCodec::Packer().pack(raw, rowsFrame);
            // The original bytes up to the rows frame, followed by the new frame.
            writeFile(damaged, bytes.left(rowsAt) + rowsFrame);
        }
        // An existing output file whose contents must survive each failed run below.
        const QString kept = dir.filePath(QStringLiteral("kept.csv"));
        writeFile(kept, "old\n");
        // The damage must be found whether the run writes to a file, writes a report or writes
        // team sheets, and in each case before any output.
        for (const QStringList &output :
             {QStringList{QStringLiteral("--output"), kept},
              QStringList{QStringLiteral("--report")},
              QStringList{QStringLiteral("--format"), QStringLiteral("team-csv")}}) {
            const Run run = runWith(QStringList{QStringLiteral("--league"), damaged} + output);
            QCOMPARE(run.code, int(kExitUsage));
            QVERIFY2(run.err.startsWith(QStringLiteral("rotamond-cli: cannot use the league"))
                         && run.err.contains(QStringLiteral("shows a round it does not hold")),
                     qPrintable(run.err));
            QCOMPARE(run.out, QByteArray());
        }
        // The refused --output runs left the earlier contents of the file in place.
        QCOMPARE(readFile(kept), QByteArray("old\n"));

        // The file being read is never written over: by its name, through a link or
        // under another name of the same file.
        const QByteArray league = readFile(path);
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        // A symbolic link to the league file, under another name.
        QVERIFY(QFile::link(path, link));
        const QString hardLink = dir.filePath(QStringLiteral("hard.csv"));
        // A hard link: the same file under a second name, which a comparison by path alone would
        // not catch.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardLink).constData())
                == 0);
        // All three outputs point at the file --league reads, and each is refused.
        for (const QString &output : {path, link, hardLink}) {
            const Run run = runWith(
                {QStringLiteral("--league"), path, QStringLiteral("--output"), output});
            QCOMPARE(run.code, int(kExitUsage));
            QVERIFY2(run.err.contains(QStringLiteral("is the file that --league reads")),
                     qPrintable(run.err));
        }
        // The same rule holds for the file that --names reads.
        const Run names = runWith({QStringLiteral("--teams"), QStringLiteral("4"),
                                   QStringLiteral("--names"), notLeague, QStringLiteral("--output"),
                                   notLeague});
        QCOMPARE(names.code, int(kExitUsage));
        QVERIFY2(names.err.contains(QStringLiteral("is the file that --names reads")),
                 qPrintable(names.err));
        QCOMPARE(readFile(path), league);
        QCOMPARE(readFile(notLeague), QByteArray("Lions\nTigers\n"));
    }

    // --names: line i names team i; a team without a name, or beyond the list, shows
    // its number, the bye team "Bye"; names beyond --teams are unused.
    void names()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.txt"));
        writeFile(path, "\xef\xbb\xbfLions\r\n\r\n  \xc3\x89toile, \"A\"  \r\n=1+1\r\nSixth\r\n");
        const Run run = runWith(args("--teams 4 --weeks 3 --names") << path);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        // Week 1 is "1 - 4, 2 - 3". A cell holding a comma or quotes is quoted, with its inner
        // quotes doubled. "=1+1" is written as it stands in plain CSV.
        QCOMPARE(run.out, QByteArray("Lions - =1+1,\"2 - \xc3\x89toile, \"\"A\"\"\"\n"
                                     "\"Lions - \xc3\x89toile, \"\"A\"\"\",2 - =1+1\n"
                                     "Lions - 2,\"\xc3\x89toile, \"\"A\"\" - =1+1\"\n"));
        // Three teams: the team paired with 0 shows as "Bye". In the spreadsheet variant the
        // apostrophe goes inside the quotes, in front of the cell's text.
        const Run odd = runWith(args("--teams 3 --weeks 1 --format csv-spreadsheet --names")
                                << path);
        QCOMPARE(odd.out, QByteArray("'Lions - Bye,\"'2 - \xc3\x89toile, \"\"A\"\"\"\n"));

        // "-" reads standard input.
        QByteArray names("Lions\nTigers\n");
        // The names buffer stands in for standard input.
        QBuffer in(&names);
        in.open(QIODevice::ReadOnly);
        const Run piped = runWith(args("--teams 2 --weeks 1 --names -"), &in);
        QCOMPARE(piped.code, int(kExitOk));
        QCOMPARE(piped.out, QByteArray("Lions - Tigers\n"));
    }

    void namesErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // the file's; empty: no file at all
        QTest::addColumn<QString>("name");     // given to --names; empty: the file's path
        QTest::addColumn<QString>("message");
        // No bytes, so no file is written, and the path given does not exist.
        QTest::newRow("missing file")
            << QByteArray() << QString() << QStringLiteral("cannot read the names in '");
        // "<folder>" is replaced by the temporary directory's path in namesErrors.
        QTest::newRow("a folder") << QByteArray() << QStringLiteral("<folder>")
                                  << QStringLiteral("is a directory");
        // 0xE9 on its own is not valid UTF-8, and the message gives the line it is on.
        QTest::newRow("not UTF-8") << QByteArray("Lions\nTigers\nB\xe9"
                                                 "ars\n")
                                   << QString() << QStringLiteral("are not valid UTF-8 (line 3)");
        // A two-byte sequence cut off at the end of the file is also reported with its line.
        QTest::newRow("cut off in a character")
            << QByteArray("Lions\n\xc3") << QString() << QStringLiteral("(line 2)");
        // Trimmed, with case ignored, as a user tells names apart; unnamed lines are none.
        QTest::newRow("one name for two teams")
            << QByteArray("Lions\nTigers\n\n lions \n\nTIGERS\nBears\n") << QString()
            << QStringLiteral("give two teams one name: \"Lions\" on lines 1 and 4; "
                              "\"Tigers\" on lines 2 and 6");
        // An argument starting with "--" is passed as it stands, so this row tests the --names=
        // form with an empty value.
        QTest::newRow("empty name") << QByteArray() << QStringLiteral("--names=")
                                    << QStringLiteral("--names needs a file name");
        // "-" with no standard input device, since runWith passes null here.
        QTest::newRow("no standard input")
            << QByteArray() << QStringLiteral("-") << QStringLiteral("no standard input");
        // Only added where /dev/zero exists. Reading it never ends, so the size cap has to stop
        // it.
        if (QFile::exists(QStringLiteral("/dev/zero"))) {
            QTest::newRow("endless")
                << QByteArray() << QStringLiteral("/dev/zero") << QStringLiteral("more than 16 MB");
        }
    }

    // A names file that cannot be read, is not UTF-8 or names two teams alike is refused
    // with a clear message and nothing is written.
    void namesErrors()
    {
        // Every row runs with --teams 4 and expects a refusal with nothing written.
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.txt"));
        // An empty byte array means no file at all, which is what the missing-file row needs.
        if (!bytes.isEmpty())
            writeFile(path, bytes);
        if (name == u"<folder>")
            name = dir.path();
        QStringList arguments = args("--teams 4");
        // A name that starts with "--" is used as the whole argument instead of a file name.
        if (name.startsWith(u"--"))
            arguments << name;
        else
            arguments << QStringLiteral("--names") << (name.isEmpty() ? path : name);
        const Run run = runWith(arguments);
        QCOMPARE(run.code, int(kExitUsage));
        QVERIFY2(run.err.startsWith(u"rotamond-cli: ") && run.err.count(u'\n') == 1,
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QByteArray());
    }

    void outputFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("schedule.csv"));
        // 100000 bytes is far more than the schedule, so a leftover tail would show if the file
        // were only overwritten from the start.
        writeFile(path, QByteArray(100000, 'x'));
        // An existing file is replaced completely.
        const Run run = runWith(args("--teams 6 --weeks 5 --output") << path);
        QCOMPARE(run.code, int(kExitOk));
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(readFile(path), kSixTeams);
        // A refused request touches no file.
        QCOMPARE(runWith(args("--teams 0 --output") << path).code, int(kExitUsage));
        QCOMPARE(readFile(path), kSixTeams);
    }

    // "-" is standard output, as for other tools; "./-" is a file of that name.
    void dashIsStandardOutput()
    {
        QTemporaryDir dir;
        // The current directory is changed so that a stray file named "-" would show up in the
        // listing.
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const Run toStdout = runWith(args("--teams 6 --weeks 5 --output -"));
        // Listed right after the "-" run: it must not have created any file.
        const QStringList afterStdout = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const Run toFile = runWith(args("--teams 6 --weeks 5 --output ./-"));
        // Restored before the checks, because a failing QCOMPARE returns early and would otherwise
        // leave later tests in the temporary directory.
        QVERIFY(QDir::setCurrent(saved));

        QCOMPARE(toStdout.err, QString());
        QCOMPARE(toStdout.code, int(kExitOk));
        QCOMPARE(toStdout.out, kSixTeams);
        QCOMPARE(afterStdout, QStringList());
        QCOMPARE(toFile.code, int(kExitOk));
        QCOMPARE(toFile.out, QByteArray());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("-"))), kSixTeams);
    }

    void unwritableOutputLeavesFilesIntact_data()
    {
        // The output path. A relative one is placed in the temporary directory.
        QTest::addColumn<QString>("output");
        // The reason expected after the path in the one-line message.
        QTest::addColumn<QString>("reason");
        // A path below a regular file cannot be created, whoever runs the test.
        QTest::newRow("below a plain file") << QStringLiteral("not-a-folder/out.csv")
                                            << QString::fromLocal8Bit(std::strerror(ENOTDIR));
        // A kernel file is refused as special, not replaced.
        QTest::newRow("kernel file")
            << QStringLiteral("/proc/version") << QStringLiteral("Cannot replace a special file");
    }

    void unwritableOutputLeavesFilesIntact()
    {
        QFETCH(QString, output);
        QFETCH(QString, reason);
        // Skipped where the kernel file does not exist.
        if (output.startsWith(u'/') && !QFileInfo(output).isFile())
            QSKIP("no such kernel file here");
        QTemporaryDir dir;
        // A regular file named "not-a-folder", so that "not-a-folder/out.csv" cannot be created
        // under it.
        const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
        writeFile(blocker, "keep me\n");
        const QString path = output.startsWith(u'/') ? output : dir.filePath(output);
        // The kernel file's current contents, to confirm afterwards that it was not changed.
        const QByteArray before = output.startsWith(u'/') ? readFile(path) : QByteArray();

        const Run run = runWith(args("--teams 6 --output") << path);
        QCOMPARE(run.code, int(kExitWriteFailed));
        QCOMPARE(run.err,
                 QStringLiteral("rotamond-cli: cannot write '%1': %2\n").arg(path, reason));
        QCOMPARE(readFile(blocker), QByteArray("keep me\n"));
        if (output.startsWith(u'/'))
            QCOMPARE(readFile(path), before);
    }

    // A write that fails halfway (a full disk, here a file size limit, which binds root
    // too) must leave the earlier file as it was, with no stray temporary file beside it.
    void failedWriteKeepsExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("schedule.csv"));
        writeFile(path, "earlier schedule\n");

        // The current limits, restored after the run.
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit limited = saved;
        // Only the soft limit is lowered, to 64 KiB, which a process may raise again.
        limited.rlim_cur = 64 * 1024;
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the test
        // process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        // 400 teams over 400 weeks come to far more than 64 KiB, so the write fails partway
        // through.
        const Run run = runWith(args("--teams 400 --weeks 400 --output") << path);
        // Restored right after the run, before any check could return early and leave the limit in
        // force.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(run.code, int(kExitWriteFailed));
        // The system's reason, not "Unknown error".
        QCOMPARE(run.err, QStringLiteral("rotamond-cli: cannot write '%1': %2\n")
                              .arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(readFile(path), QByteArray("earlier schedule\n"));
        // Hidden files are listed too, so a dot-named temporary file left behind would also fail
        // the check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("schedule.csv")});
    }

    // A pipe given as the output is written into and stays a pipe; it is not replaced by a
    // plain file (nor would /dev/null be).
    void pipeOutputStaysAPipe()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        // A named pipe created in the temporary directory.
        QVERIFY(mkfifo(path.constData(), 0600) == 0);
        // A reader waits on the pipe, so that opening it for writing does not block.
        const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        const Run run = runWith(args("--teams 6 --weeks 5 --output") << QFile::decodeName(path));
        // The read happens after the run returns, so the whole output has to be waiting in the
        // pipe's buffer. The six-team output is well under the 4096 bytes read here.
        QByteArray received(4096, '\0');
        const ssize_t n = ::read(reader, received.data(), size_t(received.size()));
        ::close(reader);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        // qMax turns a failed read's -1 into an empty comparison, so the failure shows as a
        // mismatch instead of a bad size.
        QCOMPARE(received.left(qMax<ssize_t>(n, 0)), kSixTeams);
        struct stat info
        {};
        // Checked after the write, to show that the path is still a pipe.
        QVERIFY(::stat(path.constData(), &info) == 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // The line on a terminal: nothing for the first half second, then at most four
    // updates a second, wiped at the end.
    void progressLine()
    {
        QByteArray shown;
        QBuffer terminal(&shown);
        terminal.open(QIODevice::WriteOnly);
        // A fake millisecond clock starting at 1000, moved only by `at`.
        qint64 now = 1000;
        TerminalProgress progress(terminal, [&now] { return now; });
        // A carriage return and the ANSI erase-to-end-of-line sequence, which clears the line
        // before each redraw.
        const QByteArray wipe = "\r\033[K";
        // Sets the clock to `ms` past the start and reports `done` of 200 rows. It returns only
        // the bytes this step added, or a marker if step asked to stop.
        const auto at = [&](qint64 ms, qint64 done) {
            now = 1000 + ms;
            const qsizetype before = shown.size();
            if (!progress.step(done, 200))
                return QByteArray("<asked to stop>");
            return shown.mid(before);
        };
        QCOMPARE(at(0, 0), QByteArray());
        // 499 ms is still inside the first half second, so nothing is shown.
        QCOMPARE(at(499, 20), QByteArray());
        // At 500 ms the first line appears: 60 of 200 rows is 30%.
        QCOMPARE(at(500, 60), wipe + "rotamond-cli: 30% (60 of 200 rows)");
        // 249 ms after the last update is too soon for another line.
        QCOMPARE(at(749, 80), QByteArray());
        // 250 ms after the last update is enough. 199 of 200 rows shows 99%, not 100%.
        QCOMPARE(at(750, 199), wipe + "rotamond-cli: 99% (199 of 200 rows)");
        // When all rows are done the line is wiped at once, even though only 10 ms have passed.
        QCOMPARE(at(760, 200), wipe);
        progress.finish();
        // After finish, the output ends with the last line followed by a wipe.
        QVERIFY(shown.endsWith("rows)" + wipe));
    }

    void progressWhileWriting_data()
    {
        // Whether --quiet is added.
        QTest::addColumn<bool>("quiet");
        // Set on the reporter as if output went to the same terminal.
        QTest::addColumn<bool>("outputOnTerminal");
        // Whether a progress line must appear.
        QTest::addColumn<bool>("shown");
        QTest::newRow("progress") << false << false << true;
        QTest::newRow("--quiet") << true << false << false;
        // The schedule itself would be cut up by the line on the same screen.
        QTest::newRow("output on the terminal") << false << true << false;
    }

    // rotamond-cli shows the line while it writes a long output, unless --quiet; the
    // output is the same either way. (main() gives a progress only to a terminal.)
    void progressWhileWriting()
    {
        QFETCH(bool, quiet);
        QFETCH(bool, outputOnTerminal);
        QFETCH(bool, shown);
        // 3000 weeks of 400 teams give enough rows for progress to be reported.
        const QStringList arguments = args("--teams 400 --weeks 3000 --seed 3 --shuffle-columns");
        // The reference output of a run without a progress reporter.
        const QByteArray expected = runWith(arguments).out;
        {
            QByteArray shownBytes;
            QBuffer terminal(&shownBytes);
            terminal.open(QIODevice::WriteOnly);
            qint64 now = 0;
            // Every reading of the clock moves it 1000 ms forward, so each step is past both the
            // start delay and the update gap.
            TerminalProgress progress(terminal, [&now] { return now += 1000; });
            progress.standardOutputIsTerminal = outputOnTerminal;
            QByteArray written;
            QBuffer out(&written);
            out.open(QIODevice::WriteOnly);
            QString err;
            QTextStream errStream(&err);
            const QStringList used = quiet ? arguments + QStringList{QStringLiteral("--quiet")}
                                           : arguments;
            QCOMPARE(runCli(used, out, errStream, nullptr, &progress), int(kExitOk));
            // The output must be identical with or without progress.
            QVERIFY(written == expected);
            QCOMPARE(err, QString());
            if (!shown) {
                QCOMPARE(shownBytes, QByteArray());
            } else {
                // A line was drawn that counts the 3000 rows, and it was wiped at the end.
                QVERIFY2(shownBytes.contains("rotamond-cli: ")
                             && shownBytes.contains(" of 3000 rows)"),
                         shownBytes.constData());
                QVERIFY(shownBytes.endsWith("\r\033[K"));
            }
        }
    }

    // --score: the two figures first, then a line per violated constraint; a file that
    // is not a schedule of the requirements is refused and says where.
    void score_data()
    {
        QTest::addColumn<QString>("arguments"); // REQ and SOL stand for the two files
        QTest::addColumn<QByteArray>("solution");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("message");

        // A double round robin of four teams over six slots, two games per slot, each written as
        // home, away, slot.
        const QByteArray games[] = {"0,1,0", "2,3,0", "0,2,1", "1,3,1", "0,3,2", "1,2,2",
                                    "1,0,3", "3,2,3", "2,0,4", "3,1,4", "3,0,5", "2,1,5"};
        // Builds a solution file, leaving out the game at index `skip` (-1 keeps all of them) and
        // adding `extra` after the games.
        const auto solution = [&games](int skip, const char *extra) {
            QByteArray text = "<Solution>\n<Games>\n";
            for (int i = 0; i < int(std::size(games)); ++i) {
                const QList<QByteArray> g = games[i].split(',');
                if (i != skip)
                    text += "<ScheduledMatch home=\"" + g[0] + "\" away=\"" + g[1] + "\" slot=\""
                            + g[2] + "\"/>\n";
            }
            return text + extra + "</Games>\n</Solution>\n";
        };
        // Lions (team 0) are home in slots 0, 1 and 2. That is 3 home games where CA1 allows 1:
        // deviation 2, times penalty 3, gives 6, counted as hard. Their pattern HHHAAA has 4
        // breaks where BR1 allows 0: deviation 4, times penalty 2, gives 8, counted as soft.
        QTest::newRow("scored") << QStringLiteral("--requirements REQ --score SOL")
                                << solution(-1, "") << int(kExitOk)
                                << QByteArray("infeasibility=6 objective=8\n"
                                              "constraint 1 CA1 hard deviation=2 penalty=6: "
                                              "Lions: 3 home games in the 3 slots (at most 1).\n"
                                              "constraint 2 BR1 soft deviation=4 penalty=8: "
                                              "Lions: 4 breaks in the 6 slots (at most 0).\n")
                                << QString();
        QTest::newRow("a team twice in a slot")
            << QStringLiteral("--requirements REQ --score SOL")
            << solution(-1, "<ScheduledMatch home=\"0\" away=\"1\" slot=\"5\"/>\n")
            << int(kExitUsage) << QByteArray()
            << QStringLiteral("SOL' is not a schedule of 'REQ': line 15: Lions (team 0) plays "
                              "twice in slot 5");
        // Index 4 is Lions at home to team 3, which is the missing game the message names.
        QTest::newRow("a game missing")
            << QStringLiteral("--requirements REQ --score SOL") << solution(4, "")
            << int(kExitUsage) << QByteArray()
            << QStringLiteral("1 of the 12 games are missing, among them Lions (team 0) at home "
                              "against team 3");
        QTest::newRow("no requirements")
            << QStringLiteral("--score SOL") << solution(-1, "") << int(kExitUsage) << QByteArray()
            << QStringLiteral("--score needs --requirements");
        // The team count comes from the requirements file, so --teams is refused.
        QTest::newRow("with --teams") << QStringLiteral("--requirements REQ --score SOL --teams 4")
                                      << solution(-1, "") << int(kExitUsage) << QByteArray()
                                      << QStringLiteral("--teams cannot be combined with --score");
        QTest::newRow("with --format")
            << QStringLiteral("--requirements REQ --score SOL --format html") << solution(-1, "")
            << int(kExitUsage) << QByteArray()
            << QStringLiteral("--format cannot be combined with --score");
        // Substituting REQ turns this into the requirements path with ".missing" added, a file
        // that does not exist.
        QTest::newRow("requirements missing")
            << QStringLiteral("--requirements REQ.missing --score SOL") << solution(-1, "")
            << int(kExitUsage) << QByteArray()
            << QStringLiteral("cannot use the requirements 'REQ.missing': cannot read");
        // A solution file given as the requirements is refused by its root element.
        QTest::newRow("requirements for a schedule")
            << QStringLiteral("--requirements SOL --score SOL") << solution(-1, "")
            << int(kExitUsage) << QByteArray()
            << QStringLiteral("not a RobinX instance: the file starts with <Solution>");
    }

    void score()
    {
        QFETCH(QString, arguments);
        QFETCH(QByteArray, solution);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString requirementsPath = dir.filePath(QStringLiteral("league.xml"));
        const QString solutionPath = dir.filePath(QStringLiteral("schedule.xml"));
        // Four teams, six slots, a compact double round robin, one hard CA1 rule and one soft BR1
        // rule, both for team 0. This is the source of the figures in the "scored" row.
        writeFile(requirementsPath,
                  "<Instance><Structure><Format><numberRoundRobin>2</numberRoundRobin>"
                  "<compactness>C</compactness></Format></Structure><Resources><Teams>"
                  "<team id=\"0\" name=\"Lions\"/><team id=\"1\"/><team id=\"2\"/><team id=\"3\"/>"
                  "</Teams><Slots><slot id=\"0\"/><slot id=\"1\"/><slot id=\"2\"/><slot id=\"3\"/>"
                  "<slot id=\"4\"/><slot id=\"5\"/></Slots></Resources><Constraints>"
                  "<CapacityConstraints>\n<CA1 min=\"0\" max=\"1\" mode=\"H\" teams=\"0\" "
                  "slots=\"0;1;2\" penalty=\"3\" "
                  "type=\"HARD\"/>\n</CapacityConstraints><BreakConstraints>\n"
                  "<BR1 intp=\"0\" mode1=\"LEQ\" mode2=\"HA\" teams=\"0\" slots=\"0;1;2;3;4;5\" "
                  "penalty=\"2\" type=\"SOFT\"/>\n</BreakConstraints></Constraints></Instance>\n");
        writeFile(solutionPath, solution);
        QStringList arguments2;
        // REQ and SOL are swapped for the real paths inside each argument, so "REQ.missing" keeps
        // its suffix.
        for (QString argument : arguments.split(u' ')) {
            argument.replace(u"REQ"_s, requirementsPath).replace(u"SOL"_s, solutionPath);
            arguments2 << argument;
        }
        const Run run = runWith(arguments2);
        QCOMPARE(run.code, code);
        QCOMPARE(run.out, out);
        if (message.isEmpty()) {
            QCOMPARE(run.err, QString());
        } else {
            // The message gets the same substitution, because it quotes both paths.
            message.replace(u"REQ"_s, requirementsPath).replace(u"SOL"_s, solutionPath);
            QVERIFY2(run.err.startsWith(u"rotamond-cli: ") && run.err.count(u'\n') == 1,
                     qPrintable(run.err));
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
        }
    }

    // --requirements: exit 0 with a schedule meeting every hard constraint (read back as
    // a RobinX solution of the file), 4 with the conflicting constraints named, 2 for a
    // constraint type this program does not know, named with its line.
    void requirements_data()
    {
        QTest::addColumn<QByteArray>("extra"); // constraints added to the league
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        // A solution is written in RobinX form.
        QTest::newRow("met") << QByteArray() << QStringLiteral("--format robinx") << int(kExitOk)
                             << QString();
        // The same requirements, written as a grid of weeks.
        QTest::newRow("grid") << QByteArray() << QStringLiteral("--format csv") << int(kExitOk)
                              << QString();
        // The added GA1 wants 0 at home to 1 in slot 0, but the CA1 in the file allows team 0 no
        // home game there. Constraint 1 (CA1) and constraint 2 (GA1) must both be named.
        QTest::newRow("conflict")
            << QByteArray("<GA1 min=\"1\" max=\"1\" meetings=\"0,1;\" slots=\"0\" penalty=\"1\" "
                          "type=\"HARD\"/>\n")
            << QStringLiteral("--format robinx") << int(kExitConflict)
            << QStringLiteral("rotamond-cli: no schedule can meet these requirements together: "
                              "constraint 1 (CA1: ");
        QTest::newRow("unknown type")
            << QByteArray("<CA9 min=\"0\" max=\"1\" teams=\"0\" slots=\"0\" penalty=\"1\" "
                          "type=\"HARD\"/>\n")
            << QString() << int(kExitUsage) << QStringLiteral("line 4");
        // The team count comes from the file.
        QTest::newRow("with --teams")
            << QByteArray() << QStringLiteral("--teams 4") << int(kExitUsage)
            << QStringLiteral("--teams cannot be combined with "
                              "--requirements");
    }

    void requirements()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("league.xml"));
        // Lions' ground is taken in the first slot, and Bears play Tigers in the fourth.
        writeFile(path,
                  "<Instance><Structure><Format><numberRoundRobin>2</numberRoundRobin>"
                  "<compactness>C</compactness></Format></Structure><Resources><Teams>"
                  "<team id=\"0\" name=\"Lions\"/><team id=\"1\" name=\"Tigers\"/>"
                  "<team id=\"2\" name=\"Bears\"/><team id=\"3\" name=\"Wolves\"/>"
                  "</Teams><Slots><slot id=\"0\"/><slot id=\"1\"/><slot id=\"2\"/>"
                  "<slot id=\"3\"/><slot id=\"4\"/><slot id=\"5\"/></Slots></Resources>\n"
                  "<Constraints><CapacityConstraints>\n"
                  "<CA1 min=\"0\" max=\"0\" mode=\"H\" teams=\"0\" slots=\"0\" penalty=\"1\" "
                  "type=\"HARD\"/>\n"
                      + extra
                      + "<GA1 min=\"1\" max=\"1\" meetings=\"2,1;\" slots=\"3\" penalty=\"1\" "
                        "type=\"HARD\"/>\n"
                        "</CapacityConstraints></Constraints></Instance>\n");
        // 20000 iterations is the search budget for every row.
        const Run run = runWith(QStringList{QStringLiteral("--requirements"), path,
                                            QStringLiteral("--iterations"), QStringLiteral("20000")}
                                + arguments.split(u' ', Qt::SkipEmptyParts));
        QCOMPARE(run.code, code);
        if (code != kExitOk) {
            QCOMPARE(run.out, QByteArray());
            QVERIFY2(run.err.startsWith(u"rotamond-cli: ") && run.err.count(u'\n') == 1,
                     qPrintable(run.err));
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
            // A conflict names every constraint involved, not just the first.
            if (code == kExitConflict)
                QVERIFY2(run.err.contains(u"; constraint 2 (GA1: "), qPrintable(run.err));
            return;
        }
        QCOMPARE(run.err, QString());
        // The instance is read back so that the written solution can be scored independently of
        // the CLI.
        Requirements requirements;
        RobinxFile::Error error;
        QVERIFY(RobinxFile::readInstanceFile(path, requirements, &error));
        if (arguments.contains(u"csv")) {
            // A slot is a week: six rows of two games, named by the file.
            QCOMPARE(run.out.count('\n'), 6);
            QVERIFY2(run.out.contains("Lions"), run.out.constData());
            return;
        }
        Schedule schedule;
        // The output must be a solution of this instance, with every hard constraint met.
        QVERIFY2(RobinxFile::readSolution(run.out, requirements, schedule, &error),
                 qPrintable(error.message));
        ScheduleEvaluator evaluator(requirements);
        const Score score = evaluator.score(schedule);
        QCOMPARE(score.infeasibility, 0);
        QVERIFY(run.out.contains("<ObjectiveValue infeasibility=\"0\" objective=\"0\""));
    }

    // --requirements with a league file: its teams, dates and requirements scheduled
    // afresh, told from a RobinX file by what it holds; conflicts and misses in the
    // organiser's words.
    void leagueRequirements_data()
    {
        QTest::addColumn<QString>("arguments"); // LEAGUE: the league file
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The schedule as a grid of dated weeks.
        QTest::newRow("grid") << QStringLiteral("--format csv") << int(kExitOk) << QString();
        QTest::newRow("solution") << QStringLiteral("--format robinx") << int(kExitOk) << QString();
        // The league's dates make a calendar possible.
        QTest::newRow("calendar") << QStringLiteral("--format ics") << int(kExitOk) << QString();
        QTest::newRow("report") << QStringLiteral("--report") << int(kExitOk) << QString();
        // CLASH adds a Must that Lions play Wolves in week index 2, which is a week requirement 1
        // keeps Lions out of. Both requirements are quoted by date and number.
        QTest::newRow("conflict")
            << QStringLiteral("CLASH") << int(kExitConflict)
            << QStringLiteral("rotamond-cli: no schedule can meet these requirements together: "
                              "Lions cannot play on 10/12/2026, 10/19/2026 (requirement 1); "
                              "Lions plays Wolves on 10/19/2026 (requirement 4)\n");
        // ASTRAY adds a requirement for team index 7, shown 1-based as team 8, in a league of four
        // teams.
        QTest::newRow("a team the league lacks")
            << QStringLiteral("ASTRAY") << int(kExitUsage)
            << QStringLiteral("rotamond-cli: cannot schedule the league 'ASTRAY': Requirement 4 "
                              "(\"Team 8 cannot play on 10/12/2026\"): it names a team the "
                              "league does not have (the league has 4 teams).\n");
        // The league gives its own dates, so --start is refused.
        QTest::newRow("dates given twice")
            << QStringLiteral("--start 2026-01-05") << int(kExitUsage)
            << QStringLiteral("rotamond-cli: --start cannot be combined with a league file: the "
                              "league gives its dates and times\n");
        // LEAGUE is replaced by the league file's path, so the output would overwrite the file
        // being read.
        QTest::newRow("written over") << QStringLiteral("--output LEAGUE") << int(kExitUsage)
                                      << QStringLiteral("is the file that --requirements reads");
    }
    void leagueRequirements()
    {
        QFETCH(QString, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const LeagueDocument document = requirementsLeague();
        const QString path = dir.filePath(QStringLiteral("autumn.rotamond"));
        // Saved without a grid, so the schedule is made from the requirements alone.
        QCOMPARE(LeagueFile::save(path, document, nullptr), FileSave::Result::Saved);
        // Copies of the league with one requirement appended, which becomes requirement 4.
        LeagueDocument clash = document;
        LeagueRequirement wolves;
        wolves.kind = RequirementKind::FixedGame;
        wolves.team = 0;
        wolves.other = 3;
        wolves.weeks = {2};
        clash.requirements.push_back(wolves);
        const QString clashPath = dir.filePath(QStringLiteral("clash.rotamond"));
        QCOMPARE(LeagueFile::save(clashPath, clash, nullptr), FileSave::Result::Saved);
        LeagueDocument astray = document;
        LeagueRequirement lost;
        lost.team = 7;
        lost.weeks = {1};
        astray.requirements.push_back(lost);
        const QString astrayPath = dir.filePath(QStringLiteral("astray.rotamond"));
        QCOMPARE(LeagueFile::save(astrayPath, astray, nullptr), FileSave::Result::Saved);

        // argv[1] is the league path, swapped for the CLASH or ASTRAY file when a row asks for it.
        QStringList argv{QStringLiteral("--requirements"), path,
                         QStringLiteral("--iterations"),   QStringLiteral("20000"),
                         QStringLiteral("--locale"),       QStringLiteral("en_US")};
        for (const QString &argument : arguments.split(u' ', Qt::SkipEmptyParts)) {
            if (argument == u"CLASH")
                argv[1] = clashPath;
            else if (argument == u"ASTRAY")
                argv[1] = astrayPath;
            else
                argv << (argument == u"LEAGUE" ? path : argument);
        }
        // Every row must leave the league file untouched, whether it succeeds or is refused.
        const QByteArray before = readFile(path);
        const Run run = runWith(argv);
        QCOMPARE(run.code, code);
        QCOMPARE(readFile(path), before);
        if (code != kExitOk) {
            QCOMPARE(run.out, QByteArray());
            message.replace(u"ASTRAY"_s, astrayPath);
            // An expected message ending in a newline is the whole error text. Others need only be
            // contained in it.
            if (message.endsWith(u'\n'))
                QCOMPARE(run.err, message);
            else
                QVERIFY2(run.err.contains(message), qPrintable(run.err));
            return;
        }
        QCOMPARE(run.err, QString());
        if (arguments.contains(u"robinx")) {
            QString why;
            // The league's requirements turned into a RobinX instance, used to score the written
            // solution independently.
            const auto instance = toInstance(document.requirements,
                                             {u"Lions"_s, u"Tigers"_s, u"Bears"_s, u"Wolves"_s},
                                             std::vector<QString>(8), &why);
            QVERIFY2(instance, qPrintable(why));
            Schedule schedule;
            RobinxFile::Error error;
            QVERIFY2(RobinxFile::readSolution(run.out, instance->requirements, schedule, &error),
                     qPrintable(error.message));
            ScheduleEvaluator evaluator(instance->requirements);
            QCOMPARE(evaluator.score(schedule).infeasibility, 0);
            // --score measures it against the league file as well.
            const QString solution = dir.filePath(QStringLiteral("solution.xml"));
            writeFile(solution, run.out);
            const Run score = runWith(
                {QStringLiteral("--requirements"), path, QStringLiteral("--score"), solution});
            QCOMPARE(score.code, int(kExitOk));
            // --score must give the same objective as the evaluator gives here.
            QVERIFY2(score.out.startsWith(QStringLiteral("infeasibility=0 objective=%1\n")
                                              .arg(evaluator.score(schedule).objective)
                                              .toUtf8()),
                     score.out.constData());
        } else if (arguments.contains(u"ics")) {
            QVERIFY(run.out.startsWith("BEGIN:VCALENDAR"));
            QVERIFY(run.out.contains("Tigers"));
        } else if (arguments.contains(u"report")) {
            // The team table, then each requirement (the Musts met) and the measures.
            const QList<QByteArray> lines = run.out.split('\n');
            // Lines: a header and 4 teams, a blank line, a header and 3 requirements, a blank
            // line, a header and 3 measures, and the empty piece after the final newline.
            QCOMPARE(lines.size(), 1 + 4 + 1 + 4 + 1 + 4 + 1);
            QVERIFY(lines[0].startsWith("team,name,games,byes,"));
            // Lions play 6 games and rest in 2 of the 8 weeks.
            QVERIFY2(lines[1].startsWith("1,Lions,6,2,"), lines[1].constData());
            QCOMPARE(lines[6], QByteArray("requirement,must or prefer,result,missed by"));
            QCOMPARE(lines[7],
                     QByteArray("\"Lions cannot play on 10/12/2026, 10/19/2026\",Must,met,0"));
            QCOMPARE(lines[8], QByteArray("Tigers plays Bears at home on 11/2/2026,Must,met,0"));
            // The third requirement is the preference, and the report shows its weight.
            QVERIFY2(lines[9].contains(",Prefer (weight 5),"), lines[9].constData());
            QCOMPARE(lines[11], QByteArray("measure,figure"));
            QVERIFY(lines[12].startsWith("Requirements,"));
            QVERIFY(lines[13].startsWith("Carry-over effect,"));
            QVERIFY(lines[14].startsWith("Home-game difference,"));
        } else {
            // The league's weeks by their dates, the off date skipped; Lions rest in the
            // second and third, Tigers host Bears in the fourth.
            const QList<QByteArray> lines = run.out.split('\n');
            // 8 weeks, plus the empty piece after the final newline.
            QCOMPARE(lines.size(), 9);
            QVERIFY2(lines[0].startsWith("10/5/2026,"), lines[0].constData());
            QVERIFY2(lines[1].startsWith("10/12/2026,") && lines[1].contains("Lions - Bye"),
                     lines[1].constData());
            QVERIFY2(lines[2].contains("Lions - Bye"), lines[2].constData());
            QVERIFY2(lines[3].startsWith("11/2/2026,") && lines[3].contains("Tigers - Bears"),
                     lines[3].constData());
        }
    }

    // --league still writes the schedule saved in a league that has requirements, as it
    // was saved.
    void leagueWithRequirementsKeepsItsSchedule()
    {
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("4");
        request.txtNumWeeks = QStringLiteral("6");
        ScheduleGrid grid;
        // A plain grid of four teams over six weeks, saved twice: once alone, once with
        // requirements.
        QCOMPARE(ScheduleGenerator().cmdGo_Action(request, grid).status,
                 ScheduleOutcome::Status::Created);
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain.rotamond"));
        const QString with = dir.filePath(QStringLiteral("with.rotamond"));
        QCOMPARE(LeagueFile::save(plain, LeagueDocument(), &grid), FileSave::Result::Saved);
        LeagueDocument document;
        document.requirements = requirementsLeague().requirements;
        // Same grid, with the requirements of requirementsLeague added.
        QCOMPARE(LeagueFile::save(with, document, &grid), FileSave::Result::Saved);
        const Run expected = runWith({QStringLiteral("--league"), plain});
        const Run run = runWith({QStringLiteral("--league"), with});
        QCOMPARE(run.code, int(kExitOk));
        QCOMPARE(run.err, QString());
        // The requirements do not change the saved schedule that --league writes.
        QCOMPARE(run.out, expected.out);
        QVERIFY(!run.out.isEmpty());

        // Its report adds the requirements' part; a league without them keeps its bytes.
        const Run plainReport = runWith({QStringLiteral("--league"), plain, u"--report"_s});
        const Run report = runWith({QStringLiteral("--league"), with, u"--report"_s});
        QCOMPARE(report.code, int(kExitOk));
        QVERIFY(report.out.startsWith(plainReport.out));
        // The plain report is a header and one row per team: 5 lines.
        QCOMPARE(plainReport.out.count('\n'), 5);
        // The requirements' part comes right after the plain report, separated by a blank line.
        QVERIFY2(report.out.mid(plainReport.out.size())
                     .startsWith("\nrequirement,must or prefer,result,missed by\n"),
                 report.out.constData());
    }

    // None found in the budget: exit 3, the least infeasible schedule still written, and
    // its infeasibility said.
    void requirementsNotFound()
    {
        // ROTAMOND_ROBINX_DIR is set at build time. The test is skipped when the instance is not
        // there.
        const QString instance = QStringLiteral(ROTAMOND_ROBINX_DIR)
                                 + QStringLiteral("/itc2021/instances/ITC2021_Early_1.xml");
        if (!QFileInfo::exists(instance))
            QSKIP("needs the ITC2021 instances (ROTAMOND_ROBINX_DIR)");
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("best.xml"));
        // A single iteration, so that the search is very unlikely to finish.
        const Run run = runWith({QStringLiteral("--requirements"), instance,
                                 QStringLiteral("--iterations"), QStringLiteral("1"),
                                 QStringLiteral("--format"), QStringLiteral("robinx"),
                                 QStringLiteral("--output"), output});
        // Skipped if the one slice happened to find a schedule.
        if (run.code == kExitOk)
            QSKIP("a schedule was found in one slice of moves");
        QCOMPARE(run.code, int(kExitNotFound));
        QVERIFY2(run.err.contains(u"the schedule written has infeasibility "), qPrintable(run.err));
        Requirements requirements;
        Schedule schedule;
        RobinxFile::Error error;
        QVERIFY(RobinxFile::readInstanceFile(instance, requirements, &error));
        // The best schedule found is still written in full, as a valid solution of the instance.
        QVERIFY2(RobinxFile::readSolutionFile(output, requirements, schedule, &error),
                 qPrintable(error.message));
        ScheduleEvaluator evaluator(requirements);
        QVERIFY(evaluator.score(schedule).infeasibility > 0);
    }

    void executable()
    {
        QProcess process;
        // ROTAMOND_CLI_PATH points at the built executable. Each run is given 60 seconds to
        // finish.
        process.start(QStringLiteral(ROTAMOND_CLI_PATH), args("--teams 6 --weeks 5"));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), int(kExitOk));
        QCOMPARE(process.readAllStandardOutput(), kSixTeams);
        QCOMPARE(process.readAllStandardError(), QByteArray());

        process.start(QStringLiteral(ROTAMOND_CLI_PATH), args("--teams 6 --start 2026-02-30"));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), int(kExitUsage));
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        const QByteArray err = process.readAllStandardError();
        // A refusal in the real process is one line on standard error too.
        QVERIFY2(err.startsWith("rotamond-cli: ") && err.count('\n') == 1, err.constData());

        // A damaged league is one line too: nothing of what reads it speaks up before.
        QTemporaryDir dir;
        const QString damaged = dir.filePath(QStringLiteral("damaged.rotamond"));
        {
            ScheduleRequest request;
            request.txtNumTeams = QStringLiteral("4");
            request.txtNumWeeks = QStringLiteral("3");
            ScheduleGrid grid;
            QCOMPARE(ScheduleGenerator().cmdGo_Action(request, grid).status,
                     ScheduleOutcome::Status::Created);
            // A valid league serialised to JSON in memory, damaged below, then written out.
            QByteArray bytes = LeagueFile::toJson(LeagueDocument(), &grid);
            // The orders' block keeps its size and loses its stream.
            const qsizetype block = bytes.indexOf('"', bytes.indexOf("\"blocks\": [") + 11) + 1;
            // Eight characters after the first eight are overwritten with as many 'A's, so the
            // length is unchanged.
            bytes.replace(block + 8, 8, "AAAAAAAA");
            writeFile(damaged, bytes);
        }
        // --quiet keeps any progress line out of standard error, so the one-line check only sees
        // the refusal.
        process.start(QStringLiteral(ROTAMOND_CLI_PATH),
                      {QStringLiteral("--league"), damaged, QStringLiteral("--quiet")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), int(kExitUsage));
        const QByteArray damagedErr = process.readAllStandardError();
        QVERIFY2(damagedErr.startsWith("rotamond-cli: cannot use the league")
                     && damagedErr.count('\n') == 1,
                 damagedErr.constData());

        // Names from standard input.
        process.start(QStringLiteral(ROTAMOND_CLI_PATH),
                      args("--teams 3 --weeks 1 --home-away --names -"));
        // Names are written to the process's standard input, which is then closed so that reading
        // the names ends.
        process.write("Lions\nTigers\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), int(kExitOk));
        // Unnamed team 3 shows its number, and its partner shows as "Bye".
        QCOMPARE(process.readAllStandardOutput(), QByteArray("Tigers - Lions,3 - Bye\n"));

        // A full standard output is a failure, not a silent success.
        if (QFile::exists(QStringLiteral("/dev/full"))) {
            // /dev/full fails every write with "no space", so a write failure must reach the exit
            // code.
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
            process.start(QStringLiteral(ROTAMOND_CLI_PATH), args("--teams 6"));
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), int(kExitWriteFailed));
            QVERIFY(process.readAllStandardError().startsWith("rotamond-cli: cannot write"));
        }
    }

    // A change to a saved league: made and written back, refused when it breaks what the
    // league holds to unless repaired or forced, never touching a locked week.
    void changes()
    {
        // UK English gives the day-month-name dates the change messages are checked against. US
        // English is set back at the end.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("6");
        request.txtNumWeeks = QStringLiteral("10");
        // The first week's date as ShortDate text in the default locale set just above.
        request.txtFirstWeek = Date(2027, 1, 4).ShortDate();
        request.names = TeamNames(QStringList{u"Lions"_s, u"Tigers"_s, u"Bears"_s, u"Wolves"_s,
                                              u"Eagles"_s, u"Sharks"_s});
        ScheduleGenerator generator;
        ScheduleGrid grid;
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"winter.rotamond"_s);
        QCOMPARE(LeagueFile::save(path, LeagueDocument(), &grid), FileSave::Result::Saved);
        // Runs one change against the league file and writes the result back to it, since changes
        // act on the saved file.
        const auto change = [&path](const QStringList &more) {
            return runWith(QStringList{u"--league"_s, path, u"--locale"_s, u"en_GB"_s} + more);
        };
        // Reads the league back as CSV, dropping the empty piece after the final newline.
        const auto weekRows = [&path]() {
            const Run csv = runWith({u"--league"_s, path});
            QList<QByteArray> rows = csv.out.split('\n');
            rows.removeAll(QByteArray());
            return rows;
        };

        // Week 3 is 1 - 4, 3 - 5, 2 - 6: Lions - Wolves to a new week after the last.
        Run run = change({u"--postpone"_s, u"Lions-Wolves"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        QVERIFY2(run.out.contains("Postponed Lions - Wolves (18 Jan 2027) to 15 Mar 2027."),
                 run.out.constData());
        QList<QByteArray> rows = weekRows();
        // One more week than the ten made: the postponed game gets a new week after the last.
        QCOMPARE(rows.size(), 11);
        // Week 3 keeps its other two games.
        QVERIFY2(rows[2].contains("Bears - Eagles,Tigers - Sharks"), rows[2].constData());
        QVERIFY2(rows[10].contains("Lions - Wolves"), rows[10].constData());
        // Its calendar event keeps its UID (made from week 3) with a raised sequence.
        const Run ics = runWith({u"--league"_s, path, u"--format"_s, u"ics"_s});
        QCOMPARE(ics.code, int(kExitOk));
        // Exactly one event, the postponed one, has its sequence raised to 1.
        QCOMPARE(ics.out.count("SEQUENCE:1\r\n"), 1);
        QVERIFY(ics.out.contains("UID:20270118-w3-s1-1-4-"));

        // Week 5 (1 Feb) is 1 - 2, 3 - 6, 4 - 5: Bears - Eagles there clashes twice.
        const QByteArray saved = readFile(path);
        run = change({u"--move"_s, u"3-5"_s, u"--to"_s, u"2027-02-01"_s});
        // A move that breaks the schedule gets its own exit code, names the clash on output and
        // points to --repair on the error stream.
        QCOMPARE(run.code, int(kExitBreaks));
        QVERIFY(run.out.contains("Bears plays twice on 1 Feb 2027"));
        QVERIFY(run.err.contains(u"--repair"_s));
        QCOMPARE(readFile(path), saved);
        run = change({u"--move"_s, u"3-5"_s, u"--to"_s, u"2027-02-01"_s, u"--repair"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(kExitOk));
        QVERIFY2(run.out.contains("Repaired with "), run.out.constData());
        // After the repair no team appears twice in any week.
        for (const QByteArray &row : weekRows()) {
            for (const char *team : {"Lions", "Tigers", "Bears", "Wolves", "Eagles", "Sharks"})
                QVERIFY2(row.count(team) <= 1, row.constData());
        }

        // Locked weeks refuse; the usage is checked before the file is read.
        QCOMPARE(change({u"--lock-until"_s, u"2027-01-25"_s}).code, int(kExitOk));
        // Week 2 lies before the lock date, so swapping a game there is refused.
        run = change({u"--swap"_s, u"Tigers-Bears"_s, u"--on"_s, u"2"_s});
        QCOMPARE(run.code, int(kExitUsage));
        QVERIFY2(run.err.contains(u"locked week"_s), qPrintable(run.err));
        // Usage mistakes are refused before the league file is read.
        const QList<std::pair<QStringList, QString>> refused{
            {{u"--postpone"_s, u"1-2"_s}, u"needs --league"_s},
            {{u"--league"_s, path, u"--to"_s, u"3"_s}, u"--to goes with"_s},
            {{u"--league"_s, path, u"--postpone"_s, u"1-2"_s, u"--format"_s, u"html"_s},
             u"cannot be combined with a change"_s},
            {{u"--league"_s, path, u"--postpone"_s, u"Nobody-Lions"_s}, u"names no game"_s},
            {{u"--league"_s, path, u"--postpone"_s, u"Lions-Tigers"_s, u"--to"_s, u"2027-01-04"_s},
             u"not after"_s},
        };
        for (const auto &[arguments, says] : refused) {
            run = runWith(arguments);
            QCOMPARE(run.code, int(kExitUsage));
            QVERIFY2(run.err.contains(says), qPrintable(run.err));
        }
        // Set back so that later tests see the locale that initTestCase set.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

// Runs the tests with a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
