/*
 * Shows a long solve in progress and lets the user end it. run starts the work on a worker thread
 * and spins a local event loop. The engine's progress callback stores the latest status under a
 * mutex, and a 100 ms timer's poll copies it out to the labels and bar. Stop and Cancel only set
 * an atomic flag that the callback reads. The loop quits once the worker marks itself done, after
 * which run joins it and rethrows any exception it caught.
 */
#include "ui/requirements/SolveDialog.h"

#include "widgets/WindowParts.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

using namespace Qt::StringLiterals;

namespace rotamond {

QString SolveDialog::bestText(const SolverStatus &status)
{
    if (!status.hasSchedule)
        return u"No schedule yet."_s;
    // An unmet requirement outranks missed preferences, so infeasibility is reported before the
    // objective.
    if (status.best.infeasibility > 0)
        return u"Best so far: requirements not yet met: %1 short."_s.arg(status.best.infeasibility);
    if (status.best.objective == 0)
        return u"Best so far: all requirements met; every preference met."_s;
    return u"Best so far: all requirements met; %1 preference point%2 missed."_s
        .arg(status.best.objective)
        .arg(status.best.objective == 1 ? QString() : u"s"_s);
}

QString SolveDialog::timeText(const SolverStatus &status)
{
    if (status.timeLimitMs > 0) {
        const qint64 left = std::max<qint64>(0, status.timeLimitMs - status.elapsedMs);
        // Rounds up: 1500 ms left shows 2 s, and 0 is shown only when nothing is left.
        return u"About %1 s left."_s.arg((left + 999) / 1000);
    }
    if (status.iterations > 0) {
        return u"%1% of the moves done."_s.arg(
            std::min<qint64>(100, status.iterationsDone * 100 / status.iterations));
    }
    return u"%1 s so far."_s.arg(status.elapsedMs / 1000);
}

SolveDialog::SolveDialog(std::function<void(const SolverOptions &)> work,
                         const SolverOptions &options, QWidget *parent)
    : QDialog(parent, dialogFlags())
    , m_work(std::move(work))
    , m_options(options)
{
    setWindowTitle(u"Create Schedule"_s);
    setWindowModality(Qt::WindowModal);
    auto *lblWhat = new QLabel(u"Looking for a schedule that meets the requirements..."_s);
    lblTime = new QLabel(u"Starting..."_s);
    lblTime->setObjectName(u"lblTime"_s);
    lblBest = new QLabel(u"No schedule yet."_s);
    lblBest->setObjectName(u"lblBest"_s);
    lblBest->setMinimumWidth(420);
    barTime = new QProgressBar;
    barTime->setObjectName(u"barTime"_s);
    // A range of 1000 lets the bar move in tenths of a percent.
    barTime->setRange(0, 1000);
    barTime->setTextVisible(false);
    auto *buttons = new QDialogButtonBox;
    cmdStop = buttons->addButton(u"&Stop"_s, QDialogButtonBox::AcceptRole);
    cmdStop->setObjectName(u"cmdStop"_s);
    cmdStop->setToolTip(u"Ends the search and keeps the best schedule found so far."_s);
    cmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setToolTip(u"Ends the search and keeps the schedule shown before."_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWhat);
    layout->addWidget(barTime);
    layout->addWidget(lblTime);
    layout->addWidget(lblBest);
    layout->addWidget(buttons);
    connect(cmdStop, &QPushButton::clicked, this, &SolveDialog::stop);
    connect(cmdCancel, &QPushButton::clicked, this, &SolveDialog::reject);

    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &SolveDialog::poll);
}

SolveDialog::~SolveDialog() = default;

SolveDialog::Ending SolveDialog::run()
{
    SolverOptions options = m_options;
    options.stop = &m_stop;
    // Runs on the worker; its result is false once Stop or Cancel has set m_stop, or once a
    // perfect schedule is held.
    options.progress = [this](const SolverStatus &status) {
        const std::lock_guard lock(m_mutex);
        m_status = status;
        m_hasStatus = true;
        // A schedule that meets every requirement and misses no preference cannot be
        // bettered: the rest of the time would be spent for nothing.
        const bool perfect = status.hasSchedule && status.best == Score{};
        return !m_stop.load() && !perfect;
    };
    // Any exception is caught and kept here, since one leaving a std::thread's function would end
    // the program; m_done is set last, so poll sees it only after the work has returned.
    std::thread worker([this, options] {
        try {
            m_work(options);
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_done = true;
    });
    QEventLoop loop;
    m_loop = &loop;
    m_clock.start();
    m_timer->start();
    show();
    cmdStop->setFocus();
    loop.exec(QEventLoop::AllEvents);
    m_loop = nullptr;
    m_timer->stop();
    // The loop ends only after m_done was seen, so the join waits at most for the worker's last
    // steps.
    worker.join();
    hide();
    if (m_failure)
        std::rethrow_exception(m_failure);
    return m_ending;
}

void SolveDialog::poll()
{
    if (m_done) {
        if (m_loop)
            m_loop->quit();
        return;
    }
    SolverStatus status;
    bool reported = false;
    {
        const std::lock_guard lock(m_mutex);
        reported = m_hasStatus;
        status = m_status;
    }
    // Before the first report only the clock is known, so the time line shows it when there is a
    // limit and the best text stays as built.
    if (!reported) {
        // The engine reports between its steps; a long first step (proving a conflict)
        // still shows the clock running.
        status.elapsedMs = m_clock.elapsed();
        status.timeLimitMs = m_options.timeLimitMs;
        if (status.timeLimitMs > 0)
            lblTime->setText(timeText(status));
        return;
    }
    lblTime->setText(timeText(status));
    lblBest->setText(bestText(status));
    qint64 done = 0;
    if (status.timeLimitMs > 0)
        done = std::min<qint64>(1000, status.elapsedMs * 1000 / status.timeLimitMs);
    else if (status.iterations > 0)
        done = std::min<qint64>(1000, status.iterationsDone * 1000 / status.iterations);
    barTime->setValue(int(done));
    emit progressShown(status);
}

void SolveDialog::stop()
{
    // A Stop after Cancel leaves the ending Cancelled.
    if (m_ending == Ending::Finished)
        m_ending = Ending::Stopped;
    m_stop = true;
    cmdStop->setEnabled(false);
    lblTime->setText(u"Stopping..."_s);
}

void SolveDialog::reject()
{
    // The dialog is not closed here: run's loop ends only when the worker finishes, and run then
    // hides it.
    m_ending = Ending::Cancelled;
    m_stop = true;
    cmdStop->setEnabled(false);
    cmdCancel->setEnabled(false);
    lblTime->setText(u"Cancelling..."_s);
}

} // namespace rotamond
