/*
 * Shows a stack of windows with a tab bar and one shared horizontal scroll bar beneath it. A tab
 * change raises the window at the same index in m_windows, then SyncScrollBar copies that window's
 * own hidden scroll bar into the shared one. Moving the shared bar writes the value back to the
 * window on top. m_syncing keeps these two directions from feeding each other.
 */
#include "platform/CWorkTab.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

CWorkTab::CWorkTab(QWidget* parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_tabs(new QTabBar(this)),
      m_scroll(new QScrollBar(Qt::Horizontal, this)) {
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFocusPolicy(Qt::NoFocus);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(2);
    bottom->addWidget(m_tabs, 0, Qt::AlignTop);
    bottom->addWidget(m_scroll, 1, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addLayout(bottom);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports index -1 when no tab is current, so the index is checked before it is
        // used on the vector.
        if (index >= 0 && index < int(m_windows.size())) {
            m_stack->setCurrentWidget(m_windows[std::size_t(index)]);
        }
        SyncScrollBar();
        emit currentChanged(index);
    });
    // The tab's scroll bar drives the current window's horizontal scrolling.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        // setRange in SyncScrollBar can clamp the old value and emit valueChanged. With the shared
        // bar at 300 and a new maximum of 100, the window would be scrolled to 100 without this
        // return.
        if (m_syncing) {
            return;
        }
        if (QAbstractScrollArea* area = CurrentArea()) {
            area->horizontalScrollBar()->setValue(value);
        }
    });
}

CWorkTab::~CWorkTab() {
    // The windows outlive this part of the object while QWidget deletes its children: stop
    // listening to them first.
    m_tabs->disconnect(this);
    // Entries are not removed from m_windows, so an added window has to stay alive until this loop
    // has run.
    for (QWidget* window : m_windows) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) {
            area->horizontalScrollBar()->disconnect(this);
        }
    }
}

int CWorkTab::AddTab(QWidget* window, const QString& title, int image) {
    (void)image; // the tabs show no images
    // The window must be in m_windows and in the stack before addTab runs: the first tab of an
    // empty QTabBar becomes current at once, and the currentChanged handler then looks it up.
    m_windows.push_back(window);
    m_stack->addWidget(window);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QScrollBar* own = area->horizontalScrollBar();
        connect(own, &QScrollBar::rangeChanged, this, [this, window] {
            // A window behind another tab can still change its range, for example when its content
            // grows, and must not disturb the shared bar.
            if (window == m_stack->currentWidget()) {
                SyncScrollBar();
            }
        });
        connect(own, &QScrollBar::valueChanged, this, [this, window] {
            if (window == m_stack->currentWidget()) {
                SyncScrollBar();
            }
        });
    }
    const int index = m_tabs->addTab(title);
    SyncScrollBar();
    return index;
}

int CWorkTab::GetCount() const {
    return m_tabs->count();
}

void CWorkTab::SetCurTab(int index) {
    if (index >= 0 && index < m_tabs->count()) {
        m_tabs->setCurrentIndex(index);
    }
}

int CWorkTab::GetCurtab() const {
    return m_tabs->currentIndex();
}

QString CWorkTab::GetTabTitle(int index) const {
    return m_tabs->tabText(index);
}

QAbstractScrollArea* CWorkTab::CurrentArea() const {
    return qobject_cast<QAbstractScrollArea*>(m_stack->currentWidget());
}

void CWorkTab::SyncScrollBar() {
    m_syncing = true;
    if (QAbstractScrollArea* area = CurrentArea()) {
        const QScrollBar* own = area->horizontalScrollBar();
        // The range goes before the value because QScrollBar clamps: under an old range of 0 to
        // 100, a value of 250 would be stored as 100.
        m_scroll->setRange(own->minimum(), own->maximum());
        m_scroll->setPageStep(own->pageStep());
        m_scroll->setSingleStep(own->singleStep());
        m_scroll->setValue(own->value());
        // When the content fits, minimum equals maximum and the bar stays in place but greyed.
        m_scroll->setEnabled(own->maximum() > own->minimum());
    } else {
        m_scroll->setRange(0, 0);
        m_scroll->setEnabled(false);
    }
    m_syncing = false;
}
