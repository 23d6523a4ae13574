/*
 * Lets the user list, add, edit, remove and reweight a league's requirements, read and write them
 * as RobinX files, and set the time Create Schedule may take. The window works on its own copy of
 * the list, m_list, and every change ends in fillList. fillList rebuilds the rows with their
 * marks, the shape line, the warnings and the buttons' states. Import may also replace the setup
 * and the team names, which then drive every description. Cancel compares the list with the copy
 * taken at opening and asks before dropping changes or an import.
 */
#include "ui/requirements/frmRequirements.h"

#include "league/LeagueRobinx.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "ui/requirements/RequirementEditor.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

const QString kRobinxFilter = u"RobinX instance (*.xml)"_s;

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform gives no Documents location or it is not a
    // folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A file's team names become the league's, unless they are only the teams' numbers
// (counted from 0 or from 1), which the league shows anyway.
TeamNames namesOf(const std::vector<QString> &teamNames)
{
    bool numbers0 = true;
    bool numbers1 = true;
    QStringList names;
    for (size_t t = 0; t < teamNames.size(); ++t) {
        const QString &name = teamNames[t];
        numbers0 = numbers0 && name == QString::number(t);
        numbers1 = numbers1 && name == QString::number(t + 1);
        names << name;
    }
    // Example: names "0","1","2" or "1","2","3" give empty names, while "1","Lions" keeps both; an
    // empty list also counts as numbers and gives empty names.
    return numbers0 || numbers1 ? TeamNames() : TeamNames(names);
}

} // namespace

QString frmRequirements::shapeText(const RequirementShape &shape)
{
    // Below two teams or one week there is no league to describe, the same condition that enables
    // Add.
    if (shape.teams < 2 || shape.weeks < 1)
        return u"Set the number of teams and weeks in the main window first."_s;
    if (shape.roundRobins == 0) {
        // An even count needs one week fewer than its teams and an odd count as many, as one team
        // sits out each week: 6 teams need 5 weeks, 7 need 7.
        return u"%1 teams need %2 weeks for a round robin; the league has %3."_s.arg(shape.teams)
            .arg(shape.teams % 2 == 0 ? shape.teams - 1 : shape.teams)
            .arg(shape.weeks);
    }
    // Singular and plural wording for the count of round robins and of spare weeks.
    const QString robins = shape.roundRobins == 1
                               ? u"1 round robin needs"_s
                               : u"%1 round robins need"_s.arg(shape.roundRobins);
    const QString spare = shape.spareWeeks == 1 ? u"1 week is spare"_s
                                                : u"%1 weeks are spare"_s.arg(shape.spareWeeks);
    return u"%1 teams over %2 weeks: %3 %4 rounds; %5."_s.arg(shape.teams)
        .arg(shape.weeks)
        .arg(robins)
        .arg(shape.rounds)
        .arg(spare);
}

QString frmRequirements::strengthText(const LeagueRequirement &r)
{
    if (r.must)
        return u"Must"_s;
    // The three named weights get their names; any other weight is shown as its number.
    switch (r.weight) {
    case kWeightLow: return u"Prefer (Low)"_s;
    case kWeightNormal: return u"Prefer (Normal)"_s;
    case kWeightHigh: return u"Prefer (High)"_s;
    default: return u"Prefer (weight %1)"_s.arg(r.weight);
    }
}

