/*
 * Checks the CSV and HTML writers byte for byte against hand-built grids, a named league, a
 * multi-megabyte grid and schedules made by the generator. Helpers build ScheduleGrid fixtures,
 * run a writer into an in-memory QBuffer and hand back its bytes, and parseCsv reads CSV back into
 * fields so a round trip can be compared with testing::cells. initTestCase fixes the default
 * locale before any test runs, because the expected bytes hold dates and times in US English form.
 * The failure tests use FailingDevice, a never-opened buffer and a full device, and expect the
 * writers to return false and report an error.
 */
#include "GridTexts.h"
#include "RecordingProgress.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleLeague.h"
#include "generator/ScheduleStream.h"
#include "output/writers/CsvWriter.h"
#include "output/writers/ExportFormat.h"
#include "output/writers/HtmlWriter.h"
#include "platform/Date.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace rotamond;

namespace {

// Takes bytes until `capacity` is reached, then refuses everything, as a full disk does.
class FailingDevice : public QIODevice
{
public:
    // The device opens itself, so a writer sees an open device and meets the refusal only when it
    // writes; with a capacity of 0 the very first write fails.
    explicit FailingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }
    // Bytes accepted so far; the failure test compares this with the capacity to show the writer
    // filled the device before giving up.
    qint64 taken() const { return m_taken; }

protected:
    // Nothing reads from this device, so every read reports an error.
    qint64 readData(char *, qint64) override { return -1; }
    // Accepts as much of each write as still fits: with a capacity of 10 and 8 taken, a write of 5
    // gets 2 accepted, and the next write returns -1.
    qint64 writeData(const char *, qint64 len) override
    {
        if (m_taken >= m_capacity) {
            // The writers are expected to pass this exact text on as their error.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        // qMin keeps m_taken from passing m_capacity, so taken() ends equal to the capacity.
        const qint64 n = qMin(len, m_capacity - m_taken);
        m_taken += n;
        return n;
    }

private:
    qint64 m_capacity;
    qint64 m_taken = 0;
};

// Headings are switched on even when the list is shorter than the column count; bigGrid passes an
// empty list and leaves every heading unset.
std::unique_ptr<ScheduleGrid> makeGrid(int columns, const QStringList &headings)
{
    auto grid = std::make_unique<ScheduleGrid>();
    grid->setColumnCount(columns);
    grid->setHasHeading(true);
    for (int c = 0; c < headings.size(); ++c)
        grid->setHeading(c, headings.at(c));
    return grid;
}

// A dated schedule as the generator leaves it: a time row with an empty date cell,
// week rows kept compactly (date + pairings), and a row of texts with gaps and
// characters that mean something in HTML.
std::unique_ptr<ScheduleGrid> datedGrid()
{
    // Column 0 holds each row's date, columns 1 and 2 the games.
    auto grid = makeGrid(3, {QStringLiteral("Date"), QStringLiteral("1"), QStringLiteral("2")});
    // The first cell is empty: CSV writes an empty field for it, HTML writes "-".
    grid->AddRow(QString());
    grid->setCell(0, 1, QStringLiteral("7:00 PM"));
    grid->setCell(0, 2, QStringLiteral("7:30 PM"));
    // Each Pairing prints as "first - second"; without a league a 0 stays "0", while namedGrid's
    // league prints it as "Bye".
    const Pairing round0[] = {{1, 4}, {2, 3}};
    const Pairing round1[] = {{1, 3}, {2, 0}};
    // addPairings returns an offset into the grid's pairing store, and addRoundRow keeps only that
    // offset, the flag and the day number for its row.
    const quint32 first = grid->addPairings(round0, 2);
    const quint32 second = grid->addPairings(round1, 2);
    // The day number goes with the flag set to true; the second week is 7 days later and prints as
    // the next week's date.
    const qint32 day = qint32(Date(2026, 1, 5).dayNumber());
    grid->addRoundRow(first, true, day);
    grid->addRoundRow(second, true, day + 7);
    // Row 3 gets its first cell here and cell 2 below; cell 1 stays empty, giving ",," in CSV and
    // "-" in HTML.
    grid->AddRow(QStringLiteral("a<b"));
    grid->setCell(3, 2, QStringLiteral("R&D \u00e9"));
    return grid;
}

// No date column and the flag false, so the rows hold only pairings; both rows point at the same
// offset and print the same line.
std::unique_ptr<ScheduleGrid> oneColumnGrid()
{
    auto grid = makeGrid(1, {QStringLiteral("1")});
    const Pairing round[] = {{1, 2}};
    const quint32 offset = grid->addPairings(round, 1);
    grid->addRoundRow(offset, false, 0);
    grid->addRoundRow(offset, false, 0);
    return grid;
}

// Empty headings and one row whose three cells are all empty: plain CSV gives ",,", the
// spreadsheet variant gives "',','".
std::unique_ptr<ScheduleGrid> emptyCellsGrid()
{
    auto grid = makeGrid(3, {QString(), QString(), QString()});
    grid->AddRow(QString());
    return grid;
}

// Any name besides "dated" and "oneColumn", such as the "empty" the data rows use, gets the
// empty-cells grid.
std::unique_ptr<ScheduleGrid> gridNamed(const QByteArray &name)
{
    if (name == "dated")
        return datedGrid();
    if (name == "oneColumn")
        return oneColumnGrid();
    return emptyCellsGrid();
}

// A failure only warns, so QCOMPARE still shows the bytes; an error text that comes back non-empty
// alongside success also warns.
QByteArray csv(const ScheduleGrid &grid, CsvWriter::Variant variant)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    const bool ok = CsvWriter::write(grid, buffer, variant, &error);
    if (!ok || !error.isEmpty())
        qWarning("CSV writer failed: %s", qPrintable(error));
    return buffer.data();
}

