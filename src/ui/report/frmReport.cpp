#include "ui/report/frmReport.h"

#include "generator/GridRows.h"
#include "platform/Dialogs.h"
#include "report/FairnessReport.h"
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
#include <QVBoxLayout>

#include <algorithm>

namespace rotamond {
namespace {

// Shows the wait cursor while a big schedule is measured.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Names wider than this are cut short in the table; the heat map's tooltip shows them.
constexpr int kWidestName = 240;

} // namespace

frmReport::frmReport(std::shared_ptr<const FairnessReport> report, QWidget *parent)
    : QDialog(parent, dialogFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint))
    , m_report(std::move(report))
{
    setWindowTitle(QStringLiteral("Fairness Report"));
    setSizeGripEnabled(true);

    // Each measure's name in bold before its figures, in a table so the figures line up.
    QString summary = QStringLiteral("<table cellspacing=\"2\">");
    for (const FairnessMeasure &measure : m_report->summary()) {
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
    tblTeams->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tblTeams->horizontalHeader()->setHighlightSections(false);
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
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(splitter, 1);
    layout->addWidget(Buttons);

    setTabOrder(tblTeams, lblSummary);
    setTabOrder(lblSummary, Buttons->button(QDialogButtonBox::Close));
    tblTeams->setFocus();

    setMinimumSize(560, 420);
    // As tall as a small league's rows need, up to 640 pixels.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int tableHeight = tblTeams->horizontalHeader()->sizeHint().height()
                            + int(std::min<qint64>(m_report->teamCount(), 40))
                                  * tblTeams->verticalHeader()->defaultSectionSize()
                            + 2 * tblTeams->frameWidth() + extent;
    const QMargins margins = layout->contentsMargins();
    const int height = margins.top() + lblSummary->sizeHint().height() + tableHeight
                       + Buttons->sizeHint().height() + 2 * layout->spacing() + margins.bottom();
    QSize size(960, std::min(height, 640));
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    size = size.expandedTo(minimumSize());
    resize(size);
    // The table as wide as its columns, up to about three fifths; the map takes the rest.
    const int tableWidth = tblTeams->horizontalHeader()->length() + 2 * tblTeams->frameWidth()
                           + extent;
    const int left = std::min(tableWidth, size.width() * 3 / 5);
    splitter->setSizes({left, size.width() - left});
}

frmReport::~frmReport() = default;

void frmReport::sizeColumns()
{
    QHeaderView *header = tblTeams->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    const int padding = metrics.averageCharWidth() + 12;
    // Every slot column as wide as the widest heading, so no column is measured.
    header->setDefaultSectionSize(
        metrics.horizontalAdvance(QStringLiteral("Slot %1").arg(m_report->slotCount())) + padding);
    for (int column = 0; column < FairnessReport::kFixedColumns; ++column) {
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        int width = metrics.horizontalAdvance(heading) + padding;
        if (column == 0)
            width = std::max(
                width, metrics.horizontalAdvance(QString::number(m_report->teamCount())) + padding);
        if (column == FairnessReportModel::kNameColumn && !m_report->league().names.isEmpty()) {
            const QFontMetrics cells = tblTeams->fontMetrics();
            for (qint64 team = 1; team <= m_report->teamCount(); ++team)
                width = std::max(width, cells.horizontalAdvance(m_report->name(team)) + padding);
            width = std::min(width, kWidestName);
        }
        header->resizeSection(column, width);
    }
}

void frmReport::showFor(QWidget *parent, const ScheduleGrid &grid)
{
    std::shared_ptr<const FairnessReport> report;
    {
        const WaitCursor wait;
        GridRows rows(grid);
        report = std::make_shared<const FairnessReport>(rows);
    }
    frmReport window(report, parent);
    Dialogs::instance().execModal(&window);
}

} // namespace rotamond
