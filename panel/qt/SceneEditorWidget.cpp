/*
 * Lets the user edit a scene: a palette of classes, a canvas showing the panel, a property sheet
 * and a list of findings, all working on one SceneEditor. Mouse, keys, actions and sheet inputs
 * call the editor, mostly through Apply, which shows a refused edit as a warning. The editor
 * answers through its Changed callback, and ShowChanges then refreshes the actions, the canvas
 * and, a little later, the sheet. Operating swaps the canvas for a PanelWindow on a panel built
 * from the editor, and the editing actions rest until it ends.
 */
#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/panel/qt/Render.h>
#include <zolt/panel/qt/SceneEditorWidget.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/qt/QtConversions.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace zolt {

namespace {

// The clipboard's type for elements; plain text goes along for other programs.
const char* const kElementsMime = "application/x-zolt-panel-elements";

// Grid points are drawn only where they lie this many screen pixels apart.
constexpr int kMinGridSpacing = 6;
// The handle that resizes a single selected element, in screen pixels.
constexpr int kHandle = 7;

// TRect's right and bottom lie one past the last pixel, while this QRect constructor takes the
// last pixel itself: Left 10 and Right 20 become 10 to 19, a width of 10.
QRect ToQRect(const vcl::TRect& r) {
    return {QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)};
}

// Spin boxes hold an int, so 64-bit values are cut to its range: 5000000000 becomes 2147483647.
int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

// The panel being edited: paints the document's panel, the grid and the selection, and turns
// mouse and keys into the editor's calls.
class SceneEditorWidget::EditCanvas final : public QWidget {
public:
    // Fit() reads the owner's editor and zoom, so the editor must exist before the canvas is made.
    // The scroll area becomes its parent later.
    explicit EditCanvas(SceneEditorWidget& owner) : QWidget(nullptr), owner_(owner) {
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent covers the whole widget with the picture, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Moves without a pressed button are needed to change the cursor over the resize handle.
        setMouseTracking(true);
        // A class dragged from the palette is placed where it is dropped.
        setAcceptDrops(true);
        Fit();
    }

