#pragma once

#include "panel/Ops.h"
#include "panel/Panel.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace zolt {

// Paints elements in scene order (later ones on top) through one Qt canvas, each at its
// place with a fresh canvas state, skipping those outside `dirty` unless
// `dirty` is the whole device. With `ops`, every
// primitive is also recorded with the extents Qt measured. An error from a control's
// Paint propagates naming the element.
void PaintElements(QPainter& painter, const Panel& panel, const QRect& device, const QRect& dirty,
                   OpsLog* ops);

// Paints every element once on a black panel of the panel's size. Needs a QGuiApplication.
QImage RenderPanel(Panel& panel, OpsLog* ops);

} // namespace zolt
