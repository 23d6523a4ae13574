#include "output/writers/TeamSheetWriter.h"

#include "output/writers/ChunkedOutput.h"
#include "output/writers/TeamLabels.h"
#include "output/writers/TeamSheets.h"
#include "platform/Progress.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace rotamond::TeamSheetWriter {
namespace {

using Entry = TeamSheets::Entry;

// A line of a sheet is put together from pieces made once per output, in the escaping
// of its format: one per week (its number and date), one per slot (its time), one per
// team (as an opponent). A million lines are then a few block copies each. A game
// played after midnight has a later date than its week: its line takes the week's
// number and that day's date, a piece made the first time a game falls on that day.
struct Pieces
{
    std::vector<QByteArray> weeks;     // by week: its number and its date
    std::vector<QByteArray> numbers;   // by week: its number alone
    std::vector<QByteArray> times;     // by slot, from 1 (0 unused)
    std::vector<QByteArray> opponents; // by team, from 1 (0 unused)
    // Dates by day, for games after midnight: the days from the first week's date to
    // the last game's make a short range, unless an interval runs into years. They are
    // read in no order, so each is kept in place in one table, not behind a pointer.
    struct Date
    {
        std::array<char, 45> bytes;
        quint8 size = 0;
        bool made = false;
        bool fits = false; // else it is made anew each time
    };
    std::function<QByteArray(qint64)> makeDate;
    qint64 firstDay = 0;
    std::vector<Date> dates;

    const QByteArray &slot(int slot) const { return times[size_t(slot)]; }

    void appendWeek(QByteArray &out, const TeamSheets &sheets, qint64 week, const Entry &entry)
    {
        // A bye has slot 0, whose offset is 0.
        const qint64 offset = sheets.dayOffset(entry.slot);
        if (offset == 0 || !sheets.isDated()) {
            out.append(weeks[size_t(week)]);
            return;
        }
        out.append(numbers[size_t(week)]);
        const qint64 day = sheets.day(week) + offset;
        const qint64 index = day - firstDay;
        if (index >= 0 && index < qint64(dates.size())) {
            Date &date = dates[size_t(index)];
            if (!date.made) {
                const QByteArray piece = makeDate(day);
                date.made = true;
                date.fits = piece.size() <= qsizetype(date.bytes.size());
                if (date.fits) {
                    std::copy(piece.cbegin(), piece.cend(), date.bytes.begin());
                    date.size = quint8(piece.size());
                }
            }
            if (date.fits) {
                out.append(date.bytes.data(), date.size);
                return;
            }
        }
        out.append(makeDate(day));
    }

