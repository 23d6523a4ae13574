#include "output/writers/CalendarWriter.h"

#include "generator/GridRows.h"
#include "generator/ProgressRows.h"
#include "generator/ScheduleRows.h"
#include "generator/SlotTimes.h"
#include "output/writers/ChunkedOutput.h"
#include "platform/Clock.h"
#include "platform/ProgramInfo.h"

#include <QCryptographicHash>
#include <QDate>

#include <libical/ical.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace rotamond {
namespace {

constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr qsizetype kFoldOctets = 75;

// Appends `value` as `width` digits at least.
void appendNumber(QByteArray &out, qint64 value, int width = 1)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out.append('0');
    while (n > 0)
        out.append(digits[--n]);
}

// Whether the format's four-digit years can hold the day (days from 1970-01-01).
bool holdsDay(qint64 dayNumber)
{
    const QDate date = QDate::fromJulianDay(dayNumber + kUnixEpochJulianDay);
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// Days from 1970 are negative in the year 1 and positive in 9999: the sign says which
// end of the calendar a day is beyond.
enum class Reach { Fits, TooEarly, TooLate };

Reach beyond(qint64 dayNumber)
{
    return dayNumber < 0 ? Reach::TooEarly : Reach::TooLate;
}

// A day number as an iCalendar DATE, YYYYMMDD (a day that holdsDay).
void appendDate(QByteArray &out, qint64 dayNumber)
{
    const QDate date = QDate::fromJulianDay(dayNumber + kUnixEpochJulianDay);
    appendNumber(out, date.year(), 4);
    appendNumber(out, date.month(), 2);
    appendNumber(out, date.day(), 2);
}

// "T" and the time of day, HHMMSS.
void appendClock(QByteArray &out, qint64 secondOfDay)
{
    out.append('T');
    appendNumber(out, secondOfDay / 3600, 2);
    appendNumber(out, secondOfDay / 60 % 60, 2);
    appendNumber(out, secondOfDay % 60, 2);
}

// A moment as an iCalendar UTC DATE-TIME, YYYYMMDDTHHMMSSZ.
void appendUtc(QByteArray &out, const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    appendDate(out, utc.date().toJulianDay() - kUnixEpochJulianDay);
    appendClock(out, utc.time().msecsSinceStartOfDay() / 1000);
    out.append('Z');
}

// How the times of the calendar name their zone.
struct ZoneForm
{
    enum Kind {
        Utc,       // the zone is UTC: times end in "Z"
        Tzid,      // times carry TZID=<id>; `vtimezone` defines it
        Converted, // a zone libical does not know (a fixed offset, a TZ rule of its
                   // own): each time is turned into UTC through Qt's zone, so the
                   // moment is right though the zone's name is lost
        Floating,  // no valid zone at all: plain wall-clock times, which a calendar
                   // shows at that time in its own zone
    } kind = Floating;
    QByteArray tzid;
    QByteArray vtimezone; // the VTIMEZONE component, folded, with CRLF line ends
};

ZoneForm zoneForm(const QTimeZone &zone)
{
    ZoneForm form;
    if (!zone.isValid())
        return form;
    form.kind = ZoneForm::Converted;
    const QByteArray id = zone.id();
    // UTC under any of its names: times in UTC need no zone of their own.
    static const QByteArrayList utcNames{"UTC",       "UCT",  "GMT",      "GMT0",
                                         "Universal", "Zulu", "Greenwich"};
    const QByteArray plain = id.startsWith("Etc/") ? id.mid(4) : id;
    if (utcNames.contains(plain) || plain == "GMT+0" || plain == "GMT-0") {
        form.kind = ZoneForm::Utc;
        return form;
    }
    // libical loads its zones from the system's zone files once and keeps them; the lock
    // keeps two writers on two threads from loading the same zone together.
    static std::mutex libicalLock;
    const std::lock_guard<std::mutex> lock(libicalLock);
    icaltimezone *builtin = icaltimezone_get_builtin_timezone(id.constData());
    if (!builtin)
        return form;
    if (builtin == icaltimezone_get_utc_timezone()) {
        form.kind = ZoneForm::Utc;
        return form;
    }
    icalcomponent *component = icaltimezone_get_component(builtin);
    if (!component)
        return form;
    // libical names its zones with a prefix of its own ("/freeassociation.../Europe/Berlin");
    // calendar programs match the plain zone name better.
    icalcomponent *copy = icalcomponent_new_clone(component);
    icalproperty *tzidProperty = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY);
    if (tzidProperty)
        icalproperty_set_tzid(tzidProperty, id.constData());
    else
        icalcomponent_add_property(copy, icalproperty_new_tzid(id.constData()));
    char *text = icalcomponent_as_ical_string_r(copy);
    icalcomponent_free(copy);
    if (!text)
        return form;
    form.vtimezone = QByteArray(text);
    free(text);
    form.kind = ZoneForm::Tzid;
    form.tzid = id;
    return form;
}

