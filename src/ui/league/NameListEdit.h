#pragma once

#include <QPlainTextEdit>

namespace rotamond {

// The Team Names window's list: a plain text editor that takes plain text alone from
// the clipboard and from drops. Qt's own insertion reads the first format of whatever
// it is given and falls over on data that has none, which is what an empty clipboard
// hands it; so nothing but text is ever passed on. Text that cannot be a list of team
// names (more lines than a schedule has teams, or a line longer than a name may be) is
// refused with a message rather than laid out, which would hold up the window.
class NameListEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit NameListEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace rotamond
