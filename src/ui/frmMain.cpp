#include "ui/frmMain.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "prefs/MainWindowSettings.h"
#include "prefs/iniClass.h"
#include "ui/Anchors.h"
#include "ui/ColumnFit.h"
#include "ui/ScheduleCellDelegate.h"
#include "ui/ScheduleModel.h"
#include "ui/ScheduleView.h"
#include "ui/commands/DateFlows.h"
#include "ui/commands/EditCommands.h"
#include "ui/commands/HelpCommands.h"
#include "ui/commands/LeagueFileCommands.h"
#include "ui/commands/LeagueMenuCommands.h"
#include "ui/commands/OutputCommands.h"
#include "ui/commands/RequirementCommands.h"
#include "ui/dates/SmallSystemFont.h"
#include "widgets/LongWork.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimeEdit>

#include <functional>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// Restores the wait cursor whatever way a generation ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The locale's short time format without seconds: the picker shows hours and minutes.
QString timeFormatWithoutSeconds()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(u"[.:]?s+"_s));
    return format.trimmed();
}

// Positions inside a group box are given in window coordinates, like all others.
QRect inBox(const QGroupBox *box, int left, int top, int width, int height)
{
    return {left - box->x(), top - box->y(), width, height};
}

// The interval's label ends where its field begins, and in the usual fonts its text is
// as wide as the label: set a little tighter where need be (the letters closer, then
// smaller), it keeps a gap before the field instead of touching it.
void keepGapAfter(QLabel *label, int gap)
{
    QFont font = label->font();
    const int room = label->contentsRect().width() - gap;
    const auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(label->text()) <= room; };
    for (qreal spacing = -0.1; !fits() && spacing >= -0.5; spacing -= 0.1)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    const bool points = font.pointSizeF() > 0;
    const qreal size = points ? font.pointSizeF() : font.pixelSize();
    for (qreal smaller = size; !fits() && smaller >= size * 0.8; smaller -= points ? 0.25 : 1) {
        if (points)
            font.setPointSizeF(smaller);
        else
            font.setPixelSize(int(smaller));
    }
    label->setFont(font);
}

// Calls back whenever the watched widget is enabled or disabled.
class EnabledWatcher : public QObject
{
public:
    EnabledWatcher(QWidget *watched, std::function<void()> onChange)
        : QObject(watched)
        , m_onChange(std::move(onChange))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            m_onChange();
        return false;
    }

private:
    std::function<void()> m_onChange;
};

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(u"Create A Schedule"_s);
    buildControls();
    buildGrid();
    buildTabOrder();
    buildMenus();

    setMaximumSize(32000, 32000);
    resize(kDesignWidth, kDesignHeight);

    // cmdApply is the window's cancel button.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Period)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &frmMain::pressCancelButton);
    }

    connect(cmdGo, &QPushButton::clicked, this, &frmMain::cmdGo_Action);
    connect(dtStartTime, &QTimeEdit::dateTimeChanged, this, &frmMain::dtStartTime_DateChanged);
    for (QLineEdit *field : {txtNumTeams, txtNumWeeks, txtInterval})
        field->installEventFilter(this);
    SSDBGrid1->installEventFilter(this);
    buildSlotDaysNote();
    m_dates = std::make_unique<DateFlows>(*this);
    connectControllers();

    txtNumTeams->setFocus();
}

frmMain::~frmMain() = default;