    // Called after every change of the editor, as the panel's size may be what changed; it also
    // asks for the repaint.
    void Fit() {
        const vcl::TSize size = Editor().PanelSize();
        setFixedSize(size.cx * owner_.zoom_, size.cy * owner_.zoom_);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Panel& panel = Editor().ShownPanel();
        const QRect device(0, 0, panel.Size.cx, panel.Size.cy);
        // The panel is drawn at 1x and enlarged afterwards, so the controls paint in panel pixels
        // whatever the zoom is. Grid, selection and band are drawn on top in screen pixels.
        QImage picture(device.size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        {
            // This painter ends with its block, before the picture is drawn onto the widget.
            QPainter painter(&picture);
            try {
                // Painted twice where a control sizes itself to its text, as show does.
                if (!PaintElements(painter, panel, device, device, nullptr).isEmpty()) {
                    // The first pass left pixels at the old sizes, so the second starts from black
                    // again.
                    picture.fill(Qt::black);
                    PaintElements(painter, panel, device, device, nullptr);
                }
            } catch (const std::exception& e) {
                // An exception must not leave a Qt event handler, so the message is written into
                // the picture over what was painted so far.
                painter.setPen(Qt::red);
                painter.drawText(device.adjusted(4, 4, -4, -4), Qt::TextWordWrap,
                                 vcl::ToQString(e.what()));
            }
        }
        const int zoom = owner_.zoom_;
        QPainter painter(this);
        painter.drawImage(QRect(QPoint(0, 0), device.size() * zoom), picture);
        // A grid of 4 is 4 screen pixels apart at 1x and stays hidden; at 2x it is 8 apart and is
        // drawn.
        const int grid = Editor().Grid() * zoom;
        if (grid >= kMinGridSpacing) {
            painter.setPen(QColor(90, 90, 90));
            for (int x = 0; x < width(); x += grid) {
                for (int y = 0; y < height(); y += grid) {
                    painter.drawPoint(x, y);
                }
            }
        }
        painter.setBrush(Qt::NoBrush);
        for (const std::size_t i : Editor().Selection()) {
            const QRect box = Shown(Editor().Bounds(i));
            painter.setPen(QPen(QColor(255, 200, 0), 1, Qt::DashLine));
            // drawRect() with a 1 pixel pen covers one pixel more than the rectangle's size. A box
            // over pixels 10 to 29 gets lines at 9 and 30, so the frame hides none of the element.
            painter.drawRect(box.adjusted(-1, -1, 0, 0));
        }
        if (Editor().Selection().size() == 1) {
            painter.fillRect(Handle(), QColor(255, 200, 0));
        }
        if (band_) {
            painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter.drawRect(QRect(*band_, bandEnd_).normalized());
        }
    }

    // The cases are tried in a fixed order: placing a class, toggling with Ctrl, the resize
    // handle, the element under the mouse, and last the empty panel, which starts a selection
    // band.
    void mousePressEvent(QMouseEvent* event) override {
        setFocus();
        if (event->button() != Qt::LeftButton) {
            return;
        }
        const QPoint at = event->position().toPoint();
        const vcl::TPoint point = PanelPoint(at);
        press_ = at;
        if (const ElementClassDescription* placing = owner_.placing_) {
            owner_.Apply([&] { Editor().Place(*placing, point); });
            // Placing ends after one click, also when Apply showed that the editor refused the
            // element.
            owner_.SetPlacingClass(nullptr);
            return;
        }
        const int hit = Editor().ElementAt(point);
        if (event->modifiers().testFlag(Qt::ControlModifier)) {
            if (hit >= 0) {
                Editor().ToggleSelected(static_cast<std::size_t>(hit));
            }
            // Ctrl on an empty spot leaves the selection as it is, so a missed click does not lose
            // it.
            return;
        }
        // The handle is tested before the elements because it reaches past its element's corner
        // and may lie over a neighbour.
        if (Editor().Selection().size() == 1 && Handle().contains(at)) {
            drag_ = DragKind::Resize;
        } else if (hit >= 0) {
            const auto index = static_cast<std::size_t>(hit);
            const auto& selection = Editor().Selection();
            // Pressing an element that is already selected keeps the whole selection, so that
            // several elements can be moved together.
            if (std::find(selection.begin(), selection.end(), index) == selection.end()) {
                Editor().Select({index});
            }
            drag_ = DragKind::Move;
        } else {
            // A band moves nothing, so it returns before BeginDrag.
            Editor().Select({});
            band_ = at;
            bandEnd_ = at;
            return;
        }
        // Opens the drag that mouseReleaseEvent closes with EndDrag; the moves between them are
        // parts of one drag.
        Editor().BeginDrag();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (drag_) {
            // The offset is measured from the press and not from the last move, so rounding does
            // not add up. Dividing a QPoint rounds to the nearest: at 3x, 10 screen pixels are 3
            // panel pixels and 11 are 4.
            const QPoint offset = (at - press_) / owner_.zoom_;
            owner_.Apply([&] { Editor().Drag(*drag_, {offset.x(), offset.y()}); });
        } else if (band_) {
            bandEnd_ = at;
            update();
        }
        setCursor(Editor().Selection().size() == 1 && Handle().contains(at) ? Qt::SizeFDiagCursor
                                                                            : Qt::ArrowCursor);
    }

    void mouseReleaseEvent(QMouseEvent*) override {
        if (drag_) {
            drag_.reset();
            Editor().EndDrag();
        } else if (band_) {
            const QRect band = QRect(*band_, bandEnd_).normalized();
            band_.reset();
            const vcl::TPoint from = PanelPoint(band.topLeft());
            const vcl::TPoint to = PanelPoint(band.bottomRight());
            // The band's last pixel belongs to it, while TRect ends one past it, hence the + 1: at
            // 2x a band ending at pixel 9 ends in panel pixel 4, and the rectangle at 5.
            Editor().SelectIn({from.X, from.Y, to.X + 1, to.Y + 1});
            update();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        // An arrow moves the selection by one panel pixel, with Shift by one grid step.
        const int step = event->modifiers().testFlag(Qt::ShiftModifier) ? Editor().Grid() : 1;
        switch (event->key()) {
        case Qt::Key_Left:
            owner_.Apply([&] { Editor().MoveSelection(-step, 0); });
            return;
        case Qt::Key_Right:
            owner_.Apply([&] { Editor().MoveSelection(step, 0); });
            return;
        case Qt::Key_Up:
            owner_.Apply([&] { Editor().MoveSelection(0, -step); });
            return;
        case Qt::Key_Down:
            owner_.Apply([&] { Editor().MoveSelection(0, step); });
            return;
        case Qt::Key_Escape:
            owner_.SetPlacingClass(nullptr);
            Editor().Select({});
            return;
        default:
            // The base class ignores the event, which sends it on to the parent. The keys handled
            // above stay accepted, so the arrows do not scroll the area as well.
            QWidget::keyPressEvent(event);
        }
    }

    void dragEnterEvent(QDragEnterEvent* event) override {
        // Only drags from this editor's own palette are taken, and only with a current item, which
        // dropEvent reads without checking again.
        if (event->source() == owner_.palette_ && owner_.palette_->currentItem() != nullptr) {
            event->acceptProposedAction();
        }
    }

    void dropEvent(QDropEvent* event) override {
        const ElementClassDescription* dropped =
            Editor().Registry().Find(vcl::FromQString(owner_.palette_->currentItem()->text()));
        if (dropped != nullptr) {
            const vcl::TPoint point = PanelPoint(event->position().toPoint());
            owner_.Apply([&] { Editor().Place(*dropped, point); });
            event->acceptProposedAction();
            setFocus();
        }
    }

    void wheelEvent(QWheelEvent* event) override {
        if (!event->modifiers().testFlag(Qt::ControlModifier)) {
            // Without Ctrl the event goes on to the scroll area, which scrolls.
            event->ignore();
            return;
        }
        const int notches = event->angleDelta().y() / PanelSession::kWheelNotch;
        // SetZoom limits the sum and does nothing when it equals the present zoom.
        owner_.SetZoom(owner_.zoom_ + notches);
    }

private:
    SceneEditor& Editor() const { return *owner_.editor_; }

    // Integer division maps each pixel of an enlarged block to the same panel pixel: at 3x, 6 to 8
    // all give 2.
    vcl::TPoint PanelPoint(QPoint at) const {
        return {at.x() / owner_.zoom_, at.y() / owner_.zoom_};
    }

    // The size is scaled, not the bottom right corner: at 2x, panel pixels 10 to 19 become 20 to
    // 39, while doubling the corner would stop at 38.
    QRect Shown(const vcl::TRect& r) const {
        const QRect box = ToQRect(r);
        return {box.topLeft() * owner_.zoom_, box.size() * owner_.zoom_};
    }

    // Centred on the selected element's last pixel: with a side of 7 and the corner at 39, it
    // covers 36 to 42. For any other selection it is an empty rectangle, which contains no point.
    QRect Handle() const {
        if (Editor().Selection().size() != 1) {
            return {};
        }
        const QPoint corner = Shown(Editor().Bounds(Editor().Selection().front())).bottomRight();
        return {corner - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle)};
    }

    SceneEditorWidget& owner_;
    // Where the left button went down, in widget pixels; Drag offsets count from here.
    QPoint press_;
    // Set from the press to the release of a move or resize, as `band_` is for a selection band.
    // One press starts at most one of the two.
    std::optional<DragKind> drag_;
    std::optional<QPoint> band_;
    // Holds a meaningful point only while `band_` is set.
    QPoint bandEnd_;
};

// The widgets are made without a parent; scroll areas, stack, splitter and layouts adopt them as
// they are put in.
SceneEditorWidget::SceneEditorWidget(const Scene& scene, QWidget* parent)
    : QWidget(parent), editor_(std::make_unique<SceneEditor>(scene)) {
    canvas_ = new EditCanvas(*this);
    area_ = new QScrollArea;
    area_->setWidget(canvas_);
    area_->setBackgroundRole(QPalette::Dark);
    stack_ = new QStackedWidget;
    stack_->addWidget(area_);

    palette_ = new QListWidget;
    palette_->setObjectName("Palette");
    palette_->setToolTip("Eine Klasse wählen, dann auf die Tafel klicken, oder auf die Tafel "
                         "ziehen");
    palette_->setDragEnabled(true);
    for (const ElementClassDescription* elementClass : editor_->Registry().Classes()) {
        palette_->addItem(vcl::ToQString(elementClass->Name));
    }
    connect(palette_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The item's text is the class name, so it serves as the key to look the class up again.
        SetPlacingClass(editor_->Registry().Find(vcl::FromQString(item->text())));
        // With the focus on the canvas, Escape can cancel the placing.
        canvas_->setFocus();
    });

