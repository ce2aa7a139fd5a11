/*
 * Turns a JSON scene into a panel of live controls, keeps the controls' order and lifetime, and
 * drives their painting in passes. LoadScene reads and checks the file's text, and BuildPanel then
 * fills a new Panel step by step: size, host items, layout file, table overrides, and last the
 * elements, which are created against that host. The readers pass a growing `where` text down, so
 * a bad value deep in the scene ends as a SceneError naming its place. Panel changes its element
 * list first and tells its watchers afterwards. PaintPanel and PaintArea both rest on PaintPass,
 * which reports the controls that changed size while painting.
 */
#include <zolt/elements/ElementArrays.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <iterator>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zolt {

namespace {

// Builds the place named in error messages: "scene.json: host" and "Enabled" give "scene.json:
// host.Enabled". An empty `where` gives the bare key, without a leading dot.
std::string Member(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// The conversion error knows only the value, so it is rethrown here with the place in front. The
// target is assigned after the conversion has succeeded, so a bad value leaves it as it was.
template <class V> void ReadInto(V& target, const Json& value, const std::string& where) {
    try {
        target = ValueFromJson<V>(value);
    } catch (const FieldValueError& e) {
        throw SceneError(where + ": " + e.what());
    }
}

// Called before a value's items() are walked, so that a list or a plain value is refused with a
// message of its own instead of failing later on its keys.
void RequireObject(const Json& value, const std::string& where) {
    if (!value.is_object()) {
        throw SceneError(where + ": erwartet ein Objekt");
    }
}

// An observed host value is read as its value and set once, so a scene's item is one change.
template <class V>
void ReadInto(HostValue<V>& target, const Json& value, const std::string& where) {
    V read{};
    ReadInto(read, value, where);
    target = std::move(read);
}

// Host items as scenes give them and state dumps show them.
void ReadHostItem(HostText& text, const Json& value, const std::string& where) {
    ReadInto(text.Text, value, where);
}
Json HostItemJson(const HostText& text) {
    return text.Text.Value();
}

// Takes both forms, an object or a bare boolean. An empty object is accepted and leaves the button
// as it is.
void ReadHostItem(HostButton& button, const Json& value, const std::string& where) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (key != "Enabled") {
                throw SceneError(where + ": unbekannter Eintrag \"" + key + "\" eines Knopfs");
            }
            ReadInto(button.Enabled, item, Member(where, key));
        }
        // The object form is done here; falling through would read the object itself as the
        // boolean and throw.
        return;
    }
    ReadInto(button.Enabled, value, where);
}
Json HostItemJson(const HostButton& button) {
    return Json{{"Enabled", button.Enabled.Value()}};
}

void ReadHostItem(HostCheckBox& box, const Json& value, const std::string& where) {
    ReadInto(box.Checked, value, where);
}
Json HostItemJson(const HostCheckBox& box) {
    return box.Checked.Value();
}

// Only the table's size can be set. It is read as a plain value, not through the observed-value
// overload.
void ReadHostItem(HostViewTable& table, const Json& value, const std::string& where) {
    ReadInto(table.Size, value, where);
}
Json HostItemJson(const HostViewTable& table) {
    return table.Size;
}

// Chosen over the plain V& overload below for observed numbers because HostValue<V>& is the more
// specialized match.
template <class V>
void ReadHostItem(HostValue<V>& number, const Json& value, const std::string& where) {
    static_assert(std::is_integral_v<V>, "the mode values are integers");
    ReadInto(number, value, where);
}
template <class V> Json HostItemJson(const HostValue<V>& number) {
    static_assert(std::is_integral_v<V>, "the mode values are integers");
    return number.Value();
}

// The fallback for host items without an overload of their own. The assertion turns a new item
// type that is not an integer into a compile error here, until it gets its own ReadHostItem and
// HostItemJson.
template <class V> void ReadHostItem(V& number, const Json& value, const std::string& where) {
    static_assert(std::is_integral_v<V>, "the other host items are integers");
    ReadInto(number, value, where);
}
template <class V> Json HostItemJson(const V& number) {
    static_assert(std::is_integral_v<V>, "the other host items are integers");
    return number;
}