void frmMain::buildMenus()
{
    MenuBar1 = new QMenuBar(this);
    MenuBar1->setObjectName(u"MenuBar1"_s);

    mnuFile = MenuBar1->addMenu(u"&File"_s);
    mnuFile->setObjectName(u"mnuFile"_s);
    m_leagueFiles = std::make_unique<LeagueFileCommands>(*this);
    m_output = std::make_unique<OutputCommands>(*this);
    mnuQuit = mnuFile->addAction(u"Quit"_s);
    mnuQuit->setObjectName(u"mnuQuit"_s);
    mnuQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuQuit->setMenuRole(QAction::QuitRole);
    // Menu shortcuts must work while the focus is anywhere in the window.
    addAction(mnuQuit);
    // Closing every window, rather than leaving the event loop at once, lets the main
    // window save its fields on the way out.
    connect(mnuQuit, &QAction::triggered, qApp, &QApplication::closeAllWindows,
            Qt::QueuedConnection);

    // After File, as everywhere; Alt+E is the Export button's.
    mnuEdit = MenuBar1->addMenu(u"Ed&it"_s);
    mnuEdit->setObjectName(u"mnuEdit"_s);

    // Between File and Help.
    mnuLeague = MenuBar1->addMenu(u"&League"_s);
    mnuLeague->setObjectName(u"mnuLeague"_s);
    m_leagueMenu = std::make_unique<LeagueMenuCommands>(*this);
    m_requirements = std::make_unique<RequirementCommands>(*this);
    m_leagueMenu->setRequirementsSource([this] { return m_requirements->requirements(); });

    // The Edit menu reads the requirements and the grid: made once both exist.
    m_edit = std::make_unique<EditCommands>(*this, mnuEdit);

    mnuHelpMain = MenuBar1->addMenu(u"&Help"_s);
    mnuHelpMain->setObjectName(u"mnuHelpMain"_s);
    m_help = std::make_unique<HelpCommands>(*this);

    setMenuBar(MenuBar1);

    new EnabledWatcher(cmdApply, [this] { EnableMenuItems(); });
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMain::EnableMenuItems);
    connect(this, &frmMain::scheduleCreated, this, &frmMain::EnableMenuItems);
    connect(mnuLeague, &QMenu::aboutToShow, this, &frmMain::EnableMenuItems);
    EnableMenuItems();
}

void frmMain::connectControllers()
{
    m_leagueFiles->watchForChanges();
    connect(m_leagueMenu.get(), &LeagueMenuCommands::setupChanged, m_leagueFiles.get(),
            &LeagueFileCommands::markSetupChanged);
    connect(m_requirements.get(), &RequirementCommands::setupChanged, m_leagueFiles.get(),
            &LeagueFileCommands::markSetupChanged);
    connect(m_output.get(), &OutputCommands::scheduleExported, m_leagueFiles.get(),
            &LeagueFileCommands::scheduleExported);
    // A new schedule or league starts the Edit menu's history; a save, its marks.
    connect(this, &frmMain::scheduleCreated, m_edit.get(), &EditCommands::clearHistory);
    connect(m_leagueFiles.get(), &LeagueFileCommands::leagueOpened, m_edit.get(),
            &EditCommands::clearHistory);
    connect(m_leagueFiles.get(), &LeagueFileCommands::leagueSaved, m_edit.get(),
            &EditCommands::scheduleSaved);
    connect(m_edit.get(), &EditCommands::scheduleEdited, m_leagueFiles.get(),
            &LeagueFileCommands::scheduleEdited);
}

void frmMain::EnableMenuItems()
{
    m_output->EnableMenuItems();
    m_leagueMenu->EnableMenuItems();
    m_edit->EnableMenuItems();
}

void frmMain::buildSlotDaysNote()
{
    keepGapAfter(Label7, 6);
    // In the frame's bottom margin under the interval, so no control moves for it.
    lblSlotDays = placeChild(new QLabel, Frame2, u"lblSlotDays"_s, {20, 121, 303, 15});
    lblSlotDays->setFont(smallSystemFont());
    lblSlotDays->hide();
}

