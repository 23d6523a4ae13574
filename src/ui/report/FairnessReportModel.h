#pragma once

#include <QAbstractTableModel>

#include <memory>

namespace rotamond {

class FairnessReport;

// Shows the table of a fairness report: one row per team, the columns Team, Name,
// Games, Byes, Home, Away, Breaks, then one per game slot. Texts are made only for the
// cells a view paints, so 9998 teams by 4999 slots cost the view a screenful.
// Qt::UserRole gives each cell's value for sorting (a number, or the name).
class FairnessReportModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FairnessReportModel(std::shared_ptr<const FairnessReport> report,
                                 QObject *parent = nullptr);

    const FairnessReport &report() const { return *m_report; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The value of a cell (row = team - 1): a number for every column but the name.
    qint64 value(int row, int column) const;

    static constexpr int kNameColumn = 1;

private:
    std::shared_ptr<const FairnessReport> m_report;
};

} // namespace rotamond