// Pairs a JSON key with the 16-bit record member it sets, so one reader serves every record type.
template <class Record>
using RecordFields = std::vector<std::pair<const char*, std::int16_t Record::*>>;

// Sets just the fields the scene names; the others keep what the record held before, for instance
// from the layout file. Fields read before a bad one stay set.
template <class Record>
void ReadRecord(Record& record, const Json& value, const RecordFields<Record>& fields,
                const std::string& where) {
    RequireObject(value, where);
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const Json& item = entry.value();
        // Compares text, not pointers, since the key is a std::string. The lists are two entries
        // long, so a linear search is enough.
        const auto it = std::find_if(fields.begin(), fields.end(),
                                     [&](const auto& f) { return key == f.first; });
        if (it == fields.end()) {
            throw SceneError(where + ": unbekanntes Feld \"" + key + "\" des Datensatzes");
        }
        ReadInto(record.*(it->second), item, Member(where, key));
    }
}

// A counted list: list form sets records from 0, object form by index; both grow the list.
template <class Record>
void ReadCountedList(RecordList<Record>& table, const Json& value,
                     const RecordFields<Record>& fields, const std::string& where) {
    constexpr std::int64_t kMaxRecords = 65536;
    // Returns the record at `index`, growing the list first when it is too short. With 2 records,
    // index 5 grows the list to 6: records 2 to 4 are default ones and 5 is the one to fill. An
    // index already present is returned with its contents, so it is overridden field by field.
    const auto record = [&](std::int64_t index) -> Record& {
        if (table.size() <= static_cast<std::size_t>(index)) {
            table.resize(static_cast<std::size_t>(index) + 1, Record{});
        }
        return table[static_cast<std::size_t>(index)];
    };
    // The position in the JSON list is the record index. Records of the table beyond the end of
    // the JSON list are left alone.
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadRecord(record(static_cast<std::int64_t>(i)), value[i], fields,
                       where + "[" + std::to_string(i) + "]");
        }
        return;
    }
    if (!value.is_object()) {
        throw SceneError(where +
                         ": erwartet eine Liste von Datensätzen oder ein Objekt mit Indizes");
    }
    for (const auto& [key, item] : value.items()) {
        std::int64_t index = -1;
        std::istringstream in(key);
        in >> index;
        // The whole key must be a number: "12a" reads 12 but stops before the end, so eof() is
        // false, and an empty key fails to read at all. The upper bound keeps a single key from
        // growing the list beyond 65536 records.
        if (!in || !in.eof() || index < 0 || index >= kMaxRecords) {
            throw SceneError(where + ": \"" + key + "\" ist kein Datensatzindex von 0 bis " +
                             std::to_string(kMaxRecords - 1));
        }
        ReadRecord(record(index), item, fields, Member(where, key));
    }
}

// A fixed table numbered 1..N: object form only, keyed by record number.
template <class Table, class Record>
void ReadNumberedTable(Table& table, const Json& value, const RecordFields<Record>& fields,
                       const std::string& where) {
    const std::string range = "von 1 bis " + std::to_string(Table::Size);
    if (!value.is_object()) {
        throw SceneError(where + ": erwartet ein Objekt mit den Datensatznummern " + range +
                         " als Schlüsseln");
    }
    for (const auto& [key, item] : value.items()) {
        std::int64_t number = 0;
        std::istringstream in(key);
        in >> number;
        // The same whole-key test as for counted lists, but the range comes from the table type. 0
        // is refused, as the numbering starts at 1.
        if (!in || !in.eof() || !Table::Contains(number)) {
            throw SceneError(where + ": \"" + key + "\" ist keine Datensatznummer " + range);
        }
        // The number goes in unshifted: the table's own index operator counts from 1.
        ReadRecord(table[static_cast<std::size_t>(number)], item, fields, Member(where, key));
    }
}

