#pragma once
// A page's contents that scroll once the form is lower than they need: on a
// small screen the form's minimum is lowered to the work area, and a page
// squeezed below its layout's minimum would crush its edits. The page asks
// for its contents' natural height (their gaps at the designed size) as its
// minimum, so the form's size is as it was; below it, the gaps the contents
// let give way shrink first, and then the page scrolls.
#include <QScrollArea>

class PageScroll : public QScrollArea {
    Q_OBJECT
public:
    // Fills `page`, which it lays out; the contents go on Body().
    explicit PageScroll(QWidget* page);

    QWidget* Body() const { return widget(); }
    // Parts of the scrolling itself (this, its viewport, its bars), which a
    // page that enables or disables its controls one by one leaves alone.
    bool IsOwnPart(const QWidget* w) const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};
