/*
 * Shows a panel as a Qt widget and turns Qt input into calls on a PanelSession. Mouse, key, wheel
 * and context menu events go to the session, which reports back through the Relay observer; the
 * Relay emits the widget's signals, repaints and resizes. Painting goes into a picture at panel
 * resolution first, which is then drawn enlarged by the zoom factor. Assistive technology sees the
 * widget as a pane with one interface per element, created on demand and dropped when the elements
 * change.
 */
#include <zolt/panel/qt/PanelWidget.h>
#include <zolt/panel/qt/Render.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/UserInterface.h>
#include <zolt/platform/qt/QtCanvas.h>
#include <zolt/platform/qt/QtConversions.h>
#include <zolt/platform/qt/QtUserInterface.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace zolt {

namespace {

// Buttons other than right and middle, such as the extra side buttons, count as left.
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

vcl::TPoint ToPoint(QPoint point) {
    return {point.x(), point.y()};
}

// An element to assistive technology: its class and identity as its name ("TSignal 10A"), the
// host's status line as its description, focused while it has the panel's keyboard focus.
class ElementAccessible final : public QAccessibleInterface {
public:
    ElementAccessible(PanelWidget& widget, int index) : widget_(&widget), index_(index) {}

    // The widget may be gone, which clears the QPointer, or the panel may have shrunk below this
    // index. The other methods use both unchecked, so this has to hold before they are called.
    bool isValid() const override {
        return widget_ != nullptr &&
               static_cast<std::size_t>(index_) < widget_->ShownPanel().Elements().size();
    }
    // An element is no QObject. Qt therefore cannot find this interface through an object, and the
    // widget keeps its id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        const PanelElement& element =
            widget_->ShownPanel().Elements()[static_cast<std::size_t>(index_)];
        switch (kind) {
        case QAccessible::Name:
            return vcl::ToQString(element.Class->Name + " " + Identity(element));
        case QAccessible::Description:
            return vcl::ToQString(widget_->HostWindow().StatusText.Text);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Only the position is scaled and mapped to the screen; the size is just scaled. At zoom 2, a
    // control at 10, 20 with size 16 x 8 starts 20, 40 from the widget's corner and measures 32 x
    // 16.
    QRect rect() const override {
        const vcl::TGraphicControl& control =
            *widget_->ShownPanel().Elements()[static_cast<std::size_t>(index_)].Control;
        const int zoom = widget_->Zoom();
        return {widget_->mapToGlobal(QPoint(control.Left, control.Top) * zoom),
                QSize(control.Width, control.Height) * zoom};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        // Both conditions are needed: the session remembers its focused element even while the
        // keyboard focus is in another widget.
        state.focused = widget_->hasFocus() && widget_->Session().Focused() == index_;
        return state;
    }

private:
    // The caption of the element's identity item, the first of its first menu.
    static std::string Identity(const PanelElement& element) {
        // The inner loop returns at the first item it meets. A menu without a popup, or with an
        // empty one, is passed over for the next; with no item at all the name ends in an empty
        // identity.
        for (const MenuDescription& menu : element.Class->Menus) {
            if (const vcl::TPopupMenu* popup = menu.Of(*element.Control)) {
                for (const vcl::TMenuItem* item : popup->Items().SubItems()) {
                    return item->Caption;
                }
            }
        }
        return {};
    }

    QPointer<PanelWidget> widget_;
    int index_;
};

// The panel to assistive technology: a pane whose children are its elements.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(PanelWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Pane, QStringLiteral("Gleisbild")) {}

    int childCount() const override {
        return static_cast<int>(Widget().ShownPanel().Elements().size());
    }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? Widget().ElementInterface(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // ElementInterface hands out the same registered interface for an index until the list is
        // dropped, which makes comparing pointers valid. The search creates interfaces for the
        // elements it passes.
        for (int i = 0; i < childCount(); ++i) {
            if (Widget().ElementInterface(i) == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        const int focused = Widget().Session().Focused();
        return Widget().hasFocus() && focused >= 0 ? child(focused) : nullptr;
    }

private:
    PanelWidget& Widget() const { return *static_cast<PanelWidget*>(widget()); }
};

// Qt asks with the object's class name and then with those of its base classes, so classes derived
// from PanelWidget get this interface too. Null leaves the object to other factories.
QAccessibleInterface* MakePanelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("zolt::PanelWidget")) {
        return new PanelAccessible(static_cast<PanelWidget*>(object));
    }
    return nullptr;
}

} // namespace