// A scene's records of a counted list and of a numbered table.
template <class Record>
void ReadTable(RecordList<Record>& table, const Json& value, const RecordFields<Record>& fields,
               const std::string& where) {
    ReadCountedList(table, value, fields, where);
}
// Taken for tables that are not a RecordList; for those the overload above is the more specialized
// match. ApplyTables can therefore call ReadTable without knowing which kind a table is.
template <class Table, class Record>
void ReadTable(Table& table, const Json& value, const RecordFields<Record>& fields,
               const std::string& where) {
    ReadNumberedTable(table, value, fields, where);
}

// "GleisTab, BahnUGTab, WeicheTab oder HauptgleisTab"
std::string ElementTableNames() {
    std::vector<std::string_view> names;
// Each table line of the included list becomes one push_back, so the message follows the list when
// a table is added.
#define ZOLT_ELEMENT_TABLE(Table, ...) names.push_back(#Table);
#include <zolt/layout/ElementTables.def>
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // The last name is joined with " oder ", the ones before it with a comma.
            text += i + 1 == names.size() ? " oder " : ", ";
        }
        text += names[i];
    }
    return text;
}

// Why a scene or layout file could not be read, in the tool's words.
std::string ReadFailure(const vcl::FileStatus& status, std::uint64_t limit) {
    switch (status.Errno) {
    case EINVAL:
        return "Keine reguläre Datei";
    case EFBIG:
        // Shifting by 20 divides the byte limit by 1048576: 4194304 bytes are shown as 4 MiB.
        return "Größer als " + std::to_string(limit >> 20) + " MiB";
    default:
        return vcl::ErrnoText(status.Errno);
    }
}

} // namespace

PanelHost::PanelHost() : tables_(std::make_unique<TzoltAllg>()) {}

// Defined here because the header only declares TzoltAllg, and the unique_ptr needs the complete
// type to delete it.
PanelHost::~PanelHost() = default;

// Moves the contents into the existing object, so references handed out by Tables() and
// MutableTables() stay valid. `tables` must not be null, as it is dereferenced.
void PanelHost::SetTables(std::unique_ptr<TzoltAllg> tables) {
    *tables_ = std::move(*tables);
}

// Looks each key up by visiting the host's items; the item's type then picks the ReadHostItem
// overload. Items set before a bad one stay set.
void ApplyHostItems(Host& host, const Json& items, const std::string& where) {
    RequireObject(items, where);
    for (const auto& entry : items.items()) {
        const std::string& key = entry.key();
        const Json& value = entry.value();
        bool known = false;
        ForEachHostItem(host, [&](std::string_view name, auto& item) {
            if (name == key) {
                ReadHostItem(item, value, Member(where, key));
                known = true;
            }
        });
        if (!known) {
            throw SceneError(where + ": unbekannter Eintrag \"" + key + "\"");
        }
    }
}

// Walks the same item list as ApplyHostItems, so an item added there appears in both without a
// change here.
Json HostState(const Host& host) {
    Json state = Json::object();
    ForEachHostItem(host, [&](std::string_view name, const auto& item) {
        state[std::string(name)] = HostItemJson(item);
    });
    return state;
}

