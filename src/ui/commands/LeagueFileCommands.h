#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QMenu;

namespace rotamond {

class frmMain;

// The File menu's league files: Save, Save As, Open and Open Recent, the window title
// that names the file, and the Save / Discard / Cancel question before unsaved work is
// lost. It keeps which file is open and what work no file holds yet.
class LeagueFileCommands : public QObject
{
    Q_OBJECT

public:
    // Adds the items to the window's File menu, after what is there.
    explicit LeagueFileCommands(frmMain &window);

    // Saves to the league file that is open, or asks where when none is. False when
    // nothing was saved (cancelled or failed; a failure has been shown).
    bool mnuSaveLeague_Action();
    // Asks where, then saves there.
    bool mnuSaveLeagueAs_Action();
    // Asks for a league file and opens it.
    void mnuOpenLeague_Action();
    // Opens `path`: the fields, the League menu and the schedule come from it. A file
    // that cannot be read or is no league gets a message and changes nothing. Unsaved
    // changes to the league open now are asked about first. False when not opened.
    bool openLeague(const QString &path);
    // True when the window may go on (nothing unsaved, saved, or discarded).
    bool maybeSaveLeague();

    // The league file open (absolute path), empty while none is.
    QString leaguePath() const { return m_leaguePath; }
    // Changes since that file was saved or opened.
    bool leagueModified() const { return m_leagueModified; }
    // Whether closing the window, or opening another league, would lose work and so
    // asks first: changes to the league file open, or without one, work that exists in
    // no file (a schedule created since the last save, open or export, or team names or
    // League options changed since the last save or open). The title's mark shows it.
    bool hasUnsavedWork() const;

    // Follows the window's fields and the schedule from now on.
    void watchForChanges();
    // A field, an off date or the start time changed.
    void markLeagueModified();
    // Team names or a League option changed: the league file's work, and without one
    // work that no file holds.
    void markSetupChanged();
    // An export wrote the schedule, which now exists in a file.
    void scheduleExported();
    // The schedule was changed by hand (Edit menu), or by Undo and Redo; `backToSaved`
    // when it is the schedule as last saved, opened or created again, which clears the
    // mark when nothing else changed meanwhile.
    void scheduleEdited(bool backToSaved);

signals:
    // A league was opened (its schedule, if any, is shown).
    void leagueOpened();
    // The league was saved, its schedule as shown.
    void leagueSaved();

private:
    // Sets one of the two kinds of work that no file holds (m_unsavedSchedule,
    // m_unsavedSetup).
    void markUnsaved(bool &work);
    void setLeagueFile(const QString &path);
    void updateWindowTitle();
    void fillOpenRecent();
    bool saveLeagueTo(const QString &path);
    void rememberRecent(const QString &path, bool keep = true);

    frmMain &m_window;
    QAction *mnuOpenLeague = nullptr;
    QMenu *mnuOpenRecent = nullptr;
    QAction *mnuSaveLeague = nullptr;
    QAction *mnuSaveLeagueAs = nullptr;

    QString m_leaguePath;
    bool m_leagueModified = false;
    // Work that exists in no file, asked about before it is lost while no league file
    // is open (see hasUnsavedWork).
    bool m_unsavedSchedule = false;
    bool m_unsavedSetup = false;
    // Set while a league is being put on screen: its own changes are not the user's.
    bool m_showingLeague = false;
    // The marks as they were before the schedule was first changed by hand, while
    // nothing else has changed since: Undo back to that schedule puts them back.
    struct Marks
    {
        bool leagueModified = false;
        bool unsavedSchedule = false;
    };
    std::optional<Marks> m_beforeEdits;
};

} // namespace rotamond