    // The opponent piece of a game; `make` builds one for a team beyond the table.
    template<typename Make>
    QByteArray opponent(const Entry &entry, Make make) const
    {
        if (entry.opponent > 0 && entry.opponent < qint64(opponents.size()))
            return opponents[size_t(entry.opponent)];
        return make(entry);
    }
};

// The most days the table of dates after midnight spans (six megabytes at most): ten
// thousand weeks and their late slots fit.
constexpr qint64 kMostDays = qint64(1) << 17;

template<typename NumberPiece, typename DatePiece, typename SlotPiece, typename OpponentPiece>
Pieces makePieces(const TeamSheets &sheets, NumberPiece number, DatePiece date, SlotPiece slot,
                  OpponentPiece opponent)
{
    Pieces pieces;
    pieces.weeks.reserve(size_t(sheets.weekCount()));
    pieces.numbers.reserve(size_t(sheets.weekCount()));
    for (qint64 w = 0; w < sheets.weekCount(); ++w) {
        pieces.numbers.push_back(number(w));
        pieces.weeks.push_back(pieces.numbers.back() + date(sheets.day(w)));
    }
    pieces.makeDate = date;
    // The offsets only grow (or only shrink) slot by slot: the last slot's is the end.
    const qint64 last = sheets.dayOffset(sheets.slotCount());
    if (sheets.isDated() && last != 0 && sheets.weekCount() > 0) {
        pieces.firstDay = sheets.day(0) + std::min<qint64>(last, 0);
        const qint64 span = sheets.day(sheets.weekCount() - 1) + std::max<qint64>(last, 0)
                            - pieces.firstDay + 1;
        if (span > 0 && span <= kMostDays)
            pieces.dates.resize(size_t(span));
    }
    pieces.times.resize(size_t(sheets.slotCount()) + 1);
    for (int s = 1; s <= sheets.slotCount(); ++s)
        pieces.times[size_t(s)] = slot(s);
    const qint64 teams = std::max(
        {sheets.league().N, sheets.league().teams, sheets.league().names.size()});
    pieces.opponents.resize(size_t(teams) + 1);
    Entry game;
    game.kind = Entry::Kind::Game;
    for (qint64 team = 1; team <= teams; ++team) {
        game.opponent = team;
        pieces.opponents[size_t(team)] = opponent(game);
    }
    return pieces;
}

// A text a user typed: a spreadsheet would run one starting with =, +, - or @ as a
// formula, so it is marked as literal text. Names cannot start with a tab or a line
// break (TeamNames makes control characters spaces).
void appendUserCsvField(QByteArray &out, const QString &text)
{
    TeamLabels::appendGuardedCsvField(out, text.toUtf8());
}

QByteArray html(const QString &text)
{
    return TeamLabels::htmlEscaped(text.toUtf8());
}

QByteArray htmlCell(const QString &text)
{
    return "<td>" + html(text) + "</td>";
}

// Reports the sheets written, one step a sheet (a sheet is a season of one team's
// lines); false once the watcher asks to stop, with the reason said.
bool sheetDone(Progress *progress, qint64 done, const TeamSheets &sheets, QString *error)
{
    if (!progress || progress->step(done, sheets.sheetCount()))
        return true;
    if (error)
        *error = QStringLiteral("Cancelled.");
    return false;
}

} // namespace

bool writeCsv(const TeamSheets &sheets, QIODevice &device, QString *error, Progress *progress)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    buffer.append("team,name,week,date,time,slot,opponent,home\n");

    // "week,date," / "time,slot," / "opponent,"
    const auto opponentPiece = [&sheets](const Entry &game) {
        QByteArray piece;
        appendUserCsvField(piece, sheets.opponentText(game));
        piece.append(',');
        return piece;
    };
    Pieces pieces = makePieces(
        sheets, [](qint64 week) { return QByteArray::number(week + 1) + ','; },
        [&sheets](qint64 day) {
            QByteArray date;
            sheets.appendDateUtf8(day, date);
            QByteArray piece;
            TeamLabels::appendCsvField(piece, date);
            piece.append(',');
            return piece;
        },
        [&sheets](int slot) {
            QByteArray piece;
            // A league file's text: outside input, as a name is.
            appendUserCsvField(piece, sheets.time(slot));
            piece.append(',');
            piece.append(QByteArray::number(slot));
            piece.append(',');
            return piece;
        },
        opponentPiece);
    const QByteArrayView home = sheets.homeAway() ? "1\n" : "\n";
    const QByteArrayView away = sheets.homeAway() ? "0\n" : "\n";

    QByteArray lead;
    if (!sheetDone(progress, 0, sheets, error))
        return false;
    for (qint64 sheet = 0; sheet < sheets.sheetCount() && output.ok(); ++sheet) {
        if (sheet > 0 && !sheetDone(progress, sheet, sheets, error))
            return false;
        const qint64 team = sheets.teamOfSheet(sheet);
        lead = QByteArray::number(team) + ',';
        appendUserCsvField(lead, sheets.league().names.name(team));
        lead.append(',');
        for (qint64 week = 0; week < sheets.weekCount(); ++week) {
            const Entry entry = sheets.entry(sheet, week);
            if (entry.kind == Entry::Kind::NoGame)
                continue;
            buffer.append(lead);
            pieces.appendWeek(buffer, sheets, week, entry);
            if (entry.kind == Entry::Kind::Game) {
                buffer.append(pieces.slot(entry.slot));
                buffer.append(pieces.opponent(entry, opponentPiece));
                buffer.append(entry.home ? home : away);
            } else {
                buffer.append(",,Bye,\n");
            }
            output.flushIfFull();
        }
    }
    if (output.ok() && !sheetDone(progress, sheets.sheetCount(), sheets, error))
        return false;
    return finishWriting(output, error);
}

