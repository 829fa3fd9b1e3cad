// The input view: a property view with one page, the main input page. It resets the page when a
// new document starts, keeps the page's table as wide as the view and clears grid selections
// when it takes the focus.
#pragma once

#include "platform/CViewPrinting.h"
#include "platform/core/CCmdTarget.h"
#include "ui/CPageMainProperties.h"
#include "ui/CPropertyView.h"

#include <QIcon>
#include <QList>

class CTavrelView : public CPropertyView, public CCmdTarget, public CPrintableView {
    Q_OBJECT
public:
    explicit CTavrelView(QWidget* parent = nullptr);
    ~CTavrelView() override;

    /// A new document: the page as at start, and page 0 active.
    void ResetInput();

    CPageMainProperties& MainPage() { return m_pageMain; }
    const QList<QIcon>& TabImages() const { return m_tabImages; }

    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;
    void OnDocumentNew() override { ResetInput(); }

    /// Printing and copying work on the input page's property table.
    CGridCtrl* GetPrintGrid() override { return m_pageMain.ResultGrid(); }
    QString PrintSubject() const override { return QStringLiteral("Property Table"); }
    void OnEditCopy() { CopyGridSelection(); }
    void OnUpdateEditCopy(CCmdUI* cmdUI) { UpdateCopyCommand(cmdUI); }

protected:
    void OnViewFocused() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QIcon> m_tabImages; ///< bitmap 133 cut into 16-pixel images, cyan transparent
    CPageMainProperties m_pageMain;
};
