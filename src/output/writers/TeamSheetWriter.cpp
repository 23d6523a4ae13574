#include "output/writers/TeamSheetWriter.h"

#include "output/writers/ChunkedOutput.h"
#include "output/writers/TeamLabels.h"
#include "output/writers/TeamSheets.h"
#include "platform/Progress.h"

#include <QByteArrayView>

#include <algorithm>
#include <vector>

namespace rotamond::TeamSheetWriter {
namespace {

using Entry = TeamSheets::Entry;

// A line of a sheet is put together from pieces made once per output, in the escaping
// of its format: one per week (its number and date), one per slot (its time), one per
// team (as an opponent). A million lines are then a few block copies each.
struct Pieces
{
    std::vector<QByteArray> weeks;     // by week
    std::vector<QByteArray> times;     // by slot, from 1 (0 unused)
    std::vector<QByteArray> opponents; // by team, from 1 (0 unused)

    const QByteArray &slot(int slot) const { return times[size_t(slot)]; }
    // The opponent piece of a game; `make` builds one for a team beyond the table.
    template<typename Make>
    QByteArray opponent(const Entry &entry, Make make) const
    {
        if (entry.opponent > 0 && entry.opponent < qint64(opponents.size()))
            return opponents[size_t(entry.opponent)];
        return make(entry);
    }
};

template<typename WeekPiece, typename SlotPiece, typename OpponentPiece>
Pieces makePieces(const TeamSheets &sheets, WeekPiece week, SlotPiece slot, OpponentPiece opponent)
{
    Pieces pieces;
    pieces.weeks.reserve(size_t(sheets.weekCount()));
    for (qint64 w = 0; w < sheets.weekCount(); ++w)
        pieces.weeks.push_back(week(w));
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
    const Pieces pieces = makePieces(
        sheets,
        [&sheets](qint64 week) {
            QByteArray date;
            sheets.appendDateUtf8(week, date);
            QByteArray piece = QByteArray::number(week + 1) + ',';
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
            buffer.append(pieces.weeks[size_t(week)]);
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
    const Pieces pieces = makePieces(
        sheets,
        [&sheets](qint64 week) {
            QByteArray piece = "<td class=\"week\">" + QByteArray::number(week + 1) + "</td>";
            if (sheets.isDated())
                piece.append(htmlCell(sheets.date(week)));
            return piece;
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
                buffer.append(pieces.weeks[size_t(week)]);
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
