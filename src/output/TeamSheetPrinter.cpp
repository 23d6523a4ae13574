#include "output/TeamSheetPrinter.h"

#include "output/PrintJob.h"
#include "output/PrintSurface.h"
#include "output/writers/TeamSheets.h"
#include "platform/Progress.h"

#include <QPrinter>

namespace rotamond::TeamSheetPrinter {
namespace {

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kBoxColour = 0xffbbbbbb;
constexpr QRgb kByeColour = 0xff666666;

// The weeks listed on a team's sheet.
QList<qint64> listedWeeks(const TeamSheets &sheets, qint64 sheet)
{
    QList<qint64> weeks;
    weeks.reserve(sheets.weekCount());
    for (qint64 week = 0; week < sheets.weekCount(); ++week) {
        if (sheets.entry(sheet, week).kind != TeamSheets::Entry::Kind::NoGame)
            weeks.append(week);
    }
    return weeks;
}

qint64 pagesOfSheet(qint64 listed, int rows)
{
    return qMax<qint64>(1, (listed + rows - 1) / rows);
}

QString cellText(const TeamSheets &sheets, const Column &column, qint64 week,
                 const TeamSheets::Entry &entry)
{
    switch (column.kind) {
    case Column::Kind::Week: return QString::number(week + 1);
    case Column::Kind::Date: return sheets.date(week, entry.slot);
    case Column::Kind::Time: return sheets.time(entry.slot);
    case Column::Kind::Opponent: return sheets.opponentText(entry);
    case Column::Kind::HomeAway: return sheets.homeText(entry);
    }
    return {};
}

void drawPageHead(const TeamSheets &sheets, qint64 team, bool continued,
                  const QList<Column> &columns, PrintSurface &surface)
{
    surface.setColour(kBlack);
    const QString title = sheets.title(team);
    surface.drawTitle(0, kTitleBaseline,
                      continued ? QStringLiteral("%1 (continued)").arg(title) : title);
    for (const Column &column : columns)
        surface.drawHeading(column.x, kHeadingBaseline, column.heading);
}

} // namespace

QList<Column> columnsFor(const TeamSheets &sheets, int width)
{
    // Widths for a page 540 units wide (Letter with half-inch margins), scaled to the
    // page; the opponent takes what the others leave.
    QList<Column> columns;
    columns.append({Column::Kind::Week, QStringLiteral("Week"), 0, 50});
    if (sheets.isDated())
        columns.append({Column::Kind::Date, QStringLiteral("Date"), 0, 100});
    if (sheets.isTimed())
        columns.append({Column::Kind::Time, QStringLiteral("Time"), 0, 80});
    columns.append({Column::Kind::Opponent, QStringLiteral("Opponent"), 0, 0});
    if (sheets.homeAway())
        columns.append({Column::Kind::HomeAway, QStringLiteral("Home/Away"), 0, 80});
    int fixed = 0;
    for (Column &column : columns) {
        column.width = column.width * width / 540;
        fixed += column.width;
    }
    int x = 0;
    for (Column &column : columns) {
        if (column.kind == Column::Kind::Opponent)
            column.width = qMax(width - fixed, width / 4);
        column.x = x;
        x += column.width;
    }
    return columns;
}

int rowsPerPage(int height)
{
    // The last row's box must end on the page.
    const int bottom = kLinePitch - kBoxTop;
    return qMax(1, (height - bottom - kFirstRowBaseline) / kLinePitch + 1);
}

qint64 pageCount(const TeamSheets &sheets, int, int height)
{
    const int rows = rowsPerPage(height);
    qint64 pages = 0;
    for (qint64 sheet = 0; sheet < sheets.sheetCount(); ++sheet)
        pages += pagesOfSheet(listedWeeks(sheets, sheet).size(), rows);
    return qMax<qint64>(1, pages);
}

bool printSheets(const TeamSheets &sheets, PrintSurface &surface, Progress *progress)
{
    const QList<Column> columns = columnsFor(sheets, surface.width());
    const int rows = rowsPerPage(surface.height());
    const qint64 pages = progress ? pageCount(sheets, surface.width(), surface.height()) : 0;
    qint64 pagesDone = 0;
    // Every finished page is one step, as the schedule's pages are.
    const auto pageDone = [&] { return !progress || progress->step(++pagesDone, pages); };
    if (progress && !progress->step(0, pages))
        return false;
    for (qint64 sheet = 0; sheet < sheets.sheetCount(); ++sheet) {
        if (sheet > 0) {
            if (!pageDone())
                return false;
            surface.newPage();
        }
        const qint64 team = sheets.teamOfSheet(sheet);
        const QList<qint64> weeks = listedWeeks(sheets, sheet);
        drawPageHead(sheets, team, false, columns, surface);
        int line = 0;
        for (const qint64 week : weeks) {
            if (line == rows) {
                if (!pageDone())
                    return false;
                surface.newPage();
                drawPageHead(sheets, team, true, columns, surface);
                line = 0;
            }
            const TeamSheets::Entry entry = sheets.entry(sheet, week);
            const int y = kFirstRowBaseline + line * kLinePitch;
            const bool bye = entry.kind == TeamSheets::Entry::Kind::Bye;
            for (const Column &column : columns) {
                surface.setColour(bye ? kByeColour : kBlack);
                surface.drawText(column.x + 4, y, cellText(sheets, column, week, entry));
                surface.setColour(kBoxColour);
                surface.drawRect(column.x, y - kBoxTop, column.width, kLinePitch);
            }
            ++line;
        }
    }
    return pageDone();
}

void Print(const TeamSheets &sheets, QPrinter &printer, QWidget *parent)
{
    // Names the job, and the file a print to a file proposes.
    if (printer.docName().isEmpty())
        printer.setDocName(QStringLiteral("Team Sheets"));
    const PrintDocument document{
        QStringLiteral("the printout of the team sheets"),
        [&sheets](int width, int height) { return pageCount(sheets, width, height); },
        [&sheets](PrintSurface &surface, Progress *progress) {
            return printSheets(sheets, surface, progress);
        }};
    PrintJob::print(document, printer, parent);
}

void Print(const TeamSheets &sheets, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    Print(sheets, printer, parent);
}

} // namespace rotamond::TeamSheetPrinter
