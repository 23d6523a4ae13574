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

// Bytes made once per output and copied into every line that needs them, kept end to
// end in one table so that a line is a few fixed-size copies (putPadded) from memory
// that stays in the cache. The table always ends in ReservedRoom::kSlack spare bytes.
class PieceTable
{
public:
    struct Piece
    {
        quint32 offset = 0;
        quint32 size = 0;
    };

    PieceTable() { m_bytes.resize(size_t(ReservedRoom::kSlack), '\0'); }

    Piece add(QByteArrayView bytes)
    {
        const size_t at = m_bytes.size() - size_t(ReservedRoom::kSlack);
        m_bytes.resize(at + size_t(bytes.size()) + size_t(ReservedRoom::kSlack), '\0');
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + qsizetype(at));
        return Piece{quint32(at), quint32(bytes.size())};
    }

    char *put(char *out, Piece piece) const
    {
        return putPadded(out, m_bytes.data() + piece.offset, piece.size);
    }

private:
    std::vector<char> m_bytes;
};

using Piece = PieceTable::Piece;

// A line of a sheet is put together from pieces made once per output, in the escaping
// of its format: one per week (its number and date), one per slot (its time), one per
// team (as an opponent, with the end of the line after it, home or away). A game played
// after midnight has a later date than its week: its line takes the week's number and
// that day's date, a piece made the first time a game falls on that day.
struct Pieces
{
    PieceTable table;
    std::vector<Piece> weeks;   // by week: its number and its date
    std::vector<Piece> numbers; // by week: its number alone
    std::vector<Piece> times;   // by slot, from 1 (0 unused)
    // By team, from 1 (0 unused): the opponent and the end of a home or an away line.
    std::vector<Piece> home;
    std::vector<Piece> away;
    // Dates by day, for games after midnight: the days from the first week's date to
    // the last game's make a short range, unless an interval runs into years. A day
    // beyond the range is made anew each time.
    std::function<QByteArray(qint64)> makeDate;
    qint64 firstDay = 0;
    std::vector<Piece> dates;
    std::vector<bool> made;
    // Pieces made for one line: a date or a team beyond the tables.
    QByteArray spareDate;
    QByteArray spareOpponent;
};

// The most days the table of dates after midnight spans: ten thousand weeks and their
// late slots fit.
constexpr qint64 kMostDays = qint64(1) << 17;

// Where a line's pieces come from: the part that depends on the week, and the rest.
struct LineParts
{
    Piece week;
    Piece date;          // with `week` a number alone: the date of a game after midnight
    QByteArrayView late; // a date beyond the table, made for this line
};

LineParts weekParts(Pieces &pieces, const TeamSheets &sheets, qint64 week, const Entry &entry)
{
    // A bye has slot 0, whose offset is 0.
    const qint64 offset = sheets.dayOffset(entry.slot);
    if (offset == 0 || !sheets.isDated())
        return {pieces.weeks[size_t(week)], {}, {}};
    const qint64 day = sheets.day(week) + offset;
    const qint64 index = day - pieces.firstDay;
    if (index >= 0 && index < qint64(pieces.dates.size())) {
        if (!pieces.made[size_t(index)]) {
            pieces.dates[size_t(index)] = pieces.table.add(pieces.makeDate(day));
            pieces.made[size_t(index)] = true;
        }
        return {pieces.numbers[size_t(week)], pieces.dates[size_t(index)], {}};
    }
    pieces.spareDate = pieces.makeDate(day);
    return {pieces.numbers[size_t(week)], {}, QByteArrayView(pieces.spareDate)};
}

