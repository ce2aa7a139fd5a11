#pragma once

#include <zolt/panel/Panel.h>
#include <zolt/panel/PanelSession.h>
#include <zolt/platform/qt/QtUserInterface.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

class QAbstractScrollArea;
class QAction;
class QAccessibleInterface;

namespace zolt {

/// A Qt widget that hosts track-diagram element controls: the surface a host application
/// puts its controls on. A dozen lines show a turnout and a signal and keep the
/// application's own command line in step:
///
///     zolt::PanelWidget panel;                      // its own host and an empty 640x480 panel
///     panel.SetPanelSize(300, 80);
///     auto& weiche = panel.Add<zolt::TWeiche>();    // owned by the widget, painted by it
///     weiche.Left = 10;
///     weiche.Top = 10;
///     weiche.ElementName = "5";
///     auto& signal = panel.Add<zolt::TSignal>();
///     signal.Left = 150;
///     signal.Repaint();                             // after changing fields while shown
///     QObject::connect(&panel, &zolt::PanelWidget::commandLineChanged, line,
///                      &QLineEdit::setText);
///
/// Painting: the controls paint in the order they were added (later ones on top) on a black
/// panel, through the platform's Qt canvas, pixel for pixel what GDI draws. A control's
/// Repaint() repaints its place at once; a control that sizes itself while painting (to fit
/// its text) is painted again at its new size. The host's view table repaints the whole
/// panel, whatever slot it names.
///
/// Mouse: a press of any button on a control is its MouseDown (a level crossing opens its
/// menus from it), a left press and release on the same control its Click (on a signal: the
/// start, then the destination of a route), a right click opens its PopupMenu at the mouse.
/// Where controls overlap, the one added last is hit. Before each press the host's
/// FormLeft/FormTop are set to the position of the widget's window, the main form whose
/// place the level crossings open their menus from.
///
/// Host items: the controls write the host's command line, buttons, prompt, status line and
/// mode values (HostWindow()); the application shows them in its own widgets. Every change of
/// one emits hostItemChanged() with the item's name, whoever made it: a gesture, the command
/// line's behaviour (Session()), a control's handler the application called itself, or the
/// application writing the item; the command line's also commandLineChanged(). A "Show..."
/// check box repaints the panel by itself; after changing another mode value the controls
/// paint from, the application calls update().
///
/// Ownership: the widget owns its panel (unless it was given one by reference), the panel
/// its host and controls. Controls are added with Add<C>(), freed with removeControl() and
/// clearControls() and reordered with moveControl(); the same calls on ShownPanel() do the
/// same. Whatever ends first, the widget, its parent window, the panel or the application's
/// members holding them, nothing is used after it is freed.
///
/// Dialogs: popup menus, input boxes and the error box open in the session's user interface:
/// the one installed (vcl::ScopedUserInterface), else Qt dialogs over the widget's window. An
/// error escaping a control's handler or paint is shown in the standard error box; the widget
/// stays usable.
///
/// Keyboard: the widget takes the focus by Tab and by click. The session's focused element
/// (the first one at the start) shows a white frame just outside its bounds; the arrows move
/// it to the nearest element in their direction, Enter and Space click it, the menu key and
/// Shift+F10 open its menu at it, Escape is "Abbrechen". Tab moves on to the next widget.
///
/// Zoom: 1x to 4x. Each panel pixel is shown as an N x N block, so the picture is the 1x
/// picture enlarged, never resampled. Ctrl+wheel, Ctrl+plus and Ctrl+minus zoom (the wheel
/// keeps the point under the mouse in place when the widget sits in a QScrollArea), Ctrl+0
/// shows 1x. The keys are the shortcuts of ZoomInAction(), ZoomOutAction() and
/// ActualSizeAction(), which work while the widget has the focus; an application may put them
/// in its menus or change their shortcut context. Mouse positions are mapped back to panel
/// pixels, so the controls never see the zoom.
class PanelWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinZoom = zolt::kMinZoom; ///< the smallest zoom, 1x
    static constexpr int kMaxZoom = zolt::kMaxZoom; ///< the largest zoom, 4x

    /// A widget with a panel of its own: a host (PanelHost) with empty layout tables, no
    /// controls, 640 x 480 pixels. The widget owns the panel, its host and the controls added
    /// and frees them with itself, whether its parent, a smart pointer or the stack ends it.
    explicit PanelWidget(QWidget* parent = nullptr);
    /// A widget that owns `panel`, e.g. one built from a scene file (BuildPanel).
    explicit PanelWidget(std::unique_ptr<Panel> panel, QWidget* parent = nullptr);
    /// A widget that shows `panel` without owning it. Either may end first: a panel that ends
    /// before the widget leaves it showing an empty panel of the same size.
    explicit PanelWidget(Panel& panel, QWidget* parent = nullptr);
    ~PanelWidget() override;
    PanelWidget(const PanelWidget&) = delete;
    PanelWidget& operator=(const PanelWidget&) = delete;

    /// Creates a control of element class C (TGleis ... TSonstB, or a class derived from one,
    /// with its extra constructor arguments), owned by the panel and written to its host, on
    /// top of the controls added before. Set its fields, then call its Repaint() or update().
    template <class C, class... Args> C& Add(Args&&... args) {
        return session_->ShownPanel().Add<C>(std::forward<Args>(args)...);
    }
    /// Frees a control of the panel; the ones above it move down one in the painting order.
    /// Not from within a handler of the control itself (e.g. in a slot of a signal its menu
    /// command caused): there, QTimer::singleShot(0, ...) removes it once the handler is over.
    /// A control that is not on the panel is left alone.
    void removeControl(vcl::TGraphicControl& control);
    /// Frees every control of the panel.
    void clearControls();
    /// Moves a control of the panel to `index` in the painting order (0: below all others,
    /// the number of controls - 1: on top of all).
    void moveControl(vcl::TGraphicControl& control, int index);
    /// The control's place in the painting order, or -1 when it is not on the panel.
    int indexOfControl(const vcl::TGraphicControl& control) const;

