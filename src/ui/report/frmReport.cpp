/*
 * Builds and runs the modal fairness report for a schedule grid. The window holds a rich-text
 * summary of the measures, a sortable team table read through a proxy model, and a heat map with
 * its legend. When requirements exist, a requirements table sits above them in a vertical
 * splitter. showFor measures the grid under a wait cursor, builds the FairnessReport (and a
 * RequirementsReport from a second read of the grid), clears earlier marks, then runs the dialog.
 * Selecting a requirement row reaches markRequirement, which hands that requirement's offending
 * and named cells to the marker callback.
 */
#include "ui/report/frmReport.h"

#include "generator/GridRows.h"
#include "generator/ScheduleGrid.h"
#include "platform/Dialogs.h"
#include "report/FairnessReport.h"
#include "report/RequirementsReport.h"
#include "ui/report/FairnessReportModel.h"
#include "ui/report/HeatMap.h"
#include "widgets/WindowParts.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace rotamond {
namespace {

// Shows the wait cursor while a big schedule is measured.
class WaitCursor
{
public:
    // The override cursor is pushed here and popped in the destructor, so every exit from the
    // scope that holds it, including an exception, restores the cursor.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted so no copy can pop the override cursor a second time.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Names wider than this are cut short in the table; the heat map's tooltip shows them.
constexpr int kWidestName = 240;

} // namespace

// m_grid is not owned: markRequirement dereferences it whenever a requirement row is selected, so
// the grid must outlive the dialog, as it does in showFor where the dialog is a local.
frmReport::frmReport(std::shared_ptr<const FairnessReport> report, QWidget *parent,
                     std::shared_ptr<const RequirementsReport> requirements,
                     const ScheduleGrid *grid, CellMarker marker)
    : QDialog(parent, dialogFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint))
    , m_report(std::move(report))
    , m_requirements(std::move(requirements))
    , m_grid(grid)
    , m_marker(std::move(marker))
{
    setWindowTitle(QStringLiteral("Fairness Report"));
    setSizeGripEnabled(true);

    // Each measure's name in bold before its figures, in a table so the figures line up.
    QString summary = QStringLiteral("<table cellspacing=\"2\">");
    // The report's own measures come first, then any from the requirements; labels and figures are
    // HTML-escaped so a '<' or '&' in them cannot break the table markup.
    QList<FairnessMeasure> measures = m_report->summary();
    if (m_requirements)
        measures.append(m_requirements->measures());
    for (const FairnessMeasure &measure : measures) {
        summary += QStringLiteral("<tr><td><b>%1:</b>&nbsp;</td><td>%2</td></tr>")
                       .arg(measure.label.toHtmlEscaped(), measure.text.toHtmlEscaped());
    }
    summary += QStringLiteral("</table>");
    lblSummary = new QLabel(summary);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setTextFormat(Qt::RichText);
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    model = new FairnessReportModel(m_report, this);
    sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(model);
    // Sorting reads Qt::UserRole from the model rather than the displayed text, and compares
    // strings without regard to case.
    sorted->setSortRole(Qt::UserRole);
    sorted->setSortCaseSensitivity(Qt::CaseInsensitive);

    tblTeams = new QTableView;
    tblTeams->setObjectName(QStringLiteral("tblTeams"));
    tblTeams->setModel(sorted);
    tblTeams->setWordWrap(false);
    // Tab leaves the table for the next control; the arrow keys move between cells.
    tblTeams->setTabKeyNavigation(false);
    tblTeams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblTeams->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblTeams->verticalHeader()->hide();
    // Fixed row heights: the view never measures rows, however many teams there are.
    tblTeams->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 6 pixels; the height estimate below reuses this same
    // value.
    tblTeams->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tblTeams->horizontalHeader()->setHighlightSections(false);
    // This must follow setModel, because sizeColumns reads the header through the model and the
    // view's fonts.
    sizeColumns();
    tblTeams->setSortingEnabled(true);
    tblTeams->sortByColumn(0, Qt::AscendingOrder);

    HeatMap1 = new HeatMapView(m_report);
    HeatMap1->setObjectName(QStringLiteral("HeatMap1"));
    Legend1 = new HeatLegend(m_report->mostGamesInSlot());
    Legend1->setObjectName(QStringLiteral("Legend1"));
    auto *caption = new QLabel(QStringLiteral("Games by team (down) and time slot (across)"));
    lblBlock = new QLabel;
    lblBlock->setObjectName(QStringLiteral("lblBlock"));
    lblBlock->setWordWrap(true);
    // blockOf tells how many teams and slots fold into one point of the map image; when both are 1
    // the map is exact and the note is hidden. For example, with 3 teams by 1 slot the note reads
    // "up to 3 teams by 1 slots".
    const HeatMap::Block block = HeatMap::blockOf(*m_report, HeatMap1->image());
    if (block.teamsPerPoint > 1 || block.slotsPerPoint > 1) {
        lblBlock->setText(QStringLiteral("Each point averages up to %1 teams by %2 slots; "
                                         "the tooltip shows each team.")
                              .arg(block.teamsPerPoint)
                              .arg(block.slotsPerPoint));
    } else {
        lblBlock->hide();
    }

    auto *mapSide = new QWidget;
    auto *mapLayout = new QVBoxLayout(mapSide);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    mapLayout->addWidget(caption);
    mapLayout->addWidget(HeatMap1, 1);
    mapLayout->addWidget(Legend1);
    mapLayout->addWidget(lblBlock);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(tblTeams);
    splitter->addWidget(mapSide);
    // When the window is resized, extra width goes 3 parts to the table and 2 to the map.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    QSplitter *parts = nullptr;
    // requirementsPart sets tblRequirements only when the requirements have no problem, so the tab
    // order and height code below test that pointer, not m_requirements.
    if (m_requirements) {
        // The requirements above the teams, each part as tall as the user drags it.
        parts = new QSplitter(Qt::Vertical);
        parts->setChildrenCollapsible(false);
        parts->addWidget(requirementsPart());
        parts->addWidget(splitter);
        parts->setStretchFactor(0, 1);
        parts->setStretchFactor(1, 2);
        layout->addWidget(parts, 1);
    } else {
        layout->addWidget(splitter, 1);
    }
    layout->addWidget(Buttons);

    // Focus order is requirements, teams, summary (selectable by keyboard), then Close; the first
    // table present takes the initial focus.
    if (tblRequirements)
        setTabOrder(tblRequirements, tblTeams);
    setTabOrder(tblTeams, lblSummary);
    setTabOrder(lblSummary, Buttons->button(QDialogButtonBox::Close));
    if (tblRequirements)
        tblRequirements->setFocus();
    else
        tblTeams->setFocus();

    setMinimumSize(560, 420);
    // As tall as a small league's rows need, up to 640 pixels.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The height estimate covers the header plus at most 40 rows, the frame and a horizontal
    // scroll bar. For example, with 22-pixel rows and 12 teams the rows need 264 pixels; with 100
    // teams they are capped at 880.
    const int tableHeight = tblTeams->horizontalHeader()->sizeHint().height()
                            + int(std::min<qint64>(m_report->teamCount(), 40))
                                  * tblTeams->verticalHeader()->defaultSectionSize()
                            + 2 * tblTeams->frameWidth() + extent;
    const QMargins margins = layout->contentsMargins();
    const int height = margins.top() + lblSummary->sizeHint().height() + tableHeight
                       + Buttons->sizeHint().height() + 2 * layout->spacing() + margins.bottom();
    // The requirements' part shows up to six of them without scrolling.
    int partHeight = 0;
    // The part's size hint includes its table at that table's own hint; that hint is swapped for
    // the height of at most six rows. With 10 requirements, only 6 rows are counted.
    if (parts) {
        partHeight = parts->widget(0)->sizeHint().height();
        if (tblRequirements) {
            const int rows = std::min(tblRequirements->rowCount(), 6);
            partHeight += tblRequirements->horizontalHeader()->sizeHint().height()
                          + rows * tblRequirements->verticalHeader()->defaultSectionSize()
                          + 2 * tblRequirements->frameWidth() + extent
                          - tblRequirements->sizeHint().height();
        }
    }
    // Width starts at 960 and height is capped at 860 with requirements or 640 without. The size
    // is then clipped to the screen's available area, but expanding to the 560 by 420 minimum
    // comes last, so the minimum wins on a small screen.
    QSize size(960, std::min(height + partHeight, parts ? 860 : 640));
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    size = size.expandedTo(minimumSize());
    resize(size);
    // The table as wide as its columns, up to about three fifths; the map takes the rest.
    const int tableWidth = tblTeams->horizontalHeader()->length() + 2 * tblTeams->frameWidth()
                           + extent;
    // The table gets its full column width but no more than three fifths of the window. For
    // example, at 960 wide the cap is 576; a 400-pixel table leaves 560 to the map.
    const int left = std::min(tableWidth, size.width() * 3 / 5);
    splitter->setSizes({left, size.width() - left});
    if (parts)
        parts->setSizes({partHeight, std::max(tableHeight, size.height() - partHeight)});
}