// Passes session events on as Qt signals. As a nested class it can reach the widget's private
// members, such as the session and the interface list.
class PanelWidget::Relay final : public PanelObserver {
public:
    explicit Relay(PanelWidget& widget) : widget_(widget) {}

    void HostItemChanged(std::string_view item) override {
        // A string_view need not end in a zero byte, so its length is passed along.
        const QString name = QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
        // The command line has an additional signal that carries its new text; it is sent before
        // the general ones.
        if (item == "CommandLine") {
            Q_EMIT widget_.commandLineChanged(
                vcl::ToQString(widget_.HostWindow().CommandLine.Text.Value()));
        }
        Q_EMIT widget_.hostItemChanged(name);
        Q_EMIT widget_.HostItemChanged(name);
        Q_EMIT widget_.HostItemsChanged();
    }
    void RouteEntryStageChanged(int stage) override {
        Q_EMIT widget_.routeEntryStageChanged(stage);
    }
    void CommandWritten(const std::string& command) override {
        Q_EMIT widget_.commandProcessed(vcl::ToQString(command));
    }
    void CommandCancelled() override { Q_EMIT widget_.commandCancelled(); }
    void ElementClicked(int index) override { Q_EMIT widget_.elementClicked(index); }
    void MenuOpened(int index, const std::string& menu) override {
        Q_EMIT widget_.elementMenuOpened(index, vcl::ToQString(menu));
    }
    void ElementsChanged() override {
        // The elements' places changed: assistive technology asks for them anew.
        widget_.ForgetElementInterfaces();
        widget_.update();
    }
    // A control's Repaint shows at once.
    void RepaintRequested(const vcl::TRect& area) override {
        // The right and bottom edges of a TRect lie just outside it, while a QRect built from two
        // points includes both. Left 10 and Right 20 therefore become columns 10 to 19, ten wide.
        widget_.repaint(widget_.ToWidget(
            QRect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1))));
    }
    void FocusChanged(int index) override {
        // A negative index means that no element has the focus. The activity test avoids creating
        // an interface when no assistive technology is listening.
        if (index >= 0 && QAccessible::isActive()) {
            QAccessibleEvent focus(widget_.ElementInterface(index), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        if (QAbstractScrollArea* area = widget_.ScrollArea()) {
            const vcl::TRect frame = widget_.session_->ViewRect(widget_.session_->FocusFrame());
            const QRect shown(QPoint(frame.Left, frame.Top),
                              QPoint(frame.Right - 1, frame.Bottom - 1));
            if (auto* scroll = qobject_cast<QScrollArea*>(area)) {
                // ensureVisible takes a point and margins, so the frame is given as its centre and
                // half its size plus 8 pixels of room. A frame 40 wide asks for 28 pixels on
                // either side.
                scroll->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 8,
                                      shown.height() / 2 + 8);
            }
        }
    }
    void ZoomChanged(int zoom) override {
        // The scroll area sets its scroll ranges as the widget takes its new size.
        widget_.setFixedSize(widget_.sizeHint());
        widget_.update();
        Q_EMIT widget_.zoomChanged(zoom);
        Q_EMIT widget_.ZoomChanged(zoom);
    }

private:
    PanelWidget& widget_;
};

// The public constructors differ only in how they build the session; all of them end in the
// constructor that takes one.
PanelWidget::PanelWidget(QWidget* parent) : PanelWidget(std::make_unique<PanelSession>(), parent) {}

PanelWidget::PanelWidget(std::unique_ptr<Panel> panel, QWidget* parent)
    : PanelWidget(std::make_unique<PanelSession>(std::move(panel)), parent) {}

PanelWidget::PanelWidget(Panel& panel, QWidget* parent)
    : PanelWidget(std::make_unique<PanelSession>(panel), parent) {}

