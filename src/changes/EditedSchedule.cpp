/*
 * Reads a schedule's rows into editable weeks, each a row of pairing cells, applies hand edits
 * (moves, turns, swaps, cancellations, relocations, inserted weeks) and writes the result back out
 * as rows that carry a change history. Each cell has a parallel record index into m_records, which
 * holds the game's first position and an edit count, so the history follows a game wherever it
 * moves. read must succeed before anything else, because every edit indexes weeks and cells
 * directly. Each edit calls touch before it changes a cell, so the origin records the game as it
 * stood, and then restRests to lay out that week's resting teams again.
 */
#include "changes/EditedSchedule.h"

#include "platform/Date.h"
#include "platform/DateText.h"
#include "platform/FloorMod.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// A cell holds a game only when both sides are set; {team, 0} is a rest and {0, 0} an empty cell.
bool isGamePairing(Pairing p)
{
    return p.a != 0 && p.b != 0;
}

// The rows of a changed schedule: its weeks as they stand, padded with empty cells to
// the widest, under the headings and time row it was read with (a column added since
// gets the heading and start time the generation would have given it).
class EditedRows : public ScheduleRows
{
public:
    EditedRows(ScheduleLeague league, QStringList headings, std::optional<QStringList> timeRow,
               std::vector<EditedSchedule::Week> weeks, int cells)
        : m_league(std::move(league))
        , m_headings(std::move(headings))
        , m_timeRow(std::move(timeRow))
        , m_weeks(std::move(weeks))
        , m_cells(cells)
    {
        m_row.resize(size_t(cells));
    }

    const ScheduleLeague &league() const override { return m_league; }
    int columnCount() const override { return int(m_headings.size()); }
    QString heading(int column) const override { return m_headings.value(column); }
    qint64 rowCount() const override { return qint64(m_weeks.size()) + (m_timeRow ? 1 : 0); }

    // The time row, if any, comes first and only once, then one row per week. row.games points
    // into the shared m_row buffer, so it is valid only until the next call.
    bool next(ScheduleRow &row) override
    {
        row = ScheduleRow();
        if (m_timeRow && !m_timeRowGiven) {
            m_timeRowGiven = true;
            row.texts = &*m_timeRow;
            return true;
        }
        if (m_next >= m_weeks.size())
            return false;
        const EditedSchedule::Week &week = m_weeks[m_next++];
        // Weeks may be narrower than the widest, so the buffer is cleared first; without this a
        // short week would show the previous week's trailing games.
        std::fill(m_row.begin(), m_row.end(), Pairing{});
        std::copy(week.cells.begin(), week.cells.end(), m_row.begin());
        row.games = m_row.data();
        // Only {0, 0} cells count as gaps; a shown rest {team, 0} does not.
        row.gaps = std::any_of(m_row.begin(), m_row.end(),
                               [](Pairing p) { return p.a == 0 && p.b == 0; });
        row.dated = m_league.dated;
        row.day = week.day;
        row.dates = &m_dates;
        return true;
    }

private:
    ScheduleLeague m_league;
    QStringList m_headings;
    std::optional<QStringList> m_timeRow;
    std::vector<EditedSchedule::Week> m_weeks;
    int m_cells = 0;
    std::vector<Pairing> m_row;
    size_t m_next = 0;
    bool m_timeRowGiven = false;
    ShortDateFormatter m_dates;
};

} // namespace

