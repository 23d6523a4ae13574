/*
 * Builds a modal dialog from a text, an optional list and a row of buttons given by the caller,
 * each of which ends the dialog with its own code through done(). When choosing, the first button
 * is kept in m_needChoice and is enabled only while the current row is enabled, so chosen() read
 * after the dialog ends gives a usable row or -1. Activating an enabled row clicks that button.
 * disableItem and setCurrentItem keep the current row off disabled rows by moving forward to the
 * next enabled one.
 */
#include "ui/changes/frmChoice.h"

#include "widgets/WindowParts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace rotamond {

frmChoice::frmChoice(const QString &title, const QString &text, const QStringList &items,
                     bool choosing, const std::vector<Button> &buttons, QWidget *parent)
    : QDialog(parent, dialogFlags())
    , m_choosing(choosing)
{
    setWindowTitle(title);
    setObjectName(u"frmChoice"_s);
    auto *layout = new QVBoxLayout(this);
    lblText = new QLabel(text, this);
    lblText->setObjectName(u"lblText"_s);
    lblText->setWordWrap(true);
    lblText->setTextFormat(Qt::PlainText);
    lblText->setMinimumWidth(420);
    layout->addWidget(lblText);

    lstItems = new QListWidget(this);
    lstItems->setObjectName(u"lstItems"_s);
    lstItems->addItems(items);
    // The list takes no space when there is nothing to show, whether or not the dialog is
    // choosing.
    lstItems->setVisible(!items.isEmpty());
    if (!choosing) {
        lstItems->setSelectionMode(QAbstractItemView::NoSelection);
        lstItems->setFocusPolicy(Qt::NoFocus);
    }
    layout->addWidget(lstItems, 1);

    Buttons = new QDialogButtonBox(this);
    Buttons->setObjectName(u"Buttons"_s);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button &b = buttons[i];
        // Only the last of two or more buttons takes RejectRole, and a lone button stays an action
        // button. With OK and Cancel, i = 1 makes Cancel the reject button.
        const bool last = i + 1 == buttons.size() && buttons.size() > 1;
        QPushButton *push = Buttons->addButton(b.text, last ? QDialogButtonBox::RejectRole
                                                            : QDialogButtonBox::ActionRole);
        push->setObjectName(b.name);
        // autoDefault is off for every button, so moving the focus between buttons does not change
        // which one Return presses; only the first button is made default.
        push->setAutoDefault(false);
        if (i == 0) {
            push->setDefault(true);
            // In a choosing dialog the first button acts on the chosen row, so it is the one
            // updateButtons enables and disables.
            if (choosing)
                m_needChoice.push_back(push);
        }
        const int code = b.code;
        // The code is captured by value, so each button ends the dialog with its own code, which
        // is read back as the dialog's result.
        connect(push, &QPushButton::clicked, this, [this, code] { done(code); });
    }
    layout->addWidget(Buttons);

    if (choosing) {
        connect(lstItems, &QListWidget::currentRowChanged, this, &frmChoice::updateButtons);
        connect(lstItems, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            // A double-click or Return on an enabled row presses the first button, as if the row
            // were chosen and OK pressed; disabled rows do nothing.
            if (item->flags() & Qt::ItemIsEnabled && !m_needChoice.empty())
                m_needChoice.front()->click();
        });
        lstItems->setFocus();
        // Starts on row 0, since no row is disabled yet; with an empty list no row becomes
        // current, and the first button stays disabled.
        setCurrentItem(0);
    }
    // Sets the first button's state even when no currentRowChanged signal has fired, as happens
    // with an empty list.
    updateButtons();
}

void frmChoice::disableItem(int row)
{
    if (QListWidgetItem *item = lstItems->item(row)) {
        // Clearing both flags greys the row and keeps it from being selected. If the row was
        // current, the current row moves to the next enabled row; when none follows, it stays on
        // the disabled row and chosen() returns -1.
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        if (lstItems->currentRow() == row)
            setCurrentItem(row + 1);
    }
    updateButtons();
}

void frmChoice::setCurrentItem(int row)
{
    // The first row that can be chosen from `row` on.
    for (int r = row; r < lstItems->count(); ++r) {
        // Only rows from `row` onward are searched; earlier rows are never taken.
        if (lstItems->item(r)->flags() & Qt::ItemIsEnabled) {
            lstItems->setCurrentRow(r);
            return;
        }
    }
}

int frmChoice::chosen() const
{
    const QListWidgetItem *item = lstItems->currentItem();
    // A row that was disabled after it became current counts as no choice.
    return item && (item->flags() & Qt::ItemIsEnabled) ? lstItems->currentRow() : -1;
}

QPushButton *frmChoice::button(const QString &name) const
{
    return Buttons->findChild<QPushButton *>(name);
}

void frmChoice::updateButtons()
{
    // Runs on each current-row change and after each disableItem, so the first button follows
    // chosen().
    for (QPushButton *push : m_needChoice)
        push->setEnabled(chosen() >= 0);
}

} // namespace rotamond