template<typename NumberPiece, typename DatePiece, typename SlotPiece, typename OpponentPiece>
Pieces makePieces(const TeamSheets &sheets, NumberPiece number, DatePiece date, SlotPiece slot,
                  OpponentPiece opponent, QByteArrayView homeEnd, QByteArrayView awayEnd)
{
    Pieces pieces;
    pieces.weeks.reserve(size_t(sheets.weekCount()));
    pieces.numbers.reserve(size_t(sheets.weekCount()));
    for (qint64 w = 0; w < sheets.weekCount(); ++w) {
        const QByteArray numberText = number(w);
        pieces.numbers.push_back(pieces.table.add(numberText));
        pieces.weeks.push_back(pieces.table.add(numberText + date(sheets.day(w))));
    }
    pieces.makeDate = date;
    // The offsets only grow (or only shrink) slot by slot: the last slot's is the end.
    const qint64 last = sheets.dayOffset(sheets.slotCount());
    if (sheets.isDated() && last != 0 && sheets.weekCount() > 0) {
        pieces.firstDay = sheets.day(0) + std::min<qint64>(last, 0);
        const qint64 span = sheets.day(sheets.weekCount() - 1) + std::max<qint64>(last, 0)
                            - pieces.firstDay + 1;
        if (span > 0 && span <= kMostDays) {
            pieces.dates.resize(size_t(span));
            pieces.made.resize(size_t(span));
        }
    }
    pieces.times.resize(size_t(sheets.slotCount()) + 1);
    for (int s = 1; s <= sheets.slotCount(); ++s)
        pieces.times[size_t(s)] = pieces.table.add(slot(s));
    const qint64 teams = std::max(
        {sheets.league().N, sheets.league().teams, sheets.league().names.size()});
    pieces.home.resize(size_t(teams) + 1);
    pieces.away.resize(size_t(teams) + 1);
    Entry game;
    game.kind = Entry::Kind::Game;
    for (qint64 team = 1; team <= teams; ++team) {
        game.opponent = team;
        const QByteArray text = opponent(game);
        pieces.home[size_t(team)] = pieces.table.add(text + homeEnd.toByteArray());
        pieces.away[size_t(team)] = pieces.table.add(text + awayEnd.toByteArray());
    }
    return pieces;
}

// Writes one line of a sheet: `lead`, the week's pieces, then `rest` (pieces of the
// table) or `restText` (made for this line).
void putLine(ReservedRoom &room, const Pieces &pieces, Piece lead, const LineParts &parts,
             std::initializer_list<Piece> rest, QByteArrayView restText = {})
{
    qsizetype size = lead.size + parts.week.size + parts.date.size + parts.late.size()
                     + restText.size() + ReservedRoom::kSlack;
    for (const Piece piece : rest)
        size += piece.size;
    char *out = room.take(size);
    out = pieces.table.put(out, lead);
    out = pieces.table.put(out, parts.week);
    if (parts.date.size > 0)
        out = pieces.table.put(out, parts.date);
    if (!parts.late.isEmpty())
        out = std::copy(parts.late.begin(), parts.late.end(), out);
    for (const Piece piece : rest)
        out = pieces.table.put(out, piece);
    if (!restText.isEmpty())
        out = std::copy(restText.begin(), restText.end(), out);
    room.put(out);
}

// The opponent piece of a game, with the line's end; `make` builds one for a team
// beyond the table (given back as the text).
template<typename Make>
std::pair<Piece, QByteArrayView> opponentPart(Pieces &pieces, const Entry &entry, Make make)
{
    const std::vector<Piece> &ends = entry.home ? pieces.home : pieces.away;
    if (entry.opponent > 0 && entry.opponent < qint64(ends.size()))
        return {ends[size_t(entry.opponent)], {}};
    pieces.spareOpponent = make(entry);
    return {Piece{}, QByteArrayView(pieces.spareOpponent)};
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
    output.buffer().append("team,name,week,date,time,slot,opponent,home\n");

    const QByteArrayView homeEnd = sheets.homeAway() ? "1\n" : "\n";
    const QByteArrayView awayEnd = sheets.homeAway() ? "0\n" : "\n";
    // "opponent,"
    const auto opponentPiece = [&sheets](const Entry &game) {
        QByteArray piece;
        appendUserCsvField(piece, sheets.opponentText(game));
        piece.append(',');
        return piece;
    };
    // "week,date," / "time,slot," / "opponent,home\n"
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
        opponentPiece, homeEnd, awayEnd);
    const Piece bye = pieces.table.add(",,Bye,\n");

    if (!sheetDone(progress, 0, sheets, error))
        return false;
    ReservedRoom room(output);
    for (qint64 sheet = 0; sheet < sheets.sheetCount() && room.ok(); ++sheet) {
        if (sheet > 0 && !sheetDone(progress, sheet, sheets, error))
            return false;
        const qint64 team = sheets.teamOfSheet(sheet);
        QByteArray leadText = QByteArray::number(team) + ',';
        appendUserCsvField(leadText, sheets.league().names.name(team));
        leadText.append(',');
        const Piece lead = pieces.table.add(leadText);
        for (qint64 week = 0; week < sheets.weekCount(); ++week) {
            const Entry entry = sheets.entry(sheet, week);
            if (entry.kind == Entry::Kind::NoGame)
                continue;
            const LineParts parts = weekParts(pieces, sheets, week, entry);
            if (entry.kind == Entry::Kind::Game) {
                const auto [opponent, made] = opponentPart(pieces, entry, [&](const Entry &e) {
                    return opponentPiece(e) + (e.home ? homeEnd : awayEnd).toByteArray();
                });
                putLine(room, pieces, lead, parts, {pieces.times[size_t(entry.slot)], opponent},
                        made);
            } else {
                putLine(room, pieces, lead, parts, {bye});
            }
        }
    }
    room.close();
    if (output.ok() && !sheetDone(progress, sheets.sheetCount(), sheets, error))
        return false;
    return finishWriting(output, error);
}

