/*
 * Joins a document and its input view in one main window. The constructor registers the view and
 * the title callback before it starts a new document, so both are in place by then. The destructor
 * removes them again, because the document is only referenced and can outlive the window.
 */
#include "CFirstMainWindow.h"

#include "doc/CTavrelDoc.h"
#include "platform/CCommandBinder.h"
#include "res/Images.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui/CTavrelView.h"

CFirstMainWindow::CFirstMainWindow(CTavrelDoc& doc, QWidget* parent) : QMainWindow(parent), m_doc(doc) {
    setWindowIcon(res::LoadIcon(IDI_APPICON));
    m_view = new CTavrelView(this);
    setCentralWidget(m_view);
    // Commands go to the input view first, then to the document.
    m_commands = new CCommandBinder(
        [this]() -> std::vector<CCmdTarget*> {
            return {m_view, dynamic_cast<CCmdTarget*>(static_cast<CDocument*>(&m_doc))};
        },
        this);
    m_doc.AddView(m_view);
    m_doc.onStateChanged = [this] { UpdateTitle(); };
    m_doc.NewDocument();
    m_view->OnInitialUpdate();
    UpdateTitle();
    resize(1100, 760);
    m_view->setFocus(Qt::OtherFocusReason);
}

CFirstMainWindow::~CFirstMainWindow() {
    // The callback captures this; left set, a later state change would call into a destroyed
    // window.
    m_doc.onStateChanged = nullptr;
    m_doc.RemoveView(m_view);
}

void CFirstMainWindow::UpdateTitle() {
    QString title = QString::fromStdString(m_doc.GetTitle());
    if (title.isEmpty())
        title = LoadString(AFX_IDS_UNTITLED);
    setWindowTitle(title + QStringLiteral(" - ") + LoadString(AFX_IDS_APP_TITLE));
}