frmRequirements::frmRequirements(const RequirementSetup &setup,
                                 const LeagueRequirements &requirements, int timeLimitSeconds,
                                 QWidget *parent)
    : QDialog(parent, dialogFlags(Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint))
    , m_setup(setup)
    , m_league(setup.league())
    , m_list(requirements)
    , m_startList(requirements)
{
    setWindowTitle(u"Requirements"_s);
    setMinimumSize(520, 380);
    resize(720, 520);

    lblShape = new QLabel;
    lblShape->setObjectName(u"lblShape"_s);
    lblShape->setWordWrap(true);

    lstRequirements = new QTreeWidget;
    lstRequirements->setObjectName(u"lstRequirements"_s);
    lstRequirements->setColumnCount(2);
    lstRequirements->setHeaderLabels({u"Requirement"_s, u"Must / Prefer"_s});
    lstRequirements->setRootIsDecorated(false);
    lstRequirements->setUniformRowHeights(true);
    lstRequirements->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRequirements->header()->setStretchLastSection(false);
    lstRequirements->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstRequirements->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Keys in the list go to eventFilter first, which maps Return, Delete and Insert to the row
    // commands.
    lstRequirements->installEventFilter(this);
    auto *lblList = new QLabel(u"&Requirements of the league, one a line:"_s);
    lblList->setBuddy(lstRequirements);

    lblMarked = new QLabel;
    lblMarked->setObjectName(u"lblMarked"_s);
    lblMarked->setWordWrap(true);
    // Plain text, so notes and warnings are shown as written even when they hold markup
    // characters.
    lblMarked->setTextFormat(Qt::PlainText);
    lblMarked->setStyleSheet(u"color: #b00020"_s);
    lblMarked->hide();
    lblWarnings = new QLabel;
    lblWarnings->setObjectName(u"lblWarnings"_s);
    lblWarnings->setWordWrap(true);
    lblWarnings->setTextFormat(Qt::PlainText);
    lblWarnings->setStyleSheet(u"color: #8a5300"_s);

    const auto button = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        // No side button takes Return when focused, which leaves Return in the list to the event
        // filter's Edit.
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd = button(u"&Add..."_s, u"cmdAdd"_s);
    cmdEdit = button(u"&Edit..."_s, u"cmdEdit"_s);
    cmdRemove = button(u"Re&move"_s, u"cmdRemove"_s);
    cmdMust = button(u"Must / &Prefer"_s, u"cmdMust"_s);
    cmdMust->setToolTip(u"Turns a Must into a Prefer (Normal), or a Prefer into a Must."_s);
    cmdImport = button(u"&Import..."_s, u"cmdImport"_s);
    cmdImport->setToolTip(u"Reads the requirements from a RobinX instance file."_s);
    cmdExport = button(u"E&xport..."_s, u"cmdExport"_s);
    cmdExport->setToolTip(u"Writes the requirements as a RobinX instance file."_s);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdEdit, cmdRemove, cmdMust})
        side->addWidget(b);
    side->addSpacing(12);
    side->addWidget(cmdImport);
    side->addWidget(cmdExport);
    side->addStretch();

    spnTimeLimit = new QSpinBox;
    spnTimeLimit->setObjectName(u"spnTimeLimit"_s);
    spnTimeLimit->setRange(1, 24 * 3600);
    spnTimeLimit->setSuffix(u" s"_s);
    // A stored limit outside 1 s to 24 h is brought into range: 0 opens as 1 s.
    spnTimeLimit->setValue(std::clamp(timeLimitSeconds, 1, 24 * 3600));
    auto *lblTime = new QLabel(u"&Time Create Schedule may take:"_s);
    lblTime->setBuddy(spnTimeLimit);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(lblTime);
    timeRow->addWidget(spnTimeLimit);
    timeRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    cmdOK = buttons->button(QDialogButtonBox::Ok);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdCancel = buttons->button(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdOK->setAutoDefault(false);

    auto *listRow = new QHBoxLayout;
    listRow->addWidget(lstRequirements, 1);
    listRow->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblShape);
    layout->addWidget(lblList);
    layout->addLayout(listRow, 1);
    layout->addWidget(lblMarked);
    layout->addWidget(lblWarnings);
    layout->addLayout(timeRow);
    layout->addWidget(buttons);

    connect(cmdAdd, &QPushButton::clicked, this, &frmRequirements::cmdAdd_Action);
    connect(cmdEdit, &QPushButton::clicked, this, &frmRequirements::cmdEdit_Action);
    connect(cmdRemove, &QPushButton::clicked, this, &frmRequirements::cmdRemove_Action);
    connect(cmdMust, &QPushButton::clicked, this, &frmRequirements::cmdMust_Action);
    connect(cmdImport, &QPushButton::clicked, this, &frmRequirements::cmdImport_Action);
    connect(cmdExport, &QPushButton::clicked, this, &frmRequirements::cmdExport_Action);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+Return takes the window from anywhere, the week list and the month view too.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QDialog::accept);
    connect(lstRequirements, &QTreeWidget::itemDoubleClicked, this,
            &frmRequirements::cmdEdit_Action);
    connect(lstRequirements, &QTreeWidget::itemSelectionChanged, this,
            &frmRequirements::updateButtons);

    // The first requirement starts selected, or none on an empty list.
    fillList(m_list.empty() ? -1 : 0);
    lstRequirements->setFocus();
}

int frmRequirements::timeLimitSeconds() const
{
    return spnTimeLimit->value();
}

int frmRequirements::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = lstRequirements->selectedItems();
    return selected.isEmpty() ? -1 : lstRequirements->indexOfTopLevelItem(selected.first());
}

