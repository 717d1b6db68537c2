#pragma once
// The frame's share of a top-level window's size (title bar and borders) in
// the toolkit's logical pixels, as the toolkit last saw the frame: known
// once the window has been shown, none before. The frames' keeper of the
// resizable forms counts the same figure in screen pixels, as the window
// manager publishes it (FramePlace::FrameExtraScreen); the two never mix.
#include <QSize>

class QWidget;

QSize FrameExtraLogical(const QWidget* w);
