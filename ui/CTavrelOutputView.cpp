#include "ui/CTavrelOutputView.h"

#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/CGridModel.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTypes.h"
#include "quantities/ProcessTexts.h"
#include "res/Images.h"
#include "res/resource.h"
#include "ui/CPointHistory.h"
#include "ui/CSplWnd.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelView.h"
#include "ui/CellText.h"
#include "ui/ProcessTexts.h"
#include "ui/PropertyDisplayTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolTip>

#include <algorithm>
#include <new>
#include <optional>
#include <tuple>

namespace {
constexpr unsigned kRowNumberFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kRowNumberWidth = 30; // pixels
const QColor kInactiveCaptionText(0, 0, 200);

// Column widths the user dragged, per table, in the profile.
constexpr const char* kColumnSection = "Output Columns";

QSettings OutputProfile() {
    return QSettings(QString::fromLatin1(CTavrelApp::kRegistryKey),
                     QString::fromLatin1(CTavrelApp::kProfileApp));
}

QString ColumnKey(bool english, int col) {
    return QStringLiteral("%1/%2/Column%3")
        .arg(QLatin1String(kColumnSection), english ? QStringLiteral("English") : QStringLiteral("SI"))
        .arg(col);
}

// Rows a table has after `points` appends: 21, then ten more each time the last row is used.
int RowsForPoints(int points) {
    const int initialData = CTavrelOutputView::kInitialRows - 1;
    if (points <= initialData) {
        return CTavrelOutputView::kInitialRows;
    }
    const int step = CTavrelOutputView::kGrowRows;
    return CTavrelOutputView::kInitialRows + step * ((points - initialData + step - 1) / step);
}
} // namespace

CTavrelOutputView::CTavrelOutputView(QWidget* parent, CTavrelDoc* doc) : QWidget(parent) {
    m_caption.Create(this, QRect(), IDC_CAPTION_BAR);
    m_caption.SetCaption(QStringLiteral("Output - All Results [ main properties ]"));
    m_caption.SetTextColor(kInactiveCaptionText);

    m_closeButton.setParent(this);
    m_closeButton.setIcon(QIcon(QPixmap::fromImage(res::StripImage(IDB_CLOSEPANE, 16, 0))));
    m_closeButton.m_cxImage = 16;
    m_closeButton.m_cyImage = 15;
    m_closeButton.setToolTip(QString());
    connect(&m_closeButton, &QAbstractButton::clicked, this, [this] { OnClosePane(); });

    m_tabs.setParent(this);
    m_tabs.setObjectName(QStringLiteral("outputTabs"));
    m_gridProcesses.setFrameShape(QFrame::Box);
    m_gridProcesses.setFrameShadow(QFrame::Plain);
    m_gridProcesses.setFont(QApplication::font());
    m_gridProcesses.installEventFilter(this);
    for (CGridCtrlEx* grid : {&m_gridSI, &m_gridEnglish}) {
        grid->setFrameShape(QFrame::Box);
        grid->setFrameShadow(QFrame::Plain);
        grid->setFont(QApplication::font());
        grid->installEventFilter(this);
        // Each column as wide as its header and its widest value, measured as rows are written.
        grid->SetAutoColumnWidths(true);
        const bool english = grid == &m_gridEnglish;
        connect(grid, &CGridCtrl::columnResizedByUser, this,
                [english](int col, int width) { OutputProfile().setValue(ColumnKey(english, col), width); });
        // Scrolling by the user: the bar (dragged, clicked, its arrows) reports slider actions,
        // which the program's own scrolling does not; the wheel and the keys are watched.
        QElapsedTimer* scrolled = english ? &m_userScrolledEnglish : &m_userScrolledSI;
        connect(grid->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                [scrolled](int) { scrolled->start(); });
        grid->viewport()->installEventFilter(this); // the rows' tooltips, the user's scrolling
        (english ? m_viewportEnglish : m_viewportSI) = grid->viewport();
        // A double-click on a row, or on its number, recalls the point.
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, english](const QModelIndex& index) {
            if (index.isValid()) {
                RecallPoint(english, static_cast<std::size_t>(index.row()));
            }
        });
        connect(grid->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this, english](int section) { RecallPoint(english, static_cast<std::size_t>(section)); });
    }
    // In-place edits of the English table are steps of the undo history.
    m_gridEnglish.Model()->onCellEdited = [this](int row, int col, const QString& before,
                                                 const QString& after) {
        if (CTavrelDoc* document = Document()) {
            CPointHistory::CellEdited(*document, m_gridEnglish, row, col, before, after);
        }
    };
    m_tabs.AddTab(&m_gridSI, QStringLiteral("SI Unit results"));
    m_tabs.AddTab(&m_gridEnglish, QStringLiteral("English Unit results"));
    m_tabs.AddTab(&m_gridProcesses, QStringLiteral("Processes"));
    m_gridProcesses.SetTrackFocusCell(false);
    m_gridSI.SetTrackFocusCell(false);
    m_gridEnglish.SetTrackFocusCell(false);
    m_gridSI.SetRowFiller(
        [this](int first, int last) { FillPending(m_gridSI, m_pendingSI, false, first, last); });
    m_gridEnglish.SetRowFiller(
        [this](int first, int last) { FillPending(m_gridEnglish, m_pendingEnglish, true, first, last); });
    // The figures follow the current unit system: written again whenever the tab comes to the front.
    connect(&m_tabs, &CWorkTab::currentChanged, this, [this](int index) {
        if (index == kProcessesTab)
            ReloadProcesses();
    });
    m_idleFill.setInterval(0);
    connect(&m_idleFill, &QTimer::timeout, this, [this] { FillIdle(); });

    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnUpdateCommand(ID_FILE_PRINT, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetText(PrintMenuText(false).toStdString());
    });
    OnUpdateCommand(ID_FILE_PRINT_PREVIEW, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetText(PrintMenuText(true).toStdString());
    });
    OnCommand(ID_EDIT_COPY, &CTavrelOutputView::OnEditCopy);
    OnUpdateCommand(ID_EDIT_COPY, &CTavrelOutputView::OnUpdateEditCopy);
    OnCommand(ID_EDIT_COPY_WITH_HEADERS, &CTavrelOutputView::OnEditCopyWithHeaders);
    OnUpdateCommand(ID_EDIT_COPY_WITH_HEADERS, &CTavrelOutputView::OnUpdateEditCopy);

    // A click or F6 activates the pane; Tab goes straight to its table, not to the pane around it.
    setFocusPolicy(Qt::ClickFocus);
    InitGrids();
    if (doc != nullptr) {
        doc->AddView(this);
    }
    ReloadPoints();
    ReloadProcesses();
}