bool writeHtml(const TeamSheets &sheets, QIODevice &device, QString *error, Progress *progress)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    buffer.append("<!DOCTYPE html>\n"
                  "<html>\n"
                  "<head>\n"
                  "<meta charset=\"utf-8\">\n"
                  "<title>Team Sheets</title>\n"
                  "<style>\n"
                  "body { font-family: sans-serif; margin: 2em; }\n"
                  "section + section { break-before: page; page-break-before: always; }\n"
                  "@media screen { section + section { margin-top: 3em; } }\n"
                  "h1 { font-size: 1.5em; margin: 0 0 0.5em; }\n"
                  "table { border-collapse: collapse; }\n"
                  "th, td { border: 1px solid #bbb; padding: 0.2em 0.8em; text-align: left; }\n"
                  "th { background: #eee; }\n"
                  "td.week { text-align: right; }\n"
                  "tr.bye td { color: #666; font-style: italic; }\n"
                  "</style>\n"
                  "</head>\n"
                  "<body>\n");

    QByteArray headings("<tr><th>Week</th>");
    if (sheets.isDated())
        headings.append("<th>Date</th>");
    if (sheets.isTimed())
        headings.append("<th>Time</th>");
    headings.append("<th>Opponent</th>");
    if (sheets.homeAway())
        headings.append("<th>Home/Away</th>");
    headings.append("</tr>");

    // "<td class="week">n</td><td>date</td>" / "<td>time</td>" / "<td>opponent</td>"
    const auto opponentPiece = [&sheets](const Entry &game) {
        return htmlCell(sheets.opponentText(game));
    };
    Pieces pieces = makePieces(
        sheets,
        [](qint64 week) { return "<td class=\"week\">" + QByteArray::number(week + 1) + "</td>"; },
        [&sheets](qint64 day) {
            if (!sheets.isDated())
                return QByteArray();
            QByteArray date;
            sheets.appendDateUtf8(day, date);
            return "<td>" + TeamLabels::htmlEscaped(date) + "</td>";
        },
        [&sheets](int slot) {
            return sheets.isTimed() ? htmlCell(sheets.time(slot)) : QByteArray();
        },
        opponentPiece);
    const QByteArrayView emptyTime = sheets.isTimed() ? "<td></td>" : "";
    const QByteArrayView home = sheets.homeAway() ? "<td>Home</td></tr>\n" : "</tr>\n";
    const QByteArrayView away = sheets.homeAway() ? "<td>Away</td></tr>\n" : "</tr>\n";
    const QByteArrayView byeEnd = sheets.homeAway() ? "<td>Bye</td><td></td></tr>\n"
                                                    : "<td>Bye</td></tr>\n";

    if (!sheetDone(progress, 0, sheets, error))
        return false;
    for (qint64 sheet = 0; sheet < sheets.sheetCount() && output.ok(); ++sheet) {
        if (sheet > 0 && !sheetDone(progress, sheet, sheets, error))
            return false;
        const qint64 team = sheets.teamOfSheet(sheet);
        buffer.append("<section>\n<h1>");
        buffer.append(html(sheets.title(team)));
        buffer.append("</h1>\n<table>\n<thead>");
        buffer.append(headings);
        buffer.append("</thead>\n<tbody>\n");
        for (qint64 week = 0; week < sheets.weekCount(); ++week) {
            const Entry entry = sheets.entry(sheet, week);
            if (entry.kind == Entry::Kind::NoGame)
                continue;
            if (entry.kind == Entry::Kind::Game) {
                buffer.append("<tr>");
                pieces.appendWeek(buffer, sheets, week, entry);
                buffer.append(pieces.slot(entry.slot));
                buffer.append(pieces.opponent(entry, opponentPiece));
                buffer.append(entry.home ? home : away);
            } else {
                buffer.append("<tr class=\"bye\">");
                buffer.append(pieces.weeks[size_t(week)]);
                buffer.append(emptyTime);
                buffer.append(byeEnd);
            }
            output.flushIfFull();
        }
        buffer.append("</tbody>\n</table>\n</section>\n");
    }
    buffer.append("</body>\n</html>\n");
    if (output.ok() && !sheetDone(progress, sheets.sheetCount(), sheets, error))
        return false;
    return finishWriting(output, error);
}

} // namespace rotamond::TeamSheetWriter