// Whether the calendar's dates can hold a game on `day` at `minuteOfDay`, in the form
// its times are written in: an all-day event ends on the next day, and a time turned
// into UTC may fall on the day before or after.
Reach reach(qint64 day, qint64 minuteOfDay, bool timed, const ZoneForm &form, const QTimeZone &zone)
{
    // A zone is at most a day away from UTC: only the first and last days need a look.
    const qint64 first = QDate(1, 1, 1).toJulianDay() - kUnixEpochJulianDay;
    const qint64 last = QDate(9999, 12, 31).toJulianDay() - kUnixEpochJulianDay;
    if (day > first + 1 && day < last - 1)
        return Reach::Fits;
    if (!holdsDay(day))
        return beyond(day);
    if (!timed)
        return holdsDay(day + 1) ? Reach::Fits : Reach::TooLate;
    if (form.kind == ZoneForm::Converted) {
        const QDateTime utc = QDateTime(QDate::fromJulianDay(day + kUnixEpochJulianDay),
                                        QTime::fromMSecsSinceStartOfDay(int(minuteOfDay) * 60000),
                                        zone)
                                  .toUTC();
        const qint64 utcDay = utc.date().toJulianDay() - kUnixEpochJulianDay;
        if (!utc.isValid() || !holdsDay(utcDay))
            return beyond(utcDay);
    }
    return Reach::Fits;
}

QString reachMessage(Reach reach, qint64 week)
{
    return reach == Reach::TooEarly
               ? QStringLiteral("A game of week %1 would start before 1 January of the year 1, "
                                "earlier than a calendar file can hold.")
                     .arg(week)
               : QStringLiteral("A game of week %1 would reach past 31 December 9999, later than "
                                "a calendar file can hold.")
                     .arg(week);
}

// The day and minute a game of `slot` (from 1) starts on, for a week on `weekDay`:
// slots run on past midnight into the next day.
void slotStart(const ScheduleLeague &league, qint64 weekDay, qint64 slot, qint64 &day,
               qint64 &minuteOfDay)
{
    const SlotTimes::When when = SlotTimes::when(league, weekDay, slot);
    day = when.day;
    minuteOfDay = when.minuteOfDay.value_or(0);
}

// A short, stable fingerprint of the league: its shape, its options and its names. Two
// exports of the same schedule give the same UIDs; two leagues that differ in any of
// these do not share an event's UID.
QByteArray leagueFingerprint(const ScheduleLeague &league)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray shape;
    shape.append("teams=").append(QByteArray::number(league.teams));
    shape.append(";N=").append(QByteArray::number(league.N));
    shape.append(";homeAway=").append(league.options.homeAway ? '1' : '0');
    shape.append(";balanceSlots=").append(league.options.balanceSlots ? '1' : '0');
    hash.addData(shape);
    for (const QString &name : league.names.lines()) {
        hash.addData(QByteArrayView(";name="));
        hash.addData(name.toUtf8());
    }
    return hash.result().left(6).toHex();
}

} // namespace