// The copied league's history is dropped here and rebuilt below from rows.league(), so the result
// keeps only the changes that still match its cells.
std::optional<EditedSchedule> EditedSchedule::read(ScheduleRows &rows, QString *why)
{
    const auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return std::nullopt;
    };
    EditedSchedule out;
    out.m_league = rows.league();
    out.m_league.history.reset();
    const qint64 cells = out.m_league.weekCells();
    if (cells <= 0 || out.m_league.teams < 2)
        return refuse(u"There is no schedule to change."_s);
    // The row count is tested alone before the product, so a very large row count is refused
    // without being multiplied by the week width.
    if (rows.rowCount() > kMaxCells || rows.rowCount() * cells > kMaxCells)
        return refuse(
            u"This schedule is too large to change game by game (more than %L1 games)."_s.arg(
                kMaxCells));
    for (int c = 0; c < rows.columnCount(); ++c)
        out.m_headings.append(rows.heading(c));
    out.m_readCells = int(cells);
    // For an odd count the added team N stands for a rest. For example, with added team 6, {6, 3}
    // becomes {3, 0}, {2, 6} becomes {2, 0}, and a rest written as {0, 4} becomes {4, 0}.
    const quint16 added = out.m_league.added ? quint16(out.m_league.N) : quint16(0);
    ScheduleRow row;
    qint64 total = 0;
    while (rows.next(row)) {
        // Rows without games are text rows; only the time row's texts are kept, and any other text
        // row is skipped.
        if (!row.games) {
            if (row.texts) {
                out.m_hasTimeRow = true;
                out.m_timeRow = *row.texts;
            }
            continue;
        }
        // Counted again as the weeks arrive, so a stream that yields more weeks than its rowCount
        // still stops at kMaxCells.
        total += cells;
        if (total > kMaxCells)
            return refuse(
                u"This schedule is too large to change game by game (more than %L1 games)."_s.arg(
                    kMaxCells));
        Week week;
        week.day = row.dated ? row.day : 0;
        week.cells.assign(row.games, row.games + cells);
        for (Pairing &p : week.cells) {
            // The added team of an odd count is a rest, whichever side it stands on.
            if (added != 0 && p.a == added)
                p = {p.b, 0};
            else if (added != 0 && p.b == added)
                p = {p.a, 0};
            else if (p.a == 0 && p.b != 0)
                p = {p.b, 0};
        }
        // -1 marks a cell whose game has not been changed.
        week.records.assign(week.cells.size(), -1);
        out.m_weeks.push_back(std::move(week));
    }
    // A failing stream is refused with its own message, even when weeks were already read.
    if (!rows.failure().isEmpty())
        return refuse(rows.failure());
    if (out.m_weeks.empty())
        return refuse(u"There is no schedule to change."_s);

    // Changed games are stored 1-based by week and slot; entries that fall outside the weeks or a
    // week's cells are dropped rather than refused.
    if (const auto &history = rows.league().history) {
        out.m_locked = std::clamp<qint64>(history->lockedWeeks, 0, out.weekCount());
        for (const ChangedGame &changed : history->changed) {
            const GameCell cell{changed.week - 1, changed.slot - 1};
            if (cell.week < 0 || cell.week >= out.weekCount() || cell.column < 0
                || cell.column >= qint64(out.m_weeks[size_t(cell.week)].cells.size()))
                continue;
            out.m_weeks[size_t(cell.week)].records[size_t(cell.column)] = qint32(
                out.m_records.size());
            out.m_records.push_back({changed.origin, changed.sequence});
        }
        out.m_cancelled = history->cancelled;
    }
    return out;
}

// Never below the width read, so columns are only ever added; an edit can widen a week past it.
int EditedSchedule::cellCount() const
{
    size_t widest = size_t(m_readCells);
    for (const Week &week : m_weeks)
        widest = std::max(widest, week.cells.size());
    return int(widest);
}

// Only cells that have a record and still hold a game are listed; cancelled games are kept apart
// in m_cancelled, and rests are excluded.
ScheduleHistory EditedSchedule::history() const
{
    ScheduleHistory out;
    out.lockedWeeks = m_locked;
    for (qint64 w = 0; w < weekCount(); ++w) {
        const Week &week = m_weeks[size_t(w)];
        for (size_t c = 0; c < week.cells.size(); ++c) {
            if (week.records[c] < 0 || !isGamePairing(week.cells[c]))
                continue;
            const Record &record = m_records[size_t(week.records[c])];
            out.changed.push_back(
                {w + 1, qint64(c) + 1, week.day, week.cells[c], record.origin, record.sequence});
        }
    }
    out.cancelled = m_cancelled;
    return out;
}