    sheetArea_ = new QScrollArea;
    // The sheet follows the width of the area instead of keeping its own.
    sheetArea_->setWidgetResizable(true);
    findings_ = new QListWidget;
    findings_->setObjectName("Findings");
    findings_->setWordWrap(true);
    connect(findings_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        std::vector<std::size_t> elements;
        // RunCheck stores the elements concerned under this role. The line that reports no
        // problems carries none, so clicking it clears the selection.
        for (const QVariant& index : item->data(Qt::UserRole).toList()) {
            elements.push_back(static_cast<std::size_t>(index.toULongLong()));
        }
        editor_->Select(elements);
    });
    grid_ = new QSpinBox;
    grid_->setRange(1, 64);
    // Set before the connection, so that showing the editor's grid does not set it again.
    grid_->setValue(editor_->Grid());
    grid_->setSuffix(" px");
    connect(grid_, &QSpinBox::valueChanged, this, [this](int grid) {
        editor_->SetGrid(grid);
        canvas_->update();
    });
    snap_ = new QCheckBox("Am Raster ausrichten");
    snap_->setChecked(editor_->Snapping());
    connect(snap_, &QCheckBox::toggled, this, [this](bool on) { editor_->SetSnapping(on); });
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel("Raster"));
    gridRow->addWidget(grid_);
    gridRow->addWidget(snap_);

    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel("Eigenschaften"));
    sideLayout->addWidget(sheetArea_, 3);
    sideLayout->addLayout(gridRow);
    sideLayout->addWidget(new QLabel("Prüfen"));
    sideLayout->addWidget(findings_, 1);
    side->setMinimumWidth(260);

    auto* splitter = new QSplitter;
    splitter->addWidget(palette_);
    splitter->addWidget(stack_);
    splitter->addWidget(side);
    splitter->setStretchFactor(1, 1);
    constexpr int kPaletteWidth = 130;
    constexpr int kSideWidth = 300;
    // The splitter shares out its width in these proportions at first; later growth goes to the
    // panel in the middle, the only part with a stretch factor.
    splitter->setSizes({kPaletteWidth, 4 * kSideWidth, kSideWidth});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Makes an action whose command runs through Apply, so a SceneError becomes a warning. Adding
    // it to this widget makes its shortcut work without a menu. `run` is captured by value because
    // the argument ends with this call.
    const auto action = [this](const char* text, std::initializer_list<QKeySequence> keys,
                               const std::function<void()>& run) {
        auto* made = new QAction(QString::fromUtf8(text), this);
        made->setShortcuts(QList<QKeySequence>(keys));
        made->setShortcutContext(Qt::WindowShortcut);
        connect(made, &QAction::triggered, this, [this, run] { Apply(run); });
        addAction(made);
        return made;
    };
    // The lambdas refer to the editor object itself, which the widget owns along with the actions.
    SceneEditor& e = *editor_;
    undo_ = action("Rückgängig", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [&e] { e.Undo(); });
    redo_ =
        action("Wiederholen",
               {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
               [&e] { e.Redo(); });
    cut_ = action("Ausschneiden", {QKeySequence(Qt::CTRL | Qt::Key_X)}, [this, &e] {
        // Copied first, while the elements are still there to be copied.
        CopyToClipboard();
        e.DeleteSelection();
    });
    copy_ = action("Kopieren", {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { CopyToClipboard(); });
    paste_ =
        action("Einfügen", {QKeySequence(Qt::CTRL | Qt::Key_V)}, [this] { PasteFromClipboard(); });
    duplicate_ = action("Duplizieren", {QKeySequence(Qt::CTRL | Qt::Key_D)},
                        [&e] { e.DuplicateSelection(); });
    delete_ = action("Löschen", {QKeySequence(Qt::Key_Delete)}, [&e] { e.DeleteSelection(); });
    selectAll_ =
        action("Alles auswählen", {QKeySequence(Qt::CTRL | Qt::Key_A)}, [&e] { e.SelectAll(); });
    front_ = action("In den Vordergrund", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)},
                    [&e] { e.BringToFront(); });
    back_ = action("In den Hintergrund", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)},
                   [&e] { e.SendToBack(); });
    check_ = action("Prüfen", {QKeySequence(Qt::Key_F7)}, [this] { RunCheck(); });
    // Ctrl+= is accepted too, for keyboards where plus is typed with Shift on that key.
    zoomIn_ =
        action("Vergrößern",
               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               [this] { SetZoom(zoom_ + 1); });
    zoomOut_ = action("Verkleinern", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                      [this] { SetZoom(zoom_ - 1); });
    actualSize_ = action("Originalgröße", {QKeySequence(Qt::CTRL | Qt::Key_0)},
                         [this] { SetZoom(kMinZoom); });
    // Made without the helper because it is checkable and its handler needs the new state.
    operate_ = new QAction("Bedienen", this);
    operate_->setCheckable(true);
    operate_->setShortcut(QKeySequence(Qt::Key_F5));
    operate_->setShortcutContext(Qt::WindowShortcut);
    connect(operate_, &QAction::toggled, this, [this](bool on) { SetOperating(on); });
    addAction(operate_);
    // The empty key lists leave these actions without shortcuts.
    arrange_ = {
        action("Links ausrichten", {}, [&e] { e.Align(Alignment::Left); }),
        action("Waagerecht mittig ausrichten", {}, [&e] { e.Align(Alignment::HorizontalCentre); }),
        action("Rechts ausrichten", {}, [&e] { e.Align(Alignment::Right); }),
        action("Oben ausrichten", {}, [&e] { e.Align(Alignment::Top); }),
        action("Senkrecht mittig ausrichten", {}, [&e] { e.Align(Alignment::VerticalCentre); }),
        action("Unten ausrichten", {}, [&e] { e.Align(Alignment::Bottom); }),
        action("Waagerecht verteilen", {}, [&e] { e.Distribute(Axis::Horizontal); }),
        action("Senkrecht verteilen", {}, [&e] { e.Distribute(Axis::Vertical); }),
    };

    // Connected only now, as ShowChanges uses the actions and the canvas made above. The call
    // below shows the initial state, for which the editor sends no change.
    editor_->Changed = [this] { ShowChanges(); };
    ShowChanges();
    canvas_->setFocus();
}