// Same as csv but for HTML, called without an error pointer.
QByteArray html(const ScheduleGrid &grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!HtmlWriter::write(grid, buffer))
        qWarning("HTML writer failed");
    return buffer.data();
}

// A named league of 11 teams (10 and 11 unnamed, 12 the added one) with names that
// mean something to CSV, to spreadsheets and to HTML: a time row with a comma and an
// empty cell, then week rows.
std::unique_ptr<ScheduleGrid> namedGrid()
{
    // Two columns, so the six games below fill three week rows of two.
    auto grid = makeGrid(2, {QStringLiteral("1"), QStringLiteral("2")});
    ScheduleLeague league;
    // Nine names for eleven teams, so teams 10 and 11 print as plain numbers, as in "-x - 10" and
    // "11 - Bye".
    league.teams = 11;
    league.N = 12;
    league.added = true;
    league.names = TeamNames({QStringLiteral("O'Brien's"), QStringLiteral("Tigers, \"Big\""),
                              QStringLiteral("<b>Bears</b> & co"),
                              QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"),
                              QStringLiteral("@x"), QStringLiteral("Ёжик 🐻"), QStringLiteral("+x"),
                              QStringLiteral("=1+1"), QStringLiteral("-x")});
    grid->setLeague(league);
    // A time row whose only text holds a comma, so it must come out quoted; its second cell stays
    // empty.
    grid->AddRow(QStringLiteral("a,b"));
    const Pairing games[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 0}};
    for (int row = 0; row < 3; ++row)
        grid->addRoundRow(grid->addPairings(games + 2 * row, 2), false, 0);
    return grid;
}