// The history is attached only when there is something in it, and relaxedCells carries the widest
// week so readers size rows to it.
std::unique_ptr<ScheduleRows> EditedSchedule::rows() const
{
    const int cells = cellCount();
    ScheduleLeague league = m_league;
    league.relaxedCells = cells;
    ScheduleHistory made = history();
    if (!made.empty())
        league.history = std::make_shared<const ScheduleHistory>(std::move(made));
    QStringList headings = m_headings;
    std::optional<QStringList> timeRow;
    if (m_hasTimeRow)
        timeRow = m_timeRow;
    // Example: for a dated league that read 4 cells and is now 5 wide, g is 5, so the time row is
    // padded to 5 entries and the new time lands at index 5. With a first minute of 1140 and an
    // interval of 30 that time is minute 1260, 21:00; floorMod wraps past midnight, so 1380 plus
    // two 60-minute steps gives 1500 mod 1440 = 60, 01:00. Without a first minute the text is
    // empty.
    const int dateColumns = m_league.dated ? 1 : 0;
    // Columns beyond those read: numbered on, and timed on from the first start time at
    // the league's interval, as a generation numbers and times them.
    for (int g = m_readCells + 1; g <= cells; ++g) {
        headings.append(QString::number(g));
        if (timeRow) {
            QString text;
            if (league.firstMinute) {
                const qint64 minute = floorMod(*league.firstMinute + (g - 1) * league.interval,
                                               qint64(24 * 60));
                text = DateText::shortTime(minute * 60);
            }
            while (timeRow->size() < dateColumns + g - 1)
                timeRow->append(QString());
            timeRow->append(text);
        }
    }
    return std::make_unique<EditedRows>(std::move(league), std::move(headings), std::move(timeRow),
                                        m_weeks, cells);
}

// Out-of-range cells and rest cells both give an empty pairing.
Pairing EditedSchedule::game(GameCell cell) const
{
    if (cell.week < 0 || cell.week >= weekCount() || cell.column < 0)
        return {};
    const Week &week = m_weeks[size_t(cell.week)];
    if (cell.column >= qint64(week.cells.size()))
        return {};
    const Pairing p = week.cells[size_t(cell.column)];
    return isGamePairing(p) ? p : Pairing{};
}

// The first game cell of the team in that week; none when it rests or the week is out of range.
std::optional<GameCell> EditedSchedule::gameOf(int team, qint64 week) const
{
    if (week < 0 || week >= weekCount())
        return std::nullopt;
    const Week &w = m_weeks[size_t(week)];
    for (size_t c = 0; c < w.cells.size(); ++c) {
        const Pairing p = w.cells[c];
        if (isGamePairing(p) && (p.a == team || p.b == team))
            return GameCell{week, qint64(c)};
    }
    return std::nullopt;
}

std::vector<GameCell> EditedSchedule::games() const
{
    std::vector<GameCell> out;
    for (qint64 w = 0; w < weekCount(); ++w) {
        const Week &week = m_weeks[size_t(w)];
        for (size_t c = 0; c < week.cells.size(); ++c) {
            if (isGamePairing(week.cells[c]))
                out.push_back({w, qint64(c)});
        }
    }
    return out;
}

void EditedSchedule::setLockedWeeks(qint64 weeks)
{
    m_locked = std::clamp<qint64>(weeks, 0, weekCount());
}

// Out-of-range weeks get the undated name even in a dated league.
QString EditedSchedule::weekName(qint64 week) const
{
    if (m_league.dated && week >= 0 && week < weekCount())
        return QLocale().toString(Date::fromDayNumber(m_weeks[size_t(week)].day).toQDate(),
                                  u"d MMM yyyy"_s);
    return u"week %1"_s.arg(week + 1);
}

QString EditedSchedule::teamName(int team) const
{
    const QString name = m_league.names.name(team);
    return name.isEmpty() ? u"Team %1"_s.arg(team) : name;
}

QString EditedSchedule::gameText(Pairing game) const
{
    return teamName(game.a) + u" - "_s + teamName(game.b);
}

// The first touch creates the record from the cell as it stands (1-based week and slot, day,
// pairing) with sequence 0; each touch then adds one, so a first edit leaves sequence 1. The
// returned index follows the game when it moves.
qint32 EditedSchedule::touch(GameCell cell)
{
    Week &week = m_weeks[size_t(cell.week)];
    qint32 &record = week.records[size_t(cell.column)];
    if (record < 0) {
        record = qint32(m_records.size());
        m_records.push_back(
            {GameOrigin{cell.week + 1, cell.column + 1, week.day, week.cells[size_t(cell.column)]},
             0});
    }
    ++m_records[size_t(record)].sequence;
    return record;
}