PanelWidget::PanelWidget(std::unique_ptr<PanelSession> session, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), relay_(std::make_unique<Relay>(*this)),
      dialogs_(this), zoomIn_(new QAction(QStringLiteral("Vergrößern"), this)),
      zoomOut_(new QAction(QStringLiteral("Verkleinern"), this)),
      actualSize_(new QAction(QStringLiteral("Originalgröße"), this)) {
    // Tells Qt not to clear the background before a paint, so paintEvent has to cover the whole
    // dirty area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // sizeHint asks the session for its size, so session_ must be set by now.
    setFixedSize(sizeHint());
    // Ctrl+= is Ctrl+plus on keyboards whose plus needs Shift.
    zoomIn_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    actualSize_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_0)});
    for (QAction* action : {zoomIn_, zoomOut_, actualSize_}) {
        // The shortcuts act only while this widget or a child has the focus, so two panels in one
        // window do not compete for the same keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(zoomIn_, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(zoomOut_, &QAction::triggered, this, [this] { ZoomOut(); });
    connect(actualSize_, &QAction::triggered, this, [this] { SetZoom(kMinZoom); });
    session_->SetUserInterface(&dialogs_);
    // Worked out at each call, so the session gets the current place after the window has moved or
    // the panel has scrolled.
    session_->ViewOrigin = [this] { return ToPoint(mapToGlobal(QPoint(0, 0))); };
    // The main form is the widget's window.
    session_->FormOrigin = [this] { return ToPoint(window()->pos()); };
    session_->AddObserver(*relay_);
    // A static initializer runs once per process, so further widgets do not install the factory
    // again.
    static const bool accessible = [] {
        QAccessible::installFactory(&MakePanelAccessible);
        return true;
    }();
    (void)accessible;
}

PanelWidget::~PanelWidget() {
    // The relay refers to this widget and is destroyed with it, so the session must stop calling
    // it first. The registered interfaces are then released, as they belong to no QObject whose
    // end would remove them.
    session_->RemoveObserver(*relay_);
    ForgetElementInterfaces();
}