    /// The host window the controls write to: command line, "Verarbeiten"/"Abbrechen",
    /// prompt, status line, the "Bedienflächen anzeigen" check boxes, the mode values and the
    /// layout tables the status lines read (MutableTables()).
    PanelHost& HostWindow() { return session_->HostWindow(); }
    /// The host window, to read.
    const PanelHost& HostWindow() const { return session_->HostWindow(); }
    /// The panel shown: its controls in painting order (Elements()) with their classes.
    Panel& ShownPanel() { return session_->ShownPanel(); }
    /// The panel shown, to read.
    const Panel& ShownPanel() const { return session_->ShownPanel(); }
    /// What the widget shows and does, toolkit aside: the command line's behaviour
    /// (Typed, Process, Cancel and the log), the check boxes, and the observers that hear
    /// every change.
    PanelSession& Session() { return *session_; }

    /// The panel's size in panel pixels (the widget is as large times the zoom).
    void SetPanelSize(int width, int height);

    /// The zoom shown, kMinZoom..kMaxZoom.
    int Zoom() const { return session_->Zoom(); }
    /// Shows each panel pixel as a `factor` x `factor` block; clamped to kMinZoom..kMaxZoom.
    void SetZoom(int factor);
    /// One step larger, up to kMaxZoom.
    void ZoomIn() { SetZoom(Zoom() + 1); }
    /// One step smaller, down to kMinZoom.
    void ZoomOut() { SetZoom(Zoom() - 1); }
    /// "Vergrößern" (Ctrl+plus), for the application's menus.
    QAction& ZoomInAction() const { return *zoomIn_; }
    /// "Verkleinern" (Ctrl+minus), for the application's menus.
    QAction& ZoomOutAction() const { return *zoomOut_; }
    /// "Originalgröße" (Ctrl+0), for the application's menus.
    QAction& ActualSizeAction() const { return *actualSize_; }

    /// The panel point under a point of the widget.
    vcl::TPoint PanelPoint(QPoint widgetPoint) const;

    /// The panel's size times the zoom; the widget keeps this size.
    QSize sizeHint() const override;

    /// The element at `index` as assistive technology sees it (the children of the widget's
    /// own interface): class and identity as its name, the status line as its description.
    QAccessibleInterface* ElementInterface(int index);

Q_SIGNALS:
    // Each signal is emitted once per change and when it happens, whoever caused it: the
    // user's mouse or keyboard, the command line's behaviour (Session()), a control's handler
    // or Click() the application called itself, or the application writing a host item.
    // Indices are places in the painting order (ShownPanel().Elements()).

    /// The command line's text changed to `text`.
    void commandLineChanged(const QString& text);
    /// "Verarbeiten" (Session().Process()) handed over `command`, now at the end of the log.
    void commandProcessed(const QString& command);
    /// "Abbrechen" (Session().Cancel(), the Escape key) dropped what was entered.
    void commandCancelled();
    /// The route entry reached `stage`: 0 none, 1 the start chosen, 2 the destination chosen.
    void routeEntryStageChanged(int stage);
    /// The element at `index` is clicked, just before it acts on the click.
    void elementClicked(int index);
    /// A menu of the element at `index` opens, before the user picks from it; `menu` is the
    /// menu's name as its class names it ("Menu" for most classes).
    void elementMenuOpened(int index, const QString& menu);
    /// A host item changed (its name as ForEachHostItem gives it, "StatusText").
    void hostItemChanged(const QString& item);
    /// The zoom changed to `factor`.
    void zoomChanged(int factor);

    /// The name of version 1.0 of hostItemChanged, emitted with it.
    void HostItemChanged(const QString& item);
    /// Of version 1.0: emitted with every hostItemChanged, for an application that shows all
    /// items at once.
    void HostItemsChanged();
    /// The name of version 1.0 of zoomChanged, emitted with it.
    void ZoomChanged(int factor);

protected:
    /// The panel at the zoom, and the focus mark; the event handlers below pass the user's
    /// gestures to the session.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    PanelWidget(std::unique_ptr<PanelSession> session, QWidget* parent);
    /// Sets the zoom keeping the panel point under `anchor` (widget coordinates) where it is
    /// in an enclosing scroll area.
    void ZoomAround(QPoint anchor,
                    const std::function<vcl::TPoint(vcl::TPoint, vcl::TPoint)>& zoom);
    QRect ToWidget(const QRect& panelRect) const;
    /// The scroll area the widget is shown in, or null.
    QAbstractScrollArea* ScrollArea() const;
    void RepaintFocusFrame();
    /// Drops the interfaces made for assistive technology, whose indices may no longer hold.
    void ForgetElementInterfaces();

    /// Hears the session for the widget.
    class Relay;

    std::unique_ptr<PanelSession> session_;
    std::unique_ptr<Relay> relay_;
    std::vector<unsigned> elementInterfaces_; ///< QAccessible::Id
    vcl::QtUserInterface dialogs_;
    /// The panel at 1x; a paint renders the part it needs and shows it enlarged.
    QImage picture_;
    QAction* zoomIn_;
    QAction* zoomOut_;
    QAction* actualSize_;
};

} // namespace zolt

#pragma GCC visibility pop