void ApplyTables(TzoltAllg& tables, const Json& overrides, const std::string& where) {
    RequireObject(overrides, where);
    for (const auto& [key, value] : overrides.items()) {
        const std::string at = Member(where, key);
        bool known = false;
// Expands to one test per table in the included list. The JSON key is the table's name and the two
// field names serve both as JSON keys and as member pointers; Letter is not used here. The
// `fields` list is static, so it is built once per table, when that table is first named.
#define ZOLT_ELEMENT_TABLE(Table, Family, Letter, Field1, Field2)                                  \
    if (key == #Table) {                                                                           \
        static const RecordFields<Family##Record> fields{{#Field1, &Family##Record::Field1},       \
                                                         {#Field2, &Family##Record::Field2}};      \
        ReadTable(tables.Table, value, fields, at);                                                \
        known = true;                                                                              \
    }
#include <zolt/layout/ElementTables.def>
        if (!known) {
            throw SceneError(where + ": unbekannte Tabelle \"" + key + "\" (" +
                             ElementTableNames() + ")");
        }
    }
}

// Recurses into each item's own subitems; an item without any gets an empty list, which ends the
// recursion.
Json MenuTree(const vcl::TMenuItem& parent) {
    Json items = Json::array();
    for (const vcl::TMenuItem* item : parent.SubItems()) {
        items.push_back(Json{{"caption", item->Caption},
                             {"enabled", item->Enabled},
                             {"visible", item->Visible},
                             {"items", MenuTree(*item)}});
    }
    return items;
}

Panel::Panel() : Size(kDefaultPanelSize), owner_(std::make_unique<vcl::TComponent>(nullptr)) {}

Panel::~Panel() {
    // Watchers let go first: a window may still paint or be told of its elements as they go.
    const std::vector<PanelWatcher*> watchers = std::move(watchers_);
    // A watcher may call Unwatch from PanelDestroyed. That then erases from this empty member and
    // leaves the local list being walked untouched.
    watchers_.clear();
    for (PanelWatcher* watcher : watchers) {
        watcher->PanelDestroyed();
    }
    // The element list is emptied before the controls are deleted, so code running during the
    // deletion finds no freed control in it.
    Free(std::exchange(elements_, {}));
    // Goes after its controls and while host_ still exists, since host_ is destroyed only after
    // this body.
    owner_.reset();
}

// The reference points into the element vector, so use it before elements are next added, removed
// or moved; the Control pointer in it stays good until that control is freed.
PanelElement& Panel::AddElement(const ElementClassDescription& elementClass) {
    TElementControl* control = elementClass.Create(owner_.get(), host_);
    elements_.push_back(PanelElement{&elementClass, control});
    TellElementsChanged();
    return elements_.back();
}

// Compares addresses, so the result is this very control and not one with equal fields. The index
// holds until the order next changes.
int Panel::IndexOf(const vcl::TGraphicControl& control) const {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].Control == &control) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Panel::Free(const std::vector<PanelElement>& elements) {
    // Last added first, as their owner would free them.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // Taken out before the delete, so that ElementArrays does not keep a pointer to a freed
        // control.
        ElementArrays.Remove(*it->Control);
        delete it->Control;
    }
}

void Panel::RemoveElement(std::size_t index) {
    // The check is gone when NDEBUG is defined, so the caller must make sure the index is in
    // range.
    assert(index < elements_.size() && "RemoveElement of an index the panel does not have");
    // A copy, because the erase below overwrites or drops the entry while its control still has to
    // be freed.
    const PanelElement removed = elements_[index];
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
    Free({removed});
    TellElementsChanged();
}

// Watchers are told once for the whole clearing, and not at all when there was nothing to clear.
void Panel::ClearElements() {
    if (elements_.empty()) {
        return;
    }
    Free(std::exchange(elements_, {}));
    TellElementsChanged();
}

void Panel::MoveElement(std::size_t from, std::size_t to) {
    assert(from < elements_.size() && to < elements_.size() &&
           "MoveElement of an index the panel does not have");
    if (from == to) {
        return;
    }
    const auto at = [&](std::size_t i) {
        return elements_.begin() + static_cast<std::ptrdiff_t>(i);
    };
    // Moving up rotates the range left by one: A B C D with from 1 and to 3 becomes A C D B.
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
        // Moving down rotates it right by one: A B C D with from 3 and to 1 becomes A D B C.
        std::rotate(at(to), at(from), at(from + 1));
    }
    TellElementsChanged();
}

