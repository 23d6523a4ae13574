#include "generator/ScheduleGenerator.h"

#include "generator/LeagueRounds.h"
#include "generator/OffDates.h"
#include "generator/PairingText.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleSource.h"
#include "generator/ScheduleStream.h"
#include "platform/DateText.h"
#include "platform/FloorMod.h"
#include "platform/Progress.h"
#include "platform/TextNumber.h"

#include <QLocale>

#include <algorithm>

namespace rotamond {
namespace {

constexpr qint64 kMinutesPerDay = 24 * 60;

QString grouped(qint64 n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

RequestCheck refused(const QString &message)
{
    return {std::nullopt, {ScheduleOutcome::Status::Refused, message}};
}

QString teamsMessage()
{
    return QStringLiteral("The number of teams must be between 1 and %1.")
        .arg(ScheduleGenerator::kMaxTeams);
}

QString sizeMessage(qint64 teams, qint64 maxWeeks)
{
    return QStringLiteral("The schedule would be too large: it may hold at most %1 cells, "
                          "that is at most %2 weeks for %3 teams.")
        .arg(grouped(ScheduleGenerator::kMaxCells), grouped(std::max<qint64>(0, maxWeeks)),
             grouped(teams));
}

// The last day a week row can show: a later date has no four-digit year, so it could be
// neither shown as a short date nor saved and read back.
qint64 lastShownDay()
{
    return Date(9999, 12, 31).dayNumber();
}

// The day of the last week row, the weeks dated as ScheduleSource dates them (a week
// later, and later again past an off date); none once a week would fall after
// lastShownDay(), with `fitting` the weeks before it.
std::optional<qint64> lastWeekDay(const SchedulePlan &plan, qint64 &fitting)
{
    const qint64 last = lastShownDay();
    const OffDates offDates(plan.offDates);
    qint64 day = plan.startDay;
    // Every week moves on by 7 days at least, so this ends within the 3.7 million days
    // of the calendar whatever the number of weeks.
    for (qint64 week = 1; week < plan.W; ++week) {
        do {
            day += 7;
        } while (day <= last && offDates.contains(day));
        if (day > last) {
            fitting = week;
            return std::nullopt;
        }
    }
    return day;
}

// Brackets the grid's changes so that a view resets once, even when a step throws.
class UpdateBatch
{
public:
    explicit UpdateBatch(ScheduleGrid &grid)
        : m_grid(grid)
    {
        m_grid.beginUpdate();
    }
    ~UpdateBatch() { m_grid.endUpdate(); }
    UpdateBatch(const UpdateBatch &) = delete;
    UpdateBatch &operator=(const UpdateBatch &) = delete;

private:
    ScheduleGrid &m_grid;
};

// Empties the grid and gives it the plan's columns and headings.
void prepareGrid(const SchedulePlan &plan, ScheduleGrid &grid)
{
    grid.DeleteAllRows();
    grid.setLeague(plan.scheduleLeague());
    grid.setColumnCount(int(plan.columns()));
    grid.setHasHeading(true);
    const QStringList headings = ScheduleGenerator::headings(plan);
    for (int c = 0; c < headings.size(); ++c)
        grid.setHeading(c, headings.at(c));
}

void addTimeRow(const QStringList &cells, ScheduleGrid &grid)
{
    grid.AddRow(cells.value(0));
    const qint64 row = grid.LastIndex();
    for (int c = 1; c < cells.size(); ++c) {
        if (!cells.at(c).isNull())
            grid.setCell(row, c, cells.at(c));
    }
}

// The week rows point at the orders the source keeps in the grid's pool.
void fillWeekRows(ScheduleSource &source, ScheduleGrid &grid)
{
    WeekRow week;
    while (source.next(week))
        grid.addRoundRow(week.stored, week.dated, qint32(week.day));
}

// The same, telling `progress` about every million cells or so; false once it asked to
// stop. A loop of its own, so a generation that nobody watches runs the loop above.
bool fillWeekRows(ScheduleSource &source, ScheduleGrid &grid, const SchedulePlan &plan,
                  Progress &progress)
{
    const qint64 rowsPerStep = std::max<qint64>(1, (qint64(1) << 20) / plan.columns());
    WeekRow week;
    qint64 done = 0;
    for (;;) {
        if (!progress.step(done, plan.W))
            return false;
        if (done == plan.W)
            return true;
        const qint64 stop = std::min(plan.W, done + rowsPerStep);
        for (; done < stop; ++done) {
            if (!source.next(week)) [[unlikely]] {
                done = plan.W; // the source gives every week; never loop on one that stops early
                break;
            }
            grid.addRoundRow(week.stored, week.dated, qint32(week.day));
        }
    }
}

} // namespace

void RoundSet::build(qint64 cycle, qint64 round, Pairing *out) const
{
    if (league)
        league->buildRound(cycle, round, out);
    else
        ScheduleGenerator::buildRound(N, added, round, out);
}

void Weeks::firstOrder(Pairing *out) const
{
    // Every round is first shown in the first cycle.
    set->build(0, round, out);
    if (!set->firstSlots.empty()) {
        const std::vector<Pairing> built(out, out + set->N / 2);
        for (size_t s = 0; s < built.size(); ++s)
            out[set->firstSlots[s]] = built[s];
    } else if (ordered && shuffledWith) {
        Random again = *shuffledWith;
        again.Shuffle(out, out + set->N / 2);
    }
}

std::vector<Pairing> Weeks::pairings() const
{
    if (!set)
        return {};
    const qint64 count = set->N / 2;
    std::vector<Pairing> out(static_cast<size_t>(count));
    if (offset != kNotShown && set->pool && offset + quint64(count) <= set->pool->size())
        std::copy_n(set->pool->data() + offset, count, out.begin());
    else
        firstOrder(out.data());
    return out;
}

QString Weeks::RowDataWithCommas() const
{
    QString text;
    const std::vector<Pairing> games = pairings();
    for (size_t k = 0; k < games.size(); ++k) {
        if (k > 0)
            text += u',';
        text += PairingText::text(games[k]);
    }
    if (trailingComma && !games.empty())
        text += u',';
    return text;
}

void WorkingTables::clearTables()
{
    gtRow.clear();
    gtRowTemp.clear();
    gtTemp.clear();
    gtTemp2.clear();
}

ScheduleGenerator::ScheduleGenerator()
    : m_randomFactory([] { return Random(); })
{}

void ScheduleGenerator::setRandomFactory(std::function<Random()> factory)
{
    m_randomFactory = factory ? std::move(factory) : [] { return Random(); };
}

QString ScheduleGenerator::PaddMe(qint64 n)
{
    const QString digits = QString::number(n);
    switch (digits.size()) {
    case 1: return QStringLiteral("000") + digits;
    case 2: return QStringLiteral("00") + digits;
    case 3: return QStringLiteral("0") + digits;
    case 4: return digits;
    default: return {};
    }
}

std::optional<Date> ScheduleGenerator::PassDate(const QString &text)
{
    if (text.isEmpty() || text == u"0")
        return std::nullopt;
    Date parsed;
    if (!ParseDate(text, parsed))
        return std::nullopt;

    // The time is what follows the date words; a short date may hold spaces itself.
    const QStringList words = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    qsizetype dateWords = words.size();
    for (; dateWords > 0; --dateWords) {
        qint64 day = 0;
        if (DateText::parseShortDate(words.mid(0, dateWords).join(u' '), day))
            break;
    }
    const QStringList pieces = words.mid(dateWords).join(u' ').split(u':');
    qint64 hour = 0, minute = 0, second = 0;
    if (pieces.size() >= 2) {
        hour = TextNumber::leadingInteger(pieces.at(0)).value;
        minute = TextNumber::leadingInteger(pieces.at(1)).value;
        if (pieces.size() >= 3)
            second = TextNumber::leadingInteger(pieces.at(2)).value;
        const QString marker = pieces.last().trimmed().right(2).toUpper();
        if (marker == u"PM" && hour < 12)
            hour += 12;
        else if (marker == u"AM" && hour == 12)
            hour = 0; // 12:05 AM is five past midnight
    }
    return Date(parsed.Year(), parsed.Month(), parsed.Day(), hour, minute, second);
}

void ScheduleGenerator::buildRound(qint64 N, bool added, qint64 i, Pairing *out)
{
    auto pair = [N, added](qint64 x, qint64 y) {
        qint64 a = std::min(x, y);
        qint64 b = std::max(x, y);
        if (added && b == N)
            b = 0;
        return Pairing{quint16(a), quint16(b)};
    };
    // Team 1 stays; teams 2..N turn on a circle of N - 1 places (team t at place t - 2).
    out[0] = pair(1, N - i);
    const qint64 circle = N - 1;
    const qint64 listSize = N - 2;
    qint64 front = (N - i - 1) % circle;           // place of the team after N - i
    qint64 back = (front + listSize - 1) % circle; // place of the last team listed
    for (qint64 m = 0; m < listSize / 2; ++m) {
        out[m + 1] = pair(front + 2, back + 2);
        front = front + 1 == circle ? 0 : front + 1;
        back = back == 0 ? circle - 1 : back - 1;
    }
}

RequestCheck ScheduleGenerator::checkRequest(const ScheduleRequest &request)
{
    using Status = ScheduleOutcome::Status;

    const TextNumber::Leading teams = TextNumber::leadingInteger(request.txtNumTeams);
    if (teams.overflow)
        return refused(teamsMessage());
    if (teams.value == 0)
        return {std::nullopt, {Status::Ignored, {}}};
    if (teams.value < 0 || teams.value > kMaxTeams)
        return refused(teamsMessage());

    SchedulePlan plan;
    plan.teams = teams.value;
    plan.added = teams.value % 2 != 0;
    plan.N = plan.added ? teams.value + 1 : teams.value;
    plan.P = plan.N / 2;
    plan.R = plan.N - 1;
    plan.dated = !request.txtFirstWeek.isEmpty();
    plan.timeRow = !request.txtInterval.isEmpty();
    const qint64 maxWeeks = kMaxCells / plan.columns() - (plan.timeRow ? 1 : 0);

    const TextNumber::Leading weeks = TextNumber::leadingInteger(request.txtNumWeeks);
    if (weeks.overflow)
        return refused(sizeMessage(teams.value, maxWeeks));
    plan.W = std::max<qint64>(0, weeks.value);

    if (plan.timeRow) {
        const TextNumber::Leading minutes = TextNumber::leadingInteger(request.txtInterval);
        if (minutes.overflow || minutes.value > kMaxIntervalMinutes
            || minutes.value < -kMaxIntervalMinutes) {
            return refused(QStringLiteral("The number of minutes between games must be at most %1.")
                               .arg(grouped(kMaxIntervalMinutes)));
        }
        plan.interval = minutes.value;
        plan.firstStartTime = request.dtFirstStartTime;
    }

    if (plan.dated) {
        Date start;
        if (!ParseDate(request.txtFirstWeek, start)) {
            return refused(QStringLiteral("The start date \"%1\" is not a date that can be read.")
                               .arg(request.txtFirstWeek));
        }
        plan.startDay = start.dayNumber();
        plan.offDates = request.offDates;
    }

    if (plan.W > maxWeeks)
        return refused(sizeMessage(teams.value, maxWeeks));
    if (plan.dated && plan.W > 0) {
        qint64 fitting = 0;
        const std::optional<qint64> last = lastWeekDay(plan, fitting);
        if (!last) {
            return refused(
                QStringLiteral("The weeks would run past %1, the last date a schedule can show: "
                               "from %2 %3.")
                    .arg(DateText::shortDate(lastShownDay()), DateText::shortDate(plan.startDay),
                         fitting == 1
                             ? QStringLiteral("only 1 week fits")
                             : QStringLiteral("at most %1 weeks fit").arg(grouped(fitting))));
        }
        plan.lastDay = *last;
    }

    plan.shuffleColumns = request.chkShuffle;
    plan.shuffleRows = request.ChkRows;
    plan.shuffleRepeats = request.chkWeeks;
    plan.league = request.league;
    // Names beyond the teams entered name nobody in this league (the added team of an
    // odd count among them: it reads "Bye").
    plan.names = request.names.size() > plan.teams
                     ? TeamNames(request.names.lines().mid(0, plan.teams))
                     : request.names;
    return {plan, {Status::Created, {}}};
}

QStringList ScheduleGenerator::headings(const SchedulePlan &plan)
{
    QStringList headings;
    headings.reserve(plan.columns());
    if (plan.dated)
        headings.append(QStringLiteral("Date"));
    for (qint64 g = 1; g <= plan.P; ++g)
        headings.append(QString::number(g));
    return headings;
}

QStringList ScheduleGenerator::timeRow(const SchedulePlan &plan)
{
    QStringList cells(plan.columns());
    if (!plan.firstStartTime)
        return cells;
    const Date &first = *plan.firstStartTime;
    const qint64 firstMinute = first.Hour() * 60 + first.Minute();
    const qint64 second = first.Second();
    const qint64 step = floorMod(plan.interval, kMinutesPerDay);
    // At most one text per minute of the day, however many columns there are.
    std::vector<QString> texts(static_cast<size_t>(kMinutesPerDay));
    qint64 minute = firstMinute;
    for (qint64 k = 0; k < plan.P; ++k) {
        QString &text = texts[size_t(minute)];
        if (text.isNull())
            text = DateText::shortTime(minute * 60 + second);
        cells[plan.dated ? k + 1 : k] = text;
        minute = (minute + step) % kMinutesPerDay;
    }
    return cells;
}

GridPresentation ScheduleGenerator::sizeColumns(const SchedulePlan &plan, int gridWidth)
{
    return sizeColumns(plan.columns(), plan.dated, gridWidth);
}

GridPresentation ScheduleGenerator::sizeColumns(qint64 columns, bool dated, int gridWidth)
{
    qint64 base = dated ? (gridWidth - 100) / columns : gridWidth / columns;
    if (base < 55)
        base = 55;
    GridPresentation presentation;
    presentation.width = gridWidth;
    presentation.columnWidths.reserve(columns);
    qint64 total = 0;
    for (qint64 c = 0; c < columns; ++c) {
        const qint64 w = dated && c == 0 ? std::max<qint64>(base, 100) : base;
        presentation.columnWidths.append(int(w));
        total += w;
    }
    presentation.scrollBarHorizontal = gridWidth < total;
    return presentation;
}

ScheduleOutcome ScheduleGenerator::cmdGo_Action(const ScheduleRequest &request, ScheduleGrid &grid,
                                                GridPresentation *presentation, Progress *progress)
{
    const RequestCheck checked = checkRequest(request);
    if (!checked.plan)
        return checked.outcome;
    const SchedulePlan &plan = *checked.plan;

    Random random = m_randomFactory();
    clearTables();
    // The window's view resets once, when the batch ends: by then the presentation
    // it sizes its columns by is the new one too.
    UpdateBatch batch(grid);
    prepareGrid(plan, grid);
    if (plan.timeRow)
        addTimeRow(timeRow(plan), grid);
    ScheduleSource source(plan, random, *this, &grid);
    if (!progress)
        fillWeekRows(source, grid);
    else if (!fillWeekRows(source, grid, plan, *progress))
        return {ScheduleOutcome::Status::Cancelled, {}};
    if (presentation)
        *presentation = sizeColumns(plan, presentation->width);
    return checked.outcome;
}

std::unique_ptr<ScheduleStream> ScheduleGenerator::streamSchedule(const ScheduleRequest &request,
                                                                  ScheduleOutcome &outcome)
{
    const RequestCheck checked = checkRequest(request);
    outcome = checked.outcome;
    if (!checked.plan)
        return nullptr;
    Random random = m_randomFactory();
    clearTables();
    return std::make_unique<ScheduleStream>(*checked.plan, random, *this);
}

} // namespace rotamond
