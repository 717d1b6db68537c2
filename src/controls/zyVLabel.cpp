// TzyVLabel: the rotated caption.
#include "zyVLabel.h"

#include "zyColors.h"
#include "zyReadable.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

// The caption's fill and text colours start from the button-face and window-text colours.
TzyVLabel::TzyVLabel(QWidget* parent)
    : QWidget(parent)
    , m_color(zyColor::clBtnFace())
    , m_fontColor(zyColor::clWindowText())
{
}

void TzyVLabel::setCaption(const QString& text)
{
    m_caption = text;
    // The size is fitted before the repaint because, with auto-size on, it depends on the
    // caption's width.
    applyAutoSize();
    update();
}

void TzyVLabel::setAutoSize(bool v)
{
    m_autoSize = v;
    applyAutoSize();
    update();
}

void TzyVLabel::setTransparent(bool v)
{
    m_transparent = v;
    // Without the fill, this attribute lets what lies behind the label show through.
    setAttribute(Qt::WA_TranslucentBackground, v);
    update();
}

int TzyVLabel::TextHeight() const { return QFontMetrics(font()).height(); }
int TzyVLabel::TextWidth() const { return QFontMetrics(font()).horizontalAdvance(m_caption); }

void TzyVLabel::applyAutoSize()
{
    if (!m_autoSize)
        return;
    // The sides are swapped because the text is rotated: a caption 60 pixels wide in a font 15
    // pixels high wants a widget 15 wide and 60 high.
    const QSize want(TextHeight(), TextWidth());
    if (size() != want)
        resize(want);
}

void TzyVLabel::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A new font changes both the text's width and its height, so the size is fitted again.
    if (e->type() == QEvent::FontChange)
        applyAutoSize();
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange)
        update();
}

void TzyVLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), m_color);
    DoDrawText(p, rect());
}

void TzyVLabel::DoDrawText(QPainter& p, const QRect& r)
{
    p.setFont(font());
    if (isEnabled()) {
        DrawRotated(p, r, m_caption, m_fontColor);
        return;
    }
    // Engraved on a light desktop; a dark one's light and shadow are too
    // close to its ground, so the caption greys as other disabled text does.
    if (!zyReadable::IsLightPalette(palette())) {
        DrawRotated(p, r, m_caption, palette().color(QPalette::Disabled, QPalette::WindowText));
        return;
    }
    // The highlight copy is shifted up one pixel and the shadow copy, drawn over it, left one
    // pixel.
    DrawRotated(p, r.translated(0, -1), m_caption, zyColor::clBtnHighlight());
    DrawRotated(p, r.translated(-1, 0), m_caption, zyColor::clBtnShadow());
}

void TzyVLabel::CalcTextPos(QRect& r, const QString& text)
{
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text), h = fm.height();
    // The origin is moved down by the text's width because the text runs upwards from it. Example:
    // with a height of 100 and a width of 60, centring adds 20 more, so the text spans 20 to 80.
    r.moveTop(r.top() + w);
    if (m_autoSize) {
        // With auto-size on, the widget's height equals the text's width, so the origin already
        // sits on the bottom edge.
        applyAutoSize();
        Q_UNUSED(h);
        return;
    }
    if (m_alignment == taCenter)
        r.moveTop(r.top() + (height() - w) / 2);
    else if (m_alignment == taLeftJustify)
        r.moveTop(r.top() + height() - w);
}

// The text runs upwards from the origin; its top edge faces right.
void TzyVLabel::DrawRotated(QPainter& p, const QRect& r, const QString& text, const QColor& color)
{
    QRect at = r;
    CalcTextPos(at, text);
    p.save();
    p.setPen(color);
    p.translate(at.left(), at.top());
    p.rotate(-90);
    // The baseline sits one ascent from the origin, so the glyphs fill a strip one text height
    // wide beside it, which is exactly the auto-sized width.
    p.drawText(QPoint(0, QFontMetrics(font()).ascent()), text);
    p.restore();
}
