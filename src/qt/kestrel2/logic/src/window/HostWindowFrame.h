#pragma once

#include <QRect>

class QWindow;

// The host window's area on the screen in Qt's coordinates. Qt knows the
// geometry of its own windows only: a foreign window's (the host editor's
// main window) is asked of the window system.
QRect hostWindowFrame(const QWindow& window);