CTavrelOutputView::~CTavrelOutputView() {
    if (GetDocument() != nullptr) {
        GetDocument()->RemoveView(this);
    }
    m_idleFill.stop();
    // Not children of the tab control any more, the grids are not deleted with it.
    m_gridSI.setParent(nullptr);
    m_gridEnglish.setParent(nullptr);
    m_gridProcesses.setParent(nullptr);
}

CTavrelDoc* CTavrelOutputView::Document() const {
    return dynamic_cast<CTavrelDoc*>(GetDocument());
}

QString CTavrelOutputView::HeaderText(int column, bool english) {
    const int index = kMainPropertyIndices[static_cast<std::size_t>(column - 1)];
    const PropertyDisplayText& texts = PropertyTexts(index);
    return QStringLiteral("%1 [%2]").arg(
        QString::fromLatin1(kProperties[static_cast<std::size_t>(index - 1)].symbol),
        QString::fromUtf8(english ? texts.unitEnglish : texts.unitSI));
}

void CTavrelOutputView::NumberRows(CGridCtrlEx& grid, int firstRow, int lastRow) {
    // Numbering many rows tells the header once at the end, not row by row.
    constexpr int kQuietFrom = 100;
    const bool many = lastRow - firstRow + 1 >= kQuietFrom;
    std::optional<QSignalBlocker> quiet;
    if (many) {
        quiet.emplace(grid.Model());
    }
    GV_ITEM item;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.col = 0;
    item.nFormat = kRowNumberFormat;
    for (int row = firstRow; row <= lastRow; ++row) {
        item.row = row;
        item.strText = QString::number(row);
        grid.SetItem(item);
    }
    if (many) {
        quiet.reset();
        grid.Model()->NotifyAllChanged();
    }
}

