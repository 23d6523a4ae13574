/*
 * Edits one league requirement in a dialog. The chosen kind decides, through fieldsOf, which
 * inputs show: teams, the home flag, a count, and weeks (a tick list, a from-to range and, for
 * dated leagues, a month calendar). The constructor fills every input from the starting
 * requirement, then showKind and updateWeight bring visibility and the weight inputs into line. OK
 * and Ctrl+Return run cmdOK_Action, which asks missing() for the first problem with what
 * requirement() would return. It shows that problem or accepts the dialog; the caller then reads
 * requirement().
 */
#include "ui/requirements/RequirementEditor.h"

#include "ui/dates/MiniCalendar.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// The weights a Prefer offers by name, then "Other" for a number of the user's own.
struct NamedWeight
{
    // The UTF-16 name is turned into a QString when the weight combo box is filled.
    const char16_t *name;
    int weight;
};
constexpr NamedWeight kWeights[] = {
    {u"Low", kWeightLow}, {u"Normal", kWeightNormal}, {u"High", kWeightHigh}};
// This equals the number of named weights, so it is both the index of "Other" and the loop bound
// when matching a start weight; it must change with kWeights.
constexpr int kOtherWeight = 3; // the combo box's item after the named ones
// This is the upper bound of the custom weight spin box; its lower bound is 1.
constexpr int kMaxWeight = 1000000;

} // namespace

// The order here is the order of the kind combo box, and a kind's combo index is its position in
// this list. AsInFile is not listed, so it cannot be chosen, and a requirement of that kind opens
// as the first kind.
const std::vector<RequirementKind> &editableKinds()
{
    static const std::vector<RequirementKind> kinds{
        RequirementKind::CannotPlay,       RequirementKind::NoHomeGame,
        RequirementKind::NoAwayGame,       RequirementKind::HomeGamesAtMost,
        RequirementKind::HomeGamesAtLeast, RequirementKind::SharedGround,
        RequirementKind::FixedGame,        RequirementKind::NotOnWeeks,
        RequirementKind::HomeInARow,       RequirementKind::AwayInARow,
        RequirementKind::BreaksPerTeam,    RequirementKind::BreaksInTotal,
        RequirementKind::MeetingsApart,    RequirementKind::RankingBalance};
    return kinds;
}

// Returns the sentence shown for each kind in the combo box; an enum value outside the cases
// returns an empty string.
QString kindPattern(RequirementKind kind)
{
    switch (kind) {
    case RequirementKind::CannotPlay: return u"<Team> cannot play on <weeks>"_s;
    case RequirementKind::NoHomeGame: return u"<Team> cannot play at home on <weeks>"_s;
    case RequirementKind::NoAwayGame: return u"<Team> cannot play away on <weeks>"_s;
    case RequirementKind::HomeGamesAtMost: return u"<Team> plays at most N home games in <weeks>"_s;
    case RequirementKind::HomeGamesAtLeast:
        return u"<Team> plays at least N home games in <weeks>"_s;
    case RequirementKind::SharedGround: return u"<Team A> and <Team B> share a ground"_s;
    case RequirementKind::FixedGame: return u"<Team A> plays <Team B> on <week>"_s;
    case RequirementKind::NotOnWeeks: return u"<Team A> does not play <Team B> on <weeks>"_s;
    case RequirementKind::HomeInARow: return u"No team plays more than N home games in a row"_s;
    case RequirementKind::AwayInARow: return u"No team plays more than N away games in a row"_s;
    case RequirementKind::BreaksPerTeam: return u"At most N breaks per team"_s;
    case RequirementKind::BreaksInTotal: return u"At most N breaks in total"_s;
    case RequirementKind::MeetingsApart:
        return u"The two meetings of a pair at least N weeks apart"_s;
    case RequirementKind::RankingBalance:
        return u"Every team within N home games of every other at every week"_s;
    case RequirementKind::AsInFile: return u"A constraint as its file states it"_s;
    }
    return {};
}

