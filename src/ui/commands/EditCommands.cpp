/*
 * Runs the Edit menu's changes to a generated schedule and their undo history. Each action reads
 * the shown grid anew as an EditedSchedule through readShown, asks the user in frmChoice dialogs,
 * and passes a ScheduleChange through makeChange to applyChange. When the change breaks rules,
 * makeChange offers a repair, which runs on a worker thread under LongWork, or keeping the change
 * anyway. Every accepted change is pushed as an Edit on the QUndoStack, whose redo and undo call
 * show to rebuild m_grid from the stored schedule, restore the requirements and keep the view's
 * cell and scroll position. m_base, m_baseGrid, m_saved and m_shown feed updateMarks, which
 * outlines the cells changed since the last save and greys locked weeks; clearHistory drops all of
 * them without sending the stack's signals.
 */
#include "ui/commands/EditCommands.h"

#include "generator/GridFill.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "ui/ScheduleModel.h"
#include "ui/ScheduleView.h"
#include "ui/changes/frmChoice.h"
#include "ui/commands/RequirementCommands.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/frmDate.h"
#include "ui/frmMain.h"
#include "widgets/LongWork.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>

#include <atomic>
#include <chrono>
#include <future>
#include <map>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// These are the result codes given to frmChoice buttons; kCancel is 0, the same value
// QDialog::Rejected has.
enum Answer { kCancel = 0, kRepair = 1, kKeep = 2, kChoose = 3 };

// frmChoice takes its rows as a QStringList, so the texts are copied into one.
QStringList toList(const std::vector<QString> &texts)
{
    QStringList list;
    for (const QString &t : texts)
        list << t;
    return list;
}

} // namespace

// One change as Undo and Redo see it: the schedule before and after, and the league's
// requirements when the change moved their weeks (a week inserted).
class EditCommands::Edit : public QUndoCommand
{
public:
    // Holds full copies of both schedules and both requirement lists, so undo and redo need
    // nothing else to restore either side.
    Edit(EditCommands &owner, const QString &text, EditedSchedule before, EditedSchedule after,
         LeagueRequirements requirementsBefore, LeagueRequirements requirementsAfter)
        : QUndoCommand(text)
        , m_owner(owner)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_requirementsBefore(std::move(requirementsBefore))
        , m_requirementsAfter(std::move(requirementsAfter))
    {}

    // QUndoStack::push calls redo at once, so pushing an Edit also shows its after state; both
    // directions go through show, which rebuilds the grid.
    void undo() override { m_owner.show(m_before, m_requirementsBefore); }
    void redo() override { m_owner.show(m_after, m_requirementsAfter); }

private:
    // The owner holds the stack, and the stack holds these commands.
    EditCommands &m_owner;
    EditedSchedule m_before;
    EditedSchedule m_after;
    LeagueRequirements m_requirementsBefore;
    LeagueRequirements m_requirementsAfter;
};

