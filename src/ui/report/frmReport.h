#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QSortFilterProxyModel;
class QTableView;
class QDialogButtonBox;

namespace rotamond {

class FairnessReport;
class FairnessReportModel;
class HeatLegend;
class HeatMapView;
class ScheduleGrid;

// The "Fairness Report" window: the summary lines, the table of every team's figures
// (sortable by any column) and the heat map of games by team and slot.
//
// It is modal, like every window of the program: the schedule cannot change while the
// report is open, so what it shows is always the schedule on screen, and it goes
// through the Dialogs seam that tests script.
class frmReport : public QDialog
{
    Q_OBJECT

public:
    explicit frmReport(std::shared_ptr<const FairnessReport> report, QWidget *parent = nullptr);
    ~frmReport() override;

    // Measures `grid` and shows its report until the user closes it.
    static void showFor(QWidget *parent, const ScheduleGrid &grid);

    const FairnessReport &report() const { return *m_report; }

    QLabel *lblSummary = nullptr;
    QTableView *tblTeams = nullptr;
    FairnessReportModel *model = nullptr;
    QSortFilterProxyModel *sorted = nullptr;
    HeatMapView *HeatMap1 = nullptr;
    HeatLegend *Legend1 = nullptr;
    QLabel *lblBlock = nullptr;
    QDialogButtonBox *Buttons = nullptr;

private:
    void sizeColumns();

    std::shared_ptr<const FairnessReport> m_report;
};

} // namespace rotamond
