/*
 * Adapts a ScheduleGrid to Qt's table model. Counts and cell texts are read from the grid each
 * time a view asks, and TeamsRole reads the row's pairings through readRow. The grid's
 * aboutToChange and changed signals become one model reset and also drop the cached TextBounds.
 * textBounds samples the rows once per grid content; widestTexts, widestLabel, widestGame,
 * holdsGames and hasDateColumn are answered from that sample, which lets a view size columns
 * without reading every cell. m_grid is a QPointer, so the methods test it before reading the
 * grid.
 */
#include "ui/ScheduleModel.h"

#include "generator/PairingText.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"

#include <algorithm>
#include <limits>

namespace rotamond {

ScheduleModel::ScheduleModel(ScheduleGrid *grid, QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    // The grid brackets every change (or batch of changes) with these two signals.
    connect(grid, &ScheduleGrid::aboutToChange, this, [this] {
        // The bounds are dropped on every aboutToChange, but m_resetting makes several
        // aboutToChange signals before one changed open a single reset, and the first changed
        // closes it.
        m_bounds.reset();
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

const Pairing *ScheduleModel::gameAt(const QModelIndex &index) const
{
    ScheduleRow row;
    // Null for an invalid index, a row that cannot be read, a row without games (a text row such
    // as the time row), and column 0 of a dated row.
    if (!m_grid || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || !m_grid->readRow(index.row(), row) || !row.games || (row.dated && index.column() == 0))
        return nullptr;
    // In a dated row the dates take column 0, so column 3 shows games[2].
    return &row.games[index.column() - (row.dated ? 1 : 0)];
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    // Only these three roles are answered; every other role gets an empty QVariant.
    if (role != TeamsRole && role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const Pairing *game = gameAt(index);
    // A schedule made from requirements shows a resting team in no cell: its byes are
    // for the exports, which list every team's week.
    if (game && m_grid->league().relaxed() && game->b == 0)
        return {};
    if (role == TeamsRole) {
        if (!game)
            return {};
        const TeamNames &names = m_grid->league().names;
        return QStringList{names.label(game->a), names.label(game->b)};
    }
    // The tooltip shows the whole text, should a column ever be too narrow for it.
    if (!m_grid || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return m_grid->Cell(index.row(), index.column());
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_grid)
        return {};
    // Vertical headings fall back to the base class.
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
    // Without Qt::ItemIsEditable the view offers no editing of cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

const ScheduleModel::TextBounds &ScheduleModel::textBounds() const
{
    if (m_bounds)
        return *m_bounds;
    // The cache is created before any sampling, so a null grid leaves an empty TextBounds cached
    // until the next aboutToChange.
    TextBounds &bounds = m_bounds.emplace();
    if (!m_grid)
        return bounds;
    const qint64 rows = m_grid->RowCount();

    // The first and last rows (the time row is the first) and an even spread between:
    // dates grow week by week, so the spread meets every width of date the schedule
    // shows, and the last row holds the longest year.
    constexpr qint64 kEnds = 8;
    // With 10 rows the two end ranges give rows 0 to 9 and no spread (10 is not above 16). With
    // 100,000 rows: 0 to 7, 99,992 to 99,999, and rows*i/512 for i from 1 to 511 (the first is
    // 195). Sorting and unique drop any row taken twice.
    constexpr qint64 kSpread = 512;
    std::vector<qint64> sample;
    for (qint64 r = 0; r < std::min(rows, kEnds); ++r)
        sample.push_back(r);
    for (qint64 r = std::max(kEnds, rows - kEnds); r < rows; ++r)
        sample.push_back(r);
    if (rows > 2 * kEnds) {
        for (qint64 i = 1; i < kSpread; ++i)
            sample.push_back(rows * i / kSpread);
    }
    std::sort(sample.begin(), sample.end());
    sample.erase(std::unique(sample.begin(), sample.end()), sample.end());

    for (const qint64 row : sample) {
        ScheduleRow read;
        // Rows without games are kept as text rows, whose cells widestTexts reads one by one.
        if (!m_grid->readRow(row, read) || !read.games) {
            bounds.textRows.push_back(row);
            continue;
        }
        const bool dated = read.dated;
        if (dated) {
            bounds.dated = true;
            bounds.dates.append(m_grid->Cell(row, 0));
        }
        // Only the first week row sampled sets the pairing and the team list.
        if (bounds.pairing.isNull()) {
            // A round holds every team, so one row shows the largest team number, and
            // every label a game can show.
            const int games = m_grid->ColumnCount() - (dated ? 1 : 0);
            quint16 largest = 0;
            for (int g = 0; g < games; ++g) {
                // The bound is the largest team number paired with itself, so its digit count
                // matches the widest number any game of the round shows.
                largest = std::max({largest, read.games[g].a, read.games[g].b});
                bounds.teams.push_back(read.games[g].a);
                bounds.teams.push_back(read.games[g].b);
            }
            bounds.pairing = PairingText::text({largest, largest});
            std::sort(bounds.teams.begin(), bounds.teams.end());
            bounds.teams.erase(std::unique(bounds.teams.begin(), bounds.teams.end()),
                               bounds.teams.end());
        }
    }
    return bounds;
}

QStringList ScheduleModel::widestTexts(int column) const
{
    // Out-of-range columns and a null grid give an empty list.
    if (!m_grid || column < 0 || column >= m_grid->ColumnCount())
        return {};
    const TextBounds &bounds = textBounds();
    QStringList texts;
    if (m_grid->HasHeading())
        texts.append(m_grid->Heading(column));
    // Column 0 of a dated schedule gets the sampled dates; other columns get the pairing bound
    // only when there are no team names, since with names widestGame bounds the games.
    if (bounds.dated && column == 0)
        texts.append(bounds.dates);
    else if (!bounds.pairing.isNull() && m_grid->league().names.isEmpty())
        texts.append(bounds.pairing);
    for (const qint64 row : bounds.textRows)
        texts.append(m_grid->Cell(row, column));
    return texts;
}

QString ScheduleModel::widestLabel(const std::function<qreal(const QString &)> &advance) const
{
    if (!m_grid)
        return {};
    const TeamNames &names = m_grid->league().names;
    const TextBounds &bounds = textBounds();
    if (names.isEmpty() || bounds.teams.empty())
        return {};
    QString widest;
    // Starting at -1 makes the first label win even at zero width; on equal widths the earlier
    // team stays.
    qreal widestAdvance = -1;
    for (const quint16 team : bounds.teams) {
        const QString label = names.label(team);
        const qreal width = advance(label);
        if (width > widestAdvance) {
            widestAdvance = width;
            widest = label;
        }
    }
    return widest;
}

QString ScheduleModel::widestGame(const std::function<qreal(const QString &)> &advance) const
{
    const QString label = widestLabel(advance);
    if (label.isNull())
        return {};
    return label + QStringLiteral(" - ") + label;
}

bool ScheduleModel::holdsGames(int column) const
{
    if (!m_grid || column < 0 || column >= m_grid->ColumnCount())
        return false;
    const TextBounds &bounds = textBounds();
    // False until a week row has been sampled, which leaves pairing null.
    return !bounds.pairing.isNull() && !(bounds.dated && column == 0);
}

bool ScheduleModel::hasTimeRow() const
{
    ScheduleRow first;
    ScheduleRow second;
    // A time row means row 0 has no games and row 1 has; failing to read either row gives false.
    return m_grid && m_grid->readRow(0, first) && !first.games && m_grid->readRow(1, second)
           && second.games;
}

bool ScheduleModel::hasDateColumn() const
{
    return m_grid && textBounds().dated;
}

} // namespace rotamond
