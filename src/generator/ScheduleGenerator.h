#pragma once

#include "generator/GridPresentation.h"
#include "generator/Pairing.h"
#include "generator/SchedulePlan.h"
#include "generator/ScheduleRequest.h"
#include "platform/Date.h"
#include "platform/Random.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rotamond {

class LeagueRounds;
class Progress;
class ScheduleGrid;
class ScheduleStream;

// What the rounds of one generation share: the league size, the round builder and the
// pool that holds the column orders kept (the grid's, or a stream's own).
struct RoundSet
{
    qint64 N = 0;       // teams after rounding up to an even count
    bool added = false; // N is the added team, shown as 0
    std::shared_ptr<const std::vector<Pairing>> pool;
    // The rounds of a league option (home and away, balanced slots); null with both off.
    std::shared_ptr<const LeagueRounds> league;
    // Balanced slots: where Shuffle Columns sent each slot in the first cycle (slot s
    // to firstSlots[s]); empty when the slots stay where they are built.
    std::vector<qint64> firstSlots;

    // The games of round `round` (0 to N - 2) of cycle `cycle` (one full round robin
    // each), in the column order they are built in. The one place a generation asks
    // for a round. The plain rounds are the same in every cycle; a league's may differ
    // from one cycle to the next (home and away mirrored, slots turned).
    void build(qint64 cycle, qint64 round, Pairing *out) const;
};

// One pairing of a round.
struct Possible
{
    qint64 TeamA = 0;
    qint64 TeamB = 0; // 0 when the higher team is the added one
    bool Used = false;
    QString Teams;   // "TeamA - TeamB"
    qint64 Week = 0; // the position drawn by the last repeat shuffle
    qint64 col = 0;  // kept for the record's shape; nothing uses it
};

// One round of the round robin, the source of the week rows that show it.
//
// Rounds are kept compactly: a round that no week row shows is only its number, and a
// shown round points at its pairings in the pool. The text is made on demand.
struct Weeks
{
    static constexpr quint32 kNotShown = 0xffffffffu;

    QString RowData;   // kept for the record's shape; nothing uses it
    qint64 row = 0;    // its number when built, its position after Shuffle Rows
    bool Used = false; // placed by Shuffle Rows

    qint64 round = 0;           // the round of the circle method it was built as
    bool ordered = false;       // its column order is drawn: it was shown, or built last
    quint32 offset = kNotShown; // its pairings in the pool, in column order, when kept
    bool trailingComma = false; // a repeat shuffle wrote it, with a comma after each game
    // Where Shuffle Columns started drawing its first order, so that a stream can make
    // that order again instead of keeping it.
    std::optional<Random> shuffledWith;
    std::shared_ptr<const RoundSet> set;

    // The pairing texts in column order joined by "," ("1 - 6,2 - 5,3 - 4"); after a
    // repeat shuffle every text is followed by "," ("2 - 5,1 - 6,3 - 4,"). A round that no
    // week row showed has no column order of its own yet and gives the order it was
    // built in. A streamed generation keeps only the orders it shows again; a round whose
    // last repeat shuffle it did not keep gives its first order.
    QString RowDataWithCommas() const;
    // The pairings in column order.
    std::vector<Pairing> pairings() const;
    // Writes its games in the order it was first shown in (built, then Shuffle Columns).
    void firstOrder(Pairing *out) const;
};

using WeeksRef = std::shared_ptr<Weeks>;
using PossibleRef = std::shared_ptr<Possible>;

// The working tables of a generation: the rounds in week order, the scratch list of
// Shuffle Rows, the pairings of the last round built (reused by the repeat shuffle),
// and the scratch list of the repeat shuffle. Records are shared between the tables.
struct WorkingTables
{
    std::vector<WeeksRef> gtRow;
    std::vector<WeeksRef> gtRowTemp;
    std::vector<PossibleRef> gtTemp;
    std::vector<PossibleRef> gtTemp2;

    // Every generation empties them before it fills them.
    void clearTables();
};

// Turns a request into the rows of a schedule (the steps of "Create Schedule"), in
// phases that each take and give plain values: check the request into a plan
// (checkRequest), head the columns (headings), make the time row (timeRow), build the
// rounds and put them in week order with the three shuffles (ScheduleSource), fill the
// week rows, and size the columns for the window (sizeColumns).
//
// The object keeps its working tables between generations, as the window that owns it
// does; every generation empties them before it fills them.
class ScheduleGenerator : public WorkingTables
{
public:
    // Above this the team codes of the pairing texts no longer fit in four digits.
    static constexpr qint64 kMaxTeams = 9998;
    // A bigger schedule would not fit in memory or on screen in any useful way.
    static constexpr qint64 kMaxCells = 50'000'000;
    // The time row wraps around the clock, so a longer interval would show nothing new;
    // this bound keeps the number a person can read.
    static constexpr qint64 kMaxIntervalMinutes = 1'000'000;

    ScheduleGenerator();

    // Runs one generation into `grid`, and works out `presentation` for the width it
    // holds. Refused or ignored input leaves the grid, the presentation and the working
    // tables as they were. With `progress`, the week rows filled are reported (of all
    // weeks); when it asks to stop, the result is Cancelled and the grid is left half
    // filled (so fill a grid of its own and keep it only once it is Created).
    ScheduleOutcome cmdGo_Action(const ScheduleRequest &request, ScheduleGrid &grid,
                                 GridPresentation *presentation = nullptr,
                                 Progress *progress = nullptr);

    // Starts one generation whose rows are made as they are read (for the writers of the
    // command line): it keeps no grid, only the few column orders it must show again.
    // The same request and random source give the very rows cmdGo_Action gives. Null,
    // with `outcome` saying why, for refused or ignored input; the stream reads this
    // object's working tables and must not outlive it.
    std::unique_ptr<ScheduleStream> streamSchedule(const ScheduleRequest &request,
                                                   ScheduleOutcome &outcome);

    // Where each generation takes its one new random source from (default: entropy).
    void setRandomFactory(std::function<Random()> factory);

    // The team number as four digits ("0012"); the empty text for other lengths.
    static QString PaddMe(qint64 n);

    // A date-and-time text ("1/1/2000 7:30:00 PM") as a date; none for an empty text,
    // "0", or a text that does not start with a short date of the default locale.
    static std::optional<Date> PassDate(const QString &text);

    // The pairings of round `i` (0 to N - 2) of the circle method for N teams (N even),
    // in built column order; the added team N is shown as 0 when `added`.
    static void buildRound(qint64 N, bool added, qint64 i, Pairing *out);

    // --- phases ---
    // Checks everything before anything changes: a plan, or why there is none.
    static RequestCheck checkRequest(const ScheduleRequest &request);
    // "Date" over a date column, then the game columns numbered from 1.
    static QStringList headings(const SchedulePlan &plan);
    // The time row, one text per column: game column g starts (g - 1) * interval
    // minutes after the first start time, around the clock; the date cell is empty, and
    // so is every cell without a first start time.
    static QStringList timeRow(const SchedulePlan &plan);
    // The columns share the grid's width `gridWidth`, never below 55 pixels, the date
    // column at least 100; the scroll bar is on when they do not fit.
    static GridPresentation sizeColumns(const SchedulePlan &plan, int gridWidth);
    // The same for `columns` columns, the first a date column when `dated` (a schedule
    // that was read back rather than made).
    static GridPresentation sizeColumns(qint64 columns, bool dated, int gridWidth);

private:
    std::function<Random()> m_randomFactory;
};

} // namespace rotamond
