#include "ui/QtDialogs.h"

#include "prefs/ExportFolderSetting.h"
#include "prefs/iniClass.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

namespace rotamond {
namespace {

// Qt's own print dialog proposes a file in the working folder (else the home folder);
// ours is proposed where the user keeps what the program makes. A printer that names
// its file already keeps it.
void proposePdfFile(QPrintDialog &dialog, const QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return;
    if (auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        field->setText(QtDialogs::proposedPdfFile(printer.docName()));
}

} // namespace

QString QtDialogs::proposedPdfFile(const QString &documentName)
{
    ExportFolderSetting folder;
    if (Module1::myINI)
        folder.load(*Module1::myINI);
    QString name = documentName.trimmed();
    // A name is a file name here, not a path.
    name.replace(u'/', u'-');
    if (name.isEmpty() || name.startsWith(u'.'))
        name = QStringLiteral("Schedule");
    return folder.startFolder() + u'/' + name + QStringLiteral(".pdf");
}

QString QtDialogs::filterExtension(const QString &filter)
{
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (star < 0)
        return {};
    const qsizetype begin = star + 2;
    qsizetype end = begin;
    while (end < filter.size() && (filter.at(end).isLetterOrNumber() || filter.at(end) == u'_'))
        ++end;
    return filter.mid(begin, end - begin);
}

QString QtDialogs::withFilterExtension(const QString &path, const QString &filter)
{
    const QString extension = filterExtension(filter);
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path.endsWith(u'.') ? path + extension : path + u'.' + extension;
}

QString QtDialogs::getSaveFileName(QWidget *parent, const QString &proposedName,
                                   const QString &filter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // The dialog adds the extension itself, so its overwrite question names the file
    // that will really be written.
    dialog.setDefaultSuffix(filterExtension(filter));
    // A proposed name with a folder opens the dialog in that folder.
    if (QFileInfo(proposedName).isAbsolute())
        dialog.setDirectory(QFileInfo(proposedName).absolutePath());
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return {};
    // Native dialogs may ignore the default suffix; then their overwrite question was
    // about another name, so an existing file of the name we write is asked about here.
    const QString path = withFilterExtension(files.first(), filter);
    if (path != files.first() && QFileInfo::exists(path)) {
        const auto answer = QMessageBox::question(
            parent, QGuiApplication::applicationDisplayName(),
            QStringLiteral("%1 already exists.\nDo you want to replace it?")
                .arg(QFileInfo(path).fileName()));
        if (answer != QMessageBox::Yes)
            return {};
    }
    return path;
}

QString QtDialogs::getOpenFileName(QWidget *parent, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void QtDialogs::message(QWidget *parent, const QString &text)
{
    messageWithDetails(parent, text, QString());
}

void QtDialogs::messageWithDetails(QWidget *parent, const QString &text, const QString &details)
{
    showMessage(parent, QMessageBox::NoIcon, text, details);
}

void QtDialogs::warningWithDetails(QWidget *parent, const QString &text, const QString &details)
{
    showMessage(parent, QMessageBox::Warning, text, details);
}

void QtDialogs::showMessage(QWidget *parent, int icon, const QString &text, const QString &details)
{
    QMessageBox box(QMessageBox::Icon(icon), QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    // Messages can quote file names and error texts: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // The informative text has no format setting of its own: given as escaped rich
    // text, a name such as "<b>.csv" still shows as it is.
    if (!details.isEmpty())
        box.setInformativeText(Qt::convertFromPlainText(details, Qt::WhiteSpaceNormal));
    box.exec();
}

int QtDialogs::execModal(QDialog *dialog)
{
    return dialog->exec();
}

bool QtDialogs::pageSetup(QPrinter *printer)
{
    QPageSetupDialog dialog(printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::printDialog(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    proposePdfFile(dialog, *printer);
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::printDialogForPages(QPrinter *printer, QWidget *parent, int pageCount)
{
    QPrintDialog dialog(printer, parent);
    dialog.setMinMax(1, qMax(1, pageCount));
    proposePdfFile(dialog, *printer);
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::confirm(QWidget *parent, const QString &text, const QString &goOnText)
{
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *goOn = box.addButton(goOnText, QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    // Stopping is the safe answer: Return and Escape both choose it.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == goOn;
}

Dialogs::SaveChoice QtDialogs::askToSave(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    // Each answer has its letter (S, D, C), with or without Alt, whatever the platform's
    // own texts for the three buttons are.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
    }
}

} // namespace rotamond