namespace CalendarWriter {

qint64 defaultGameMinutes(qint64 interval)
{
    if (interval <= 0)
        return 60;
    return std::clamp(interval, kMinGameMinutes, kMaxGameMinutes);
}

qint64 defaultGameMinutes(const ScheduleLeague &league)
{
    return defaultGameMinutes(league.firstMinute ? league.interval : 0);
}

void appendLine(QByteArray &out, QByteArrayView line)
{
    qsizetype start = 0;
    qsizetype room = kFoldOctets;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        // Never between the bytes of one character: back up to its first byte.
        while (cut > start && (quint8(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line.data() + start, cut - start);
        out.append("\r\n ");
        start = cut;
        room = kFoldOctets - 1; // the space that starts a continuation line counts
    }
    out.append(line.data() + start, line.size() - start);
    out.append("\r\n");
}

void appendText(QByteArray &out, QByteArrayView utf8)
{
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\': out.append("\\\\"); break;
        case ';': out.append("\\;"); break;
        case ',': out.append("\\,"); break;
        case '\n': out.append("\\n"); break;
        case '\r':
            // CRLF is one line break.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            out.append("\\n");
            break;
        default: out.append(c);
        }
    }
}

QString noGames(const ScheduleLeague &league, qint64 team)
{
    if (team != 0) {
        const QString name = league.names.name(team);
        return QStringLiteral("%1 plays no game in these weeks: a calendar needs at least one "
                              "game.")
            .arg(name.isEmpty() ? QStringLiteral("Team %1").arg(team) : name);
    }
    return league.teams < 2 ? QStringLiteral("A schedule of one team has no games: a calendar "
                                             "needs at least one game.")
                            : QStringLiteral("The schedule has no games: a calendar needs at "
                                             "least one game.");
}

QString refusal(const ScheduleLeague &league, qint64 firstWeekDay, qint64 lastWeekDay, qint64 weeks,
                const CalendarOptions &options)
{
    if (!league.dated)
        return QStringLiteral("The schedule has no dates: a calendar needs a start date.");
    if (league.teams < 2 || weeks < 1)
        return noGames(league, 0);
    const bool timed = league.firstMinute.has_value();
    const ZoneForm form = timed ? zoneForm(options.zone) : ZoneForm();
    // The slots' times rise (or fall) from the first slot to the last: the games that
    // come nearest the ends of the calendar are in those two slots of the first and the
    // last week.
    const std::pair<qint64, qint64> ends[] = {{1, firstWeekDay}, {weeks, lastWeekDay}};
    for (const auto &[week, weekDay] : ends) {
        for (const qint64 slot : {qint64(1), std::max<qint64>(1, league.N / 2)}) {
            qint64 day = 0;
            qint64 minuteOfDay = 0;
            slotStart(league, weekDay, slot, day, minuteOfDay);
            const Reach where = reach(day, minuteOfDay, timed, form, options.zone);
            if (where != Reach::Fits)
                return reachMessage(where, week);
        }
    }
    return {};
}

bool write(const ScheduleGrid &grid, QIODevice &device, const CalendarOptions &options,
           QString *error, Progress *progress)
{
    GridRows rows(grid);
    return write(rows, device, options, error, progress);
}

