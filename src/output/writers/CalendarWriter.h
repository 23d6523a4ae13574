#pragma once

#include "generator/Pairing.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>

class QIODevice;

namespace rotamond {

class Progress;
class ScheduleGrid;
struct ChangedGame;
struct ScheduleLeague;
class ScheduleRows;

// What a calendar holds beyond the schedule itself.
struct CalendarOptions
{
    qint64 team = 0;         // only the games of this team; 0: every game
    qint64 gameMinutes = 60; // how long a timed game lasts
    // The zone the schedule's wall-clock times are in: the user's.
    QTimeZone zone = QTimeZone::systemTimeZone();
    // When the calendar is made (DTSTAMP); none: the clock's present moment.
    QDateTime stamp;
};

// Writes a dated schedule as an iCalendar file (RFC 5545): one event per game, byes
// left out. With a time row a game starts at its week's date and its column's time as
// wall-clock time of the zone (with the zone's VTIMEZONE, so a game at 7 PM stays at
// 7 PM across a change to summer time); without one, games are all-day events. A game's
// UID comes from what the game is (the league's shape and names, the week, the slot,
// the teams, the date), so exporting the same schedule again updates the events a
// calendar already has instead of doubling them. A changed schedule (the league's
// history) keeps the UID of every game where it stood when the schedule was made, with
// a SEQUENCE that rises with each change, and writes each cancelled game after the weeks
// as its event with STATUS:CANCELLED; every other event is written as before.
//
// The events are formatted here and streamed, so a league of a thousand teams is never
// a tree of components in memory; libical supplies the zone's VTIMEZONE.
namespace CalendarWriter {

// A game lasts at least a minute and at most a day: longer would overlap the next
// week's games of a team playing every day, and an all-day event says that better.
inline constexpr qint64 kMinGameMinutes = 1;
inline constexpr qint64 kMaxGameMinutes = 1440;

// The game length to propose: the minutes between slots when there are any (a game
// fills its slot), else an hour; within the bounds above.
qint64 defaultGameMinutes(qint64 interval);
// The same for a schedule: its interval when it has a time row.
qint64 defaultGameMinutes(const ScheduleLeague &league);

// Why a calendar cannot hold the games of a schedule whose `weeks` week rows run from
// `firstWeekDay` to `lastWeekDay` (day numbers): no dates, no games, or a game that
// would start before the year 1 or reach past 9999 in the form its times are written
// in. Empty when it can. For a check before anything is written; a game in a bye's
// slot is taken as a game.
QString refusal(const ScheduleLeague &league, qint64 firstWeekDay, qint64 lastWeekDay, qint64 weeks,
                const CalendarOptions &options);

// What a calendar of `team` (0: every team) without a single game is refused with.
QString noGames(const ScheduleLeague &league, qint64 team);

// Streams into `device`, open for writing. False, with the reason in `error`, for an
// undated schedule, for a date the format cannot hold, for a calendar without a game
// (nothing is written then), or when the device did not take every byte. With `progress`, the rows written are reported; when it asks to stop, the
// writing ends early and the result is false, so a FileSave drops what was written.
bool write(ScheduleRows &rows, QIODevice &device, const CalendarOptions &options,
           QString *error = nullptr, Progress *progress = nullptr);
bool write(const ScheduleGrid &grid, QIODevice &device, const CalendarOptions &options,
           QString *error = nullptr, Progress *progress = nullptr);

// One game as an event: its week (from 1), its slot (from 1), the teams, and the date
// of its week row (a day number).
struct Event
{
    qint64 week = 0;
    qint64 slot = 0;
    Pairing game;
    qint64 weekDay = 0;
};

// The steps write() takes for each game, which a test can take one at a time: the texts
// every event of a calendar shares are made once, then each game is checked and written
// as a VEVENT.
class EventWriter
{
public:
    EventWriter(const ScheduleLeague &league, const CalendarOptions &options);
    ~EventWriter();
    EventWriter(const EventWriter &) = delete;
    EventWriter &operator=(const EventWriter &) = delete;

    // What stands before the first event: the calendar's properties and its VTIMEZONE.
    const QByteArray &head() const;
    // Why the event cannot be written (a date the format cannot hold); empty when it can.
    QString check(const Event &event) const;
    // The most bytes put() writes for the event.
    qsizetype bound(const Event &event) const;
    // Writes the event at `out`, which has room for bound(event) bytes; returns the end.
    // A game the league's history names as changed keeps its origin's UID and carries
    // its SEQUENCE.
    char *put(char *out, const Event &event) const;
    void append(QByteArray &out, const Event &event) const;

    // A cancelled game of the history: where it last stood, for check() and bound().
    static Event cancelledEvent(const ChangedGame &game);
    // Writes it as its origin's event, with its SEQUENCE and STATUS:CANCELLED, at `out`
    // (room for bound(cancelledEvent(game)) bytes); returns the end.
    char *putCancelled(char *out, const ChangedGame &game) const;

private:
    char *putEvent(char *out, const Event &event, const ChangedGame *changed, bool cancelled) const;

    struct Format;
    std::unique_ptr<Format> m_format;
};

// Appends one content line ("NAME;PARAM=x:value", UTF-8), folded at 75 octets without
// splitting a character, each piece ended by CRLF.
void appendLine(QByteArray &out, QByteArrayView line);
// `text` as an iCalendar TEXT value: backslash, semicolon, comma and line breaks escaped.
void appendText(QByteArray &out, QByteArrayView utf8);

} // namespace CalendarWriter

} // namespace rotamond
