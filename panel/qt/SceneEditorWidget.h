#pragma once

#include <zolt/panel/Panel.h>
#include <zolt/panel/PanelSession.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/SceneEditor.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#pragma GCC visibility push(default)

class QAction;
class QCheckBox;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QStackedWidget;

namespace zolt {

class PanelWindow;

/// A panel editor as a Qt widget, for a host application that lets its users lay out panels:
///
///     zolt::SceneEditorWidget editor(zolt::OpenSceneForEditing("bahnhof.json"));
///     editor.show();
///     ...
///     editor.Editor().Save("bahnhof.json");   // SZENE~ keeps the previous version
///
/// On the left a palette of the fourteen element classes: pick one, then click where it goes.
/// In the middle the panel, painted as zolt-panel show paints it, with the grid and the
/// selection: a click selects an element, Ctrl+click adds or removes one, a drag on the free
/// panel selects what the band meets; a drag moves the selection (one undo step), the handle
/// at the lower right of a single selected element resizes it; the arrows move it by a pixel,
/// with Shift by a grid step. On the right the property sheet of the selected elements (of
/// one class: each field with an editor for its type, coded fields with their names), or of
/// the panel (its size and the host items) when nothing is selected, the grid, and the list
/// of "Prüfen", whose entries select their elements.
///
/// What the editing does is the SceneEditor's (Editor()); the widget passes gestures on and
/// shows what changed. Its actions carry the usual shortcuts for the window they are in:
/// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, Ctrl+X, Ctrl+C, Ctrl+V (through the clipboard, so between
/// two editors too), Ctrl+D, Delete, Ctrl+A, Ctrl+plus, Ctrl+minus, Ctrl+0 and F7 for "Prüfen".
/// SetOperating(true) shows the live panel as zolt-panel show does, built from the document.
class SceneEditorWidget : public QWidget {
    Q_OBJECT

public:
    /// An editor of `scene`; throws SceneError for a scene that cannot be used.
    explicit SceneEditorWidget(const Scene& scene, QWidget* parent = nullptr);
    ~SceneEditorWidget() override;
    SceneEditorWidget(const SceneEditorWidget&) = delete;
    SceneEditorWidget& operator=(const SceneEditorWidget&) = delete;

    /// The document, selection, edits and undo history.
    SceneEditor& Editor() { return *editor_; }
    /// The panel being edited; it has the keyboard focus when the editor opens.
    QWidget& Canvas() const;
    /// The list of "Prüfen", filled by RunCheck().
    QListWidget& Findings() const { return *findings_; }
    /// The widget of the property sheet in use.
    QWidget& PropertySheet() const;

    QAction& UndoAction() const { return *undo_; }
    QAction& RedoAction() const { return *redo_; }
    QAction& CutAction() const { return *cut_; }
    QAction& CopyAction() const { return *copy_; }
    QAction& PasteAction() const { return *paste_; }
    QAction& DuplicateAction() const { return *duplicate_; }
    QAction& DeleteAction() const { return *delete_; }
    QAction& SelectAllAction() const { return *selectAll_; }
    QAction& BringToFrontAction() const { return *front_; }
    QAction& SendToBackAction() const { return *back_; }
    QAction& CheckAction() const { return *check_; }
    QAction& ZoomInAction() const { return *zoomIn_; }
    QAction& ZoomOutAction() const { return *zoomOut_; }
    QAction& ActualSizeAction() const { return *actualSize_; }
    QAction& OperateAction() const { return *operate_; }
    /// Align and distribute, in the order of Alignment, then horizontally and vertically.
    const std::vector<QAction*>& ArrangeActions() const { return arrange_; }

    /// The class a click on the panel places next, or null.
    const ElementClassDescription* PlacingClass() const { return placing_; }
    void SetPlacingClass(const ElementClassDescription* elementClass);

    int Zoom() const { return zoom_; }
    void SetZoom(int factor);

    /// Shows the live panel (true) or the panel being edited (false).
    bool Operating() const { return operating_ != nullptr; }
    void SetOperating(bool operate);

    /// Fills the list of "Prüfen" with the scene's problems; returns how many.
    int RunCheck();

Q_SIGNALS:
    /// The document, the selection or the saved state changed.
    void Changed();
    void ZoomChanged(int factor);

private:
    class EditCanvas;

    void Apply(const std::function<void()>& edit);
    void ShowChanges();
    void RebuildSheet();
    QWidget* ElementSheet(const ElementClassDescription& elementClass);
    QWidget* PanelSheet();
    void CopyToClipboard();
    void PasteFromClipboard();

    std::unique_ptr<SceneEditor> editor_;
    EditCanvas* canvas_;
    QScrollArea* area_;
    QStackedWidget* stack_;
    QListWidget* palette_;
    QScrollArea* sheetArea_;
    QListWidget* findings_;
    QSpinBox* grid_;
    QCheckBox* snap_;
    QAction* undo_;
    QAction* redo_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
    QAction* duplicate_;
    QAction* delete_;
    QAction* selectAll_;
    QAction* front_;
    QAction* back_;
    QAction* check_;
    QAction* zoomIn_;
    QAction* zoomOut_;
    QAction* actualSize_;
    QAction* operate_;
    std::vector<QAction*> arrange_;
    const ElementClassDescription* placing_ = nullptr;
    int zoom_ = kMinZoom;
    bool sheetPending_ = false;
    // While operating: the live panel and its window, made from the document.
    std::unique_ptr<Panel> livePanel_;
    PanelWindow* operating_ = nullptr;
};

} // namespace zolt

#pragma GCC visibility pop
