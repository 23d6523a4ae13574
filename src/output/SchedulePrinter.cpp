#include "output/SchedulePrinter.h"

#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"
#include "output/PrintJob.h"
#include "output/PrintSurface.h"
#include "platform/Progress.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rotamond::SchedulePrinter {

namespace {

constexpr QRgb kBlack = 0xff000000;

// The generator heads a dated grid's first column "Date"; game columns are numbered.
bool hasDateColumn(const ScheduleGrid &grid)
{
    return grid.ColumnCount() > 0 && grid.Heading(0) == QStringLiteral("Date");
}

// The first and last rows and an even spread between: dates grow week by week, so
// their widths are met without reading every row of a schedule of millions.
std::vector<qint64> sampleRows(qint64 rows)
{
    constexpr qint64 kEnds = 8;
    constexpr qint64 kSpread = 512;
    std::vector<qint64> sample;
    for (qint64 r = 0; r < std::min(rows, kEnds); ++r)
        sample.push_back(r);
    for (qint64 r = std::max(kEnds, rows - kEnds); r < rows; ++r)
        sample.push_back(r);
    if (rows > 2 * kEnds) {
        for (qint64 i = 1; i < kSpread; ++i)
            sample.push_back(rows * i / kSpread);
    }
    return sample;
}

// The digit `metrics` draws widest: a text with every digit as this one is at least as
// wide as any text with as many digits.
QChar widestDigit(const QFontMetricsF &metrics)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    return widest;
}

int roomFor(qreal advance)
{
    return int(std::ceil(advance)) + 2 * kCellPadding + 1;
}

PageLayout plainLayout(const ScheduleGrid &grid, int width, int height)
{
    PageLayout page;
    const QList<QList<int>> bands = bandsOf(grid);
    // Every band gets the same widths: a seventh of the page, or an eighth once the Date
    // stands beside seven game columns.
    int bandColumns = kBandColumns;
    for (const QList<int> &band : bands)
        bandColumns = qMax(bandColumns, int(band.size()));
    const Layout layout = layoutFor(width, height, bandColumns);
    for (const QList<int> &band : bands) {
        QList<PlacedColumn> placed;
        for (int k = 0; k < band.size(); ++k)
            placed.append({band.at(k), k * layout.columnWidth - 2, layout.columnWidth});
        page.bands.append(placed);
    }
    // A page holds at least one row: the break follows every row that passes yMax.
    page.rowsPerPage = qMax(1, layout.rowsPerPage);
    return page;
}

