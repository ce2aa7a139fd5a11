#pragma once

#include <zolt/panel/Ops.h>
#include <zolt/panel/Panel.h>

#include <QImage>
#include <QRect>

class QPainter;

namespace zolt {

// Paints elements in scene order (later ones on top) through one Qt canvas, each at its
// place with a fresh canvas state, skipping those outside `dirty` unless
// `dirty` is the whole device. With `ops`, every
// primitive is also recorded with the extents Qt measured. An error from a control's
// Paint propagates naming the element. Returns the device area of the controls that changed
// their size while painting (old and new bounds): the platform paints them there again, at
// their new size. Empty when none did.
QRect PaintElements(QPainter& painter, const Panel& panel, const QRect& device, const QRect& dirty,
                    OpsLog* ops);

// Paints every element on a black panel of the panel's size, and paints again while a
// control sizes itself (the other elements' texts), so that the picture shows each at the
// size it takes; `ops` gets the last paint. Needs a QGuiApplication.
QImage RenderPanel(Panel& panel, OpsLog* ops);

} // namespace zolt