SceneEditorWidget::~SceneEditorWidget() {
    // The editor must not call back into a widget that is being taken apart.
    editor_->Changed = nullptr;
    // The live panel's window goes before the panel it shows.
    delete operating_;
}

QWidget& SceneEditorWidget::Canvas() const {
    return *canvas_;
}

// The area holds no sheet until the first queued RebuildSheet has run, so the event loop must have
// turned once after construction before this is called.
QWidget& SceneEditorWidget::PropertySheet() const {
    return *sheetArea_->widget();
}

// Catches SceneError alone; any other exception passes through to the caller.
void SceneEditorWidget::Apply(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const SceneError& e) {
        QMessageBox::warning(window(), windowTitle(), vcl::ToQString(e.what()));
    }
}

void SceneEditorWidget::ShowChanges() {
    const bool selected = !editor_->Selection().empty();
    undo_->setEnabled(editor_->CanUndo());
    redo_->setEnabled(editor_->CanRedo());
    for (QAction* needsSelection : {cut_, copy_, duplicate_, delete_, front_, back_}) {
        needsSelection->setEnabled(selected);
    }
    canvas_->Fit();
    // The sheet may be what caused the change: it is replaced once its signal is over.
    if (!sheetPending_) {
        // Several changes before the timer fires share one rebuild.
        sheetPending_ = true;
        // With `this` as its context, the call is dropped if the widget is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the rebuild, so that a change made from then on queues a new one.
            sheetPending_ = false;
            RebuildSheet();
        });
    }
    Q_EMIT Changed();
}

