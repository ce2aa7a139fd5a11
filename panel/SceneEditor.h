#pragma once

#include <zolt/panel/ElementRegistry.h>
#include <zolt/panel/Json.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/platform/Files.h>
#include <zolt/platform/Types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

struct TzoltAllg;

/// One problem that "Prüfen" found: what is wrong, and the elements it is about (their
/// indices in scene order), which a window selects when the finding is picked.
struct SceneFinding {
    std::string Text;
    std::vector<std::size_t> Elements;
};

/// How writing a scene file went.
struct SceneWriteResult {
    /// Whether the name holds the new content.
    bool Written = false;
    /// Why not, or that it is written but not confirmed on the disk; empty when all went well.
    std::string Message;
};

/// Which edges or centres Align lines up.
enum class Alignment { Left, HorizontalCentre, Right, Top, VerticalCentre, Bottom };
/// The direction Distribute spaces elements in.
enum class Axis { Horizontal, Vertical };
/// What a mouse drag does to the selected elements.
enum class DragKind { Move, Resize };

/// The name the previous version of a saved scene is kept under: "SZENE~".
std::string SceneBackupPath(const std::string& scenePath);
/// The name the editor saves an unsaved scene under now and then, for the next start to offer
/// after a crash: "SZENE.autosave".
std::string SceneAutosavePath(const std::string& scenePath);
/// A scene as `path` holds it, or an empty one (640 x 480, no elements) when `path` does not
/// exist; throws SceneError as LoadScene does, and for a scene of a newer format.
Scene OpenSceneForEditing(const std::string& path, vcl::FileServices& files = vcl::SystemFiles());

/// The panel editor without a window: the scene document, the selection, every edit, the undo
/// history and the saved state, "Prüfen", and the live panel the document builds. A window
/// shows ShownPanel() and the selection, and passes the user's gestures on as the calls below;
/// Changed tells it when to show them again.
///
/// The document is the scene as it is saved (NormalisedScene): every edit changes it, then
/// the live panel is built anew from it. Every change is one step of the undo history, which
/// reaches back to the scene as it was opened; a mouse drag between BeginDrag and EndDrag is
/// one step however often it moves. Modified() compares the document with the one last saved,
/// so undoing back to the saved state clears it.
class SceneEditor {
public:
    /// The grid a new editor snaps to, in panel pixels.
    static constexpr int kDefaultGrid = 8;

    /// An editor of `scene`, e.g. OpenSceneForEditing(path). Throws SceneError for a scene that
    /// cannot be used. A layout file that cannot be read leaves the tables empty and is a
    /// finding of Check().
    explicit SceneEditor(const Scene& scene, const ElementRegistry& registry = StandardElements(),
                         vcl::FileServices& files = vcl::SystemFiles());
    ~SceneEditor();
    SceneEditor(const SceneEditor&) = delete;
    SceneEditor& operator=(const SceneEditor&) = delete;

    /// Called after every change of the document, the selection or the saved state.
    std::function<void()> Changed;

    const ElementRegistry& Registry() const { return registry_; }
    /// The scene document as it is saved, and its text.
    const Json& Document() const { return document_; }
    std::string Text() const;
    /// The scene's path, as the user named it.
    const std::string& Path() const { return path_; }
    /// The panel the document builds; rebuilt after every change. A window paints it; the
    /// controls that size themselves to their texts then show their size in Bounds().
    Panel& ShownPanel() { return *panel_; }
    const Panel& ShownPanel() const { return *panel_; }
    /// A panel built from the document, the layout's tables included, for operating it.
    std::unique_ptr<Panel> BuildLivePanel() const;

    std::size_t ElementCount() const;
    const ElementClassDescription& ClassOf(std::size_t index) const;
    /// A field of an element as the document sets it (the class's default where it does not).
    FieldValue Field(std::size_t index, const FieldDescription& field) const;
    /// Where the element is shown (panel pixels, right and bottom exclusive).
    vcl::TRect Bounds(std::size_t index) const;
    vcl::TSize PanelSize() const;
    /// The topmost element whose shown bounds hold the point, or -1.
    int ElementAt(vcl::TPoint point) const;

    /// The grid places snap to; 1 to 64 pixels.
    int Grid() const { return grid_; }
    void SetGrid(int grid);
    bool Snapping() const { return snapping_; }
    void SetSnapping(bool snapping) { snapping_ = snapping; }
    /// The point on the nearest grid point while snapping is on, else as it is.
    vcl::TPoint Snapped(vcl::TPoint point) const;