void frmRequirements::fillList(int select)
{
    lstRequirements->clear();
    // Rebuilds every row from m_list, so a row's index is always its requirement's index.
    const QIcon markIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (size_t i = 0; i < m_list.size(); ++i) {
        const LeagueRequirement &r = m_list[i];
        auto *item = new QTreeWidgetItem(lstRequirements);
        item->setText(0, describeRequirement(r, m_league.teamNames, m_league.weekNames));
        item->setText(1, strengthText(r));
        // m_marked holds row indexes; a marked row gets the warning icon, its note as a tooltip,
        // and true in its user data.
        if (std::find(m_marked.begin(), m_marked.end(), int(i)) != m_marked.end()) {
            item->setIcon(0, markIcon);
            item->setForeground(0, QColor(0xb0, 0x00, 0x20));
            item->setToolTip(0, m_markNote);
            item->setData(0, Qt::UserRole, true);
        }
    }
    // A select out of range, such as -1, leaves no row current.
    if (select >= 0 && select < lstRequirements->topLevelItemCount())
        lstRequirements->setCurrentItem(lstRequirements->topLevelItem(select));
    lblMarked->setText(m_marked.empty() ? QString() : m_markNote);
    lblMarked->setVisible(!m_marked.empty());

    // The shape and warnings are recomputed from the whole list each time, so they follow every
    // add, edit, removal and import.
    const RequirementShape shape = requirementShape(m_league.teams, m_league.weeks);
    lblShape->setText(shapeText(shape));
    QStringList warnings;
    for (const QString &w :
         requirementWarnings(m_list, shape, m_league.teamNames, m_league.weekNames))
        warnings << w;
    lblWarnings->setText(warnings.join(u'\n'));
    lblWarnings->setVisible(!warnings.isEmpty());
    // Called last, once the current row is set, since the buttons follow the selection.
    updateButtons();
}

void frmRequirements::updateButtons()
{
    const int row = selectedRow();
    const bool some = row >= 0;
    // AsInFile rows cannot be edited, as the editor offers every kind but AsInFile; they can still
    // be removed or switched between Must and Prefer.
    cmdEdit->setEnabled(some && m_list[size_t(row)].kind != RequirementKind::AsInFile);
    cmdRemove->setEnabled(some);
    cmdMust->setEnabled(some);
    cmdAdd->setEnabled(m_league.teams >= 2 && m_league.weeks >= 1);
    cmdExport->setEnabled(!m_list.empty());
}

void frmRequirements::mark(const std::vector<int> &rows, const QString &note)
{
    m_marked = rows;
    m_markNote = note;
    // A new mark replaces the old ones and selects the first marked row; clearing the marks keeps
    // the current selection.
    fillList(rows.empty() ? selectedRow() : rows.front());
}

bool frmRequirements::runEditor(RequirementEditor &editor)
{
    return Dialogs::instance().execModal(&editor) == QDialog::Accepted;
}

void frmRequirements::cmdAdd_Action()
{
    // Insert reaches here through the key filter even while the button is disabled, so the same
    // test is repeated.
    if (!cmdAdd->isEnabled())
        return;
    LeagueRequirement start;
    const int row = selectedRow();
    // A new requirement starts as the selected one's kind and team, the quickest way to
    // enter a team's several blackouts or a run of similar wishes.
    if (row >= 0 && m_list[size_t(row)].kind != RequirementKind::AsInFile) {
        start.kind = m_list[size_t(row)].kind;
        start.team = m_list[size_t(row)].team;
        start.must = m_list[size_t(row)].must;
        start.weight = m_list[size_t(row)].weight;
    }
    RequirementEditor editor(m_league, start, this);
    editor.setWindowTitle(u"Add Requirement"_s);
    if (!runEditor(editor))
        return;
    m_list.push_back(editor.requirement());
    // The new requirement is appended and selected as the last row.
    fillList(int(m_list.size()) - 1);
}

void frmRequirements::cmdEdit_Action()
{
    const int row = selectedRow();
    // Double-click and Return reach here too, so AsInFile rows are refused again.
    if (row < 0 || m_list[size_t(row)].kind == RequirementKind::AsInFile)
        return;
    RequirementEditor editor(m_league, m_list[size_t(row)], this);
    editor.setWindowTitle(u"Edit Requirement"_s);
    if (!runEditor(editor))
        return;
    // The edited requirement replaces the old one in place, so its marks stay on the same row.
    m_list[size_t(row)] = editor.requirement();
    fillList(row);
}

void frmRequirements::cmdRemove_Action()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_list.erase(m_list.begin() + row);
    // The marks follow their requirements; the one removed is no longer marked.
    std::vector<int> marked;
    for (int m : m_marked) {
        if (m != row)
            marked.push_back(m > row ? m - 1 : m);
    }
    m_marked = marked;
    // Selects the row that took the removed one's place, or the new last row; an emptied list
    // gives -1 and no selection.
    fillList(std::min(row, int(m_list.size()) - 1));
}