// Null ends the placing: the cursor turns back to the arrow and the palette loses its highlight.
void SceneEditorWidget::SetPlacingClass(const ElementClassDescription* elementClass) {
    placing_ = elementClass;
    canvas_->setCursor(elementClass ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!elementClass) {
        palette_->clearSelection();
    }
}

void SceneEditorWidget::SetZoom(int factor) {
    const int zoom = std::clamp(factor, kMinZoom, kMaxZoom);
    // At a limit, zooming further ends here without a repaint or a signal.
    if (zoom == zoom_) {
        return;
    }
    zoom_ = zoom;
    canvas_->Fit();
    if (operating_ != nullptr) {
        operating_->Surface().SetZoom(zoom);
    }
    Q_EMIT ZoomChanged(zoom);
}

void SceneEditorWidget::SetOperating(bool operate) {
    // The setChecked() at the end can call this method again through the action's toggled signal;
    // that nested call finds the state already reached and returns.
    if (operate == Operating()) {
        return;
    }
    if (!operate) {
        stack_->setCurrentWidget(area_);
        // The window is deleted before the panel it was given by reference is released, and after
        // the stack has turned to another page.
        delete operating_;
        operating_ = nullptr;
        livePanel_.reset();
        canvas_->setFocus();
    } else {
        // Kept in a member because the PanelWindow only refers to the panel and does not own it.
        livePanel_ = editor_->BuildLivePanel();
        operating_ = new PanelWindow(*livePanel_);
        // Closing is the editor window's; the live panel's own Ctrl+Q would make it ambiguous.
        for (QAction* own : operating_->actions()) {
            if (own->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q)) {
                operating_->removeAction(own);
            }
        }
        // The live panel opens at the editor's zoom, and SetZoom passes later changes on to it.
        operating_->Surface().SetZoom(zoom_);
        stack_->addWidget(operating_);
        stack_->setCurrentWidget(operating_);
        operating_->Surface().setFocus();
    }
    // While operating, the keys are the live panel's; its zoom keys take over.
    for (QAction* editing : actions()) {
        // The operate action stays enabled, as F5 is also the way back.
        if (editing != operate_) {
            editing->setEnabled(!operate);
        }
    }
    palette_->setEnabled(!operate);
    sheetArea_->setEnabled(!operate);
    if (!operate) {
        // The loop above enabled every editing action; this disables again those with nothing to
        // undo, redo or act on.
        ShowChanges();
    }
    operate_->setChecked(operate);
}