void CTavrelOutputView::InitGrid(CGridCtrlEx& grid, bool english) {
    // The SI table is read-only; the English table can be edited in place (only on screen).
    grid.SetEditable(english);
    grid.EnableDragAndDrop(english);
    // A double-click recalls the point; the English cells are edited with F2 or by typing.
    grid.setEditTriggers(grid.editTriggers() & ~QAbstractItemView::DoubleClicked);
    grid.EnableWysiwygPrinting(true);
    grid.GetDefaultCell(false, false).SetBackClr(RGB(255, 255, 255));
    try {
        grid.SetRowCount(kInitialRows);
        grid.SetColumnCount(kColumns);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC);
        return;
    }
    grid.SetColumnWidth(0, kRowNumberWidth);
    NumberRows(grid, 1, grid.GetRowCount() - 1);
    // Headers left-aligned; each column starts as wide as its header and widens with its values.
    for (int col = 1; col < kColumns; ++col) {
        grid.SetItemFormat(0, col, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        grid.SetItemText(0, col, HeaderText(col, english));
    }
    // Widths the user dragged before, from the profile.
    const QSettings profile = OutputProfile();
    for (int col = 1; col < kColumns; ++col) {
        const int width = profile.value(ColumnKey(english, col), 0).toInt();
        if (width > 0) {
            grid.SetUserColumnWidth(col, width);
        }
    }
}

void CTavrelOutputView::InitGrids() {
    InitGrid(m_gridSI, false);
    InitGrid(m_gridEnglish, true);
}

void CTavrelOutputView::ResetGrids() {
    m_pendingSI.Clear();
    m_pendingEnglish.Clear();
    m_idleFill.stop();
    m_siRowCount = 0;
    m_englishRowCount = 0;
    m_gridSI.DeleteAllItems();
    m_gridEnglish.DeleteAllItems();
    InitGrids();
}

void CTavrelOutputView::SetResultCell(CGridCtrlEx& grid, int row, int col, double value) {
    grid.SetItemText(row, col, CellText(value));
}

CTavrelOutputView::RowValues CTavrelOutputView::ValuesOf(const MoistAirProperties& record) {
    RowValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = record[kMainPropertyIndices[i]];
    }
    return values;
}

// SI temperatures and pressures are shown in °C and bar; NOT_COMPUTED stays recognisable.
void CTavrelOutputView::WriteRow(CGridCtrlEx& grid, int row, const RowValues& values, bool english) {
    for (int col = 1; col < kColumns; ++col) {
        const std::size_t i = static_cast<std::size_t>(col - 1);
        const double value = english ? values[i] : DisplayValueSI(kMainPropertyIndices[i], values[i]);
        SetResultCell(grid, row, col, value);
    }
}

// Makes room for `points` listed points: the row count the table reaches by growing ten rows at a
// time, each new row numbered.
bool CTavrelOutputView::GrowFor(CGridCtrlEx& grid, int points) {
    const int rows = RowsForPoints(points);
    if (rows <= grid.GetRowCount()) {
        return true;
    }
    const int oldRows = grid.GetRowCount();
    try {
        grid.SetRowCount(rows);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC);
        return false;
    }
    NumberRows(grid, oldRows, rows - 1);
    return true;
}

void CTavrelOutputView::AppendRow(CGridCtrlEx& grid, int& count, const MoistAirProperties& record,
                                  bool english) {
    const int n = count;
    // The table has no row n + 1: ten more rows.
    if (grid.GetRowCount() <= n + 1 && !GrowFor(grid, n + 1)) {
        return;
    }
    count = n + 1;
    WriteRow(grid, n + 1, ValuesOf(record), english);
}

void CTavrelOutputView::AppendSIRow() {
    if (CTavrelDoc* doc = Document()) {
        AppendRow(m_gridSI, m_siRowCount, doc->m_currentPoint, false);
    }
}

void CTavrelOutputView::AppendEnglishRow() {
    if (CTavrelDoc* doc = Document()) {
        AppendRow(m_gridEnglish, m_englishRowCount, doc->m_currentPoint, true);
    }
}

