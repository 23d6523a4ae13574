#include "RecordingProgress.h"
#include "ScriptedDialogs.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "output/PrintSurface.h"
#include "output/SchedulePrinter.h"
#include "output/TeamSheetPrinter.h"
#include "output/writers/TeamSheets.h"
#include "platform/Date.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace rotamond;

namespace {

struct Text
{
    int x, y;
    QString text;
    QRgb colour;
    bool heading;
};

struct Box
{
    int x, y, w, h;
    QRgb colour;
};

struct Page
{
    QList<Text> texts;
    QList<Box> boxes;
    QStringList titles;
};

class RecordingSurface final : public PrintSurface
{
public:
    RecordingSurface(int w, int h)
        : m_w(w)
        , m_h(h)
    {
        pages.append(Page{});
    }

    QList<Page> pages;

    int width() const override { return m_w; }
    int height() const override { return m_h; }
    void setColour(QRgb colour) override { m_colour = colour; }
    void drawText(int x, int y, const QString &text) override
    {
        pages.last().texts.append({x, y, text, m_colour, false});
    }
    void drawHeading(int x, int y, const QString &text) override
    {
        pages.last().texts.append({x, y, text, m_colour, true});
    }
    void drawTitle(int, int, const QString &text) override { pages.last().titles.append(text); }
    void drawRect(int x, int y, int w, int h) override
    {
        pages.last().boxes.append({x, y, w, h, m_colour});
    }
    void newPage() override { pages.append(Page{}); }

private:
    int m_w, m_h;
    QRgb m_colour = 0;
};

// Headings "H0".."Hn"; cell (r, c) reads "r.c", rows counted from 1.
void fill(ScheduleGrid &grid, int columns, int rows)
{
    grid.setColumnCount(columns);
    grid.setHasHeading(true);
    for (int c = 0; c < columns; ++c)
        grid.setHeading(c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        grid.AddRow(QStringLiteral("%1.0").arg(r));
        for (int c = 1; c < columns; ++c)
            grid.setCell(grid.LastIndex(), c, QStringLiteral("%1.%2").arg(r).arg(c));
    }
}

// A dated grid as the generator heads it: "Date", then game columns "1".."n"; the
// date cell of row r reads "Dr".
void fillDated(ScheduleGrid &grid, int columns, int rows)
{
    fill(grid, columns, rows);
    grid.setHeading(0, QStringLiteral("Date"));
    for (int c = 1; c < columns; ++c)
        grid.setHeading(c, QString::number(c));
    for (int r = 0; r < rows; ++r)
        grid.setCell(r, 0, QStringLiteral("D%1").arg(r + 1));
}

// The page count of a PDF file, -1 when there is none.
int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString bytes = QString::fromLatin1(file.readAll());
    const auto match =
        QRegularExpression(QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)")).match(bytes);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A printer writing a PDF on Letter paper with half-inch margins: 540 x 720 points,
// 31 rows a page.
void setUpPdf(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(36, 36, 36, 36), QPageLayout::Point));
}

// A league of `teams` teams over `weeks` weeks as the window makes it: named (every
// team but the last, or all of them for the sample; `names` in place of the eight
// animals when given), home and away, dated and timed from `firstTime` every `interval`
// minutes; the sample's columns are shuffled, so its teams play at different times.
void makeLeague(ScheduleGrid &grid, int teams, int weeks, bool sample = false,
                const QStringList &given = {QStringLiteral("-")}, QTime firstTime = QTime(18, 30),
                int interval = 75)
{
    ScheduleRequest request;
    request.txtNumTeams = QString::number(teams);
    request.txtNumWeeks = QString::number(weeks);
    QStringList names = {QStringLiteral("Lions"),   QStringLiteral("Tigers"),
                         QStringLiteral("Bears"),   QStringLiteral("Wolves"),
                         QStringLiteral("Hawks"),   QStringLiteral("Otters"),
                         QStringLiteral("Falcons"), QStringLiteral("Panthers")};
    if (given != QStringList{QStringLiteral("-")})
        names = given;
    request.names = TeamNames(names.mid(0, sample ? teams : teams - 1));
    request.chkShuffle = sample;
    request.league.homeAway = true;
    request.txtFirstWeek = QStringLiteral("9/7/2026");
    request.offDates = {QStringLiteral("11/23/2026")};
    request.txtInterval = QString::number(interval);
    request.dtFirstStartTime = Date(2026, 1, 1, firstTime.hour(), firstTime.minute(), 0);
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(3); });
    generator.cmdGo_Action(request, grid);
}

