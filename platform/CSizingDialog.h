// Dialogs built from templates. CDialog is a modal dialog (the About box); CSizingDialog is a
// child page whose controls follow its size as the page declares, with a size grip in the
// lower right corner and the template's size as its minimum.
#pragma once

#include "platform/DialogTemplate.h"

#include <QDialog>
#include <QWidget>
#include <vector>

class QKeyEvent;

/// A modal dialog made from a template. Buttons IDOK and IDCANCEL end it with their identifier.
class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(int templateId, QWidget* parent = nullptr);

    /// Builds the controls (once), calls OnInitDialog, runs modally; returns IDOK or IDCANCEL.
    int DoModal();
    /// Builds the controls and calls OnInitDialog without showing (tests, or before show()).
    bool Create();

    QWidget* GetDlgItem(int id) const { return m_controls.GetDlgItem(id); }
    const CDialogControls& Controls() const { return m_controls; }

protected:
    /// After the controls exist. Return value kept for the framework's sake.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { done(1); }
    virtual void OnCancel() { done(2); }
    /// Makes the widget of a template item of a class of the program (see ControlFactory).
    virtual QWidget* CreateControl(const res::DialogItem&, QWidget*) { return nullptr; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_templateId;
    bool m_created = false;
    CDialogControls m_controls;
};

/// A modeless child dialog page that resizes its controls by declared anchors.
class CSizingDialog : public QWidget {
    Q_OBJECT
public:
    explicit CSizingDialog(int templateId, QWidget* parent = nullptr);

    /// Builds the controls from the template as children of this widget (reparented to `parent`
    /// when given), records the minimum size, then calls OnInitDialog. False when the template
    /// is unknown or the page exists already.
    bool Create(QWidget* parent = nullptr);
    bool IsCreated() const { return m_created; }

    QWidget* GetDlgItem(int id) const { return m_controls.GetDlgItem(id); }
    template <class T>
    T* GetDlgItemAs(int id) const {
        return m_controls.GetDlgItemAs<T>(id);
    }
    const CDialogControls& Controls() const { return m_controls; }
    /// The template's caption.
    QString GetWindowText() const { return windowTitle(); }

    /// The size the page was created with (the template size in pixels): its minimum size.
    QSize GetMinSize() const { return m_sizeMin; }

    /// Declares how control `id` follows the page's growth: the percentage of the growth in x
    /// that moves its left and right edges, and in y its top and bottom edges. (0,0,0,0) keeps
    /// it in place; (0,0,100,100) stretches it with the page; (100,0,100,0) moves it with the
    /// right edge. Controls not declared stay in place.
    void AddSzControl(int id, int leftPercent, int topPercent, int rightPercent, int bottomPercent);
    /// Shows or hides the size grip (shown by default).
    void ShowSizeGrip(bool show);

    /// Key pre-translation for every key press and release in the page or its controls, before
    /// the focused control sees it. Return true to consume the event. Base: Enter presses the
    /// default button (OnOK without one), Escape calls OnCancel; everything else passes.
    virtual bool PreTranslateKey(QKeyEvent* event);

protected:
    /// After the controls exist. Return value kept for the framework's sake.
    virtual bool OnInitDialog() { return true; }
    /// Enter without a default button. Base: nothing (a page never closes itself).
    virtual void OnOK() {}
    /// Escape. Base: nothing.
    virtual void OnCancel() {}
    /// Makes the widget of a template item of a class of the program (see ControlFactory).
    virtual QWidget* CreateControl(const res::DialogItem&, QWidget*) { return nullptr; }

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchor {
        QWidget* control;
        QRect origin; // geometry at the minimum size
        int left, top, right, bottom;
    };
    void ApplyAnchors();
    void PlaceSizeGrip();

    int m_templateId;
    bool m_created = false;
    CDialogControls m_controls;
    QSize m_sizeMin;
    std::vector<Anchor> m_anchors;
    QWidget* m_grip = nullptr; // painted size grip
};
