/*
 * Runs ScheduleGenerator from a request of text fields to what a user sees. Each ScheduleRequest
 * goes through cmdGo_Action into a ScheduleGrid and an optional GridPresentation, or through
 * checkRequest or streamSchedule alone. The tests then read back the cells, headings, column
 * widths and scroll flag, plus the working tables gtRow, gtTemp, gtTemp2 and gtRowTemp. Every
 * generation takes its randomness from the factory set with setRandomFactory, so one fixed seed
 * makes a run repeatable, while the uniformity tests loop over thousands of seeds. Dates and times
 * are written in the default locale's short format, so it is pinned to US English, and tests that
 * switch it restore it before they assert.
 */
#include "GridTexts.h"
#include "RecordingProgress.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleStream.h"

#include <QLocale>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace rotamond;
using namespace Qt::Literals::StringLiterals;

// Registering the type lets a whole ScheduleRequest be a QTest data column, as in
// refusalsChangeNothing_data and streamGivesTheGridsRows_data.
Q_DECLARE_METATYPE(rotamond::ScheduleRequest)
using Status = ScheduleOutcome::Status;
using rotamond::testing::cells;

namespace {

// Only the team and week counts are set; no first week, interval, start time, shuffle, names or
// league options, so the result is the plain undated schedule.
ScheduleRequest request(const QString &teams, const QString &weeks)
{
    ScheduleRequest r;
    r.txtNumTeams = teams;
    r.txtNumWeeks = weeks;
    return r;
}

QStringList headingTexts(const ScheduleGrid &grid)
{
    QStringList out;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        out << grid.Heading(c);
    return out;
}

// Everything a reader of the grid and the window can see, to check that a refusal
// changed nothing.
QStringList snapshot(const ScheduleGrid &grid, const GridPresentation &presentation)
{
    // Holds headings, column widths, the scroll flag, the heading flag and every row's cells, so
    // comparing two snapshots catches a change to any of them.
    QStringList out{headingTexts(grid).join(u'|'), presentation.widthsText(),
                    QString::number(presentation.scrollBarHorizontal),
                    QString::number(grid.HasHeading())};
    for (qint64 r = 0; r < grid.RowCount(); ++r)
        out << cells(grid, r).join(u'|');
    return out;
}

// Runs one generation with a fixed seed.
ScheduleOutcome generate(ScheduleGenerator &gen, const ScheduleRequest &r, ScheduleGrid &grid,
                         quint64 seed = 1, GridPresentation *presentation = nullptr)
{
    // The lambda captures the seed by value, so every call the generator makes to the factory
    // starts a fresh Random from the same seed.
    gen.setRandomFactory([seed] { return Random(seed); });
    return gen.cmdGo_Action(r, grid, presentation);
}

// The five rounds of six teams in their built column order, with no shuffle. A plain schedule
// repeats them, so week w shows kSix[w % 5].
const QStringList kSix[] = {
    {u"1 - 6"_s, u"2 - 5"_s, u"3 - 4"_s}, {u"1 - 5"_s, u"4 - 6"_s, u"2 - 3"_s},
    {u"1 - 4"_s, u"3 - 5"_s, u"2 - 6"_s}, {u"1 - 3"_s, u"2 - 4"_s, u"5 - 6"_s},
    {u"1 - 2"_s, u"3 - 6"_s, u"4 - 5"_s},
};

// Sorting turns a row into its set of games, so rows that differ only in column order compare
// equal. The list is taken by value, so the caller's row keeps its order.
QString sortedRow(QStringList row)
{
    row.sort();
    return row.join(u',');
}

// Chi-square-like check over counts that should be equal: every count within 20% of
// the mean. With the fixed seeds the outcome is deterministic; the margin is wide enough
// that a fair shuffle passes by far, and narrow enough that a missing or biased one fails.
void checkUniform(const QMap<QString, int> &counts, int kinds, int total)
{
    // Every one of the kinds must turn up at least once before the counts are judged.
    QCOMPARE(counts.size(), kinds);
    // For example, 3000 runs over 6 orders give a mean of 500, so each count must lie strictly
    // between 400 and 600.
    const double mean = double(total) / kinds;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        QVERIFY2(it.value() > mean * 0.8 && it.value() < mean * 1.2,
                 qPrintable(QStringLiteral("%1 seen %2 times, expected about %3")
                                .arg(it.key())
                                .arg(it.value())
                                .arg(mean)));
    }
}

} // namespace

class tst_Generator : public QObject
{
    Q_OBJECT

private slots:
    // Dates like 3/1/2026 and times like 7:00 PM in the expected texts rely on this default
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void wholeSchedule();
    void roundTables_data();
    void roundTables();
    void roundOrderOfLargeLeagues_data();
    void roundOrderOfLargeLeagues();
    void everyPairMeetsOnce();
    void oddCountsShowByes();
    void paddMe_data();
    void paddMe();
    void headings_data();
    void headings();
    void repeatingWeeksWithoutShuffle();
    void repeatShuffle();
    void repeatShuffleIsUniform();
    void shuffleColumnsIsUniform();
    void shuffleRowsIsUniform();
    void twoTeamsNeverChange();
    void datedRows_data();
    void datedRows();
    void offDatesIgnoreCase_data();
    void offDatesIgnoreCase();
    void timeRow_data();
    void timeRow();
    void timeRowWithoutStartTime();
    void widths_data();
    void widths();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void secondGenerationReplacesFirst();
    void zeroWeeks();
    void onlyShownRoundsAreStored();
    void oneRandomSourcePerGeneration();
    void viewsResetOncePerGeneration();
    void passDate_data();
    void passDate();
    void passDateAfterDateWithSpaces();
    void checkRequestBounds_data();
    void checkRequestBounds();
    void weeksEndWithTheCalendar_data();
    void weeksEndWithTheCalendar();
    void streamGivesTheGridsRows_data();
    void streamGivesTheGridsRows();
    void progressIsReportedAndStops();
};

// Five teams is odd, so a sixth is added and its games show the real team against 0. That gives
// three game columns, and the dated request adds a Date column.
void tst_Generator::wholeSchedule()
{
    // 5 teams, 4 dated weeks, slots every 30 minutes from 7:00 PM.
    ScheduleGenerator gen;
    ScheduleGrid grid;
    GridPresentation presentation;
    ScheduleRequest r = request(u"5"_s, u"4"_s);
    r.txtFirstWeek = u"3/1/2026"_s;
    r.txtInterval = u"30"_s;
    // Only the time of day is used; its date is not the first week's date.
    r.dtFirstStartTime = Date(2026, 7, 9, 19, 0, 0);
    QCOMPARE(generate(gen, r, grid, 1, &presentation).status, Status::Created);
    QVERIFY(grid.HasHeading());
    QCOMPARE(headingTexts(grid), (QStringList{u"Date"_s, u"1"_s, u"2"_s, u"3"_s}));
    // The time row comes first with an empty date cell, its times stepping by the 30-minute
    // interval across the game columns. The weekly rows then step seven days at a time.
    const QList<QStringList> expected{
        {QString(), u"7:00 PM"_s, u"7:30 PM"_s, u"8:00 PM"_s},
        {u"3/1/2026"_s, u"1 - 0"_s, u"2 - 5"_s, u"3 - 4"_s},
        {u"3/8/2026"_s, u"1 - 5"_s, u"4 - 0"_s, u"2 - 3"_s},
        {u"3/15/2026"_s, u"1 - 4"_s, u"3 - 5"_s, u"2 - 0"_s},
        {u"3/22/2026"_s, u"1 - 3"_s, u"2 - 4"_s, u"5 - 0"_s},
    };
    QCOMPARE(grid.RowCount(), expected.size());
    for (qsizetype row = 0; row < expected.size(); ++row) {
        QCOMPARE(cells(grid, row), expected.at(row));
        QByteArray utf8; // the writers' path gives the same texts
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            utf8.clear();
            grid.appendCellUtf8(row, c, utf8);
            QCOMPARE(QString::fromUtf8(utf8), expected.at(row).at(c));
        }
    }
    // Four columns of 118, the same as widths' "6 dated" row, which also has four columns.
    QCOMPARE(presentation.widthsText(), u"118,118,118,118"_s);
    QVERIFY(!presentation.scrollBarHorizontal);
}

