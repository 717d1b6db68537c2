#include "PageScroll.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>

PageScroll::PageScroll(QWidget* page)
    : QScrollArea(page)
{
    setObjectName(QStringLiteral("PageScroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Tab walks the page's controls, never the scrolling itself: the page
    // follows the focus (below).
    setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PageBody"));
    setWidget(body);
    // The page's own ground shows through, as it did without the scrolling.
    body->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The control given the focus, by Tab, Enter to the next edit or a
    // configuration error's place, is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !widget() || !widget()->isAncestorOf(now))
            return;
        // The whole control with a little room round it, not only its text
        // cursor (which is all the scroll area's own look shows of an edit).
        const QRect r(now->mapTo(widget(), QPoint(0, 0)), now->size());
        ensureVisible(r.center().x(), r.center().y(), std::min(r.width() / 2, viewport()->width() / 2),
                      r.height() / 2 + 4);
    });
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(this);
}

bool PageScroll::IsOwnPart(const QWidget* w) const
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == widget())
            return false;
        if (p == this)
            return true;
    }
    return false;
}

QSize PageScroll::minimumSizeHint() const
{
    const QWidget* body = widget();
    if (!body)
        return QScrollArea::minimumSizeHint();
    // The width the contents need; the height they have with every gap at
    // its natural size.
    QSize need = body->minimumSizeHint();
    need.setHeight(std::max(need.height(), body->sizeHint().height()));
    const int frame = 2 * frameWidth();
    return need + QSize(frame, frame);
}

QSize PageScroll::sizeHint() const
{
    const QWidget* body = widget();
    const int frame = 2 * frameWidth();
    return body ? body->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
}
