#pragma once
// A dark desktop for the tests and the galleries: the colours a dark theme
// gives Fusion (light text on dark grey, a blue highlight and link); and
// Fusion's light palette to compare with.
// ZOL_GALLERY_PALETTE=dark in the environment puts it on for a gallery.
#include <QApplication>
#include <QColor>
#include <QPalette>

namespace DarkPalette {

inline QPalette Make()
{
    const QColor window(0x35, 0x35, 0x35), base(0x24, 0x24, 0x24), text(0xF0, 0xF0, 0xF0);
    const QColor dim(0x80, 0x80, 0x80), blue(0x2A, 0x82, 0xDA);
    QPalette p(window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, dim);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xFF, 0x50, 0x50));
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Link, blue);
    p.setColor(QPalette::LinkVisited, QColor(0xA0, 0x70, 0xE0));
    p.setColor(QPalette::Highlight, blue);
    p.setColor(QPalette::HighlightedText, Qt::black);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, r, dim);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
    return p;
}

// Fusion's light palette, for where the style's own is a theme's.
inline QPalette Light()
{
    const QColor window(0xEF, 0xEF, 0xEF);
    QPalette p(Qt::black, window, Qt::white, QColor(0xA0, 0xA0, 0xA0), QColor(0xA0, 0xA0, 0xA0), Qt::black,
               Qt::white, Qt::white, window);
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, Qt::blue);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, QColor(0xBE, 0xBE, 0xBE));
    return p;
}

// For a gallery: the dark palette when the environment asks for it.
inline void ApplyIfAsked()
{
    if (qEnvironmentVariable("ZOL_GALLERY_PALETTE") == QLatin1String("dark"))
        QApplication::setPalette(Make());
}

} // namespace DarkPalette