void tst_Generator::roundTables_data()
{
    QTest::addColumn<QString>("teams");
    QTest::addColumn<QStringList>("rounds");
    // Each string is one round's cells joined by commas, in built column order, with the lower
    // team number first.
    QTest::newRow("4") << u"4"_s
                       << QStringList{u"1 - 4,2 - 3"_s, u"1 - 3,2 - 4"_s, u"1 - 2,3 - 4"_s};
    // Three teams play the four-team rounds, the added team 4 showing as 0.
    QTest::newRow("3") << u"3"_s
                       << QStringList{u"1 - 0,2 - 3"_s, u"1 - 3,2 - 0"_s, u"1 - 2,3 - 0"_s};
    QTest::newRow("6") << u"6"_s
                       << QStringList{u"1 - 6,2 - 5,3 - 4"_s, u"1 - 5,4 - 6,2 - 3"_s,
                                      u"1 - 4,3 - 5,2 - 6"_s, u"1 - 3,2 - 4,5 - 6"_s,
                                      u"1 - 2,3 - 6,4 - 5"_s};
    QTest::newRow("5") << u"5"_s
                       << QStringList{u"1 - 0,2 - 5,3 - 4"_s, u"1 - 5,4 - 0,2 - 3"_s,
                                      u"1 - 4,3 - 5,2 - 0"_s, u"1 - 3,2 - 4,5 - 0"_s,
                                      u"1 - 2,3 - 0,4 - 5"_s};
    QTest::newRow("2") << u"2"_s << QStringList{u"1 - 2"_s};
    // A single team still gets one round, against the added team, shown as a bye.
    QTest::newRow("1") << u"1"_s << QStringList{u"1 - 0"_s};

    // Worked out by hand: team 1 meets N - i, then the list that starts after N - i in
    // the cycle 2..N is folded, its ends paired from the outside in.
    QTest::newRow("8") << u"8"_s
                       << QStringList{u"1 - 8,2 - 7,3 - 6,4 - 5"_s, u"1 - 7,6 - 8,2 - 5,3 - 4"_s,
                                      u"1 - 6,5 - 7,4 - 8,2 - 3"_s, u"1 - 5,4 - 6,3 - 7,2 - 8"_s,
                                      u"1 - 4,3 - 5,2 - 6,7 - 8"_s, u"1 - 3,2 - 4,5 - 8,6 - 7"_s,
                                      u"1 - 2,3 - 8,4 - 7,5 - 6"_s};
    const QStringList ten{u"1 - 10,2 - 9,3 - 8,4 - 7,5 - 6"_s, u"1 - 9,8 - 10,2 - 7,3 - 6,4 - 5"_s,
                          u"1 - 8,7 - 9,6 - 10,2 - 5,3 - 4"_s, u"1 - 7,6 - 8,5 - 9,4 - 10,2 - 3"_s,
                          u"1 - 6,5 - 7,4 - 8,3 - 9,2 - 10"_s, u"1 - 5,4 - 6,3 - 7,2 - 8,9 - 10"_s,
                          u"1 - 4,3 - 5,2 - 6,7 - 10,8 - 9"_s, u"1 - 3,2 - 4,5 - 10,6 - 9,7 - 8"_s,
                          u"1 - 2,3 - 10,4 - 9,5 - 8,6 - 7"_s};
    QTest::newRow("10") << u"10"_s << ten;
    // Nine teams play the rounds of ten, the added team 10 shown as a bye.
    QStringList nine = ten;
    for (QString &round : nine)
        round.replace(u" - 10"_s, u" - 0"_s);
    QTest::newRow("9") << u"9"_s << nine;
}

void tst_Generator::roundOrderOfLargeLeagues_data()
{
    QTest::addColumn<int>("teams");
    QTest::newRow("1000") << 1000;
    QTest::newRow("999, byes") << 999;
    QTest::newRow("16") << 16;
}

// The column order of every round, cell by cell, from a closed form of the circle method
// rather than its loop. Teams 2..N stand on a circle at places 0..N-2; round r starts its
// list at place -r, so game column c >= 1 pairs the (c-1)-th team of the list with the
// (c-1)-th from its end: places c-1-r and -1-c-r (mod N-1). Column 0 is 1 against N - r.
void tst_Generator::roundOrderOfLargeLeagues()
{
    QFETCH(int, teams);
    // An odd count gets an added team, so N is always even: for example 999 gives N = 1000, with N
    // - 1 = 999 rounds and 500 columns.
    const qint64 N = teams % 2 ? teams + 1 : teams;
    ScheduleGenerator gen;
    ScheduleGrid grid;
    QCOMPARE(generate(gen, request(QString::number(teams), QString::number(N - 1)), grid).status,
             Status::Created);
    QCOMPARE(grid.RowCount(), N - 1);
    QCOMPARE(qint64(grid.ColumnCount()), N / 2);

    // Maps any place, negative ones included, to a team number from 2 to N. C++'s % can return a
    // negative value, so N - 1 is added and % applied again. Example with N = 4: p = -1 gives -1,
    // then 2, then 2, so team 4.
    const auto place = [N](qint64 p) { return 2 + ((p % (N - 1)) + (N - 1)) % (N - 1); };
    // Writes the cell as the grid does: lower number first, and the added team N as 0 when the
    // count was odd.
    const auto text = [N, teams](qint64 a, qint64 b) {
        qint64 low = std::min(a, b);
        qint64 high = std::max(a, b);
        if (high == N && N != teams)
            high = 0;
        return QString::number(low) + u" - "_s + QString::number(high);
    };
    for (qint64 r = 0; r < N - 1; ++r) {
        for (qint64 c = 0; c < N / 2; ++c) {
            // Trace with N = 4, round 0: column 0 is 1 against 4. Column 1 pairs places 0 and -2,
            // which are teams 2 and 3. That gives "1 - 4,2 - 3", matching roundTables' first row.
            const QString expected = c == 0 ? text(1, N - r)
                                            : text(place(c - 1 - r), place(-1 - c - r));
            // QFAIL on the first mismatch keeps the message to round and column, rather than one
            // comparison for each of the 1000-team league's half-million cells.
            if (grid.Cell(r, int(c)) != expected) {
                QFAIL(qPrintable(u"round %1, column %2: %3, expected %4"_s.arg(r).arg(c).arg(
                    grid.Cell(r, int(c)), expected)));
            }
        }
    }
}

void tst_Generator::roundTables()
{
    QFETCH(QString, teams);
    QFETCH(QStringList, rounds);
    ScheduleGenerator gen;
    ScheduleGrid grid;
    QCOMPARE(generate(gen, request(teams, QString::number(rounds.size())), grid).status,
             Status::Created);

    // gtRow has one record per shown round. Each record's row equals its index, and
    // RowDataWithCommas equals the grid row's cells joined by commas, with no trailing comma since
    // no round is shown twice here.
    QCOMPARE(qsizetype(gen.gtRow.size()), rounds.size());
    for (qsizetype i = 0; i < rounds.size(); ++i) {
        QCOMPARE(gen.gtRow[size_t(i)]->RowDataWithCommas(), rounds.at(i));
        QCOMPARE(gen.gtRow[size_t(i)]->row, i);
        QCOMPARE(cells(grid, i).join(u','), rounds.at(i));
    }
    QCOMPARE(grid.RowCount(), rounds.size());

    // gtTemp keeps the pairings of the last round.
    QStringList last;
    // After generation, gtTemp still holds the last round built, and each record's Teams text is
    // its TeamA and TeamB in that order.
    for (const PossibleRef &p : gen.gtTemp) {
        QCOMPARE(p->Teams, QStringLiteral("%1 - %2").arg(p->TeamA).arg(p->TeamB));
        last << p->Teams;
    }
    QCOMPARE(last.join(u','), rounds.last());
}

