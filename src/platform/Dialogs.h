#pragma once

#include <QString>

class QWidget;
class QDialog;
class QPrinter;
class QProgressDialog;

namespace rotamond {

// Everything modal that would block a test goes through this seam. The real
// implementation (Qt's dialogs) is installed by the application at start-up; tests
// install a scripted one that answers and records what was shown.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The save-file dialog. `filter` is a Qt name filter such as "CSV (*.csv)".
    // A `proposedName` with an absolute path opens the dialog in its folder.
    // Returns the chosen path, or an empty text when cancelled.
    virtual QString getSaveFileName(QWidget *parent, const QString &proposedName,
                                    const QString &filter) = 0;

    // The open-file dialog for an existing file, opening in `folder` (the dialog's own
    // choice when empty). `filter` may hold several name filters separated by ";;". Returns the chosen path, or an empty text when cancelled. An
    // implementation that cannot ask answers Cancel.
    virtual QString getOpenFileName(QWidget *parent, const QString &folder, const QString &filter)
    {
        Q_UNUSED(parent);
        Q_UNUSED(folder);
        Q_UNUSED(filter);
        return {};
    }

    // A message box with one text and an OK button.
    virtual void message(QWidget *parent, const QString &text) = 0;
    // The same box with smaller `details` below the text (a file's path and the
    // system's reason). By default both go into one text.
    virtual void messageWithDetails(QWidget *parent, const QString &text, const QString &details);
    // The same for a problem the user should notice (a file that cannot be opened): with
    // the warning icon where the implementation has one.
    virtual void warningWithDetails(QWidget *parent, const QString &text, const QString &details)
    {
        messageWithDetails(parent, text, details);
    }

    // Shows `dialog` modally and returns its QDialog::exec() result once it is closed.
    virtual int execModal(QDialog *dialog) = 0;

    // Page setup and print dialogs; false when cancelled.
    virtual bool pageSetup(QPrinter *printer) = 0;
    virtual bool printDialog(QPrinter *printer, QWidget *parent) = 0;

    // The print dialog with its page range limited to pages 1 to `pageCount`. An
    // implementation that cannot limit it shows the plain print dialog.
    virtual bool printDialogForPages(QPrinter *printer, QWidget *parent, int pageCount)
    {
        Q_UNUSED(pageCount);
        return printDialog(printer, parent);
    }

    // A question with a button `goOnText` and Cancel: true when the user goes on. An
    // implementation that cannot ask answers Cancel.
    virtual bool confirm(QWidget *parent, const QString &text, const QString &goOnText)
    {
        Q_UNUSED(parent);
        Q_UNUSED(text);
        Q_UNUSED(goOnText);
        return false;
    }

    // The question before unsaved changes would be lost: Save, Discard or Cancel.
    enum class SaveChoice { Save, Discard, Cancel };
    // An implementation that cannot ask answers Cancel, so nothing is lost.
    virtual SaveChoice askToSave(QWidget *parent, const QString &text)
    {
        Q_UNUSED(parent);
        Q_UNUSED(text);
        return SaveChoice::Cancel;
    }
    // How long work runs before its progress dialog is shown, in milliseconds (never
    // when negative).
    virtual int progressDelay() const { return 500; }
    // Told when a progress dialog has just appeared, to record it or press its Cancel.
    virtual void progressShown(QProgressDialog *dialog) { Q_UNUSED(dialog); }

    // The installed implementation. Installing does not take ownership.
    static Dialogs &instance();
    static void install(Dialogs *dialogs);
};

} // namespace rotamond
