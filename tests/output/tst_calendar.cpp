#include "ChangedSchedule.h"
#include "RecordingProgress.h"
#include "generator/GridFill.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleStream.h"
#include "output/writers/CalendarWriter.h"
#include "platform/Date.h"
#include "platform/ProgramInfo.h"

#include <QBuffer>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <libical/ical.h>

#include <memory>

using namespace rotamond;

namespace {

const QDateTime kStamp(QDate(2026, 2, 1), QTime(8, 30, 5), QTimeZone::utc());

ScheduleRequest request(int teams, int weeks, QDate start, std::optional<QTime> firstTime,
                        int interval, const QStringList &names = {})
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(teams);
    r.txtNumWeeks = QString::number(weeks);
    r.txtFirstWeek = Date(start.year(), start.month(), start.day()).ShortDate();
    if (firstTime) {
        r.txtInterval = QString::number(interval);
        r.dtFirstStartTime = Date(2026, 1, 1, firstTime->hour(), firstTime->minute());
    }
    r.names = TeamNames(names);
    return r;
}

std::unique_ptr<ScheduleGrid> generate(const ScheduleRequest &r)
{
    auto grid = std::make_unique<ScheduleGrid>();
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(7); });
    const ScheduleOutcome outcome = generator.cmdGo_Action(r, *grid);
    if (outcome.status != ScheduleOutcome::Status::Created)
        qFatal("no schedule: %s", qPrintable(outcome.message));
    return grid;
}

QByteArray calendarOf(const ScheduleGrid &grid, CalendarOptions options)
{
    if (!options.stamp.isValid())
        options.stamp = kStamp;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!CalendarWriter::write(grid, buffer, options, &error))
        qFatal("not written: %s", qPrintable(error));
    return bytes;
}

CalendarOptions inZone(const char *zone, qint64 team = 0, qint64 minutes = 60)
{
    CalendarOptions options;
    options.zone = QTimeZone(zone);
    options.team = team;
    options.gameMinutes = minutes;
    return options;
}

// One event as libical read it, its start in UTC (for timed events) and its texts.
struct Event
{
    QString uid;
    QString summary;
    QString description;
    QString tzid;
    QDateTime startUtc; // timed events
    QDate day;          // all-day events
    int durationMinutes = 0;
    int sequence = 0;
    bool cancelled = false;
};

QString text(const char *value)
{
    return QString::fromUtf8(value ? value : "");
}

// Parses the bytes with libical, checks that they are well-formed iCalendar as a
// calendar program reads it, and returns the events.
QList<Event> readBack(const QByteArray &bytes)
{
    QList<Event> events;
    // Every line ends in CRLF, is at most 75 octets and is whole UTF-8.
    const QList<QByteArray> lines = bytes.split('\n');
    [&] {
        QVERIFY(bytes.endsWith("\r\n"));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
            QVERIFY2(lines[i].size() - 1 <= 75, lines[i].constData());
            QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString decoded = strict.decode(lines[i]);
            QVERIFY2(!strict.hasError(), lines[i].constData());
        }
    }();
    if (QTest::currentTestFailed())
        return events;

    icalcomponent *calendar = icalparser_parse_string(bytes.constData());
    if (!calendar) {
        QTest::qFail("libical read no calendar", __FILE__, __LINE__);
        return events;
    }
    [&] {
        QCOMPARE(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
        QCOMPARE(icalcomponent_count_errors(calendar), 0);
        QCOMPARE(text(icalproperty_get_version(
                     icalcomponent_get_first_property(calendar, ICAL_VERSION_PROPERTY))),
                 QStringLiteral("2.0"));
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             c; c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            Event event;
            event.uid = text(icalcomponent_get_uid(c));
            event.summary = text(icalcomponent_get_summary(c));
            event.description = text(icalcomponent_get_description(c));
            event.sequence = icalcomponent_get_sequence(c);
            event.cancelled = icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED;
            QVERIFY(!icaltime_is_null_time(icalcomponent_get_dtstamp(c)));
            const icaltimetype start = icalcomponent_get_dtstart(c);
            if (start.is_date) {
                event.day = QDate(start.year, start.month, start.day);
                const icaltimetype end = icalcomponent_get_dtend(c);
                QCOMPARE(QDate(end.year, end.month, end.day), event.day.addDays(1));
            } else {
                icalproperty *dtstart = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
                icalparameter *tzid = icalproperty_get_first_parameter(dtstart,
                                                                       ICAL_TZID_PARAMETER);
                event.tzid = tzid ? text(icalparameter_get_tzid(tzid)) : QString();
                // icalcomponent_get_dtstart resolves TZID through the calendar's own
                // VTIMEZONE: a zone the file does not define leaves no zone here.
                QVERIFY(event.tzid.isEmpty() || start.zone);
                const icaltimetype utc = icaltime_convert_to_zone(start,
                                                                  icaltimezone_get_utc_timezone());
                event.startUtc = QDateTime(QDate(utc.year, utc.month, utc.day),
                                           QTime(utc.hour, utc.minute, utc.second),
                                           QTimeZone::utc());
                const icaldurationtype duration = icalcomponent_get_duration(c);
                event.durationMinutes = icaldurationtype_as_int(duration) / 60;
            }
            events.append(event);
        }
    }();
    icalcomponent_free(calendar);
    return events;
}