// The fields of CSV text as RFC 4180 reads them, row by row.
QList<QStringList> parseCsv(const QByteArray &bytes)
{
    // Fields are gathered as bytes and decoded as UTF-8 only when complete, so a multi-byte
    // character is never split.
    QList<QStringList> rows;
    QStringList row;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote; the bound check stops the
            // look-ahead from reading past the end.
            if (c == '"' && i + 1 < bytes.size() && bytes.at(i + 1) == '"')
                field += bytes.at(++i);
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            // A quote outside a field's quotes starts quoted text; commas and newlines inside it
            // stay part of the field.
            quoted = true;
        } else if (c == ',' || c == '\n') {
            row << QString::fromUtf8(field);
            field.clear();
            // Rows end only at '\n': a final line with no newline is dropped, and a '\r' would
            // stay in the field.
            if (c == '\n') {
                rows << row;
                row.clear();
            }
        } else {
            field += c;
        }
    }
    return rows;
}

// A grid of a few megabytes, bigger than one write chunk: every week shows its own
// round, with numbers of one to five digits.
std::unique_ptr<ScheduleGrid> bigGrid()
{
    // 300 games plus the date column make 301 columns.
    constexpr int games = 300;
    auto grid = makeGrid(games + 1, {});
    const qint32 start = qint32(Date(2026, 1, 5).dayNumber());
    QList<Pairing> round(games);
    for (int week = 0; week < 800; ++week) {
        for (int g = 0; g < games; ++g)
            round[g] = {quint16(1 + (g + week) % games), quint16((g * 997 + week * 131) % 65536)};
        // Each week's date is 7 days after the one before.
        grid->addRoundRow(grid->addPairings(round.constData(), games), true, start + 7 * week);
    }
    return grid;
}

} // namespace

class tst_Writers : public QObject
{
    Q_OBJECT

private slots:
    // Dates and times format through the default locale, and every expected byte string assumes
    // the US English forms.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each data row names a fixture, picks the variant and gives the exact bytes expected.
    void csvBytes_data()
    {
        QTest::addColumn<QByteArray>("grid");
        QTest::addColumn<bool>("spreadsheet");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("dated, plain") << QByteArray("dated") << false
                                      << QByteArray(",7:00 PM,7:30 PM\n"
                                                    "1/5/2026,1 - 4,2 - 3\n"
                                                    "1/12/2026,1 - 3,2 - 0\n"
                                                    "a<b,,R&D \xc3\xa9\n");
        // The spreadsheet variant puts an apostrophe before every field, empty ones too, so an
        // empty field becomes a lone apostrophe.
        QTest::newRow("dated, spreadsheet") << QByteArray("dated") << true
                                            << QByteArray("','7:00 PM,'7:30 PM\n"
                                                          "'1/5/2026,'1 - 4,'2 - 3\n"
                                                          "'1/12/2026,'1 - 3,'2 - 0\n"
                                                          "'a<b,','R&D \xc3\xa9\n");
        QTest::newRow("one column, plain")
            << QByteArray("oneColumn") << false << QByteArray("1 - 2\n1 - 2\n");
        QTest::newRow("one column, spreadsheet")
            << QByteArray("oneColumn") << true << QByteArray("'1 - 2\n'1 - 2\n");
        QTest::newRow("three empty cells, plain")
            << QByteArray("empty") << false << QByteArray(",,\n");
        QTest::newRow("three empty cells, spreadsheet")
            << QByteArray("empty") << true << QByteArray("',','\n");
    }

    void csvBytes()
    {
        QFETCH(QByteArray, grid);
        QFETCH(bool, spreadsheet);
        QFETCH(QByteArray, expected);
        const auto g = gridNamed(grid);
        // The flag picks between the two CsvWriter variants.
        QCOMPARE(csv(*g, spreadsheet ? CsvWriter::Variant::SpreadsheetFriendly
                                     : CsvWriter::Variant::Plain),
                 expected);
    }

