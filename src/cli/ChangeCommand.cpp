/*
 * Carries out one command-line change to the schedule saved in a league file. The file is read
 * into an EditedSchedule, weeks are optionally locked, the game the options name is found, and the
 * change is applied. The result is then checked, optionally repaired, and written back. The
 * helpers turn option texts into teams, pairings, weeks and game cells, each returning either a
 * value or a Failure that holds its exit code and message. changeLeague calls them in a fixed
 * order and gathers report lines in one ChangeResult, which it returns on failure too, so the
 * lines already made stand beside the message. Nothing is saved unless every step before the save
 * succeeds.
 */
#include "cli/ChangeCommand.h"

#include "changes/EditedSchedule.h"
#include "changes/ScheduleChange.h"
#include "changes/ScheduleRepair.h"
#include "cli/CommandLine.h"
#include "generator/GridFill.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGrid.h"
#include "league/LeagueFile.h"
#include "platform/Date.h"

#include <QRegularExpression>

#include <variant>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// A refusal from the parsing helpers: the exit code and message that changeLeague copies into its
// result through its fail lambda.
struct Failure
{
    int code;
    QString message;
};

// A team by its number or its name (case ignored), 0 for none.
int teamOf(const EditedSchedule &schedule, const QString &text)
{
    // Leading and trailing spaces are dropped first, so " 3 " and "Lions " both resolve.
    const QString wanted = text.trimmed();
    bool number = false;
    const int n = wanted.toInt(&number);
    const qint64 teams = schedule.league().teams;
    // Text that reads as a whole number is always taken as a team number and never compared with
    // the names; 0 or a number above the team count gives 0.
    if (number)
        return n >= 1 && n <= teams ? n : 0;
    // Names are compared trimmed and without case, and the lowest-numbered team that matches wins.
    for (int team = 1; team <= teams; ++team) {
        if (schedule.league().names.name(team).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return team;
    }
    return 0;
}

// "HOME-AWAY": the first split at a '-' whose two sides both name a team (names may
// hold a '-' themselves).
std::optional<Pairing> pairingOf(const EditedSchedule &schedule, const QString &text)
{
    // Each '-' is tried from the left. For "Red-Sox-Blues" with a team named Red-Sox, the split
    // after "Red" fails because "Sox-Blues" names no team; the next split gives Red-Sox at home
    // against Blues.
    for (qsizetype at = text.indexOf(u'-'); at >= 0; at = text.indexOf(u'-', at + 1)) {
        const int home = teamOf(schedule, text.left(at));
        const int away = teamOf(schedule, text.mid(at + 1));
        // A split that names one team on both sides is passed over, so "3-3" names no game.
        if (home != 0 && away != 0 && home != away)
            return Pairing{quint16(home), quint16(away)};
    }
    return std::nullopt;
}

// An ISO date as a day number.
std::optional<qint64> isoDay(const QString &text)
{
    // Exactly four, two and two digits, so "2026-3-1" does not match; the result is a day number,
    // the same measure the weeks carry in their day field.
    static const QRegularExpression iso(
        QRegularExpression::anchoredPattern(u"([0-9]{4})-([0-9]{2})-([0-9]{2})"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // QDate rejects days such as 2025-02-30; year 0000 is refused separately.
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return Date(date.year(), date.month(), date.day()).dayNumber();
}

// A week of the schedule by its date or its number: its index, or the day of a date
// that no week falls on (`day`, with -1 returned).
std::variant<qint64, Failure> weekOf(const EditedSchedule &schedule, const QString &option,
                                     const QString &text, std::optional<qint64> *day = nullptr)
{
    bool number = false;
    const qint64 n = text.toLongLong(&number);
    // A plain number is a 1-based week and comes back as its 0-based index: "1" gives 0, and 0 or
    // a number above weekCount() is refused.
    if (number) {
        if (n >= 1 && n <= schedule.weekCount())
            return n - 1;
        return Failure{kExitUsage,
                       u"--%1: the schedule has no week %2 (it has %3)"_s.arg(option).arg(n).arg(
                           schedule.weekCount())};
    }
    // Anything that is not a number must be a date.
    const std::optional<qint64> wanted = isoDay(text);
    if (!wanted) {
        return Failure{kExitUsage, u"invalid value for --%1: '%2' (expected a date written "
                                   u"YYYY-MM-DD or a week number)"_s.arg(option, text)};
    }
    // An undated schedule has no week days to compare a date with.
    if (!schedule.dated()) {
        return Failure{kExitUsage,
                       u"--%1: the schedule has no dates: give a week number"_s.arg(option)};
    }
    for (qint64 w = 0; w < schedule.weekCount(); ++w) {
        // Only a week whose day equals the date exactly counts.
        if (schedule.week(w).day == *wanted)
            return w;
    }
    // Only a caller that passes `day` accepts a date falling between weeks; the -1 tells it to
    // read `day` instead of an index.
    if (day) {
        *day = *wanted;
        return qint64(-1);
    }
    return Failure{kExitUsage, u"--%1: no week of the schedule falls on %2"_s.arg(option, text)};
}

// The cell of the game `text` names: in the week `on` when given, else its first meeting
// (home team first) outside the locked weeks.
std::variant<GameCell, Failure> gameOf(const EditedSchedule &schedule, const QString &option,
                                       const QString &text, const std::optional<QString> &on)
{
    // The game must first name two different teams before any cell is looked for.
    const std::optional<Pairing> pairing = pairingOf(schedule, text);
    if (!pairing) {
        return Failure{kExitUsage, u"--%1: '%2' names no game: write it HOME-AWAY, each team by "
                                   u"its name or number"_s.arg(option, text)};
    }
    std::optional<qint64> week;
    // With --on the search is narrowed to that one week, and a bad --on value fails the whole
    // lookup.
    if (on) {
        const auto found = weekOf(schedule, u"on"_s, *on);
        if (const Failure *failure = std::get_if<Failure>(&found))
            return *failure;
        week = std::get<qint64>(found);
    }
    std::optional<GameCell> any;
    // Cells are visited in the order games() yields them: the first unlocked match is returned at
    // once, and the first locked match is kept only as a fallback.
    for (const GameCell cell : schedule.games()) {
        if (!(schedule.game(cell) == *pairing) || (week && cell.week != *week))
            continue;
        if (!schedule.locked(cell.week))
            return cell;
        if (!any)
            any = cell;
    }
    if (any)
        return *any; // a locked game: the change says why it cannot be made
    // The message names the week only when --on gave one.
    return Failure{kExitUsage, u"--%1: %2 is not in the schedule%3"_s.arg(
                                   option, schedule.gameText(*pairing),
                                   week ? u" on "_s + schedule.weekName(*week) : QString())};
}

QByteArray line(const QString &text)
{
    // Each report line has its control characters shown as escapes, is encoded as UTF-8 and ends
    // in a newline.
    return escapeControls(text).toUtf8() + '\n';
}

QString describeMove(const EditedSchedule &before, const RepairMove &move)
{
    // Texts come from `before`, the schedule the moves were found for. A move within one week only
    // turned the game round and is reported as "becomes"; across weeks " as ..." is added only
    // when the pairing changed too.
    const QString game = before.gameText(move.before);
    if (move.from.week == move.to.week)
        return u"%1 becomes %2 on %3"_s.arg(game, before.gameText(move.after),
                                            before.weekName(move.from.week));
    return u"%1 moves from %2 to %3%4"_s.arg(
        game, before.weekName(move.from.week), before.weekName(move.to.week),
        move.after == move.before ? QString() : u" as "_s + before.gameText(move.after));
}

} // namespace

ChangeResult changeLeague(const ChangeRequest &request)
{
    ChangeResult out;
    // The lambda returns `out` itself, so report lines already gathered (such as the lock line) go
    // out with the failure.
    const auto fail = [&out](const Failure &failure) {
        out.code = failure.code;
        out.message = failure.message;
        return out;
    };

    LeagueDocument document;
    ScheduleGrid grid;
    bool hasSchedule = false;
    // The read fills the document and the grid together; hasSchedule tells whether the file holds
    // a saved schedule at all.
    const LeagueFile::ReadResult read = LeagueFile::read(request.leaguePath, document, grid,
                                                         hasSchedule);
    if (!read.ok()) {
        return fail({kExitUsage, u"cannot use the league '%1': %2%3"_s.arg(
                                     request.leaguePath, read.message,
                                     read.details.isEmpty() ? QString() : u' ' + read.details)});
    }
    if (!hasSchedule) {
        return fail({kExitUsage, u"the league '%1' holds no schedule: create one in Rotamond "
                                 u"and save the league again"_s.arg(request.leaguePath)});
    }
    QString why;
    GridRows gridRows(grid);
    // The grid is read through GridRows into an editable schedule; on failure `why` holds the
    // reason.
    std::optional<EditedSchedule> read0 = EditedSchedule::read(gridRows, &why);
    if (!read0)
        return fail({kExitUsage, why});
    EditedSchedule schedule = std::move(*read0);
    // Team names are pushed in team order, so index team - 1 holds the name of that team.
    LeagueRules rules{document.requirements, {}};
    for (int team = 1; team <= schedule.league().teams; ++team)
        rules.teamNames.push_back(schedule.league().names.name(team));
    // Week names come from the schedule passed in: after an inserted week the changed schedule has
    // one week more than the one read.
    const auto describe = [&](int index, const EditedSchedule &in) {
        return describeRequirement(rules.requirements[size_t(index)], rules.teamNames,
                                   weekNames(in));
    };

    // The lock is set before the change and the repair, so both already respect it.
    if (request.lockUntil) {
        qint64 locked = 0;
        if (*request.lockUntil != u"none") {
            std::optional<qint64> day;
            const auto found = weekOf(schedule, u"lock-until"_s, *request.lockUntil, &day);
            if (const Failure *failure = std::get_if<Failure>(&found))
                return fail(*failure);
            // Week "3" is index 2, so three weeks are locked.
            locked = std::get<qint64>(found) + 1;
            if (day) {
                // A date between weeks locks the weeks before it.
                locked = 0;
                // For a date falling between the third and fourth weeks' days, the loop stops at
                // 3, locking the first three weeks.
                while (locked < schedule.weekCount() && schedule.week(locked).day <= *day)
                    ++locked;
            }
        }
        schedule.setLockedWeeks(locked);
        out.report += line(
            locked == 0 ? u"No week is locked."_s
                        : u"Weeks up to %1 are locked."_s.arg(schedule.weekName(locked - 1)));
    }

    // The change itself.
    std::optional<ScheduleChange> change;
    QString verb;
    // Writes the found cell into `change`, which each branch below engages before calling it.
    const auto game = [&](const QString &option, const QString &text) -> std::optional<Failure> {
        const auto found = gameOf(schedule, option, text, request.on);
        if (const Failure *failure = std::get_if<Failure>(&found))
            return *failure;
        change->cell = std::get<GameCell>(found);
        return std::nullopt;
    };
    if (request.postpone || request.move) {
        const bool postpone = request.postpone.has_value();
        change = ScheduleChange{};
        if (auto failure = game(postpone ? u"postpone"_s : u"move"_s,
                                postpone ? *request.postpone : *request.move))
            return fail(*failure);
        verb = postpone ? u"Postponed"_s : u"Moved"_s;
        // Without --to, --postpone becomes a new week after the last, while --move has no target
        // and is refused.
        if (!request.to) {
            if (!postpone)
                return fail({kExitUsage, u"--move needs --to: the week to move the game to"_s});
            change->kind = ScheduleChange::Kind::NewWeek;
        } else {
            std::optional<qint64> day;
            // Only --postpone passes `day`, so for --move a date that matches no week is refused
            // inside weekOf.
            const auto found = weekOf(schedule, u"to"_s, *request.to, postpone ? &day : nullptr);
            if (const Failure *failure = std::get_if<Failure>(&found))
                return fail(*failure);
            const qint64 week = std::get<qint64>(found);
            if (day) {
                change->kind = ScheduleChange::Kind::NewWeek;
                change->day = day;
            } else {
                change->kind = ScheduleChange::Kind::Move;
                change->toWeek = week;
            }
            const qint64 from = change->cell.week;
            // With a game in week 4, "--postpone 1-2 --to 4" or "--to 3" is refused; with a
            // new-week date, the date must fall after the game's week day.
            if (postpone && (day ? schedule.week(from).day >= *day : week <= from)) {
                return fail(
                    {kExitUsage, u"--postpone moves a game later: %1 is not after %2 "
                                 u"(use --move)"_s.arg(*request.to, schedule.weekName(from))});
            }
        }
    } else if (request.swap) {
        change = ScheduleChange{};
        if (auto failure = game(u"swap"_s, *request.swap))
            return fail(*failure);
        change->kind = ScheduleChange::Kind::TurnRound;
        verb = u"Turned round"_s;
        if (request.with) {
            // The --with game is looked for without --on: its first meeting outside the locked
            // weeks.
            const auto other = gameOf(schedule, u"with"_s, *request.with, std::nullopt);
            if (const Failure *failure = std::get_if<Failure>(&other))
                return fail(*failure);
            change->kind = ScheduleChange::Kind::Swap;
            change->other = std::get<GameCell>(other);
            verb = u"Swapped"_s;
        }
    } else if (request.cancel) {
        change = ScheduleChange{};
        if (auto failure = game(u"cancel"_s, *request.cancel))
            return fail(*failure);
        change->kind = ScheduleChange::Kind::Cancel;
        verb = u"Cancelled"_s;
    }

    // The cells the change placed; the repair must leave them where the organiser put them.
    std::vector<GameCell> keep;
    if (change) {
        // The pairing and week name are taken before the change, as the report names the game as
        // it stood.
        const Pairing moved = schedule.game(change->cell);
        const QString from = schedule.weekName(change->cell.week);
        // The outcome carries the changed schedule apart from `schedule`, which is replaced only
        // after the checks below.
        ChangeOutcome made = applyChange(schedule, *change, rules);
        if (!made.made())
            return fail({kExitUsage, made.refusal});
        // The requirements are rewritten with shiftedWeeks for the inserted week before anything
        // describes them or repairs against them.
        if (made.insertedWeek)
            rules.requirements = shiftedWeeks(rules.requirements, *made.insertedWeek);
        QString what = u"%1 %2"_s.arg(verb, schedule.gameText(moved));
        if (change->kind == ScheduleChange::Kind::Swap)
            what += u" and "_s + schedule.gameText(schedule.game(change->other));
        else
            what += u" (%1)"_s.arg(from);
        // Only changes that place the game somewhere report where, using made.schedule because a
        // new week exists only there.
        if (!made.placed.empty() && change->kind != ScheduleChange::Kind::TurnRound
            && change->kind != ScheduleChange::Kind::Swap)
            what += u" to "_s + made.schedule.weekName(made.placed.front().week);
        out.report += line(what + u'.');
        // With --repair the breakage is left to the repair step; otherwise every clash and every
        // broken Must is listed.
        if (made.breaksSomething() && !request.repair) {
            QByteArray broken;
            for (const QString &clash : made.clashes)
                broken += line(u"  "_s + clash);
            for (const int index : made.brokenMusts)
                broken += line(u"  Must: "_s + describe(index, made.schedule));
            if (!request.force) {
                // This return comes before `schedule` is replaced or anything is saved.
                out.code = kExitBreaks;
                out.message = u"the change breaks what the league holds to; nothing was "
                              u"saved (--repair mends it, --force keeps it as it is)"_s;
                out.report += "It breaks:\n" + broken;
                return out;
            }
            out.report += "Kept although it breaks:\n" + broken;
        }
        schedule = std::move(made.schedule);
        keep = made.placed;
    }

    // The repair also runs with no change at all, then with `keep` empty, and mends the schedule
    // as it was saved.
    if (request.repair) {
        RepairOptions options;
        options.seconds = request.repairSeconds;
        // options.stop stays null, so only the seconds limit ends the search.
        const RepairOutcome repaired = repairSchedule(schedule, rules, keep, options);
        switch (repaired.result) {
        // Nothing to repair still goes on to save, so a lock set on the same run is kept.
        case RepairOutcome::Result::Unneeded: out.report += line(u"Nothing to repair."_s); break;
        case RepairOutcome::Result::Impossible:
            return fail({kExitConflict, repaired.why + u" Nothing was saved."_s});
        case RepairOutcome::Result::NotFound:
            return fail({kExitNotFound, repaired.why + u" Nothing was saved."_s});
        case RepairOutcome::Result::Repaired:
            out.report += line(u"Repaired with %1 %2%3:"_s.arg(repaired.moves.size())
                                   .arg(repaired.moves.size() == 1 ? u"change"_s : u"changes"_s)
                                   .arg(repaired.fewest ? u" (the fewest)"_s : QString()));
            // Moves are described against `schedule`, which is still the pre-repair one that their
            // before and from fields refer to.
            for (const RepairMove &move : repaired.moves)
                out.report += line(u"  "_s + describeMove(schedule, move));
            for (const int index : repaired.unweighed)
                out.report += line(u"  Still missed (a game is cancelled): "_s
                                   + describe(index, repaired.schedule));
            schedule = repaired.schedule;
            break;
        }
    }

    // Any week shift made for an inserted week is saved with the requirements.
    document.requirements = rules.requirements;
    // The grid the file was read into is refilled from the final schedule and saved in place of
    // the file.
    fillGrid(*schedule.rows(), grid);
    QString error;
    if (LeagueFile::save(request.leaguePath, document, &grid, &error) != FileSave::Result::Saved) {
        return fail({kExitWriteFailed,
                     u"cannot save the league '%1': %2"_s.arg(request.leaguePath, error)});
    }
    out.report += line(u"Saved %1."_s.arg(request.leaguePath));
    return out;
}

} // namespace rotamond
