#pragma once

#include "generator/GridPresentation.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/TeamNames.h"
#include "league/LeagueDocument.h"
#include "platform/Date.h"

#include <QDateTime>
#include <QMainWindow>

#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QTimeEdit;

namespace rotamond {

class Anchors;
class MainWindowSettings;
class ScheduleModel;

// The main window: the schedule parameters, the off-date list, the two command
// buttons and the schedule grid. Its public face is its events, handlers and commands;
// the controls are private and carry their names as object names, by which tests find
// them.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The most recent value of dtStartTime; unset until the window opens.
    std::optional<Date> dtFirstStartTime;

    ScheduleGrid &grid() { return m_grid; }
    // How the last generation sized the grid's columns, before they were fitted to
    // their texts.
    const GridPresentation &presentation() const { return m_presentation; }
    ScheduleModel *model() const { return m_model; }
    ScheduleGenerator &generator() { return m_generator; }

    // Column 0 of the off-date list, top to bottom.
    QStringList offDates() const;

    // --- window events ---
    // Restores the fields from the settings and starts the time picker at the present
    // moment. Runs when the window is first shown.
    void Open();
    // Saves the fields to the settings. Runs when the window closes.
    void Close();

    // --- handlers ---
    void cmdGo_Action();
    bool txtNumTeams_KeyDown(const QString &key);
    bool txtNumWeeks_KeyDown(const QString &key);
    bool txtInterval_KeyDown(const QString &key);
    void txtNumTeams_GotFocus();
    void txtNumWeeks_GotFocus();
    void dtStartTime_DateChanged(const QDateTime &value);

    // --- commands (frmMainCommands.cpp) ---
    void cmdApply_Action();
    void fsubExport(qint64 code);
    void ExportHTML();
    // Exports the grid as a calendar (ExportCommand::exportCalendar).
    void mnuExportCalendar_Action();
    void Print();
    // Ask for all teams or one (frmTeamChoice), then print the team sheets, or export
    // them as HTML.
    void mnuPrintTeamSheets_Action();
    void mnuExportTeamSheets_Action();
    // Export and Print (and the team sheets' commands) are available exactly while
    // cmdApply is enabled, Export Calendar while it is and the schedule is dated.
    void EnableMenuItems();
    void mnuHelp_Action();
    void mnuAboutUs_Action();

    // --- League menu (frmMainCommands.cpp) ---
    // Shows the Team Names window; on OK the names are kept and saved, and a list of n
    // teams makes n the number of teams.
    void mnuTeamNames_Action();
    // The two options: saved as soon as the user turns one on or off.
    void mnuHomeAway_Action();
    void mnuBalanceSlots_Action();
    void mnuFairnessReport_Action();

    // The team names the next schedule is made with.
    const TeamNames &teamNames() const { return m_names; }

    // --- league files (frmMainLeague.cpp) ---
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
    // The league file open (absolute path), empty while none is.
    QString leaguePath() const { return m_leaguePath; }
    // Changes since that file was saved or opened.
    bool leagueModified() const { return m_leagueModified; }
    // Whether closing the window, or opening another league, would lose work and so
    // asks first: changes to the league file open, or without one, work that exists in
    // no file (a schedule created since the last save, open or export, or team names or
    // League options changed since the last save or open). The title's mark shows it.
    bool hasUnsavedWork() const;

    // --- start date and off dates (frmMainDates.cpp) ---
    void pickStartingDay();
    void cmdFirstWeek_Action();
    // Consumes the press: the field places no caret and selects nothing.
    bool txtFirstWeek_MouseDown(int x, int y);
    // x and y relative to the field's top-left corner.
    void txtFirstWeek_MouseUp(int x, int y);
    bool txtFirstWeek_KeyDown(const QString &key);
    void txtFirstWeek_TextChange();
    void cmdAdd_Action();
    void cmdDelete_Action();
    // The note beside the interval, empty while every slot of a week starts on the
    // week's date.
    QString slotDaysNote() const;

signals:
    // After a generation has filled the grid.
    void scheduleCreated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The size of the content area the controls are laid out for; also its minimum.
    static constexpr int kDesignWidth = 965;
    static constexpr int kDesignHeight = 520;

    // --- controls ---
    QWidget *content = nullptr; // the central widget; all positions are relative to it
    QLabel *Label4 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtNumTeams = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtNumWeeks = nullptr;
    QGroupBox *Frame3 = nullptr;
    QCheckBox *chkShuffle = nullptr;
    QCheckBox *chkWeeks = nullptr;
    QCheckBox *ChkRows = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtFirstWeek = nullptr;
    QPushButton *cmdFirstWeek = nullptr;
    QLabel *Label6 = nullptr;
    QTimeEdit *dtStartTime = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *txtInterval = nullptr;
    QGroupBox *Frame1 = nullptr;
    QListWidget *ssdbgrid2 = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdAdd = nullptr;
    QTableView *SSDBGrid1 = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdGo = nullptr;
    // Below the interval: when the last slots of a week fall on a later day.
    QLabel *lblSlotDays = nullptr;