// Keeps the address without owning the watcher, which must call Unwatch before it ends. A watcher
// added twice is told twice.
void Panel::Watch(PanelWatcher& watcher) {
    watchers_.push_back(&watcher);
}

// Removes every entry of this watcher, so one call also undoes a double Watch; an unknown watcher
// is ignored.
void Panel::Unwatch(PanelWatcher& watcher) {
    std::erase(watchers_, &watcher);
}

void Panel::TellElementsChanged() {
    // A watcher may stop watching while it is told.
    const std::vector<PanelWatcher*> watchers = watchers_;
    // Walks the copy, since an Unwatch during the call erases from watchers_ and would invalidate
    // the iterators of a loop over it.
    for (PanelWatcher* watcher : watchers) {
        watcher->ElementsChanged();
    }
}

// Sets the fields one after another without undoing earlier ones when a later one fails. A key
// must be a field of the class, so "class" has to be removed by the caller.
void Panel::ApplyFields(const PanelElement& element, const Json& fields, const std::string& where) {
    RequireObject(fields, where);
    for (const auto& [key, value] : fields.items()) {
        const FieldDescription* field = element.Class->FindField(key);
        if (!field) {
            throw SceneError(where + ": unbekanntes Feld \"" + key + "\" von " +
                             element.Class->Name);
        }
        try {
            field->Set(*element.Control, FieldValueFromJson(value, field->Kind));
        } catch (const FieldValueError&) {
            // Said with the field's kind, which names its coded values too.
            throw SceneError(Member(where, key) + ": " + FieldValueError(field->Kind).what());
        }
    }
}

Json Panel::ElementState(const PanelElement& element) {
    Json state{{"class", element.Class->Name}};
    for (const FieldDescription& field : element.Class->Fields) {
        state[field.Name] = FieldValueToJson(field.Get(*element.Control), field.Kind);
    }
    Json menus = Json::object();
    for (const MenuDescription& menu : element.Class->Menus) {
        vcl::TPopupMenu* popup = menu.Of(*element.Control);
        // A menu the control does not have at the moment is shown as null, so it can be told from
        // a menu that is present but empty.
        menus[menu.Name] = popup ? MenuTree(popup->Items()) : Json(nullptr);
    }
    state["menus"] = std::move(menus);
    return state;
}

// Searches from the end because later elements lie on top. Only the box counts, not whether the
// control is visible there.
int Panel::ElementAt(vcl::TPoint point) const {
    for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
        const vcl::TGraphicControl& c = *elements_[static_cast<std::size_t>(i)].Control;
        // Widened to 64 bits so that Left + Width cannot overflow. The right and bottom edges are
        // outside: Left 10 and Width 20 hold x from 10 to 29, and a width of 0 holds no point.
        const std::int64_t x = point.X, y = point.Y;
        if (x >= c.Left && y >= c.Top && x < std::int64_t{c.Left} + c.Width &&
            y < std::int64_t{c.Top} + c.Height) {
            return i;
        }
    }
    return -1;
}

std::vector<vcl::TGraphicControl*> Panel::ClearSelections() {
    std::vector<vcl::TGraphicControl*> cleared;
    for (const PanelElement& element : elements_) {
        if (const FieldDescription* selected = element.Class->FindField("Selected")) {
            // Read before it is cleared below, as the old value decides whether the control is
            // returned.
            if (selected->Get(*element.Control) == FieldValue(true)) {
                cleared.push_back(element.Control);
            }
            selected->Set(*element.Control, false);
        }
    }
    return cleared;
}

