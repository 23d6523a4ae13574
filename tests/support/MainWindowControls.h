#pragma once

#include <QObject>
#include <QString>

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
class QWidget;

namespace rotamond::testing {

// The child of `parent` that has the object name `name` and is a T. A control the
// window does not have ends the test run, naming the control.
template<typename T>
T *control(const QObject &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// The main window's controls and menus, each found by its name, for the tests that
// type into them, click them and read them.
struct MainWindowControls
{
    explicit MainWindowControls(const QObject &window);

    QWidget *content;
    QLabel *Label4;
    QLabel *Label1;
    QLineEdit *txtNumTeams;
    QLabel *Label2;
    QLineEdit *txtNumWeeks;
    QGroupBox *Frame3;
    QCheckBox *chkShuffle;
    QCheckBox *chkWeeks;
    QCheckBox *ChkRows;
    QGroupBox *Frame2;
    QLabel *Label5;
    QLineEdit *txtFirstWeek;
    QPushButton *cmdFirstWeek;
    QLabel *Label6;
    QTimeEdit *dtStartTime;
    QLabel *Label7;
    QLineEdit *txtInterval;
    QGroupBox *Frame1;
    QListWidget *ssdbgrid2;
    QPushButton *cmdDelete;
    QPushButton *cmdAdd;
    QTableView *SSDBGrid1;
    QPushButton *cmdApply;
    QPushButton *cmdGo;

    QMenuBar *MenuBar1;
    QMenu *mnuFile;
    QAction *mnuExport;
    QAction *mnuExportCalendar;
    QAction *mnuPrint;
    QAction *mnuPrintTeamSheets;
    QAction *mnuExportTeamSheets;
    QAction *mnuQuit;
    QMenu *mnuEdit;
    QMenu *mnuLeague;
    QAction *mnuTeamNames;
    QAction *mnuHomeAway;
    QAction *mnuBalanceSlots;
    QAction *mnuFairnessReport;
    QMenu *mnuHelpMain;
    QAction *mnuHelp;
    QAction *mnuAboutUs;
};

} // namespace rotamond::testing
