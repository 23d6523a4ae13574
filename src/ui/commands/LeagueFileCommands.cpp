#include "ui/commands/LeagueFileCommands.h"

#include "league/LeagueFile.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "prefs/ExportFolderSetting.h"
#include "prefs/RecentLeaguesSetting.h"
#include "prefs/iniClass.h"
#include "ui/frmMain.h"
#include "widgets/LongWork.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimeEdit>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

const QString kTitle = u"Create A Schedule"_s;
const QString kDefaultName = u"league.rotamond"_s;

class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

RecentLeaguesSetting recentLeagues()
{
    RecentLeaguesSetting recent;
    if (Module1::myINI)
        recent.load(*Module1::myINI);
    return recent;
}

} // namespace

LeagueFileCommands::LeagueFileCommands(frmMain &window)
    : m_window(window)
{
    QMenu *menu = window.mnuFile;
    mnuOpenLeague = menu->addAction(u"&Open League..."_s);
    mnuOpenLeague->setObjectName(u"mnuOpenLeague"_s);
    mnuOpenLeague->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuOpenRecent = menu->addMenu(u"Open &Recent"_s);
    mnuOpenRecent->setObjectName(u"mnuOpenRecent"_s);
    mnuSaveLeague = menu->addAction(u"&Save League..."_s);
    mnuSaveLeague->setObjectName(u"mnuSaveLeague"_s);
    mnuSaveLeague->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveLeagueAs = menu->addAction(u"Save League &As..."_s);
    mnuSaveLeagueAs->setObjectName(u"mnuSaveLeagueAs"_s);
    mnuSaveLeagueAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    menu->addSeparator();

    // Menu shortcuts must work while the focus is anywhere in the window.
    window.addActions({mnuOpenLeague, mnuSaveLeague, mnuSaveLeagueAs});

    connect(mnuOpenLeague, &QAction::triggered, this, &LeagueFileCommands::mnuOpenLeague_Action);
    connect(mnuSaveLeague, &QAction::triggered, this, &LeagueFileCommands::mnuSaveLeague_Action);
    connect(mnuSaveLeagueAs, &QAction::triggered, this,
            &LeagueFileCommands::mnuSaveLeagueAs_Action);
    // Read when the menu opens, so files saved by another window of the program show.
    connect(menu, &QMenu::aboutToShow, this, &LeagueFileCommands::fillOpenRecent);
    fillOpenRecent();
}

void LeagueFileCommands::watchForChanges()
{
    frmMain &w = m_window;
    for (QLineEdit *field : {w.txtNumTeams, w.txtNumWeeks, w.txtFirstWeek, w.txtInterval})
        connect(field, &QLineEdit::textChanged, this, &LeagueFileCommands::markLeagueModified);
    for (QCheckBox *box : {w.chkShuffle, w.chkWeeks, w.ChkRows})
        connect(box, &QCheckBox::toggled, this, &LeagueFileCommands::markLeagueModified);
    connect(w.dtStartTime, &QTimeEdit::timeChanged, this, &LeagueFileCommands::markLeagueModified);
    QAbstractItemModel *offDates = w.ssdbgrid2->model();
    connect(offDates, &QAbstractItemModel::rowsInserted, this,
            &LeagueFileCommands::markLeagueModified);
    connect(offDates, &QAbstractItemModel::rowsRemoved, this,
            &LeagueFileCommands::markLeagueModified);
    connect(offDates, &QAbstractItemModel::modelReset, this,
            &LeagueFileCommands::markLeagueModified);
    // Without a league file, the fields are the settings' (or start empty, as always);
    // what exists nowhere else is a new schedule, and new names or options.
    connect(&w, &frmMain::scheduleCreated, this, [this] {
        markLeagueModified();
        markUnsaved(m_unsavedSchedule);
    });
}

void LeagueFileCommands::markSetupChanged()
{
    markLeagueModified();
    markUnsaved(m_unsavedSetup);
}

void LeagueFileCommands::markUnsaved(bool &work)
{
    if (m_showingLeague || work)
        return;
    work = true;
    updateWindowTitle();
}

void LeagueFileCommands::scheduleExported()
{
    m_beforeEdits.reset();
    if (!m_unsavedSchedule)
        return;
    m_unsavedSchedule = false;
    updateWindowTitle();
}

bool LeagueFileCommands::hasUnsavedWork() const
{
    return m_leaguePath.isEmpty() ? m_unsavedSchedule || m_unsavedSetup : m_leagueModified;
}