std::vector<std::size_t> PaintPass(const Panel& panel, const ElementPainter& paint) {
    std::vector<std::size_t> resized;
    const auto& elements = panel.Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const vcl::TGraphicControl& control = *elements[i].Control;
        // Remembered before the paint, because a control may fit itself to its text while
        // painting. The control is read again afterwards, so `paint` must not free it.
        const std::int32_t width = control.Width;
        const std::int32_t height = control.Height;
        try {
            paint(i, elements[i]);
        } catch (const SceneError&) {
            // Must stand before the std::exception handler, which would also catch it and replace
            // it by a plain runtime_error; callers could then no longer tell a SceneError from
            // other failures.
            throw;
        } catch (const std::exception& e) {
            throw std::runtime_error("Element " + std::to_string(i) + " (" +
                                     elements[i].Class->Name + "): " + e.what());
        }
        // Only the size counts; a control that moved without changing its size is not reported.
        if (control.Width != width || control.Height != height) {
            resized.push_back(i);
        }
    }
    return resized;
}

void PaintPanel(const Panel& panel, const std::function<void()>& beginPass,
                const ElementPainter& paint) {
    for (int pass = 1;; ++pass) {
        beginPass();
        // The pass runs before the limit is tested, so the last allowed one is still painted in
        // full. If a control resizes in pass 1 and nothing does in pass 2, it ends after 2; if a
        // size never settles, it ends after 4 with what was drawn last.
        if (PaintPass(panel, paint).empty() || pass == kMaxPaints) {
            return;
        }
    }
}