// Calls buildRound directly, with no generator or grid, for every even size from 2 to 64 and three
// larger ones.
void tst_Generator::everyPairMeetsOnce()
{
    QList<qint64> sizes;
    for (qint64 n = 2; n <= 64; n += 2)
        sizes << n;
    sizes << 100 << 250 << 998;
    for (qint64 N : sizes) {
        const qint64 P = N / 2;
        std::vector<Pairing> round(static_cast<size_t>(P));
        // Indexed by a * (N + 1) + b with a < b, so each unordered pair has exactly one cell and a
        // repeat in any round is caught.
        std::vector<char> met(size_t((N + 1) * (N + 1)), 0);
        for (qint64 i = 0; i < N - 1; ++i) {
            ScheduleGenerator::buildRound(N, false, i, round.data());
            // A fresh plays array per round checks that no team appears in two games of the same
            // round.
            std::vector<char> plays(size_t(N + 1), 0);
            for (const Pairing &p : round) {
                QVERIFY2(p.a >= 1 && p.a < p.b && p.b <= N, qPrintable(QString::number(N)));
                QVERIFY(!plays[p.a] && !plays[p.b]);
                plays[p.a] = plays[p.b] = 1;
                char &seen = met[size_t(p.a * (N + 1) + p.b)];
                QVERIFY2(
                    !seen,
                    qPrintable(QStringLiteral("N=%1: %2 - %3 twice").arg(N).arg(p.a).arg(p.b)));
                seen = 1;
            }
            QCOMPARE(round.front().a, quint16(1)); // team 1 leads every built round
        }
        // (N - 1) rounds of N/2 distinct pairs: all N(N-1)/2 pairs.
        QCOMPARE(qint64(std::count(met.begin(), met.end(), 1)), N * (N - 1) / 2);
    }
}

void tst_Generator::oddCountsShowByes()
{
    // Each odd count is generated for twice its number of weeks. With N = teams + 1 there are
    // teams rounds, so that is exactly two passes, with all three shuffles on and the seed set to
    // the team count.
    for (int teams : {3, 7, 11}) {
        ScheduleGenerator gen;
        ScheduleGrid grid;
        ScheduleRequest r = request(QString::number(teams), QString::number(teams * 2));
        r.chkShuffle = r.ChkRows = r.chkWeeks = true;
        QCOMPARE(generate(gen, r, grid, quint64(teams)).status, Status::Created);
        const QString added = QString::number(teams + 1);
        QMap<QString, int> byes;
        for (qint64 row = 0; row < grid.RowCount(); ++row) {
            for (const QString &cell : cells(grid, row)) {
                const QStringList ab = cell.split(u" - "_s);
                QCOMPARE(ab.size(), 2);
                // The added team's own number never shows; a bye appears only as a real team
                // against 0 in the second place.
                QVERIFY2(ab.at(0) != added && ab.at(1) != added, qPrintable(cell));
                if (ab.at(1) == u"0")
                    ++byes[ab.at(0)];
            }
        }
        // Two passes through the rounds: every real team has exactly two byes.
        QCOMPARE(byes.size(), teams);
        for (int count : byes)
            QCOMPARE(count, 2);
    }
}

void tst_Generator::paddMe_data()
{
    // PaddMe pads to four digits with leading zeros; five digits give an empty string instead of a
    // longer code.
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("code");
    QTest::newRow("1 digit") << qint64(1) << u"0001"_s;
    QTest::newRow("2 digits") << qint64(12) << u"0012"_s;
    QTest::newRow("3 digits") << qint64(123) << u"0123"_s;
    QTest::newRow("4 digits") << qint64(9998) << u"9998"_s;
    QTest::newRow("5 digits") << qint64(10000) << QString();
    QTest::newRow("zero") << qint64(0) << u"0000"_s;
}

void tst_Generator::paddMe()
{
    QFETCH(qint64, n);
    QFETCH(QString, code);
    QCOMPARE(ScheduleGenerator::PaddMe(n), code);
}