// The record itself stays in m_records, so a caller holding its index can attach it to the game's
// new cell.
void EditedSchedule::takeOut(GameCell cell)
{
    Week &week = m_weeks[size_t(cell.week)];
    week.cells[size_t(cell.column)] = {};
    week.records[size_t(cell.column)] = -1;
}

// Every non-game cell is cleared, and the week is trimmed to its last game or the read width,
// whichever is wider. Resting teams then fill the free cells in team order. Example: 5 teams and
// width 3, with games in cells 0 and 1 covering teams 1 to 4; cell 2 is free and becomes {5, 0}.
void EditedSchedule::restRests(qint64 index)
{
    Week &week = m_weeks[size_t(index)];
    const qint64 teams = m_league.teams;
    std::vector<unsigned char> plays(size_t(teams) + 1, 0);
    size_t width = size_t(m_readCells);
    qint64 free = 0;
    for (size_t c = 0; c < week.cells.size(); ++c) {
        Pairing &p = week.cells[c];
        if (isGamePairing(p)) {
            plays[p.a] = plays[p.b] = 1;
            width = std::max(width, c + 1);
        } else {
            p = {};
        }
    }
    // Cells past both bounds hold no game after the clearing above; records shrink or grow in step
    // with the cells.
    week.cells.resize(width);
    week.records.resize(width, -1);
    for (const Pairing &p : week.cells)
        free += p.a == 0 ? 1 : 0;
    std::vector<quint16> resting;
    for (int team = 1; team <= teams; ++team) {
        if (!plays[size_t(team)])
            resting.push_back(quint16(team));
    }
    // The rests show only when they all fit the row: a week never widens the schedule
    // for them, and a week that shows some of its rests would hide the others.
    if (qint64(resting.size()) > free)
        return;
    size_t at = 0;
    for (const quint16 team : resting) {
        while (week.cells[at].a != 0)
            ++at;
        week.cells[at] = {team, 0};
    }
}

// The source week is emptied and re-rested before the target is filled. In the same week this
// frees the old cell first, and clearing the target's rests lets the game take a column where a
// rest stood; a column past the end widens the week.
GameCell EditedSchedule::moveGameTo(GameCell cell, qint64 week, qint64 column)
{
    const qint32 record = touch(cell);
    const Pairing game = m_weeks[size_t(cell.week)].cells[size_t(cell.column)];
    takeOut(cell);
    restRests(cell.week);
    Week &to = m_weeks[size_t(week)];
    // Rests of the week are laid out again once the game is in.
    for (Pairing &p : to.cells) {
        if (!isGamePairing(p))
            p = {};
    }
    if (column >= qint64(to.cells.size())) {
        to.cells.resize(size_t(column) + 1);
        to.records.resize(size_t(column) + 1, -1);
    }
    to.cells[size_t(column)] = game;
    to.records[size_t(column)] = record;
    restRests(week);
    return {week, column};
}

// Example: target cells {1,2}, {3,0}, {4,5} give column 1, where the rest moves aside. When moving
// within the same week, the game's own cell is skipped too.
GameCell EditedSchedule::moveGame(GameCell cell, qint64 week)
{
    const Week &to = m_weeks[size_t(week)];
    qint64 column = 0;
    // The first cell that holds no game (a rest moves aside), or a new one.
    while (column < qint64(to.cells.size())
           && (isGamePairing(to.cells[size_t(column)])
               || (week == cell.week && column == cell.column)))
        ++column;
    return moveGameTo(cell, week, column);
}

// touch runs before the swap, so the origin keeps the original home and away.
void EditedSchedule::turnGame(GameCell cell)
{
    touch(cell);
    Pairing &p = m_weeks[size_t(cell.week)].cells[size_t(cell.column)];
    std::swap(p.a, p.b);
}

