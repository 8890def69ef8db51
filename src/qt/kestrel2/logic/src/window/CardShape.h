#pragma once

class QWindow;

// The about card's window on an X server that no compositing manager draws:
// there the server shows a window's transparent parts black, so each time
// the window shows it takes the card's hexagon as its shape, and its corners
// show what lies behind as they do where a compositing manager draws.
void shapeAsHexagonWithoutCompositing(QWindow* window);