void tst_Generator::headings_data()
{
    QTest::addColumn<QString>("teams");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("expected");
    // Eight teams give four game columns headed 1 to 4. Seven teams also give four because of the
    // added team. A first week adds "Date" in front.
    QTest::newRow("8 dated") << u"8"_s << true
                             << QStringList{u"Date"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("7 undated") << u"7"_s << false << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("1 undated") << u"1"_s << false << QStringList{u"1"_s};
}

void tst_Generator::headings()
{
    QFETCH(QString, teams);
    QFETCH(bool, dated);
    QFETCH(QStringList, expected);
    ScheduleGenerator gen;
    ScheduleGrid grid;
    ScheduleRequest r = request(teams, u"3"_s);
    if (dated)
        r.txtFirstWeek = u"1/5/2026"_s;
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    QVERIFY(grid.HasHeading());
    QCOMPARE(headingTexts(grid), expected);
    QCOMPARE(grid.RowCount(), 3);
    // Every week row has as many cells as there are headings, the date cell included.
    for (qint64 row = 0; row < 3; ++row)
        QCOMPARE(cells(grid, row).size(), expected.size());
}

void tst_Generator::repeatingWeeksWithoutShuffle()
{
    ScheduleGenerator gen;
    ScheduleGrid grid;
    ScheduleRequest r = request(u"6"_s, u"12"_s);
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    QCOMPARE(grid.RowCount(), 12);
    // Twelve weeks of five rounds: with no shuffle, the second and third passes repeat the first
    // exactly.
    for (qint64 w = 0; w < 12; ++w)
        QCOMPARE(cells(grid, w), kSix[w % 5]);

    // With no repeat, "Shuffle Repeating Weeks" is never used.
    ScheduleGrid once;
    // The same generator is reused: five weeks is exactly one pass, so no round is shown twice
    // even with the repeat shuffle asked for.
    r.txtNumWeeks = u"5"_s;
    r.chkWeeks = true;
    QCOMPARE(generate(gen, r, once).status, Status::Created);
    for (qint64 w = 0; w < 5; ++w)
        QCOMPARE(cells(once, w), kSix[w]);
    // With no second showing, no round's text carries a trailing comma, and gtTemp2 is never
    // filled.
    for (const WeeksRef &round : gen.gtRow)
        QVERIFY(!round->RowDataWithCommas().endsWith(u','));
    QVERIFY(gen.gtTemp2.empty());
}

void tst_Generator::repeatShuffle()
{
    ScheduleGenerator gen;
    ScheduleGrid grid;
    // Eleven weeks of five rounds: weeks 5 to 9 reshuffle every round once, and week 10 reshuffles
    // round 0 a second time.
    ScheduleRequest r = request(u"6"_s, u"11"_s);
    r.chkWeeks = true;
    QCOMPARE(generate(gen, r, grid, 7).status, Status::Created);
    QCOMPARE(grid.RowCount(), 11);
    for (qint64 w = 0; w < 5; ++w)
        QCOMPARE(cells(grid, w), kSix[w]); // the first pass is never reshuffled
    for (qint64 w = 5; w < 11; ++w) {
        const QStringList row = cells(grid, w);
        QCOMPARE(row.size(), 3); // no extra column for the trailing comma
        QCOMPARE(sortedRow(row), sortedRow(kSix[w % 5]));
    }

    // Every round shown again holds the order of its last showing, comma-terminated;
    // that is where its next reshuffle starts.
    for (qint64 i = 0; i < 5; ++i) {
        const QString text = gen.gtRow[size_t(i)]->RowDataWithCommas();
        // Round 0 was last shown at week 10 and each other round i at week 5 + i. The trailing
        // comma leaves an empty fourth piece after the three games, so the split gives 4.
        const qint64 lastShown = i == 0 ? 10 : 5 + i;
        QCOMPARE(text, cells(grid, lastShown).join(u',') + u',');
        QCOMPARE(text.split(u',').size(), 4);
    }
    // The repeat shuffle's slots hold the last order dealt, numbered by position.
    QCOMPARE(gen.gtTemp.size(), size_t(3));
    QCOMPARE(gen.gtTemp2.size(), size_t(3));
    QStringList dealt;
    for (size_t v = 0; v < 3; ++v) {
        QVERIFY(gen.gtTemp[v] == gen.gtTemp2[v]); // the very same records
        QCOMPARE(gen.gtTemp[v]->Week, qint64(v));
        QVERIFY(gen.gtTemp[v]->Used);
        dealt << gen.gtTemp[v]->Teams;
    }
    QCOMPARE(dealt, cells(grid, 10));

    // Two reshuffles of the same round each hold the round's games exactly once, and a
    // shown row keeps its own order after the round moves on.
    QCOMPARE(sortedRow(cells(grid, 5)), sortedRow(cells(grid, 10)));
}

// Three columns have 3! = 6 orders, so 3000 seeds should give each order about 500 times.
void tst_Generator::repeatShuffleIsUniform()
{
    // Week 6 of 6 teams reshuffles round 0: all 6 orders equally likely, and the
    // second repeat (week 11) is reshuffled again, not copied.
    QMap<QString, int> orders;
    int sameAsBefore = 0;
    const int runs = 3000;
    for (int seed = 0; seed < runs; ++seed) {
        ScheduleGenerator gen;
        ScheduleGrid grid;
        ScheduleRequest r = request(u"6"_s, u"11"_s);
        r.chkWeeks = true;
        generate(gen, r, grid, quint64(seed));
        const QString week6 = cells(grid, 5).join(u',');
        ++orders[week6];
        // An independent reshuffle gives week 10 the same order as week 5 about one time in six. A
        // copy would match every time, and the check needs 400 to 600 matches.
        sameAsBefore += week6 == cells(grid, 10).join(u',');
    }
    checkUniform(orders, 6, runs);
    QVERIFY2(sameAsBefore > runs / 6 * 0.8 && sameAsBefore < runs / 6 * 1.2,
             qPrintable(QString::number(sameAsBefore)));
}

void tst_Generator::shuffleColumnsIsUniform()
{
    QMap<QString, int> round0;
    QMap<QString, int> round4;
    int sameOrder = 0;
    const int runs = 3000;
    for (int seed = 0; seed < runs; ++seed) {
        ScheduleGenerator gen;
        ScheduleGrid grid;
        // Ten weeks of five rounds: each round's column order is drawn once, and the second pass
        // shows the same order.
        ScheduleRequest r = request(u"6"_s, u"10"_s);
        r.chkShuffle = true;
        generate(gen, r, grid, quint64(seed));
        for (qint64 w = 0; w < 10; ++w) {
            QCOMPARE(sortedRow(cells(grid, w)), sortedRow(kSix[w % 5]));
            QCOMPARE(cells(grid, w), cells(grid, w % 5)); // the order stays with the round
        }
        const QStringList first = cells(grid, 0);
        ++round0[first.join(u',')];
        ++round4[cells(grid, 4).join(u',')];
        // Each round has its own order: compare where round 0 and round 1 put team 1.
        const auto teamOnePlace = [](const QStringList &row) {
            for (int c = 0; c < row.size(); ++c)
                if (row.at(c).startsWith(u"1 - "_s))
                    return c;
            return -1;
        };
        sameOrder += teamOnePlace(first) == teamOnePlace(cells(grid, 1));
    }
    checkUniform(round0, 6, runs);
    checkUniform(round4, 6, runs); // the last round built, too
    QVERIFY2(sameOrder > runs / 3 * 0.8 && sameOrder < runs / 3 * 1.2,
             qPrintable(QString::number(sameOrder)));
}

void tst_Generator::shuffleRowsIsUniform()
{
    // 4 teams: 3 rounds, 6 round orders.
    const QStringList built{u"1 - 4,2 - 3"_s, u"1 - 3,2 - 4"_s, u"1 - 2,3 - 4"_s};
    QMap<QString, int> orders;
    const int runs = 3000;
    for (int seed = 0; seed < runs; ++seed) {
        ScheduleGenerator gen;
        ScheduleGrid grid;
        ScheduleRequest r = request(u"4"_s, u"7"_s);
        r.ChkRows = true;
        generate(gen, r, grid, quint64(seed));
        QStringList pass;
        for (qint64 w = 0; w < 3; ++w)
            pass << cells(grid, w).join(u',');
        QCOMPARE(sortedRow(pass), sortedRow(built)); // every round once
        // Seven weeks repeat the shuffled pass, so week w shows the same round as week w % 3.
        for (qint64 w = 3; w < 7; ++w)
            QCOMPARE(cells(grid, w).join(u','), pass.at(w % 3)); // the order repeats
        // After the row shuffle, gtRow and gtRowTemp hold the same records at the same places,
        // each renumbered to its position and marked Used.
        for (size_t k = 0; k < gen.gtRow.size(); ++k) {
            QCOMPARE(gen.gtRow[k]->row, qint64(k));
            QVERIFY(gen.gtRow[k]->Used);
            QVERIFY(gen.gtRow[k] == gen.gtRowTemp[k]);
        }
        ++orders[pass.join(u'|')];
    }
    checkUniform(orders, 6, runs);
}

void tst_Generator::twoTeamsNeverChange()
{
    ScheduleGenerator gen;
    ScheduleGrid grid;
    // Two teams have one round of one game, so none of the three shuffles has anything to move.
    ScheduleRequest r = request(u"2"_s, u"5"_s);
    r.chkShuffle = r.ChkRows = r.chkWeeks = true;
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    QCOMPARE(grid.ColumnCount(), 1);
    QCOMPARE(grid.RowCount(), 5);
    for (qint64 w = 0; w < 5; ++w)
        QCOMPARE(grid.Cell(w, 0), u"1 - 2"_s);
    // The single round is shown again in all five weeks, so its text ends in a comma, as every
    // round shown twice does.
    QCOMPARE(gen.gtRow.front()->RowDataWithCommas(), u"1 - 2,"_s);
}

void tst_Generator::datedRows_data()
{
    QTest::addColumn<QStringList>("offDates");
    QTest::addColumn<QStringList>("dates");
    // 1/5/2026 is a Monday.
    QTest::newRow("no off dates") << QStringList{}
                                  << QStringList{u"1/5/2026"_s, u"1/12/2026"_s, u"1/19/2026"_s,
                                                 u"1/26/2026"_s, u"2/2/2026"_s};
    QTest::newRow("week 2 off") << QStringList{u"1/12/2026"_s}
                                << QStringList{u"1/5/2026"_s, u"1/19/2026"_s, u"1/26/2026"_s,
                                               u"2/2/2026"_s, u"2/9/2026"_s};
    // Off dates given out of order are still both skipped.
    QTest::newRow("two in a row off")
        << QStringList{u"1/19/2026"_s, u"1/12/2026"_s}
        << QStringList{u"1/5/2026"_s, u"1/26/2026"_s, u"2/2/2026"_s, u"2/9/2026"_s, u"2/16/2026"_s};
    // The first week is used even when it is listed as off.
    QTest::newRow("start date off is still used")
        << QStringList{u"1/5/2026"_s}
        << QStringList{u"1/5/2026"_s, u"1/12/2026"_s, u"1/19/2026"_s, u"1/26/2026"_s,
                       u"2/2/2026"_s};
    // Matching is against the exact short-date text: a leading zero, a two-digit year, a leading
    // space or a word matches no week.
    QTest::newRow("texts that are not the short date do not match")
        << QStringList{u"01/12/2026"_s, u"1/12/26"_s, u" 1/19/2026"_s, u"holiday"_s}
        << QStringList{u"1/5/2026"_s, u"1/12/2026"_s, u"1/19/2026"_s, u"1/26/2026"_s,
                       u"2/2/2026"_s};
    QTest::newRow("off date after the last week")
        << QStringList{u"2/9/2026"_s}
        << QStringList{u"1/5/2026"_s, u"1/12/2026"_s, u"1/19/2026"_s, u"1/26/2026"_s,
                       u"2/2/2026"_s};
}

void tst_Generator::datedRows()
{
    QFETCH(QStringList, offDates);
    QFETCH(QStringList, dates);
    ScheduleGenerator gen;
    ScheduleGrid grid;
    ScheduleRequest r = request(u"6"_s, u"5"_s);
    r.txtFirstWeek = u"1/5/2026"_s;
    r.offDates = offDates;
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    QCOMPARE(grid.ColumnCount(), 4);
    QCOMPARE(grid.RowCount(), 5);
    for (qint64 w = 0; w < 5; ++w)
        QCOMPARE(cells(grid, w), QStringList{dates.at(w)} + kSix[w]);

    // Undated, the off dates have no effect and there is no date column.
    ScheduleGrid undated;
    // Clearing the first week removes the date column, and the same off dates then change nothing.
    r.txtFirstWeek.clear();
    QCOMPARE(generate(gen, r, undated).status, Status::Created);
    QCOMPARE(undated.ColumnCount(), 3);
    QCOMPARE(cells(undated, 0), kSix[0]);
}

void tst_Generator::offDatesIgnoreCase_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QStringList>("dates");
    // A numeric short date with a word in it, and one with month names.
    QTest::newRow("bg_BG") << QLocale(QLocale::Bulgarian, QLocale::Bulgaria) << u"5.01.2026 г."_s
                           << u"12.01.2026 Г."_s
                           << QStringList{u"5.01.2026 г."_s, u"19.01.2026 г."_s};
    QTest::newRow("C") << QLocale::c() << u"5 Jan 2026"_s << u"12 JAN 2026"_s
                       << QStringList{u"5 Jan 2026"_s, u"19 Jan 2026"_s};
}

