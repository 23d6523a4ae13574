#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QListWidget;
class QDialogButtonBox;
class QPushButton;

namespace rotamond {

// The one dialog of the Edit menu's changes: a text, a list below it (weeks to choose
// from, games, what a repair changes) and a row of buttons, each ending the dialog with a
// code of its own. A list to choose from opens on its chosen row with the keyboard in
// it, and Return presses the first button; Escape is the last one, Cancel.
class frmChoice : public QDialog
{
    Q_OBJECT

public:
    struct Button
    {
        QString name; // the control's name, by which tests press it
        QString text;
        int code = 0;
    };

    // `choosing`: the list's rows are choices (the first button takes the current one);
    // otherwise the list only shows them, and is left out when `items` is empty.
    frmChoice(const QString &title, const QString &text, const QStringList &items, bool choosing,
              const std::vector<Button> &buttons, QWidget *parent = nullptr);

    // Rows that cannot be chosen (shown greyed).
    void disableItem(int row);
    void setCurrentItem(int row);
    // The row chosen when the dialog ended; -1 for none.
    int chosen() const;

    QLabel *lblText = nullptr;
    QListWidget *lstItems = nullptr;
    QDialogButtonBox *Buttons = nullptr;

    // The button named `name`, or null.
    QPushButton *button(const QString &name) const;

private:
    void updateButtons();

    bool m_choosing = false;
    std::vector<QPushButton *> m_needChoice;
};

} // namespace rotamond