    // --- menus (frmMainCommands.cpp) ---
    QMenuBar *MenuBar1 = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuOpenLeague = nullptr;
    QMenu *mnuOpenRecent = nullptr;
    QAction *mnuSaveLeague = nullptr;
    QAction *mnuSaveLeagueAs = nullptr;
    QAction *mnuExport = nullptr;
    QAction *mnuExportCalendar = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuPrintTeamSheets = nullptr;
    QAction *mnuExportTeamSheets = nullptr;
    QAction *mnuQuit = nullptr;
    QMenu *mnuLeague = nullptr;
    QAction *mnuTeamNames = nullptr;
    QAction *mnuHomeAway = nullptr;
    QAction *mnuBalanceSlots = nullptr;
    QAction *mnuFairnessReport = nullptr;
    QMenu *mnuHelpMain = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuAboutUs = nullptr;

    // Routes the start-date field's mouse and key events to its handlers.
    class FirstWeekEvents;

    // The key filter of the numeric fields: true (consumed) for every key but a digit,
    // Backspace (character 8) and Tab (character 9).
    static bool numericKeyConsumed(const QString &key);
    // A key press as the one-character text the key handlers take: the typed
    // character, or a control character for the editing and movement keys.
    static QString keyText(int key, const QString &text);

    // The values a generation reads, taken from the controls now.
    ScheduleRequest request() const;

    void buildControls();
    void buildCommands();
    void buildGrid();
    void buildTabOrder();
    // The fields that are kept between runs, as the controls show them now.
    MainWindowSettings settings() const;
    void showSettings(const MainWindowSettings &settings);
    // The League menu's options and the team names, from the settings.
    void loadLeague();
    void saveLeagueOptions();
    void pressCancelButton();
    void connectDateFlows();
    void showDateDialog(const QString &title);
    // Greys the off dates of rows first to last that fall on no game day (not the start
    // date's weekday), with a tooltip that says so; every row for -1.
    void markOffDates(int first = 0, int last = -1);
    // Shows slotDaysNote() beside the interval, or hides it.
    void updateSlotDaysNote();
    void fitColumns();
    void applyGridLayout();
    void applyHorizontalScrollBar();
    // Selects `row` of the grid (no row for -1), as a list box does.
    void selectGridRow(qint64 row);
    // The team the team sheets are for (0: all), asked in frmTeamChoice; none when
    // cancelled.
    std::optional<qint64> askTeam(const QString &title, const QString &goOnText);
    void numericFieldGotFocus(QObject *field);

    // League files (frmMainLeague.cpp).
    void buildLeagueFileCommands();
    // The window's values as a league file keeps them, and back.
    LeagueDocument leagueDocument() const;
    void showLeagueDocument(const LeagueDocument &document);
    void watchForChanges();
    void markLeagueModified();
    // Sets one of the two kinds of work that no file holds (m_unsavedSchedule,
    // m_unsavedSetup); an export that wrote the schedule clears the first.
    void markUnsaved(bool &work);
    void scheduleExported();
    // The schedule on screen takes the team names now kept, when it is a schedule of
    // the number of teams the window now holds: a name is only a label.
    void relabelSchedule();
    void setLeagueFile(const QString &path);
    void updateWindowTitle();
    void fillOpenRecent();
    // True when the window may go on (nothing unsaved, saved, or discarded).
    bool maybeSaveLeague();
    bool saveLeagueTo(const QString &path);
    void rememberRecent(const QString &path, bool keep = true);

    ScheduleGrid m_grid;
    ScheduleModel *m_model = nullptr;
    GridPresentation m_presentation;
    // The widths the view gives the grid's columns: the presentation's, widened to fit
    // their texts. Empty until a generation has sized them.
    QList<int> m_columnWidths;
    ScheduleGenerator m_generator;
    TeamNames m_names;
    Anchors *m_anchors = nullptr;
    bool m_opened = false;
    QString m_leaguePath;
    bool m_leagueModified = false;
    // Work that exists in no file, asked about before it is lost while no league file
    // is open (see hasUnsavedWork).
    bool m_unsavedSchedule = false;
    bool m_unsavedSetup = false;
    // Set while a league is being put on screen: its own changes are not the user's.
    bool m_showingLeague = false;
    // A numeric field that the mouse has just entered: it selects its text once the
    // click that placed the caret is over.
    QObject *m_selectAfterClick = nullptr;
};

} // namespace rotamond