// Texts are measured: the Date column is as wide as its dates, the game columns as
// their games need, on one line or on two.
PageLayout fittedLayout(const ScheduleGrid &grid, int width, int height)
{
    const QFontMetricsF text(PrintSurface::textFont());
    const QFontMetricsF label(PrintSurface::labelFont());
    PageLayout page;
    page.fitted = true;
    page.textInset = kCellPadding;
    page.pageAfterFullPage = false;

    const bool dated = hasDateColumn(grid);
    const int firstGame = dated ? 1 : 0;
    const int columns = grid.ColumnCount();
    const bool timeRow = hasTimeRow(grid);

    int dateWidth = 0;
    if (dated) {
        const QChar digit = widestDigit(text);
        qreal widest = label.horizontalAdvance(grid.Heading(0));
        for (const qint64 r : sampleRows(grid.RowCount())) {
            QString shape = grid.Cell(r, 0);
            for (QChar &c : shape) {
                if (c >= u'0' && c <= u'9')
                    c = digit;
            }
            widest = std::max(widest, text.horizontalAdvance(shape));
        }
        dateWidth = std::min(roomFor(widest), width / 3);
    }

    const ScheduleLeague &league = grid.league();
    qreal widestName = 0;
    for (qint64 team = 0; team <= league.N; ++team)
        widestName = std::max(widestName, text.horizontalAdvance(league.names.label(team)));
    qreal widestLine = widestName + text.horizontalAdvance(QStringLiteral(" -"));
    for (int c = firstGame; c < columns; ++c) {
        widestLine = std::max(widestLine, label.horizontalAdvance(grid.Heading(c)));
        if (timeRow)
            widestLine = std::max(widestLine, text.horizontalAdvance(grid.Cell(0, c)));
    }
    // As many game columns a band as without names (seven) where the games fit them on
    // one line, else on two; fewer on two lines (but kFewestFittedColumns) where the
    // names need it. A column is as wide as its games need, and at least a seventh of
    // the room, as without names.
    const int room = std::max(1, width - dateWidth);
    const int games = std::max(1, columns - firstGame);
    const int most = std::min(games, kBandColumns);
    const qreal widestGame = 2 * widestName + text.horizontalAdvance(QStringLiteral(" - "));
    int perBand = most;
    int wanted = roomFor(std::max(widestGame, widestLine));
    if (wanted * most <= room) {
        page.gameLines = 1;
    } else {
        page.gameLines = 2;
        wanted = roomFor(widestLine);
        perBand = std::min(most, std::clamp(room / wanted, kFewestFittedColumns, kBandColumns));
        // Bands alike rather than a last one of a game or two: wider columns, fewer cuts.
        const int bands = (games + perBand - 1) / perBand;
        perBand = (games + bands - 1) / bands;
    }
    const int gameWidth = std::min(room / perBand, std::max(room / kBandColumns, wanted));

    const int margin = 2;
    page.headingBaseline = margin + int(std::ceil(label.ascent()));
    page.firstRowTop = int(std::ceil(label.height())) + 2 * margin;
    page.rowHeight = std::max(kLinePitch, page.gameLines * int(std::ceil(text.lineSpacing()))
                                              + 2 * kCellPadding);
    page.rowsPerPage = std::max(1, (height - page.firstRowTop) / page.rowHeight);

    for (int first = firstGame; first < columns; first += perBand) {
        QList<PlacedColumn> band;
        if (dated)
            band.append({0, 0, dateWidth});
        for (int c = first; c < columns && c < first + perBand; ++c)
            band.append({c, dateWidth + (c - first) * gameWidth, gameWidth});
        page.bands.append(band);
    }
    if (page.bands.isEmpty() && dated)
        page.bands.append(QList<PlacedColumn>{{0, 0, dateWidth}});
    return page;
}

// `lines`, each fitting `box` already, kCellPadding from its left and centred from top
// to bottom.
QList<TextLine> placeLines(const QStringList &lines, const QRect &box, const QFontMetricsF &metrics)
{
    QList<TextLine> placed;
    const qreal pitch = std::ceil(metrics.lineSpacing());
    const qreal block = (lines.size() - 1) * pitch + metrics.ascent() + metrics.descent();
    const qreal firstBaseline = box.top() + (box.height() - block) / 2 + metrics.ascent();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        placed.append(
            {box.left() + kCellPadding, int(std::lround(firstBaseline + i * pitch)), lines.at(i)});
    }
    return placed;
}

qint64 pagesOfBand(qint64 rows, const PageLayout &page)
{
    const qint64 perPage = page.rowsPerPage;
    // A page after the first holds the time row again and so one week fewer.
    const qint64 later = page.repeatsTimeRow ? perPage - 1 : perPage;
    if (page.pageAfterFullPage)
        return rows < perPage ? 1 : 2 + (rows - perPage) / later;
    return rows <= perPage ? 1 : 1 + (rows - perPage + later - 1) / later;
}

// Fits the texts of a page's cells in their boxes, each text once per width: a page
// shows the same names again and again.
class CellFitter
{
public:
    CellFitter()
        : m_text(PrintSurface::textFont())
        , m_label(PrintSurface::labelFont())
    {}

    QString heading(const QString &text, int width) const
    {
        return m_label.elidedText(text, Qt::ElideRight, width - 2 * kCellPadding);
    }