void CTavrelOutputView::ReloadPoints() {
    CTavrelDoc* doc = Document();
    if (doc == nullptr) {
        return;
    }
    // The tables end up as after appending the points one by one. A large file has its row texts
    // written as the rows come into view and, in small steps, while the program is idle: formatting
    // fourteen million numbers at once would keep the window blank for many seconds.
    auto reload = [this, doc](CGridCtrlEx& grid, int& count, Pending& pending, const CPointList& points,
                              bool english) {
        if (points.IsEmpty()) {
            return;
        }
        const int total = count + static_cast<int>(points.GetCount());
        if (!GrowFor(grid, total)) {
            return;
        }
        const bool lazy = static_cast<int>(points.GetCount()) > kEagerReloadRows;
        if (lazy) {
            FillPending(grid, pending, english, 1, grid.GetRowCount() - 1); // an earlier reload's rest
            pending.Clear();
            pending.values.reserve(points.GetCount());
            pending.written.assign(static_cast<std::size_t>(total) + 1, true);
            pending.scan = count + 1;
        }
        for (const CMoistAirPropObject* point : points) {
            doc->m_currentPoint = point->m_properties;
            if (!lazy) {
                AppendRow(grid, count, doc->m_currentPoint, english);
                continue;
            }
            ++count;
            pending.values.push_back(ValuesOf(doc->m_currentPoint));
            pending.written[static_cast<std::size_t>(count)] = false;
            ++pending.remaining;
        }
    };
    reload(m_gridSI, m_siRowCount, m_pendingSI, doc->m_siPoints, false);
    reload(m_gridEnglish, m_englishRowCount, m_pendingEnglish, doc->m_englishPoints, true);
    if (m_pendingSI.remaining > 0 || m_pendingEnglish.remaining > 0) {
        m_idleFill.start();
    }
}

// Writes the pending rows among grid rows first … last. The rows are written without telling the
// view cell by cell: they are either about to be painted or not in view.
void CTavrelOutputView::FillPending(CGridCtrlEx& grid, Pending& pending, bool english, int firstRow,
                                    int lastRow) {
    if (pending.remaining == 0) {
        return;
    }
    const int rows = static_cast<int>(pending.written.size()) - 1;
    const int base = rows - static_cast<int>(pending.values.size()); // grid row of values[0] − 1
    firstRow = std::max(firstRow, base + 1);
    lastRow = std::min(lastRow, rows);
    if (firstRow > lastRow) {
        return;
    }
    QSignalBlocker quiet(grid.Model());
    for (int row = firstRow; row <= lastRow; ++row) {
        if (pending.written[static_cast<std::size_t>(row)]) {
            continue;
        }
        WriteRow(grid, row, pending.values[static_cast<std::size_t>(row - base - 1)], english);
        pending.written[static_cast<std::size_t>(row)] = true;
        --pending.remaining;
    }
    if (pending.remaining == 0) {
        pending.Clear();
    }
}

void CTavrelOutputView::FillIdle() {
    for (auto [grid, pending, english] :
         {std::tuple{&m_gridSI, &m_pendingSI, false}, std::tuple{&m_gridEnglish, &m_pendingEnglish, true}}) {
        if (pending->remaining == 0) {
            continue;
        }
        // Pending rows lie at or after the scan position.
        const int first = pending->scan;
        const int last = first + kIdleFillRows - 1;
        FillPending(*grid, *pending, english, first, last);
        pending->scan = last + 1;
        return;
    }
    m_idleFill.stop();
}

int CTavrelOutputView::PendingRows(bool english) const {
    return english ? m_pendingEnglish.remaining : m_pendingSI.remaining;
}

void CTavrelOutputView::CompleteRows() {
    FillPending(m_gridSI, m_pendingSI, false, 1, m_gridSI.GetRowCount() - 1);
    FillPending(m_gridEnglish, m_pendingEnglish, true, 1, m_gridEnglish.GetRowCount() - 1);
    m_gridSI.Redraw();
    m_gridEnglish.Redraw();
}