bool writeHtml(const TeamSheets &sheets, QIODevice &device, QString *error, Progress *progress)
{
    ChunkedOutput output(device);
    output.buffer().append(
        "<!DOCTYPE html>\n"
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

    const QByteArrayView homeEnd = sheets.homeAway() ? "<td>Home</td></tr>\n" : "</tr>\n";
    const QByteArrayView awayEnd = sheets.homeAway() ? "<td>Away</td></tr>\n" : "</tr>\n";
    // "<td class="week">n</td><td>date</td>" / "<td>time</td>" /
    // "<td>opponent</td><td>Home</td></tr>\n"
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
        opponentPiece, homeEnd, awayEnd);
    const Piece gameStart = pieces.table.add("<tr>");
    const Piece byeStart = pieces.table.add("<tr class=\"bye\">");
    const Piece byeEnd = pieces.table.add(sheets.homeAway()
                                              ? QByteArrayView("<td>Bye</td><td></td></tr>\n")
                                              : QByteArrayView("<td>Bye</td></tr>\n"));
    const Piece emptyTime = pieces.table.add(sheets.isTimed() ? "<td></td>" : "");

    if (!sheetDone(progress, 0, sheets, error))
        return false;
    for (qint64 sheet = 0; sheet < sheets.sheetCount() && output.ok(); ++sheet) {
        if (sheet > 0 && !sheetDone(progress, sheet, sheets, error))
            return false;
        const qint64 team = sheets.teamOfSheet(sheet);
        QByteArray &buffer = output.buffer();
        buffer.append("<section>\n<h1>");
        buffer.append(html(sheets.title(team)));
        buffer.append("</h1>\n<table>\n<thead>");
        buffer.append(headings);
        buffer.append("</thead>\n<tbody>\n");
        ReservedRoom room(output);
        for (qint64 week = 0; week < sheets.weekCount(); ++week) {
            const Entry entry = sheets.entry(sheet, week);
            if (entry.kind == Entry::Kind::NoGame)
                continue;
            if (entry.kind == Entry::Kind::Game) {
                const LineParts parts = weekParts(pieces, sheets, week, entry);
                const auto [opponent, made] = opponentPart(pieces, entry, [&](const Entry &e) {
                    return opponentPiece(e) + (e.home ? homeEnd : awayEnd).toByteArray();
                });
                putLine(room, pieces, gameStart, parts,
                        {pieces.times[size_t(entry.slot)], opponent}, made);
            } else {
                putLine(room, pieces, byeStart, {pieces.weeks[size_t(week)], {}, {}},
                        {emptyTime, byeEnd});
            }
        }
        room.close();
        buffer.append("</tbody>\n</table>\n</section>\n");
        output.flushIfFull();
    }
    output.buffer().append("</body>\n</html>\n");
    if (output.ok() && !sheetDone(progress, sheets.sheetCount(), sheets, error))
        return false;
    return finishWriting(output, error);
}

} // namespace rotamond::TeamSheetWriter