    QList<TextLine> lines(const QStringList &texts, const QRect &box)
    {
        QStringList fitted;
        for (const QString &text : texts)
            fitted.append(cut(text, box.width() - 2 * kCellPadding));
        return placeLines(fitted, box, m_text);
    }

    // A game on two lines: the dash stays after the home team's name however short
    // that has to be cut.
    QList<TextLine> game(const QString &home, const QString &away, const QRect &box)
    {
        const QString dash = QStringLiteral(" -");
        const int room = box.width() - 2 * kCellPadding;
        const QStringList fitted{cut(home, room - int(std::ceil(m_text.horizontalAdvance(dash))))
                                     + dash,
                                 cut(away, room)};
        return placeLines(fitted, box, m_text);
    }

private:
    QString cut(const QString &text, int room)
    {
        QHash<QString, QString> &cut = m_cut[room];
        auto found = cut.constFind(text);
        if (found == cut.constEnd())
            found = cut.insert(text, m_text.elidedText(text, Qt::ElideRight, room));
        return found.value();
    }

    QFontMetricsF m_text;
    QFontMetricsF m_label;
    QHash<int, QHash<QString, QString>> m_cut; // by the room for the text
};

void drawHeadings(const ScheduleGrid &grid, PrintSurface &surface, const PageLayout &page,
                  const QList<PlacedColumn> &band, const CellFitter &fitter)
{
    for (const PlacedColumn &placed : band) {
        surface.setColour(kBlack);
        const int x = placed.left + page.textInset;
        const QString heading = grid.Heading(placed.column);
        if (page.fitted)
            surface.drawLabel(x, page.headingBaseline, fitter.heading(heading, placed.width));
        else
            surface.drawHeading(x, page.headingBaseline, heading);
    }
}

void drawRow(const ScheduleGrid &grid, PrintSurface &surface, const PageLayout &page,
             const QList<PlacedColumn> &band, qint64 r, int slot, CellFitter &fitter)
{
    const int top = page.firstRowTop + slot * page.rowHeight;
    ScheduleRow row;
    const bool twoLines = page.fitted && page.gameLines == 2 && grid.readRow(r, row) && row.games;
    const int firstGame = twoLines && row.dated ? 1 : 0;
    for (const PlacedColumn &placed : band) {
        const QRect box(placed.left, top, placed.width, page.rowHeight);
        surface.setColour(kBlack);
        if (!page.fitted) {
            surface.drawText(placed.left + page.textInset, top + kBoxTop,
                             grid.Cell(r, placed.column));
        } else {
            QList<TextLine> lines;
            if (twoLines && placed.column >= firstGame) {
                const Pairing &game = row.games[placed.column - firstGame];
                const TeamNames &names = grid.league().names;
                // An empty cell of a week that holds fewer games prints empty.
                if (game.a != 0 || game.b != 0)
                    lines = fitter.game(names.label(game.a), names.label(game.b), box);
            } else {
                lines = fitter.lines(QStringList{grid.Cell(r, placed.column)}, box);
            }
            for (const TextLine &line : lines)
                surface.drawText(line.x, line.baseline, line.text);
        }
        surface.setColour(kBoxColour);
        surface.drawRect(box.x(), box.y(), box.width(), box.height());
    }
}

} // namespace

Layout layoutFor(int width, int height, int bandColumns)
{
    Layout layout;
    layout.columnWidth = width / bandColumns;
    layout.rowsPerPage = height / kLinePitch - 1;
    layout.yMax = kLinePitch * layout.rowsPerPage;
    return layout;
}

QList<QList<int>> bandsOf(const ScheduleGrid &grid)
{
    const int columns = grid.ColumnCount();
    const bool dated = hasDateColumn(grid);
    const int firstGame = dated ? 1 : 0;
    QList<QList<int>> bands;
    for (int first = firstGame; first < columns; first += kBandColumns) {
        QList<int> band;
        if (dated)
            band.append(0);
        for (int c = first; c < columns && c < first + kBandColumns; ++c)
            band.append(c);
        bands.append(band);
    }
    if (bands.isEmpty() && dated)
        bands.append(QList<int>{0});
    return bands;
}