void tst_Generator::offDatesIgnoreCase()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, start);
    QFETCH(QString, off);
    QFETCH(QStringList, dates);
    // The default locale is switched only for the generation and restored before any QCOMPARE. A
    // failing compare returns from the test at once, so a later restore could be skipped.
    QLocale::setDefault(locale);
    ScheduleGenerator gen;
    ScheduleGrid grid;
    ScheduleRequest r = request(u"2"_s, u"2"_s);
    r.txtFirstWeek = start;
    r.offDates = {off};
    const ScheduleOutcome outcome = generate(gen, r, grid);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(outcome.status, Status::Created);
    QCOMPARE(grid.Cell(0, 0), dates.at(0));
    QCOMPARE(grid.Cell(1, 0), dates.at(1));
}

void tst_Generator::timeRow_data()
{
    QTest::addColumn<QString>("teams");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("expected");
    // Each row gives a start time and an interval, and the expected time row shows one time per
    // game column, adding the interval each time and wrapping past midnight.
    QTest::newRow("past midnight") << u"6"_s << 23 << 0 << u"90"_s << false
                                   << QStringList{u"11:00 PM"_s, u"12:30 AM"_s, u"2:00 AM"_s};
    QTest::newRow("noon") << u"2"_s << 12 << 15 << u"30"_s << false << QStringList{u"12:15 PM"_s};
    QTest::newRow("interval 0") << u"5"_s << 19 << 0 << u"0"_s << false
                                << QStringList{u"7:00 PM"_s, u"7:00 PM"_s, u"7:00 PM"_s};
    QTest::newRow("dated: date cell empty")
        << u"5"_s << 19 << 0 << u"30"_s << true
        << QStringList{QString(), u"7:00 PM"_s, u"7:30 PM"_s, u"8:00 PM"_s};
    // 2880 minutes is two whole days, so every slot reads the same time.
    QTest::newRow("whole days") << u"4"_s << 8 << 5 << u"2880"_s << false
                                << QStringList{u"8:05 AM"_s, u"8:05 AM"_s};
    // 1,000,000 minutes is 640 minutes past whole days.
    QTest::newRow("largest interval") << u"6"_s << 19 << 0 << u"1000000"_s << false
                                      << QStringList{u"7:00 PM"_s, u"5:40 AM"_s, u"4:20 PM"_s};
    QTest::newRow("negative interval")
        << u"4"_s << 0 << 10 << u"-30"_s << false << QStringList{u"12:10 AM"_s, u"11:40 PM"_s};
    // -1,000,000 minutes takes those 640 minutes back: 7:00 PM minus 10 hours 40 is 8:20 AM, then
    // 9:40 PM.
    QTest::newRow("most negative interval")
        << u"6"_s << 19 << 0 << u"-1000000"_s << false
        << QStringList{u"7:00 PM"_s, u"8:20 AM"_s, u"9:40 PM"_s};
    // Only the leading number of the interval is read; the text after it is ignored.
    QTest::newRow("text after the number")
        << u"4"_s << 9 << 0 << u"15min"_s << false << QStringList{u"9:00 AM"_s, u"9:15 AM"_s};
}

void tst_Generator::timeRow()
{
    QFETCH(QString, teams);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, interval);
    QFETCH(bool, dated);
    QFETCH(QStringList, expected);
    ScheduleGenerator gen;
    ScheduleGrid grid;
    ScheduleRequest r = request(teams, u"2"_s);
    r.txtInterval = interval;
    r.dtFirstStartTime = Date(2021, 1, 5, hour, minute, 0); // its date plays no part
    if (dated)
        r.txtFirstWeek = u"1/5/2026"_s;
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    QCOMPARE(grid.RowCount(), 3); // the time row comes first
    QCOMPARE(cells(grid, 0), expected);
    // The first week's row follows the time row and starts with team 1's game, one column in when
    // a date column comes first.
    QCOMPARE(grid.Cell(1, dated ? 1 : 0).left(4), u"1 - "_s);
}

void tst_Generator::timeRowWithoutStartTime()
{
    ScheduleGenerator gen;
    ScheduleGrid grid;
    ScheduleRequest r = request(u"6"_s, u"1"_s);
    r.txtInterval = u"30"_s;
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    QCOMPARE(grid.RowCount(), 2);
    // An interval without a start time still adds the time row, but with three empty cells.
    QCOMPARE(cells(grid, 0), QStringList(3));
    QCOMPARE(cells(grid, 1), kSix[0]);
}

void tst_Generator::widths_data()
{
    QTest::addColumn<QString>("teams");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<QString>("widths");
    QTest::addColumn<bool>("scroll");
    // Each row gives a grid width, the widths expected and whether a scroll bar shows. When the
    // shares fit, game columns split the width; 573 over three is 191.
    QTest::newRow("6") << u"6"_s << false << 573 << u"191,191,191"_s << false;
    QTest::newRow("6 dated") << u"6"_s << true << 573 << u"118,118,118,118"_s << false;
    QTest::newRow("20") << u"20"_s << false << 573 << QStringList(10, u"57"_s).join(u',') << false;
    // Twelve game columns in 573 would each fall below 55. The row expects 55 each and a
    // horizontal scroll bar instead.
    QTest::newRow("24") << u"24"_s << false << 573 << QStringList(12, u"55"_s).join(u',') << true;
    // Once the columns overflow, the date column is expected at 100 and each game column at 55.
    QTest::newRow("20 dated") << u"20"_s << true << 573
                              << (u"100,"_s + QStringList(10, u"55"_s).join(u',')) << true;
    QTest::newRow("narrow dated") << u"2"_s << true << 80 << u"100,55"_s << true;
    QTest::newRow("wide dated") << u"2"_s << true << 600 << u"250,250"_s << false;
}

void tst_Generator::widths()
{
    QFETCH(QString, teams);
    QFETCH(bool, dated);
    QFETCH(int, gridWidth);
    QFETCH(QString, widths);
    QFETCH(bool, scroll);
    ScheduleGenerator gen;
    ScheduleGrid grid;
    GridPresentation presentation;
    presentation.width = gridWidth;
    // The flag starts at the opposite of what is expected, so the compare below passes only if
    // generation writes it.
    presentation.scrollBarHorizontal = !scroll; // must be set either way
    ScheduleRequest r = request(teams, u"1"_s);
    if (dated)
        r.txtFirstWeek = u"1/5/2026"_s;
    QCOMPARE(generate(gen, r, grid, 1, &presentation).status, Status::Created);
    QCOMPARE(presentation.widthsText(), widths);
    QCOMPARE(presentation.scrollBarHorizontal, scroll);
}

void tst_Generator::refusalsChangeNothing_data()
{
    QTest::addColumn<ScheduleRequest>("req");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Builds a request with a team count, week count and optional first week and interval;
    // everything else stays at its default.
    const auto with = [](QString teams, QString weeks, QString first = {}, QString interval = {}) {
        ScheduleRequest r = request(teams, weeks);
        r.txtFirstWeek = first;
        r.txtInterval = interval;
        return r;
    };
    const int ignored = int(Status::Ignored);
    const int refused = int(Status::Refused);
    // Ignored with no message for an empty, zero or non-numeric team count; Refused with a message
    // for the rest. The message only has to contain the given text.
    QTest::newRow("empty") << with({}, u"5"_s) << ignored << QString();
    QTest::newRow("zero") << with(u"0"_s, u"5"_s) << ignored << QString();
    QTest::newRow("no number") << with(u"abc"_s, u"5"_s) << ignored << QString();
    QTest::newRow("9999") << with(u"9999"_s, u"5"_s) << refused << u"1 and 9998"_s;
    QTest::newRow("negative") << with(u"-4"_s, u"5"_s) << refused << u"1 and 9998"_s;
    QTest::newRow("teams beyond 64 bits")
        << with(u"99999999999999999999"_s, u"5"_s) << refused << u"1 and 9998"_s;
    // A week count too large for 64 bits is refused with the cell limit's message, not read as a
    // wrapped number.
    QTest::newRow("weeks beyond 64 bits")
        << with(u"6"_s, u"99999999999999999999"_s) << refused << u"50,000,000"_s;
    // The limit is a number a person can read, the same for the window and the CLI.
    for (const QString &interval : {u"1000001"_s, u"-1000001"_s, u"9223372036854775808"_s}) {
        QTest::addRow("interval %s", qPrintable(interval))
            << with(u"6"_s, u"5"_s, {}, interval) << refused
            << u"The number of minutes between games must be at most 1,000,000."_s;
    }
    QTest::newRow("bad start date")
        << with(u"6"_s, u"5"_s, u"13/45/2026"_s) << refused << u"\"13/45/2026\""_s;
    // 5000 columns and 10001 rows: just over the limit.
    QTest::newRow("too many cells")
        << with(u"9998"_s, u"10000"_s, u"1/5/2026"_s, u"30"_s) << refused << u"50,000,000"_s;
    // Two teams have one game column, so 50,000,001 rows are one past the cell limit.
    QTest::newRow("too many rows") << with(u"2"_s, u"50000001"_s) << refused << u"50,000,000"_s;
    // A first week in the calendar's last week leaves room for only one of the two weeks asked
    // for.
    QTest::newRow("weeks past 9999")
        << with(u"4"_s, u"2"_s, u"12/31/9999"_s) << refused
        << u"The weeks would run past 12/31/9999, the last date a schedule can show: from "
           "12/31/9999 only 1 week fits."_s;
}

