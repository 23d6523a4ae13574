#include "widgets/LongWork.h"

#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace rotamond::LongWork {
namespace {

// Written by the worker, read by the dialog's timer; nothing else is shared.
class SharedProgress final : public Progress
{
public:
    bool step(qint64 done, qint64 total) override
    {
        m_done.store(done, std::memory_order_relaxed);
        m_total.store(total, std::memory_order_relaxed);
        return !m_cancel.load(std::memory_order_relaxed);
    }

    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    // How far, in thousandths.
    int permille() const
    {
        const qint64 total = m_total.load(std::memory_order_relaxed);
        const qint64 done = m_done.load(std::memory_order_relaxed);
        return total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
    }

private:
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<bool> m_cancel{false};
};

// How often the dialog's bar follows the work: smooth enough, and cheap.
constexpr int kUpdateInterval = 50;

} // namespace

bool run(QWidget *parent, const QString &title, const QString &label,
         const std::function<void(Progress &)> &work)
{
    SharedProgress progress;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    // Every reason to leave the loop below is counted: a loop that returns without one
    // was ended by the application quitting.
    QEventLoop loop;
    int wakeUps = 0;
    const auto wakeUp = [&] {
        ++wakeUps;
        loop.quit();
    };
    bool finished = false;
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        finished = true;
        wakeUp();
    });
    const int delay = Dialogs::instance().progressDelay();
    bool dueToShow = delay == 0;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, &loop, [&] {
        dueToShow = true;
        wakeUp();
    });

    std::unique_ptr<QProgressDialog> dialog;
    bool arrowCursor = false;
    const auto restoreCursor = qScopeGuard([&] {
        if (arrowCursor)
            QApplication::restoreOverrideCursor();
    });
    const auto showDialog = [&] {
        dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000,
                                                   parent);
        dialog->setObjectName(QStringLiteral("progressDialog"));
        // The label may name a file: show its name as it is, never as markup.
        auto *text = new QLabel(label);
        text->setTextFormat(Qt::PlainText);
        dialog->setLabel(text);
        dialog->setWindowTitle(title);
        dialog->setWindowFlags(dialogFlags());
        dialog->setMinimumWidth(360); // room for the title and a longer label
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        auto *timer = new QTimer(dialog.get());
        const auto cancel = [&, timer] {
            progress.cancel();
            // A modal progress dialog handles every event while it sets a value: once
            // it is gone, none may reach the window before the work has ended.
            timer->stop();
            dialog->cancel(); // hides it for good, whichever way it was cancelled
            wakeUp();         // wait on with the user's input held back again
        };
        // The Cancel button and closing the dialog say canceled(); Escape rejects it.
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, cancel);
        QObject::connect(dialog.get(), &QDialog::rejected, &loop, cancel);
        QObject::connect(timer, &QTimer::timeout, dialog.get(),
                         [&] { dialog->setValue(progress.permille()); });
        timer->start(kUpdateInterval);
        dialog->setValue(progress.permille());
        dialog->show();
        // The caller's wait cursor would cover the Cancel button too.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        arrowCursor = true;
        Dialogs::instance().progressShown(dialog.get());
    };

    // A dialog due at once is up before the work starts, so whatever its Cancel does
    // reaches the work before its first step.
    if (dueToShow)
        showDialog();
    else if (delay > 0)
        showTimer.start(delay);
    worker->start();
    while (!finished) {
        if (dueToShow && !dialog && !progress.cancelled())
            showDialog();
        if (finished)
            break;
        // While the dialog is up it blocks the window; otherwise the user's input waits.
        const bool dialogUp = dialog && dialog->isVisible() && !progress.cancelled();
        const int before = wakeUps;
        loop.exec(dialogUp ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (wakeUps == before && !finished) {
            progress.cancel(); // the application is quitting: stop the work and let it go
            break;
        }
    }
    worker->wait();
    dialog.reset();
    if (failure)
        std::rethrow_exception(failure);
    return progress.cancelled();
}

} // namespace rotamond::LongWork
