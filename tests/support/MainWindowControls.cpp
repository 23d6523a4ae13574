#include "MainWindowControls.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace rotamond::testing {

MainWindowControls::MainWindowControls(const QObject &window)
    : content(control<QWidget>(window, u"content"_s))
    , Label4(control<QLabel>(window, u"Label4"_s))
    , Label1(control<QLabel>(window, u"Label1"_s))
    , txtNumTeams(control<QLineEdit>(window, u"txtNumTeams"_s))
    , Label2(control<QLabel>(window, u"Label2"_s))
    , txtNumWeeks(control<QLineEdit>(window, u"txtNumWeeks"_s))
    , Frame3(control<QGroupBox>(window, u"Frame3"_s))
    , chkShuffle(control<QCheckBox>(window, u"chkShuffle"_s))
    , chkWeeks(control<QCheckBox>(window, u"chkWeeks"_s))
    , ChkRows(control<QCheckBox>(window, u"ChkRows"_s))
    , Frame2(control<QGroupBox>(window, u"Frame2"_s))
    , Label5(control<QLabel>(window, u"Label5"_s))
    , txtFirstWeek(control<QLineEdit>(window, u"txtFirstWeek"_s))
    , cmdFirstWeek(control<QPushButton>(window, u"cmdFirstWeek"_s))
    , Label6(control<QLabel>(window, u"Label6"_s))
    , dtStartTime(control<QTimeEdit>(window, u"dtStartTime"_s))
    , Label7(control<QLabel>(window, u"Label7"_s))
    , txtInterval(control<QLineEdit>(window, u"txtInterval"_s))
    , Frame1(control<QGroupBox>(window, u"Frame1"_s))
    , ssdbgrid2(control<QListWidget>(window, u"ssdbgrid2"_s))
    , cmdDelete(control<QPushButton>(window, u"cmdDelete"_s))
    , cmdAdd(control<QPushButton>(window, u"cmdAdd"_s))
    , SSDBGrid1(control<QTableView>(window, u"SSDBGrid1"_s))
    , cmdApply(control<QPushButton>(window, u"cmdApply"_s))
    , cmdGo(control<QPushButton>(window, u"cmdGo"_s))
    , MenuBar1(control<QMenuBar>(window, u"MenuBar1"_s))
    , mnuFile(control<QMenu>(window, u"mnuFile"_s))
    , mnuExport(control<QAction>(window, u"mnuExport"_s))
    , mnuExportCalendar(control<QAction>(window, u"mnuExportCalendar"_s))
    , mnuPrint(control<QAction>(window, u"mnuPrint"_s))
    , mnuPrintTeamSheets(control<QAction>(window, u"mnuPrintTeamSheets"_s))
    , mnuExportTeamSheets(control<QAction>(window, u"mnuExportTeamSheets"_s))
    , mnuQuit(control<QAction>(window, u"mnuQuit"_s))
    , mnuEdit(control<QMenu>(window, u"mnuEdit"_s))
    , mnuLeague(control<QMenu>(window, u"mnuLeague"_s))
    , mnuTeamNames(control<QAction>(window, u"mnuTeamNames"_s))
    , mnuHomeAway(control<QAction>(window, u"mnuHomeAway"_s))
    , mnuBalanceSlots(control<QAction>(window, u"mnuBalanceSlots"_s))
    , mnuFairnessReport(control<QAction>(window, u"mnuFairnessReport"_s))
    , mnuHelpMain(control<QMenu>(window, u"mnuHelpMain"_s))
    , mnuHelp(control<QAction>(window, u"mnuHelp"_s))
    , mnuAboutUs(control<QAction>(window, u"mnuAboutUs"_s))
{}

} // namespace rotamond::testing