EditCommands::EditCommands(frmMain &window, QMenu *menu)
    : m_window(window)
    , m_stack(std::make_unique<QUndoStack>())
{
    // Sets the repair options' seconds to 10; repairAndKeep copies these options into every run.
    m_repairOptions.seconds = 10;

    // The stack's actions enable themselves and add the top command's text to this prefix, so the
    // entry reads, for example, Undo Postpone followed by the game.
    mnuUndo = m_stack->createUndoAction(menu, u"&Undo"_s);
    mnuUndo->setObjectName(u"mnuUndo"_s);
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = m_stack->createRedoAction(menu, u"&Redo"_s);
    mnuRedo->setObjectName(u"mnuRedo"_s);
    mnuRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu->addAction(mnuUndo);
    menu->addAction(mnuRedo);
    menu->addSeparator();

    // Adds one menu entry, named so tests can find it, and connects it to its slot.
    const auto item = [&](const QString &text, const QString &name, void (EditCommands::*slot)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuPostpone = item(u"&Postpone Game..."_s, u"mnuPostpone"_s, &EditCommands::mnuPostpone_Action);
    mnuMoveToWeek = item(u"&Move Game to Week..."_s, u"mnuMoveToWeek"_s,
                         &EditCommands::mnuMoveToWeek_Action);
    mnuSwapHomeAway = item(u"Swap &Home and Away"_s, u"mnuSwapHomeAway"_s,
                           &EditCommands::mnuSwapHomeAway_Action);
    mnuSwapGames = item(u"&Swap Games..."_s, u"mnuSwapGames"_s, &EditCommands::mnuSwapGames_Action);
    mnuCancelGame = item(u"&Cancel Game..."_s, u"mnuCancelGame"_s,
                         &EditCommands::mnuCancelGame_Action);
    menu->addSeparator();
    mnuLockWeeks = item(u"&Lock Weeks..."_s, u"mnuLockWeeks"_s, &EditCommands::mnuLockWeeks_Action);
    mnuRepair = item(u"R&epair Schedule"_s, u"mnuRepair"_s, &EditCommands::mnuRepair_Action);

    // Menu shortcuts must work while the focus is anywhere in the window.
    window.addActions({mnuUndo, mnuRedo});

    // Enabling is worked out again when the menu opens, when the current cell moves, when the grid
    // changes and when the stack moves.
    connect(menu, &QMenu::aboutToShow, this, &EditCommands::EnableMenuItems);
    connect(window.SSDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &EditCommands::EnableMenuItems);
    // A grid change made outside this class also recomputes the outlines and the locked rows.
    connect(&window.m_grid, &ScheduleGrid::changed, this, [this] {
        updateMarks();
        EnableMenuItems();
    });
    // indexChanged fires on push, undo and redo; scheduleEdited carries whether the stack is at
    // its clean index, which scheduleSaved sets.
    connect(m_stack.get(), &QUndoStack::indexChanged, this, [this] {
        updateMarks();
        EnableMenuItems();
        emit scheduleEdited(m_stack->isClean());
    });
    EnableMenuItems();
}

EditCommands::~EditCommands() = default;

void EditCommands::EnableMenuItems()
{
    // Every entry depends on cmdApply being enabled, and the game entries also need the current
    // cell to hold a game.
    const bool schedule = m_window.cmdApply->isEnabled();
    const bool game = schedule && currentGame().has_value();
    for (QAction *onGame :
         {mnuPostpone, mnuMoveToWeek, mnuSwapHomeAway, mnuSwapGames, mnuCancelGame})
        onGame->setEnabled(game);
    mnuLockWeeks->setEnabled(schedule);
    mnuRepair->setEnabled(schedule);
}

void EditCommands::clearHistory()
{
    // Not a change of the schedule: the stack's signals are the user's changes only.
    {
        // The blocker keeps the stack from sending indexChanged, so clearing is not reported
        // through scheduleEdited.
        const QSignalBlocker quiet(m_stack.get());
        m_stack->clear();
    }
    // With m_base gone, the next push takes its before state as the new base.
    m_baseGrid.reset();
    m_base.reset();
    m_saved.reset();
    m_shown.reset();
    updateMarks();
    EnableMenuItems();
}

void EditCommands::scheduleSaved()
{
    // The shown state becomes the reference for change outlines; the stack's signals are blocked,
    // so marking it clean emits no scheduleEdited.
    m_saved = m_shown;
    {
        const QSignalBlocker quiet(m_stack.get());
        m_stack->setClean();
    }
    updateMarks();
}

std::optional<GameCell> EditCommands::currentGame() const
{
    const QModelIndex index = m_window.SSDBGrid1->currentIndex();
    // A game cell holds exactly two team names under TeamsRole. The time row and Date column, when
    // the model has them, are taken off: with both, view row 3 and column 2 give week 2 and column
    // 1.
    if (!index.isValid() || index.data(ScheduleModel::TeamsRole).toStringList().size() != 2)
        return std::nullopt;
    const ScheduleModel *model = m_window.model();
    const qint64 week = index.row() - (model->hasTimeRow() ? 1 : 0);
    const qint64 column = index.column() - (model->hasDateColumn() ? 1 : 0);
    // Header cells give a negative week or column and are not games.
    if (week < 0 || column < 0)
        return std::nullopt;
    return GameCell{week, column};
}

std::optional<EditedSchedule> EditCommands::readShown(bool tell) const
{
    if (!m_window.cmdApply->isEnabled())
        return std::nullopt;
    // Read anew each time: the grid may have been relabelled (League > Team Names).
    GridRows rows(m_window.m_grid);
    QString why;
    std::optional<EditedSchedule> schedule = EditedSchedule::read(rows, &why);
    // With tell false the reason is dropped, and the caller sees only that there is no schedule.
    if (!schedule && tell)
        Dialogs::instance().message(&m_window, u"This schedule cannot be changed: %1"_s.arg(why));
    return schedule;
}

LeagueRules EditCommands::rules() const
{
    LeagueRules r;
    r.requirements = m_window.m_requirements->requirements();
    const ScheduleLeague &league = m_window.m_grid.league();
    // teams is used when it is positive, otherwise N; names are read for team numbers 1 to that
    // count.
    const qint64 teams = league.teams > 0 ? league.teams : league.N;
    for (qint64 t = 1; t <= teams; ++t)
        r.teamNames.push_back(league.names.name(t));
    return r;
}

QStringList EditCommands::breaks(const ChangeOutcome &outcome, const LeagueRules &rules) const
{
    // Lists the clashes first, then each broken must requirement described with the outcome's week
    // names; row numbers outside the requirements are skipped.
    QStringList lines = toList(outcome.clashes);
    const std::vector<QString> weeks = weekNames(outcome.schedule);
    for (const int row : outcome.brokenMusts) {
        if (row >= 0 && size_t(row) < rules.requirements.size())
            lines << u"Must: %1"_s.arg(
                describeRequirement(rules.requirements[size_t(row)], rules.teamNames, weeks));
    }
    return lines;
}

void EditCommands::mnuPostpone_Action()
{
    const std::optional<GameCell> cell = currentGame();
    const std::optional<EditedSchedule> schedule = readShown(true);
    if (!cell || !schedule)
        return;
    const Pairing game = schedule->game(*cell);
    const QString named = schedule->gameText(game);
    // The choices: the spare weeks after the game's where both teams are free, then a new
    // week at the end, then (dated) a new week on a date.
    QStringList items;
    // weeks[i] is the week offered by items[i]; atEnd marks where the new-week choices begin.
    std::vector<qint64> weeks;
    // Offers only later weeks that are not locked and in which neither team already plays.
    for (qint64 w = cell->week + 1; w < schedule->weekCount(); ++w) {
        if (schedule->locked(w) || schedule->gameOf(game.a, w) || schedule->gameOf(game.b, w))
            continue;
        items << schedule->weekName(w);
        weeks.push_back(w);
    }
    const int atEnd = int(items.size());
    items << u"A new week after the last"_s;
    if (schedule->dated())
        items << u"A new week on a date..."_s;
    frmChoice dialog(u"Postpone Game"_s,
                     u"Postpone %1 (%2) to:"_s.arg(named, schedule->weekName(cell->week)), items,
                     true, {{u"cmdOK"_s, u"OK"_s, kChoose}, {u"cmdCancel"_s, u"Cancel"_s, kCancel}},
                     &m_window);
    // Any code other than OK, or OK with no enabled row, leaves the schedule unchanged.
    if (Dialogs::instance().execModal(&dialog) != kChoose || dialog.chosen() < 0)
        return;
    const int chosen = dialog.chosen();
    ScheduleChange change;
    change.cell = *cell;
    // With two spare weeks, choice 0 or 1 moves the game there, 2 adds a week at the end, and 3,
    // offered only when the schedule is dated, asks for a date.
    if (chosen < atEnd) {
        change.kind = ScheduleChange::Kind::Move;
        change.toWeek = weeks[size_t(chosen)];
    } else {
        change.kind = ScheduleChange::Kind::NewWeek;
        if (chosen > atEnd) {
            // The calendar opens on the day after the game's week; cancelling it cancels the
            // postponement.
            change.day = pickDay(u"Postpone %1 to"_s.arg(named),
                                 schedule->week(cell->week).day + 1);
            if (!change.day)
                return;
        }
    }
    makeChange(*schedule, change, u"Postpone %1"_s.arg(named));
}

std::optional<qint64> EditCommands::pickDay(const QString &title, qint64 from) const
{
    // Uses the same Module1 globals as the start-date dialog: gbCancel is reset and gdPassDay is
    // set to `from` before the dialog shows, then read back as a day number; nullopt unless the
    // dialog was accepted.
    Module1::gbCancel = false;
    frmDate dialog(&m_window);
    dialog.setWindowTitle(title);
    Module1::gdPassDay = std::make_shared<Date>(Date::fromDayNumber(from));
    dialog.Calendar1->setCurrentDate(Module1::gdPassDay);
    dialog.showModal();
    if (dialog.result() != QDialog::Accepted || Module1::gbCancel || !Module1::gdPassDay)
        return std::nullopt;
    return Module1::gdPassDay->dayNumber();
}

void EditCommands::mnuMoveToWeek_Action()
{
    const std::optional<GameCell> cell = currentGame();
    const std::optional<EditedSchedule> schedule = readShown(true);
    if (!cell || !schedule)
        return;
    const Pairing game = schedule->game(*cell);
    const QString named = schedule->gameText(game);
    QStringList items;
    std::vector<qint64> weeks;
    // firstFree is the list position of the first week in which both teams are free, so the dialog
    // opens there; weeks in which a team plays are still offered, naming who plays.
    int firstFree = -1;
    for (qint64 w = 0; w < schedule->weekCount(); ++w) {
        if (w == cell->week || schedule->locked(w))
            continue;
        QStringList busy;
        for (const int team : {int(game.a), int(game.b)}) {
            if (schedule->gameOf(team, w))
                busy << u"%1 plays"_s.arg(schedule->teamName(team));
        }
        if (busy.isEmpty() && firstFree < 0)
            firstFree = int(items.size());
        items << u"%1: %2"_s.arg(schedule->weekName(w),
                                 busy.isEmpty() ? u"both teams free"_s : busy.join(u", "_s));
        weeks.push_back(w);
    }
    // Empty when every week other than the game's own is locked.
    if (items.isEmpty()) {
        Dialogs::instance().message(&m_window, u"Every other week is locked."_s);
        return;
    }
    frmChoice dialog(u"Move Game to Week"_s,
                     u"Move %1 (%2) to:"_s.arg(named, schedule->weekName(cell->week)), items, true,
                     {{u"cmdOK"_s, u"OK"_s, kChoose}, {u"cmdCancel"_s, u"Cancel"_s, kCancel}},
                     &m_window);
    // std::max puts the dialog on row 0 when no week has both teams free.
    dialog.setCurrentItem(std::max(0, firstFree));
    if (Dialogs::instance().execModal(&dialog) != kChoose || dialog.chosen() < 0)
        return;
    ScheduleChange change;
    change.kind = ScheduleChange::Kind::Move;
    change.cell = *cell;
    change.toWeek = weeks[size_t(dialog.chosen())];
    makeChange(*schedule, change, u"Move %1"_s.arg(named));
}

void EditCommands::mnuSwapHomeAway_Action()
{
    const std::optional<GameCell> cell = currentGame();
    const std::optional<EditedSchedule> schedule = readShown(true);
    if (!cell || !schedule)
        return;
    ScheduleChange change;
    // TurnRound swaps home and away; no dialog is needed, so the change is made at once.
    change.kind = ScheduleChange::Kind::TurnRound;
    change.cell = *cell;
    makeChange(*schedule, change,
               u"Swap Home and Away of %1"_s.arg(schedule->gameText(schedule->game(*cell))));
}

void EditCommands::mnuSwapGames_Action()
{
    const std::optional<GameCell> cell = currentGame();
    const std::optional<EditedSchedule> schedule = readShown(true);
    if (!cell || !schedule)
        return;
    const QString named = schedule->gameText(schedule->game(*cell));
    QStringList items;
    std::vector<GameCell> cells;
    int sameWeek = -1;
    // Any other game outside a locked week can be the partner; sameWeek remembers the first one in
    // the game's own week so the dialog opens on it.
    for (const GameCell other : schedule->games()) {
        if (other == *cell || schedule->locked(other.week))
            continue;
        if (other.week == cell->week && sameWeek < 0)
            sameWeek = int(items.size());
        items << u"%1: %2"_s.arg(schedule->weekName(other.week),
                                 schedule->gameText(schedule->game(other)));
        cells.push_back(other);
    }
    if (items.isEmpty()) {
        Dialogs::instance().message(&m_window, u"There is no other game that can change."_s);
        return;
    }
    frmChoice dialog(
        u"Swap Games"_s, u"Swap %1 (%2) with:"_s.arg(named, schedule->weekName(cell->week)), items,
        true, {{u"cmdOK"_s, u"OK"_s, kChoose}, {u"cmdCancel"_s, u"Cancel"_s, kCancel}}, &m_window);
    dialog.setCurrentItem(std::max(0, sameWeek));
    if (Dialogs::instance().execModal(&dialog) != kChoose || dialog.chosen() < 0)
        return;
    ScheduleChange change;
    change.kind = ScheduleChange::Kind::Swap;
    change.cell = *cell;
    change.other = cells[size_t(dialog.chosen())];
    makeChange(*schedule, change,
               u"Swap %1 and %2"_s.arg(named, schedule->gameText(schedule->game(change.other))));
}

void EditCommands::mnuCancelGame_Action()
{
    const std::optional<GameCell> cell = currentGame();
    const std::optional<EditedSchedule> schedule = readShown(true);
    if (!cell || !schedule)
        return;
    const QString named = schedule->gameText(schedule->game(*cell));
    // A declined confirmation ends the action with no change.
    if (!Dialogs::instance().confirm(
            &m_window,
            u"Cancel %1 (%2)? It is taken out of the schedule, and calendars show it cancelled."_s
                .arg(named, schedule->weekName(cell->week)),
            u"Cancel &Game"_s))
        return;
    ScheduleChange change;
    change.kind = ScheduleChange::Kind::Cancel;
    change.cell = *cell;
    makeChange(*schedule, change, u"Cancel %1"_s.arg(named));
}

void EditCommands::mnuLockWeeks_Action()
{
    const std::optional<EditedSchedule> schedule = readShown(true);
    if (!schedule)
        return;
    // Row 0 unlocks; row k locks weeks 0 to k-1, so the chosen row is itself the number of locked
    // weeks. Choosing the third week gives row 3, and three weeks are locked.
    QStringList items{u"No week locked"_s};
    for (qint64 w = 0; w < schedule->weekCount(); ++w)
        items << u"Lock weeks up to %1"_s.arg(schedule->weekName(w));
    frmChoice dialog(
        u"Lock Weeks"_s, u"The games of locked weeks have been played: no change touches them."_s,
        items, true, {{u"cmdOK"_s, u"OK"_s, kChoose}, {u"cmdCancel"_s, u"Cancel"_s, kCancel}},
        &m_window);
    // Opens on the row of the current locked count.
    dialog.setCurrentItem(int(schedule->lockedWeeks()));
    if (Dialogs::instance().execModal(&dialog) != kChoose || dialog.chosen() < 0)
        return;
    const qint64 weeks = dialog.chosen();
    // Choosing the current count pushes nothing.
    if (weeks == schedule->lockedWeeks())
        return;
    EditedSchedule after = *schedule;
    after.setLockedWeeks(weeks);
    // The requirements go in unchanged, since locking moves no week.
    push(weeks == 0 ? u"Unlock Weeks"_s
                    : u"Lock Weeks up to %1"_s.arg(schedule->weekName(weeks - 1)),
         *schedule, after, m_window.m_requirements->requirements());
}

void EditCommands::mnuRepair_Action()
{
    const std::optional<EditedSchedule> schedule = readShown(true);
    if (!schedule)
        return;
    const LeagueRules r = rules();
    // before and broken are the same object here. repairAndKeep tells the two cases apart by
    // address to pick the plain-repair wording and the nothing-to-repair message; no cells are
    // passed as `keep`.
    repairAndKeep(*schedule, *schedule, r, {}, r.requirements, u"Repair Schedule"_s);
}

void EditCommands::makeChange(const EditedSchedule &schedule, const ScheduleChange &change,
                              const QString &text)
{
    const LeagueRules r = rules();
    // applyChange returns the new schedule together with what it breaks; a refused change shows
    // its refusal and stops.
    const ChangeOutcome out = applyChange(schedule, change, r);
    if (!out.made()) {
        Dialogs::instance().message(&m_window, out.refusal);
        return;
    }
    LeagueRules after = r;
    // An inserted week shifts the requirements' weeks, and these shifted requirements go with the
    // change into the undo stack.
    if (out.insertedWeek)
        after.requirements = shiftedWeeks(r.requirements, *out.insertedWeek);
    if (!out.breaksSomething()) {
        push(text, schedule, out.schedule, after.requirements);
        return;
    }
    // Asked again after a repair that found nothing, so the user may still keep it.
    for (;;) {
        frmChoice ask(u"Change Breaks the Schedule"_s, u"%1 breaks:"_s.arg(text),
                      breaks(out, after), false,
                      {{u"cmdRepair"_s, u"&Repair..."_s, kRepair},
                       {u"cmdKeep"_s, u"&Keep Anyway"_s, kKeep},
                       {u"cmdCancel"_s, u"Cancel"_s, kCancel}},
                      &m_window);
        switch (Dialogs::instance().execModal(&ask)) {
        case kRepair: {
            // repairAndKeep sets found once the search reached a result the user saw, and the loop
            // then ends whether or not the repair was kept. A search that finds nothing comes back
            // to the same question.
            bool found = false;
            // The games the change placed are passed as `keep`.
            if (repairAndKeep(schedule, out.schedule, after, out.placed, after.requirements, text,
                              &found)
                || found)
                return;
            break;
        }
        case kKeep:
            push(text, schedule, out.schedule, after.requirements);
            // Keeping a broken change marks as strong the games whose teams play twice in a week
            // and, when a must is broken, the games the change placed.
            markBroken(out.schedule, out.placed, !out.brokenMusts.empty());
            return;
        // Cancel, or any other code, drops the change.
        default: return;
        }
    }
}

bool EditCommands::repairAndKeep(const EditedSchedule &before, const EditedSchedule &broken,
                                 const LeagueRules &rules, const std::vector<GameCell> &keep,
                                 const LeagueRequirements &requirementsAfter, const QString &text,
                                 bool *found)
{
    RepairOutcome result;
    std::atomic<bool> stop{false};
    // A copy of the options carries this run's stop flag; the flag lives in this frame, which
    // lasts until get() has returned.
    RepairOptions options = m_repairOptions;
    options.stop = &stop;
    // The search runs on its own thread while this lambda polls it; the result of LongWork::run,
    // `stopped`, picks the message when no repair is found.
    const bool stopped = LongWork::run(
        &m_window, u"Repair Schedule"_s,
        u"Looking for the repair that changes the fewest games..."_s, [&](Progress &progress) {
            // The search is told to stop through its own flag, and keeps the best it found.
            auto search = std::async(std::launch::async,
                                     [&] { return repairSchedule(broken, rules, keep, options); });
            // Polling every 50 ms keeps the progress window responsive; a false step sets the stop
            // flag, and the loop still waits for the search to return.
            while (search.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                if (!progress.step(0, 0))
                    stop = true;
            }
            result = search.get();
            progress.step(1, 1);
        });

    switch (result.result) {
    case RepairOutcome::Result::Unneeded:
        if (found)
            *found = true;
        // The same object means a plain Repair, which then has nothing to do. For a repair after a
        // change, the changed schedule itself is pushed as it is.
        if (&before == &broken) {
            Dialogs::instance().message(
                &m_window, u"The schedule breaks nothing: there is nothing to repair."_s);
            return false;
        }
        push(text, before, broken, requirementsAfter);
        return true;
    case RepairOutcome::Result::Impossible:
    case RepairOutcome::Result::NotFound:
        Dialogs::instance().message(
            &m_window,
            stopped ? u"The repair was stopped before it found a schedule that breaks nothing."_s
                    : u"No repair was found: %1"_s.arg(result.why));
        return false;
    case RepairOutcome::Result::Repaired: break;
    }
    if (found)
        *found = true;

    QStringList lines;
    // Each move is named with the broken schedule's week for where it was and the repaired
    // schedule's week for where it goes; a changed home team means the game was also turned.
    for (const RepairMove &m : result.moves) {
        const QString game = broken.gameText(m.before);
        const bool moved = m.from.week != m.to.week;
        const bool turned = m.after.a != m.before.a;
        if (moved && turned)
            lines << u"%1 moves from %2 to %3, home and away swapped"_s.arg(
                game, broken.weekName(m.from.week), result.schedule.weekName(m.to.week));
        else if (moved)
            lines << u"%1 moves from %2 to %3"_s.arg(game, broken.weekName(m.from.week),
                                                     result.schedule.weekName(m.to.week));
        else
            lines << u"%1 becomes %2 (%3)"_s.arg(game, result.schedule.gameText(m.after),
                                                 result.schedule.weekName(m.to.week));
    }
    // Adds the requirements the repair still misses; row numbers outside the requirements are
    // skipped.
    for (const int row : result.unweighed) {
        if (row >= 0 && size_t(row) < rules.requirements.size())
            lines << u"Still missed: %1"_s.arg(describeRequirement(
                rules.requirements[size_t(row)], rules.teamNames, weekNames(result.schedule)));
    }
    const QString count = result.moves.size() == 1 ? u"1 game"_s
                                                   : u"%1 games"_s.arg(result.moves.size());
    QString intro = &before == &broken
                        ? u"The repair changes %1:"_s.arg(count)
                        : u"%1, repaired: the repair changes %2 more:"_s.arg(text, count);
    if (!result.fewest)
        intro += u"\n(The search ended before it could prove that no repair changes fewer.)"_s;
    frmChoice preview(
        u"Repair Schedule"_s, intro, lines, false,
        {{u"cmdKeepRepair"_s, u"&Keep Repair"_s, kKeep}, {u"cmdCancel"_s, u"Cancel"_s, kCancel}},
        &m_window);
    // Only Keep Repair pushes, and what is pushed is the repaired schedule with the requirements
    // that go with the change.
    if (Dialogs::instance().execModal(&preview) != kKeep)
        return false;
    push(text, before, result.schedule, requirementsAfter);
    return true;
}

void EditCommands::push(const QString &text, const EditedSchedule &before,
                        const EditedSchedule &after, const LeagueRequirements &requirementsAfter)
{
    // The first push after clearHistory records the before state and a copy of the grid as it
    // stands, so show can rebuild that grid exactly.
    if (!m_base) {
        // The grid as created or opened, kept as it is so that Undo gives it back exactly.
        m_base = before;
        m_baseGrid = std::make_unique<ScheduleGrid>();
        GridRows rows(m_window.m_grid);
        fillGrid(rows, *m_baseGrid);
    }
    // The requirements before are the window's at push time, and push's call to redo shows
    // `after`.
    m_stack->push(new Edit(*this, text, before, after, m_window.m_requirements->requirements(),
                           requirementsAfter));
}

void EditCommands::show(const EditedSchedule &schedule, const LeagueRequirements &requirements)
{
    frmMain &w = m_window;
    QTableView *view = w.SSDBGrid1;
    // The current cell and scroll values are read before the grid is swapped and restored
    // afterwards, so undo and redo do not move the view.
    const QModelIndex current = view->currentIndex();
    const int across = view->horizontalScrollBar()->value();
    const int down = view->verticalScrollBar()->value();

    ScheduleGrid made;
    // Returning to the base schedule refills the grid from the kept copy rather than from rows
    // generated out of the schedule.
    if (m_base && m_baseGrid && schedule == *m_base) {
        GridRows rows(*m_baseGrid);
        fillGrid(rows, made);
    } else {
        const std::unique_ptr<ScheduleRows> rows = schedule.rows();
        fillGrid(*rows, made);
    }
    // The names are the league's as it stands (they may have changed since), not part of
    // the change.
    if (!(made.league().names == w.m_grid.league().names)) {
        ScheduleLeague league = made.league();
        league.names = w.m_grid.league().names;
        made.setLeague(league);
    }
    m_shown = schedule;
    // The requirements list is refreshed only when it really differs.
    if (requirements != w.m_requirements->requirements())
        w.m_requirements->showRequirements(requirements);
    // Column sizes are worked out again only when the number of columns changed.
    if (made.ColumnCount() != w.m_grid.ColumnCount())
        w.m_presentation = ScheduleGenerator::sizeColumns(made.ColumnCount(), schedule.dated(),
                                                          view->width());
    w.m_grid.swapContents(made);

    // The view stays where it was, on the same cell.
    if (current.isValid()) {
        // If the new grid no longer has the old position, no cell is restored.
        const QModelIndex again = w.model()->index(current.row(), current.column());
        if (again.isValid())
            view->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect
                                                               | QItemSelectionModel::Rows);
    }
    view->horizontalScrollBar()->setValue(across);
    view->verticalScrollBar()->setValue(down);
    updateMarks();
}

