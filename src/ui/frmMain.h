#pragma once

#include "generator/GridPresentation.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/TeamNames.h"
#include "league/LeagueDocument.h"
#include "platform/Date.h"

#include <QDateTime>
#include <QMainWindow>

#include <memory>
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
class DateFlows;
class EditCommands;
class HelpCommands;
class LeagueFileCommands;
class LeagueMenuCommands;
class MainWindowSettings;
class OutputCommands;
class RequirementCommands;
class ScheduleModel;

// The main window: the schedule parameters, the off-date list, the two command
// buttons and the schedule grid. Its public face is its events, handlers and commands;
// the controls are private and carry their names as object names, by which tests find
// them.
//
// The window owns its controls, their geometry and the state every command reads (the
// grid and its presentation, the team names, the generator). The commands live in
// controllers of their own (src/ui/commands), one per menu or flow, which the window
// creates and owns. A controller may read and set the controls and that state, call
// the window's private helpers (selectGridRow, leagueDocument, showLeagueDocument,
// keyText) and add items to its menu; it keeps its own state to itself, builds no
// control of the window's layout, and reaches another controller only through its
// signals, which the window connects. A new menu is a new controller: a friend line,
// a member and its creation here.
class frmMain : public QMainWindow
{
    Q_OBJECT

    friend class DateFlows;
    friend class EditCommands;
    friend class HelpCommands;
    friend class LeagueFileCommands;
    friend class LeagueMenuCommands;
    friend class OutputCommands;
    friend class RequirementCommands;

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
    // The team names the next schedule is made with.
    const TeamNames &teamNames() const { return m_names; }

    // Column 0 of the off-date list, top to bottom.
    QStringList offDates() const;

    // The controllers: the File menu's league files and its output commands, the
    // League menu, the Help menu, the start date and off dates, and the league's
    // requirements.
    LeagueFileCommands &leagueFiles() { return *m_leagueFiles; }
    OutputCommands &output() { return *m_output; }
    LeagueMenuCommands &leagueMenu() { return *m_leagueMenu; }
    HelpCommands &help() { return *m_help; }
    DateFlows &dates() { return *m_dates; }
    RequirementCommands &requirements() { return *m_requirements; }
    EditCommands &edit() { return *m_edit; }

    // --- window events ---
    // Restores the fields from the settings and starts the time picker at the present
    // moment. Runs when the window is first shown.
    void Open();
    // Saves the fields to the settings. Runs when the window closes.
    void Close();
    // Export and Print (and the commands that follow them) are available exactly while
    // cmdApply is enabled; each controller brings its own items up to date.
    void EnableMenuItems();

    // --- handlers ---
    void cmdGo_Action();
    bool txtNumTeams_KeyDown(const QString &key);
    bool txtNumWeeks_KeyDown(const QString &key);
    bool txtInterval_KeyDown(const QString &key);
    void txtNumTeams_GotFocus();
    void txtNumWeeks_GotFocus();
    void dtStartTime_DateChanged(const QDateTime &value);

    // The window's own commands, carried out by its controllers.
    void cmdApply_Action();
    void fsubExport(qint64 code);
    void ExportHTML();
    void Print();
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

    // --- the menu bar and its menus; the controllers fill them ---
    QMenuBar *MenuBar1 = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuQuit = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuLeague = nullptr;
    QMenu *mnuHelpMain = nullptr;

    // The key filter of the numeric fields: true (consumed) for every key but a digit,
    // Backspace (character 8) and Tab (character 9).
    static bool numericKeyConsumed(const QString &key);
    // A key press as the one-character text the key handlers take: the typed
    // character, or a control character for the editing and movement keys.
    static QString keyText(int key, const QString &text);

    // The values a generation reads, taken from the controls now.
    ScheduleRequest request() const;
    // The window's values as a league file keeps them, and back.
    LeagueDocument leagueDocument() const;
    void showLeagueDocument(const LeagueDocument &document);

    void buildControls();
    void buildMenus();
    void buildGrid();
    void buildTabOrder();
    // The note under the interval, in the frame's bottom margin.
    void buildSlotDaysNote();
    // Connects each controller's news to the controllers that follow it.
    void connectControllers();
    // The fields that are kept between runs, as the controls show them now.
    MainWindowSettings settings() const;
    void showSettings(const MainWindowSettings &settings);
    void pressCancelButton();
    void fitColumns();
    void applyGridLayout();
    void applyHorizontalScrollBar();
    // Selects `row` of the grid (no row for -1), as a list box does.
    void selectGridRow(qint64 row);
    void numericFieldGotFocus(QObject *field);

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
    // A numeric field that the mouse has just entered: it selects its text once the
    // click that placed the caret is over.
    QObject *m_selectAfterClick = nullptr;

    // Declared last, so they go first: no signal of a control that is being destroyed
    // reaches a controller.
    std::unique_ptr<LeagueFileCommands> m_leagueFiles;
    std::unique_ptr<OutputCommands> m_output;
    std::unique_ptr<LeagueMenuCommands> m_leagueMenu;
    std::unique_ptr<RequirementCommands> m_requirements;
    std::unique_ptr<HelpCommands> m_help;
    std::unique_ptr<DateFlows> m_dates;
    std::unique_ptr<EditCommands> m_edit;
};

} // namespace rotamond
