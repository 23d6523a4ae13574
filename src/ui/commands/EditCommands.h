#pragma once

#include "changes/EditedSchedule.h"
#include "changes/ScheduleChange.h"
#include "changes/ScheduleRepair.h"
#include "requirements/LeagueRequirements.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QUndoStack;

namespace rotamond {

class frmMain;
class ScheduleGrid;

// The Edit menu: changes to a published schedule, game by game (postpone, move, swap home
// and away, swap two games, cancel), the locked weeks, the repair with the fewest games
// changed, and Undo and Redo of each. A command acts on the game of the grid's current
// cell. Every change is checked first: one that breaks something is made only when the
// user asks for the repair or keeps it anyway. The cells changed since the schedule was
// last saved, opened or created are marked in the grid.
class EditCommands : public QObject
{
    Q_OBJECT

public:
    // Adds the Edit menu's items to `menu`.
    EditCommands(frmMain &window, QMenu *menu);
    ~EditCommands() override;

    void mnuPostpone_Action();
    void mnuMoveToWeek_Action();
    void mnuSwapHomeAway_Action();
    void mnuSwapGames_Action();
    void mnuCancelGame_Action();
    void mnuLockWeeks_Action();
    void mnuRepair_Action();

    // The items follow the schedule and the grid's current cell.
    void EnableMenuItems();

    QUndoStack &undoStack() { return *m_stack; }
    // How long a repair may look (tests give less), and what the repair runs (tests may
    // give their own).
    RepairOptions &repairOptions() { return m_repairOptions; }

    // A new schedule, or a league opened: the changes before it are no longer undone, and
    // it is the schedule the marks compare with.
    void clearHistory();
    // The league was saved: the marks start again from the schedule as saved.
    void scheduleSaved();

signals:
    // The schedule shown was changed by a command, Undo or Redo; `backToSaved` when it is
    // again the schedule as last saved, opened or created.
    void scheduleEdited(bool backToSaved);

private:
    class Edit;

    // The grid's current cell as a game's place, when it holds a game.
    std::optional<GameCell> currentGame() const;
    // The schedule shown, read from the grid; a message says why not when it cannot be
    // changed by hand.
    std::optional<EditedSchedule> readShown(bool tell) const;
    LeagueRules rules() const;
    // What a change breaks, in words, one line each.
    QStringList breaks(const ChangeOutcome &outcome, const LeagueRules &rules) const;

    // Checks and makes `change`, named `text` for Undo.
    void makeChange(const EditedSchedule &schedule, const ScheduleChange &change,
                    const QString &text);
    // Runs the repair of `broken` keeping `keep` and shows what it would change; true once
    // the user kept it (pushed as `text`, from `before`). *found is set when a repair was
    // found, kept or not.
    bool repairAndKeep(const EditedSchedule &before, const EditedSchedule &broken,
                       const LeagueRules &rules, const std::vector<GameCell> &keep,
                       const LeagueRequirements &requirementsAfter, const QString &text,
                       bool *found = nullptr);
    // Makes `after` the schedule shown as one undoable step.
    void push(const QString &text, const EditedSchedule &before, const EditedSchedule &after,
              const LeagueRequirements &requirementsAfter);
    // Shows `schedule` in the grid (and `requirements` as the league's).
    void show(const EditedSchedule &schedule, const LeagueRequirements &requirements);
    // The marks of the changed cells and the locked weeks, from the grid as it stands.
    void updateMarks();
    // Marks what a change kept anyway breaks: the games of a team twice in a week, and the
    // changed games when a Must is broken.
    void markBroken(const EditedSchedule &schedule, const std::vector<GameCell> &placed,
                    bool brokenMusts);
    // A day picked in the date dialog, which opens on `from`; none when cancelled.
    std::optional<qint64> pickDay(const QString &title, qint64 from) const;

    frmMain &m_window;
    std::unique_ptr<QUndoStack> m_stack;
    QAction *mnuUndo = nullptr;
    QAction *mnuRedo = nullptr;
    QAction *mnuPostpone = nullptr;
    QAction *mnuMoveToWeek = nullptr;
    QAction *mnuSwapHomeAway = nullptr;
    QAction *mnuSwapGames = nullptr;
    QAction *mnuCancelGame = nullptr;
    QAction *mnuLockWeeks = nullptr;
    QAction *mnuRepair = nullptr;
    RepairOptions m_repairOptions;

    // The grid as it stood before the first change since the history was cleared, and
    // that schedule: Undo back to it shows this very grid, whose exports are the ones it
    // had.
    std::unique_ptr<ScheduleGrid> m_baseGrid;
    std::optional<EditedSchedule> m_base;
    // The schedule as last saved, when that was after a change (else m_base).
    std::optional<EditedSchedule> m_saved;
    // The schedule shown, as the last command, Undo or Redo left it (none while it is the
    // one as created or opened): what the marks compare.
    std::optional<EditedSchedule> m_shown;
};

} // namespace rotamond