// Returns the number of findings; the line saying there are none is not counted.
int SceneEditorWidget::RunCheck() {
    findings_->clear();
    const std::vector<SceneFinding> findings = editor_->Check();
    for (const SceneFinding& finding : findings) {
        // Naming the list as parent already adds the item to it.
        auto* item = new QListWidgetItem(vcl::ToQString(finding.Text), findings_);
        QVariantList elements;
        for (const std::size_t i : finding.Elements) {
            elements.push_back(QVariant::fromValue<qulonglong>(i));
        }
        item->setData(Qt::UserRole, elements);
    }
    if (findings.empty()) {
        findings_->addItem("Keine Probleme gefunden.");
    }
    return static_cast<int>(findings.size());
}

void SceneEditorWidget::CopyToClipboard() {
    const QByteArray text = QByteArray::fromStdString(editor_->CopySelection());
    // The clipboard takes ownership of this object. Both formats carry the same text, so that
    // other programs can paste it as well.
    auto* data = new QMimeData;
    data->setData(kElementsMime, text);
    data->setText(QString::fromUtf8(text));
    QApplication::clipboard()->setMimeData(data);
}

void SceneEditorWidget::PasteFromClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return;
    }
    // The editor's own format is preferred; without it plain text is tried, for example elements
    // copied by way of a text editor. A SceneError from Paste is shown by the Apply around the
    // paste action.
    const QByteArray text =
        data->hasFormat(kElementsMime) ? data->data(kElementsMime) : data->text().toUtf8();
    editor_->Paste(text.toStdString());
}

