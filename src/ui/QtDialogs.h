#pragma once

#include "platform/Dialogs.h"

namespace rotamond {

// The dialog seam answered by Qt's own dialogs; installed by the application.
class QtDialogs final : public Dialogs
{
public:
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

    // The extension of the first pattern of a name filter: "csv" for "CSV (*.csv)",
    // empty when the filter names none.
    static QString filterExtension(const QString &filter);

    // `path` with the filter's extension added when its file name has none.
    static QString withFilterExtension(const QString &path, const QString &filter);

    // The PDF file the print dialog proposes for a print to a file: named after the
    // document ("Schedule" when it has no name), in the folder of the last export.
    static QString proposedPdfFile(const QString &documentName);

private:
    // A message box with `icon` (a QMessageBox::Icon), the text and its details.
    static void showMessage(QWidget *parent, int icon, const QString &text, const QString &details);
};

} // namespace rotamond