void EditedSchedule::swapGames(GameCell a, GameCell b)
{
    touch(a);
    touch(b);
    Week &wa = m_weeks[size_t(a.week)];
    Week &wb = m_weeks[size_t(b.week)];
    // Records are swapped with the cells so that each history stays with its game.
    std::swap(wa.cells[size_t(a.column)], wb.cells[size_t(b.column)]);
    std::swap(wa.records[size_t(a.column)], wb.records[size_t(b.column)]);
    restRests(a.week);
    if (b.week != a.week)
        restRests(b.week);
}

// The entry is taken after touch, so it carries the raised sequence and the pairing before
// removal.
void EditedSchedule::cancelGame(GameCell cell)
{
    const qint32 record = touch(cell);
    const Week &week = m_weeks[size_t(cell.week)];
    const Record &r = m_records[size_t(record)];
    m_cancelled.push_back({cell.week + 1, cell.column + 1, week.day,
                           week.cells[size_t(cell.column)], r.origin, r.sequence});
    takeOut(cell);
    restRests(cell.week);
}

// Every game is taken out before any is placed, so moved games can land in cells freed by each
// other. Each then goes to its week's first freed cell that still holds no game, else the first
// non-game cell, else a new cell; a final pass pulls games past the read width back inside it and
// updates the returned cells.
std::vector<GameCell> EditedSchedule::relocate(const std::vector<Relocation> &moves)
{
    struct Taken
    {
        Pairing game;
        qint32 record;
    };
    std::vector<Taken> taken;
    // Freed columns per week in the order they were taken out; phase two uses them front first and
    // drops each one it looks at.
    std::vector<std::vector<qint64>> freed(m_weeks.size());
    for (const Relocation &move : moves) {
        const qint32 record = touch(move.from);
        Pairing game = m_weeks[size_t(move.from.week)].cells[size_t(move.from.column)];
        if (move.turn)
            std::swap(game.a, game.b);
        taken.push_back({game, record});
        takeOut(move.from);
        freed[size_t(move.from.week)].push_back(move.from.column);
    }
    std::vector<qint64> touched;
    std::vector<GameCell> out;
    for (size_t i = 0; i < moves.size(); ++i) {
        const qint64 w = moves[i].week;
        Week &to = m_weeks[size_t(w)];
        std::vector<qint64> &spare = freed[size_t(w)];
        qint64 column = -1;
        while (!spare.empty() && column < 0) {
            if (!isGamePairing(to.cells[size_t(spare.front())]))
                column = spare.front();
            spare.erase(spare.begin());
        }
        if (column < 0) {
            column = 0;
            while (column < qint64(to.cells.size()) && isGamePairing(to.cells[size_t(column)]))
                ++column;
        }
        if (column >= qint64(to.cells.size())) {
            to.cells.resize(size_t(column) + 1);
            to.records.resize(size_t(column) + 1, -1);
        }
        to.cells[size_t(column)] = taken[i].game;
        to.records[size_t(column)] = taken[i].record;
        out.push_back({w, column});
        touched.push_back(w);
        touched.push_back(moves[i].from.week);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    // A game that stood past the row's width (put into a full week before the repair
    // freed a cell there) takes the first free cell within it: the schedule keeps its
    // width and the week has no hole.
    for (const qint64 w : touched) {
        Week &week = m_weeks[size_t(w)];
        // Stops at the first week with no free cell within the width; games past it then stay
        // where they are.
        for (size_t c = size_t(m_readCells); c < week.cells.size(); ++c) {
            if (!isGamePairing(week.cells[c]))
                continue;
            size_t free = 0;
            while (free < size_t(m_readCells) && isGamePairing(week.cells[free]))
                ++free;
            if (free == size_t(m_readCells))
                break;
            std::swap(week.cells[free], week.cells[c]);
            std::swap(week.records[free], week.records[c]);
            for (GameCell &cell : out) {
                if (cell.week == w && cell.column == qint64(c))
                    cell.column = qint64(free);
            }
        }
        restRests(w);
    }
    return out;
}

// The new week starts with no cells; restRests gives it the read width, so its rests appear only
// when every team fits in that width. An insert at the locked boundary itself leaves the week
// unlocked.
void EditedSchedule::insertWeek(qint64 index, qint64 day)
{
    Week week;
    week.day = day;
    m_weeks.insert(m_weeks.begin() + index, std::move(week));
    restRests(index);
    if (index < m_locked)
        ++m_locked;
}

} // namespace rotamond
