/*
 * Paints a panel's elements through the platform's Qt canvas, either a region into the caller's
 * painter or the whole panel into a new image. PaintElements makes a single pass and returns the
 * area of the controls that resized, leaving the next paint to its caller, while RenderPanel has
 * PaintPanel start passes over and keeps the last. With a log given, each control draws into a
 * recorder placed in front of the canvas.
 */
#include <zolt/panel/qt/Render.h>
#include <zolt/platform/qt/QtCanvas.h>

#include <QPainter>
#include <memory>
#include <vector>

namespace zolt {

QRect PaintElements(QPainter& painter, const Panel& panel, const QRect& device, const QRect& dirty,
                    OpsLog* ops) {
    vcl::QtCanvas canvas(painter, {}, {});
    std::vector<QRect> before(panel.Elements().size());
    const std::vector<std::size_t> resized =
        PaintPass(panel, [&](std::size_t i, const PanelElement& element) {
            vcl::TGraphicControl& control = *element.Control;
            // Taken before the paint, which may change the control's size.
            before[i] = vcl::ControlClip(control, device);
            const QRect clip = before[i].intersected(dirty);
            // A full paint reaches every control, also those it cannot show, as the controls'
            // Paint has effects beyond pixels (the identity caption, their own size).
            if (clip.isEmpty() && dirty != device) {
                return;
            }
            canvas.Reset({control.Left, control.Top}, clip);
            if (ops) {
                vcl::RecordingCanvas recorder(&canvas);
                recorder.LimitOps(kMaxOpsPerPaint);
                control.PaintOn(recorder);
                ops->Add(static_cast<int>(i), element.Class->Name, recorder.Ops());
            } else {
                control.PaintOn(canvas);
            }
        });
    QRect area;
    // Old and new bounds are joined, so a control that shrank also has its former edge repainted.
    for (const std::size_t i : resized) {
        area |= before[i] | vcl::ControlClip(*panel.Elements()[i].Control, device);
    }
    return area;
}

QImage RenderPanel(Panel& panel, OpsLog* ops) {
    QImage image(panel.Size.cx, panel.Size.cy, QImage::Format_RGB32);
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<vcl::QtCanvas> canvas;
    OpsLog pass;
    // The canvas draws through the painter and the painter into the image, so they end in that
    // order.
    const auto endPass = [&] {
        canvas.reset();
        painter.reset();
    };
    PaintPanel(
        panel,
        [&] {
            endPass();
            image.fill(Qt::black);
            painter = std::make_unique<QPainter>(&image);
            canvas = std::make_unique<vcl::QtCanvas>(*painter, vcl::TPoint{}, QRect{});
            // Starting a fresh log drops the operations of the pass before.
            pass = OpsLog();
        },
        [&](std::size_t i, const PanelElement& element) {
            vcl::TGraphicControl& control = *element.Control;
            canvas->Reset({control.Left, control.Top}, vcl::ControlClip(control, image.rect()));
            if (ops) {
                vcl::RecordingCanvas recorder(canvas.get());
                recorder.LimitOps(kMaxOpsPerPaint);
                control.PaintOn(recorder);
                pass.Add(static_cast<int>(i), element.Class->Name, recorder.Ops());
            } else {
                control.PaintOn(*canvas);
            }
        });
    // No painter may still be active on the image when it is returned.
    endPass();
    if (ops) {
        *ops = std::move(pass);
    }
    return image;
}

} // namespace zolt