void frmMain::buildControls()
{
    content = new QWidget(this);
    content->setObjectName(u"content"_s);
    content->setMinimumSize(kDesignWidth, kDesignHeight);
    content->setMaximumSize(32000, 32000);
    content->resize(kDesignWidth, kDesignHeight);
    setCentralWidget(content);

    Label4 = placeChild(new QLabel(u"Rotamond"_s), content, u"Label4"_s, {20, 20, 344, 41});
    QFont titleFont = Label4->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    Label4->setFont(titleFont);
    Label4->setAlignment(Qt::AlignCenter);

    // The design state of the fields is that of settings never stored.
    const MainWindowSettings design;
    Label1 = placeChild(new QLabel(u"Number Of Teams:"_s), content, u"Label1"_s, {20, 74, 125, 18});
    txtNumTeams = placeChild(new QLineEdit(design.teams), content, u"txtNumTeams"_s,
                             {248, 72, 35, 22});
    Label2 = placeChild(new QLabel(u"Number Of Weeks (rows to create):"_s), content, u"Label2"_s,
                        {20, 105, 216, 20});
    txtNumWeeks = placeChild(new QLineEdit(design.weeks), content, u"txtNumWeeks"_s,
                             {248, 104, 35, 22});

    Frame3 = placeChild(new QGroupBox(), content, u"Frame3"_s, {376, 20, 217, 113});
    chkShuffle = placeChild(new QCheckBox(u"Shuffle Columns"_s), Frame3, u"chkShuffle"_s,
                            inBox(Frame3, 387, 39, 190, 20));
    chkShuffle->setChecked(design.shuffleColumns);
    chkWeeks = placeChild(new QCheckBox(u"Shuffle Repeating Weeks"_s), Frame3, u"chkWeeks"_s,
                          inBox(Frame3, 387, 69, 190, 22));
    chkWeeks->setChecked(design.shuffleRepeatingWeeks);
    ChkRows = placeChild(new QCheckBox(u"Shuffle Rows"_s), Frame3, u"ChkRows"_s,
                         inBox(Frame3, 387, 99, 190, 20));
    ChkRows->setChecked(design.shuffleRows);

    Frame2 = placeChild(new QGroupBox(u"Schedule with Weekly Date"_s), content, u"Frame2"_s,
                        {605, 20, 340, 138});
    Label5 = placeChild(new QLabel(u"Start Date:"_s), Frame2, u"Label5"_s,
                        inBox(Frame2, 625, 44, 78, 20));
    txtFirstWeek = placeChild(new QLineEdit(), Frame2, u"txtFirstWeek"_s,
                              inBox(Frame2, 724, 43, 100, 22));
    txtFirstWeek->setReadOnly(true);
    txtFirstWeek->setAlignment(Qt::AlignCenter);
    cmdFirstWeek = placeChild(new QPushButton(u"..."_s), Frame2, u"cmdFirstWeek"_s,
                              inBox(Frame2, 831, 43, 30, 20));
    cmdFirstWeek->setFont(QFont(u"Helvetica"_s, 10));
    Label6 = placeChild(new QLabel(u"First Start Time:"_s), Frame2, u"Label6"_s,
                        inBox(Frame2, 625, 83, 97, 20));
    dtStartTime = placeChild(new QTimeEdit(), Frame2, u"dtStartTime"_s,
                             inBox(Frame2, 724, 75, 135, 32));
    dtStartTime->setDisplayFormat(timeFormatWithoutSeconds());
    dtStartTime->setAttribute(Qt::WA_MacShowFocusRect, false);
    Label7 = placeChild(new QLabel(u"Time Interval between slots (in minutes):"_s), Frame2,
                        u"Label7"_s, inBox(Frame2, 625, 120, 246, 21));
    txtInterval = placeChild(new QLineEdit(), Frame2, u"txtInterval"_s,
                             inBox(Frame2, 871, 119, 57, 22));

    Frame1 = placeChild(new QGroupBox(u"Add any off dates"_s), content, u"Frame1"_s,
                        {605, 170, 340, 217});
    ssdbgrid2 = placeChild(new QListWidget(), Frame1, u"ssdbgrid2"_s,
                           inBox(Frame1, 621, 200, 308, 138));
    ssdbgrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    ssdbgrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ssdbgrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cmdDelete = placeChild(new QPushButton(u"&Delete"_s), Frame1, u"cmdDelete"_s,
                           inBox(Frame1, 621, 350, 56, 20));
    cmdAdd = placeChild(new QPushButton(u"&Add"_s), Frame1, u"cmdAdd"_s,
                        inBox(Frame1, 883, 350, 46, 20));
    Frame1->setEnabled(false);

    SSDBGrid1 = placeChild(new ScheduleView(), content, u"SSDBGrid1"_s,
                           {20, 145, GridPresentation::kGridWidth, 355});

    cmdApply = placeChild(new QPushButton(u"&Export"_s), content, u"cmdApply"_s,
                          {605, 478, 118, 22});
    cmdApply->setEnabled(false);
    cmdGo = placeChild(new QPushButton(u"&Create Schedule"_s), content, u"cmdGo"_s,
                       {756, 478, 189, 22});
    // Neither button is pressed by Return.
    for (QPushButton *button : {cmdApply, cmdGo, cmdFirstWeek, cmdAdd, cmdDelete}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    m_anchors = new Anchors(content, QSize(kDesignWidth, kDesignHeight));
    m_anchors->add(SSDBGrid1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    m_anchors->add(Frame2, Qt::TopEdge | Qt::RightEdge);
    m_anchors->add(Frame1, Qt::TopEdge | Qt::RightEdge);
    m_anchors->add(cmdGo, Qt::RightEdge | Qt::BottomEdge);
    m_anchors->add(cmdApply, Qt::RightEdge | Qt::BottomEdge);
}

void frmMain::buildGrid()
{
    m_model = new ScheduleModel(&m_grid, this);
    SSDBGrid1->setModel(m_model);
    SSDBGrid1->setItemDelegate(new ScheduleCellDelegate(SSDBGrid1));

    QFont gridFont = SSDBGrid1->font();
    gridFont.setPointSize(12);
    SSDBGrid1->setFont(gridFont);

    SSDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    SSDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each cell paints its own bevel, which frames it.
    SSDBGrid1->setShowGrid(false);
    SSDBGrid1->setWordWrap(false);
    SSDBGrid1->setCornerButtonEnabled(false);
    // Tab leaves the grid for the next control instead of walking its cells.
    SSDBGrid1->setTabKeyNavigation(false);
    SSDBGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SSDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SSDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Every row is 22 pixels: the view places rows by arithmetic and never measures one.
    QHeaderView *rows = SSDBGrid1->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(22);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->hide();

    // The user may drag a heading's edge to make a column wider or narrower (a text too
    // long for it ends in an ellipsis); a new schedule starts from fitted widths again.
    QHeaderView *columns = SSDBGrid1->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(20);
    columns->hide();
    connect(columns, &QHeaderView::sectionResized, this, &frmMain::applyHorizontalScrollBar);

    connect(&m_grid, &ScheduleGrid::changed, this, &frmMain::fitColumns);
}

void frmMain::buildTabOrder()
{
    const QList<QWidget *> order{txtNumTeams,  txtNumWeeks,  chkShuffle,  chkWeeks,    ChkRows,
                                 txtFirstWeek, cmdFirstWeek, dtStartTime, txtInterval, cmdAdd,
                                 cmdDelete,    ssdbgrid2,    cmdGo,       cmdApply,    SSDBGrid1};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// The presentation's widths are the least a column gets; a column is widened until the
// widest text it can hold fits in the grid's font, so no cell is cut short.
// Games with long team names go on two lines instead; the time row and the Date column
// stay in sight while the grid scrolls.
void frmMain::fitColumns()
{
    bool twoLines = false;
    if (m_presentation.columnWidths.isEmpty()) {
        m_columnWidths.clear();
    } else {
        ColumnFit fit(*SSDBGrid1);
        m_columnWidths = fit.widths(*m_model, m_presentation.columnWidths);
        twoLines = fit.twoLineGames();
    }
    auto *view = static_cast<ScheduleView *>(SSDBGrid1);
    view->setGameLines(twoLines ? 2 : 1);
    view->setFrozen(m_model->hasTimeRow(), m_model->hasDateColumn());
    applyGridLayout();
    applyHorizontalScrollBar();
}

// A model reset forgets the view's column widths; the window keeps them.
void frmMain::applyGridLayout()
{
    QHeaderView *columns = SSDBGrid1->horizontalHeader();
    columns->setVisible(m_grid.HasHeading());
    if (!m_columnWidths.isEmpty()) {
        // Most columns share one width: set it once as the default, then the others.
        const int common = m_columnWidths.last();
        if (common > 0)
            columns->setDefaultSectionSize(common);
        for (int c = 0; c < m_columnWidths.size(); ++c) {
            const int width = m_columnWidths.at(c);
            if (width > 0 && columns->sectionSize(c) != width)
                columns->resizeSection(c, width);
        }
    }
}

// The columns keep the widths of their generation (or the user's), so the grid scrolls
// sideways whenever it is narrower than they are together: at once for a wide
// schedule, or once the window is made smaller again or a column wider.
void frmMain::applyHorizontalScrollBar()
{
    if (m_columnWidths.isEmpty())
        return;
    const bool needed = SSDBGrid1->width() < SSDBGrid1->horizontalHeader()->length();
    SSDBGrid1->setHorizontalScrollBarPolicy(needed ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
}

void frmMain::selectGridRow(qint64 row)
{
    QItemSelectionModel *selection = SSDBGrid1->selectionModel();
    if (row < 0 || row >= m_model->rowCount()) {
        selection->clearSelection();
        return;
    }
    selection->select(m_model->index(int(row), 0),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QStringList frmMain::offDates() const
{
    QStringList texts;
    texts.reserve(ssdbgrid2->count());
    for (int i = 0; i < ssdbgrid2->count(); ++i)
        texts.append(ssdbgrid2->item(i)->text());
    return texts;
}

ScheduleRequest frmMain::request() const
{
    ScheduleRequest r;
    r.txtNumTeams = txtNumTeams->text();
    r.txtNumWeeks = txtNumWeeks->text();
    r.chkShuffle = chkShuffle->isChecked();
    r.ChkRows = ChkRows->isChecked();
    r.chkWeeks = chkWeeks->isChecked();
    r.txtFirstWeek = txtFirstWeek->text();
    r.dtFirstStartTime = dtFirstStartTime;
    r.txtInterval = txtInterval->text();
    r.offDates = offDates();
    r.league = m_leagueMenu->options();
    r.names = m_names;
    return r;
}

LeagueDocument frmMain::leagueDocument() const
{
    LeagueDocument d;
    d.teams = txtNumTeams->text();
    d.weeks = txtNumWeeks->text();
    d.shuffleColumns = chkShuffle->isChecked();
    d.shuffleRows = ChkRows->isChecked();
    d.shuffleRepeatingWeeks = chkWeeks->isChecked();
    qint64 day = 0;
    // Both are short date texts of this locale, made by the date dialog; one that no
    // longer reads as a date could not take effect either.
    if (DateText::parseShortDate(txtFirstWeek->text(), day))
        d.startDay = day;
    for (const QString &off : offDates()) {
        if (DateText::parseShortDate(off, day))
            d.offDays.append(day);
    }
    if (dtFirstStartTime)
        d.firstStartTime = dtFirstStartTime->TotalSeconds() - dtFirstStartTime->dayNumber() * 86400;
    d.interval = txtInterval->text();
    d.options = m_leagueMenu->options();
    d.names = m_names;
    d.requirements = m_requirements->requirements();
    return d;
}

void frmMain::showLeagueDocument(const LeagueDocument &d)
{
    txtNumTeams->setText(d.teams);
    txtNumWeeks->setText(d.weeks);
    chkShuffle->setChecked(d.shuffleColumns);
    ChkRows->setChecked(d.shuffleRows);
    chkWeeks->setChecked(d.shuffleRepeatingWeeks);
    txtFirstWeek->setText(d.startDay ? DateText::shortDate(*d.startDay) : QString());
    ssdbgrid2->clear();
    for (qint64 day : d.offDays)
        ssdbgrid2->addItem(DateText::shortDate(day));
    if (d.firstStartTime) {
        QDateTime shown = dtStartTime->dateTime();
        shown.setTime(QTime::fromMSecsSinceStartOfDay(int(*d.firstStartTime * 1000)));
        dtStartTime->setDateTime(shown);
        dtStartTime_DateChanged(dtStartTime->dateTime());
    }
    txtInterval->setText(d.interval);
    m_leagueMenu->showOptions(d.options);
    m_names = d.names;
    m_requirements->showRequirements(d.requirements);
}

void frmMain::cmdGo_Action()
{
    // A league with requirements is scheduled by the engine that meets them.
    if (m_requirements->hasRequirements()) {
        m_requirements->createSchedule();
        return;
    }
    const ScheduleRequest r = request();
    const bool exportWasEnabled = cmdApply->isEnabled();
    m_presentation.width = SSDBGrid1->width();
    cmdApply->setEnabled(false);

    // The schedule is made in a grid of its own on a worker thread, so the window goes
    // on painting and a Cancel leaves the schedule shown as it was. It replaces that
    // one in a single change, so the view resets once per generation and not at all for
    // a refused, ignored or cancelled press.
    ScheduleGrid made;
    GridPresentation presentation = m_presentation;
    ScheduleOutcome outcome;
    bool cancelled = false;
    {
        WaitCursor wait;
        cancelled = LongWork::run(
            this, u"Create Schedule"_s, u"Creating the schedule..."_s, [&](Progress &progress) {
                outcome = m_generator.cmdGo_Action(r, made, &presentation, &progress);
            });
    }
    if (cancelled || outcome.status == ScheduleOutcome::Status::Cancelled) {
        // The working tables hold the half-made schedule's rounds: let them go.
        m_generator.clearTables();
        outcome = {ScheduleOutcome::Status::Cancelled, {}};
    } else if (outcome.status == ScheduleOutcome::Status::Created) {
        m_presentation = presentation;
        m_grid.swapContents(made); // the columns are fitted as the change ends (fitColumns)
    }

    switch (outcome.status) {
    case ScheduleOutcome::Status::Created:
        cmdApply->setEnabled(true);
        // The columns were sized when the generation's changes ended (fitColumns).
        // A new schedule is shown from its first row and its first column.
        SSDBGrid1->scrollToTop();
        SSDBGrid1->horizontalScrollBar()->setValue(SSDBGrid1->horizontalScrollBar()->minimum());
        emit scheduleCreated();
        break;
    case ScheduleOutcome::Status::Refused:
        cmdApply->setEnabled(exportWasEnabled);
        Dialogs::instance().message(this, outcome.message);
        break;
    case ScheduleOutcome::Status::Ignored:
    case ScheduleOutcome::Status::Cancelled: cmdApply->setEnabled(exportWasEnabled); break;
    }
}

QString frmMain::keyText(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Delete: return QString(QChar(127));
    default: return text;
    }
}

bool frmMain::numericKeyConsumed(const QString &key)
{
    if (key.size() != 1)
        return true;
    const char16_t c = key.at(0).unicode();
    return !((c >= u'0' && c <= u'9') || c == 8 || c == 9);
}

bool frmMain::txtNumTeams_KeyDown(const QString &key)
{
    return numericKeyConsumed(key);
}

bool frmMain::txtNumWeeks_KeyDown(const QString &key)
{
    return numericKeyConsumed(key);
}

bool frmMain::txtInterval_KeyDown(const QString &key)
{
    return numericKeyConsumed(key);
}

void frmMain::txtNumTeams_GotFocus()
{
    txtNumTeams->setSelection(0, 255);
}

void frmMain::txtNumWeeks_GotFocus()
{
    txtNumWeeks->setSelection(0, 255);
}

void frmMain::dtStartTime_DateChanged(const QDateTime &value)
{
    dtFirstStartTime = Date::fromQDateTime(value);
}

void frmMain::numericFieldGotFocus(QObject *field)
{
    if (field == txtNumTeams)
        txtNumTeams_GotFocus();
    else if (field == txtNumWeeks)
        txtNumWeeks_GotFocus();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SSDBGrid1) {
        if (event->type() == QEvent::Resize)
            applyHorizontalScrollBar();
        else if (event->type() == QEvent::FontChange)
            fitColumns();
        return QMainWindow::eventFilter(watched, event);
    }

    const bool selectsOnFocus = watched == txtNumTeams || watched == txtNumWeeks;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = keyText(key->key(), key->text());
        if (watched == txtNumTeams)
            return txtNumTeams_KeyDown(text);
        if (watched == txtNumWeeks)
            return txtNumWeeks_KeyDown(text);
        if (watched == txtInterval)
            return txtInterval_KeyDown(text);
        break;
    }
    case QEvent::FocusIn:
        if (selectsOnFocus) {
            // Only the user entering the field selects; focus that merely comes back
            // from a menu, a dialog or another window leaves the caret where it was.
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::MouseFocusReason:
                // The press that gave the focus places the caret after this event;
                // select once the click is over.
                m_selectAfterClick = watched;
                break;
            case Qt::PopupFocusReason:
            case Qt::ActiveWindowFocusReason:
            case Qt::MenuBarFocusReason: break;
            default: numericFieldGotFocus(watched); break;
            }
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_selectAfterClick)
            m_selectAfterClick = nullptr;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_selectAfterClick) {
            m_selectAfterClick = nullptr;
            // A drag that selected part of the text keeps that selection.
            if (!static_cast<QLineEdit *>(watched)->hasSelectedText())
                numericFieldGotFocus(watched);
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::pressCancelButton()
{
    if (cmdApply->isEnabled() && cmdApply->isVisible())
        cmdApply->click();
}

MainWindowSettings frmMain::settings() const
{
    MainWindowSettings s;
    s.teams = txtNumTeams->text();
    s.weeks = txtNumWeeks->text();
    s.shuffleColumns = chkShuffle->isChecked();
    s.shuffleRepeatingWeeks = chkWeeks->isChecked();
    s.shuffleRows = ChkRows->isChecked();
    return s;
}

void frmMain::showSettings(const MainWindowSettings &s)
{
    txtNumTeams->setText(s.teams);
    txtNumWeeks->setText(s.weeks);
    chkShuffle->setChecked(s.shuffleColumns);
    chkWeeks->setChecked(s.shuffleRepeatingWeeks);
    ChkRows->setChecked(s.shuffleRows);
}

void frmMain::Open()
{
    if (Module1::myINI) {
        // A box with nothing stored keeps the state it has.
        MainWindowSettings s = settings();
        s.load(*Module1::myINI);
        showSettings(s);
    }
    m_leagueMenu->loadLeague();

    // A time-only picker may keep its value in a zone of its own (UTC on some Qt
    // versions), and setDateTime would convert the moment into it: the picker would show
    // the UTC clock. Give it the wall-clock fields in its own zone instead.
    const QDateTime now = Clock::now();
    QDateTime shown = dtStartTime->dateTime();
    shown.setDate(now.date());
    shown.setTime(now.time());
    dtStartTime->setDateTime(shown);
    // The picker reports no change when it already showed this moment.
    dtStartTime_DateChanged(dtStartTime->dateTime());

    txtNumTeams->setFocus();
    txtNumTeams_GotFocus();
}

void frmMain::Close()
{
    if (Module1::myINI)
        settings().save(*Module1::myINI);
}

void frmMain::showEvent(QShowEvent *event)
{
    if (!m_opened && !event->spontaneous()) {
        m_opened = true;
        // A menu bar inside the window adds to the content area's design size.
        resize(kDesignWidth,
               kDesignHeight + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
        Open();
    }
    QMainWindow::showEvent(event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Unsaved changes to a league file are asked about first; Cancel keeps the window.
    if (!m_leagueFiles->maybeSaveLeague()) {
        event->ignore();
        return;
    }
    Close();
    QMainWindow::closeEvent(event);
}

// The commands of the Export button, the File menu and the date fields are carried out
// by their controllers.
void frmMain::cmdApply_Action()
{
    m_output->cmdApply_Action();
}

void frmMain::fsubExport(qint64 code)
{
    m_output->fsubExport(code);
}

void frmMain::ExportHTML()
{
    m_output->ExportHTML();
}

void frmMain::Print()
{
    m_output->Print();
}

void frmMain::pickStartingDay()
{
    m_dates->pickStartingDay();
}

void frmMain::cmdFirstWeek_Action()
{
    m_dates->cmdFirstWeek_Action();
}

bool frmMain::txtFirstWeek_MouseDown(int x, int y)
{
    return m_dates->txtFirstWeek_MouseDown(x, y);
}

void frmMain::txtFirstWeek_MouseUp(int x, int y)
{
    m_dates->txtFirstWeek_MouseUp(x, y);
}

bool frmMain::txtFirstWeek_KeyDown(const QString &key)
{
    return m_dates->txtFirstWeek_KeyDown(key);
}

void frmMain::txtFirstWeek_TextChange()
{
    m_dates->txtFirstWeek_TextChange();
}

void frmMain::cmdAdd_Action()
{
    m_dates->cmdAdd_Action();
}

void frmMain::cmdDelete_Action()
{
    m_dates->cmdDelete_Action();
}

} // namespace rotamond