void CTavrelOutputView::OnUpdate(CView*, long hint, CObject*) {
    switch (hint) {
    case HINT_SI_POINT_ADDED:
        AppendSIRow();
        m_tabs.SetCurTab(0);
        ShowNewestRow(m_gridSI, m_siRowCount);
        break;
    case HINT_ENGLISH_POINT_ADDED:
        AppendEnglishRow();
        m_tabs.SetCurTab(1);
        ShowNewestRow(m_gridEnglish, m_englishRowCount);
        break;
    case HINT_CLEAR_SELECTION:
        m_gridSI.SetSelectedRange(-1, -1, -1, -1, false, true);
        m_gridEnglish.SetSelectedRange(-1, -1, -1, -1, false, true);
        m_gridProcesses.SetSelectedRange(-1, -1, -1, -1, false, true);
        break;
    case HINT_PROCESS_ADDED:
        ReloadProcesses();
        m_tabs.SetCurTab(kProcessesTab);
        break;
    case HINT_PROCESSES_CHANGED:
        ReloadProcesses();
        break;
    case HINT_POINTS_CHANGED:
        ReloadKeepingPlace();
        ReloadProcesses(); // their titles name the points by their rows, which moved
        break;
    default:
        break;
    }
    update();
}

// Points were removed or put back: the tables list them anew, the current tab and the scroll
// positions staying where they were.
void CTavrelOutputView::ReloadKeepingPlace() {
    const int tab = m_tabs.GetCurTab();
    const int siTop = m_gridSI.verticalScrollBar()->value();
    const int englishTop = m_gridEnglish.verticalScrollBar()->value();
    ResetGrids();
    ReloadPoints();
    m_tabs.SetCurTab(tab);
    m_gridSI.verticalScrollBar()->setValue(siTop);
    m_gridEnglish.verticalScrollBar()->setValue(englishTop);
}

std::vector<std::size_t> CTavrelOutputView::SelectedPoints() const {
    // The Processes tab lists no points: point commands have nothing to act on there.
    if (m_tabs.GetCurTab() == kProcessesTab)
        return {};
    const bool english = CurrentListIsEnglish();
    const CGridCtrlEx& grid = english ? m_gridEnglish : m_gridSI;
    const int count = english ? m_englishRowCount : m_siRowCount;
    std::vector<bool> selected(static_cast<std::size_t>(count), false);
    for (const QItemSelectionRange& range : grid.selectionModel()->selection()) {
        // Model rows are grid rows − 1: model row r lists point r.
        for (int r = std::max(range.top(), 0); r <= std::min(range.bottom(), count - 1); ++r) {
            selected[static_cast<std::size_t>(r)] = true;
        }
    }
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (selected[i]) {
            positions.push_back(i);
        }
    }
    return positions;
}

bool CTavrelOutputView::HasSelectedPoints() const {
    // The Processes tab lists no points: point commands have nothing to act on there.
    if (m_tabs.GetCurTab() == kProcessesTab)
        return false;
    const bool english = CurrentListIsEnglish();
    const CGridCtrlEx& grid = english ? m_gridEnglish : m_gridSI;
    const int count = english ? m_englishRowCount : m_siRowCount;
    const QItemSelection selection = grid.selectionModel()->selection();
    return std::any_of(selection.begin(), selection.end(),
                       [count](const QItemSelectionRange& range) { return range.top() < count; });
}

void CTavrelOutputView::OnDeletePoints() {
    CTavrelDoc* doc = Document();
    std::vector<std::size_t> positions = SelectedPoints();
    if (doc == nullptr || positions.empty()) {
        return;
    }
    CPointHistory::DeletePoints(*doc, CurrentListIsEnglish(), std::move(positions));
}

bool CTavrelOutputView::OnClearPoints() {
    // The Processes tab lists no points: point commands have nothing to act on there.
    if (m_tabs.GetCurTab() == kProcessesTab)
        return false;
    CTavrelDoc* doc = Document();
    const bool english = CurrentListIsEnglish();
    if (doc == nullptr || doc->Points(english).IsEmpty()) {
        return false;
    }
    const std::size_t count = doc->Points(english).GetCount();
    const QString question =
        QStringLiteral("Delete all %1 point%2 of the %3 list?\nEdit > Undo brings them back.")
            .arg(count)
            .arg(count == 1 ? QString() : QStringLiteral("s"))
            .arg(english ? QStringLiteral("English Unit") : QStringLiteral("SI Unit"));
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    CPointHistory::ClearPoints(*doc, english);
    return true;
}