// Returns which inputs a kind uses and how the count is labelled and bounded. The editor shows
// only those inputs, requirement() copies only those, and missing() checks only those.
RequirementFields fieldsOf(RequirementKind kind)
{
    RequirementFields f;
    switch (kind) {
    case RequirementKind::CannotPlay:
    case RequirementKind::NoHomeGame:
    case RequirementKind::NoAwayGame:
        f.team = true;
        f.weeks = true;
        break;
    case RequirementKind::HomeGamesAtMost:
    case RequirementKind::HomeGamesAtLeast:
        f.team = f.weeks = f.count = true;
        f.countLabel = u"Home &games (N):"_s;
        break;
    case RequirementKind::SharedGround: f.team = f.other = true; break;
    case RequirementKind::FixedGame:
        // A fixed game uses the week list but with oneWeek set, so missing() demands exactly one
        // ticked week.
        f.team = f.other = f.homeFixed = f.weeks = f.oneWeek = true;
        break;
    case RequirementKind::NotOnWeeks: f.team = f.other = f.weeks = true; break;
    case RequirementKind::HomeInARow:
    case RequirementKind::AwayInARow:
        f.count = true;
        // A run or a gap of zero makes no sense, so the count's minimum becomes 1 for these kinds.
        f.leastCount = 1;
        f.countLabel = u"&Games in a row (N):"_s;
        break;
    case RequirementKind::BreaksPerTeam:
    case RequirementKind::BreaksInTotal:
        f.count = true;
        f.countLabel = u"&Breaks (N):"_s;
        break;
    case RequirementKind::MeetingsApart:
        f.count = true;
        f.leastCount = 1;
        f.countLabel = u"&Weeks apart (N):"_s;
        break;
    case RequirementKind::RankingBalance:
        f.count = true;
        f.countLabel = u"Home &games (N):"_s;
        break;
    // A kind as stated in its file uses none of the inputs.
    case RequirementKind::AsInFile: break;
    }
    return f;
}

