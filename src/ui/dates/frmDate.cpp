#include "ui/dates/frmDate.h"

#include "platform/Dialogs.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/SmallSystemFont.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTextOption>
#include <QToolButton>

#include <algorithm>

namespace rotamond {

namespace Module1 {
DateRef gdPassDay;
bool gbCancel = false;
} // namespace Module1

namespace {

constexpr int kDesignWidth = 235;
constexpr int kDesignHeight = 279;

const QChar kRightArrow(0x21E2);
const QChar kLeftArrow(0x21E0);

// The controls sit on a body of the designed size, which stays centred when a long
// title widens the dialog.
QWidget *makeBody(QDialog *dialog)
{
    auto *body = new QWidget(dialog);
    body->setObjectName(QStringLiteral("body"));
    body->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    return body;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, QRect place)
{
    auto *button = placeChild(new QPushButton(caption), parent, name, place);
    // Neither button is the default one: Return must not press them.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QToolButton *makeArrow(QWidget *parent, const QString &name, QChar arrow, QRect place)
{
    auto *button = placeChild(new QToolButton, parent, name, place);
    button->setText(QString(arrow));
    button->setFocusPolicy(Qt::NoFocus);
    // The dashed arrows are thin; at the usual text size they are hard to make out.
    QFont font = button->font();
    font.setPixelSize(15);
    button->setFont(font);
    return button;
}

QTextEdit *makeField(QWidget *parent, const QString &name, QRect place)
{
    auto *field = placeChild(new QTextEdit, parent, name, place);
    field->setReadOnly(true);
    field->setFont(smallSystemFont());
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setLineWrapMode(QTextEdit::NoWrap);
    // Tab leaves the field: it only shows text.
    field->setTabChangesFocus(true);
    field->setFrameShape(QFrame::Box);
    field->setLineWidth(1);
    // A 20-pixel field holds one line of the small font only without the usual margin.
    field->document()->setDocumentMargin(1);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::NoWrap);
    field->document()->setDefaultTextOption(option);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    return field;
}

// The long dates of some languages (Portuguese, Spanish) are wider than the label at the
// default size; a smaller size keeps the whole date in view instead of cutting off
// both ends.
void fitToWidth(QLabel *label)
{
    constexpr int kSmallestSize = 7;
    QFont font = smallSystemFont();
    for (int size = kSmallSystemDefaultSize; size >= kSmallestSize; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(label->text()) <= label->contentsRect().width())
            break;
    }
    label->setFont(font);
}

} // namespace

frmDate::frmDate(QWidget *parent)
    : QDialog(parent, dialogFlags({})) // no close box: only OK or Cancel leave it
    , m_body(makeBody(this))
    , cmdCancel(makeButton(m_body, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                           QRect(20, 237, 65, 22)))
    , cmdOK(makeButton(m_body, QStringLiteral("cmdOK"), QStringLiteral("&OK"),
                       QRect(150, 237, 65, 22)))
    , Calendar1(new MiniCalendar(m_body))
    , YearField(makeField(m_body, QStringLiteral("YearField"), QRect(75, 20, 84, 20)))
    , BevelButton1(
          makeArrow(m_body, QStringLiteral("BevelButton1"), kRightArrow, QRect(163, 52, 19, 20)))
    , BevelButton2(
          makeArrow(m_body, QStringLiteral("BevelButton2"), kLeftArrow, QRect(52, 52, 19, 20)))
    , MonthField(makeField(m_body, QStringLiteral("MonthField"), QRect(75, 52, 84, 20)))
    , BevelButton3(
          makeArrow(m_body, QStringLiteral("BevelButton3"), kRightArrow, QRect(163, 20, 19, 20)))
    , BevelButton4(
          makeArrow(m_body, QStringLiteral("BevelButton4"), kLeftArrow, QRect(52, 20, 19, 20)))
    , LongDateST(new QLabel(m_body))
{
    setWindowTitle(QStringLiteral("Date"));
    setModal(true);

    placeChild(Calendar1, m_body, QStringLiteral("Calendar1"), {52, 84, 130, 113});
    placeChild(LongDateST, m_body, QStringLiteral("LongDateST"), {20, 209, 195, 16});
    LongDateST->setAlignment(Qt::AlignCenter);
    LongDateST->setWordWrap(false);
    LongDateST->setFont(smallSystemFont());

    connect(Calendar1, &MiniCalendar::DateChanged, this, &frmDate::Calendar1_DateChanged);
    connect(BevelButton1, &QToolButton::clicked, this, &frmDate::BevelButton1_Action);
    connect(BevelButton2, &QToolButton::clicked, this, &frmDate::BevelButton2_Action);
    connect(BevelButton3, &QToolButton::clicked, this, &frmDate::BevelButton3_Action);
    connect(BevelButton4, &QToolButton::clicked, this, &frmDate::BevelButton4_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmDate::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDate::cmdCancel_Action);

    // Shows the present date until the caller sets its own; this fills the texts.
    Calendar1->open();
    // A keyboard user can pick a day at once; Tab goes on to the other controls.
    Calendar1->setFocus();
}

void frmDate::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        fitTitle();
}

// The callers' prompts are wider than the dialog, and a window manager cuts a title to
// its window's width. The title bar's font is the window manager's, which the program
// cannot ask for: the application's font in bold, with room for the bar's icon, its
// buttons (some window managers show them all, asked or not) and margins, is a fair
// measure of it.
void frmDate::fitTitle()
{
    constexpr int kTitleBarRoom = 140;
    QFont font = QApplication::font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(windowTitle()) + kTitleBarRoom;
    const int width = std::max(kDesignWidth, needed);
    setFixedSize(width, kDesignHeight);
    m_body->move((width - kDesignWidth) / 2, 0);
}

int frmDate::showModal()
{
    return Dialogs::instance().execModal(this);
}

void frmDate::Calendar1_DateChanged()
{
    const DateRef date = Calendar1->CurrentDate();
    MonthField->setPlainText(Calendar1->MonthStr());
    YearField->setPlainText(QString::number(date->Year()));
    LongDateST->setText(date->LongDate());
    fitToWidth(LongDateST);
    // The calendar does not step past year 1 or 9999; the arrows show where it stops.
    BevelButton1->setEnabled(Calendar1->canStep(MiniCalendar::Unit::Month, 1));
    BevelButton2->setEnabled(Calendar1->canStep(MiniCalendar::Unit::Month, -1));
    BevelButton3->setEnabled(Calendar1->canStep(MiniCalendar::Unit::Year, 1));
    BevelButton4->setEnabled(Calendar1->canStep(MiniCalendar::Unit::Year, -1));
}

void frmDate::BevelButton1_Action()
{
    Calendar1->MonthIncrease();
}
void frmDate::BevelButton2_Action()
{
    Calendar1->MonthDecrease();
}
void frmDate::BevelButton3_Action()
{
    Calendar1->YearIncrease();
}
void frmDate::BevelButton4_Action()
{
    Calendar1->YearDecrease();
}

void frmDate::cmdOK_Action()
{
    // The calendar's own object, not a copy: the caller may hold it already.
    Module1::gdPassDay = Calendar1->CurrentDate();
    accept();
}

void frmDate::cmdCancel_Action()
{
    Module1::gbCancel = true;
    QDialog::reject();
}

void frmDate::reject()
{
    cmdCancel_Action();
}

void frmDate::keyPressEvent(QKeyEvent *event)
{
    // Neither button is the default or the cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace rotamond
