/*
 * Builds dialogs from numbered templates, either as a modal window (CDialog) or as an embedded
 * page (CSizingDialog). In both, Create looks up the template, has CDialogControls make the
 * widgets and finishes with OnInitDialog, so code that needs a control must run after it. The page
 * also keeps a list of anchors, filled by AddSzControl and applied again on each resize relative
 * to the template's size. Its keys go through an event filter on the controls to PreTranslateKey,
 * while the modal dialog handles Enter and Escape in keyPressEvent.
 */
#include "platform/CSizingDialog.h"

#include "res/ResourceData.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace {

/// The size grip of a resizable page: three diagonal ridges in the lower right corner.
class PaintedSizeGrip : public QWidget {
public:
    explicit PaintedSizeGrip(QWidget* parent) : QWidget(parent) {
        setFixedSize(13, 13);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor shadow = palette().color(QPalette::Dark);
        const int w = width();
        const int h = height();
        // Offsets 3, 7 and 11 give the three ridges. In the 13-pixel square, offset 3 draws dark
        // lines from (10,12) to (12,10) and from (11,12) to (12,11), edged by a light one from
        // (9,12) to (12,9).
        for (int offset = 3; offset <= 11; offset += 4) {
            painter.setPen(shadow);
            painter.drawLine(w - offset, h - 1, w - 1, h - offset);
            painter.drawLine(w - offset + 1, h - 1, w - 1, h - offset + 1);
            painter.setPen(light);
            painter.drawLine(w - offset - 1, h - 1, w - 1, h - offset - 1);
        }
    }
};

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void ClickIfEnabled(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isEnabled()) {
        button->click();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CDialog

CDialog::CDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {}

// Not done in the constructor, because the virtual CreateControl and OnInitDialog would not reach
// a derived class from there. A repeated call returns true without building again, so Create may
// precede DoModal.
bool CDialog::Create() {
    if (m_created) {
        return true;
    }
    const res::DialogTemplate* dialog = res::FindDialogTemplate(m_templateId);
    if (!dialog) {
        return false;
    }
    m_controls.Build(*dialog, this, [this](const res::DialogItem& item, QWidget* parent) {
        return CreateControl(item, parent);
    });
    setFixedSize(m_controls.TemplateSize());
    for (QWidget* control : m_controls.Controls()) {
        const res::DialogItem* item = m_controls.ItemOf(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!item || !button) {
            continue;
        }
        if (item->id == IDOK) {
            connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
        } else if (item->id == IDCANCEL) {
            connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
        }
    }
    m_created = true;
    OnInitDialog();
    return true;
}

int CDialog::DoModal() {
    if (!Create()) {
        return -1;
    }
    return exec();
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    // Taken before QDialog sees it: the base class would reject the dialog with result 0 instead
    // of the 2 from OnCancel.
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    if (IsEnterKey(event)) {
        // A focused push button wins over the default button. If the one chosen is disabled, the
        // key is swallowed and OnOK does not run.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            ClickIfEnabled(focused);
        } else if (m_controls.DefaultButton()) {
            ClickIfEnabled(m_controls.DefaultButton());
        } else {
            OnOK();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// CSizingDialog

CSizingDialog::CSizingDialog(int templateId, QWidget* parent) : QWidget(parent), m_templateId(templateId) {}

// Unlike CDialog::Create, a second call returns false. Both refusals come before the reparenting
// and leave the page as it was. Qt hides a page that moves to a new parent, so it has to be shown
// afterwards.
bool CSizingDialog::Create(QWidget* parent) {
    if (m_created) {
        return false;
    }
    const res::DialogTemplate* dialog = res::FindDialogTemplate(m_templateId);
    if (!dialog) {
        return false;
    }
    if (parent) {
        setParent(parent);
    }
    m_controls.Build(*dialog, this, [this](const res::DialogItem& item, QWidget* host) {
        return CreateControl(item, host);
    });
    m_sizeMin = m_controls.TemplateSize();
    resize(m_sizeMin);
    for (QWidget* control : m_controls.Controls()) {
        // Inner widgets of a composite control can hold the focus themselves, so they are filtered
        // too. Only those existing now are covered; one added later needs its own filter.
        control->installEventFilter(this);
        for (QWidget* inner : control->findChildren<QWidget*>()) {
            inner->installEventFilter(this);
        }
    }
    m_grip = new PaintedSizeGrip(this);
    PlaceSizeGrip();
    m_created = true;
    OnInitDialog();
    return true;
}

void CSizingDialog::AddSzControl(int id, int leftPercent, int topPercent, int rightPercent,
                                 int bottomPercent) {
    QWidget* control = GetDlgItem(id);
    if (!control) {
        return;
    }
    // Record the geometry the control has at the minimum size.
    const int dx = std::max(0, width() - m_sizeMin.width());
    const int dy = std::max(0, height() - m_sizeMin.height());
    QRect origin = control->geometry();
    // The present geometry counts as already grown, so the growth is taken off. On a page 100
    // pixels wider than the minimum, a right edge at 180 with rightPercent 50 is stored as 130;
    // ApplyAnchors adds the 50 back and the control does not move.
    origin.setLeft(origin.left() - dx * leftPercent / 100);
    origin.setRight(origin.right() - dx * rightPercent / 100);
    origin.setTop(origin.top() - dy * topPercent / 100);
    origin.setBottom(origin.bottom() - dy * bottomPercent / 100);
    std::erase_if(m_anchors, [control](const Anchor& anchor) { return anchor.control == control; });
    m_anchors.push_back({control, origin, leftPercent, topPercent, rightPercent, bottomPercent});
    ApplyAnchors();
}

void CSizingDialog::ShowSizeGrip(bool show) {
    if (m_grip) {
        m_grip->setVisible(show);
    }
}

void CSizingDialog::ApplyAnchors() {
    // Below the minimum size the controls keep their places (the host scrolls instead).
    const int dx = std::max(0, width() - m_sizeMin.width());
    const int dy = std::max(0, height() - m_sizeMin.height());
    for (const Anchor& anchor : m_anchors) {
        // Starting from the stored geometry keeps rounding from adding up over many resizes. Each
        // setter moves one edge only: with dx 50 and 100 percent for left and right, edges 10 and
        // 59 become 60 and 109.
        QRect rect = anchor.origin;
        rect.setLeft(rect.left() + dx * anchor.left / 100);
        rect.setRight(rect.right() + dx * anchor.right / 100);
        rect.setTop(rect.top() + dy * anchor.top / 100);
        rect.setBottom(rect.bottom() + dy * anchor.bottom / 100);
        anchor.control->setGeometry(rect);
    }
}

void CSizingDialog::PlaceSizeGrip() {
    if (m_grip) {
        m_grip->move(width() - m_grip->width(), height() - m_grip->height());
        m_grip->raise();
    }
}

void CSizingDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyAnchors();
    PlaceSizeGrip();
}

bool CSizingDialog::PreTranslateKey(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnCancel();
        return true;
    }
    // Only Ctrl and Alt are excluded, since Enter on the keypad carries a modifier of its own. A
    // disabled focused button gives way to the default button, and a disabled default button to
    // OnOK. The key is consumed in each case, so a control that needs Enter itself requires an
    // override.
    if (IsEnterKey(event) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Enter presses the focused push button, else the default button, as in a dialog.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
        } else if (QWidget* button = m_controls.DefaultButton(); button && button->isEnabled()) {
            ClickIfEnabled(button);
        } else {
            OnOK();
        }
        return true;
    }
    return false;
}

// Keys that reach the page itself (no control has the focus, or the focused control ignored
// them: then the filter has seen them already).
void CSizingDialog::keyPressEvent(QKeyEvent* event) {
    const QWidget* focused = focusWidget();
    if ((!focused || focused == this) && PreTranslateKey(event)) {
        return;
    }
    QWidget::keyPressEvent(event);
}

void CSizingDialog::keyReleaseEvent(QKeyEvent* event) {
    const QWidget* focused = focusWidget();
    if ((!focused || focused == this) && PreTranslateKey(event)) {
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool CSizingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Returning true keeps the key from the watched widget. A key that an inner widget ignores
        // travels on to its parent control, whose filter runs too, so an override can get the same
        // event more than once.
        if (PreTranslateKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