void SceneEditorWidget::RebuildSheet() {
    // A common class gives its field sheet, an empty selection the sheet of the panel, and a mixed
    // selection only a note.
    const ElementClassDescription* shared = editor_->SelectedClass();
    QWidget* sheet = shared ? ElementSheet(*shared)
                     : editor_->Selection().empty()
                         ? PanelSheet()
                         : new QLabel("Elemente verschiedener Klassen sind ausgewählt.");
    // takeWidget() hands the old sheet back, so that it can be deleted later; setWidget() would
    // delete it on the spot, perhaps while one of its inputs still has work to finish.
    if (QWidget* old = sheetArea_->takeWidget()) {
        old->deleteLater();
    }
    sheetArea_->setWidget(sheet);
}

// Needs a selection, as the values shown are those of its first element. An edit passes only the
// field's name and the new value, and the editor decides which elements take it.
QWidget* SceneEditorWidget::ElementSheet(const ElementClassDescription& elementClass) {
    auto* sheet = new QWidget;
    auto* form = new QFormLayout(sheet);
    const std::size_t first = editor_->Selection().front();
    form->addRow(new QLabel(vcl::ToQString(
        elementClass.Name + (editor_->Selection().size() > 1
                                 ? ", " + std::to_string(editor_->Selection().size()) + " Elemente"
                                 : ""))));
    for (const FieldDescription& field : elementClass.Fields) {
        const FieldValue value = editor_->Field(first, field);
        const std::string name = field.Name;
        const auto set = [this, name](const FieldValue& changed) {
            Apply([&] { editor_->SetField(name, changed); });
        };
        QWidget* input = nullptr;
        switch (field.Kind.Type) {
        case FieldType::Boolean: {
            auto* box = new QCheckBox;
            // As with the other inputs, the value is filled in before the signal is connected, so
            // building the sheet edits nothing.
            box->setChecked(std::get<bool>(value));
            connect(box, &QCheckBox::toggled, this, [set](bool on) { set(on); });
            input = box;
            break;
        }
        case FieldType::String: {
            auto* line = new QLineEdit(vcl::ToQString(std::get<std::string>(value)));
            // editingFinished comes with Return or when the focus leaves, so a text is not set
            // once per letter.
            connect(line, &QLineEdit::editingFinished, this,
                    [set, line] { set(vcl::FromQString(line->text())); });
            input = line;
            break;
        }
        case FieldType::Integer: {
            const std::int64_t number = std::get<std::int64_t>(value);
            if (!field.Kind.Names.empty()) {
                auto* choice = new QComboBox;
                for (const ValueName& named : field.Kind.Names) {
                    choice->addItem(QString::fromUtf8(named.Name),
                                    QVariant::fromValue<qlonglong>(named.Value));
                }
                // A value without a name gets an entry of its own, so that the box can show it:
                // with names for 0 to 3, a stored 7 appears as "7". It also lets findData below
                // find a match.
                if (field.Kind.Find(number) == nullptr) {
                    choice->addItem(QString::number(number),
                                    QVariant::fromValue<qlonglong>(number));
                }
                choice->setCurrentIndex(choice->findData(QVariant::fromValue<qlonglong>(number)));
                // activated reports only the user's choice, not setCurrentIndex().
                connect(choice, &QComboBox::activated, this, [set, choice](int index) {
                    set(static_cast<std::int64_t>(choice->itemData(index).toLongLong()));
                });
                input = choice;
            } else {
                auto* spin = new QSpinBox;
                spin->setRange(ToInt(field.Kind.Min), ToInt(field.Kind.Max));
                spin->setValue(ToInt(number));
                // A value is taken when typing ends or an arrow is clicked, not per keystroke.
                spin->setKeyboardTracking(false);
                connect(spin, &QSpinBox::valueChanged, this,
                        [set](int changed) { set(std::int64_t{changed}); });
                input = spin;
            }
            break;
        }
        }
        // The field's name as object name lets findChild() find the input.
        input->setObjectName(vcl::ToQString(name));
        form->addRow(vcl::ToQString(name), input);
    }
    return sheet;
}

