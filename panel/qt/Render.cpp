#include "Render.h"

#include "platform/qt/QtCanvas.h"

#include <QPainter>
#include <stdexcept>

namespace zolt {

void PaintElements(QPainter& painter, const Panel& panel, const QRect& device, const QRect& dirty,
                   OpsLog* ops) {
    vcl::QtCanvas canvas(painter, {}, {});
    const auto& elements = panel.Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        vcl::TGraphicControl& control = *elements[i].Control;
        const QRect clip = vcl::ControlClip(control, device).intersected(dirty);
        // A full paint reaches every control, also those it cannot show, as the controls'
        // Paint has effects beyond pixels (the identity caption).
        if (clip.isEmpty() && dirty != device)
            continue;
        canvas.Reset({control.Left, control.Top}, clip);
        try {
            if (ops) {
                vcl::RecordingCanvas recorder(&canvas);
                control.PaintOn(recorder);
                ops->Add(static_cast<int>(i), elements[i].Class->Name, recorder.Ops());
            } else {
                control.PaintOn(canvas);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("element " + std::to_string(i) + " (" +
                                     elements[i].Class->Name + "): " + e.what());
        }
    }
}

QImage RenderPanel(Panel& panel, OpsLog* ops) {
    QImage image(panel.Size.cx, panel.Size.cy, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintElements(painter, panel, image.rect(), image.rect(), ops);
    return image;
}

} // namespace zolt
