#pragma once

#include "generator/GridCell.h"
#include "requirements/LeagueRequirements.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;
class QDialogButtonBox;

namespace rotamond {

class FairnessReport;
class RequirementsReport;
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
    // Marks cells of the schedule shown: the games that miss a requirement (strong) and
    // the rest of what it names; both empty to clear the marks.
    using CellMarker = std::function<void(const std::vector<GridCell> &strong,
                                          const std::vector<GridCell> &named)>;

    // With `requirements`, the window has a Requirements part, and `marker` marks the
    // cells of the one selected in `grid` (the grid measured).
    explicit frmReport(std::shared_ptr<const FairnessReport> report, QWidget *parent = nullptr,
                       std::shared_ptr<const RequirementsReport> requirements = nullptr,
                       const ScheduleGrid *grid = nullptr, CellMarker marker = nullptr);
    ~frmReport() override;

    // Measures `grid` and shows its report until the user closes it; with requirements
    // (a league that has any), with their part, marking cells through `marker`. Marks
    // made before are cleared as it opens; the last one chosen stays after it closes.
    static void showFor(QWidget *parent, const ScheduleGrid &grid,
                        const LeagueRequirements &requirements = {},
                        const CellMarker &marker = nullptr);

    const FairnessReport &report() const { return *m_report; }
    const RequirementsReport *requirementsReport() const { return m_requirements.get(); }

    QLabel *lblSummary = nullptr;
    QTableView *tblTeams = nullptr;
    FairnessReportModel *model = nullptr;
    QSortFilterProxyModel *sorted = nullptr;
    HeatMapView *HeatMap1 = nullptr;
    HeatLegend *Legend1 = nullptr;
    QLabel *lblBlock = nullptr;
    QDialogButtonBox *Buttons = nullptr;
    // The Requirements part: one row per requirement (requirement, Must or Prefer,
    // result); null without requirements.
    QTableWidget *tblRequirements = nullptr;

private:
    void sizeColumns();
    QWidget *requirementsPart();
    void markRequirement(int row);

    std::shared_ptr<const FairnessReport> m_report;
    std::shared_ptr<const RequirementsReport> m_requirements;
    const ScheduleGrid *m_grid = nullptr;
    CellMarker m_marker;
};

} // namespace rotamond