RequirementEditor::RequirementEditor(const RequirementLeague &league,
                                     const LeagueRequirement &start, QWidget *parent)
    : QDialog(parent, dialogFlags())
    , m_league(league)
    , m_start(start)
{
    setWindowTitle(u"Requirement"_s);

    cboKind = new QComboBox;
    cboKind->setObjectName(u"cboKind"_s);
    for (RequirementKind kind : editableKinds())
        cboKind->addItem(kindPattern(kind), int(kind));

    cboTeam = new QComboBox;
    cboTeam->setObjectName(u"cboTeam"_s);
    cboOther = new QComboBox;
    cboOther->setObjectName(u"cboOther"_s);
    for (int t = 0; t < league.teams; ++t) {
        cboTeam->addItem(league.teamName(t), t);
        cboOther->addItem(league.teamName(t), t);
    }
    chkHome = new QCheckBox(u"The first team plays at &home"_s);
    chkHome->setObjectName(u"chkHome"_s);
    spnCount = new QSpinBox;
    spnCount->setObjectName(u"spnCount"_s);
    // The count runs from 0 to weeks times teams, at least 1. For example, 10 weeks and 8 teams
    // allow up to 80; with no weeks the top is 1.
    spnCount->setRange(0, std::max(1, league.weeks * std::max(1, league.teams)));

    // The weeks: a list to tick, a range to mark at once, and when dated a month view
    // in which a day marks its week.
    lstWeeks = new QListWidget;
    lstWeeks->setObjectName(u"lstWeeks"_s);
    // Each item's index is its week's index; setWeeks, checkedWeeks, markRange and
    // toggleCalendarWeek all rely on that.
    for (int w = 0; w < league.weeks; ++w) {
        const QString text = league.dated()
                                 ? u"Week %1: %2"_s.arg(w + 1).arg(league.weekNames[size_t(w)])
                                 : u"Week %1"_s.arg(w + 1);
        auto *item = new QListWidgetItem(text, lstWeeks);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lstWeeks->setMinimumHeight(140);
    cboFrom = new QComboBox;
    cboFrom->setObjectName(u"cboFrom"_s);
    cboTo = new QComboBox;
    cboTo->setObjectName(u"cboTo"_s);
    // The from and to lists hold the same weeks in the same order, so their indices are week
    // indices for markRange.
    for (int w = 0; w < league.weeks; ++w) {
        const QString text = league.dated() ? league.weekNames[size_t(w)] : QString::number(w + 1);
        cboFrom->addItem(text);
        cboTo->addItem(text);
    }
    cmdRange = new QPushButton(u"&Mark"_s);
    cmdRange->setObjectName(u"cmdRange"_s);
    cmdClearWeeks = new QPushButton(u"C&lear"_s);
    cmdClearWeeks->setObjectName(u"cmdClearWeeks"_s);
    auto *rangeRow = new QHBoxLayout;
    auto *lblFrom = new QLabel(u"&From"_s);
    lblFrom->setBuddy(cboFrom);
    auto *lblTo = new QLabel(u"&to"_s);
    lblTo->setBuddy(cboTo);
    rangeRow->addWidget(lblFrom);
    rangeRow->addWidget(cboFrom, 1);
    rangeRow->addWidget(lblTo);
    rangeRow->addWidget(cboTo, 1);
    rangeRow->addWidget(cmdRange);
    rangeRow->addWidget(cmdClearWeeks);

    weeksPanel = new QWidget;
    auto *weeksLayout = new QGridLayout(weeksPanel);
    weeksLayout->setContentsMargins(0, 0, 0, 0);
    weeksLayout->addWidget(lstWeeks, 0, 0);
    weeksLayout->addLayout(rangeRow, 1, 0, 1, 2);
    // The month view exists only for a dated league; otherwise calWeeks is never set, which
    // toggleCalendarWeek tests and eventFilter's comparison never matches.
    if (league.dated()) {
        auto *monthPanel = new QVBoxLayout;
        auto *monthRow = new QHBoxLayout;
        auto *back = new QToolButton;
        back->setObjectName(u"cmdMonthBack"_s);
        back->setArrowType(Qt::LeftArrow);
        auto *forward = new QToolButton;
        forward->setObjectName(u"cmdMonthForward"_s);
        forward->setArrowType(Qt::RightArrow);
        auto *lblMonth = new QLabel;
        lblMonth->setObjectName(u"lblMonth"_s);
        lblMonth->setAlignment(Qt::AlignCenter);
        monthRow->addWidget(back);
        monthRow->addWidget(lblMonth, 1);
        monthRow->addWidget(forward);
        calWeeks = new MiniCalendar;
        calWeeks->setObjectName(u"calWeeks"_s);
        calWeeks->setToolTip(u"Click a day to mark or unmark its week; the arrow keys move the "
                             "day, Page Up and Page Down the month."_s);
        cmdCalendarWeek = new QPushButton(u"Mark the &week of this day"_s);
        cmdCalendarWeek->setObjectName(u"cmdCalendarWeek"_s);
        monthPanel->addLayout(monthRow);
        monthPanel->addWidget(calWeeks, 0, Qt::AlignHCenter);
        monthPanel->addWidget(cmdCalendarWeek);
        monthPanel->addStretch();
        weeksLayout->addLayout(monthPanel, 0, 1);
        // Each date change relabels the month in the user's locale and enables each arrow only
        // when the calendar can step a month that way.
        const auto showMonth = [this, lblMonth, back, forward] {
            const QDate date = calWeeks->CurrentDate()->toQDate();
            lblMonth->setText(QLocale().toString(date, u"MMMM yyyy"_s));
            back->setEnabled(calWeeks->canStep(MiniCalendar::Unit::Month, -1));
            forward->setEnabled(calWeeks->canStep(MiniCalendar::Unit::Month, 1));
        };
        connect(calWeeks, &MiniCalendar::DateChanged, this, showMonth);
        connect(back, &QToolButton::clicked, this, [this] { calWeeks->MonthDecrease(); });
        connect(forward, &QToolButton::clicked, this, [this] { calWeeks->MonthIncrease(); });
        // A click on a day marks its week; the keyboard moves the day and the button (or
        // Space) marks it.
        connect(calWeeks, &MiniCalendar::MouseDown, this, [this] { toggleCalendarWeek(); });
        connect(cmdCalendarWeek, &QPushButton::clicked, this,
                &RequirementEditor::toggleCalendarWeek);
        calWeeks->open();
        // The month of the requirement's first week; a week the league no longer has
        // (its weeks were cut since) shows the first month.
        const bool known = !start.weeks.empty() && start.weeks.front() >= 0
                           && size_t(start.weeks.front()) < league.weekDays.size();
        const qint64 first = known ? league.weekDays[size_t(start.weeks.front())]
                                   : league.weekDays.front();
        calWeeks->setCurrentDate(std::make_shared<Date>(Date::fromDayNumber(first)));
        // The filter lets Space, Return and Enter on the calendar toggle the current day's week,
        // see eventFilter.
        calWeeks->installEventFilter(this);
    }

    optMust = new QRadioButton(u"M&ust (the schedule must meet it)"_s);
    optMust->setObjectName(u"optMust"_s);
    optPrefer = new QRadioButton(u"&Prefer, with weight"_s);
    optPrefer->setObjectName(u"optPrefer"_s);
    cboWeight = new QComboBox;
    cboWeight->setObjectName(u"cboWeight"_s);
    for (const NamedWeight &w : kWeights)
        cboWeight->addItem(u"%1 (%2)"_s.arg(QString::fromUtf16(w.name)).arg(w.weight), w.weight);
    // "Other" carries 0 as its data, which updateWeight reads as "the number in the spin box".
    cboWeight->addItem(u"Other"_s, 0);
    spnWeight = new QSpinBox;
    spnWeight->setObjectName(u"spnWeight"_s);
    spnWeight->setRange(1, kMaxWeight);
    auto *preferRow = new QHBoxLayout;
    preferRow->addWidget(optPrefer);
    preferRow->addWidget(cboWeight);
    preferRow->addWidget(spnWeight);
    preferRow->addStretch();

    lblMissing = new QLabel;
    lblMissing->setObjectName(u"lblMissing"_s);
    lblMissing->setWordWrap(true);
    lblMissing->setTextFormat(Qt::PlainText);
    // The problem text is shown in red as plain text.
    lblMissing->setStyleSheet(u"color: #b00020"_s);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    cmdOK = buttons->button(QDialogButtonBox::Ok);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdCancel = buttons->button(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(u"cmdCancel"_s);

    auto *form = new QFormLayout;
    auto *lblKind = new QLabel(u"&Kind:"_s);
    lblKind->setBuddy(cboKind);
    form->addRow(lblKind, cboKind);
    lblTeam = new QLabel(u"&Team:"_s);
    lblTeam->setBuddy(cboTeam);
    form->addRow(lblTeam, cboTeam);
    lblOther = new QLabel(u"&Other team:"_s);
    lblOther->setBuddy(cboOther);
    form->addRow(lblOther, cboOther);
    form->addRow(QString(), chkHome);
    lblCount = new QLabel(u"&N:"_s);
    lblCount->setBuddy(spnCount);
    form->addRow(lblCount, spnCount);
    auto *lblWeeks = new QLabel(u"W&eeks:"_s);
    lblWeeks->setBuddy(lstWeeks);
    lblWeeks->setObjectName(u"lblWeeks"_s);
    form->addRow(lblWeeks, weeksPanel);
    form->addRow(QString(), optMust);
    form->addRow(QString(), preferRow);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(lblMissing);
    layout->addWidget(buttons);

    connect(cboKind, &QComboBox::currentIndexChanged, this, &RequirementEditor::showKind);
    connect(cmdRange, &QPushButton::clicked, this,
            [this] { markRange(cboFrom->currentIndex(), cboTo->currentIndex()); });
    connect(cmdClearWeeks, &QPushButton::clicked, this, [this] { setWeeks({}); });
    // Moving "from" past "to" drags "to" along, so the pair never reads backwards; markRange still
    // swaps a reversed pair.
    connect(cboFrom, &QComboBox::currentIndexChanged, this, [this](int from) {
        if (cboTo->currentIndex() < from)
            cboTo->setCurrentIndex(from);
    });
    connect(optMust, &QRadioButton::toggled, this, &RequirementEditor::updateWeight);
    connect(cboWeight, &QComboBox::currentIndexChanged, this, &RequirementEditor::updateWeight);
    connect(cmdOK, &QPushButton::clicked, this, &RequirementEditor::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+Return takes the window from anywhere, the week list and the month view too.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &RequirementEditor::cmdOK_Action);
    // Any tick or untick in the week list, including those made by setWeeks and markRange, clears
    // a shown problem.
    connect(lstWeeks, &QListWidget::itemChanged, lblMissing, &QLabel::clear);

    // The requirement given.
    const auto kindIndex = std::find(editableKinds().begin(), editableKinds().end(), start.kind);
    // An unlisted kind, AsInFile included, falls back to the first kind.
    cboKind->setCurrentIndex(
        kindIndex == editableKinds().end() ? 0 : int(kindIndex - editableKinds().begin()));
    // A team the league no longer has (its teams were cut since) is chosen anew, never
    // quietly replaced by another.
    if (start.team >= league.teams)
        cboTeam->setCurrentIndex(-1);
    else if (start.team >= 0)
        cboTeam->setCurrentIndex(start.team);
    if (start.other >= league.teams)
        cboOther->setCurrentIndex(-1);
    else if (start.other >= 0)
        cboOther->setCurrentIndex(start.other);
    else if (league.teams > 1)
        cboOther->setCurrentIndex(cboTeam->currentIndex() == 0 ? 1 : 0);
    chkHome->setChecked(start.homeFixed);
    spnCount->setValue(start.count);
    setWeeks(start.weeks);
    optMust->setChecked(start.must);
    optPrefer->setChecked(!start.must);
    // A start weight equal to a named weight selects that item; any other weight selects "Other"
    // with that weight in the spin box.
    int weightItem = kOtherWeight;
    for (int i = 0; i < kOtherWeight; ++i) {
        if (kWeights[i].weight == start.weight)
            weightItem = i;
    }
    cboWeight->setCurrentIndex(weightItem);
    // The spin box cannot hold 0 or less, so such a weight shows as 1.
    spnWeight->setValue(std::max(1, start.weight));
    // showKind and updateWeight run last, once every input holds its start value; updateWeight
    // then copies a named weight into the spin box.
    showKind();
    updateWeight();
    cboKind->setFocus();
}

// On the calendar, Space, Return and Enter toggle the current day's week and are consumed, so the
// calendar never receives them; all other keys and widgets pass through.
bool RequirementEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == calWeeks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggleCalendarWeek();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows only the inputs the current kind uses and relabels them: Team A when there is a second
// team, Week when there is a single week.
void RequirementEditor::showKind()
{
    const auto kind = RequirementKind(cboKind->currentData().toInt());
    const RequirementFields f = fieldsOf(kind);
    lblTeam->setVisible(f.team);
    cboTeam->setVisible(f.team);
    lblTeam->setText(f.other ? u"&Team A:"_s : u"&Team:"_s);
    lblOther->setVisible(f.other);
    cboOther->setVisible(f.other);
    lblOther->setText(u"Team &B:"_s);
    chkHome->setVisible(f.homeFixed);
    lblCount->setVisible(f.count);
    spnCount->setVisible(f.count);
    if (f.count) {
        lblCount->setText(f.countLabel);
        // Raising the minimum also raises a smaller value. For example, a count of 0 becomes 1 on
        // switching to a games-in-a-row kind.
        spnCount->setMinimum(f.leastCount);
    }
    weeksPanel->setVisible(f.weeks);
    // The weeks label has no member, so it is found by its object name.
    if (auto *label = findChild<QLabel *>(u"lblWeeks"_s)) {
        label->setVisible(f.weeks);
        label->setText(f.oneWeek ? u"W&eek:"_s : u"W&eeks:"_s);
    }
    lblMissing->clear();
    // The dialog is resized to its new size hint, so hidden rows leave no gap.
    adjustSize();
}

// A named weight is copied into the spin box; "Other" (data 0) leaves the spin box's number alone
// and makes it editable, but only under Prefer.
void RequirementEditor::updateWeight()
{
    const bool prefer = !optMust->isChecked();
    cboWeight->setEnabled(prefer);
    const int named = cboWeight->currentData().toInt();
    if (named > 0)
        spnWeight->setValue(named);
    spnWeight->setEnabled(prefer && named == 0);
}

// Unticks every week, then ticks each given week that exists; indices outside the list are skipped
// and duplicates are harmless.
void RequirementEditor::setWeeks(const std::vector<int> &weeks)
{
    for (int w = 0; w < lstWeeks->count(); ++w)
        lstWeeks->item(w)->setCheckState(Qt::Unchecked);
    for (int w : weeks) {
        if (w >= 0 && w < lstWeeks->count())
            lstWeeks->item(w)->setCheckState(Qt::Checked);
    }
}

// Returns the ticked week indices in ascending order, empty when none is ticked.
std::vector<int> RequirementEditor::checkedWeeks() const
{
    std::vector<int> weeks;
    for (int w = 0; w < lstWeeks->count(); ++w) {
        if (lstWeeks->item(w)->checkState() == Qt::Checked)
            weeks.push_back(w);
    }
    return weeks;
}

// Toggles a range of weeks as one: if every week in it is already ticked they are all unticked,
// otherwise they are all ticked. For example, weeks 2 to 4 with only 3 ticked become all ticked,
// and pressing again unticks all three.
void RequirementEditor::markRange(int from, int to)
{
    if (from > to)
        std::swap(from, to);
    from = std::max(0, from);
    to = std::min(lstWeeks->count() - 1, to);
    // An empty list clamps "to" to -1, below "from", so nothing is marked.
    if (from > to)
        return;
    bool all = true;
    for (int w = from; w <= to; ++w)
        all = all && lstWeeks->item(w)->checkState() == Qt::Checked;
    for (int w = from; w <= to; ++w)
        lstWeeks->item(w)->setCheckState(all ? Qt::Unchecked : Qt::Checked);
    lstWeeks->scrollToItem(lstWeeks->item(from));
}

void RequirementEditor::toggleCalendarWeek()
{
    if (!calWeeks)
        return;
    // weekOfDay returns a negative number for a day that lies in no week, which is reported
    // instead of toggled.
    const int week = m_league.weekOfDay(calWeeks->CurrentDate()->dayNumber());
    if (week < 0) {
        lblMissing->setText(u"No week of the schedule holds that day."_s);
        return;
    }
    QListWidgetItem *item = lstWeeks->item(week);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    lstWeeks->setCurrentItem(item);
    lstWeeks->scrollToItem(item);
}

// Builds the requirement from the inputs the kind uses; the rest keep LeagueRequirement's
// defaults.
LeagueRequirement RequirementEditor::requirement() const
{
    LeagueRequirement r;
    r.kind = RequirementKind(cboKind->currentData().toInt());
    const RequirementFields f = fieldsOf(r.kind);
    r.must = optMust->isChecked();
    // Under Must the start weight is kept, so switching to Must and back does not lose the weight.
    r.weight = r.must ? m_start.weight : spnWeight->value();
    if (f.team)
        r.team = cboTeam->currentData().toInt();
    if (f.other)
        r.other = cboOther->currentData().toInt();
    if (f.homeFixed)
        r.homeFixed = chkHome->isChecked();
    if (f.count)
        r.count = spnCount->value();
    if (f.weeks)
        r.weeks = checkedWeeks();
    return r;
}

// Returns the first problem found, in this order, or an empty string when the requirement is
// complete. For example, "at least 5 home games" over 3 ticked weeks gives "5 home games cannot
// fit in 3 weeks."
QString RequirementEditor::missing() const
{
    const LeagueRequirement r = requirement();
    const RequirementFields f = fieldsOf(r.kind);
    if ((f.team || f.other) && m_league.teams < (f.other ? 2 : 1))
        return u"The league has too few teams: set the number of teams first."_s;
    if ((f.team && cboTeam->currentIndex() < 0) || (f.other && cboOther->currentIndex() < 0))
        return u"Choose the teams."_s;
    if (f.other && r.team == r.other)
        return u"Choose two different teams."_s;
    if (f.weeks && m_league.weeks == 0)
        return u"The league has no weeks: set the number of weeks first."_s;
    if (f.oneWeek && r.weeks.size() != 1)
        return u"Mark exactly one week for the game."_s;
    if (f.weeks && r.weeks.empty())
        return u"Mark at least one week."_s;
    if ((r.kind == RequirementKind::HomeGamesAtLeast) && r.count > int(r.weeks.size()))
        return u"%1 home games cannot fit in %2 weeks."_s.arg(r.count).arg(r.weeks.size());
    return {};
}

// Shared by the OK button and both Ctrl+Return shortcuts; on a problem the dialog stays open with
// the text shown.
void RequirementEditor::cmdOK_Action()
{
    const QString why = missing();
    if (!why.isEmpty()) {
        lblMissing->setText(why);
        return;
    }
    accept();
}

} // namespace rotamond