    void htmlBytes()
    {
        // The expected document has no line breaks; empty cells show as "-", and "<" and "&" in
        // cells are escaped.
        const QByteArray expected =
            "<head><title>Rotamond</title></head>"
            "<TABLE BORDER=1><CAPTION>Rotamond</CAPTION>"
            "<TR><TH>Date<TH>1<TH>2"
            "<TR><TD ALIGN=CENTER>-<TD ALIGN=CENTER>7:00 PM<TD ALIGN=CENTER>7:30 PM"
            "<TR><TD ALIGN=CENTER>1/5/2026<TD ALIGN=CENTER>1 - 4<TD ALIGN=CENTER>2 - 3"
            "<TR><TD ALIGN=CENTER>1/12/2026<TD ALIGN=CENTER>1 - 3<TD ALIGN=CENTER>2 - 0"
            "<TR><TD ALIGN=CENTER>a&lt;b<TD ALIGN=CENTER>-<TD ALIGN=CENTER>R&amp;D \xc3\xa9"
            "</TABLE><P></P>"
            "<p>Powered by <a href=\"https://rotamond.example.org/\">"
            "Quillmere Software, LLC</a>.</p>";
        QCOMPARE(html(*datedGrid()), expected);
        // Empty headings give bare <TH>s; there is no line terminator anywhere.
        const QByteArray empty = html(*emptyCellsGrid());
        // Three bare heading cells, then one row of three "-" cells, with the table closed
        // straight after.
        QVERIFY(empty.contains("<TR><TH><TH><TH><TR><TD ALIGN=CENTER>-<TD ALIGN=CENTER>-"
                               "<TD ALIGN=CENTER>-</TABLE>"));
        QVERIFY(!empty.contains('\n') && !empty.contains('\r'));
    }

    // Every text is escaped, the headings and a league file's texts too (a generation's
    // digits, dates and times hold nothing to escape); a name outside ASCII makes the
    // head say UTF-8, which an unnamed schedule's bytes never need.
    void htmlEscapesEveryText()
    {
        // Heading text goes through the same escaping as cells.
        auto grid = makeGrid(2, {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("2")});
        grid->AddRow(QStringLiteral("\"a\" & 'b'"));
        const QByteArray plain = html(*grid);
        QVERIFY(plain.startsWith("<head><title>Rotamond</title></head>"));
        QVERIFY2(plain.contains("<TH>&lt;script&gt;alert(1)&lt;/script&gt;<TH>2<TR>"
                                "<TD ALIGN=CENTER>&quot;a&quot; &amp; &#39;b&#39;"),
                 plain.constData());

        ScheduleLeague league;
        // ASCII-only names keep the plain head; the later name with a non-ASCII letter adds the
        // UTF-8 meta tag.
        league.teams = league.N = 2;
        league.names = TeamNames({QStringLiteral("Lions"), QStringLiteral("Tigers")});
        grid->setLeague(league);
        QVERIFY(html(*grid).startsWith("<head><title>Rotamond</title></head>"));
        league.names = TeamNames({QStringLiteral("Lions"), QStringLiteral("B\u00e4ren")});
        grid->setLeague(league);
        QVERIFY(html(*grid).startsWith("<head><meta charset=\"utf-8\"><title>Rotamond</title>"
                                       "</head><TABLE"));
    }

