#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace rotamond {

class ScheduleGrid;
struct Pairing;

// Shows a ScheduleGrid to a view. Cell texts are made only when the view asks for
// them, that is for the cells it paints, so a grid of millions of cells costs the view
// no more than the screenful it shows.
class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The two teams of a game, as the list {home, away} of their labels (names, or
    // numbers); nothing for the other cells.
    static constexpr int TeamsRole = Qt::UserRole + 1;

    explicit ScheduleModel(ScheduleGrid *grid, QObject *parent = nullptr);

    ScheduleGrid *grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Texts that bound every text column `column` can hold, its heading included: none
    // of its texts is wider than the widest of these once every digit is drawn as wide
    // as the font's widest digit. Worked out from the grid's structure and a bounded
    // sample of its rows, never from every cell, so it costs the same for a schedule of
    // fifty million cells as for a small one. With team names the games are left out:
    // widestGame bounds them.
    QStringList widestTexts(int column) const;
    // For a schedule with team names, whose game texts widestTexts leaves out: the
    // text of a game at least as wide as every game of the grid, as `advance` measures
    // texts. That is the widest team label (name, number or "Bye") paired with itself;
    // each team's label is measured once, from the teams of one round, whatever the
    // cells hold. Empty without names.
    QString widestGame(const std::function<qreal(const QString &)> &advance) const;
    // The widest of those labels alone; empty without names.
    QString widestLabel(const std::function<qreal(const QString &)> &advance) const;
    // Whether `column` shows games: every column but a dated schedule's dates, once
    // the grid holds a week row.
    bool holdsGames(int column) const;
    // Whether the first row is a time row above the weeks, and whether column 0 holds
    // the weeks' dates: the row and the column a view keeps in sight.
    bool hasTimeRow() const;
    bool hasDateColumn() const;

private:
    // The game a cell holds; null for a cell that holds none (a date, a text row).
    const Pairing *gameAt(const QModelIndex &index) const;

    struct TextBounds
    {
        // At least as wide as any pairing of a week row.
        QString pairing;
        // Column 0 of the week rows holds their dates.
        bool dated = false;
        // Column 0 of a sample of the week rows.
        QStringList dates;
        // Sampled rows that hold texts of their own (the time row), read cell by cell.
        std::vector<qint64> textRows;
        // Every team of one round, each once: with names, the labels a game can show.
        std::vector<quint16> teams;
    };
    const TextBounds &textBounds() const;

    QPointer<ScheduleGrid> m_grid;
    bool m_resetting = false;
    mutable std::optional<TextBounds> m_bounds;
};

} // namespace rotamond