std::optional<std::size_t> CTavrelOutputView::PointToRecall() const {
    // The Processes tab lists no points: point commands have nothing to act on there.
    if (m_tabs.GetCurTab() == kProcessesTab)
        return std::nullopt;
    const bool english = CurrentListIsEnglish();
    const CGridCtrlEx& grid = english ? m_gridEnglish : m_gridSI;
    const int count = english ? m_englishRowCount : m_siRowCount;
    const QModelIndex current = grid.currentIndex();
    if (current.isValid() && current.row() < count && grid.selectionModel()->isSelected(current)) {
        return static_cast<std::size_t>(current.row());
    }
    std::optional<std::size_t> first;
    for (const QItemSelectionRange& range : grid.selectionModel()->selection()) {
        if (range.top() < count && (!first || static_cast<std::size_t>(range.top()) < *first)) {
            first = static_cast<std::size_t>(range.top());
        }
    }
    return first;
}

void CTavrelOutputView::OnRecallPoint() {
    if (const auto position = PointToRecall()) {
        RecallPoint(CurrentListIsEnglish(), *position);
    }
}

bool CTavrelOutputView::RecallPoint(bool english, std::size_t position) {
    CTavrelDoc* doc = Document();
    if (doc == nullptr || position >= doc->Points(english).GetCount()) {
        return false;
    }
    const MoistAirProperties record = doc->Points(english).GetAt(position)->m_properties;
    for (CView* view : doc->GetViews()) {
        if (auto* input = dynamic_cast<CTavrelView*>(view)) {
            return input->MainPage().RecallPoint(record, english);
        }
    }
    return false;
}

QString CTavrelOutputView::PointToolTip(bool english, int row) const {
    CTavrelDoc* doc = Document();
    if (doc == nullptr || row < 1 || static_cast<std::size_t>(row) > doc->Points(english).GetCount()) {
        return {};
    }
    const CMoistAirPropObject* point = doc->Points(english).GetAt(static_cast<std::size_t>(row - 1));
    QString text =
        point->m_inputs.empty()
            ? QStringLiteral("Point %1 (its inputs are not known: it was read from a file)").arg(row)
            : QStringLiteral("Point %1 from %2").arg(row).arg(QString::fromStdString(point->m_inputs));
    text += QStringLiteral("\nDouble-click to recall it into the input page as (Tdb, RH, P).");
    return text;
}

// The user sees the point just calculated: its row comes into view and is selected. A user who
// has just scrolled the table to look at older rows keeps that view.
void CTavrelOutputView::ShowNewestRow(CGridCtrlEx& grid, int row) {
    const QElapsedTimer& scrolled = &grid == &m_gridEnglish ? m_userScrolledEnglish : m_userScrolledSI;
    if (row < 1 || (scrolled.isValid() && scrolled.elapsed() < m_followHoldMs)) {
        return;
    }
    grid.SetSelectedRange(row, 1, row, kColumns - 1);
    // Vertically only: the columns the user scrolled to stay in view.
    const int left = std::max(grid.columnAt(0), 0);
    grid.scrollTo(grid.Model()->index(row - grid.GetFixedRowCount(), left), QAbstractItemView::EnsureVisible);
}

int CTavrelOutputView::HeightForRows(int rows) const {
    const int header = m_gridSI.GetRowHeight(0);
    const int row = m_gridSI.verticalHeader()->defaultSectionSize();
    return kCaptionHeight + m_tabs.TabBar()->sizeHint().height() + header + rows * row +
           2 * m_gridSI.frameWidth() + 2;
}

void CTavrelOutputView::OnDocumentNew() {
    ResetGrids();
    ReloadProcesses();
}

void CTavrelOutputView::OnDocumentOpened() {
    ResetGrids();
    ReloadPoints();
    ReloadProcesses();
}