    void namedBytes_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QByteArray>("expected");
        // Only fields holding a comma or a quote are quoted, with inner quotes doubled; the other
        // names, formula-like ones included, go out bare.
        QTest::newRow("csv")
            << ExportFormat::Csv
            << QByteArray("\"a,b\",\n"
                          "\"O'Brien's - Tigers, \"\"Big\"\"\","
                          "\"<b>Bears</b> & co - =HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\n"
                          "@x - \xd0\x81\xd0\xb6\xd0\xb8\xd0\xba \xf0\x9f\x90\xbb,"
                          "+x - =1+1\n"
                          "-x - 10,11 - Bye\n");
        // The apostrophe leads every field, inside the quotes: no name runs as a formula.
        QTest::newRow("csv, spreadsheet")
            << ExportFormat::CsvSpreadsheet
            << QByteArray("\"'a,b\",'\n"
                          "\"'O'Brien's - Tigers, \"\"Big\"\"\","
                          "\"'<b>Bears</b> & co - =HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\n"
                          "'@x - \xd0\x81\xd0\xb6\xd0\xb8\xd0\xba \xf0\x9f\x90\xbb,"
                          "'+x - =1+1\n"
                          "'-x - 10,'11 - Bye\n");
        // Only the table body is given, so the HTML row is checked with contains, not compared
        // whole.
        QTest::newRow("html") << ExportFormat::Html
                              << QByteArray(
                                     "<TR><TH>1<TH>2"
                                     "<TR><TD ALIGN=CENTER>a,b<TD ALIGN=CENTER>-"
                                     "<TR><TD ALIGN=CENTER>O&#39;Brien&#39;s - Tigers, "
                                     "&quot;Big&quot;<TD ALIGN=CENTER>&lt;b&gt;Bears&lt;/b&gt; "
                                     "&amp; co - =HYPERLINK(&quot;http://x&quot;,&quot;y&quot;)"
                                     "<TR><TD ALIGN=CENTER>@x - \xd0\x81\xd0\xb6\xd0\xb8"
                                     "\xd0\xba \xf0\x9f\x90\xbb<TD ALIGN=CENTER>+x - =1+1"
                                     "<TR><TD ALIGN=CENTER>-x - 10<TD ALIGN=CENTER>11 - Bye"
                                     "</TABLE>");
    }

    // Names reach every format intact: quoted as RFC 4180 says where a field needs it,
    // behind the spreadsheet's apostrophe, escaped in HTML.
    void namedBytes()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QByteArray, expected);
        const auto grid = namedGrid();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // writeSchedule picks the writer from the format.
        QVERIFY(writeSchedule(*grid, buffer, format));
        if (format == ExportFormat::Html)
            QVERIFY(buffer.data().contains(expected));
        else
            QCOMPARE(buffer.data(), expected);
    }

    // Many chunks: the streamed bytes must be exactly the cells joined, with no piece
    // lost or doubled at a chunk boundary, and the element counts must match the grid.
    void bigGridAcrossChunks()
    {
        const auto grid = bigGrid();
        QByteArray expected;
        for (qint64 row = 0; row < grid->RowCount(); ++row)
            expected += testing::cells(*grid, row).join(u',').toUtf8() + '\n';
        const QByteArray plain = csv(*grid, CsvWriter::Variant::Plain);
        // Over 2 MiB, so the output spans many write chunks.
        QVERIFY(plain.size() > 2 * (1 << 20));
        QCOMPARE(plain, expected);

        const QByteArray doc = html(*grid);
        // One <TR> per row plus the heading row; one <TH> per column even though no heading text
        // was set.
        QCOMPARE(doc.count("<TR>"), grid->RowCount() + 1);
        QCOMPARE(doc.count("<TH>"), qsizetype(grid->ColumnCount()));
        QCOMPARE(doc.count("<TD ALIGN=CENTER>"), grid->RowCount() * grid->ColumnCount());
        QVERIFY(doc.endsWith("Quillmere Software, LLC</a>.</p>"));
    }

    void streamWritesTheGridsBytes_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<bool>("league");
        // Each format runs once without names and once with a league of 401 named teams.
        QTest::newRow("csv") << ExportFormat::Csv << false;
        QTest::newRow("csv, spreadsheet") << ExportFormat::CsvSpreadsheet << false;
        QTest::newRow("html") << ExportFormat::Html << false;
        QTest::newRow("csv, named league") << ExportFormat::Csv << true;
        QTest::newRow("csv, spreadsheet, named league") << ExportFormat::CsvSpreadsheet << true;
        QTest::newRow("html, named league") << ExportFormat::Html << true;
    }

    // The command line writes a generation as it is made, the window writes its grid:
    // the same request and seed give the same bytes, over many chunks.
    void streamWritesTheGridsBytes()
    {
        QFETCH(ExportFormat, format);
        QFETCH(bool, league);
        ScheduleRequest request;
        if (league) {
            // Every third team unnamed; commas and quotes in some of the others, and
            // names longer than the writers copy in one block.
            QStringList names;
            // Team 15 is unnamed, team 10 takes the Association name (10 % 3 is 1 but 10 % 5 is
            // 0), team 4 the Club name and team 2 the plain one.
            for (int team = 1; team <= 401; ++team) {
                if (team % 3 == 0)
                    names << QString();
                else if (team % 5 == 0)
                    names
                        << QStringLiteral("Association \"%1\", Saint-\u00c9tienne & co").arg(team);
                else if (team % 3 == 1)
                    names << QStringLiteral("Club %1, \"FC\"").arg(team);
                else
                    names << QStringLiteral("\u00c9quipe %1").arg(team);
            }
            request.names = TeamNames(names);
            request.league = {true, true};
        }
        // The request's fields are given as text, as they would be typed.
        request.txtNumTeams = QStringLiteral("401");
        request.txtNumWeeks = QStringLiteral("1500");
        request.chkShuffle = request.ChkRows = request.chkWeeks = true;
        request.txtFirstWeek = QStringLiteral("1/5/2026");
        request.offDates = {QStringLiteral("1/19/2026"), QStringLiteral("12/25/2028")};
        request.txtInterval = QStringLiteral("20");
        request.dtFirstStartTime = Date(2000, 1, 1, 9, 30, 0);

        ScheduleGenerator generator;
        // Every generation gets a Random seeded with 5, so the grid and the streams below draw the
        // same numbers.
        generator.setRandomFactory([] { return Random(5); });
        ScheduleGrid grid;
        // The grid is built whole first and serves as the reference for the streamed bytes.
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        QBuffer fromGrid;
        fromGrid.open(QIODevice::WriteOnly);
        QVERIFY(writeSchedule(grid, fromGrid, format));

        ScheduleOutcome outcome;
        // The stream produces rows as writeSchedule asks for them instead of filling a grid.
        const auto stream = generator.streamSchedule(request, outcome);
        QVERIFY(stream);
        QBuffer streamed;
        streamed.open(QIODevice::WriteOnly);
        QVERIFY(writeSchedule(*stream, streamed, format));

        // More than 2 MiB, so the comparison covers many chunk boundaries.
        QVERIFY(fromGrid.data().size() > 2 * (1 << 20));
        // The sizes are compared first, so a length mismatch shows its two numbers.
        QCOMPARE(streamed.data().size(), fromGrid.data().size());
        QVERIFY(streamed.data() == fromGrid.data());

        // Watched, the stream writes the same bytes, and the rows counted reach the
        // rows it has (the time row among them).
        const auto again = generator.streamSchedule(request, outcome);
        QCOMPARE(again->rowCount(), grid.RowCount());
        testing::RecordingProgress progress;
        QBuffer watched;
        watched.open(QIODevice::WriteOnly);
        QVERIFY(writeSchedule(*again, watched, format, nullptr, &progress));
        QVERIFY(watched.data() == fromGrid.data());
        // Each step is a (done, total) pair; the last must have every row counted, the time row
        // included.
        QVERIFY(progress.steps.size() > 2);
        QVERIFY(progress.inOrder());
        QCOMPARE(progress.steps.last(), (QPair<qint64, qint64>(grid.RowCount(), grid.RowCount())));

        // Read back as RFC 4180 says, the CSV gives the grid's cells.
        if (format == ExportFormat::Html)
            return;
        // Only the first three rows and the last are checked cell by cell, but the row count
        // covers them all.
        const QList<QStringList> rows = parseCsv(fromGrid.data());
        QCOMPARE(rows.size(), grid.RowCount());
        for (qint64 row : {qint64(0), qint64(1), qint64(2), grid.RowCount() - 1}) {
            QStringList expected = testing::cells(grid, row);
            // The spreadsheet variant's apostrophe sits inside the field, so it is part of what
            // parseCsv returns.
            if (format == ExportFormat::CsvSpreadsheet) {
                for (QString &cell : expected)
                    cell.prepend(u'\'');
            }
            QCOMPARE(rows.at(row), expected);
        }
    }

    // Asked to stop, a writer stops early and fails, so a safe save drops the file.
    void cancelledWritingFails()
    {
        // One game a week: a step every quarter of a million weeks.
        ScheduleRequest request;
        // Two teams over a million weeks gives a big grid with one game per row.
        request.txtNumTeams = QStringLiteral("2");
        request.txtNumWeeks = QStringLiteral("1000000");
        ScheduleGenerator generator;
        ScheduleGrid grid;
        QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
        for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Html}) {
            QBuffer whole;
            whole.open(QIODevice::WriteOnly);
            QVERIFY(writeSchedule(grid, whole, format));
            // With this progress the writer must stop with "Cancelled." after two recorded steps,
            // having written less than half of the full output.
            testing::RecordingProgress progress(1);
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            QString error;
            QVERIFY(!writeSchedule(grid, out, format, &error, &progress));
            QCOMPARE(error, QStringLiteral("Cancelled."));
            QCOMPARE(progress.steps.size(), 2);
            QVERIFY(out.data().size() < whole.data().size() / 2);
        }
    }

    void failingDeviceReportsFailure_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("capacity");
        // 3 << 19 is 1,572,864 bytes, less than bigGrid's output, so the device fills partway.
        QTest::newRow("csv, refused at once") << QStringLiteral("csv") << qint64(0);
        QTest::newRow("csv, full after 1.5 MB") << QStringLiteral("csv") << qint64(3 << 19);
        QTest::newRow("html, refused at once") << QStringLiteral("html") << qint64(0);
        QTest::newRow("html, full after 1.5 MB") << QStringLiteral("html") << qint64(3 << 19);
    }

    void failingDeviceReportsFailure()
    {
        QFETCH(QString, format);
        QFETCH(qint64, capacity);
        const auto grid = bigGrid();
        FailingDevice device(capacity);
        QString error;
        const bool ok = format == u"csv"
                            ? CsvWriter::write(*grid, device, CsvWriter::Variant::Plain, &error)
                            : HtmlWriter::write(*grid, device, &error);
        QVERIFY(!ok);
        QCOMPARE(error, QStringLiteral("No space left on device"));
        // taken() equal to capacity shows the writer kept writing until the device refused.
        QCOMPARE(device.taken(), capacity);
    }

    // A small document stays in the file's own buffer until the end; the failure to
    // write it then must still be reported.
    void fullDiskReportsFailure()
    {
        // Skipped where the system has no full device.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("needs /dev/full");
        QFile file(QStringLiteral("/dev/full"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QString error;
        // The small CSV sits in QFile's buffer until the writer flushes; the refusal comes only
        // then and must still fail the call.
        QVERIFY(!CsvWriter::write(*oneColumnGrid(), file, CsvWriter::Variant::Plain, &error));
        QVERIFY(!error.isEmpty());
        // A fresh QFile, so the HTML writer starts on a device with no earlier error.
        QFile again(QStringLiteral("/dev/full"));
        QVERIFY(again.open(QIODevice::WriteOnly));
        QVERIFY(!HtmlWriter::write(*oneColumnGrid(), again));
    }

    void closedDeviceReportsFailure()
    {
        // The buffer is never opened: both writers must fail, and nothing may reach its data.
        QBuffer closed;
        QString error;
        QVERIFY(!CsvWriter::write(*oneColumnGrid(), closed, CsvWriter::Variant::Plain, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!HtmlWriter::write(*oneColumnGrid(), closed));
        QVERIFY(closed.data().isEmpty());
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object code for the
// Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(tst_Writers)
#include "tst_writers.moc"