QWidget* SceneEditorWidget::PanelSheet() {
    auto* sheet = new QWidget;
    auto* form = new QFormLayout(sheet);
    form->addRow(new QLabel("Tafel"));
    const vcl::TSize size = editor_->PanelSize();
    // The first pass makes the width's spin box, the second the height's.
    for (const bool wide : {true, false}) {
        auto* spin = new QSpinBox;
        spin->setRange(1, kMaxPanelSide);
        spin->setValue(wide ? size.cx : size.cy);
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this, [this, wide](int side) {
            // The size is read anew at each edit, so changing one side does not bring back an
            // outdated value of the other.
            vcl::TSize changed = editor_->PanelSize();
            (wide ? changed.cx : changed.cy) = side;
            Apply([&] { editor_->SetPanelSize(changed); });
        });
        spin->setObjectName(wide ? "Breite" : "Höhe");
        form->addRow(wide ? "Breite" : "Höhe", spin);
    }
    form->addRow(new QLabel("Einträge des Hauptfensters"));
    // Kept in a variable because items() only refers to the object it walks through. The JSON type
    // of each value picks the input made for it.
    const Json host = HostState(editor_->ShownPanel().HostWindow());
    for (const auto& [key, value] : host.items()) {
        // Copied because the inputs use the name long after the loop has ended.
        const std::string name = key;
        const auto set = [this, name](const Json& changed) {
            Apply([&] { editor_->SetHostItem(name, changed); });
        };
        QWidget* input = nullptr;
        if (value.is_boolean() || value.is_object()) {
            // Buttons are {"Enabled": b}; they take b as well.
            auto* box = new QCheckBox;
            box->setChecked(value.is_boolean() ? value.get<bool>() : value["Enabled"].get<bool>());
            connect(box, &QCheckBox::toggled, this, [set](bool on) { set(on); });
            input = box;
        } else if (value.is_string()) {
            auto* line = new QLineEdit(vcl::ToQString(value.get<std::string>()));
            connect(line, &QLineEdit::editingFinished, this,
                    [set, line] { set(vcl::FromQString(line->text())); });
            input = line;
        } else {
            auto* spin = new QSpinBox;
            // The JSON gives no limits for a number, so the whole range of int is allowed.
            spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            spin->setValue(ToInt(value.get<std::int64_t>()));
            spin->setKeyboardTracking(false);
            connect(spin, &QSpinBox::valueChanged, this, [set](int changed) { set(changed); });
            input = spin;
        }
        input->setObjectName(vcl::ToQString(name));
        form->addRow(vcl::ToQString(name), input);
    }
    return sheet;
}

} // namespace zolt
