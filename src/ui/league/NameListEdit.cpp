#include "ui/league/NameListEdit.h"

#include "platform/Dialogs.h"
#include "ui/league/TeamListFile.h"

#include <QMimeData>
#include <QTextCursor>

namespace rotamond {

NameListEdit::NameListEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{}

bool NameListEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void NameListEdit::insertFromMimeData(const QMimeData *source)
{
    // An empty clipboard, a picture, a file from a file manager without a text form:
    // nothing to paste, and nothing is said (as for any editor).
    if (isReadOnly() || !source || !source->hasText())
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    const QString problem = TeamListFile::pasteProblem(text);
    if (!problem.isEmpty()) {
        Dialogs::instance().message(window(), problem);
        return;
    }
    // The editor's own cursor: at the caret for a paste, at the drop point for a drop,
    // and one step for Undo.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace rotamond