void tst_Generator::refusalsChangeNothing()
{
    QFETCH(ScheduleRequest, req);
    QFETCH(int, status);
    QFETCH(QString, message);
    ScheduleGenerator gen;
    ScheduleGrid grid;
    GridPresentation presentation;
    // An earlier dated, timed generation of 8 teams gives the state a refusal must leave alone:
    // its grid, widths and first round.
    ScheduleRequest before = request(u"8"_s, u"3"_s);
    before.txtFirstWeek = u"1/5/2026"_s;
    before.txtInterval = u"30"_s;
    before.dtFirstStartTime = Date(2000, 1, 1, 19, 0, 0);
    QCOMPARE(generate(gen, before, grid, 1, &presentation).status, Status::Created);
    const QStringList old = snapshot(grid, presentation);
    const QString oldRound = gen.gtRow.front()->RowDataWithCommas();

    // The factory is swapped for one that records a call, to prove a refused or ignored request is
    // turned down before any random source is made.
    bool factoryCalled = false;
    gen.setRandomFactory([&factoryCalled] {
        factoryCalled = true;
        return Random(1);
    });
    const ScheduleOutcome outcome = gen.cmdGo_Action(req, grid, &presentation);
    QCOMPARE(int(outcome.status), status);
    if (message.isEmpty())
        QVERIFY(outcome.message.isEmpty());
    else
        QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
    QCOMPARE(snapshot(grid, presentation), old);
    // gtRow keeps the earlier generation's seven rounds and its first round's text.
    QCOMPARE(gen.gtRow.size(), size_t(7));
    QCOMPARE(gen.gtRow.front()->RowDataWithCommas(), oldRound);
    QVERIFY(!factoryCalled);
}

void tst_Generator::secondGenerationReplacesFirst()
{
    ScheduleGenerator gen;
    ScheduleGrid grid;
    GridPresentation presentation;
    ScheduleRequest first = request(u"8"_s, u"10"_s);
    first.txtFirstWeek = u"1/5/2026"_s;
    first.txtInterval = u"30"_s;
    first.dtFirstStartTime = Date(2000, 1, 1, 19, 0, 0);
    first.chkShuffle = first.ChkRows = first.chkWeeks = true;
    QCOMPARE(generate(gen, first, grid, 1, &presentation).status, Status::Created);
    // Ten weeks plus the time row.
    QCOMPARE(grid.RowCount(), 11);

    // A smaller, undated, unshuffled request on the same generator, grid and presentation must
    // replace every part of the first result, not merge with it.
    QCOMPARE(generate(gen, request(u"4"_s, u"2"_s), grid, 1, &presentation).status,
             Status::Created);
    QCOMPARE(headingTexts(grid), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(grid.RowCount(), 2);
    QCOMPARE(cells(grid, 0), (QStringList{u"1 - 4"_s, u"2 - 3"_s}));
    QCOMPARE(cells(grid, 1), (QStringList{u"1 - 3"_s, u"2 - 4"_s}));
    QCOMPARE(presentation.widthsText(), u"286,286"_s);
    // Four teams give three rounds. The row and repeat shuffles are off, so gtRowTemp and gtTemp2
    // are empty, and gtTemp holds only the last round's two games.
    QCOMPARE(gen.gtRow.size(), size_t(3));
    QVERIFY(gen.gtRowTemp.empty());
    QVERIFY(gen.gtTemp2.empty());
    QCOMPARE(gen.gtTemp.size(), size_t(2));
}

void tst_Generator::zeroWeeks()
{
    // Zero, empty and negative week counts are all accepted and give a grid of just the time row.
    for (const QString &weeks : {u"0"_s, QString(), u"-3"_s}) {
        ScheduleGenerator gen;
        ScheduleGrid grid;
        GridPresentation presentation;
        ScheduleRequest r = request(u"6"_s, weeks);
        r.txtFirstWeek = u"1/5/2026"_s;
        r.txtInterval = u"15"_s;
        r.dtFirstStartTime = Date(2000, 1, 1, 9, 0, 0);
        QCOMPARE(generate(gen, r, grid, 1, &presentation).status, Status::Created);
        QCOMPARE(headingTexts(grid), (QStringList{u"Date"_s, u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(grid.RowCount(), 1);
        QCOMPARE(cells(grid, 0),
                 (QStringList{QString(), u"9:00 AM"_s, u"9:15 AM"_s, u"9:30 AM"_s}));
        QCOMPARE(presentation.widthsText(), u"118,118,118,118"_s);
        // The six-team rounds are still all built, five of them, even though none is shown.
        QCOMPARE(gen.gtRow.size(), size_t(5));
    }
}

void tst_Generator::onlyShownRoundsAreStored()
{
    // A big league shown for three weeks stores a handful of rounds, not 9997.
    ScheduleGenerator gen;
    ScheduleGrid grid;
    ScheduleRequest r = request(u"9998"_s, u"3"_s);
    r.chkShuffle = r.ChkRows = r.chkWeeks = true;
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    // 9998 teams give 4999 game columns, and three weeks of them stay within four rounds' worth of
    // stored pairings.
    QCOMPARE(grid.ColumnCount(), 4999);
    QVERIFY(grid.pairingPool()->size() <= size_t(4 * 4999));
    // gtRow still has a record for each of the 9997 rounds, though only three weeks are shown.
    QCOMPARE(gen.gtRow.size(), size_t(9997));
    for (qint64 w = 0; w < 3; ++w) {
        QSet<int> teams;
        for (int c = 0; c < 4999; ++c) {
            const QStringList ab = grid.Cell(w, c).split(u" - "_s);
            teams << ab.at(0).toInt() << ab.at(1).toInt();
        }
        // Every team plays exactly once in each shown week, so the cells name all 9998 teams.
        QCOMPARE(teams.size(), 9998);
        // Even with the row shuffle on, week w's cells match gtRow[w]'s text, so gtRow is left in
        // shown order.
        QCOMPARE(cells(grid, w).join(u','), gen.gtRow[size_t(w)]->RowDataWithCommas());
    }
}

void tst_Generator::oneRandomSourcePerGeneration()
{
    ScheduleGenerator gen;
    ScheduleGrid grid;
    GridPresentation presentation;
    int made = 0;
    // Each call to the factory seeds the next number, so made counts the random sources made and
    // each generation gets a different seed.
    gen.setRandomFactory([&made] { return Random(quint64(++made)); });
    ScheduleRequest r = request(u"10"_s, u"20"_s);
    r.chkShuffle = r.ChkRows = r.chkWeeks = true;
    gen.cmdGo_Action(r, grid, &presentation);
    QCOMPARE(made, 1);
    const QStringList first = snapshot(grid, presentation);
    // A second generation makes exactly one more source, and its new seed gives a different
    // schedule.
    gen.cmdGo_Action(r, grid, &presentation);
    QCOMPARE(made, 2);
    QVERIFY(snapshot(grid, presentation) != first);

    // The same seed gives the same schedule.
    made = 0;
    // With the counter reset, the factory again returns Random(1), the first run's seed, and the
    // snapshot matches.
    gen.cmdGo_Action(r, grid, &presentation);
    QCOMPARE(snapshot(grid, presentation), first);
}

void tst_Generator::viewsResetOncePerGeneration()
{
    ScheduleGenerator gen;
    ScheduleGrid grid;
    QSignalSpy about(&grid, &ScheduleGrid::aboutToChange);
    QSignalSpy changed(&grid, &ScheduleGrid::changed);
    ScheduleRequest r = request(u"8"_s, u"20"_s);
    r.txtInterval = u"10"_s;
    QCOMPARE(generate(gen, r, grid).status, Status::Created);
    QCOMPARE(about.size(), 1);
    QCOMPARE(changed.size(), 1);
    // An ignored and a refused request must not notify views at all, so each signal is still
    // counted once.
    QCOMPARE(generate(gen, request(u"0"_s, u"20"_s), grid).status, Status::Ignored);
    QCOMPARE(generate(gen, request(u"-1"_s, u"20"_s), grid).status, Status::Refused);
    QCOMPARE(about.size(), 1);
    QCOMPARE(changed.size(), 1);
}

void tst_Generator::passDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDateTime>("expected");
    // Each row gives the text, whether it parses, and the date and time expected; a date with no
    // time gives midnight.
    QTest::newRow("evening") << u"1/1/2000 7:30:00 PM"_s << true
                             << QDateTime(QDate(2000, 1, 1), QTime(19, 30, 0));
    QTest::newRow("noon") << u"1/1/2000 12:05:00 PM"_s << true
                          << QDateTime(QDate(2000, 1, 1), QTime(12, 5, 0));
    // 12:05 AM is five past midnight, not noon.
    QTest::newRow("midnight") << u"1/1/2000 12:05:00 AM"_s << true
                              << QDateTime(QDate(2000, 1, 1), QTime(0, 5, 0));
    QTest::newRow("no seconds") << u"3/4/2021 7:30 PM"_s << true
                                << QDateTime(QDate(2021, 3, 4), QTime(19, 30, 0));
    QTest::newRow("24-hour") << u"3/4/2021 19:30:15"_s << true
                             << QDateTime(QDate(2021, 3, 4), QTime(19, 30, 15));
    QTest::newRow("date only") << u"12/31/1999"_s << true
                               << QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0));
    // Empty text, a bare number and text without a date give no value.
    QTest::newRow("empty") << QString() << false << QDateTime();
    QTest::newRow("zero") << u"0"_s << false << QDateTime();
    QTest::newRow("no date") << u"tomorrow 7:30:00 PM"_s << false << QDateTime();
}

void tst_Generator::passDate()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDateTime, expected);
    const std::optional<Date> date = ScheduleGenerator::PassDate(text);
    QCOMPARE(date.has_value(), valid);
    if (valid)
        QCOMPARE(date->toQDateTime(), expected);
}