frmReport::~frmReport() = default;

// With a problem to report, the part holds only the caption and the problem text, and returns
// before tblRequirements is created; no row selection, and so no marking, is possible then.
QWidget *frmReport::requirementsPart()
{
    auto *part = new QWidget;
    auto *partLayout = new QVBoxLayout(part);
    partLayout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Requirements (select one to mark its weeks and "
                                              "teams in the schedule; the games that miss it "
                                              "in red)"));
    caption->setWordWrap(true);
    partLayout->addWidget(caption);
    if (!m_requirements->problem().isEmpty()) {
        auto *problem = new QLabel(m_requirements->problem());
        problem->setObjectName(QStringLiteral("lblRequirementsProblem"));
        problem->setWordWrap(true);
        partLayout->addWidget(problem);
        return part;
    }
    const std::vector<RequirementOutcome> &outcomes = m_requirements->outcomes();
    // There is one row per outcome, in the outcomes' order; markRequirement relies on this, since
    // it indexes the outcomes by row.
    tblRequirements = new QTableWidget(int(outcomes.size()), 3);
    tblRequirements->setObjectName(QStringLiteral("tblRequirements"));
    tblRequirements->setHorizontalHeaderLabels(
        {QStringLiteral("Requirement"), QStringLiteral("Must / Prefer"), QStringLiteral("Result")});
    tblRequirements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblRequirements->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRequirements->setSelectionMode(QAbstractItemView::SingleSelection);
    tblRequirements->setTabKeyNavigation(false);
    tblRequirements->setWordWrap(false);
    tblRequirements->verticalHeader()->hide();
    for (int row = 0; row < int(outcomes.size()); ++row) {
        const RequirementOutcome &outcome = outcomes[size_t(row)];
        // The outcome's reasons, one per line, become the tooltip of all three cells of its row.
        const QString why = outcome.why.join(QLatin1Char('\n'));
        const QString texts[] = {outcome.text, outcome.strength(), outcome.resultText()};
        for (int column = 0; column < 3; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if (!why.isEmpty())
                item->setToolTip(why);
            // Only the Result cell of an unmet requirement is coloured: dark red for Must, brown
            // for Prefer.
            if (column == 2 && !outcome.met)
                item->setForeground(outcome.must ? QColor(180, 0, 0) : QColor(160, 90, 0));
            tblRequirements->setItem(row, column, item);
        }
    }
    QHeaderView *header = tblRequirements->horizontalHeader();
    // The requirement text takes the spare width; the two short columns fit their contents.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // currentCellChanged passes the new row first; a cleared current cell gives -1, which
    // markRequirement turns into clearing the marks.
    connect(tblRequirements, &QTableWidget::currentCellChanged, this,
            [this](int row) { markRequirement(row); });
    partLayout->addWidget(tblRequirements, 1);
    return part;
}