    /// The selected elements, in scene order.
    const std::vector<std::size_t>& Selection() const { return selection_; }
    void Select(std::vector<std::size_t> indices);
    void SelectAll();
    void ToggleSelected(std::size_t index);
    /// Selects the elements whose shown bounds meet `area`.
    void SelectIn(const vcl::TRect& area);
    /// The class every selected element has; null when none is selected or they differ.
    const ElementClassDescription* SelectedClass() const;

    /// Places a new element of the class with its top left corner at `at` (snapped) on top of
    /// the others and selects it alone; returns its index.
    std::size_t Place(const ElementClassDescription& elementClass, vcl::TPoint at);
    /// Moves the selection by whole pixels.
    void MoveSelection(int dx, int dy);
    /// A mouse drag: from BeginDrag, Drag moves or resizes the selection by `offset` from where
    /// it was when the drag began (snapped to the grid), and EndDrag makes it one step.
    void BeginDrag();
    void Drag(DragKind kind, vcl::TPoint offset);
    void EndDrag();
    /// Sets a field of every selected element (they are of one class); throws SceneError
    /// naming the field when the value does not fit it, changing nothing.
    void SetField(const std::string& name, const FieldValue& value);
    void DeleteSelection();
    /// The selection as clipboard text, which Paste takes (in this editor or another).
    std::string CopySelection() const;
    /// Adds the elements of clipboard text on top and selects them, one grid step away from
    /// elements of their class at the same place; throws SceneError for text that holds none.
    void Paste(const std::string& text);
    void DuplicateSelection();
    void BringToFront();
    void SendToBack();
    /// Lines up the selected elements' edges or centres with the outermost of them.
    void Align(Alignment alignment);
    /// Spaces three or more selected elements evenly between the outermost two.
    void Distribute(Axis axis);
    /// Throws SceneError outside 1..kMaxPanelSide.
    void SetPanelSize(vcl::TSize size);
    /// Sets a host item by its name, as a scene's "host" gives it; throws SceneError.
    void SetHostItem(const std::string& name, const Json& value);

    /// Takes the document of `scene` (an autosaved state) as one step: the file's own state
    /// stays the saved one, and undo goes back to it.
    void Restore(const Scene& scene);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo();
    void Redo();
    /// Whether the document differs from the one last saved (or opened).
    bool Modified() const { return document_ != saved_; }

    /// The problems of the scene: elements overlapping, outside the panel or of no size, two
    /// elements of one class with one name, a TableIndex beyond the layout's tables, a signal
    /// without a name, a layout file that cannot be read.
    std::vector<SceneFinding> Check() const;

    /// Writes the document to `path` safely, keeping the file that was there as
    /// SceneBackupPath(path); on success the editor's path is `path` and the state is saved,
    /// and the autosaved state is removed.
    SceneWriteResult Save(const std::string& path);
    /// Writes the document to SceneAutosavePath(Path()).
    SceneWriteResult Autosave();
    void RemoveAutosave();

private:
    struct State {
        Json Document;
        std::vector<std::size_t> Selection;
    };

    // Runs `edit` on the document as one step of the history; no step when nothing changed.
    void Edit(const std::function<void()>& edit);
    void Rebuild();
    void Tell() const;
    Json& Elements();
    const Json& Elements() const;
    Json& ElementJson(std::size_t index);
    std::int64_t Integer(std::size_t index, const char* field) const;
    void SetInteger(std::size_t index, const char* field, std::int64_t value);
    // "Element 3 (TSignal A)" in findings.
    std::string Describe(std::size_t index) const;

    const ElementRegistry& registry_;
    vcl::FileServices& files_;
    std::string path_;
    std::filesystem::path directory_;
    Json document_;
    Json saved_;
    std::vector<std::size_t> selection_;
    std::vector<State> undo_;
    std::vector<State> redo_;
    // The document when a drag began; empty outside a drag.
    std::unique_ptr<State> dragStart_;
    // The layout's tables with the scene's records, read once.
    std::unique_ptr<TzoltAllg> tables_;
    std::string layoutProblem_;
    std::unique_ptr<Panel> panel_;
    int grid_ = kDefaultGrid;
    bool snapping_ = true;
};

} // namespace zolt

#pragma GCC visibility pop
