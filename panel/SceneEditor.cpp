/*
 * Edits a panel scene held as a JSON document, with undo, clipboard, checks and saving. A change
 * goes into document_, then Rebuild makes a new panel_ from it, and bounds, classes and hits are
 * read back from that panel. Commands run through Edit, which keeps a snapshot for undo and rolls
 * back on an exception; a drag keeps its own snapshot from BeginDrag to EndDrag. Indices in
 * selection_ count the document's elements, and match those of panel_ again once it is rebuilt.
 * Tell reports changes through Changed.
 */
#include <zolt/elements/TableAccess.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/SceneEditor.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/SafeFileWriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

namespace zolt {

namespace {

// The key that marks clipboard text as elements of a panel, with the scene format they are in.
const char* const kClipboardKey = "zolt-panel-elements";

constexpr int kMaxGrid = 64;

// The element classes whose TableIndex names a record of a layout table, and how a record is
// reached: one that is not there throws vcl::ERangeError naming the table and its range.
struct IndexedTable {
    const char* Class;
    void (*Reach)(const TzoltAllg& tables, std::int32_t index);
};

// Each entry fetches the record just for the range check that comes with it and drops the result.
const IndexedTable kIndexedTables[] = {
    {"TGleis", [](const TzoltAllg& t, std::int32_t i) { (void)GleisRecordAt(t, i); }},
    {"THauptgleis", [](const TzoltAllg& t, std::int32_t i) { (void)HauptgleisRecordAt(t, i); }},
    {"TWeiche", [](const TzoltAllg& t, std::int32_t i) { (void)WeicheRecordAt(t, i); }},
    {"TBahnUG", [](const TzoltAllg& t, std::int32_t i) { (void)BahnUGRecordAt(t, i); }},
};

// Touching edges do not count: 0 to 10 and 10 to 20 do not meet. A rectangle of no width lying
// strictly inside another does.
bool Meet(const vcl::TRect& a, const vcl::TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Writes a new file directly, or replaces an existing one and leaves the old content under the
// backup name.
vcl::SwapOutcome WriteSceneFile(vcl::FileServices& files, const std::string& path,
                                const std::string& text) {
    const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    vcl::SafeFileWriter writer(files, path);
    if (!files.Exists(path)) {
        writer.Open();
        writer.Write(bytes);
        return writer.Commit(vcl::SafeFileWriter::Existing::Keep);
    }
    // The new file gets the old one's owner and mode; the old one becomes the backup, whose
    // name must be free for that.
    writer.Open(path);
    writer.Write(bytes);
    const std::string backup = SceneBackupPath(path);
    // The previous backup is removed only once the new text has been written without error, so a
    // failed write does not cost the user that backup.
    if (writer.Error().Ok() && files.Exists(backup)) {
        if (const vcl::FileStatus removed = files.Remove(backup); !removed.Ok()) {
            // With the backup name still taken the swap cannot go on; the write is given up before
            // the commit, and the outcome carries the reason the removal failed.
            writer.Cancel();
            return vcl::SwapOutcome::UndoneBy(removed);
        }
    }
    return writer.Commit(vcl::SafeFileWriter::Existing::Backup, backup);
}

// Whether the new text is in place and what to tell the user are worked out separately; the
// message is empty when the outcome is Done.
SceneWriteResult ResultOf(const vcl::SwapOutcome& outcome, const std::string& path) {
    return {outcome.NameHoldsNew(), outcome.Result == vcl::SwapResult::Done
                                        ? std::string()
                                        : vcl::WriteOutcomeText(outcome, path)};
}

} // namespace

std::string SceneBackupPath(const std::string& scenePath) {
    return scenePath + "~";
}

std::string SceneAutosavePath(const std::string& scenePath) {
    return scenePath + ".autosave";
}

// A path without a file opens as an empty scene under that name, and nothing is created on disk
// here. An existing file must load and have a readable format, or the SceneError goes to the
// caller.
Scene OpenSceneForEditing(const std::string& path, vcl::FileServices& files) {
    if (!files.Exists(path)) {
        return Scene{vcl::PrintablePath(path), std::filesystem::path(path).parent_path(),
                     Json::object()};
    }
    Scene scene = LoadScene(path, files);
    CheckSceneFormat(scene);
    return scene;
}

// saved_ copies document_, and members are initialised in the order of their declaration, so
// document_ has to be declared before saved_.
SceneEditor::SceneEditor(const Scene& scene, const ElementRegistry& registry,
                         vcl::FileServices& files)
    : registry_(registry), files_(files), path_(scene.Name), directory_(scene.Directory),
      document_(NormalisedScene(scene, registry)), saved_(document_),
      tables_(std::make_unique<TzoltAllg>()) {
    // The layout and tables are read once, through a throwaway panel without elements.
    // BuildLivePanel then reuses tables_, so that an edit does not read the layout file again.
    Scene tablesOnly{scene.Name, scene.Directory, Json::object()};
    for (const char* key : {"layout", "tables"}) {
        if (document_.contains(key)) {
            tablesOnly.Document[key] = document_[key];
        }
    }
    try {
        *tables_ = BuildPanel(tablesOnly, registry_, files_)->HostWindow().Tables();
    } catch (const SceneError& e) {
        // The panel can still be edited; "Prüfen" says why its status lines read nothing.
        layoutProblem_ = e.what();
        // The second try keeps the scene's own table records and leaves out just the layout file.
        // A SceneError from this build is not caught and ends the construction.
        tablesOnly.Document.erase("layout");
        *tables_ = BuildPanel(tablesOnly, registry_, files_)->HostWindow().Tables();
    }
    Rebuild();
}

SceneEditor::~SceneEditor() = default;

std::string SceneEditor::Text() const {
    return document_.dump(2) + "\n";
}

// The layout and tables keys are taken out of a copy, so BuildPanel does not load them; the tables
// kept since construction are assigned instead. document_ itself keeps both keys for saving.
std::unique_ptr<Panel> SceneEditor::BuildLivePanel() const {
    Scene shown{path_, directory_, document_};
    shown.Document.erase("layout");
    shown.Document.erase("tables");
    std::unique_ptr<Panel> panel = BuildPanel(shown, registry_, files_);
    panel->HostWindow().MutableTables() = *tables_;
    return panel;
}

// The new panel is complete before the old one is let go: if building throws, panel_ is still the
// previous one.
void SceneEditor::Rebuild() {
    panel_ = BuildLivePanel();
}

void SceneEditor::Tell() const {
    if (Changed) {
        Changed();
    }
}

Json& SceneEditor::Elements() {
    return document_["elements"];
}

// Unlike the overload above, this one cannot create a missing key, so document_ must hold
// "elements" whenever it is called.
const Json& SceneEditor::Elements() const {
    return document_["elements"];
}

Json& SceneEditor::ElementJson(std::size_t index) {
    return Elements()[index];
}

std::size_t SceneEditor::ElementCount() const {
    return Elements().size();
}

// Looks in the panel, not the document: for an element added inside an Edit the index is valid
// only after the rebuild.
const ElementClassDescription& SceneEditor::ClassOf(std::size_t index) const {
    return *panel_->Elements()[index].Class;
}

// A normalised element leaves out fields that equal the defaults of its class, so a field missing
// in the document is read from the live control, which holds the default.
FieldValue SceneEditor::Field(std::size_t index, const FieldDescription& field) const {
    const Json& element = Elements()[index];
    if (element.contains(field.Name)) {
        return FieldValueFromJson(element[field.Name], field.Kind);
    }
    return field.Get(*panel_->Elements()[index].Control);
}

// The field must be present and a number. That holds for Left, Top, Width and Height, which a
// normalised element carries even when they are defaults.
std::int64_t SceneEditor::Integer(std::size_t index, const char* field) const {
    return Elements()[index][field].get<std::int64_t>();
}

void SceneEditor::SetInteger(std::size_t index, const char* field, std::int64_t value) {
    ElementJson(index)[field] = value;
}

// Taken from the live control, so inside an Edit it still gives the place and size from before
// that edit. Align and Distribute rely on this.
vcl::TRect SceneEditor::Bounds(std::size_t index) const {
    const vcl::TGraphicControl& control = *panel_->Elements()[index].Control;
    return {control.Left, control.Top, control.Left + control.Width, control.Top + control.Height};
}

vcl::TSize SceneEditor::PanelSize() const {
    return panel_->Size;
}

int SceneEditor::ElementAt(vcl::TPoint point) const {
    return panel_->ElementAt(point);
}

void SceneEditor::SetGrid(int grid) {
    // The lower limit of 1 also keeps Snapped from dividing by zero: 0 becomes 1, and 100 becomes
    // 64.
    grid_ = std::clamp(grid, 1, kMaxGrid);
}

vcl::TPoint SceneEditor::Snapped(vcl::TPoint point) const {
    if (!snapping_) {
        return point;
    }
    // Rounds to the nearest grid line, halves away from zero. With a grid of 8, 11 goes to 8, 12
    // to 16 and -12 to -16.
    const auto snap = [&](std::int32_t v) {
        return static_cast<std::int32_t>(std::lround(static_cast<double>(v) / grid_) * grid_);
    };
    return {snap(point.X), snap(point.Y)};
}

// Keeps selection_ sorted, free of duplicates and within the element list. DeleteSelection and the
// binary searches in BringToFront and SendToBack need that order, so code that sets selection_
// directly must keep it too.
void SceneEditor::Select(std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.erase(std::remove_if(indices.begin(), indices.end(),
                                 [&](std::size_t i) { return i >= ElementCount(); }),
                  indices.end());
    // Choosing the same elements again stays silent. A selection change alone makes no undo step.
    if (indices != selection_) {
        selection_ = std::move(indices);
        Tell();
    }
}

void SceneEditor::SelectAll() {
    std::vector<std::size_t> all(ElementCount());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    Select(std::move(all));
}

void SceneEditor::ToggleSelected(std::size_t index) {
    std::vector<std::size_t> selection = selection_;
    const auto it = std::find(selection.begin(), selection.end(), index);
    if (it == selection.end()) {
        selection.push_back(index);
    } else {
        selection.erase(it);
    }
    // Select sorts the appended index into place, and drops it if there is no such element.
    Select(std::move(selection));
}

// An element need only be partly inside the area to be selected.
void SceneEditor::SelectIn(const vcl::TRect& area) {
    std::vector<std::size_t> inside;
    for (std::size_t i = 0; i < ElementCount(); ++i) {
        if (Meet(Bounds(i), area)) {
            inside.push_back(i);
        }
    }
    Select(std::move(inside));
}

// Null means either that nothing is selected or that the classes differ. Classes are compared by
// address, so this counts on one description object per class.
const ElementClassDescription* SceneEditor::SelectedClass() const {
    const ElementClassDescription* shared = nullptr;
    for (const std::size_t i : selection_) {
        if (shared != nullptr && shared != &ClassOf(i)) {
            return nullptr;
        }
        shared = &ClassOf(i);
    }
    return shared;
}

// Runs one command as a single undo step. The callback may change document_ and selection_ freely
// and may throw halfway: both are put back and the exception goes on to the caller. It must not
// expect panel_ to follow, since the rebuild comes after it.
void SceneEditor::Edit(const std::function<void()>& edit) {
    State before{document_, selection_};
    try {
        edit();
    } catch (...) {
        document_ = std::move(before.Document);
        selection_ = std::move(before.Selection);
        throw;
    }
    // A command that leaves the document equal, such as moving by 0, adds no undo step and keeps
    // the redo steps; a listener is told only if the selection changed.
    if (document_ == before.Document) {
        if (selection_ != before.Selection) {
            Tell();
        }
        return;
    }
    undo_.push_back(std::move(before));
    // The undone states led on from a document that has now been changed differently, so they can
    // no longer be redone.
    redo_.clear();
    Rebuild();
    Tell();
}

std::size_t SceneEditor::Place(const ElementClassDescription& elementClass, vcl::TPoint at) {
    const vcl::TPoint place = Snapped(at);
    Edit([&] {
        Json element{{"class", elementClass.Name}, {"Left", place.X}, {"Top", place.Y}};
        // Normalising fills in Width and Height from the class, which the loop below reads, and
        // throws before the document is touched if the element is unusable.
        Json placed = NormalisedElement(element, registry_, "Element");
        // A class that is sized only while it paints starts with no size; it gets one that
        // shows where it is until it does.
        for (const char* side : {"Width", "Height"}) {
            if (placed[side].get<std::int64_t>() <= 0) {
                placed[side] = 2 * kDefaultGrid;
            }
        }
        Elements().push_back(std::move(placed));
        selection_ = {ElementCount() - 1};
    });
    return ElementCount() - 1;
}

// Moves by exact pixels and does not snap, so elements can be set off the grid this way.
void SceneEditor::MoveSelection(int dx, int dy) {
    Edit([&] {
        for (const std::size_t i : selection_) {
            SetInteger(i, "Left", Integer(i, "Left") + dx);
            SetInteger(i, "Top", Integer(i, "Top") + dy);
        }
    });
}

// A drag bypasses Edit, since its many steps should become one undo step. This snapshot is what
// each Drag starts from and what EndDrag puts on the undo stack.
void SceneEditor::BeginDrag() {
    dragStart_ = std::make_unique<State>(State{document_, selection_});
}

// The offset is the whole way from the start of the drag, not from the last call. Without
// BeginDrag or a selection nothing happens.
void SceneEditor::Drag(DragKind kind, vcl::TPoint offset) {
    if (!dragStart_ || selection_.empty()) {
        return;
    }
    const Json& start = dragStart_->Document["elements"];
    const auto at = [&](std::size_t i, const char* field) {
        return static_cast<std::int32_t>(start[i][field].get<std::int64_t>());
    };
    const std::size_t first = selection_.front();
    // Starting over from the snapshot keeps rounding from one step out of the next. The start
    // reference points into dragStart_, so it stays valid when document_ is replaced.
    document_ = dragStart_->Document;
    if (offset.X == 0 && offset.Y == 0) {
        // Back where it began: nothing snaps.
    } else if (kind == DragKind::Move) {
        // The first selected element lands on the grid; the others keep their distance to it.
        const vcl::TPoint from{at(first, "Left"), at(first, "Top")};
        // With a grid of 8, a first element at 10 dragged by 5 goes to 15 and snaps to 16; a
        // second one at 30 moves by the same 6 to 36.
        const vcl::TPoint to = Snapped({from.X + offset.X, from.Y + offset.Y});
        for (const std::size_t i : selection_) {
            SetInteger(i, "Left", at(i, "Left") + to.X - from.X);
            SetInteger(i, "Top", at(i, "Top") + to.Y - from.Y);
        }
    } else {
        for (const std::size_t i : selection_) {
            // When sizing, each element's own lower right corner snaps while its upper left stays.
            // The size stops at 1: with a grid of 8, Left 10, Width 20 and an offset of -25 give a
            // corner at 5, snapped to 8, and so a width of 1 instead of -2.
            const vcl::TPoint corner = Snapped({at(i, "Left") + at(i, "Width") + offset.X,
                                                at(i, "Top") + at(i, "Height") + offset.Y});
            SetInteger(i, "Width", std::max(1, corner.X - at(i, "Left")));
            SetInteger(i, "Height", std::max(1, corner.Y - at(i, "Top")));
        }
    }
    Rebuild();
    Tell();
}

void SceneEditor::EndDrag() {
    if (!dragStart_) {
        return;
    }
    // A drag that ends where it began leaves no undo step and keeps the redo steps. The panel is
    // already up to date from the last Drag.
    if (document_ != dragStart_->Document) {
        undo_.push_back(std::move(*dragStart_));
        redo_.clear();
    }
    dragStart_.reset();
    Tell();
}

// Works only when the selected elements share one class that has the field; an empty or mixed
// selection ends in the SceneError.
void SceneEditor::SetField(const std::string& name, const FieldValue& value) {
    const ElementClassDescription* elementClass = SelectedClass();
    const FieldDescription* field = elementClass ? elementClass->FindField(name) : nullptr;
    if (field == nullptr) {
        throw SceneError(name + ": kein Feld der ausgewählten Elemente");
    }
    Edit([&] {
        for (const std::size_t i : selection_) {
            // The value is tried on a copy, and normalising may drop the field again if it equals
            // the default. If one element refuses the value, Edit takes back the ones already
            // changed.
            Json element = ElementJson(i);
            element[name] = FieldValueToJson(value, field->Kind);
            ElementJson(i) = NormalisedElement(element, registry_, Describe(i));
        }
    });
}

void SceneEditor::DeleteSelection() {
    Edit([&] {
        // From the highest index down, because erasing shifts the elements behind: with 1 and 3
        // selected, erasing 1 first would move 3 to 2.
        for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) {
            Elements().erase(*it);
        }
        selection_.clear();
    });
}

std::string SceneEditor::CopySelection() const {
    Json elements = Json::array();
    for (const std::size_t i : selection_) {
        elements.push_back(Elements()[i]);
    }
    // The marker's value is the scene format, which Paste checks before it reads the elements.
    return Json{{kClipboardKey, kSceneFormat}, {"elements", std::move(elements)}}.dump(2) + "\n";
}

void SceneEditor::Paste(const std::string& text) {
    const std::string where = "Zwischenablage";
    // The clipboard can hold text of any kind, so syntax and nesting are checked before
    // Json::parse builds anything from it.
    if (JsonTextProblem(text, kMaxSceneNesting)) {
        throw SceneError(where + ": keine Elemente einer Tafel");
    }
    const Json clip = Json::parse(text);
    if (!clip.is_object() || !clip.contains(kClipboardKey) || !clip.contains("elements") ||
        !clip["elements"].is_array()) {
        throw SceneError(where + ": keine Elemente einer Tafel");
    }
    // The marker's number is wrapped as the "format" of a small scene, so that clipboard text of a
    // newer format is refused just as a scene file would be.
    CheckSceneFormat(Scene{where, {}, Json{{"format", clip[kClipboardKey]}}});
    std::vector<Json> pasted;
    for (std::size_t i = 0; i < clip["elements"].size(); ++i) {
        // All elements are normalised before the document changes, so one bad element stops the
        // whole paste, and the error names its position.
        pasted.push_back(NormalisedElement(clip["elements"][i], registry_,
                                           where + ": elements[" + std::to_string(i) + "]"));
    }
    // Pasted where it was copied, elements of one class would hide each other: step away
    // until none lies on its like.
    const auto onItsLike = [&](std::int64_t shift) {
        return std::any_of(pasted.begin(), pasted.end(), [&](const Json& p) {
            return std::any_of(Elements().begin(), Elements().end(), [&](const Json& e) {
                return e["class"] == p["class"] &&
                       e["Left"].get<std::int64_t>() == p["Left"].get<std::int64_t>() + shift &&
                       e["Top"].get<std::int64_t>() == p["Top"].get<std::int64_t>() + shift;
            });
        });
    };
    constexpr int kMaxSteps = 100;
    std::int64_t shift = 0;
    // With a grid of 8, a copy of an element at 40, 40 goes to 48, 48, and the next paste to 56,
    // 56. All pasted elements share one shift. After 100 steps the place is taken as it is, even
    // if still occupied.
    for (int step = 0; step < kMaxSteps && onItsLike(shift); ++step) {
        shift += grid_;
    }
    Edit([&] {
        selection_.clear();
        for (Json& element : pasted) {
            element["Left"] = element["Left"].get<std::int64_t>() + shift;
            element["Top"] = element["Top"].get<std::int64_t>() + shift;
            // The count before the append is the index the new element gets; the pasted elements
            // end up as the selection.
            selection_.push_back(ElementCount());
            Elements().push_back(std::move(element));
        }
    });
}

void SceneEditor::DuplicateSelection() {
    if (!selection_.empty()) {
        Paste(CopySelection());
    }
}

// Moves the selected elements to the end of the list, with both groups keeping their inner order.
// Of five elements with 1 and 3 selected, the order becomes 0, 2, 4, 1, 3.
void SceneEditor::BringToFront() {
    Edit([&] {
        Json kept = Json::array();
        Json moved = Json::array();
        for (std::size_t i = 0; i < ElementCount(); ++i) {
            const bool selected = std::binary_search(selection_.begin(), selection_.end(), i);
            (selected ? moved : kept).push_back(Elements()[i]);
        }
        // Must be taken before the moved elements are appended: it is the index of the first of
        // them. In the example it is 3, and the selection becomes 3 and 4.
        const std::size_t first = kept.size();
        for (Json& element : moved) {
            kept.push_back(std::move(element));
        }
        Elements() = std::move(kept);
        for (std::size_t k = 0; k < selection_.size(); ++k) {
            selection_[k] = first + k;
        }
    });
}

// The mirror of BringToFront: with 1 and 3 of five selected, the order becomes 1, 3, 0, 2, 4 and
// the selection 0 and 1.
void SceneEditor::SendToBack() {
    Edit([&] {
        Json moved = Json::array();
        Json kept = Json::array();
        for (std::size_t i = 0; i < ElementCount(); ++i) {
            const bool selected = std::binary_search(selection_.begin(), selection_.end(), i);
            (selected ? moved : kept).push_back(Elements()[i]);
        }
        for (Json& element : kept) {
            moved.push_back(std::move(element));
        }
        Elements() = std::move(moved);
        for (std::size_t k = 0; k < selection_.size(); ++k) {
            selection_[k] = k;
        }
    });
}

void SceneEditor::Align(Alignment alignment) {
    if (selection_.size() < 2) {
        return;
    }
    // The box around all selected elements is the reference, not any single one, so the result
    // does not depend on the order of selecting.
    vcl::TRect all = Bounds(selection_.front());
    for (const std::size_t i : selection_) {
        const vcl::TRect b = Bounds(i);
        all = {std::min(all.Left, b.Left), std::min(all.Top, b.Top), std::max(all.Right, b.Right),
               std::max(all.Bottom, b.Bottom)};
    }
    Edit([&] {
        for (const std::size_t i : selection_) {
            const vcl::TRect b = Bounds(i);
            const std::int32_t width = b.Right - b.Left;
            const std::int32_t height = b.Bottom - b.Top;
            switch (alignment) {
            case Alignment::Left:
                SetInteger(i, "Left", all.Left);
                break;
            case Alignment::HorizontalCentre:
                // For elements at 0 to 20 and 30 to 40 the box is 0 to 40; they go to (40 - 20) /
                // 2 = 10 and (40 - 10) / 2 = 15, both centred on 20.
                SetInteger(i, "Left", (all.Left + all.Right - width) / 2);
                break;
            case Alignment::Right:
                SetInteger(i, "Left", all.Right - width);
                break;
            case Alignment::Top:
                SetInteger(i, "Top", all.Top);
                break;
            case Alignment::VerticalCentre:
                SetInteger(i, "Top", (all.Top + all.Bottom - height) / 2);
                break;
            case Alignment::Bottom:
                SetInteger(i, "Top", all.Bottom - height);
                break;
            }
        }
    });
}

void SceneEditor::Distribute(Axis axis) {
    // The outermost two stay, so there is something to move only from three on. This also keeps
    // the divisor of the gap above zero.
    if (selection_.size() < 3) {
        return;
    }
    const bool horizontal = axis == Axis::Horizontal;
    const auto start = [&](std::size_t i) { return horizontal ? Bounds(i).Left : Bounds(i).Top; };
    const auto extent = [&](std::size_t i) {
        const vcl::TRect b = Bounds(i);
        return horizontal ? b.Right - b.Left : b.Bottom - b.Top;
    };
    std::vector<std::size_t> order = selection_;
    // Neighbours are counted by place, not by index; elements starting at the same place keep
    // their index order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return start(a) < start(b); });
    const std::int64_t from = start(order.front());
    const std::int64_t to = start(order.back()) + extent(order.back());
    std::int64_t extents = 0;
    for (const std::size_t i : order) {
        extents += extent(i);
    }
    // Equal gaps between neighbours; the outermost two stay where they are.
    const double gap =
        static_cast<double>(to - from - extents) / static_cast<double>(order.size() - 1);
    Edit([&] {
        std::int64_t before = 0;
        for (std::size_t k = 1; k + 1 < order.size(); ++k) {
            before += extent(order[k - 1]);
            // Each place is rounded from the full sum, so the rounding does not add up from one
            // element to the next.
            const std::int64_t place = from + before + std::llround(gap * static_cast<double>(k));
            SetInteger(order[k], horizontal ? "Left" : "Top", place);
        }
    });
}

void SceneEditor::SetPanelSize(vcl::TSize size) {
    Edit([&] {
        Json changed = document_;
        changed["size"] = {size.cx, size.cy};
        // The whole scene is normalised again, which checks the new size; if it is refused, Edit
        // puts the old document back.
        document_ = NormalisedScene(Scene{path_, directory_, changed}, registry_);
    });
}

void SceneEditor::SetHostItem(const std::string& name, const Json& value) {
    Edit([&] {
        Json changed = document_;
        // A normalised scene may have no host entry, so an empty object stands in before the item
        // is set.
        changed["host"] = document_.value("host", Json::object());
        changed["host"][name] = value;
        document_ = NormalisedScene(Scene{path_, directory_, changed}, registry_);
    });
}

void SceneEditor::Restore(const Scene& scene) {
    // Normalised outside Edit, so an unusable scene throws before anything is touched. The
    // replacement itself is one undo step.
    Json restored = NormalisedScene(scene, registry_);
    Edit([&] {
        document_ = std::move(restored);
        selection_.clear();
    });
}

void SceneEditor::Undo() {
    if (undo_.empty()) {
        return;
    }
    // The current state moves to the other stack before the older one takes its place, so Redo can
    // bring it back with its selection. saved_ stays as it is.
    redo_.push_back(State{std::move(document_), std::move(selection_)});
    document_ = std::move(undo_.back().Document);
    selection_ = std::move(undo_.back().Selection);
    undo_.pop_back();
    Rebuild();
    Tell();
}

void SceneEditor::Redo() {
    if (redo_.empty()) {
        return;
    }
    undo_.push_back(State{std::move(document_), std::move(selection_)});
    document_ = std::move(redo_.back().Document);
    selection_ = std::move(redo_.back().Selection);
    redo_.pop_back();
    Rebuild();
    Tell();
}

// Gives for instance "Element 2 (TGleis A1)", or "Element 2 (TGleis)" when the name is empty or
// the class has no such field. Indices count from 0.
std::string SceneEditor::Describe(std::size_t index) const {
    const ElementClassDescription& elementClass = ClassOf(index);
    std::string text = "Element " + std::to_string(index) + " (" + elementClass.Name;
    if (const FieldDescription* name = elementClass.FindField("ElementName")) {
        const std::string shown = std::get<std::string>(Field(index, *name));
        text += shown.empty() ? "" : " " + shown;
    }
    return text + ")";
}

// Collects findings without changing the scene, each with the indices of the elements concerned;
// the layout problem from construction has none.
std::vector<SceneFinding> SceneEditor::Check() const {
    std::vector<SceneFinding> findings;
    if (!layoutProblem_.empty()) {
        findings.push_back({layoutProblem_, {}});
    }
    const vcl::TSize size = PanelSize();
    const vcl::TRect panelArea{0, 0, size.cx, size.cy};
    Panel scratch;
    for (std::size_t i = 0; i < ElementCount(); ++i) {
        const vcl::TRect b = Bounds(i);
        const std::string extent =
            std::to_string(b.Right - b.Left) + " x " + std::to_string(b.Bottom - b.Top);
        if (b.Right <= b.Left || b.Bottom <= b.Top) {
            // A fresh control of the same class shows whether the size is merely its default,
            // which the message then says.
            const PanelElement fresh = scratch.AddElement(ClassOf(i));
            const bool defaults = b.Right - b.Left == fresh.Control->Width &&
                                  b.Bottom - b.Top == fresh.Control->Height;
            findings.push_back({Describe(i) + " ist " + extent +
                                    " Pixel groß und damit unsichtbar" +
                                    (defaults ? " (Breite und Höhe sind die Vorgabewerte "
                                                "seiner Klasse)"
                                              : ""),
                                {i}});
        } else if (b.Left < 0 || b.Top < 0 || b.Right > panelArea.Right ||
                   b.Bottom > panelArea.Bottom) {
            findings.push_back({Describe(i) + " liegt nicht ganz auf der Tafel (" +
                                    std::to_string(size.cx) + " x " + std::to_string(size.cy) + ")",
                                {i}});
        }
    }
    // Each pair is looked at once, as j starts behind i, so the work grows with the square of the
    // element count.
    for (std::size_t i = 0; i < ElementCount(); ++i) {
        for (std::size_t j = i + 1; j < ElementCount(); ++j) {
            if (Meet(Bounds(i), Bounds(j))) {
                findings.push_back(
                    {Describe(i) + " und " + Describe(j) + " überlappen sich", {i, j}});
            }
        }
    }
    std::map<std::pair<std::string, std::string>, std::size_t> named;
    for (std::size_t i = 0; i < ElementCount(); ++i) {
        const ElementClassDescription& elementClass = ClassOf(i);
        const FieldDescription* name = elementClass.FindField("ElementName");
        if (name == nullptr) {
            continue;
        }
        const std::string shown = std::get<std::string>(Field(i, *name));
        if (shown.empty()) {
            if (elementClass.Name.starts_with("TSignal")) {
                findings.push_back({Describe(i) + " ist ein Signal ohne Namen", {i}});
            }
            continue;
        }
        const FieldDescription* prefix = elementClass.FindField("AreaPrefix");
        const std::string identity =
            (prefix ? std::get<std::string>(Field(i, *prefix)) : std::string()) + shown;
        // emplace leaves an existing entry alone, so later namesakes are reported against the
        // first: the same name at 1, 4 and 6 gives the pairs 1, 4 and 1, 6. Only elements of the
        // same class can clash.
        const auto [first, fresh] = named.emplace(std::pair{elementClass.Name, identity}, i);
        if (!fresh) {
            findings.push_back({Describe(i) + " hat denselben Namen wie " + Describe(first->second),
                                {first->second, i}});
        }
    }
    if (document_.contains("layout") || document_.contains("tables")) {
        for (std::size_t i = 0; i < ElementCount(); ++i) {
            for (const IndexedTable& table : kIndexedTables) {
                const FieldDescription* index = ClassOf(i).FindField("TableIndex");
                if (ClassOf(i).Name != table.Class || index == nullptr) {
                    continue;
                }
                // Caught for each element, so one index out of range becomes a finding and the
                // check goes on.
                try {
                    table.Reach(*tables_, static_cast<std::int32_t>(
                                              std::get<std::int64_t>(Field(i, *index))));
                } catch (const vcl::ERangeError& e) {
                    findings.push_back({Describe(i) + ": TableIndex: " + e.what(), {i}});
                }
            }
        }
    }
    return findings;
}

SceneWriteResult SceneEditor::Save(const std::string& path) {
    const SceneWriteResult result = ResultOf(WriteSceneFile(files_, path, Text()), path);
    if (result.Written) {
        // Has to come before path_ changes, since the autosave's name is made from path_: when
        // saving under a new name, it is the old name's autosave that goes. If nothing was
        // written, the editor's state stays as it was.
        RemoveAutosave();
        path_ = path;
        directory_ = std::filesystem::path(path).parent_path();
        saved_ = document_;
        Tell();
    }
    return result;
}

// Writes beside the scene and leaves path_ and saved_ alone, so an autosave does not count as
// saving. The previous autosave is replaced without a backup.
SceneWriteResult SceneEditor::Autosave() {
    const std::string text = Text();
    const std::string path = SceneAutosavePath(path_);
    return ResultOf(vcl::WriteWholeFile(files_, path,
                                        std::as_bytes(std::span(text.data(), text.size())),
                                        vcl::SafeFileWriter::Existing::Replace),
                    path);
}

// A failed removal is ignored, since the scene itself is already written when Save calls this.
void SceneEditor::RemoveAutosave() {
    const std::string autosave = SceneAutosavePath(path_);
    if (files_.Exists(autosave)) {
        (void)files_.Remove(autosave);
    }
}

} // namespace zolt
