#include "PanelWidget.h"

#include "Render.h"
#include "platform/Exceptions.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtUserInterface.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace zolt {

namespace {

vcl::TMouseButton ToMouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return vcl::TMouseButton::mbRight;
    case Qt::MiddleButton:
        return vcl::TMouseButton::mbMiddle;
    default:
        return vcl::TMouseButton::mbLeft;
    }
}

vcl::TShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

// Runs `work` with the user interface in force, or with Qt dialogs over `window` when none is
// installed, so that a host application's menus open without further set-up.
template <class F> void WithUserInterface(QWidget* window, F&& work) {
    if (vcl::HasUserInterface()) {
        work();
        return;
    }
    vcl::QtUserInterface ui(window);
    vcl::ScopedUserInterface scoped(ui);
    work();
}

int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

PanelWidget::PanelWidget(QWidget* parent)
    : PanelWidget(std::make_unique<Panel>(), nullptr, parent) {}

PanelWidget::PanelWidget(Panel& panel, QWidget* parent) : PanelWidget(nullptr, &panel, parent) {}

PanelWidget::PanelWidget(std::unique_ptr<Panel> own, Panel* shown, QWidget* parent)
    : QWidget(parent), own_(std::move(own)), panel_(own_ ? own_.get() : shown),
      zoomIn_(new QAction(QStringLiteral("Vergrößern"), this)),
      zoomOut_(new QAction(QStringLiteral("Verkleinern"), this)),
      actualSize_(new QAction(QStringLiteral("Originalgröße"), this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(sizeHint());
    // Ctrl+= is Ctrl+plus on keyboards whose plus needs Shift.
    zoomIn_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    actualSize_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_0)});
    for (QAction* action : {zoomIn_, zoomOut_, actualSize_}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(zoomIn_, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(zoomOut_, &QAction::triggered, this, [this] { ZoomOut(); });
    connect(actualSize_, &QAction::triggered, this, [this] { SetZoom(kMinZoom); });
    for (const PanelElement& element : panel_->Elements()) {
        element.Control->Parent = this;
    }
    // The panel is the only view, whatever slot a control names.
    panel_->HostWindow().ViewTable.OnRepaint = [this](int) { repaint(); };
}

PanelWidget::~PanelWidget() {
    for (const PanelElement& element : panel_->Elements()) {
        if (element.Control->Parent == this) {
            element.Control->Parent = nullptr;
        }
    }
    panel_->HostWindow().ViewTable.OnRepaint = nullptr;
}

void PanelWidget::SetPanelSize(int width, int height) {
    panel_->Size = {std::max(width, 1), std::max(height, 1)};
    setFixedSize(sizeHint());
    update();
}

QSize PanelWidget::sizeHint() const {
    return QSize(panel_->Size.cx, panel_->Size.cy) * zoom_;
}

void PanelWidget::SetZoom(int factor) {
    const QRect visible = visibleRegion().boundingRect();
    ZoomAround(factor, visible.isEmpty() ? QPoint() : visible.center());
}

void PanelWidget::ZoomAround(int factor, QPoint anchor) {
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    if (factor == zoom_) {
        return;
    }
    auto* area = parentWidget() != nullptr
                     ? qobject_cast<QAbstractScrollArea*>(parentWidget()->parentWidget())
                     : nullptr;
    if (area != nullptr && area->viewport() != parentWidget()) {
        area = nullptr;
    }
    const QPointF panelPoint = QPointF(anchor) / zoom_;
    const QPoint inViewport = area != nullptr ? mapTo(area->viewport(), anchor) : QPoint();
    zoom_ = factor;
    // The scroll area sets its scroll ranges as the widget takes its new size.
    setFixedSize(sizeHint());
    if (area != nullptr) {
        area->horizontalScrollBar()->setValue(
            static_cast<int>(std::lround(panelPoint.x() * factor)) - inViewport.x());
        area->verticalScrollBar()->setValue(static_cast<int>(std::lround(panelPoint.y() * factor)) -
                                            inViewport.y());
    }
    update();
    Q_EMIT ZoomChanged(zoom_);
}

vcl::TPoint PanelWidget::PanelPoint(QPoint widgetPoint) const {
    return {FloorDiv(widgetPoint.x(), zoom_), FloorDiv(widgetPoint.y(), zoom_)};
}

QRect PanelWidget::ToWidget(const QRect& panelRect) const {
    return {panelRect.topLeft() * zoom_, panelRect.size() * zoom_};
}

void PanelWidget::RepaintControl(vcl::TGraphicControl& control) {
    const QRect clip = vcl::ControlClip(control, QRect(0, 0, panel_->Size.cx, panel_->Size.cy));
    if (!clip.isEmpty()) {
        repaint(ToWidget(clip));
    }
}

vcl::TPoint PanelWidget::ClientOrigin() const {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y()};
}

