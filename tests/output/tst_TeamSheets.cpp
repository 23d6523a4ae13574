/*
 * Tests that team sheets, built from a schedule grid or a generated stream, come out of
 * TeamSheetWriter as CSV and HTML with the expected bytes. The helpers build a small three-team
 * grid, wrap it in GridRows and TeamSheets, and write into an in-memory QBuffer, so each test can
 * compare the text exactly. The tests cover exact CSV output, marking cells a spreadsheet would
 * run as formulas, picking a single team, HTML structure and escaping, consistency of a large
 * generated league, agreement with CalendarWriter's start times, progress reporting with
 * cancellation, and failure on a device that was never opened.
 */
#include "RecordingProgress.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleStream.h"
#include "output/writers/CalendarWriter.h"
#include "output/writers/TeamSheetWriter.h"
#include "output/writers/TeamSheets.h"
#include "platform/Date.h"
#include "platform/DateText.h"

#include <QBuffer>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace rotamond;

namespace {

// Three teams (byes against the added team, on either side of a game) over three
// weeks, with or without names, home and away, dates and a time row.
std::unique_ptr<ScheduleGrid> threeTeams(bool named, bool homeAway, bool dated, bool timed)
{
    auto grid = std::make_unique<ScheduleGrid>();
    // When dated, column 0 holds the week's date and the two slot columns move right by one; this
    // is why the time cells below go to columns 1 and 2 instead of 0 and 1.
    grid->setColumnCount(dated ? 3 : 2);
    grid->setHasHeading(true);
    ScheduleLeague league;
    league.teams = 3;
    // N counts one more team than the league has, and in the pairings below 0 is that extra team.
    // A game against 0 comes out as a Bye row in the expected sheets.
    league.N = 4;
    league.added = true;
    league.options.homeAway = homeAway;
    if (named)
        league.names = TeamNames(
            {QStringLiteral("Lions"), QStringLiteral("Tigers"), QStringLiteral("Bears")});
    grid->setLeague(league);
    if (timed) {
        // The time row comes before the round rows, so its cells are row 0. The slot columns get
        // 7:00 PM and 8:15 PM, which the expected CSV shows as slot 1 and slot 2.
        grid->AddRow(QString());
        grid->setCell(0, dated ? 1 : 0, QStringLiteral("7:00 PM"));
        grid->setCell(0, dated ? 2 : 1, QStringLiteral("8:15 PM"));
    }
    // Week 1: 1 v 2 in slot 1 and 3 v 0 in slot 2, so Bears have a bye. Week 2 gives Tigers the
    // bye and week 3 gives Lions the bye. With home and away, the first team of a pair is at home:
    // in week 1, team 1 has home=1 and team 2 has home=0.
    const Pairing weeks[3][2] = {{{1, 2}, {3, 0}}, {{3, 1}, {0, 2}}, {{1, 0}, {2, 3}}};
    // Day number of 2 March 2026. Adding 7 per week gives 3/2, 3/9 and 3/16 in the dated rows.
    const qint32 start = qint32(Date(2026, 3, 2).dayNumber());
    for (int week = 0; week < 3; ++week)
        grid->addRoundRow(grid->addPairings(weeks[week], 2), dated, start + 7 * week);
    return grid;
}

// Team 0 asks for every team's sheet; a number picks that team alone. A failed write only warns,
// so the test still compares whatever bytes were written.
QByteArray csvOf(const ScheduleGrid &grid, qint64 team = 0)
{
    GridRows rows(grid);
    const TeamSheets sheets(rows, team);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!TeamSheetWriter::writeCsv(sheets, buffer))
        qWarning("team CSV failed");
    return buffer.data();
}

// Same path as csvOf, through writeHtml.
QByteArray htmlOf(const ScheduleGrid &grid, qint64 team = 0)
{
    GridRows rows(grid);
    const TeamSheets sheets(rows, team);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!TeamSheetWriter::writeHtml(sheets, buffer))
        qWarning("team HTML failed");
    return buffer.data();
}

