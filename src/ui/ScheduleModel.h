#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace rotamond {

class ScheduleGrid;

// Shows a ScheduleGrid to a view. Cell texts are made only when the view asks for
// them, that is for the cells it paints, so a grid of millions of cells costs the view
// no more than the screenful it shows.
class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ScheduleModel(ScheduleGrid *grid, QObject *parent = nullptr);

    ScheduleGrid *grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QPointer<ScheduleGrid> m_grid;
    bool m_resetting = false;
};

} // namespace rotamond
