#include "ui/ScheduleModel.h"

#include "generator/ScheduleGrid.h"

#include <limits>

namespace rotamond {

ScheduleModel::ScheduleModel(ScheduleGrid *grid, QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    // The grid brackets every change (or batch of changes) with these two signals.
    connect(grid, &ScheduleGrid::aboutToChange, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(grid, &ScheduleGrid::changed, this, [this] {
        if (m_resetting) {
            m_resetting = false;
            endResetModel();
        }
    });
}

int ScheduleModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_grid)
        return 0;
    // Item views count rows in int; a grid beyond that shows its first rows.
    return int(qMin<qint64>(m_grid->RowCount(), std::numeric_limits<int>::max()));
}

int ScheduleModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_grid)
        return 0;
    return m_grid->ColumnCount();
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !m_grid || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return m_grid->Cell(index.row(), index.column());
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_grid)
        return {};
    if (orientation == Qt::Horizontal) {
        if (!m_grid->HasHeading() || section < 0 || section >= m_grid->ColumnCount())
            return {};
        return m_grid->Heading(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace rotamond
