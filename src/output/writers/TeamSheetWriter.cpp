#include "output/writers/TeamSheetWriter.h"

#include "output/writers/ChunkedOutput.h"
#include "output/writers/TeamLabels.h"
#include "output/writers/TeamSheets.h"

#include <QByteArrayView>

#include <vector>

namespace rotamond::TeamSheetWriter {
namespace {

// A field as RFC 4180 quotes it.
void appendCsvField(QByteArray &out, QByteArrayView text)
{
    if (!TeamLabels::csvNeedsQuotes(text)) {
        out.append(text);
        return;
    }
    out.append('"');
    TeamLabels::appendCsvEscaped(out, text);
    out.append('"');
}

// A text a user typed: a spreadsheet would run one starting with =, +, - or @ as a
// formula, so it is marked as literal text. Names cannot start with a tab or a line
// break (TeamNames makes control characters spaces).
QByteArray userCsvField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.isEmpty()
        && (bytes.front() == '=' || bytes.front() == '+' || bytes.front() == '-'
            || bytes.front() == '@')) {
        bytes.prepend('\'');
    }
    QByteArray field;
    appendCsvField(field, bytes);
    return field;
}

QByteArray html(const QString &text)
{
    return TeamLabels::htmlEscaped(text.toUtf8());
}

// Each team's label once, in the escaping of one format: the opponent column repeats
// them for every week.
std::vector<QByteArray> opponentLabels(const TeamSheets &sheets,
                                       QByteArray (*escape)(const QString &))
{
    std::vector<QByteArray> labels;
    const qint64 teams = std::max(sheets.league().N, sheets.league().teams);
    labels.reserve(size_t(teams + 1));
    TeamSheets::Entry game;
    game.kind = TeamSheets::Entry::Kind::Game;
    for (qint64 team = 0; team <= teams; ++team) {
        game.opponent = team;
        labels.push_back(team == 0 ? QByteArray() : escape(sheets.opponentText(game)));
    }
    return labels;
}

// The label of `entry`'s opponent from `labels`, made anew for a team beyond them.
QByteArray opponentOf(const TeamSheets &sheets, const TeamSheets::Entry &entry,
                      const std::vector<QByteArray> &labels, QByteArray (*escape)(const QString &))
{
    if (entry.kind == TeamSheets::Entry::Kind::Game && entry.opponent > 0
        && entry.opponent < qint64(labels.size())) {
        return labels[size_t(entry.opponent)];
    }
    return escape(sheets.opponentText(entry));
}

// Each slot's time once, in the escaping of one format.
std::vector<QByteArray> slotTimes(const TeamSheets &sheets, QByteArray (*escape)(const QString &))
{
    std::vector<QByteArray> times;
    if (!sheets.isTimed())
        return times;
    const qint64 slotCount = std::max<qint64>(sheets.league().N / 2, 0);
    times.reserve(size_t(slotCount + 1));
    for (qint64 slot = 0; slot <= slotCount; ++slot)
        times.push_back(escape(sheets.time(int(slot))));
    return times;
}

QByteArray timeOf(const TeamSheets &sheets, int slot, const std::vector<QByteArray> &times,
                  QByteArray (*escape)(const QString &))
{
    if (slot < qint64(times.size()))
        return times[size_t(slot)];
    return escape(sheets.time(slot));
}

QByteArray csvText(const QString &text)
{
    QByteArray field;
    appendCsvField(field, text.toUtf8());
    return field;
}

} // namespace

bool writeCsv(const TeamSheets &sheets, QIODevice &device, QString *error)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    buffer.append("team,name,week,date,time,slot,opponent,home\n");

    const std::vector<QByteArray> opponents = opponentLabels(sheets, userCsvField);
    const std::vector<QByteArray> times = slotTimes(sheets, csvText);
    QByteArray date;
    for (qint64 sheet = 0; sheet < sheets.sheetCount() && output.ok(); ++sheet) {
        const qint64 team = sheets.teamOfSheet(sheet);
        QByteArray lead = QByteArray::number(team);
        lead.append(',');
        lead.append(userCsvField(sheets.league().names.name(team)));
        lead.append(',');
        for (qint64 week = 0; week < sheets.weekCount(); ++week) {
            const TeamSheets::Entry entry = sheets.entry(sheet, week);
            if (entry.kind == TeamSheets::Entry::Kind::NoGame)
                continue;
            buffer.append(lead);
            buffer.append(QByteArray::number(week + 1));
            buffer.append(',');
            date.resize(0);
            sheets.appendDateUtf8(week, date);
            appendCsvField(buffer, date);
            buffer.append(',');
            if (entry.kind == TeamSheets::Entry::Kind::Game) {
                buffer.append(timeOf(sheets, entry.slot, times, csvText));
                buffer.append(',');
                buffer.append(QByteArray::number(entry.slot));
                buffer.append(',');
                buffer.append(opponentOf(sheets, entry, opponents, userCsvField));
                buffer.append(',');
                if (sheets.homeAway())
                    buffer.append(entry.home ? '1' : '0');
            } else {
                buffer.append(",,Bye,");
            }
            buffer.append('\n');
            output.flushIfFull();
        }
    }
    return finishWriting(output, error);
}

bool writeHtml(const TeamSheets &sheets, QIODevice &device, QString *error)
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

    const std::vector<QByteArray> opponents = opponentLabels(sheets, html);
    const std::vector<QByteArray> times = slotTimes(sheets, html);
    QByteArray date;
    for (qint64 sheet = 0; sheet < sheets.sheetCount() && output.ok(); ++sheet) {
        const qint64 team = sheets.teamOfSheet(sheet);
        buffer.append("<section>\n<h1>");
        buffer.append(html(sheets.title(team)));
        buffer.append("</h1>\n<table>\n<thead>");
        buffer.append(headings);
        buffer.append("</thead>\n<tbody>\n");
        for (qint64 week = 0; week < sheets.weekCount(); ++week) {
            const TeamSheets::Entry entry = sheets.entry(sheet, week);
            if (entry.kind == TeamSheets::Entry::Kind::NoGame)
                continue;
            const bool bye = entry.kind == TeamSheets::Entry::Kind::Bye;
            buffer.append(bye ? "<tr class=\"bye\">" : "<tr>");
            buffer.append("<td class=\"week\">");
            buffer.append(QByteArray::number(week + 1));
            buffer.append("</td>");
            if (sheets.isDated()) {
                date.resize(0);
                sheets.appendDateUtf8(week, date);
                buffer.append("<td>");
                buffer.append(TeamLabels::htmlEscaped(date));
                buffer.append("</td>");
            }
            if (sheets.isTimed()) {
                buffer.append("<td>");
                if (!bye)
                    buffer.append(timeOf(sheets, entry.slot, times, html));
                buffer.append("</td>");
            }
            buffer.append("<td>");
            buffer.append(opponentOf(sheets, entry, opponents, html));
            buffer.append("</td>");
            if (sheets.homeAway()) {
                buffer.append("<td>");
                buffer.append(html(sheets.homeText(entry)));
                buffer.append("</td>");
            }
            buffer.append("</tr>\n");
            output.flushIfFull();
        }
        buffer.append("</tbody>\n</table>\n</section>\n");
    }
    buffer.append("</body>\n</html>\n");
    return finishWriting(output, error);
}

} // namespace rotamond::TeamSheetWriter
