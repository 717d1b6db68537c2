/*
 * Measures the frame around a window as its outer size minus its client size.
 */
#include "FrameExtra.h"

#include <QWidget>

QSize FrameExtraLogical(const QWidget* w)
{
    // Each dimension sums both opposite sides, so 4-pixel side borders give a width of 8.
    return w->frameGeometry().size() - w->size();
}
