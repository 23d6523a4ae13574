#include "ScriptedDialogs.h"

#include <QDialog>
#include <QProgressDialog>

namespace rotamond::testing {

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(nullptr);
}

QString ScriptedDialogs::getSaveFileName(QWidget *, const QString &proposedName,
                                         const QString &filter)
{
    saveRequests.append({proposedName, filter});
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString ScriptedDialogs::getOpenFileName(QWidget *, const QString &folder, const QString &filter)
{
    openRequests.append({folder, filter});
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

void ScriptedDialogs::message(QWidget *, const QString &text)
{
    messages.append(text);
    messageDetails.append(QString());
}

void ScriptedDialogs::messageWithDetails(QWidget *, const QString &text, const QString &details)
{
    messages.append(text);
    messageDetails.append(details);
}

void ScriptedDialogs::warningWithDetails(QWidget *parent, const QString &text,
                                         const QString &details)
{
    warnings.append(text);
    messageWithDetails(parent, text, details);
}

int ScriptedDialogs::execModal(QDialog *dialog)
{
    modalTitles.append(dialog->windowTitle());
    // The dialog is shown (not exec'ed) so that its open-time code and layout run.
    dialog->show();
    const int result = onModal ? onModal(dialog) : 0;
    dialog->hide();
    return result;
}

bool ScriptedDialogs::pageSetup(QPrinter *)
{
    ++pageSetups;
    return pageSetupAnswer;
}

bool ScriptedDialogs::printDialog(QPrinter *, QWidget *)
{
    ++printDialogs;
    return printAnswer;
}

bool ScriptedDialogs::printDialogForPages(QPrinter *printer, QWidget *parent, int pageCount)
{
    printDialogPageCounts.append(pageCount);
    const bool accepted = printDialog(printer, parent);
    if (accepted && onPrintDialog)
        onPrintDialog(printer);
    return accepted;
}

bool ScriptedDialogs::confirm(QWidget *, const QString &text, const QString &goOnText)
{
    confirmations.append({text, goOnText});
    return !confirmAnswers.isEmpty() && confirmAnswers.takeFirst();
}

Dialogs::SaveChoice ScriptedDialogs::askToSave(QWidget *, const QString &text)
{
    saveQuestions.append(text);
    return saveChoices.isEmpty() ? SaveChoice::Cancel : saveChoices.takeFirst();
}

void ScriptedDialogs::progressShown(QProgressDialog *dialog)
{
    progressLabels.append(dialog->labelText());
    if (onProgress)
        onProgress(dialog);
}

} // namespace rotamond::testing
