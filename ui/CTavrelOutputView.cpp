#include "ui/CTavrelOutputView.h"

#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/MessageBox.h"
#include "platform/Win32Types.h"
#include "res/Images.h"
#include "res/resource.h"
#include "ui/CSplWnd.h"
#include "ui/CellText.h"
#include "ui/PropertyDisplayTexts.h"

#include <QApplication>
#include <QFocusEvent>

#include <new>

namespace {
constexpr unsigned kRowNumberFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kRowNumberWidth = 30; // pixels
const QColor kInactiveCaptionText(0, 0, 200);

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
    for (CGridCtrlEx* grid : {&m_gridSI, &m_gridEnglish}) {
        grid->setFrameShape(QFrame::Box);
        grid->setFrameShadow(QFrame::Plain);
        grid->setFont(QApplication::font());
        connect(grid, &CGridCtrl::focusGained, this, [this] { OnSetFocus(); });
    }
    m_tabs.AddTab(&m_gridSI, QStringLiteral("SI Unit results"));
    m_tabs.AddTab(&m_gridEnglish, QStringLiteral("English Unit results"));
    m_gridSI.SetTrackFocusCell(false);
    m_gridEnglish.SetTrackFocusCell(false);

    OnCommand(ID_EDIT_COPY, &CTavrelOutputView::OnEditCopy);
    OnUpdateCommand(ID_EDIT_COPY, &CTavrelOutputView::OnUpdateEditCopy);

    setFocusPolicy(Qt::StrongFocus);
    InitGrids();
    if (doc != nullptr) {
        doc->AddView(this);
    }
    ReloadPoints();
}

CTavrelOutputView::~CTavrelOutputView() {
    if (GetDocument() != nullptr) {
        GetDocument()->RemoveView(this);
    }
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
    GV_ITEM item;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.col = 0;
    item.nFormat = kRowNumberFormat;
    for (int row = firstRow; row <= lastRow; ++row) {
        item.row = row;
        item.strText = QString::number(row);
        grid.SetItem(item);
    }
}

void CTavrelOutputView::InitGrid(CGridCtrlEx& grid, bool english) {
    // The SI table is read-only; the English table can be edited in place (only on screen).
    grid.SetEditable(english);
    grid.EnableDragAndDrop(english);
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
    NumberRows(grid, 1, grid.GetRowCount() - 1);
    grid.SetColumnWidth(0, kRowNumberWidth);
    for (int col = 1; col < kColumns; ++col) {
        grid.SetItemText(0, col, HeaderText(col, english));
    }
}

void CTavrelOutputView::InitGrids() {
    InitGrid(m_gridSI, false);
    InitGrid(m_gridEnglish, true);
}

void CTavrelOutputView::ResetGrids() {
    m_siRowCount = 0;
    m_englishRowCount = 0;
    m_gridSI.DeleteAllItems();
    m_gridEnglish.DeleteAllItems();
    InitGrids();
}

void CTavrelOutputView::SetResultCell(CGridCtrlEx& grid, int row, int col, double value) {
    grid.SetItemText(row, col, CellText(value));
}

void CTavrelOutputView::AppendRow(CGridCtrlEx& grid, int& count, const MoistAirProperties& record,
                                  bool english) {
    const int n = count;
    if (grid.GetRowCount() <= n + 1) {
        const int oldRows = grid.GetRowCount();
        try {
            grid.SetRowCount(n + 1 + kGrowRows);
        } catch (const std::bad_alloc&) {
            AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC);
            return;
        }
        NumberRows(grid, oldRows, grid.GetRowCount() - 1);
    }
    count = n + 1;
    for (int col = 1; col < kColumns; ++col) {
        const int index = kMainPropertyIndices[static_cast<std::size_t>(col - 1)];
        const double value = english ? record[index] : DisplayValueSI(index, record[index]);
        SetResultCell(grid, n + 1, col, value);
    }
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
    // The tables end up exactly as after appending the points one by one; growing them to their
    // final size at once spares a large file a hundred thousand small growths.
    auto reload = [this, doc](CGridCtrlEx& grid, int& count, const CPointList& points, bool english) {
        const int finalRows = RowsForPoints(count + static_cast<int>(points.GetCount()));
        if (finalRows > grid.GetRowCount()) {
            const int oldRows = grid.GetRowCount();
            try {
                grid.SetRowCount(finalRows);
            } catch (const std::bad_alloc&) {
                AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC);
                return;
            }
            NumberRows(grid, oldRows, finalRows - 1);
        }
        grid.SetRedraw(false);
        for (const CMoistAirPropObject* point : points) {
            doc->m_currentPoint = point->m_properties;
            AppendRow(grid, count, doc->m_currentPoint, english);
        }
        grid.SetRedraw(true);
    };
    reload(m_gridSI, m_siRowCount, doc->m_siPoints, false);
    reload(m_gridEnglish, m_englishRowCount, doc->m_englishPoints, true);
}

void CTavrelOutputView::OnUpdate(CView*, long hint, CObject*) {
    switch (hint) {
    case HINT_SI_POINT_ADDED:
        AppendSIRow();
        m_tabs.SetCurTab(0);
        break;
    case HINT_ENGLISH_POINT_ADDED:
        AppendEnglishRow();
        m_tabs.SetCurTab(1);
        break;
    case HINT_CLEAR_SELECTION:
        m_gridSI.SetSelectedRange(-1, -1, -1, -1, false, true);
        m_gridEnglish.SetSelectedRange(-1, -1, -1, -1, false, true);
        break;
    default:
        break;
    }
    update();
}

void CTavrelOutputView::OnDocumentNew() {
    ResetGrids();
}

void CTavrelOutputView::OnDocumentOpened() {
    ResetGrids();
    ReloadPoints();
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
    return m_tabs.GetCurTab() == 1 ? m_gridEnglish : m_gridSI;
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

void CTavrelOutputView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    OnSetFocus();
}

void CTavrelOutputView::OnEditCopy() {
    GetActiveGrid().OnEditCopy();
}

void CTavrelOutputView::OnUpdateEditCopy(CCmdUI* cmdUI) {
    cmdUI->Enable(GetActiveGrid().GetSelectedCount() > 0);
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