void frmRequirements::cmdMust_Action()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    LeagueRequirement &r = m_list[size_t(row)];
    r.must = !r.must;
    // A Must turned into a Prefer without a positive weight gets the Normal weight, so it shows as
    // Prefer (Normal) rather than with a weight below 1.
    if (!r.must && r.weight < 1)
        r.weight = kWeightNormal;
    fillList(row);
}

void frmRequirements::cmdImport_Action()
{
    const QString path = Dialogs::instance().getOpenFileName(this, documentsFolder(),
                                                             kRobinxFilter + u";;All Files (*)"_s);
    if (path.isEmpty())
        return;
    QString why;
    const std::optional<RobinxLeague> read = robinxFileToLeague(path, &why);
    // A file that cannot be read changes nothing; the reader's reason is shown with its path.
    if (!read) {
        Dialogs::instance().warningWithDetails(this, u"The requirements could not be read."_s,
                                               QDir::toNativeSeparators(path) + u'\n' + why);
        return;
    }
    const int teams = int(read->teamNames.size());
    const int weeks = int(read->weekNames.size());
    RequirementSetup setup = m_setup;
    // A file with other team or week counts is taken only after the user agrees; declining leaves
    // the list and setup untouched.
    const bool reshaped = teams != m_setup.teams || weeks != m_setup.weeks;
    if (reshaped) {
        const QString question =
            u"The file is a league of %1 teams over %2 weeks; this league has %3 teams over %4 "
            "weeks. Take the file's teams and weeks?"_s.arg(teams)
                .arg(weeks)
                .arg(m_setup.teams)
                .arg(m_setup.weeks);
        if (!Dialogs::instance().confirm(this, question, u"Take Them"_s))
            return;
        setup.teams = teams;
        setup.weeks = weeks;
    }
    const TeamNames names = namesOf(read->teamNames);
    // Names that are only team numbers leave the current names in place.
    if (!names.isEmpty())
        setup.names = names;
    // The league is rebuilt whenever the setup changed, and m_imported makes Cancel ask even if
    // the list ends up the same as at opening.
    if (reshaped || !names.isEmpty()) {
        m_setup = setup;
        m_imported = setup;
        m_league = setup.league();
    }
    // The file's list replaces the whole list, and the old marks are cleared because their rows no
    // longer match.
    m_list = read->requirements;
    m_marked.clear();
    fillList(m_list.empty() ? -1 : 0);
    // The reader's warnings are shown together once the new list is on screen.
    if (!read->warnings.empty()) {
        QStringList lines;
        for (const QString &w : read->warnings)
            lines << w;
        Dialogs::instance().message(this, lines.join(u'\n'));
    }
}

void frmRequirements::cmdExport_Action()
{
    QString why;
    // The list is converted before the save dialog opens, so a list that cannot be written as
    // RobinX is refused without asking for a path.
    const std::optional<QByteArray> bytes = requirementsToRobinx(m_list, m_league.teamNames,
                                                                 m_league.weekNames, &why);
    if (!bytes) {
        Dialogs::instance().message(this, u"The requirements cannot be exported: %1"_s.arg(why));
        return;
    }
    const QString path = Dialogs::instance().getSaveFileName(
        this, documentsFolder() + u"/requirements.xml"_s, kRobinxFilter);
    if (path.isEmpty())
        return;
    QString reason;
    // FileSave::save is given the bytes through a writer callback; any result but Saved is
    // reported with the path and the reason.
    const FileSave::Result result = FileSave::save(
        path,
        [&](QIODevice &device, QString *error) {
            return FileSave::writeAll(device, *bytes, error);
        },
        &reason);
    if (result != FileSave::Result::Saved) {
        Dialogs::instance().warningWithDetails(this, u"The requirements could not be exported."_s,
                                               QDir::toNativeSeparators(path) + u'\n' + reason);
    }
}

void frmRequirements::reject()
{
    // Cancel, Escape and the close button end here; the window stays open if the user declines to
    // discard.
    if ((m_list != m_startList || m_imported)
        && !Dialogs::instance().confirm(this, u"Discard the changes to the requirements?"_s,
                                        u"&Discard"_s))
        return;
    QDialog::reject();
}

bool frmRequirements::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstRequirements && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        // Returning true consumes the key, so Return edits the row instead of reaching the
        // dialog's default handling.
        case Qt::Key_Enter: cmdEdit_Action(); return true;
        case Qt::Key_Delete: cmdRemove_Action(); return true;
        case Qt::Key_Insert: cmdAdd_Action(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rotamond