// Names as a league organiser types them: long ones, a comma, an ampersand, other
// scripts, an emoji; numbered so that each is its own.
QStringList longNames(int teams)
{
    const QStringList kinds{QStringLiteral("Saint-R\u00e9my Athletic Football Club"),
                            QStringLiteral("Smith, Jones & Co"),
                            QStringLiteral("\u0141\u00f3d\u017a Wanderers \U0001F981"),
                            QStringLiteral("\u7345\u5b50\u8db3\u7403\u4ff1\u4e50\u90e8"),
                            QStringLiteral("W"),
                            QStringLiteral("Real Sociedad Deportiva de la Costa Brava")};
    QStringList names;
    for (int team = 1; team <= teams; ++team)
        names.append(QStringLiteral("%1 %2").arg(kinds.at(team % kinds.size())).arg(team));
    return names;
}

// The texts of each row of boxes on a page, top to bottom: a box's texts (the lines of
// a game on two) joined by spaces.
QList<QStringList> rowsOf(const Page &page)
{
    QMap<int, QMap<int, QStringList>> rows; // by box top, then by box left
    for (const Box &box : page.boxes)
        rows[box.y][box.x];
    for (const Text &text : page.texts) {
        if (text.heading)
            continue;
        for (const Box &box : page.boxes) {
            if (QRect(box.x, box.y, box.w, box.h).contains(text.x, text.y))
                rows[box.y][box.x].append(text.text);
        }
    }
    QList<QStringList> result;
    for (const auto &row : std::as_const(rows)) {
        QStringList cells;
        for (const QStringList &lines : row)
            cells.append(lines.join(u' '));
        result.append(cells);
    }
    return result;
}

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kGrey = 0xffbbbbbb;
// A page whose height gives 32 lines: the headings and 31 rows.
constexpr int kWidth = 540;
constexpr int kHeight = 720;

} // namespace