void PanelWidget::paintEvent(QPaintEvent* event) {
    const QRect device(0, 0, panel_->Size.cx, panel_->Size.cy);
    if (picture_.size() != device.size()) {
        picture_ = QImage(device.size(), QImage::Format_RGB32);
    }
    // The panel pixels under the widget's dirty area, whole blocks.
    const QRect asked = event->rect();
    const QPoint from = {FloorDiv(asked.left(), zoom_), FloorDiv(asked.top(), zoom_)};
    const QPoint to = {FloorDiv(asked.right(), zoom_), FloorDiv(asked.bottom(), zoom_)};
    const QRect dirty = QRect(from, to) & device;
    if (dirty.isEmpty()) {
        return;
    }
    {
        QPainter painter(&picture_);
        painter.fillRect(dirty, Qt::black);
        try {
            const QRect resized = PaintElements(painter, *panel_, device, dirty, nullptr);
            // A control that sized itself shows at its new size in the next paint.
            if (!resized.isEmpty()) {
                QTimer::singleShot(0, this, [this, resized] { update(ToWidget(resized)); });
            }
        } catch (const std::exception& e) {
            // A modal box must not open inside a paint event; show it once painting is over.
            const std::string message = e.what();
            QTimer::singleShot(0, this, [this, message] {
                WithUserInterface(window(),
                                  [&] { vcl::UI().ShowError(vcl::StandardErrorText(message)); });
            });
        }
    }
    // Without smooth transformation every panel pixel becomes a zoom x zoom block.
    QPainter painter(this);
    painter.drawImage(ToWidget(dirty), picture_, dirty);
}

template <class F> void PanelWidget::Gesture(F&& gesture) {
    const Json before = HostState(panel_->HostWindow());
    WithUserInterface(window(), [&] {
        try {
            gesture();
        } catch (const std::exception& e) {
            vcl::UI().ShowError(vcl::StandardErrorText(e.what()));
        }
    });
    if (HostState(panel_->HostWindow()) != before) {
        Q_EMIT HostItemsChanged();
    }
}

void PanelWidget::mousePressEvent(QMouseEvent* event) {
    const vcl::TPoint at = PanelPoint(event->position().toPoint());
    const int index = panel_->ElementAt(at);
    pressed_ = event->button() == Qt::LeftButton ? index : -1;
    if (index < 0) {
        return;
    }
    const QPoint form = window()->pos();
    panel_->HostWindow().FormLeft = form.x();
    panel_->HostWindow().FormTop = form.y();
    vcl::TGraphicControl& control = *panel_->Elements()[static_cast<std::size_t>(index)].Control;
    Gesture([&] {
        control.MouseDown(ToMouseButton(event->button()), ToShiftState(event->modifiers()),
                          vcl::Wrap32(std::int64_t{at.X} - control.Left),
                          vcl::Wrap32(std::int64_t{at.Y} - control.Top));
    });
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int index = panel_->ElementAt(PanelPoint(event->position().toPoint()));
    const bool sameControl = index >= 0 && index == pressed_;
    pressed_ = -1;
    if (!sameControl) {
        return;
    }
    vcl::TGraphicControl& control = *panel_->Elements()[static_cast<std::size_t>(index)].Control;
    Gesture([&] { control.Click(); });
}

void PanelWidget::contextMenuEvent(QContextMenuEvent* event) {
    const int index = panel_->ElementAt(PanelPoint(event->pos()));
    if (index < 0) {
        return;
    }
    vcl::TGraphicControl& control = *panel_->Elements()[static_cast<std::size_t>(index)].Control;
    if (!control.PopupMenu) {
        return;
    }
    const QPoint global = event->globalPos();
    Gesture([&] { control.PopupMenu->Popup(global.x(), global.y()); });
}

void PanelWidget::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        // Scrolling belongs to the scroll area around the widget.
        event->ignore();
        return;
    }
    event->accept();
    // A notch is 120; touch pads send smaller steps, which add up to one.
    constexpr int kNotch = 120;
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / kNotch;
    if (steps == 0) {
        return;
    }
    wheelAngle_ -= steps * kNotch;
    ZoomAround(zoom_ + steps, event->position().toPoint());
}

} // namespace zolt