void tst_Generator::passDateAfterDateWithSpaces()
{
    // The time is what follows the date, even where the short date holds spaces.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const std::optional<Date> date = ScheduleGenerator::PassDate(u"2000. 01. 02. 19:30:05"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(date.has_value());
    QCOMPARE(date->toQDateTime(), QDateTime(QDate(2000, 1, 2), QTime(19, 30, 5)));
}

void tst_Generator::checkRequestBounds_data()
{
    QTest::addColumn<QString>("teams");
    QTest::addColumn<QString>("weeks");
    QTest::addColumn<bool>("calendar"); // a date column and a time row
    QTest::addColumn<bool>("accepted");
    // The largest schedules are checked without making them.
    QTest::newRow("2 teams, the most weeks") << u"2"_s << u"50000000"_s << false << true;
    QTest::newRow("2 teams, a week more") << u"2"_s << u"50000001"_s << false << false;
    // 4999 game columns plus the date give 5000, and 9999 weeks plus the time row give 10000 rows:
    // 50,000,000 cells.
    QTest::newRow("9998 teams with a calendar, the most weeks")
        << u"9998"_s << u"9999"_s << true << true;
    QTest::newRow("9998 teams with a calendar, a week more")
        << u"9998"_s << u"10000"_s << true << false;
    // 9997 is odd, so the added team makes N 9998 and the grid is as large as the 9998-team one.
    QTest::newRow("9997 teams: one added") << u"9997"_s << u"9999"_s << true << true;
}

// The plan's numbers, and the cell limit exactly at its edge.
void tst_Generator::checkRequestBounds()
{
    QFETCH(QString, teams);
    QFETCH(QString, weeks);
    QFETCH(bool, calendar);
    QFETCH(bool, accepted);
    ScheduleRequest r = request(teams, weeks);
    if (calendar) {
        r.txtFirstWeek = u"1/5/2026"_s;
        r.txtInterval = u"30"_s;
    }
    const RequestCheck check = ScheduleGenerator::checkRequest(r);
    QCOMPARE(check.plan.has_value(), accepted);
    QCOMPARE(check.outcome.status, accepted ? Status::Created : Status::Refused);
    // A refused request has no plan, so only the status is checked.
    if (!accepted)
        return;
    const SchedulePlan &plan = *check.plan;
    QCOMPARE(plan.teams, teams.toLongLong());
    QCOMPARE(plan.added, plan.teams % 2 == 1);
    QCOMPARE(plan.N, plan.teams + (plan.added ? 1 : 0));
    QCOMPARE(plan.P, plan.N / 2);
    QCOMPARE(plan.R, plan.N - 1);
    QCOMPARE(plan.columns(), plan.P + (calendar ? 1 : 0));
    // W is the week count; each accepted row multiplies out to exactly kMaxCells.
    QCOMPARE((plan.W + (calendar ? 1 : 0)) * plan.columns(), ScheduleGenerator::kMaxCells);
}

void tst_Generator::weeksEndWithTheCalendar_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<qint64>("weeks");
    QTest::addColumn<QString>("last"); // empty: refused
    // Two weeks from the calendar's last-but-one week end on its last day. A third week does not
    // fit, and neither does one pushed out by an off date.
    QTest::newRow("the last week on the last day")
        << u"12/24/9999"_s << QStringList() << qint64(2) << u"12/31/9999"_s;
    QTest::newRow("a week more") << u"12/24/9999"_s << QStringList() << qint64(3) << QString();
    QTest::newRow("an off date pushes the last week out")
        << u"12/17/9999"_s << QStringList{u"12/24/9999"_s} << qint64(3) << QString();
    // Every week from the first day of the calendar to its last: the walk ends with the
    // calendar, not with the weeks asked for.
    const qint64 all = (Date(9999, 12, 31).dayNumber() - Date(1, 1, 1).dayNumber()) / 7 + 1;
    QTest::newRow("the whole calendar")
        << u"1/1/0001"_s << QStringList() << all
        << Date::fromDayNumber(Date(1, 1, 1).dayNumber() + 7 * (all - 1)).ShortDate();
    QTest::newRow("the whole calendar and a week")
        << u"1/1/0001"_s << QStringList() << all + 1 << QString();
    // 25,000,000 weeks for two teams is within the cell limit, yet far more weeks than the
    // calendar holds, so the calendar refuses it.
    QTest::newRow("the most weeks of a small league")
        << u"1/1/0001"_s << QStringList() << qint64(25'000'000) << QString();
}

// Weeks are dated only up to 31 December 9999: a later date could be neither shown as
// a four-digit year nor saved and read back.
void tst_Generator::weeksEndWithTheCalendar()
{
    QFETCH(QString, start);
    QFETCH(QStringList, off);
    QFETCH(qint64, weeks);
    QFETCH(QString, last);
    ScheduleRequest r = request(u"2"_s, QString::number(weeks));
    r.txtFirstWeek = start;
    r.offDates = off;
    const RequestCheck check = ScheduleGenerator::checkRequest(r);
    QCOMPARE(check.plan.has_value(), !last.isEmpty());
    if (!check.plan) {
        QVERIFY2(check.outcome.message.contains(u"past 12/31/9999"_s),
                 qPrintable(check.outcome.message));
        return;
    }
    // lastDay is a day number; it is turned back into a date to compare its short-date text.
    QCOMPARE(Date::fromDayNumber(check.plan->lastDay).ShortDate(), last);
}

