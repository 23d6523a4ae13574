/*
 * Presents a shared, read-only fairness report as a flat Qt table with one row per team and a
 * fixed set of columns, followed by one column per slot. data() sends the name column straight to
 * the report and every other column through value(). Display text, the sort value (Qt::UserRole)
 * and right alignment all come from the same numbers. headerData() builds the heading text and the
 * tooltips.
 */
#include "ui/report/FairnessReportModel.h"

#include "report/FairnessReport.h"

namespace rotamond {
namespace {

// What a heading means, for its tooltip.
QString headingTip(int column)
{
    // Team number, name and the slot columns fall to the default branch and get an empty tip.
    switch (column) {
    case 2: return QStringLiteral("Games played (byes not counted)");
    case 3: return QStringLiteral("Weeks without a game");
    case 4: return QStringLiteral("Games as the left-hand team of a pairing");
    case 5: return QStringLiteral("Games as the right-hand team of a pairing");
    case 6: return QStringLiteral("Two games in a row both at home or both away (byes skipped)");
    default: return {};
    }
}

} // namespace

FairnessReportModel::FairnessReportModel(std::shared_ptr<const FairnessReport> report,
                                         QObject *parent)
    : QAbstractTableModel(parent)
    , m_report(std::move(report))
{}

int FairnessReportModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent gets no rows, which keeps the model a flat table under the invisible root.
    return parent.isValid() ? 0 : int(m_report->teamCount());
}

int FairnessReportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FairnessReport::kFixedColumns + int(m_report->slotCount());
}

qint64 FairnessReportModel::value(int row, int column) const
{
    // Rows count from 0 and teams from 1, so row 0 is team 1.
    const qint64 team = row + 1;
    switch (column) {
    case 0: return team;
    case 2: return m_report->games(team);
    case 3: return m_report->byes(team);
    case 4: return m_report->home(team);
    case 5: return m_report->away(team);
    case 6: return m_report->breaks(team);
    // Any other column is taken as a slot, numbered from 0 at the first column after the fixed
    // ones.
    default: return m_report->gamesInSlot(team, column - FairnessReport::kFixedColumns);
    }
}

QVariant FairnessReportModel::data(const QModelIndex &index, int role) const
{
    // An invalid or out-of-range index returns an empty QVariant before the report is touched.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int column = index.column();
    if (column == kNameColumn) {
        if (role == Qt::DisplayRole || role == Qt::UserRole)
            return m_report->name(index.row() + 1);
        return {};
    }
    switch (role) {
    // Plain digits, as the schedule shows team numbers, with no group separators.
    case Qt::DisplayRole: return QString::number(value(index.row(), column));
    // The raw number lets sorting be numeric, so 10 sorts after 9 rather than before it as text
    // would.
    case Qt::UserRole: return value(index.row(), column);
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant FairnessReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::ToolTipRole)
        return headingTip(section);
    if (role != Qt::DisplayRole)
        return {};
    if (section >= FairnessReport::kFixedColumns)
        return QStringLiteral("Slot %1").arg(section - FairnessReport::kFixedColumns + 1);
    QString heading = FairnessReport::columnHeadings(0).at(section);
    // Only the first character is capitalised; the rest stays as columnHeadings gives it.
    heading[0] = heading[0].toUpper();
    return heading;
}

} // namespace rotamond