void CTavrelOutputView::ReloadProcesses() {
    // A few rows per process (title, states, figures): the whole table is written again.
    CGridCtrlEx& grid = m_gridProcesses;
    m_processRows.clear();
    std::vector<std::pair<const CProcessRecord*, std::vector<FigureRow>>> blocks;
    int rows = 1;
    if (CTavrelDoc* doc = Document()) {
        for (const CProcessRecord& p : doc->m_processes) {
            const bool english = m_processUnitsEnglish ? m_processUnitsEnglish() : p.english;
            // The states first (their text in the first column), then the figures.
            std::vector<FigureRow> block;
            for (const auto& [name, text] : ProcessStateTexts(p, english))
                block.push_back({name + QStringLiteral(": ") + text, QString(), QString()});
            for (const FigureRow& f : ProcessFigureRows(p.input, p.result, english))
                block.push_back(f);
            blocks.emplace_back(&p, std::move(block));
            rows += 1 + static_cast<int>(blocks.back().second.size());
        }
    }
    grid.DeleteAllItems();
    grid.SetEditable(false);
    grid.EnableWysiwygPrinting(true);
    grid.GetDefaultCell(false, false).SetBackClr(RGB(255, 255, 255));
    try {
        // Only the rows that hold something: the table prints as the report it is.
        grid.SetRowCount(std::max(rows, 2));
        grid.SetColumnCount(4);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC);
        return;
    }
    const unsigned left = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    grid.SetColumnWidth(0, kRowNumberWidth);
    grid.SetItemText(0, 1, QStringLiteral("Process / figure"));
    grid.SetItemText(0, 2, QStringLiteral("Value"));
    grid.SetItemText(0, 3, QStringLiteral("Unit"));
    for (int col = 1; col < 4; ++col)
        grid.SetItemFormat(0, col, left);
    int row = 1;
    int widest = grid.fontMetrics().horizontalAdvance(QStringLiteral("Process / figure")) + 12;
    for (const auto& [process, figures] : blocks) {
        m_processRows.push_back(row);
        grid.SetItemText(row, 0, QString::number(process->number));
        const QString title = ProcessTitle(*process);
        grid.SetItemText(row, 1, title);
        widest = std::max(widest, grid.fontMetrics().horizontalAdvance(title) + 16);
        grid.SetItemFormat(row, 1, left);
        ++row;
        for (const FigureRow& f : figures) {
            grid.SetItemText(row, 1, QStringLiteral("    ") + f[0]);
            grid.SetItemFormat(row, 1, left);
            grid.SetItemText(row, 2, f[1]);
            grid.SetItemText(row, 3, f[2]);
            grid.SetItemFormat(row, 3, left);
            widest = std::max(widest, grid.fontMetrics().horizontalAdvance(f[0]) + 40);
            ++row;
        }
    }
    grid.SetColumnWidth(1, std::min(std::max(widest, 260), 900));
    grid.SetColumnWidth(2, 110);
    grid.SetColumnWidth(3, 80);
}

int CTavrelOutputView::ProcessRow(int number) const {
    if (number < 1 || number > static_cast<int>(m_processRows.size()))
        return 0;
    return m_processRows[static_cast<std::size_t>(number - 1)];
}

int CTavrelOutputView::ProcessAtRow(int row) const {
    int number = 0;
    for (std::size_t i = 0; i < m_processRows.size(); ++i)
        if (m_processRows[i] <= row)
            number = static_cast<int>(i) + 1;
    return number;
}

void CTavrelOutputView::OnActivateView(bool activate, CView*, CView*) {
    if (activate) {
        m_caption.SetBackColor(GetSysColor(COLOR_HIGHLIGHT));
        m_caption.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        m_caption.SetBackColor(GetSysColor(COLOR_BTNFACE));
        m_caption.SetTextColor(kInactiveCaptionText);
    }
    m_caption.update();
    m_closeButton.update();
}

CGridCtrlEx& CTavrelOutputView::GetActiveGrid() {
    if (m_tabs.GetCurTab() == kProcessesTab)
        return m_gridProcesses;
    const bool english = m_tabs.GetCurTab() == 1;
    CGridCtrlEx& grid = english ? m_gridEnglish : m_gridSI;
    FillPending(grid, PendingOf(grid), english, 1, grid.GetRowCount() - 1);
    return grid;
}

QString CTavrelOutputView::PrintSubject() const {
    const int tab = m_tabs.GetCurTab();
    return tab == kProcessesTab ? QStringLiteral("Processes")
           : tab == 1           ? QStringLiteral("English Unit results")
                                : QStringLiteral("SI Unit results");
}