void tst_Generator::streamGivesTheGridsRows_data()
{
    QTest::addColumn<ScheduleRequest>("req");
    QTest::addColumn<qint64>("kept");
    // Builds a request with the given team and week counts and each shuffle on or off.
    const auto with = [](QString teams, QString weeks, bool columns, bool rows, bool repeats) {
        ScheduleRequest r = request(teams, weeks);
        r.chkShuffle = columns;
        r.ChkRows = rows;
        r.chkWeeks = repeats;
        return r;
    };
    // `kept`: the pairings a stream keeps, one round's games for each round that is shown
    // again after a repeat shuffle; every other order it makes again.
    QTest::newRow("all shuffles, three passes")
        << with(u"6"_s, u"12"_s, true, true, true) << qint64(2 * 3);
    ScheduleRequest calendar = with(u"5"_s, u"23"_s, true, true, true);
    calendar.txtFirstWeek = u"1/5/2026"_s;
    calendar.offDates = {u"1/12/2026"_s, u"3/2/2026"_s};
    calendar.txtInterval = u"45"_s;
    calendar.dtFirstStartTime = Date(2000, 1, 1, 19, 0, 0);
    // Five teams use the six-team rounds, 3 columns. Twenty-three weeks show all five reshuffled
    // rounds again, so 5 × 3 pairings are kept.
    QTest::newRow("all shuffles, calendar, many passes") << calendar << qint64(5 * 3);
    // Seven teams give eight with the added one: 7 rounds of 4 games. Thirty weeks show each
    // reshuffled round again, so 7 × 4 are kept.
    QTest::newRow("repeats only") << with(u"7"_s, u"30"_s, false, false, true) << qint64(7 * 4);
    QTest::newRow("columns: repeats made again")
        << with(u"8"_s, u"20"_s, true, false, false) << qint64(0);
    QTest::newRow("rows and columns, fewer weeks than rounds")
        << with(u"10"_s, u"4"_s, true, true, false) << qint64(0);
    QTest::newRow("one game") << with(u"2"_s, u"7"_s, true, true, true) << qint64(0);
    ScheduleRequest noWeeks = with(u"4"_s, u"0"_s, true, true, true);
    noWeeks.txtInterval = u"10"_s;
    QTest::newRow("no weeks, time row") << noWeeks << qint64(0);

    // The league options: home and away alone reshuffles as the plain rounds do and
    // mirrors odd cycles; balanced cycles are made again from their order of the slots.
    const auto league = [](ScheduleRequest r, bool homeAway, bool balance) {
        // The brace order is balance first, then home and away, matching LeagueOptions as this
        // file builds it.
        r.league = {balance, homeAway};
        return r;
    };
    QTest::newRow("home/away, all shuffles, many passes")
        << league(with(u"6"_s, u"23"_s, true, true, true), true, false) << qint64(5 * 3);
    QTest::newRow("home/away, odd, repeats only")
        << league(with(u"7"_s, u"30"_s, false, false, true), true, false) << qint64(7 * 4);
    QTest::newRow("home/away, columns, two games")
        << league(with(u"4"_s, u"13"_s, true, false, false), true, false) << qint64(0);
    QTest::newRow("balanced, all shuffles, calendar") << league(calendar, false, true) << qint64(0);
    QTest::newRow("balanced, home/away, all shuffles, past the period")
        << league(with(u"6"_s, u"40"_s, true, true, true), true, true) << qint64(0);
    QTest::newRow("balanced, home/away, columns, past the period")
        << league(with(u"8"_s, u"60"_s, true, false, false), true, true) << qint64(0);
    QTest::newRow("balanced, odd, repeats")
        << league(with(u"9"_s, u"30"_s, false, false, true), false, true) << qint64(0);
    QTest::newRow("balanced, one game")
        << league(with(u"2"_s, u"7"_s, true, true, true), true, true) << qint64(0);
    ScheduleRequest named = league(with(u"7"_s, u"20"_s, true, true, true), true, true);
    named.names = TeamNames({u"Lions"_s, QString(), u"Tigers, \"Big\""_s, u"<b>Bears</b>"_s});
    QTest::newRow("named") << named << qint64(0);
}

// A stream makes the rows a grid would hold, with the same random numbers, while it
// keeps only the orders it cannot make again.
void tst_Generator::streamGivesTheGridsRows()
{
    QFETCH(ScheduleRequest, req);
    QFETCH(qint64, kept);
    // Both generators get the same seed, once for each of three seeds.
    for (const quint64 seed : {1, 2, 3}) {
        ScheduleGenerator gridGenerator;
        ScheduleGrid grid;
        QCOMPARE(generate(gridGenerator, req, grid, seed).status, Status::Created);

        ScheduleGenerator streamGenerator;
        streamGenerator.setRandomFactory([seed] { return Random(seed); });
        ScheduleOutcome outcome;
        const std::unique_ptr<ScheduleStream> stream = streamGenerator.streamSchedule(req, outcome);
        QCOMPARE(outcome.status, Status::Created);
        QVERIFY(stream);
        QCOMPARE(stream->columnCount(), grid.ColumnCount());
        QCOMPARE(stream->league().options, req.league);
        QCOMPARE(grid.league().options, req.league);
        for (int c = 0; c < grid.ColumnCount(); ++c)
            QCOMPARE(stream->heading(c), grid.Heading(c));

        ScheduleRow row;
        for (qint64 r = 0; r < grid.RowCount(); ++r) {
            QVERIFY(stream->next(row));
            QStringList streamed;
            // A row carries either ready-made texts, like the time row, or a day and games. The
            // test turns the latter into cells the way the grid shows them, the date in front and
            // each game through the stream's names.
            if (row.texts) {
                streamed = *row.texts;
            } else {
                if (row.dated)
                    streamed << row.dates->format(row.day);
                for (qint64 g = 0; g < grid.ColumnCount() - (row.dated ? 1 : 0); ++g)
                    streamed << stream->league().names.pairingText(row.games[g]);
            }
            QCOMPARE(streamed, cells(grid, r));
        }
        // The stream gives exactly as many rows as the grid holds and then reports the end.
        QVERIFY(!stream->next(row));
        QCOMPARE(stream->keptPairings(), kept);

        // The working tables end up alike too.
        QCOMPARE(streamGenerator.gtRow.size(), gridGenerator.gtRow.size());
        for (size_t k = 0; k < gridGenerator.gtRow.size(); ++k) {
            QCOMPARE(streamGenerator.gtRow[k]->round, gridGenerator.gtRow[k]->round);
            QCOMPARE(streamGenerator.gtRow[k]->row, gridGenerator.gtRow[k]->row);
        }
        QCOMPARE(streamGenerator.gtTemp2.size(), gridGenerator.gtTemp2.size());
        for (size_t v = 0; v < gridGenerator.gtTemp.size(); ++v)
            QCOMPARE(streamGenerator.gtTemp[v]->Teams, gridGenerator.gtTemp[v]->Teams);
    }
}

void tst_Generator::progressIsReportedAndStops()
{
    // 100 game columns: a step about every 10,000 weeks, so 25,000 weeks take three.
    ScheduleRequest r = request(u"200"_s, u"25000"_s);
    r.chkShuffle = r.ChkRows = r.chkWeeks = true;
    r.txtFirstWeek = u"3/1/2026"_s;
    ScheduleGenerator plainGenerator;
    ScheduleGrid plain;
    QCOMPARE(generate(plainGenerator, r, plain, 7).status, Status::Created);

    // Watched, the generation draws the same numbers and fills the same rows.
    ScheduleGenerator gen;
    gen.setRandomFactory([] { return Random(7); });
    ScheduleGrid watched;
    testing::RecordingProgress progress;
    QCOMPARE(gen.cmdGo_Action(r, watched, nullptr, &progress).status, Status::Created);
    // Progress starts at 0 of 25,000 and ends at 25,000 of 25,000, in order, with at least two
    // steps between.
    QVERIFY(progress.steps.size() >= 4);
    QCOMPARE(progress.steps.first(), (QPair<qint64, qint64>(0, 25000)));
    QCOMPARE(progress.steps.last(), (QPair<qint64, qint64>(25000, 25000)));
    QVERIFY(progress.inOrder());
    QCOMPARE(watched.RowCount(), plain.RowCount());
    for (qint64 row = 0; row < plain.RowCount(); ++row) {
        ScheduleRow a, b;
        QVERIFY(plain.readRow(row, a) && watched.readRow(row, b));
        QCOMPARE(b.day, a.day);
        // Pairings are compared by their two team numbers over all 100 games of the row.
        QVERIFY2(std::equal(a.games, a.games + 100, b.games,
                            [](Pairing x, Pairing y) { return x.a == y.a && x.b == y.b; }),
                 qPrintable(u"row %1"_s.arg(row)));
    }

    // Asked to stop, it stops at once and says so.
    ScheduleGrid stopped;
    // With this recorder the generation returns Cancelled after three reported steps and leaves
    // fewer rows than asked for.
    testing::RecordingProgress stopping(2);
    QCOMPARE(gen.cmdGo_Action(r, stopped, nullptr, &stopping).status, Status::Cancelled);
    QCOMPARE(stopping.steps.size(), 3);
    QVERIFY(stopped.RowCount() < 25000);
}

QTEST_GUILESS_MAIN(tst_Generator)
#include "tst_generator.moc"