void PanelWidget::ForgetElementInterfaces() {
    // The member is emptied before anything is deleted, so a request arriving meanwhile starts
    // with a fresh list. An id of 0 marks an element whose interface was never asked for.
    for (const QAccessible::Id id : std::exchange(elementInterfaces_, {})) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

void PanelWidget::removeControl(vcl::TGraphicControl& control) {
    const int index = indexOfControl(control);
    // A control that is not on this panel is ignored.
    if (index >= 0) {
        ShownPanel().RemoveElement(static_cast<std::size_t>(index));
    }
}

void PanelWidget::clearControls() {
    ShownPanel().ClearElements();
}

void PanelWidget::moveControl(vcl::TGraphicControl& control, int index) {
    const int from = indexOfControl(control);
    const int count = static_cast<int>(ShownPanel().Elements().size());
    if (from >= 0) {
        // Out-of-range targets go to the nearest end: with five elements, 9 becomes 4 and -3
        // becomes 0. A control that was found implies a count of at least one, so the upper bound
        // is never negative.
        ShownPanel().MoveElement(static_cast<std::size_t>(from),
                                 static_cast<std::size_t>(std::clamp(index, 0, count - 1)));
    }
}

int PanelWidget::indexOfControl(const vcl::TGraphicControl& control) const {
    return ShownPanel().IndexOf(control);
}

// Interfaces are created at the first request. Asking for index 7 first makes eight slots, seven
// of them still 0. The index must not be negative, since it is converted to an unsigned position.
QAccessibleInterface* PanelWidget::ElementInterface(int index) {
    const auto at = static_cast<std::size_t>(index);
    if (elementInterfaces_.size() <= at) {
        elementInterfaces_.resize(at + 1, 0);
    }
    if (elementInterfaces_[at] == 0) {
        // Qt's accessibility cache owns the interface from here on; the widget keeps only the id
        // and gets the pointer back through it.
        elementInterfaces_[at] =
            QAccessible::registerAccessibleInterface(new ElementAccessible(*this, index));
    }
    return QAccessible::accessibleInterface(elementInterfaces_[at]);
}

void PanelWidget::SetPanelSize(int width, int height) {
    // Zero and negative sizes become 1, so the panel has at least one pixel.
    ShownPanel().Size = {std::max(width, 1), std::max(height, 1)};
    setFixedSize(sizeHint());
    update();
}

QSize PanelWidget::sizeHint() const {
    const vcl::TSize size = session_->ViewSize();
    return {size.cx, size.cy};
}

void PanelWidget::SetZoom(int factor) {
    // Zooms about the middle of the part that can be seen. While nothing is visible, as before the
    // first show, the region is empty and the top left corner is used.
    const QRect visible = visibleRegion().boundingRect();
    ZoomAround(visible.isEmpty() ? QPoint() : visible.center(),
               [&](vcl::TPoint scroll, vcl::TPoint anchor) {
                   return session_->ZoomAround(factor, scroll, anchor);
               });
}

void PanelWidget::ZoomAround(QPoint anchor,
                             const std::function<vcl::TPoint(vcl::TPoint, vcl::TPoint)>& zoom) {
    QAbstractScrollArea* area = ScrollArea();
    // Without a scroll area the widget's own corner stays where it is.
    const QPoint inViewport = area != nullptr ? mapTo(area->viewport(), anchor) : anchor;
    // The anchor's place in the widget minus its place in the viewport is the current scroll
    // offset. With the anchor at 500 in the widget and 200 in the viewport, that is 300; doubling
    // the zoom moves the point to 1000, so staying at 200 takes an offset of 800.
    const vcl::TPoint scroll = zoom(ToPoint(anchor - inViewport), ToPoint(inViewport));
    if (area != nullptr) {
        // A scroll bar limits values to its current range, so these are set after the zoom call,
        // when the widget has its new size. Set earlier, a larger offset would be cut to the old
        // maximum.
        area->horizontalScrollBar()->setValue(scroll.X);
        area->verticalScrollBar()->setValue(scroll.Y);
    }
}

QAbstractScrollArea* PanelWidget::ScrollArea() const {
    // QScrollArea makes its viewport the parent of its widget, so the area is the grandparent.
    // Comparing the viewport rules out a widget that sits elsewhere inside such an area.
    auto* area = parentWidget() != nullptr
                     ? qobject_cast<QAbstractScrollArea*>(parentWidget()->parentWidget())
                     : nullptr;
    return area != nullptr && area->viewport() == parentWidget() ? area : nullptr;
}

vcl::TPoint PanelWidget::PanelPoint(QPoint widgetPoint) const {
    return session_->PanelPoint(ToPoint(widgetPoint));
}

QRect PanelWidget::ToWidget(const QRect& panelRect) const {
    const int zoom = session_->Zoom();
    // Scales corner and size, not both corners, because a QRect's right edge is inclusive: ten
    // pixels from 0 at zoom 3 must span 0 to 29, while scaling the edge 9 would give 27.
    return {panelRect.topLeft() * zoom, panelRect.size() * zoom};
}

void PanelWidget::paintEvent(QPaintEvent* event) {
    const Panel& panel = ShownPanel();
    const QRect device(0, 0, panel.Size.cx, panel.Size.cy);
    // The picture holds the panel at zoom 1 and is kept between paints, so only the dirty part is
    // painted again. It is replaced when the panel changes size.
    if (picture_.size() != device.size()) {
        picture_ = QImage(device.size(), QImage::Format_RGB32);
    }
    // The panel pixels under the widget's dirty area, whole blocks.
    const QRect asked = event->rect();
    // The added 1 turns Qt's inclusive right and bottom into the exclusive edges of a TRect.
    const vcl::TRect area =
        session_->PanelArea({asked.left(), asked.top(), asked.right() + 1, asked.bottom() + 1});
    const QRect dirty(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1));
    if (dirty.isEmpty()) {
        return;
    }
    {
        // The inner block ends this painter before the picture is drawn onto the widget below.
        QPainter painter(&picture_);
        painter.fillRect(dirty, Qt::black);
        try {
            const QRect resized = PaintElements(painter, panel, device, dirty, nullptr);
            // A control that sized itself shows at its new size in the next paint.
            if (!resized.isEmpty()) {
                // Passing this as context drops the call if the widget is destroyed first. The
                // update waits for the event loop, because this paint is still under way.
                QTimer::singleShot(0, this, [this, resized] { update(ToWidget(resized)); });
            }
        } catch (const std::exception& e) {
            // A modal box must not open inside a paint event; show it once painting is over.
            const std::string message = e.what();
            QTimer::singleShot(0, this, [this, message] {
                session_->Interface().ShowError(vcl::StandardErrorText(message));
            });
        }
    }
    // Without smooth transformation every panel pixel becomes a zoom x zoom block.
    QPainter painter(this);
    painter.drawImage(ToWidget(dirty), picture_, dirty);
    // The focus mark lies over the panel around the element, never on its pixels.
    const vcl::TRect frame = session_->FocusFrame();
    // A default TRect stands for no focused element.
    if (hasFocus() && frame != vcl::TRect{}) {
        const QRect outer = ToWidget(
            QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right - 1, frame.Bottom - 1)));
        const int zoom = session_->Zoom();
        // Clipping to the outer frame minus its inside leaves a ring as thick as the zoom factor,
        // which is one panel pixel. At zoom 3 the ring is 3 widget pixels wide.
        painter.setClipRegion(
            QRegion(outer).subtracted(QRegion(outer.adjusted(zoom, zoom, -zoom, -zoom))));
        painter.fillRect(outer, Qt::white);
    }
}