bool hasTimeRow(const ScheduleGrid &grid)
{
    ScheduleRow first;
    ScheduleRow second;
    return grid.readRow(0, first) && !first.games && grid.readRow(1, second) && second.games;
}

PageLayout pageLayout(const ScheduleGrid &grid, int width, int height)
{
    PageLayout page = grid.league().names.isEmpty() ? plainLayout(grid, width, height)
                                                    : fittedLayout(grid, width, height);
    // The time row again needs a second row on the page for the weeks.
    page.repeatsTimeRow = page.rowsPerPage >= 2 && hasTimeRow(grid);
    return page;
}

QList<TextLine> fitInBox(const QStringList &lines, const QRect &box, const QFontMetricsF &metrics)
{
    const qreal room = box.width() - 2 * kCellPadding;
    QStringList fitted;
    for (const QString &line : lines) {
        fitted.append(metrics.horizontalAdvance(line) <= room
                          ? line
                          : metrics.elidedText(line, Qt::ElideRight, room));
    }
    return placeLines(fitted, box, metrics);
}

qint64 pageCount(const ScheduleGrid &grid, int width, int height)
{
    const PageLayout page = pageLayout(grid, width, height);
    return qMax<qint64>(1, page.bands.size() * pagesOfBand(grid.RowCount(), page));
}

bool printGrid(const ScheduleGrid &grid, PrintSurface &surface, Progress *progress)
{
    const PageLayout page = pageLayout(grid, surface.width(), surface.height());
    const qint64 rows = grid.RowCount();
    const qint64 pages = progress ? qMax<qint64>(1, page.bands.size() * pagesOfBand(rows, page))
                                  : 0;
    CellFitter fitter;
    qint64 pagesDone = 0;
    // Every finished page is one step: hundreds of rows of text, so a call costs nothing.
    const auto pageDone = [&] { return !progress || progress->step(++pagesDone, pages); };
    if (progress && !progress->step(0, pages))
        return false;
    for (qsizetype b = 0; b < page.bands.size(); ++b) {
        const QList<PlacedColumn> &band = page.bands.at(b);
        drawHeadings(grid, surface, page, band, fitter);
        int slot = 0;
        bool timeRowDue = false;
        for (qint64 r = 0; r < rows; ++r) {
            // Only a page that shows a week shows the time row above it.
            if (timeRowDue) {
                drawRow(grid, surface, page, band, 0, slot++, fitter);
                timeRowDue = false;
            }
            drawRow(grid, surface, page, band, r, slot++, fitter);
            if (slot >= page.rowsPerPage) {
                if (!page.pageAfterFullPage && r + 1 == rows)
                    break;
                if (!pageDone())
                    return false;
                surface.newPage();
                drawHeadings(grid, surface, page, band, fitter);
                slot = 0;
                timeRowDue = page.repeatsTimeRow;
            }
        }
        if (!pageDone())
            return false;
        if (b + 1 < page.bands.size())
            surface.newPage();
    }
    return true;
}

void Print(const ScheduleGrid &grid, QPrinter &printer, QWidget *parent)
{
    // Names the job, and the file a print to a file proposes.
    if (printer.docName().isEmpty())
        printer.setDocName(QStringLiteral("Schedule"));
    const PrintDocument document{
        QStringLiteral("the schedule"),
        [&grid](int width, int height) { return pageCount(grid, width, height); },
        [&grid](PrintSurface &surface, Progress *progress) {
            return printGrid(grid, surface, progress);
        }};
    PrintJob::print(document, printer, parent);
}

void Print(const ScheduleGrid &grid, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    Print(grid, printer, parent);
}

} // namespace rotamond::SchedulePrinter