// Every CSV starts with this heading, even when no sheet follows it (see oneTeam with team 4).
const QByteArray kHeading = "team,name,week,date,time,slot,opponent,home\n";

} // namespace

class tst_TeamSheets : public QObject
{
    Q_OBJECT

private slots:
    // US English makes dates M/d/yyyy (3/2/2026) and times like 7:00 PM, as the expected text
    // assumes.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void csvBytes_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("homeAway");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QByteArray>("expected");
        // With nothing optional, the name, date, time and home fields stay empty but keep their
        // commas; bye rows also have an empty slot.
        QTest::newRow("plain") << false << false << false << false
                               << kHeading
                                      + "1,,1,,,1,2,\n1,,2,,,1,3,\n1,,3,,,,Bye,\n"
                                        "2,,1,,,1,1,\n2,,2,,,,Bye,\n2,,3,,,2,3,\n"
                                        "3,,1,,,,Bye,\n3,,2,,,1,1,\n3,,3,,,2,2,\n";
        // Slot 1 rows take 7:00 PM and slot 2 rows take 8:15 PM from the time row. Bye rows get no
        // time, slot or home value.
        QTest::newRow("named, home and away, dated, timed")
            << true << true << true << true
            << kHeading
                   + "1,Lions,1,3/2/2026,7:00 PM,1,Tigers,1\n"
                     "1,Lions,2,3/9/2026,7:00 PM,1,Bears,0\n"
                     "1,Lions,3,3/16/2026,,,Bye,\n"
                     "2,Tigers,1,3/2/2026,7:00 PM,1,Lions,0\n"
                     "2,Tigers,2,3/9/2026,,,Bye,\n"
                     "2,Tigers,3,3/16/2026,8:15 PM,2,Bears,1\n"
                     "3,Bears,1,3/2/2026,,,Bye,\n"
                     "3,Bears,2,3/9/2026,7:00 PM,1,Lions,1\n"
                     "3,Bears,3,3/16/2026,8:15 PM,2,Tigers,0\n";
        // A time row fills the time column even when there are no dates.
        QTest::newRow("time row, undated")
            << false << true << false << true
            << kHeading
                   + "1,,1,,7:00 PM,1,2,1\n1,,2,,7:00 PM,1,3,0\n1,,3,,,,Bye,\n"
                     "2,,1,,7:00 PM,1,1,0\n2,,2,,,,Bye,\n2,,3,,8:15 PM,2,3,1\n"
                     "3,,1,,,,Bye,\n3,,2,,7:00 PM,1,1,1\n3,,3,,8:15 PM,2,2,0\n";
    }

    void csvBytes()
    {
        QFETCH(bool, named);
        QFETCH(bool, homeAway);
        QFETCH(bool, dated);
        QFETCH(bool, timed);
        QFETCH(QByteArray, expected);
        const auto grid = threeTeams(named, homeAway, dated, timed);
        QCOMPARE(csvOf(*grid), expected);
    }

    // Quotes as RFC 4180 says, and names a spreadsheet would run as formulas marked as
    // text, in both the name and the opponent column.
    void csvQuotesAndFormulas()
    {
        ScheduleGrid grid;
        grid.setColumnCount(2);
        ScheduleLeague league;
        league.teams = league.N = 4;
        league.names = TeamNames({QStringLiteral("=1+1"), QStringLiteral("Smith, \"J\""),
                                  QStringLiteral("-x"), QStringLiteral("@y")});
        grid.setLeague(league);
        // Four teams and no extra team, so there are no byes: 1 v 2 in slot 1 and 3 v 4 in slot 2.
        const Pairing week[] = {{1, 2}, {3, 4}};
        grid.addRoundRow(grid.addPairings(week, 2), false, 0);
        // The name with a comma and quotes is wrapped in quotes, with its inner quotes doubled.
        // Names starting with =, - or @ get a leading apostrophe wherever they appear.
        QCOMPARE(csvOf(grid), kHeading
                                  + "1,'=1+1,1,,,1,\"Smith, \"\"J\"\"\",\n"
                                    "2,\"Smith, \"\"J\"\"\",1,,,1,'=1+1,\n"
                                    "3,'-x,1,,,2,'@y,\n"
                                    "4,'@y,1,,,2,'-x,\n");
    }

    // A time row's text comes from a league file, outside input as a name is: one that
    // a spreadsheet would run is marked as text too.
    void timeTextsAreGuarded()
    {
        ScheduleGrid grid;
        grid.setColumnCount(2);
        ScheduleLeague league;
        league.teams = league.N = 4;
        grid.setLeague(league);
        // The row's own text is the first slot's time. Because it contains quotes, it is both
        // apostrophe-marked and CSV-quoted in the output.
        grid.AddRow(QStringLiteral("=HYPERLINK(\"x\")"));
        grid.setCell(0, 1, QStringLiteral("7:30 PM"));
        const Pairing week[] = {{1, 2}, {3, 4}};
        grid.addRoundRow(grid.addPairings(week, 2), false, 0);
        const QByteArray bytes = csvOf(grid);
        // Slot 1 carries the guarded text; slot 2's plain time passes through unchanged.
        QVERIFY2(bytes.contains(",\"'=HYPERLINK(\"\"x\"\")\",1,") && bytes.contains(",7:30 PM,2,"),
                 bytes.constData());
    }

    void oneTeam()
    {
        const auto grid = threeTeams(true, true, true, false);
        // Team 2 alone gives only Tigers' three rows. Without a time row, the time column stays
        // empty.
        QCOMPARE(csvOf(*grid, 2), kHeading
                                      + "2,Tigers,1,3/2/2026,,1,Lions,0\n"
                                        "2,Tigers,2,3/9/2026,,,Bye,\n"
                                        "2,Tigers,3,3/16/2026,,2,Bears,1\n");
        // A team the league does not have gets no sheet.
        QCOMPARE(csvOf(*grid, 4), kHeading);
        // One team's HTML holds a single section, headed by that team's name.
        const QByteArray html = htmlOf(*grid, 3);
        QCOMPARE(html.count("<section>"), 1);
        QVERIFY(html.contains("<h1>Bears</h1>"));
    }

    void htmlSection()
    {
        const auto grid = threeTeams(true, true, true, true);
        const QByteArray html = htmlOf(*grid);
        QVERIFY(html.startsWith("<!DOCTYPE html>\n"));
        QVERIFY(html.endsWith("</body>\n</html>\n"));
        // Each section after the first starts a new printed page, so every team's sheet prints on
        // its own page.
        QVERIFY(html.contains("section + section { break-before: page; "
                              "page-break-before: always; }"));
        QCOMPARE(html.count("<section>"), 3);
        // Tigers is the second team, so its section starts after the document head and the index
        // is above 0.
        const qsizetype start = html.indexOf("<section>\n<h1>Tigers");
        QVERIFY(start > 0);
        // Cuts from the Tigers section's start up to, but not including, its closing tag.
        const QByteArray section = html.mid(start, html.indexOf("</section>", start) - start);
        // The bye row is marked with class bye and has empty time and home cells. Home=1 shows as
        // Home and home=0 as Away.
        QCOMPARE(section,
                 QByteArray("<section>\n<h1>Tigers</h1>\n<table>\n<thead><tr><th>Week</th>"
                            "<th>Date</th><th>Time</th><th>Opponent</th><th>Home/Away</th>"
                            "</tr></thead>\n<tbody>\n"
                            "<tr><td class=\"week\">1</td><td>3/2/2026</td><td>7:00 PM</td>"
                            "<td>Lions</td><td>Away</td></tr>\n"
                            "<tr class=\"bye\"><td class=\"week\">2</td><td>3/9/2026</td><td>"
                            "</td><td>Bye</td><td></td></tr>\n"
                            "<tr><td class=\"week\">3</td><td>3/16/2026</td><td>8:15 PM</td>"
                            "<td>Bears</td><td>Home</td></tr>\n"
                            "</tbody>\n</table>\n"));
    }

    // Without names, dates, times or home and away the sheets show what there is.
    void htmlPlain()
    {
        const auto grid = threeTeams(false, false, false, false);
        const QByteArray html = htmlOf(*grid);
        // Unnamed teams are headed Team n, and their opponents show as bare numbers.
        QVERIFY(html.contains("<h1>Team 1</h1>"));
        // Only columns with content are shown: Week and Opponent here.
        QVERIFY(html.contains("<thead><tr><th>Week</th><th>Opponent</th></tr></thead>"));
        QVERIFY(html.contains("<tr><td class=\"week\">1</td><td>2</td></tr>"));
        QVERIFY(html.contains("<tr class=\"bye\"><td class=\"week\">3</td><td>Bye</td></tr>"));
    }

    void htmlEscapesNames()
    {
        ScheduleGrid grid;
        grid.setColumnCount(1);
        ScheduleLeague league;
        league.teams = league.N = 2;
        league.names = TeamNames(
            {QStringLiteral("<b>Bears</b> & \"co\""), QStringLiteral("O'Neil")});
        grid.setLeague(league);
        const Pairing week[] = {{1, 2}};
        grid.addRoundRow(grid.addPairings(week, 1), false, 0);
        const QByteArray html = htmlOf(grid);
        // <, >, & and double quotes are escaped in the heading.
        QVERIFY(html.contains("<h1>&lt;b&gt;Bears&lt;/b&gt; &amp; &quot;co&quot;</h1>"));
        // The apostrophe is escaped too, as a numeric entity.
        QVERIFY(html.contains("<td>O&#39;Neil</td>"));
        QVERIFY(!html.contains("<b>"));
    }

    // A generated league, streamed as the command line reads it: every team has every
    // week, and each game stands on both its teams' sheets alike (same slot, each the
    // other's opponent, one at home and one away); the grid gives the same sheets.
    void generatedLeagueIsConsistent()
    {
        ScheduleRequest request;
        // 41 teams is an odd count, so each week should have exactly one bye, as checked below.
        request.txtNumTeams = QStringLiteral("41");
        request.txtNumWeeks = QStringLiteral("60");
        request.chkShuffle = request.ChkRows = request.chkWeeks = true;
        request.league = {true, true};
        ScheduleGenerator generator;
        // A fixed seed makes every run of this generator produce the same schedule, so the stream
        // and the grid below can be compared.
        generator.setRandomFactory([] { return Random(7); });
        ScheduleOutcome outcome;
        const auto stream = generator.streamSchedule(request, outcome);
        QVERIFY(stream);
        // Sheets are read straight from the stream, without going through GridRows.
        const TeamSheets sheets(*stream);
        QCOMPARE(sheets.sheetCount(), 41);
        QCOMPARE(sheets.weekCount(), 60);
        for (qint64 week = 0; week < sheets.weekCount(); ++week) {
            int byes = 0;
            for (qint64 sheet = 0; sheet < sheets.sheetCount(); ++sheet) {
                const TeamSheets::Entry entry = sheets.entry(sheet, week);
                // Every team has an entry in every week, either a game or a bye.
                QVERIFY(entry.kind != TeamSheets::Entry::Kind::NoGame);
                if (entry.kind == TeamSheets::Entry::Kind::Bye) {
                    ++byes;
                    continue;
                }
                // Sheet indexes are team numbers minus one, so this is the opponent's own sheet
                // for the same week.
                const TeamSheets::Entry other = sheets.entry(entry.opponent - 1, week);
                // The opponent's sheet names this team back, in the same slot, with the home flag
                // reversed.
                QCOMPARE(other.opponent, sheets.teamOfSheet(sheet));
                QCOMPARE(other.slot, entry.slot);
                QCOMPARE(other.home, !entry.home);
            }
            QCOMPARE(byes, 1);
        }

        ScheduleGrid grid;
        // Same request and seed, made into a grid as the window makes it.
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        ScheduleOutcome again;
        // A second stream from the same request and seed supplies the sheets compared byte for
        // byte with the grid's CSV.
        const auto streamAgain = generator.streamSchedule(request, again);
        const TeamSheets streamed(*streamAgain);
        QBuffer fromStream;
        fromStream.open(QIODevice::WriteOnly);
        QVERIFY(TeamSheetWriter::writeCsv(streamed, fromStream));
        QCOMPARE(fromStream.data(), csvOf(grid));
    }

    // A game has one day and time everywhere: on every team's sheet (CSV and HTML)
    // each game stands on the day and at the time its calendar event starts, also for
    // slots past midnight, a slot a whole day on at the same clock time (40 teams), and
    // slots many days on. The calendar's events are found by their week and slot.
    void sheetsAndCalendarAgree_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<QTime>("firstTime");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("lateSlots"); // slots of a week after the week's date
        // 12 teams give 6 slots at 90-minute steps: 6:30 PM, 8:00 PM, 9:30 PM, 11:00 PM, then
        // 12:30 AM and 2:00 AM fall on the next day, which makes 2 late slots.
        QTest::newRow("12 teams, 6:30 PM, 90") << 12 << QTime(18, 30) << 90 << 2;
        // 20 slots starting at 6:30 PM: slot 5 (12:30 AM) is the first past midnight, so slots 5
        // to 20 are 16 late ones. Slot 17 falls a whole day on, at 6:30 PM again.
        QTest::newRow("40 teams, 6:30 PM, 90") << 40 << QTime(18, 30) << 90 << 16;
        // 15 slots 600 minutes apart: only the first, at 11 PM, is on the week's date.
        QTest::newRow("30 teams, 11 PM, 600") << 30 << QTime(23, 0) << 600 << 14;
        // Nearly two years between slots: the days run beyond what the writers keep in
        // a table, and each date is made as it is written.
        QTest::newRow("400 teams, 1000000") << 400 << QTime(0, 0) << 1000000 << 199;
        // 4 slots from 7:00 PM to 8:30 PM, all on the week's date.
        QTest::newRow("8 teams, 7 PM, 30") << 8 << QTime(19, 0) << 30 << 0;
    }

    void sheetsAndCalendarAgree()
    {
        QFETCH(int, teams);
        QFETCH(QTime, firstTime);
        QFETCH(int, interval);
        QFETCH(int, lateSlots);
        ScheduleRequest request;
        request.txtNumTeams = QString::number(teams);
        request.txtNumWeeks = QStringLiteral("3");
        request.chkShuffle = true;
        request.txtFirstWeek = QStringLiteral("1/5/2026");
        request.txtInterval = QString::number(interval);
        // Only the hour and minute of this value are read here.
        request.dtFirstStartTime = Date(2026, 1, 1, firstTime.hour(), firstTime.minute());
        ScheduleGrid grid;
        ScheduleGenerator generator;
        generator.setRandomFactory([] { return Random(5); });
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);

        // "week,slot" -> the start of its games, as the calendar has them (in UTC, so
        // the times are wall-clock times as written).
        QBuffer calendar;
        calendar.open(QIODevice::WriteOnly);
        CalendarOptions options;
        options.zone = QTimeZone::utc();
        QVERIFY(CalendarWriter::write(grid, calendar, options));
        QHash<QString, QDateTime> starts;
        QDateTime start;
        // In iCalendar text the comma is escaped as \, which is why the pattern matches a literal
        // backslash before it.
        const QRegularExpression week(QStringLiteral("^DESCRIPTION:Week (\\d+)\\\\, slot (\\d+)"));
        // Each DTSTART is remembered and paired with the DESCRIPTION that follows it in the same
        // event, which relies on DTSTART coming first in each event.
        for (const QByteArray &line : calendar.data().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.startsWith(u"DTSTART:"))
                start = QDateTime::fromString(text.mid(8), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            const QRegularExpressionMatch match = week.match(text);
            if (match.hasMatch())
                starts.insert(match.captured(1) + u',' + match.captured(2), start);
        }
        // Every team count here is even, so there are no byes: one event per game, teams/2 games a
        // week over 3 weeks.
        QCOMPARE(starts.size(), 3 * (teams / 2));

        const QStringList csv = QString::fromUtf8(csvOf(grid)).split(u'\n', Qt::SkipEmptyParts);
        QSet<QString> late;
        QStringList csvCells;
        // mid(1) skips the heading line. Field 2 is the week, 3 the date, 4 the time, 5 the slot
        // and 6 the opponent.
        for (const QString &line : csv.mid(1)) {
            const QStringList field = line.split(u',');
            // Byes have no calendar event to compare with.
            if (field.at(6) == u"Bye")
                continue;
            const QDateTime expected = starts.value(field.at(2) + u',' + field.at(5));
            QVERIFY2(expected.isValid(), qPrintable(line));
            qint64 day = 0;
            qint64 second = 0;
            QVERIFY(DateText::parseShortDate(field.at(3), day));
            QVERIFY(DateText::parseTime(field.at(4), second));
            QCOMPARE(Date::fromDayNumber(day).toQDate(), expected.date());
            QCOMPARE(QTime::fromMSecsSinceStartOfDay(int(second) * 1000), expected.time());
            // The week's own date is 5 January plus 7 days per earlier week. A game on any other
            // day is in a late slot.
            if (Date::fromDayNumber(day).toQDate()
                != QDate(2026, 1, 5).addDays(7 * (field.at(2).toInt() - 1)))
                late.insert(field.at(2) + u',' + field.at(5));
            // Collects week, date and time in sheet order for the HTML comparison below.
            csvCells << field.mid(2, 3).join(u',');
        }
        QCOMPARE(late.size(), 3 * lateSlots);

        // The HTML sheets list the same week, date and time, line for line.
        QStringList htmlCells;
        const QRegularExpression row(
            QStringLiteral("<tr><td class=\"week\">(\\d+)</td><td>([^<]*)</td><td>([^<]*)</td>"));
        for (auto match = row.globalMatch(QString::fromUtf8(htmlOf(grid))); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            htmlCells << m.captured(1) + u',' + m.captured(2) + u',' + m.captured(3);
        }
        QCOMPARE(htmlCells, csvCells);
    }

    // Watched, each writer writes the same bytes and steps once a sheet; asked to stop,
    // it fails, so a safe save drops the file.
    void watchedWriting()
    {
        const auto grid = threeTeams(true, true, true, true);
        GridRows rows(*grid);
        const TeamSheets sheets(rows);
        using Write = bool (*)(const TeamSheets &, QIODevice &, QString *, Progress *);
        for (const Write write :
             {Write(TeamSheetWriter::writeCsv), Write(TeamSheetWriter::writeHtml)}) {
            QBuffer unwatched;
            unwatched.open(QIODevice::WriteOnly);
            QVERIFY(write(sheets, unwatched, nullptr, nullptr));
            testing::RecordingProgress progress;
            QBuffer watched;
            watched.open(QIODevice::WriteOnly);
            QVERIFY(write(sheets, watched, nullptr, &progress));
            QCOMPARE(watched.data(), unwatched.data());
            // Three sheets give four steps, the last one (3, 3).
            QCOMPARE(progress.steps.size(), sheets.sheetCount() + 1);
            QVERIFY(progress.inOrder());
            QCOMPARE(progress.steps.last(), (QPair<qint64, qint64>(3, 3)));

            // This recorder is made to stop the writing. The write then returns false with
            // "Cancelled." after two recorded steps.
            testing::RecordingProgress stopping(1);
            QBuffer stopped;
            stopped.open(QIODevice::WriteOnly);
            QString error;
            QVERIFY(!write(sheets, stopped, &error, &stopping));
            QCOMPARE(error, QStringLiteral("Cancelled."));
            QCOMPARE(stopping.steps.size(), 2);
        }
    }

    void failingDeviceReportsFailure()
    {
        const auto grid = threeTeams(true, true, true, true);
        GridRows rows(*grid);
        const TeamSheets sheets(rows);
        // This buffer is never opened, so writing to it fails. The CSV writer must also give an
        // error text.
        QBuffer closed;
        QString error;
        QVERIFY(!TeamSheetWriter::writeCsv(sheets, closed, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!TeamSheetWriter::writeHtml(sheets, closed));
    }
};

// Runs the slots without a GUI application. The .moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_TeamSheets)
#include "tst_TeamSheets.moc"
