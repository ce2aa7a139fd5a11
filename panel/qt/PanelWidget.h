#pragma once

#include "panel/Panel.h"
#include "platform/Controls.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <utility>

#pragma GCC visibility push(default)

class QAction;

namespace zolt {

// A Qt widget that hosts track-diagram element controls: the surface a host application
// puts its controls on. A dozen lines show a turnout and a signal and keep the
// application's own command line in step:
//
//     zolt::PanelWidget panel;                      // its own host and an empty 640x480 panel
//     panel.SetPanelSize(300, 80);
//     auto& weiche = panel.Add<zolt::TWeiche>();    // owned by the widget, painted by it
//     weiche.Left = 10;
//     weiche.Top = 10;
//     weiche.ElementName = "5";
//     auto& signal = panel.Add<zolt::TSignal>();
//     signal.Left = 150;
//     signal.Repaint();                             // after changing fields while shown
//     QObject::connect(&panel, &zolt::PanelWidget::HostItemsChanged, [&] {
//         line->setText(QString::fromStdString(panel.HostWindow().CommandLine.Text));
//     });
//
// Painting: the controls paint in the order they were added (later ones on top) on a black
// panel, through the platform's Qt canvas, pixel for pixel what GDI draws. A control's
// Repaint() repaints its place at once; a control that sizes itself while painting (to fit
// its text) is painted again at its new size. The host's view table repaints the whole
// panel, whatever slot it names.
//
// Mouse: a press of any button on a control is its MouseDown (a level crossing opens its
// menus from it), a left press and release on the same control its Click (on a signal: the
// start, then the destination of a route), a right click opens its PopupMenu at the mouse.
// Where controls overlap, the one added last is hit. Before each press the host's
// FormLeft/FormTop are set to the position of the widget's window, the main form whose
// place the level crossings open their menus from.
//
// Host items: the controls write the host's command line, buttons, prompt, status line and
// mode values (HostWindow()); the application shows them in its own widgets. After every
// gesture that changed one, HostItemsChanged() is emitted. When the application changes an
// item the controls paint from (a "Show..." check box, a mode value), it calls update().
//
// Dialogs: popup menus, input boxes and the error box go through vcl::UI(). When no user
// interface is installed, the widget shows Qt dialogs over its window during its gestures.
// An error escaping a control's handler or paint is shown in the standard error box; the
// widget stays usable.
//
// Zoom: 1x to 4x. Each panel pixel is shown as an N x N block, so the picture is the 1x
// picture enlarged, never resampled. Ctrl+wheel, Ctrl+plus and Ctrl+minus zoom (the wheel
// keeps the point under the mouse in place when the widget sits in a QScrollArea), Ctrl+0
// shows 1x. The keys are the shortcuts of ZoomInAction(), ZoomOutAction() and
// ActualSizeAction(), which work while the widget has the focus; an application may put them
// in its menus or change their shortcut context. Mouse positions are mapped back to panel
// pixels, so the controls never see the zoom.
class PanelWidget : public QWidget, public vcl::TControlParent {
    Q_OBJECT

public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;

    // A widget with a panel of its own: a host (PanelHost) with empty layout tables, no
    // controls, 640 x 480 pixels. The controls added are freed with the widget.
    explicit PanelWidget(QWidget* parent = nullptr);
    // A widget that shows `panel`, e.g. one built from a scene file (BuildPanel); the panel
    // must outlive the widget.
    explicit PanelWidget(Panel& panel, QWidget* parent = nullptr);
    ~PanelWidget() override;
    PanelWidget(const PanelWidget&) = delete;
    PanelWidget& operator=(const PanelWidget&) = delete;

    // Creates a control of element class C (TGleis ... TSonstB, or a class derived from one,
    // with its extra constructor arguments), owned by the panel and written to its host, on
    // top of the controls added before. Set its fields, then call its Repaint() or update().
    template <class C, class... Args> C& Add(Args&&... args) {
        C& control = panel_->Add<C>(std::forward<Args>(args)...);
        control.Parent = this;
        update();
        return control;
    }

    // The host window the controls write to: command line, "Verarbeiten"/"Abbrechen",
    // prompt, status line, the "Bedienflächen anzeigen" check boxes, the mode values and the
    // layout tables the status lines read (MutableTables()).
    PanelHost& HostWindow() { return panel_->HostWindow(); }
    const PanelHost& HostWindow() const { return panel_->HostWindow(); }
    // The panel shown: its controls in painting order (Elements()) with their classes.
    Panel& ShownPanel() { return *panel_; }
    const Panel& ShownPanel() const { return *panel_; }

    // The panel's size in panel pixels (the widget is as large times the zoom).
    void SetPanelSize(int width, int height);

    int Zoom() const { return zoom_; }
    // Shows each panel pixel as a `factor` x `factor` block; clamped to kMinZoom..kMaxZoom.
    void SetZoom(int factor);
    void ZoomIn() { SetZoom(zoom_ + 1); }
    void ZoomOut() { SetZoom(zoom_ - 1); }
    QAction& ZoomInAction() const { return *zoomIn_; }
    QAction& ZoomOutAction() const { return *zoomOut_; }
    QAction& ActualSizeAction() const { return *actualSize_; }

    // The panel point under a point of the widget.
    vcl::TPoint PanelPoint(QPoint widgetPoint) const;

    // The controls' parent: repaints a control's place at once; maps panel point 0,0 to the
    // screen.
    void RepaintControl(vcl::TGraphicControl& control) override;
    vcl::TPoint ClientOrigin() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // A gesture (click, mouse-down, menu item, input box) changed one or more host items.
    void HostItemsChanged();
    void ZoomChanged(int factor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    PanelWidget(std::unique_ptr<Panel> own, Panel* shown, QWidget* parent);
    template <class F> void Gesture(F&& gesture);
    // Sets the zoom keeping the panel point under `anchor` (widget coordinates) where it is
    // in an enclosing scroll area.
    void ZoomAround(int factor, QPoint anchor);
    QRect ToWidget(const QRect& panelRect) const;

    std::unique_ptr<Panel> own_;
    Panel* panel_;
    int zoom_ = 1;
    int wheelAngle_ = 0;
    int pressed_ = -1;
    // The panel at 1x; a paint renders the part it needs and shows it enlarged.
    QImage picture_;
    QAction* zoomIn_;
    QAction* zoomOut_;
    QAction* actualSize_;
};

} // namespace zolt

#pragma GCC visibility pop