void frmReport::markRequirement(int row)
{
    // Without a marker, a grid or requirements, there is nothing to mark with, so selections do
    // nothing.
    if (!m_marker || !m_grid || !m_requirements)
        return;
    const std::vector<RequirementOutcome> &outcomes = m_requirements->outcomes();
    // A row outside the outcomes, such as -1 when the selection is cleared, clears both kinds of
    // marks.
    if (row < 0 || size_t(row) >= outcomes.size()) {
        m_marker({}, {});
        return;
    }
    const RequirementOutcome &outcome = outcomes[size_t(row)];
    const RowsSchedule &schedule = m_requirements->schedule();
    // Both the cells of the offending games and the cells of everything the requirement names are
    // mapped onto the grid through the schedule the requirements were measured on.
    m_marker(schedule.cellsOf(outcome.offending, *m_grid),
             schedule.cellsOf(outcome.named, *m_grid));
}

// Sets every column width once from font metrics, so the view never measures cell contents,
// however many teams or slots there are.
void frmReport::sizeColumns()
{
    QHeaderView *header = tblTeams->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    // Padding is one average character plus 12 pixels on each measured width.
    const int padding = metrics.averageCharWidth() + 12;
    // Every slot column as wide as the widest heading, so no column is measured.
    header->setDefaultSectionSize(
        metrics.horizontalAdvance(QStringLiteral("Slot %1").arg(m_report->slotCount())) + padding);
    for (int column = 0; column < FairnessReport::kFixedColumns; ++column) {
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        int width = metrics.horizontalAdvance(heading) + padding;
        // The first column also fits the largest team number, which is the team count itself.
        if (column == 0)
            width = std::max(
                width, metrics.horizontalAdvance(QString::number(m_report->teamCount())) + padding);
        // Names are measured only when the league has them, with the cells' font rather than the
        // header's, and the result is capped at kWidestName.
        if (column == FairnessReportModel::kNameColumn && !m_report->league().names.isEmpty()) {
            const QFontMetrics cells = tblTeams->fontMetrics();
            for (qint64 team = 1; team <= m_report->teamCount(); ++team)
                width = std::max(width, cells.horizontalAdvance(m_report->name(team)) + padding);
            width = std::min(width, kWidestName);
        }
        header->resizeSection(column, width);
    }
}

