#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace rotamond::testing {

// Answers the dialog seam from a script and records what was asked, so tests can run
// flows that would otherwise wait for a person. Installs itself while it lives.
class ScriptedDialogs final : public Dialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    struct SaveRequest
    {
        QString proposedName;
        QString filter;
    };

    // Answers for the save dialog, taken in order; an empty text (or none left) cancels.
    QStringList saveAnswers;
    QList<SaveRequest> saveRequests;

    struct OpenRequest
    {
        QString folder;
        QString filter;
    };
    // Answers for the open dialog, taken in order; an empty text (or none left) cancels.
    QStringList openAnswers;
    QList<OpenRequest> openRequests;

    QStringList messages;
    // The details shown below each message, in step with `messages` (empty for none).
    QStringList messageDetails;
    // The messages shown as warnings, also in `messages`.
    QStringList warnings;

    // Runs for every modal dialog; it may click buttons of the dialog. Its result is
    // returned as the exec() result. Without a script the dialog is rejected (0).
    std::function<int(QDialog *)> onModal;
    QStringList modalTitles;

    bool pageSetupAnswer = true;
    bool printAnswer = true;
    int pageSetups = 0;
    int printDialogs = 0;
    // The page counts offered by printDialogForPages, one per showing.
    QList<int> printDialogPageCounts;
    // Runs while the print dialog is "open", to choose a range as the user would.
    std::function<void(QPrinter *)> onPrintDialog;

    struct Confirmation
    {
        QString text;
        QString goOnText;
    };
    // Answers for confirm(), taken in order; none left answers Cancel.
    QList<bool> confirmAnswers;
    QList<Confirmation> confirmations;

    // Answers for askToSave(), taken in order; none left answers Cancel.
    QList<SaveChoice> saveChoices;
    QStringList saveQuestions;
    // Long work shows its progress dialog after this many milliseconds; never (-1)
    // unless a test says so, so no test depends on how fast the machine is.
    int progressDelayMs = -1;
    // The label of each progress dialog shown, and a script that runs as one appears
    // (it may press Cancel).
    QStringList progressLabels;
    std::function<void(QProgressDialog *)> onProgress;

    QString getSaveFileName(QWidget *parent, const QString &proposedName,
                            const QString &filter) override;
    QString getOpenFileName(QWidget *parent, const QString &folder, const QString &filter) override;
    void message(QWidget *parent, const QString &text) override;
    void messageWithDetails(QWidget *parent, const QString &text, const QString &details) override;
    void warningWithDetails(QWidget *parent, const QString &text, const QString &details) override;
    int execModal(QDialog *dialog) override;
    bool pageSetup(QPrinter *printer) override;
    bool printDialog(QPrinter *printer, QWidget *parent) override;
    bool printDialogForPages(QPrinter *printer, QWidget *parent, int pageCount) override;
    bool confirm(QWidget *parent, const QString &text, const QString &goOnText) override;
    SaveChoice askToSave(QWidget *parent, const QString &text) override;
    int progressDelay() const override { return progressDelayMs; }
    void progressShown(QProgressDialog *dialog) override;
};

} // namespace rotamond::testing