// The VEVENTs of a calendar as written, by UID; a UID written twice fails the test.
QMap<QByteArray, QByteArray> eventsByUid(const QByteArray &bytes)
{
    QMap<QByteArray, QByteArray> events;
    for (qsizetype at = bytes.indexOf("BEGIN:VEVENT"); at >= 0;
         at = bytes.indexOf("BEGIN:VEVENT", at + 1)) {
        const qsizetype end = bytes.indexOf("END:VEVENT\r\n", at) + 12;
        const QByteArray event = bytes.mid(at, end - at);
        const qsizetype uid = event.indexOf("UID:") + 4;
        const QByteArray key = event.mid(uid, event.indexOf("\r\n", uid) - uid);
        if (events.contains(key))
            QTest::qFail(("UID twice: " + key).constData(), __FILE__, __LINE__);
        events.insert(key, event);
    }
    return events;
}

QByteArray calendarOf(ScheduleRows &rows, const CalendarOptions &options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!CalendarWriter::write(rows, buffer, options, &error))
        return "(not written: " + error.toUtf8() + ')';
    return bytes;
}

QStringList summaries(const QList<Event> &events)
{
    QStringList list;
    for (const Event &event : events)
        list << event.summary;
    return list;
}

} // namespace

class tst_Calendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The exact bytes of a small calendar: UTC needs no VTIMEZONE, so nothing here
    // depends on the machine's zone files.
    void bytesOfASmallCalendar()
    {
        const auto grid = generate(
            request(3, 2, QDate(2026, 3, 23), QTime(19, 0), 45,
                    {QStringLiteral("Lions, Bears"), QStringLiteral("Tigers;B\\C")}));
        // The league's fingerprint ends every UID; what comes before it is the game's.
        const QByteArray bytes = calendarOf(*grid, inZone("UTC"));
        const qsizetype at = bytes.indexOf("@rotamond");
        const QByteArray uidTail = bytes.mid(at - 12, 12) + "@rotamond\r";
        const QByteArray expected = "BEGIN:VCALENDAR\r\n"
                                    "VERSION:2.0\r\n"
                                    "PRODID:-//Rotamond//Rotamond "
                                    + QByteArray(ProgramInfo::kVersion)
                                    + "//EN\r\n"
                                      "CALSCALE:GREGORIAN\r\n"
                                      "BEGIN:VEVENT\r\n"
                                      "UID:20260323-w1-s2-2-3-"
                                    + uidTail
                                    + "\n"
                                      "DTSTAMP:20260201T083005Z\r\n"
                                      "DTSTART:20260323T194500Z\r\n"
                                      "DURATION:PT1H\r\n"
                                      "SUMMARY:Tigers\\;B\\\\C vs 3\r\n"
                                      "DESCRIPTION:Week 1\\, slot 2\r\n"
                                      "END:VEVENT\r\n"
                                      "BEGIN:VEVENT\r\n"
                                      "UID:20260330-w2-s1-1-3-"
                                    + uidTail
                                    + "\n"
                                      "DTSTAMP:20260201T083005Z\r\n"
                                      "DTSTART:20260330T190000Z\r\n"
                                      "DURATION:PT1H\r\n"
                                      "SUMMARY:Lions\\, Bears vs 3\r\n"
                                      "DESCRIPTION:Week 2\\, slot 1\r\n"
                                      "END:VEVENT\r\n"
                                      "END:VCALENDAR\r\n";
        QCOMPARE(bytes, expected);
    }

    // Europe/Berlin moves to summer time on 29 March 2026: a 7 PM game is 18:00 UTC
    // before it and 17:00 UTC after it, and the file says 19:00 both times.
    void wallClockAcrossSummerTime()
    {
        const auto grid = generate(request(4, 3, QDate(2026, 3, 23), QTime(19, 0), 90));
        const QByteArray bytes = calendarOf(*grid, inZone("Europe/Berlin", 0, 75));
        QVERIFY(bytes.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"));
        QVERIFY(bytes.contains("DTSTART;TZID=Europe/Berlin:20260330T190000\r\n"));
        const QList<Event> events = readBack(bytes);
        QCOMPARE(events.size(), 6);
        for (const Event &event : events) {
            QCOMPARE(event.tzid, QStringLiteral("Europe/Berlin"));
            QCOMPARE(event.durationMinutes, 75);
            const QDateTime local = event.startUtc.toTimeZone(QTimeZone("Europe/Berlin"));
            const bool slot1 = event.description.endsWith(u"slot 1");
            QCOMPARE(local.time(), slot1 ? QTime(19, 0) : QTime(20, 30));
        }
        QCOMPARE(events[0].startUtc, QDateTime(QDate(2026, 3, 23), QTime(18, 0), QTimeZone::utc()));
        QCOMPARE(events[2].startUtc, QDateTime(QDate(2026, 3, 30), QTime(17, 0), QTimeZone::utc()));
        QCOMPARE(events[0].description, QStringLiteral("Week 1, slot 1"));
    }

    // A zone libical has no definition of (a fixed offset) still gives the right
    // moments, in UTC; a zone that is no zone at all gives plain wall-clock times.
    void zonesWithoutADefinition()
    {
        const auto grid = generate(request(2, 1, QDate(2026, 3, 23), QTime(19, 0), 0));
        CalendarOptions offset;
        offset.zone = QTimeZone(3600);
        const QByteArray converted = calendarOf(*grid, offset);
        QVERIFY(!converted.contains("VTIMEZONE"));
        QCOMPARE(readBack(converted).value(0).startUtc,
                 QDateTime(QDate(2026, 3, 23), QTime(18, 0), QTimeZone::utc()));
        CalendarOptions invalid;
        invalid.zone = QTimeZone();
        QVERIFY(calendarOf(*grid, invalid).contains("\r\nDTSTART:20260323T190000\r\n"));
    }

    // Slots run on past midnight: 11 PM, then 12:30 AM of the next day.
    void slotsPastMidnightFallOnTheNextDay()
    {
        const auto grid = generate(request(4, 1, QDate(2026, 3, 23), QTime(23, 0), 90));
        const QList<Event> events = readBack(calendarOf(*grid, inZone("UTC")));
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].startUtc, QDateTime(QDate(2026, 3, 23), QTime(23, 0), QTimeZone::utc()));
        QCOMPARE(events[1].startUtc, QDateTime(QDate(2026, 3, 24), QTime(0, 30), QTimeZone::utc()));
    }

    // Names that need escaping and folding read back exactly; a long name of two-,
    // three- and four-byte characters is folded between characters, never inside one.
    void namesReadBackExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("escapes") << QStringLiteral("A\\B; C, D");
        QTest::newRow("long, multibyte")
            << QString::fromUtf8("Überlänge-Mannschaft ⚽ 東京ユナイテッド 🦁🐯 ")
                   .repeated(4)
                   .trimmed();
        // "SUMMARY:" and " vs Tigers" around it: a line of exactly 75 octets, and one more.
        QTest::newRow("75 octets") << QString(57, u'x');
        QTest::newRow("76 octets") << QString(58, u'x');
        for (int shift = 0; shift < 4; ++shift) {
            // A run of four-byte characters set off by `shift` bytes against the fold.
            QTest::addRow("four-byte run, shift %d", shift)
                << QString(shift, u'a') + QString::fromUtf8("🦁").repeated(40);
        }
    }
    void namesReadBackExactly()
    {
        QFETCH(QString, name);
        const auto grid = generate(
            request(2, 1, QDate(2026, 3, 23), QTime(19, 0), 0, {name, QStringLiteral("Tigers")}));
        const QList<Event> events = readBack(calendarOf(*grid, inZone("Europe/Berlin")));
        QCOMPARE(summaries(events), QStringList{name + QStringLiteral(" vs Tigers")});
    }

    // The same schedule exported again (later, or for one team) keeps its UIDs; another
    // league, or the same games on other dates, does not share them.
    void uidsAreStable()
    {
        const ScheduleRequest r = request(6, 5, QDate(2026, 3, 23), QTime(19, 0), 30);
        const auto grid = generate(r);
        const auto uids = [](const QByteArray &bytes) {
            QSet<QString> set;
            for (const Event &event : readBack(bytes))
                set.insert(event.uid);
            return set;
        };
        const QSet<QString> all = uids(calendarOf(*grid, inZone("Europe/Berlin")));
        QCOMPARE(all.size(), 15); // one each

        CalendarOptions later = inZone("America/New_York");
        later.stamp = kStamp.addDays(30);
        QCOMPARE(uids(calendarOf(*generate(r), later)), all);
        const QSet<QString> team2 = uids(calendarOf(*grid, inZone("UTC", 2)));
        QCOMPARE(team2.size(), 5);
        QVERIFY(all.contains(team2));

        ScheduleRequest named = r;
        named.names = TeamNames({QStringLiteral("Lions")});
        QVERIFY(!all.intersects(uids(calendarOf(*generate(named), inZone("UTC")))));
        ScheduleRequest moved = r;
        moved.txtFirstWeek = Date(2026, 4, 6).ShortDate();
        QVERIFY(!all.intersects(uids(calendarOf(*generate(moved), inZone("UTC")))));
    }

    // Without a time row every game is an all-day event on its week's date, and no
    // zone is needed. Byes are no events; one team's calendar has its games alone.
    void allDayByesAndOneTeam()
    {
        const auto grid = generate(request(5, 5, QDate(2026, 3, 23), std::nullopt, 0));
        const QByteArray bytes = calendarOf(*grid, inZone("Europe/Berlin"));
        QVERIFY(!bytes.contains("VTIMEZONE"));
        const QList<Event> events = readBack(bytes);
        QCOMPARE(events.size(), 10); // 3 slots a week, one of them a bye
        for (const Event &event : events) {
            QVERIFY(!event.summary.contains(u'0'));
            QVERIFY(event.day.isValid());
        }
        QCOMPARE(events.first().day, QDate(2026, 3, 23));
        QCOMPARE(events.last().day, QDate(2026, 4, 20));

        const QList<Event> team4 = readBack(calendarOf(*grid, inZone("UTC", 4)));
        QCOMPARE(team4.size(), 4); // 4 games and a bye
        for (const Event &event : team4)
            QVERIFY2(event.summary.split(QStringLiteral(" vs ")).contains(QStringLiteral("4")),
                     qPrintable(event.summary));
    }

    // Home and away: the home team comes first, and the description says so.
    void homeTeamFirst()
    {
        ScheduleRequest r = request(4, 2, QDate(2026, 3, 23), QTime(19, 0), 30,
                                    {QStringLiteral("Lions"), QStringLiteral("Tigers")});
        r.league.homeAway = true;
        const auto grid = generate(r);
        for (const Event &event : readBack(calendarOf(*grid, inZone("UTC")))) {
            const QString home = event.summary.section(QStringLiteral(" vs "), 0, 0);
            QVERIFY2(event.description.endsWith(QStringLiteral("\nHome: ") + home),
                     qPrintable(event.description));
        }
    }

    // The window's grid and the command line's stream give the same calendar.
    void streamWritesTheGridsCalendar()
    {
        const ScheduleRequest r = request(7, 9, QDate(2026, 3, 23), QTime(18, 15), 40,
                                          {QStringLiteral("Lions")});
        ScheduleGenerator generator;
        generator.setRandomFactory([] { return Random(7); });
        ScheduleOutcome outcome;
        const std::unique_ptr<ScheduleStream> stream = generator.streamSchedule(r, outcome);
        QByteArray streamed;
        QBuffer buffer(&streamed);
        buffer.open(QIODevice::WriteOnly);
        CalendarOptions options = inZone("Europe/Berlin");
        options.stamp = kStamp;
        QVERIFY(CalendarWriter::write(*stream, buffer, options));
        QCOMPARE(streamed, calendarOf(*generate(r), options));
    }

    // Watched, the calendar is the same and its rows are counted to the end; asked to
    // stop, the writing fails, so a safe save drops the file.
    void watchedWriting()
    {
        const auto grid = generate(request(6, 5, QDate(2026, 3, 23), QTime(19, 0), 30));
        CalendarOptions options = inZone("UTC");
        options.stamp = kStamp;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        testing::RecordingProgress progress;
        QVERIFY(CalendarWriter::write(*grid, buffer, options, nullptr, &progress));
        QCOMPARE(bytes, calendarOf(*grid, options));
        QVERIFY(progress.inOrder());
        QCOMPARE(progress.steps.last(),
                 (QPair<qint64, qint64>(grid->RowCount(), grid->RowCount())));

        testing::RecordingProgress stopping(0);
        QBuffer stopped;
        stopped.open(QIODevice::WriteOnly);
        QString error;
        QVERIFY(!CalendarWriter::write(*grid, stopped, options, &error, &stopping));
        QCOMPARE(error, QStringLiteral("Cancelled."));
    }

    void refusals()
    {
        ScheduleRequest undated = request(4, 2, QDate(2026, 3, 23), QTime(19, 0), 30);
        undated.txtFirstWeek.clear();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        QVERIFY(!CalendarWriter::write(*generate(undated), buffer, inZone("UTC"), &error));
        QVERIFY2(error.contains(QStringLiteral("no dates")), qPrintable(error));
        QVERIFY(bytes.isEmpty());

        // A device that takes nothing: the failure is reported.
        QBuffer closed;
        error.clear();
        QVERIFY(
            !CalendarWriter::write(*generate(request(4, 2, QDate(2026, 3, 23), QTime(19, 0), 30)),
                                   closed, inZone("UTC"), &error));
        QVERIFY(!error.isEmpty());
    }

    void reachOfTheCalendar_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QTime>("firstTime"); // none: all-day
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("offset"); // the zone's seconds east of UTC, 0: UTC
        QTest::addColumn<QString>("refusal");
        const QDate first(1, 1, 1);
        const QDate last(9999, 12, 31);
        const QString early = QStringLiteral("A game of week 1 would start before 1 January of "
                                             "the year 1, earlier than a calendar file can hold.");
        const QString late = QStringLiteral("A game of week 1 would reach past 31 December 9999, "
                                            "later than a calendar file can hold.");
        QTest::newRow("first day, UTC") << 4 << first << QTime(0, 30) << 30 << 0 << QString();
        QTest::newRow("first day, all-day") << 4 << first << QTime() << 0 << 0 << QString();
        // A zone libical does not know is written in UTC: an hour east, 00:30 is the day
        // before the first.
        QTest::newRow("first day, an hour east")
            << 4 << first << QTime(0, 30) << 30 << 3600 << early;
        QTest::newRow("first day, an hour west")
            << 4 << first << QTime(0, 30) << 30 << -3600 << QString();
        QTest::newRow("last day, timed") << 4 << last << QTime(22, 0) << 60 << 0 << QString();
        // An all-day event ends on the next day, which the format cannot write.
        QTest::newRow("last day, all-day") << 4 << last << QTime() << 0 << 0 << late;
        // Slots past midnight of the last day are refused when the schedule is made.
        QTest::newRow("last day, an hour west") << 4 << last << QTime(23, 30) << 0 << -3600 << late;
    }

    // Games the format cannot hold are refused before anything is written, saying where
    // they would fall, and the writer refuses them the same way; others are written.
    void reachOfTheCalendar()
    {
        QFETCH(int, teams);
        QFETCH(QDate, start);
        QFETCH(QTime, firstTime);
        QFETCH(int, interval);
        QFETCH(int, offset);
        QFETCH(QString, refusal);
        const auto grid = generate(
            request(teams, 1, start, firstTime.isValid() ? std::optional(firstTime) : std::nullopt,
                    interval));
        CalendarOptions options;
        options.zone = offset == 0 ? QTimeZone::utc() : QTimeZone(offset);
        options.stamp = kStamp;
        ScheduleRow row;
        grid->readRow(grid->RowCount() - 1, row);
        QCOMPARE(CalendarWriter::refusal(grid->league(), row.day, row.day, 1, options), refusal);

        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        QCOMPARE(CalendarWriter::write(*grid, buffer, options, &error), refusal.isEmpty());
        QCOMPARE(error, refusal);
        if (refusal.isEmpty())
            QCOMPARE(readBack(bytes).size(), teams / 2);
    }

    // An event's dates are written from day numbers by arithmetic of their own: they
    // agree with QDate over the whole range the format holds, leap days and the
    // centuries that are no leap years included.
    void eventDatesAcrossTheCalendar()
    {
        ScheduleLeague league;
        league.teams = league.N = 2;
        league.dated = true;
        CalendarOptions options;
        options.stamp = kStamp;
        const CalendarWriter::EventWriter events(league, options);
        const qint64 epoch = QDate(1970, 1, 1).toJulianDay();
        QList<QDate> days{QDate(1, 1, 1),      QDate(4, 2, 29),    QDate(100, 3, 1),
                          QDate(1600, 2, 29),  QDate(1700, 2, 28), QDate(1700, 3, 1),
                          QDate(1969, 12, 31), QDate(1970, 1, 1),  QDate(2000, 2, 29),
                          QDate(2100, 3, 1),   QDate(9999, 12, 30)};
        for (QDate day(1, 1, 1); day.year() < 9999; day = day.addDays(997))
            days << day;
        for (const QDate &day : days) {
            QByteArray bytes;
            const qint64 dayNumber = day.toJulianDay() - epoch;
            events.append(bytes, {7, 1, Pairing{1, 2}, dayNumber});
            const QByteArray date = day.toString(u"yyyyMMdd").toLatin1();
            const QByteArray next = day.addDays(1).toString(u"yyyyMMdd").toLatin1();
            QVERIFY2(bytes.startsWith("BEGIN:VEVENT\r\nUID:" + date + "-w7-s1-1-2-"),
                     bytes.constData());
            QVERIFY2(bytes.contains("\r\nDTSTART;VALUE=DATE:" + date + "\r\n"), bytes.constData());
            QVERIFY2(bytes.contains("\r\nDTEND;VALUE=DATE:" + next + "\r\n"), bytes.constData());
            QVERIFY(bytes.endsWith("\r\nEND:VEVENT\r\n"));
        }
    }

    // The events of a calendar are the head and the events one at a time, each as the
    // steps write it: a game's event read by itself is the one in the file.
    void calendarIsItsEvents()
    {
        const QStringList names{QStringLiteral("A rather long team name, with a comma; and more "
                                               "words than one line of the format can hold"),
                                QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
        ScheduleRequest r = request(4, 3, QDate(2026, 1, 5), QTime(23, 0), 90, names);
        r.league.homeAway = true;
        const auto grid = generate(r);
        const CalendarOptions options = [] {
            CalendarOptions o = inZone("Europe/Berlin");
            o.stamp = kStamp;
            return o;
        }();
        const CalendarWriter::EventWriter events(grid->league(), options);
        QByteArray expected = events.head();
        GridRows rows(*grid);
        ScheduleRow row;
        qint64 week = 0;
        while (rows.next(row)) {
            if (!row.games)
                continue;
            ++week;
            for (int column = 1; column < rows.columnCount(); ++column) {
                const CalendarWriter::Event event{week, column, row.games[column - 1], row.day};
                QCOMPARE(events.check(event), QString());
                events.append(expected, event);
            }
        }
        expected.append("END:VCALENDAR\r\n");
        const QByteArray bytes = calendarOf(*grid, options);
        QCOMPARE(bytes, expected);
        QCOMPARE(readBack(bytes).size(), 6);
    }

    // The format asks for at least one component: a calendar without a game is refused
    // and nothing is written.
    void noGameNoCalendar()
    {
        CalendarOptions options = inZone("UTC");
        const auto one = generate(request(1, 3, QDate(2026, 3, 23), std::nullopt, 0));
        QCOMPARE(CalendarWriter::refusal(one->league(), 0, 0, 3, options),
                 QStringLiteral("A schedule of one team has no games: a calendar needs at least "
                                "one game."));
        const auto three = generate(
            request(3, 1, QDate(2026, 3, 23), std::nullopt, 0, {QStringLiteral("Lions")}));
        ScheduleRow row;
        three->readRow(0, row);
        for (int column = 1; column < three->ColumnCount(); ++column) {
            const Pairing game = row.games[column - 1];
            if (game.a == 0 || game.b == 0)
                options.team = game.a + game.b;
        }
        QVERIFY(options.team != 0);
        for (const auto &grid : {std::cref(one), std::cref(three)}) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QString error;
            QVERIFY(!CalendarWriter::write(*grid.get(), buffer, options, &error));
            QVERIFY2(error.contains(QStringLiteral("a calendar needs at least one game")),
                     qPrintable(error));
            QCOMPARE(bytes, QByteArray());
        }
    }

    // A schedule changed since its calendar went out, exported again: the events of the
    // games that did not change are the very bytes they were, a moved or turned game
    // keeps its UID with a higher SEQUENCE where it stands now, a cancelled one keeps
    // its UID with STATUS:CANCELLED, and no UID is written twice, so a calendar program
    // updates what it has instead of doubling it.
    void changedScheduleUpdatesItsEvents()
    {
        CalendarOptions options = inZone("UTC");
        options.stamp = kStamp;
        testing::HandRows made = testing::madeSchedule();
        const QByteArray before = calendarOf(made, options);
        testing::HandRows changedRows = testing::changedSchedule();
        const QByteArray after = calendarOf(changedRows, options);
        const QMap<QByteArray, QByteArray> was = eventsByUid(before);
        const QMap<QByteArray, QByteArray> now = eventsByUid(after);
        QCOMPARE(was.size(), 6);
        // Every game of the schedule as made is still one event, the cancelled one too.
        QCOMPARE(now.keys(), was.keys());

        // Every UID ends in the league's fingerprint.
        const QByteArray tail = was.firstKey().mid(qsizetype(sizeof "20260302-w1-s1-1-2") - 1);
        const auto uid = [&](const char *game) { return QByteArray(game) + tail; };
        // Unchanged: 3 - 4 of week 1 (beside the cell that emptied before it) and 2 - 4
        // of week 2 (beside a postponed game and two rests).
        for (const char *game : {"20260302-w1-s2-3-4", "20260309-w2-s2-2-4"})
            QCOMPARE(now.value(uid(game)), was.value(uid(game)));
        QCOMPARE(now.value(uid("20260309-w2-s1-1-3")),
                 QByteArray("BEGIN:VEVENT\r\nUID:") + uid("20260309-w2-s1-1-3")
                     + "\r\nDTSTAMP:20260201T083005Z\r\nSEQUENCE:2\r\n"
                       "DTSTART:20260323T190000Z\r\nDURATION:PT1H\r\n"
                       "SUMMARY:1 vs 3\r\nDESCRIPTION:Week 4\\, slot 1\r\nEND:VEVENT\r\n");

        QMap<QString, Event> read;
        for (const Event &event : readBack(after))
            read.insert(event.uid, event);
        QCOMPARE(read.size(), 6);
        const auto at = [&](const char *game) { return read.value(QString::fromUtf8(uid(game))); };
        // 1 - 2 moved to the week's last cell; 2 - 3 turned round.
        QCOMPARE(at("20260302-w1-s1-1-2").sequence, 1);
        QCOMPARE(at("20260302-w1-s1-1-2").startUtc,
                 QDateTime(QDate(2026, 3, 2), QTime(20, 0), QTimeZone::utc()));
        QCOMPARE(at("20260316-w3-s2-2-3").summary, QStringLiteral("3 vs 2"));
        QCOMPARE(at("20260316-w3-s2-2-3").sequence, 1);
        const Event cancelled = at("20260316-w3-s1-1-4");
        QVERIFY(cancelled.cancelled);
        QCOMPARE(cancelled.sequence, 1);
        QCOMPARE(cancelled.startUtc, QDateTime(QDate(2026, 3, 16), QTime(19, 0), QTimeZone::utc()));
        QCOMPARE(
            std::count_if(read.cbegin(), read.cend(), [](const Event &e) { return e.cancelled; }),
            1);
        // The cancelled game comes after the weeks, the calendar's last event.
        QVERIFY(after.lastIndexOf("BEGIN:VEVENT") < after.indexOf("STATUS:CANCELLED"));

        // The grid keeps the history with its league: the window's calendar is the same.
        ScheduleGrid grid;
        testing::HandRows again = testing::changedSchedule();
        fillGrid(again, grid);
        QCOMPARE(calendarOf(grid, options), after);
    }

    // A team's calendar holds its own cancelled games alone; an empty history writes
    // what the schedule without one writes.
    void changedTeamCalendars()
    {
        CalendarOptions options = inZone("UTC");
        options.stamp = kStamp;
        for (const qint64 team : {2, 4}) {
            options.team = team;
            testing::HandRows changedRows = testing::changedSchedule();
            const QByteArray bytes = calendarOf(changedRows, options);
            const QList<Event> events = readBack(bytes);
            QCOMPARE(events.size(), 3);
            QCOMPARE(bytes.count("STATUS:CANCELLED"), team == 4 ? 1 : 0);
        }
        options.team = 0;
        testing::HandRows plain = testing::changedSchedule(nullptr);
        testing::HandRows empty = testing::changedSchedule(std::make_shared<ScheduleHistory>());
        const QByteArray bytes = calendarOf(plain, options);
        QVERIFY(!bytes.contains("SEQUENCE"));
        QCOMPARE(calendarOf(empty, options), bytes);
    }

    void defaultGameLength_data()
    {
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("no interval") << qint64(0) << qint64(60);
        QTest::newRow("negative") << qint64(-30) << qint64(60);
        QTest::newRow("the interval") << qint64(45) << qint64(45);
        QTest::newRow("beyond a day") << qint64(5000) << qint64(1440);
    }
    void defaultGameLength()
    {
        QFETCH(qint64, interval);
        QFETCH(qint64, minutes);
        QCOMPARE(CalendarWriter::defaultGameMinutes(interval), minutes);
    }
};

QTEST_GUILESS_MAIN(tst_Calendar)
#include "tst_calendar.moc"
