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
#include <array>
#include <mutex>
#include <vector>

namespace rotamond {
namespace {

constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr qsizetype kFoldOctets = 75;

// Writes `value` as `width` digits at least and returns the end.
char *putNumber(char *out, qint64 value, int width = 1)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// Appends `value` as `width` digits at least.
void appendNumber(QByteArray &out, qint64 value, int width = 1)
{
    char digits[24]; // the widths asked for are at most 4
    out.append(digits, putNumber(digits, value, width) - digits);
}

char *putText(char *out, QByteArrayView text)
{
    return std::copy(text.begin(), text.end(), out);
}

// A day number (days from 1970-01-01, a day that holdsDay) as an iCalendar DATE,
// YYYYMMDD, in the proleptic Gregorian calendar as QDate counts it: plain arithmetic,
// since a calendar writes a few dates per event.
char *putDate(char *out, qint64 dayNumber)
{
    // Days from 0000-03-01, in eras of 400 years (146097 days).
    const qint64 z = dayNumber + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096)
                             / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shifted = (5 * dayOfYear + 2) / 153; // months from March
    const qint64 day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const qint64 month = shifted < 10 ? shifted + 3 : shifted - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    out = putNumber(out, year, 4);
    out = putNumber(out, month, 2);
    return putNumber(out, day, 2);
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

static qsizetype foldedSize(qsizetype lineSize)
{
    // Each fold adds three octets and leaves at least a quarter of a line behind it
    // (a character is at most four octets).
    return lineSize + 3 * (lineSize / 18 + 1) + 2;
}

static char *putLine(char *out, QByteArrayView line)
{
    qsizetype start = 0;
    qsizetype room = kFoldOctets;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        // Never between the bytes of one character: back up to its first byte.
        while (cut > start && (quint8(line[cut]) & 0xC0) == 0x80)
            --cut;
        if (cut == start)
            cut = start + room; // no character starts here: not UTF-8, cut where it falls
        out = std::copy(line.data() + start, line.data() + cut, out);
        out = putText(out, "\r\n ");
        start = cut;
        room = kFoldOctets - 1; // the space that starts a continuation line counts
    }
    out = std::copy(line.data() + start, line.data() + line.size(), out);
    return putText(out, "\r\n");
}

void appendLine(QByteArray &out, QByteArrayView line)
{
    const qsizetype size = out.size();
    out.resize(size + foldedSize(line.size()));
    out.resize(putLine(out.data() + size, line) - out.constData());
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
        for (const qint64 slot : {qint64(1), std::max<qint64>(1, league.weekCells())}) {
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

// The texts every event of one calendar shares, made once.
struct EventWriter::Format
{
    Format(const ScheduleLeague &of, const QTimeZone &in)
        : league(of)
        , qtZone(in)
    {}

    const ScheduleLeague &league;
    QTimeZone qtZone;
    // The games changed since the schedule was made; null for a schedule as it was made.
    const ScheduleHistory *history = nullptr;
    bool timed = false;
    ZoneForm zone;
    QByteArray head;
    QByteArray stampLine; // "DTSTAMP:...\r\n"
    QByteArray uidTail;
    QByteArray startPrefix;  // "DTSTART;...:"
    QByteArray durationLine; // "DURATION:PT...\r\n", timed
    // Every team's SUMMARY text, escaped.
    std::vector<QByteArray> labels;
    // By slot, from 1: the days after the week's date it starts on, and its time of day
    // as "THHMMSS" (and "Z" in UTC); grown as slots are met.
    struct Slot
    {
        qint64 dayOffset = 0;
        qint64 minuteOfDay = 0;
        std::array<char, 8> clock{};
        quint8 clockSize = 0;
    };
    mutable std::vector<Slot> slotTable;
    // The last date written and its text: the games of a week share their dates.
    mutable qint64 lastDay = 0;
    mutable std::array<char, 8> lastDate{};
    mutable bool haveLast = false;

    const QByteArray &label(quint16 team) const
    {
        static const QByteArray none;
        return team < labels.size() ? labels[team] : none;
    }

    const Slot &slotOf(qint64 number) const
    {
        if (qint64(slotTable.size()) <= number) {
            const qint64 from = std::max<qint64>(qint64(slotTable.size()), 1);
            slotTable.resize(size_t(number) + 1);
            for (qint64 s = from; s <= number; ++s) {
                Slot &made = slotTable[size_t(s)];
                const SlotTimes::When when = SlotTimes::when(league, 0, s);
                made.dayOffset = when.day;
                made.minuteOfDay = when.minuteOfDay.value_or(0);
                QByteArray clock;
                if (timed && zone.kind != ZoneForm::Converted) {
                    appendClock(clock, made.minuteOfDay * 60);
                    if (zone.kind == ZoneForm::Utc)
                        clock.append('Z');
                }
                std::copy(clock.cbegin(), clock.cend(), made.clock.begin());
                made.clockSize = quint8(clock.size());
            }
        }
        return slotTable[size_t(number)];
    }

    char *putDay(char *out, qint64 day) const
    {
        if (!haveLast || day != lastDay) {
            putDate(lastDate.data(), day);
            lastDay = day;
            haveLast = true;
        }
        return std::copy(lastDate.begin(), lastDate.end(), out);
    }
};

EventWriter::EventWriter(const ScheduleLeague &league, const CalendarOptions &options)
    : m_format(std::make_unique<Format>(league, options.zone))
{
    Format &f = *m_format;
    f.history = league.history.get();
    f.timed = league.firstMinute.has_value();
    f.zone = f.timed ? zoneForm(options.zone) : ZoneForm();
    const qint64 teamCount = std::max<qint64>(league.N, 0) + 1;
    f.labels.resize(size_t(teamCount));
    for (qint64 team = 0; team < teamCount; ++team)
        appendText(f.labels[size_t(team)], league.names.label(team).toUtf8());

    f.stampLine = "DTSTAMP:";
    appendUtc(f.stampLine, options.stamp.isValid() ? options.stamp : Clock::now());
    f.stampLine.append("\r\n");
    f.uidTail = '-' + leagueFingerprint(league) + "@rotamond";
    f.startPrefix = "DTSTART";
    if (f.timed && f.zone.kind == ZoneForm::Tzid)
        f.startPrefix.append(";TZID=").append(f.zone.tzid);
    if (!f.timed)
        f.startPrefix.append(";VALUE=DATE");
    f.startPrefix.append(':');
    const qint64 gameMinutes = std::clamp(options.gameMinutes, kMinGameMinutes, kMaxGameMinutes);
    f.durationLine = "DURATION:PT";
    if (gameMinutes >= 60) {
        appendNumber(f.durationLine, gameMinutes / 60);
        f.durationLine.append('H');
    }
    if (gameMinutes % 60 != 0) {
        appendNumber(f.durationLine, gameMinutes % 60);
        f.durationLine.append('M');
    }
    f.durationLine.append("\r\n");

    f.head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    appendLine(f.head,
               QByteArray("PRODID:-//Rotamond//Rotamond ") + ProgramInfo::kVersion + "//EN");
    f.head.append("CALSCALE:GREGORIAN\r\n");
    f.head.append(f.zone.vtimezone);
}

EventWriter::~EventWriter() = default;

const QByteArray &EventWriter::head() const
{
    return m_format->head;
}

QString EventWriter::check(const Event &event) const
{
    const Format &f = *m_format;
    const Format::Slot &slot = f.slotOf(event.slot);
    const qint64 day = event.weekDay + slot.dayOffset;
    const Reach where = holdsDay(event.weekDay)
                            ? reach(day, slot.minuteOfDay, f.timed, f.zone, f.qtZone)
                            : beyond(event.weekDay);
    return where == Reach::Fits ? QString() : reachMessage(where, event.week);
}

qsizetype EventWriter::bound(const Event &event) const
{
    const Format &f = *m_format;
    // Every line but the three of texts is short and never folded; the longest other
    // line is the start, with a zone's name.
    const qsizetype a = f.label(event.game.a).size();
    const qsizetype b = f.label(event.game.b).size();
    // A changed game's SEQUENCE and a cancelled one's STATUS fit in the spare room, and
    // the numbers of an origin in a UID are no longer than any event's.
    return 256 + f.stampLine.size() + f.startPrefix.size() + f.durationLine.size()
           + f.uidTail.size() + 2 * foldedSize(2 * a + b + 64);
}

char *EventWriter::put(char *out, const Event &event) const
{
    const ScheduleHistory *history = m_format->history;
    return putEvent(out, event, history ? history->find(event.week, event.slot) : nullptr, false);
}

char *EventWriter::putCancelled(char *out, const ChangedGame &game) const
{
    return putEvent(out, cancelledEvent(game), &game, true);
}

Event EventWriter::cancelledEvent(const ChangedGame &game)
{
    return {game.week, game.slot, game.game, game.weekDay};
}

// The event's lines, each written whole and then folded where it is too long (the
// lines of texts only, in practice). A changed game keeps the UID of where it stood
// when the schedule was made and says how often it changed, so a calendar program takes
// it over the event it has.
char *EventWriter::putEvent(char *out, const Event &event, const ChangedGame *changed,
                            bool cancelled) const
{
    const Format &f = *m_format;
    const Format::Slot &slot = f.slotOf(event.slot);
    const qint64 day = event.weekDay + slot.dayOffset;
    const QByteArray &home = f.label(event.game.a);
    const QByteArray &away = f.label(event.game.b);
    QByteArray spare;
    const auto fold = [&spare](char *start, char *end) {
        if (end - start <= kFoldOctets)
            return putText(end, "\r\n");
        spare = QByteArray(start, end - start);
        return putLine(start, spare);
    };

    out = putText(out, "BEGIN:VEVENT\r\nUID:");
    char *line = out - 4;
    const qint64 uidDay = changed ? changed->origin.weekDay : event.weekDay;
    out = putDate(out, uidDay);
    out = putText(out, "-w");
    out = putNumber(out, changed ? changed->origin.week : event.week);
    out = putText(out, "-s");
    out = putNumber(out, changed ? changed->origin.slot : event.slot);
    const Pairing &uidGame = changed ? changed->origin.game : event.game;
    *out++ = '-';
    out = putNumber(out, uidGame.a);
    *out++ = '-';
    out = putNumber(out, uidGame.b);
    out = fold(line, putText(out, f.uidTail));
    out = putText(out, f.stampLine);
    if (changed) {
        out = putText(out, "SEQUENCE:");
        out = putNumber(out, std::max(changed->sequence, 0));
        out = putText(out, "\r\n");
    }
    if (cancelled)
        out = putText(out, "STATUS:CANCELLED\r\n");

    out = putText(out, f.startPrefix);
    if (f.timed && f.zone.kind == ZoneForm::Converted) {
        QByteArray utc;
        appendUtc(utc, QDateTime(QDate::fromJulianDay(day + kUnixEpochJulianDay),
                                 QTime::fromMSecsSinceStartOfDay(int(slot.minuteOfDay) * 60000),
                                 f.qtZone));
        out = putText(out, utc);
    } else {
        out = f.putDay(out, day);
        out = std::copy(slot.clock.begin(), slot.clock.begin() + slot.clockSize, out);
    }
    out = putText(out, "\r\n");
    if (f.timed) {
        out = putText(out, f.durationLine);
    } else {
        out = putText(out, "DTEND;VALUE=DATE:");
        out = putDate(out, day + 1);
        out = putText(out, "\r\n");
    }

    line = out;
    out = putText(out, "SUMMARY:");
    out = putText(out, home);
    out = putText(out, " vs ");
    out = fold(line, putText(out, away));
    line = out;
    out = putText(out, "DESCRIPTION:Week ");
    out = putNumber(out, event.week);
    out = putText(out, "\\, slot ");
    out = putNumber(out, event.slot);
    if (f.league.options.homeAway) {
        out = putText(out, "\\nHome: ");
        out = putText(out, home);
    }
    out = fold(line, out);
    return putText(out, "END:VEVENT\r\n");
}

void EventWriter::append(QByteArray &out, const Event &event) const
{
    const qsizetype size = out.size();
    out.resize(size + bound(event));
    out.resize(put(out.data() + size, event) - out.constData());
}

namespace {

void beginOnce(const EventWriter &events, ReservedRoom &room, bool &begun)
{
    if (!begun) {
        const QByteArray &head = events.head();
        room.put(putText(room.take(head.size()), head));
        begun = true;
    }
}

// Writes the events of one week row; why it stopped when a game cannot be written.
QString writeWeek(const EventWriter &events, const ScheduleRow &row, qint64 week, int columns,
                  qint64 team, ReservedRoom &room, bool &begun)
{
    for (int column = 1; column < columns; ++column) {
        const Pairing &game = row.games[column - 1];
        if (game.a == 0 || game.b == 0)
            continue; // a bye is no game
        if (team != 0 && game.a != team && game.b != team)
            continue;
        const Event event{week, column, game, row.day};
        if (QString failure = events.check(event); !failure.isEmpty())
            return failure;
        beginOnce(events, room, begun);
        room.put(events.put(room.take(events.bound(event)), event));
    }
    return {};
}

// The games a change took out of the schedule, each as its event cancelled, so a
// calendar program that has it marks it so; a team's calendar holds its own alone.
QString writeCancelled(const EventWriter &events, const ScheduleHistory &history, qint64 team,
                       ReservedRoom &room, bool &begun)
{
    for (const ChangedGame &game : history.cancelled) {
        if (team != 0 && game.game.a != team && game.game.b != team)
            continue;
        const Event event = EventWriter::cancelledEvent(game);
        if (QString failure = events.check(event); !failure.isEmpty())
            return failure;
        beginOnce(events, room, begun);
        room.put(events.putCancelled(room.take(events.bound(event)), game));
    }
    return {};
}

} // namespace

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
    // The head is written before the first event: a calendar without one is refused
    // unwritten, since the format asks for at least one component.
    const EventWriter events(league, options);
    bool begun = false;

    ChunkedOutput output(device);
    const int columns = rows.columnCount();
    QString failure;
    qint64 week = 0;
    ScheduleRow row;
    {
        ReservedRoom room(output);
        while (room.ok() && failure.isEmpty() && rows.next(row)) {
            if (!row.games)
                continue; // the time row: the times come from the league
            ++week;
            if (!row.dated) {
                failure = QStringLiteral("Week %1 has no date: a calendar needs every week dated.")
                              .arg(week);
                break;
            }
            failure = writeWeek(events, row, week, columns, options.team, room, begun);
        }
        if (league.history && room.ok() && failure.isEmpty() && rows.failure().isEmpty())
            failure = writeCancelled(events, *league.history, options.team, room, begun);
    }
    if (begun)
        output.buffer().append("END:VCALENDAR\r\n");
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