namespace {

// An empty rectangle adds nothing. Without the two tests, joining {50, 50, 60, 60} with {} would
// stretch to {0, 0, 60, 60}.
vcl::TRect Union(const vcl::TRect& a, const vcl::TRect& b) {
    if (a == vcl::TRect{}) {
        return b;
    }
    if (b == vcl::TRect{}) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

} // namespace

// Makes a single pass and leaves the repeat to the caller, who can pass the returned rectangle in
// as the next area.
vcl::TRect PaintArea(const Panel& panel, const vcl::TRect& area, const AreaPainter& paint) {
    const vcl::TRect device{0, 0, panel.Size.cx, panel.Size.cy};
    std::vector<vcl::TRect> before(panel.Elements().size());
    const std::vector<std::size_t> resized =
        PaintPass(panel, [&](std::size_t i, const PanelElement& element) {
            // Noted for each element before its paint, as it is known only afterwards which ones
            // resized. Bounds are taken against the whole panel here, not against `area`, since a
            // resized control may reach beyond it.
            before[i] = vcl::BoundsOnDevice(*element.Control, device);
            const vcl::TRect clip = vcl::BoundsOnDevice(*element.Control, area);
            if (clip != vcl::TRect{}) {
                paint(element, clip);
            }
        });
    vcl::TRect again;
    for (const std::size_t i : resized) {
        // Both bounds are needed: the old ones cover pixels a shrunken control no longer fills,
        // the new ones those it has grown into.
        again = Union(again,
                      Union(before[i], vcl::BoundsOnDevice(*panel.Elements()[i].Control, device)));
    }
    return again;
}

Scene LoadScene(const std::string& path, vcl::FileServices& files) {
    std::string text;
    if (const vcl::FileStatus read = vcl::ReadRegularFile(files, path, text, kMaxSceneBytes);
        !read.Ok()) {
        throw SceneFileUnreadable(
            vcl::PrintablePath(path) +
            ": Kann die Szenendatei nicht öffnen: " + ReadFailure(read, kMaxSceneBytes));
    }
    // Checked before Json::parse so that malformed or too deeply nested text is reported as an
    // unreadable file with its path, and not as a parser exception.
    if (const auto problem = JsonTextProblem(text, kMaxSceneNesting)) {
        throw SceneFileUnreadable(vcl::PrintablePath(path) + ": kein gültiges JSON: " + *problem);
    }
    Scene scene;
    // Names appear in messages only: control characters shown escaped, never raw.
    scene.Name = vcl::PrintablePath(path);
    // The base for the layout's file name. A path without a directory gives an empty one, so the
    // layout is then looked for in the working directory.
    scene.Directory = std::filesystem::path(path).parent_path();
    scene.Document = Json::parse(text);
    // Valid JSON of the wrong shape, such as a list, is a plain SceneError and not
    // SceneFileUnreadable.
    if (!scene.Document.is_object()) {
        throw SceneError(scene.Name + ": die Datei ist kein JSON-Objekt");
    }
    return scene;
}

// Each part of the scene is optional and keeps its default when absent. On an error the exception
// leaves through the unique_ptr, which frees the partly built panel with the controls made so far.
std::unique_ptr<Panel> BuildPanel(const Scene& scene, const ElementRegistry& registry,
                                  vcl::FileServices& files) {
    const std::string& name = scene.Name;
    const Json& doc = scene.Document;
    auto panel = std::make_unique<Panel>();
    // A newer format may have keys this program does not know: its message comes first.
    CheckSceneFormat(scene);
    for (const auto& [key, value] : doc.items()) {
        if (std::find(std::begin(kSceneKeys), std::end(kSceneKeys), key) == std::end(kSceneKeys)) {
            throw SceneError(name + ": unbekannter Schlüssel \"" + key + "\"");
        }
    }

    if (doc.contains("size")) {
        const Json& size = doc["size"];
        if (!size.is_array() || size.size() != 2) {
            throw SceneError(name + ": size: erwartet [Breite, Höhe]");
        }
        // Both sides are read before the range check below, so a wrong type is reported for its
        // own entry and a wrong range for the pair.
        ReadInto(panel->Size.cx, size[0], name + ": size[0]");
        ReadInto(panel->Size.cy, size[1], name + ": size[1]");
        if (panel->Size.cx < 1 || panel->Size.cy < 1 || panel->Size.cx > kMaxPanelSide ||
            panel->Size.cy > kMaxPanelSide) {
            throw SceneError(name + ": size: Breite und Höhe müssen zwischen 1 und " +
                             std::to_string(kMaxPanelSide) + " liegen");
        }
    }
    // The host is filled before the elements are created, so whatever a control reads from it
    // while being set up already has the scene's values.
    if (doc.contains("host")) {
        ApplyHostItems(panel->HostWindow(), doc["host"], name + ": host");
    }
    if (doc.contains("layout")) {
        std::string file;
        ReadInto(file, doc["layout"], name + ": layout");
        const std::filesystem::path layoutPath = scene.Directory / file;
        std::vector<std::byte> bytes;
        if (const vcl::FileStatus read =
                vcl::ReadRegularFile(files, layoutPath.string(), bytes, kMaxLayoutBytes);
            !read.Ok()) {
            throw SceneFileUnreadable(name + ": layout: Kann " +
                                      vcl::PrintablePath(layoutPath.string()) +
                                      " nicht öffnen: " + ReadFailure(read, kMaxLayoutBytes));
        }
        // The file was read but its content is not usable, so this becomes a plain SceneError
        // rather than SceneFileUnreadable.
        try {
            ReadLayout1009(bytes, panel->HostWindow().MutableTables());
        } catch (const std::exception& e) {
            throw SceneError(name + ": layout: " + vcl::PrintablePath(layoutPath.string()) + ": " +
                             e.what());
        }
    }
    // Must follow the layout, so that single records of the scene override those from the file.
    if (doc.contains("tables")) {
        ApplyTables(panel->HostWindow().MutableTables(), doc["tables"], name + ": tables");
    }
    if (doc.contains("elements")) {
        const Json& elements = doc["elements"];
        if (!elements.is_array()) {
            throw SceneError(name + ": elements: erwartet eine Liste");
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const std::string where = name + ": elements[" + std::to_string(i) + "]";
            const Json& element = elements[i];
            const ElementClassDescription& elementClass = ElementClassOf(element, registry, where);
            // A copy, as the scene is const and "class" has to go: it picks the element class and
            // is not a field ApplyFields would know.
            Json fields = element;
            fields.erase("class");
            Panel::ApplyFields(panel->AddElement(elementClass), fields, where);
        }
    }
    return panel;
}

} // namespace zolt