class tst_Print : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void layout()
    {
        const auto l = SchedulePrinter::layoutFor(kWidth, kHeight);
        QCOMPARE(l.columnWidth, 77);
        QCOMPARE(l.rowsPerPage, 31);
        QCOMPARE(l.yMax, 682);
    }

    // Positions, colours and boxes of the first page of a 5-column grid.
    void pageGeometry()
    {
        ScheduleGrid grid;
        fill(grid, 5, 2);
        RecordingSurface surface(kWidth, kHeight);
        SchedulePrinter::printGrid(grid, surface);

        QCOMPARE(surface.pages.size(), 1);
        const Page &page = surface.pages.at(0);
        QCOMPARE(page.texts.size(), 5 + 2 * 5);
        for (int k = 0; k < 5; ++k) {
            const Text &heading = page.texts.at(k);
            QCOMPARE(heading.text, QStringLiteral("H%1").arg(k));
            QCOMPARE(heading.x, k * 77);
            // Inside the first line and above the first row's box.
            QVERIFY(heading.heading);
            QVERIFY(heading.y > 0 && heading.y <= 22 - 15);
            QCOMPARE(heading.colour, kBlack);
        }
        QCOMPARE(page.boxes.size(), 2 * 5);
        for (int r = 0; r < 2; ++r) {
            for (int k = 0; k < 5; ++k) {
                const Text &cell = page.texts.at(5 + r * 5 + k);
                QCOMPARE(cell.text, QStringLiteral("%1.%2").arg(r + 1).arg(k));
                QCOMPARE(cell.x, k * 77);
                QCOMPARE(cell.y, 22 * (r + 1));
                QCOMPARE(cell.colour, kBlack);
                QVERIFY(!cell.heading);
                const Box &box = page.boxes.at(r * 5 + k);
                QCOMPARE(box.x, k * 77 - 2);
                QCOMPARE(box.y, 22 * (r + 1) - 15);
                QCOMPARE(box.w, 77);
                QCOMPARE(box.h, 22);
                QCOMPARE(box.colour, kGrey);
            }
        }
    }

    void pageBreaks_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<int>("rows");
        // Per page: the first game column of its band and the grid rows it holds.
        QTest::addColumn<QList<int>>("bandStarts");
        QTest::addColumn<QList<int>>("rowsOnPage");

        QTest::newRow("40 rows: 31 + 9")
            << 5 << false << 40 << QList<int>{0, 0} << QList<int>{31, 9};
        QTest::newRow("exact fill: heading-only page")
            << 5 << false << 31 << QList<int>{0, 0} << QList<int>{31, 0};
        QTest::newRow("one row short of a page")
            << 5 << false << 30 << QList<int>{0} << QList<int>{30};
        QTest::newRow("16 columns: three bands")
            << 16 << false << 3 << QList<int>{0, 7, 14} << QList<int>{3, 3, 3};
        QTest::newRow("16 columns, 40 rows") << 16 << false << 40 << QList<int>{0, 0, 7, 7, 14, 14}
                                             << QList<int>{31, 9, 31, 9, 31, 9};
        QTest::newRow("7 columns: one band") << 7 << false << 1 << QList<int>{0} << QList<int>{1};
        QTest::newRow("no rows") << 3 << false << 0 << QList<int>{0} << QList<int>{0};
        // Dated: the Date column stands at the left of every band of seven game columns.
        // 40 teams, 39 weeks and a time row: 20 game columns in three bands of two pages.
        QTest::newRow("dated, 40 teams") << 21 << true << 40 << QList<int>{1, 1, 8, 8, 15, 15}
                                         << QList<int>{31, 9, 31, 9, 31, 9};
        QTest::newRow("dated, seven games: one band")
            << 8 << true << 3 << QList<int>{1} << QList<int>{3};
        QTest::newRow("dated, fourteen games: two bands")
            << 15 << true << 3 << QList<int>{1, 8} << QList<int>{3, 3};
        QTest::newRow("dated, one game") << 2 << true << 2 << QList<int>{1} << QList<int>{2};
    }

    // Which rows and columns each page holds, where their texts and boxes stand, and
    // that the page count worked out beforehand is the count drawn.
    void pageBreaks()
    {
        QFETCH(int, columns);
        QFETCH(bool, dated);
        QFETCH(int, rows);
        QFETCH(QList<int>, bandStarts);
        QFETCH(QList<int>, rowsOnPage);

        ScheduleGrid grid;
        if (dated)
            fillDated(grid, columns, rows);
        else
            fill(grid, columns, rows);
        RecordingSurface surface(kWidth, kHeight);
        testing::RecordingProgress progress;
        QVERIFY(SchedulePrinter::printGrid(grid, surface, &progress));

        QCOMPARE(surface.pages.size(), bandStarts.size());
        // A step before the first page and after each.
        QCOMPARE(progress.steps.size(), bandStarts.size() + 1);
        QVERIFY(progress.inOrder());
        QCOMPARE(progress.steps.last().second, qint64(bandStarts.size()));
        QCOMPARE(progress.steps.last().first, qint64(bandStarts.size()));
        QCOMPARE(SchedulePrinter::pageCount(grid, kWidth, kHeight), qint64(bandStarts.size()));
        // A seventh of the width; an eighth once the Date stands beside seven games.
        const int w = kWidth / (dated && columns > 7 ? 8 : 7);
        int nextRow = 1;
        for (int p = 0; p < surface.pages.size(); ++p) {
            const Page &page = surface.pages.at(p);
            const int first = bandStarts.at(p);
            QList<int> band;
            if (dated)
                band.append(0);
            for (int c = first; c < qMin(first + 7, columns); ++c)
                band.append(c);
            if (p > 0 && first != bandStarts.at(p - 1))
                nextRow = 1;
            QCOMPARE(page.texts.size(), band.size() * (1 + rowsOnPage.at(p)));
            QCOMPARE(page.boxes.size(), band.size() * rowsOnPage.at(p));
            for (int k = 0; k < band.size(); ++k) {
                QCOMPARE(page.texts.at(k).text, grid.Heading(band.at(k)));
                QCOMPARE(page.texts.at(k).x, k * w);
                QVERIFY(page.texts.at(k).heading);
            }
            for (int i = 0; i < rowsOnPage.at(p); ++i, ++nextRow) {
                for (int k = 0; k < band.size(); ++k) {
                    const Text &cell = page.texts.at(band.size() * (1 + i) + k);
                    QCOMPARE(cell.text, grid.Cell(nextRow - 1, band.at(k)));
                    QCOMPARE(cell.x, k * w);
                    QCOMPARE(cell.y, 22 * (i + 1));
                    const Box &box = page.boxes.at(band.size() * i + k);
                    QCOMPARE(box.x, k * w - 2);
                    QCOMPARE(box.w, w);
                }
            }
        }
    }

    // Printing reads the grid's cells, so a named league prints its names.
    void namedLeaguePrintsNames()
    {
        ScheduleGenerator generator;
        generator.setRandomFactory([] { return Random(1); });
        ScheduleRequest request;
        request.txtNumTeams = QStringLiteral("3");
        request.txtNumWeeks = QStringLiteral("3");
        request.league.homeAway = true;
        request.names = TeamNames({QStringLiteral("Lions"), QStringLiteral("Tigers"),
                                   QStringLiteral("\u00c9toile \U0001F43B")});
        ScheduleGrid grid;
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        RecordingSurface surface(kWidth, kHeight);
        SchedulePrinter::printGrid(grid, surface);
        QStringList printed;
        for (const Text &text : surface.pages.at(0).texts) {
            if (!text.heading)
                printed << text.text;
        }
        // "2 - 1, 3 - 0", "1 - 3, 2 - 0", "3 - 2, 1 - 0"
        const QString star = QStringLiteral("\u00c9toile \U0001F43B");
        QCOMPARE(printed,
                 (QStringList{QStringLiteral("Tigers - Lions"), star + QStringLiteral(" - Bye"),
                              QStringLiteral("Lions - ") + star, QStringLiteral("Tigers - Bye"),
                              star + QStringLiteral(" - Tigers"), QStringLiteral("Lions - Bye")}));
    }

    void namedPagesFit_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<int>("gamesPerBand");
        // Letter with half-inch margins, and A4 across with 10 mm ones.
        QTest::newRow("40 long names") << 40 << 39 << QSize(540, 720) << 3;
        QTest::newRow("40 long names, A4 across") << 40 << 39 << QSize(785, 538) << 3;
        // Four games: two bands of two rather than three and one.
        QTest::newRow("8 long names, 60 weeks") << 8 << 60 << QSize(540, 720) << 2;
        QTest::newRow("narrow page") << 12 << 5 << QSize(200, 300) << 3;
    }

    // With names every text stands inside its box, every box inside the drawing area,
    // every heading above its column's boxes; a game too long for one line is
    // "Home -" above "Away", and a name too long for its box ends in an ellipsis.
    void namedPagesFit()
    {
        QFETCH(int, teams);
        QFETCH(int, weeks);
        QFETCH(QSize, page);
        QFETCH(int, gamesPerBand);
        ScheduleGrid grid;
        makeLeague(grid, teams, weeks, true, longNames(teams));
        RecordingSurface surface(page.width(), page.height());
        QVERIFY(SchedulePrinter::printGrid(grid, surface));
        QCOMPARE(SchedulePrinter::pageCount(grid, page.width(), page.height()),
                 surface.pages.size());
        const SchedulePrinter::PageLayout layout = SchedulePrinter::pageLayout(grid, page.width(),
                                                                               page.height());
        QCOMPARE(layout.bands.first().size(), 1 + gamesPerBand);
        QCOMPARE(layout.gameLines, 2);

        const QFontMetricsF text(PrintSurface::textFont());
        const QFontMetricsF label(PrintSurface::labelFont());
        const QRect area(0, 0, page.width(), page.height());
        bool cut = false;
        bool homeAboveAway = false;
        for (const Page &printed : surface.pages) {
            QVERIFY(!printed.boxes.isEmpty());
            int firstTop = page.height();
            for (const Box &box : printed.boxes) {
                QVERIFY(area.contains(QRect(box.x, box.y, box.w, box.h)));
                firstTop = qMin(firstTop, box.y);
            }
            for (const Text &t : printed.texts) {
                if (t.text.isEmpty())
                    continue;
                const QFontMetricsF &metrics = t.heading ? label : text;
                const QRectF ink(t.x, t.y - metrics.ascent(), metrics.horizontalAdvance(t.text),
                                 metrics.ascent() + metrics.descent());
                cut = cut || t.text.endsWith(QChar(0x2026));
                const Box *home = nullptr;
                for (const Box &box : printed.boxes) {
                    const QRect r(box.x, box.y, box.w, box.h);
                    if (t.heading ? (t.x >= box.x && t.x < box.x + box.w) : r.contains(t.x, t.y)) {
                        home = &box;
                        break;
                    }
                }
                if (!home)
                    QFAIL(qPrintable(QStringLiteral("\"%1\" stands in no box").arg(t.text)));
                const QRectF room = t.heading ? QRectF(home->x, 0, home->w, firstTop)
                                              : QRectF(home->x, home->y, home->w, home->h);
                if (!room.contains(ink)) {
                    QFAIL(qPrintable(QStringLiteral("\"%1\" runs out of its box").arg(t.text)));
                }
                if (!t.heading && t.text.endsWith(QStringLiteral(" -"))) {
                    // The away team's line follows in the same box, below.
                    for (const Text &away : printed.texts) {
                        homeAboveAway = homeAboveAway
                                        || (!away.heading && away.x == t.x && away.y > t.y
                                            && away.y < home->y + home->h);
                    }
                }
            }
        }
        QVERIFY(cut);
        QVERIFY(homeAboveAway);
    }

    void timeRowOnEveryPage_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<int>("pages");
        // 61 rows: the time row and 30 weeks fill page 1, the time row and the other 30
        // page 2, which is full, so a page of headings alone follows.
        QTest::newRow("8 teams, 60 weeks") << false << 8 << 60 << 3;
        // Long names: two games a band, so two bands.
        QTest::newRow("8 named teams, 60 weeks") << true << 8 << 60 << 6;
        QTest::newRow("40 named teams, 100 weeks") << true << 40 << 100 << 35;
        QTest::newRow("one week") << false << 8 << 1 << 1;
    }

    // The time row heads every page that shows weeks, and each band prints every week
    // once, in order.
    void timeRowOnEveryPage()
    {
        QFETCH(bool, named);
        QFETCH(int, teams);
        QFETCH(int, weeks);
        QFETCH(int, pages);
        ScheduleGrid grid;
        makeLeague(grid, teams, weeks, named, named ? longNames(teams) : QStringList());
        QCOMPARE(grid.league().names.isEmpty(), !named);
        QVERIFY(SchedulePrinter::hasTimeRow(grid));
        RecordingSurface surface(kWidth, kHeight);
        QVERIFY(SchedulePrinter::printGrid(grid, surface));
        QCOMPARE(surface.pages.size(), pages);
        QCOMPARE(SchedulePrinter::pageCount(grid, kWidth, kHeight), qint64(pages));

        qint64 next = 0; // the grid row the page goes on with
        QStringList headings;
        for (const Page &page : surface.pages) {
            QStringList headed;
            QList<int> columns;
            for (const Text &t : page.texts) {
                if (t.heading) {
                    headed.append(t.text);
                    columns.append(t.text == u"Date" ? 0 : t.text.toInt());
                }
            }
            if (headed != headings) { // a new band
                QVERIFY(next == 0 || next == grid.RowCount());
                headings = headed;
                next = 0;
            }
            const QList<QStringList> rows = rowsOf(page);
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const QStringList &printed = rows.at(i);
                QCOMPARE(printed.size(), columns.size());
                const qint64 row = i == 0 && next > 0 ? 0 : next++;
                // Dates and times are never cut: they say which week and time it is.
                QCOMPARE(printed.at(0), grid.Cell(row, 0));
                if (row == 0) {
                    for (qsizetype k = 1; k < columns.size(); ++k)
                        QCOMPARE(printed.at(k), grid.Cell(0, columns.at(k)));
                }
            }
        }
        QCOMPARE(next, grid.RowCount());
    }

    void cancelledDialogsPrintNothing_data()
    {
        QTest::addColumn<bool>("pageSetup");
        QTest::addColumn<bool>("print");
        QTest::addColumn<int>("printDialogs");
        QTest::newRow("page setup cancelled") << false << true << 0;
        QTest::newRow("print dialog cancelled") << true << false << 1;
    }

    void cancelledDialogsPrintNothing()
    {
        QFETCH(bool, pageSetup);
        QFETCH(bool, print);
        QFETCH(int, printDialogs);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("never.pdf"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ScheduleGrid grid;
        fill(grid, 3, 3);
        testing::ScriptedDialogs dialogs;
        dialogs.pageSetupAnswer = pageSetup;
        dialogs.printAnswer = print;

        SchedulePrinter::Print(grid, printer, nullptr);

        QCOMPARE(dialogs.pageSetups, 1);
        QCOMPARE(dialogs.printDialogs, printDialogs);
        QVERIFY(!QFile::exists(pdf));
    }

    // A printer that cannot start (here a PDF in a "folder" that is a plain file) gets
    // a message, not a silent nothing.
    void printerThatCannotStartIsReported()
    {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("plain-file"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(notAFolder + QStringLiteral("/schedule.pdf"));
        ScheduleGrid grid;
        fill(grid, 3, 3);
        testing::ScriptedDialogs dialogs;

        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        SchedulePrinter::Print(grid, printer, nullptr);

        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Unable to start printing.")});
    }

    void printsToPdf_data()
    {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<int>("pages");
        QTest::newRow("all pages") << 0 << 0 << 6;
        QTest::newRow("pages 2 to 3") << 2 << 3 << 2;
        QTest::newRow("page 1 only") << 1 << 1 << 1;
        QTest::newRow("range past the end") << 5 << 9 << 2;
    }

    // The real printer path: 16 columns and 40 rows on Letter paper with half-inch
    // margins (720 points high: 31 rows a page) give three bands of two pages. A range
    // of pages chosen in the print dialog prints only those; the dialog offers the
    // schedule's pages.
    void printsToPdf()
    {
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("schedule.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        ScheduleGrid grid;
        fill(grid, 16, 40);
        testing::ScriptedDialogs dialogs;
        dialogs.onPrintDialog = [=](QPrinter *chosen) {
            if (fromPage > 0) {
                chosen->setPrintRange(QPrinter::PageRange);
                chosen->setFromTo(fromPage, toPage);
            }
        };

        SchedulePrinter::Print(grid, printer, nullptr);

        QCOMPARE(dialogs.printDialogPageCounts, QList<int>{6});
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(dialogs.confirmations.isEmpty());
        QCOMPARE(pdfPageCount(pdf), pages);
        if (qEnvironmentVariableIsSet("ROTAMOND_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("ROTAMOND_KEEP_PDF"));

        // A named schedule, kept when asked for (the picture in the documentation): the
        // teams of a file of names, one a line, over 30 weeks.
        if (qEnvironmentVariableIsSet("ROTAMOND_KEEP_NAMED_PDF") && fromPage == 0) {
            QFile file(qEnvironmentVariable("ROTAMOND_KEEP_NAMED_NAMES"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList names =
                QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            QPrinter named(QPrinter::HighResolution);
            setUpPdf(named, qEnvironmentVariable("ROTAMOND_KEEP_NAMED_PDF"));
            ScheduleGrid league;
            makeLeague(league, int(names.size()), 30, true, names);
            dialogs.onPrintDialog = {};
            dialogs.confirmAnswers = {true};
            SchedulePrinter::Print(league, named, nullptr);
        }
    }

    void cancelledPrintStops_data()
    {
        QTest::addColumn<bool>("teamSheets");
        QTest::addColumn<int>("pages");
        QTest::newRow("schedule") << false << 6;
        QTest::newRow("team sheets") << true << 8;
    }

    // A long print shows its progress and may be cancelled: the drawing stops, and the
    // user is told what still reaches the printer (Qt's PDF and CUPS jobs cannot be
    // taken back once begun: the page begun is printed).
    void cancelledPrintStops()
    {
        QFETCH(bool, teamSheets);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("schedule.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        testing::ScriptedDialogs dialogs;
        dialogs.progressDelayMs = 0;
        dialogs.onProgress = [](QProgressDialog *progress) {
            QCOMPARE(progress->windowTitle(), QStringLiteral("Print"));
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        };

        ScheduleGrid grid;
        if (teamSheets) {
            makeLeague(grid, 8, 14);
            GridRows rows(grid);
            const TeamSheets sheets(rows);
            TeamSheetPrinter::Print(sheets, printer, nullptr);
        } else {
            fill(grid, 16, 40);
            SchedulePrinter::Print(grid, printer, nullptr);
        }

        QCOMPARE(dialogs.progressLabels,
                 QStringList{QStringLiteral("Printing %1 pages...").arg(pages)});
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("Printing was cancelled at page 1 of %1.\n"
                                            "The pages up to there still go to the printer.")
                                 .arg(pages)});
        QCOMPARE(pdfPageCount(pdf), 1);
    }

    void rangeWithoutPagesPrintsNothing_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<QString>("message");
        QTest::newRow("pages 10 to 12 of one")
            << 3 << 10 << 12
            << QStringLiteral("Pages 10 to 12 are not part of the schedule, which has 1 page.\n"
                              "Nothing was printed.");
        QTest::newRow("page 3 of two")
            << 40 << 3 << 3
            << QStringLiteral("Page 3 is not part of the schedule, which has 2 pages.\n"
                              "Nothing was printed.");
    }

    // A range after the last page used to give one blank sheet: now no sheet at all,
    // and the user is told why.
    void rangeWithoutPagesPrintsNothing()
    {
        QFETCH(int, rows);
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("schedule.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        ScheduleGrid grid;
        fill(grid, 3, rows);
        testing::ScriptedDialogs dialogs;
        dialogs.onPrintDialog = [=](QPrinter *chosen) {
            chosen->setPrintRange(QPrinter::PageRange);
            chosen->setFromTo(fromPage, toPage);
        };

        SchedulePrinter::Print(grid, printer, nullptr);

        QCOMPARE(dialogs.messages, QStringList{message});
        QVERIFY(!QFile::exists(pdf));
    }

    void longJobsAsk_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<int>("pages");        // printed; -1 for no file

        const QString ask52 = QStringLiteral(
            "This print job has 52 pages.\nDo you want to print it?");
        // 31 rows a page, and a page after the last full one: 49 * 31 rows give 50 pages.
        QTest::newRow("50 pages: printed") << 49 * 31 << 0 << 0 << false << QString() << 50;
        QTest::newRow("52 pages, stopped") << 51 * 31 << 0 << 0 << false << ask52 << -1;
        QTest::newRow("52 pages, go on") << 51 * 31 << 0 << 0 << true << ask52 << 52;
        QTest::newRow("range of 50 of 52") << 51 * 31 << 3 << 52 << false << QString() << 50;
        QTest::newRow("range of 51 of 52")
            << 51 * 31 << 2 << 60 << false
            << QStringLiteral("This print job has 51 pages.\nDo you want to print it?") << -1;
    }

    // More than 50 pages are printed only once the user has seen how many and agreed.
    void longJobsAsk()
    {
        QFETCH(int, rows);
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("schedule.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        ScheduleGrid grid;
        fill(grid, 3, rows);
        testing::ScriptedDialogs dialogs;
        dialogs.confirmAnswers = {answer};
        dialogs.onPrintDialog = [=](QPrinter *chosen) {
            if (fromPage > 0) {
                chosen->setPrintRange(QPrinter::PageRange);
                chosen->setFromTo(fromPage, toPage);
            }
        };

        SchedulePrinter::Print(grid, printer, nullptr);

        if (question.isEmpty()) {
            QVERIFY(dialogs.confirmations.isEmpty());
        } else {
            QCOMPARE(dialogs.confirmations.size(), 1);
            QCOMPARE(dialogs.confirmations.at(0).text, question);
            QCOMPARE(dialogs.confirmations.at(0).goOnText, QStringLiteral("&Print"));
        }
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(pdfPageCount(pdf), pages);
    }
    void teamSheetPages_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<int>("team");
        QTest::addColumn<int>("pagesPerTeam");
        QTest::newRow("30 weeks, a page each") << 8 << 30 << 0 << 1;
        QTest::newRow("33 weeks fill a page") << 8 << 33 << 0 << 1;
        QTest::newRow("34 weeks go on") << 8 << 34 << 0 << 2;
        QTest::newRow("one team of an odd league") << 7 << 40 << 7 << 2;
        QTest::newRow("no weeks") << 4 << 0 << 0 << 1;
    }

    // A team's sheet starts a page headed by its name; on 540 x 720 points a page holds
    // 33 weeks, so up to 30 fit one page and more go on under a "(continued)" head. The
    // page count the print dialog offers is the count drawn.
    void teamSheetPages()
    {
        QFETCH(int, teams);
        QFETCH(int, weeks);
        QFETCH(int, team);
        QFETCH(int, pagesPerTeam);
        ScheduleGrid grid;
        makeLeague(grid, teams, weeks);
        GridRows rows(grid);
        const TeamSheets sheets(rows, team);
        RecordingSurface surface(kWidth, kHeight);
        testing::RecordingProgress progress;
        QVERIFY(TeamSheetPrinter::printSheets(sheets, surface, &progress));

        const int sheetCount = team == 0 ? teams : 1;
        QCOMPARE(surface.pages.size(), sheetCount * pagesPerTeam);
        QCOMPARE(TeamSheetPrinter::pageCount(sheets, kWidth, kHeight), surface.pages.size());
        // A step before the first page and after each.
        const qint64 pages = surface.pages.size();
        QCOMPARE(progress.steps.size(), pages + 1);
        QVERIFY(progress.inOrder());
        QCOMPARE(progress.steps.last(), (QPair<qint64, qint64>(pages, pages)));
        const QString first = team == 0 ? QStringLiteral("Lions") : QStringLiteral("Team 7");
        QCOMPARE(surface.pages.first().titles, QStringList{first});
        if (pagesPerTeam > 1)
            QCOMPARE(surface.pages.at(1).titles,
                     QStringList{first + QStringLiteral(" (continued)")});
        if (team == 0) {
            QVERIFY(surface.pages.last().titles.value(0).startsWith(
                QStringLiteral("Team %1").arg(teams)));
        }

        // Every week once, in order; each row inside the page.
        QStringList weekTexts;
        for (const Page &page : surface.pages) {
            for (const Text &text : page.texts) {
                if (!text.heading && text.x == 4)
                    weekTexts << text.text;
            }
            for (const Box &box : page.boxes)
                QVERIFY(box.y >= 0 && box.y + box.h <= kHeight && box.x + box.w <= kWidth);
        }
        QStringList expected;
        for (int sheet = 0; sheet < sheetCount; ++sheet) {
            for (int week = 1; week <= weeks; ++week)
                expected << QString::number(week);
        }
        QCOMPARE(weekTexts, expected);
    }

    // The first row of the Lions: the week, its date, its slot's time, the opponent and
    // home or away, under the headings of those columns.
    void teamSheetRow()
    {
        ScheduleGrid grid;
        makeLeague(grid, 8, 3);
        GridRows rows(grid);
        const TeamSheets sheets(rows, 1);
        RecordingSurface surface(kWidth, kHeight);
        TeamSheetPrinter::printSheets(sheets, surface);
        QStringList headings;
        QStringList firstRow;
        for (const Text &text : surface.pages.first().texts) {
            if (text.heading)
                headings << text.text;
            else if (text.y == TeamSheetPrinter::kFirstRowBaseline)
                firstRow << text.text;
        }
        QCOMPARE(headings, (QStringList{QStringLiteral("Week"), QStringLiteral("Date"),
                                        QStringLiteral("Time"), QStringLiteral("Opponent"),
                                        QStringLiteral("Home/Away")}));
        const TeamSheets::Entry entry = sheets.entry(0, 0);
        QCOMPARE(firstRow, (QStringList{QStringLiteral("1"), QStringLiteral("9/7/2026"),
                                        grid.Cell(0, entry.slot), sheets.opponentText(entry),
                                        sheets.homeText(entry)}));
        QVERIFY(firstRow.at(2).endsWith(u"PM"));
        QVERIFY(firstRow.at(4) == u"Home" || firstRow.at(4) == u"Away");
    }

    // A game after midnight is printed on the day it is played: from 11 PM every 75
    // minutes, the games of slots 2 to 4 fall on the day after their week's date.
    void teamSheetLateGames()
    {
        ScheduleGrid grid;
        makeLeague(grid, 8, 12, true, {QStringLiteral("-")}, QTime(23, 0), 75);
        GridRows rows(grid);
        const TeamSheets sheets(rows);
        RecordingSurface surface(kWidth, kHeight);
        TeamSheetPrinter::printSheets(sheets, surface);
        const QList<TeamSheetPrinter::Column> columns = TeamSheetPrinter::columnsFor(sheets,
                                                                                     kWidth);
        int late = 0;
        for (qint64 sheet = 0; sheet < sheets.sheetCount(); ++sheet) {
            const Page &page = surface.pages.at(sheet);
            for (qint64 week = 0; week < sheets.weekCount(); ++week) {
                const int y = TeamSheetPrinter::kFirstRowBaseline
                              + int(week) * TeamSheetPrinter::kLinePitch;
                const auto cell = [&](int column) {
                    for (const Text &text : page.texts) {
                        if (!text.heading && text.y == y && text.x == columns.at(column).x + 4)
                            return text.text;
                    }
                    return QString();
                };
                const TeamSheets::Entry entry = sheets.entry(sheet, week);
                Date expected;
                QVERIFY(ParseDate(grid.Cell(week + 1, 0), expected)); // the time row first
                if (entry.slot > 1) {
                    expected.setDay(expected.Day() + 1);
                    ++late;
                }
                QCOMPARE(cell(1), expected.ShortDate());
                QCOMPARE(cell(2), grid.Cell(0, entry.slot));
            }
        }
        QCOMPARE(late, 12 * 6); // of 8 teams each week, 6 play in slots 2 to 4
    }

    // Through the printer: the dialog offers one page per team and prints the range
    // chosen.
    void teamSheetsToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("teams.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        ScheduleGrid grid;
        makeLeague(grid, 8, 14);
        GridRows rows(grid);
        const TeamSheets sheets(rows);
        testing::ScriptedDialogs dialogs;
        dialogs.onPrintDialog = [](QPrinter *chosen) {
            chosen->setPrintRange(QPrinter::PageRange);
            chosen->setFromTo(2, 3);
        };

        TeamSheetPrinter::Print(sheets, printer, nullptr);

        QCOMPARE(dialogs.printDialogPageCounts, QList<int>{8});
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(pdfPageCount(pdf), 2);

        // One team's sheet, kept when asked for (the picture in the documentation).
        if (qEnvironmentVariableIsSet("ROTAMOND_KEEP_TEAM_PDF")) {
            QPrinter one(QPrinter::HighResolution);
            setUpPdf(one, qEnvironmentVariable("ROTAMOND_KEEP_TEAM_PDF"));
            one.setDocName(QStringLiteral("Lions"));
            ScheduleGrid sample;
            makeLeague(sample, 8, 14, true);
            GridRows again(sample);
            const TeamSheets lions(again, 1);
            dialogs.onPrintDialog = {};
            TeamSheetPrinter::Print(lions, one, nullptr);
        }
    }
};

QTEST_MAIN(tst_Print)
#include "tst_print.moc"