bool write(ScheduleRows &rows, QIODevice &device, const CalendarOptions &options, QString *error,
           Progress *progress)
{
    if (progress) {
        ProgressRows watched(rows, *progress);
        const bool written = write(watched, device, options, error);
        if (!watched.cancelled())
            return written;
        if (error)
            *error = QStringLiteral("Cancelled.");
        return false;
    }
    const ScheduleLeague &league = rows.league();
    if (!league.dated) {
        if (error)
            *error = QStringLiteral("The schedule has no dates: a calendar needs a start date.");
        return false;
    }
    const bool timed = league.firstMinute.has_value();
    const qint64 gameMinutes = std::clamp(options.gameMinutes, kMinGameMinutes, kMaxGameMinutes);
    const ZoneForm zone = timed ? zoneForm(options.zone) : ZoneForm();

    // Every team's SUMMARY text, escaped once: the games are written from these.
    const qint64 teamCount = std::max<qint64>(league.N, 0) + 1;
    std::vector<QByteArray> labels(static_cast<size_t>(teamCount));
    for (qint64 team = 0; team < teamCount; ++team)
        appendText(labels[size_t(team)], league.names.label(team).toUtf8());
    const auto label = [&labels](quint16 team) -> const QByteArray & {
        static const QByteArray none;
        return team < labels.size() ? labels[team] : none;
    };

    QByteArray stamp("DTSTAMP:");
    appendUtc(stamp, options.stamp.isValid() ? options.stamp : Clock::now());
    const QByteArray uidTail = '-' + leagueFingerprint(league) + "@rotamond";
    QByteArray startPrefix("DTSTART");
    if (timed && zone.kind == ZoneForm::Tzid)
        startPrefix.append(";TZID=").append(zone.tzid);
    if (!timed)
        startPrefix.append(";VALUE=DATE");
    startPrefix.append(':');
    QByteArray duration("DURATION:PT");
    if (gameMinutes >= 60) {
        appendNumber(duration, gameMinutes / 60);
        duration.append('H');
    }
    if (gameMinutes % 60 != 0) {
        appendNumber(duration, gameMinutes % 60);
        duration.append('M');
    }

    // Written before the first event: a calendar without one is refused unwritten, since
    // the format asks for at least one component.
    QByteArray head("BEGIN:VCALENDAR\r\n"
                    "VERSION:2.0\r\n");
    appendLine(head, QByteArray("PRODID:-//Rotamond//Rotamond ") + ProgramInfo::kVersion + "//EN");
    head.append("CALSCALE:GREGORIAN\r\n");
    head.append(zone.vtimezone);
    bool begun = false;

    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();

    const int columns = rows.columnCount();
    QByteArray line;
    QString failure;
    qint64 week = 0;
    ScheduleRow row;
    while (output.ok() && failure.isEmpty() && rows.next(row)) {
        if (!row.games)
            continue; // the time row: the times come from the league
        ++week;
        if (!row.dated) {
            failure =
                QStringLiteral("Week %1 has no date: a calendar needs every week dated.").arg(week);
            break;
        }
        for (int column = 1; column < columns; ++column) {
            const Pairing &game = row.games[column - 1];
            if (game.a == 0 || game.b == 0)
                continue; // a bye is no game
            if (options.team != 0 && game.a != options.team && game.b != options.team)
                continue;
            const qint64 slot = column;
            qint64 day = 0;
            qint64 minuteOfDay = 0;
            slotStart(league, row.day, slot, day, minuteOfDay);
            const Reach where = holdsDay(row.day)
                                    ? reach(day, minuteOfDay, timed, zone, options.zone)
                                    : beyond(row.day);
            if (where != Reach::Fits) {
                failure = reachMessage(where, week);
                break;
            }
            if (!begun) {
                buffer.append(head);
                begun = true;
            }
            buffer.append("BEGIN:VEVENT\r\n");
            line = "UID:";
            appendDate(line, row.day);
            line.append("-w");
            appendNumber(line, week);
            line.append("-s");
            appendNumber(line, slot);
            line.append('-');
            appendNumber(line, game.a);
            line.append('-');
            appendNumber(line, game.b);
            line.append(uidTail);
            appendLine(buffer, line);
            buffer.append(stamp).append("\r\n");
            line = startPrefix;
            if (timed && zone.kind == ZoneForm::Converted) {
                appendUtc(line, QDateTime(QDate::fromJulianDay(day + kUnixEpochJulianDay),
                                          QTime::fromMSecsSinceStartOfDay(int(minuteOfDay) * 60000),
                                          options.zone));
            } else {
                appendDate(line, day);
                if (timed)
                    appendClock(line, minuteOfDay * 60);
                if (timed && zone.kind == ZoneForm::Utc)
                    line.append('Z');
            }
            buffer.append(line).append("\r\n");
            if (timed) {
                buffer.append(duration).append("\r\n");
            } else {
                line = "DTEND;VALUE=DATE:";
                appendDate(line, day + 1);
                buffer.append(line).append("\r\n");
            }
            line = "SUMMARY:";
            line.append(label(game.a)).append(" vs ").append(label(game.b));
            appendLine(buffer, line);
            line = "DESCRIPTION:Week ";
            appendNumber(line, week);
            line.append("\\, slot ");
            appendNumber(line, slot);
            if (league.options.homeAway)
                line.append("\\nHome: ").append(label(game.a));
            appendLine(buffer, line);
            buffer.append("END:VEVENT\r\n");
        }
        output.flushIfFull();
    }
    if (begun)
        buffer.append("END:VCALENDAR\r\n");
    else if (failure.isEmpty() && output.ok())
        failure = noGames(league, options.team);
    const bool written = finishWriting(output, error);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    return written;
}

} // namespace CalendarWriter

} // namespace rotamond