void CTavrelOutputView::OnClosePane() {
    auto* splitter = qobject_cast<CSplWnd*>(parentWidget());
    if (splitter != nullptr && splitter->m_nHiddenRow == -1) {
        splitter->HideRow(1);
    }
}

void CTavrelOutputView::OnSetFocus() {
    if (CDocument* doc = GetDocument()) {
        doc->UpdateAllViews(nullptr, HINT_CLEAR_SELECTION);
    }
}

namespace {
// The user moved into the pane (click, Tab, a key). Focus that merely comes back after a menu, a
// dialog or another window leaves the selection alone, so that Edit > Copy still finds it.
bool MovedIntoPane(const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}
} // namespace

void CTavrelOutputView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (MovedIntoPane(event)) {
        OnSetFocus();
    }
}

bool CTavrelOutputView::eventFilter(QObject* watched, QEvent* event) {
    // Pointers compared, never called: events still arrive while a grid is being destroyed.
    const bool english = watched == &m_gridEnglish || watched == m_viewportEnglish;
    const bool si = watched == &m_gridSI || watched == m_viewportSI;
    if ((english || si) && (event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress)) {
        (english ? m_userScrolledEnglish : m_userScrolledSI).start();
    }
    if (event->type() == QEvent::FocusIn &&
        (watched == &m_gridSI || watched == &m_gridEnglish || watched == &m_gridProcesses) &&
        MovedIntoPane(static_cast<QFocusEvent*>(event))) {
        OnSetFocus();
    }
    // The Delete key removes the selected rows' points (an English cell being edited has its own
    // editor with the focus, which keeps the key).
    if (event->type() == QEvent::KeyPress && (watched == &m_gridSI || watched == &m_gridEnglish)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            OnDeletePoints();
            return true;
        }
    }
    // A row's tooltip tells the inputs that made its point.
    if (event->type() == QEvent::ToolTip && (watched == m_viewportSI || watched == m_viewportEnglish)) {
        CGridCtrlEx& grid = watched == m_viewportEnglish ? m_gridEnglish : m_gridSI;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = grid.indexAt(help->pos());
        const QString tip =
            index.isValid() ? PointToolTip(watched == m_viewportEnglish, index.row() + 1) : QString();
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, grid.viewport());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Only the selected rows need their texts for the clipboard.
void CTavrelOutputView::OnEditCopy() {
    CopySelection(false);
}

void CTavrelOutputView::OnEditCopyWithHeaders() {
    CopySelection(true);
}

void CTavrelOutputView::CopySelection(bool headers) {
    if (m_tabs.GetCurTab() == kProcessesTab) {
        if (!m_gridProcesses.selectionModel()->selection().isEmpty()) {
            QApplication::clipboard()->setText(m_gridProcesses.CopyTextFromGrid(headers));
        }
        return;
    }
    const bool english = m_tabs.GetCurTab() == 1;
    CGridCtrlEx& grid = english ? m_gridEnglish : m_gridSI;
    const int fixed = grid.GetFixedRowCount();
    for (const QItemSelectionRange& range : grid.selectionModel()->selection()) {
        FillPending(grid, PendingOf(grid), english, range.top() + fixed, range.bottom() + fixed);
    }
    if (!grid.selectionModel()->selection().isEmpty()) {
        QApplication::clipboard()->setText(grid.CopyTextFromGrid(headers));
    }
}

void CTavrelOutputView::OnUpdateEditCopy(CCmdUI* cmdUI) {
    const int tab = m_tabs.GetCurTab();
    const CGridCtrlEx& grid = tab == kProcessesTab ? m_gridProcesses : tab == 1 ? m_gridEnglish : m_gridSI;
    cmdUI->Enable(grid.GetSelectedCount() > 0);
}

void CTavrelOutputView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    m_caption.setGeometry(0, 0, cx, kCaptionHeight);
    m_closeButton.setGeometry(cx - 18, 2, 16, 15);
    m_tabs.setGeometry(1, kCaptionHeight, cx, cy - kCaptionHeight);
    m_caption.update();
    m_closeButton.update();
    m_tabs.update();
}