void LeagueFileCommands::scheduleEdited(bool backToSaved)
{
    if (backToSaved) {
        if (!m_beforeEdits)
            return;
        m_leagueModified = m_beforeEdits->leagueModified;
        m_unsavedSchedule = m_beforeEdits->unsavedSchedule;
        m_beforeEdits.reset();
        updateWindowTitle();
        return;
    }
    if (!m_beforeEdits)
        m_beforeEdits = Marks{m_leagueModified, m_unsavedSchedule};
    const Marks keep = *m_beforeEdits;
    markLeagueModified();
    markUnsaved(m_unsavedSchedule);
    m_beforeEdits = keep;
}

void LeagueFileCommands::markLeagueModified()
{
    // Other work than the schedule's changes: Undo no longer brings back the saved state.
    m_beforeEdits.reset();
    if (m_showingLeague || m_leagueModified)
        return;
    m_leagueModified = true;
    updateWindowTitle();
}

void LeagueFileCommands::updateWindowTitle()
{
    if (m_leaguePath.isEmpty()) {
        // The plain title, marked only while there is work that no file holds.
        const bool unsaved = hasUnsavedWork();
        m_window.setWindowTitle(unsaved ? kTitle + u"[*]"_s : kTitle);
        m_window.setWindowModified(unsaved);
        return;
    }
    // "[*]" is where the window system shows that there are unsaved changes; one in the
    // file's name is doubled, which shows it as it is.
    QString name = QFileInfo(m_leaguePath).fileName();
    name.replace(u"[*]"_s, u"[*][*]"_s);
    m_window.setWindowTitle(kTitle + u" - "_s + name + u"[*]"_s);
    m_window.setWindowModified(m_leagueModified);
}

void LeagueFileCommands::setLeagueFile(const QString &path)
{
    m_leaguePath = path;
    m_leagueModified = false;
    m_unsavedSchedule = false;
    m_unsavedSetup = false;
    m_beforeEdits.reset();
    updateWindowTitle();
    rememberRecent(path);
}

void LeagueFileCommands::rememberRecent(const QString &path, bool keep)
{
    if (!Module1::myINI)
        return;
    RecentLeaguesSetting recent = recentLeagues();
    const QStringList before = recent.files;
    if (keep)
        recent.add(path);
    else
        recent.remove(path);
    if (recent.files != before)
        recent.save(*Module1::myINI);
}

void LeagueFileCommands::fillOpenRecent()
{
    mnuOpenRecent->clear();
    const QStringList files = recentLeagues().files;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        // "&" would otherwise mark a mnemonic inside the path.
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(u'&', u"&&"_s);
        QAction *item = mnuOpenRecent->addAction(u"&%1 %2"_s.arg(i + 1).arg(shown));
        connect(item, &QAction::triggered, this, [this, path] { openLeague(path); });
    }
    if (!files.isEmpty()) {
        mnuOpenRecent->addSeparator();
        QAction *clear = mnuOpenRecent->addAction(u"&Clear Menu"_s);
        connect(clear, &QAction::triggered, this, [] {
            if (Module1::myINI)
                RecentLeaguesSetting().save(*Module1::myINI);
        });
    }
    mnuOpenRecent->menuAction()->setEnabled(!files.isEmpty());
}

bool LeagueFileCommands::saveLeagueTo(const QString &path)
{
    // The fields are read here; the worker only reads the grid, which nothing changes
    // meanwhile: the window holds back the user's input until the save has ended.
    const LeagueDocument document = m_window.leagueDocument();
    const ScheduleGrid *schedule = m_window.cmdApply->isEnabled() ? &m_window.m_grid : nullptr;
    QString reason;
    FileSave::Result result = FileSave::Result::NotWritten;
    bool cancelled = false;
    {
        BusyCursor busy;
        cancelled = LongWork::run(&m_window, u"Save League"_s,
                                  u"Saving the league to %1..."_s.arg(QFileInfo(path).fileName()),
                                  [&](Progress &progress) {
                                      result = LeagueFile::save(path, document, schedule, &reason,
                                                                &progress);
                                  });
    }
    // A file saved all the same (Cancel came too late) is the league's file now.
    if (cancelled && result != FileSave::Result::Saved)
        return false; // the file that stood there is as it was, and nothing is said
    if (result != FileSave::Result::Saved) {
        Dialogs::instance().warningWithDetails(&m_window, u"The league could not be saved."_s,
                                               QDir::toNativeSeparators(path) + u'\n' + reason);
        return false;
    }
    setLeagueFile(QFileInfo(path).absoluteFilePath());
    emit leagueSaved();
    return true;
}

bool LeagueFileCommands::mnuSaveLeague_Action()
{
    if (m_leaguePath.isEmpty())
        return mnuSaveLeagueAs_Action();
    return saveLeagueTo(m_leaguePath);
}

