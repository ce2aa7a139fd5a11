#include "Render.h"

#include "platform/qt/QtCanvas.h"

#include <QPainter>
#include <stdexcept>

namespace zolt {

QRect PaintElements(QPainter& painter, const Panel& panel, const QRect& device, const QRect& dirty,
                    OpsLog* ops) {
    vcl::QtCanvas canvas(painter, {}, {});
    QRect resized;
    const auto& elements = panel.Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        vcl::TGraphicControl& control = *elements[i].Control;
        const QRect before = vcl::ControlClip(control, device);
        const QRect clip = before.intersected(dirty);
        // A full paint reaches every control, also those it cannot show, as the controls'
        // Paint has effects beyond pixels (the identity caption, their own size).
        if (clip.isEmpty() && dirty != device) {
            continue;
        }
        const std::int64_t width = control.Width, height = control.Height;
        canvas.Reset({control.Left, control.Top}, clip);
        try {
            if (ops) {
                vcl::RecordingCanvas recorder(&canvas);
                recorder.LimitOps(kMaxOpsPerPaint);
                control.PaintOn(recorder);
                ops->Add(static_cast<int>(i), elements[i].Class->Name, recorder.Ops());
            } else {
                control.PaintOn(canvas);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("element " + std::to_string(i) + " (" +
                                     elements[i].Class->Name + "): " + e.what());
        }
        if (control.Width != width || control.Height != height) {
            resized |= before | vcl::ControlClip(control, device);
        }
    }
    return resized;
}

QImage RenderPanel(Panel& panel, OpsLog* ops) {
    // Each pass after the first only repeats what the first drew, apart from the controls
    // that sized themselves; they settle at once, so the limit only guards against a control
    // whose size never settles.
    constexpr int kMaxPaints = 4;
    QImage image(panel.Size.cx, panel.Size.cy, QImage::Format_RGB32);
    for (int paint = 1;; ++paint) {
        image.fill(Qt::black);
        OpsLog pass;
        QPainter painter(&image);
        const QRect resized =
            PaintElements(painter, panel, image.rect(), image.rect(), ops ? &pass : nullptr);
        painter.end();
        if (resized.isEmpty() || paint == kMaxPaints) {
            if (ops) {
                *ops = std::move(pass);
            }
            return image;
        }
    }
}

} // namespace zolt