void PanelWidget::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    std::optional<PanelKey> key;
    switch (event->key()) {
    case Qt::Key_Left:
        key = PanelKey::Left;
        break;
    case Qt::Key_Right:
        key = PanelKey::Right;
        break;
    case Qt::Key_Up:
        key = PanelKey::Up;
        break;
    case Qt::Key_Down:
        key = PanelKey::Down;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        key = PanelKey::Activate;
        break;
    case Qt::Key_Menu:
        key = PanelKey::Menu;
        break;
    case Qt::Key_F10:
        // F10 without Shift leaves the key unset and goes to the base class.
        if (shift) {
            key = PanelKey::Menu;
        }
        break;
    case Qt::Key_Escape:
        key = PanelKey::Escape;
        break;
    default:
        break;
    }
    // Keys the session has no use for go to QWidget, which ignores them so that the parent can
    // react, for instance by scrolling.
    if (!key || !session_->Key(*key)) {
        QWidget::keyPressEvent(event);
    }
}

void PanelWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    RepaintFocusFrame();
}

void PanelWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    RepaintFocusFrame();
}

// paintEvent draws the mark only while the widget has the focus, so both focus events have to
// repaint it. A frame with all edges zero becomes an empty QRect, and nothing is updated.
void PanelWidget::RepaintFocusFrame() {
    const vcl::TRect frame = session_->FocusFrame();
    update(
        ToWidget(QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right - 1, frame.Bottom - 1))));
}

void PanelWidget::mousePressEvent(QMouseEvent* event) {
    // The session gets widget coordinates rounded to whole pixels, not yet divided by the zoom.
    session_->MouseDown(ToMouseButton(event->button()), ToShiftState(event->modifiers()),
                        ToPoint(event->position().toPoint()));
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    session_->MouseUp(ToMouseButton(event->button()), ToPoint(event->position().toPoint()));
}

void PanelWidget::contextMenuEvent(QContextMenuEvent* event) {
    // Passes the position both within the widget and on the screen.
    session_->ContextMenu(ToPoint(event->pos()), ToPoint(event->globalPos()));
}

void PanelWidget::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        // Scrolling belongs to the scroll area around the widget.
        event->ignore();
        return;
    }
    // Accepted so that the scroll area does not scroll on the same turn of the wheel.
    event->accept();
    const int angle = event->angleDelta().y();
    // The point under the mouse is the anchor here, where SetZoom uses the middle of the visible
    // part.
    ZoomAround(event->position().toPoint(), [&](vcl::TPoint scroll, vcl::TPoint anchor) {
        return session_->Wheel(angle, scroll, anchor);
    });
}

} // namespace zolt
