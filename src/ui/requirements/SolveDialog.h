#pragma once

#include "solver/RequirementsSolver.h"

#include <QDialog>
#include <QElapsedTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace rotamond {

// The progress of a schedule being made to meet a league's requirements: the engine
// runs on a thread of its own while this window-modal dialog shows the time left and
// the best schedule so far in words, with Stop (keep the best so far) and Cancel (keep
// the schedule shown before). The window behind goes on painting; its controls wait.
class SolveDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Ending {
        Finished,  // the engine ended by itself (its time or its budget ran out, or done)
        Stopped,   // Stop: the best so far is the answer
        Cancelled, // Cancel (or the window closed): drop the answer
    };

    // `work` runs the engine with the options it is given (the stop flag and the
    // progress of this dialog set in them) and keeps its answer; it runs on the worker.
    SolveDialog(std::function<void(const SolverOptions &)> work, const SolverOptions &options,
                QWidget *parent = nullptr);
    ~SolveDialog() override;

    // Runs the work, the dialog shown meanwhile; returns once it has ended. An
    // exception it threw is thrown again here.
    Ending run();

    void stop();
    void reject() override; // Cancel, Escape and the close button

    // The best schedule so far, in words: "all requirements met; 12 preference points
    // missed", "requirements not yet met: 3 short", "no schedule yet".
    static QString bestText(const SolverStatus &status);
    // "About 25 s left", or how much of a budget of moves is done.
    static QString timeText(const SolverStatus &status);

signals:
    // Each time the shown figures change (tests stop or cancel from here).
    void progressShown(const SolverStatus &status);

private:
    void poll();

    std::function<void(const SolverOptions &)> m_work;
    SolverOptions m_options;
    std::exception_ptr m_failure;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    Ending m_ending = Ending::Finished;
    std::mutex m_mutex;
    SolverStatus m_status; // guarded by m_mutex
    bool m_hasStatus = false;
    QElapsedTimer m_clock;

    QLabel *lblTime = nullptr;
    QLabel *lblBest = nullptr;
    QProgressBar *barTime = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *cmdCancel = nullptr;
    QTimer *m_timer = nullptr;
    QEventLoop *m_loop = nullptr;
};

} // namespace rotamond
