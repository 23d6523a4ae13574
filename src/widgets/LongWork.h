#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rotamond {

class Progress;

// Runs work that may take seconds (creating, exporting, printing a big schedule) on a
// thread of its own while the window goes on painting. Once it has run for
// Dialogs::progressDelay() milliseconds, a window-modal progress dialog over `parent`
// shows how far it has come and offers Cancel, which asks the work to stop through its
// Progress. Until the dialog is up (and again once Cancel was pressed) the user's
// clicks and keys wait, as they would for work done on the spot, so nothing can start
// a second command meanwhile.
//
// The work must not touch widgets: it runs on the worker thread. It always ends before
// run() returns; an exception it throws is thrown again here, on the caller's thread.
namespace LongWork {

// True once the user pressed Cancel (or the application began to quit) while the work
// ran: its result must then be dropped. False when it ran to its end undisturbed.
// `title` names the command (the dialog's title), `label` says what is being done.
bool run(QWidget *parent, const QString &title, const QString &label,
         const std::function<void(Progress &)> &work);

} // namespace LongWork
} // namespace rotamond