void frmReport::showFor(QWidget *parent, const ScheduleGrid &grid,
                        const LeagueRequirements &requirements, const CellMarker &marker)
{
    std::shared_ptr<const FairnessReport> report;
    std::shared_ptr<const RequirementsReport> part;
    {
        // The wait cursor lives only in this block, so it is restored before the dialog opens and
        // waits on the user.
        const WaitCursor wait;
        GridRows rows(grid);
        report = std::make_shared<const FairnessReport>(rows);
        // The requirements part is built only when the league has requirements; a separate
        // GridRows over the same grid feeds RowsSchedule::read, so the rows the fairness report
        // read are not reused.
        if (!requirements.empty()) {
            GridRows again(grid);
            const RowsSchedule schedule = RowsSchedule::read(again);
            part = std::make_shared<const RequirementsReport>(
                requirements, schedule,
                RequirementsReport::teamNamesOf(grid.league().names, schedule.teams),
                RequirementsReport::weekNamesOf(schedule));
        }
    }
    // The marks of a requirement chosen before stay in the grid until now, so the
    // schedule can be looked over once the report is closed.
    if (marker)
        marker({}, {});
    // The dialog is a local and runs modally, so it is destroyed before showFor returns, while the
    // grid it points to is still alive.
    frmReport window(report, parent, part, &grid, marker);
    Dialogs::instance().execModal(&window);
}

} // namespace rotamond