void EditCommands::updateMarks()
{
    auto *view = static_cast<ScheduleView *>(m_window.SSDBGrid1);
    const ScheduleModel *model = m_window.model();
    const qint64 top = model->hasTimeRow() ? 1 : 0;
    const int left = model->hasDateColumn() ? 1 : 0;
    const ScheduleLeague &league = m_window.m_grid.league();
    // Locked rows start below the time row; the count is read from the league's history and is 0
    // when cmdApply is disabled or there is no history.
    const qint64 locked = m_window.cmdApply->isEnabled() && league.history
                              ? league.history->lockedWeeks
                              : 0;
    view->setLockedRows(top, locked);

    std::vector<GridCell> cells;
    // Changes are measured from the last save, or from the base when nothing has been saved since
    // the history began; with neither, no cell is outlined.
    const std::optional<EditedSchedule> &since = m_saved ? m_saved : m_base;
    if (since && m_shown) {
        // Schedule cells are moved into view cells by the time row and Date column.
        for (const GameCell c : changedCells(*since, *m_shown))
            cells.push_back({c.week + top, int(c.column) + left});
    }
    view->setChangedCells(cells);
}

void EditCommands::markBroken(const EditedSchedule &schedule, const std::vector<GameCell> &placed,
                              bool brokenMusts)
{
    const ScheduleModel *model = m_window.model();
    const qint64 top = model->hasTimeRow() ? 1 : 0;
    const int left = model->hasDateColumn() ? 1 : 0;
    std::vector<GridCell> strong;
    // Counts each team's games per week, skipping pairings that involve team 0; a cell is strong
    // when either of its teams plays more than once that week. With 1-2 and 2-3 in one week, team
    // 2 has two games, so both cells are marked.
    for (qint64 w = 0; w < schedule.weekCount(); ++w) {
        std::map<int, int> games;
        const auto &cells = schedule.week(w).cells;
        for (const Pairing p : cells) {
            if (p.a != 0 && p.b != 0) {
                ++games[p.a];
                ++games[p.b];
            }
        }
        for (size_t c = 0; c < cells.size(); ++c) {
            const Pairing p = cells[c];
            if (p.a != 0 && p.b != 0 && (games[p.a] > 1 || games[p.b] > 1))
                strong.push_back({w + top, int(c) + left});
        }
    }
    if (brokenMusts) {
        for (const GameCell c : placed)
            strong.push_back({c.week + top, int(c.column) + left});
    }
    // No named cells are given, only strong ones; nothing is marked when no strong cell was found.
    if (!strong.empty())
        static_cast<ScheduleView *>(m_window.SSDBGrid1)->markCells(strong, {});
}

} // namespace rotamond