bool LeagueFileCommands::mnuSaveLeagueAs_Action()
{
    QString proposed = m_leaguePath;
    if (proposed.isEmpty()) {
        const QStringList recent = recentLeagues().files;
        const QString folder = !recent.isEmpty() && QFileInfo(recent.first()).absoluteDir().exists()
                                   ? QFileInfo(recent.first()).absolutePath()
                                   : ExportFolderSetting().startFolder();
        proposed = folder + u'/' + kDefaultName;
    }
    const QString path = Dialogs::instance().getSaveFileName(&m_window, proposed,
                                                             LeagueFile::kNameFilter);
    if (path.isEmpty())
        return false;
    return saveLeagueTo(path);
}

void LeagueFileCommands::mnuOpenLeague_Action()
{
    QString folder;
    if (!m_leaguePath.isEmpty()) {
        folder = QFileInfo(m_leaguePath).absolutePath();
    } else {
        const QStringList recent = recentLeagues().files;
        folder = !recent.isEmpty() ? QFileInfo(recent.first()).absolutePath()
                                   : ExportFolderSetting().startFolder();
    }
    const QString path = Dialogs::instance().getOpenFileName(
        &m_window, folder, LeagueFile::kNameFilter + u";;All Files (*)"_s);
    if (!path.isEmpty())
        openLeague(path);
}

bool LeagueFileCommands::openLeague(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Only a plain file, or a link to one: reading a named pipe or a device would hold
    // the window until something wrote to it.
    if (QFileInfo::exists(absolute) && !QFileInfo(absolute).isFile()) {
        Dialogs::instance().warningWithDetails(&m_window, u"This file is not a Rotamond league."_s,
                                               QDir::toNativeSeparators(absolute)
                                                   + u"\nIt is not a plain file."_s);
        return false;
    }
    if (!maybeSaveLeague())
        return false;
    LeagueDocument document;
    ScheduleGrid schedule;
    bool hasSchedule = false;
    LeagueFile::ReadResult result;
    bool cancelled = false;
    {
        // Read into a grid of its own on a worker, so the window goes on painting and a
        // Cancel leaves what it shows as it was.
        BusyCursor busy;
        cancelled = LongWork::run(&m_window, u"Open League"_s,
                                  u"Opening the league %1..."_s.arg(QFileInfo(absolute).fileName()),
                                  [&](Progress &progress) {
                                      result = LeagueFile::read(absolute, document, schedule,
                                                                hasSchedule, &progress);
                                  });
    }
    if (cancelled || result.status == LeagueFile::Status::Cancelled)
        return false; // nothing changed, and nothing is said
    if (!result.ok()) {
        Dialogs::instance().warningWithDetails(
            &m_window, result.message, QDir::toNativeSeparators(absolute) + u'\n' + result.details);
        // A file that is gone leaves the recent list.
        if (!QFileInfo::exists(absolute))
            rememberRecent(absolute, false);
        return false;
    }

    m_showingLeague = true;
    m_window.showLeagueDocument(document);
    // The columns are sized as a generation sizes them, before the grid announces its
    // new rows (the window fits the columns then).
    if (hasSchedule) {
        const bool dated = schedule.ColumnCount() == schedule.league().weekCells() + 1;
        m_window.m_presentation = ScheduleGenerator::sizeColumns(schedule.ColumnCount(), dated,
                                                                 m_window.SSDBGrid1->width());
    } else {
        m_window.m_presentation = GridPresentation();
        m_window.m_presentation.width = m_window.SSDBGrid1->width();
    }
    m_window.m_grid.swapContents(schedule);
    m_window.cmdApply->setEnabled(hasSchedule);
    m_window.SSDBGrid1->scrollToTop();
    m_window.SSDBGrid1->horizontalScrollBar()->setValue(
        m_window.SSDBGrid1->horizontalScrollBar()->minimum());
    m_showingLeague = false;
    setLeagueFile(absolute);
    emit leagueOpened();
    return true;
}

bool LeagueFileCommands::maybeSaveLeague()
{
    if (!hasUnsavedWork())
        return true;
    QString question;
    if (!m_leaguePath.isEmpty()) {
        question = u"Do you want to save the changes to the league \"%1\"?"_s.arg(
            QFileInfo(m_leaguePath).fileName());
    } else if (m_unsavedSchedule) {
        question = u"Do you want to save the league with the schedule you created? The "
                   "schedule is not saved in any file yet."_s;
    } else {
        question = u"Do you want to save the league with its new team names and options?"_s;
    }
    switch (Dialogs::instance().askToSave(&m_window, question)) {
    case Dialogs::SaveChoice::Save: return mnuSaveLeague_Action();
    case Dialogs::SaveChoice::Discard: return true;
    case Dialogs::SaveChoice::Cancel: break;
    }
    return false;
}

} // namespace rotamond
