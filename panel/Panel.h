#pragma once

#include <zolt/elements/Host.h>
#include <zolt/panel/ElementRegistry.h>
#include <zolt/panel/Json.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/Files.h>
#include <zolt/platform/Types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

struct TzoltAllg;

/// A scene the user wrote that cannot be used; the message names the file and the place,
/// e.g. "scene.json: elements[2].ShapeCode: erwartet eine ganze Zahl von ...".
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

/// A file the scene needs (the scene itself, its layout) could not be read, or the scene is
/// not JSON that can be parsed within the limits.
class SceneFileUnreadable : public SceneError {
public:
    using SceneError::SceneError;
};

/// A scripted run stopped at one of its limits (ops per paint, lines of --ops).
class SceneRunStopped : public SceneError {
public:
    using SceneError::SceneError;
};

/// The host window as the panel tool plays it: every item is plain state that scenes and
/// scripts set and read, and the layout tables are the tool's own, not the process-wide ones.
class PanelHost : public Host {
public:
    PanelHost();
    ~PanelHost() override;

    const TzoltAllg& Tables() const override { return *tables_; }
    /// The tables, to fill (the same as Tables()).
    TzoltAllg& MutableTables() { return *tables_; }
    /// Takes the tables of a layout in one call: HostWindow().SetTables(LoadLayout(path)).
    /// The tables stay where they are; only their contents change.
    void SetTables(std::unique_ptr<TzoltAllg> tables);

private:
    std::unique_ptr<TzoltAllg> tables_;
};

/// Reads host items by name from a scene's "host" object; `where` prefixes error messages.
/// Texts are strings, check boxes booleans, buttons {"Enabled": b} or just b, the view
/// table its size, the rest integers.
void ApplyHostItems(Host& host, const Json& items, const std::string& where);
/// Every host item, in the form ApplyHostItems reads (buttons as {"Enabled": b}).
Json HostState(const Host& host);

/// Applies a scene's "tables" object to the host's tables, record by record.
void ApplyTables(TzoltAllg& tables, const Json& overrides, const std::string& where);

/// A control of a panel and its class.
struct PanelElement {
    const ElementClassDescription* Class = nullptr; ///< fields and menus by name
    TElementControl* Control = nullptr;             ///< owned by the panel
};

/// Whoever shows a panel it may not own (a session): hears when the panel's elements change
/// and when the panel ends, so that it never holds on to a freed control or panel.
class PanelWatcher {
public:
    /// Elements were added, removed or moved; called after the change.
    virtual void ElementsChanged() = 0;
    /// The panel is being destroyed; its elements and host still exist.
    virtual void PanelDestroyed() = 0;

protected:
    ~PanelWatcher() = default;
};

/// A built scene: the host, its tables and the controls in scene order (later ones lie on
/// top). The panel owns the controls and frees them before the host they write to.
class Panel {
public:
    Panel();
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    /// The host the controls write to.
    PanelHost& HostWindow() { return host_; }
    /// The host, to read.
    const PanelHost& HostWindow() const { return host_; }
    /// The panel's size in pixels (640 x 480 unless set).
    vcl::TSize Size;
    /// The controls in scene order (later ones lie on top).
    const std::vector<PanelElement>& Elements() const { return elements_; }
    /// The owner component of the controls, freed with the panel.
    vcl::TComponent& Owner() { return *owner_; }

    /// Creates a control of the class (owned by the panel) at the end of the scene order.
    PanelElement& AddElement(const ElementClassDescription& elementClass);
    /// Creates a control of element class C (or of a class derived from one, with the extra
    /// constructor arguments after owner and host), owned by the panel, at the end of the
    /// scene order: `TWeiche& weiche = panel.Add<TWeiche>();`.
    template <class C, class... Args> C& Add(Args&&... args) {
        auto* control = new C(owner_.get(), host_, std::forward<Args>(args)...);
        elements_.push_back(PanelElement{&C::Description(), control});
        TellElementsChanged();
        return *control;
    }
    /// The index of the control in the scene order, or -1 when it is none of the panel's.
    int IndexOf(const vcl::TGraphicControl& control) const;
    /// Frees the control at `index` (< Elements().size()); the ones above it move down one.
    /// It leaves ElementArrays first. Not from within a handler of the control itself.
    void RemoveElement(std::size_t index);
    /// Frees every control, as RemoveElement does.
    void ClearElements();
    /// Moves the control at `from` to `to` in the scene order (both < Elements().size()); the
    /// ones between shift by one. Later ones lie on top.
    void MoveElement(std::size_t from, std::size_t to);
    /// Tells `watcher` of changes of the elements and of the panel's end until Unwatch.
    void Watch(PanelWatcher& watcher);
    /// Stops telling `watcher`.
    void Unwatch(PanelWatcher& watcher);
    /// Sets the fields of an element from a JSON object; `where` prefixes error messages.
    static void ApplyFields(const PanelElement& element, const Json& fields,
                            const std::string& where);
    /// The element's class, fields and menus as trees of {caption, enabled, visible, items}.
    static Json ElementState(const PanelElement& element);
    /// The topmost element whose box holds the panel point, or -1.
    int ElementAt(vcl::TPoint point) const;
    /// Clears the `Selected` field of every element whose class has one; returns the controls
    /// that were selected.
    std::vector<vcl::TGraphicControl*> ClearSelections();

private:
    void TellElementsChanged();
    /// Frees controls that have left elements_.
    static void Free(const std::vector<PanelElement>& elements);

    PanelHost host_;
    std::unique_ptr<vcl::TComponent> owner_;
    std::vector<PanelElement> elements_;
    std::vector<PanelWatcher*> watchers_;
};

/// The most passes of one paint of a panel. Each pass after the first only repeats what the
/// first drew, apart from the controls that sized themselves while painting (to fit their
/// texts); they settle at once, so the limit only guards against a control whose size never
/// settles.
inline constexpr int kMaxPaints = 4;

/// Paints one element on the canvas a backend sets up for it: at its place, clipped as the
/// device clips it.
using ElementPainter = std::function<void(std::size_t index, const PanelElement& element)>;

/// One pass: every element in scene order (later ones on top) through `paint`. An error from
/// a control's paint propagates naming the element (a SceneError as it is). Returns the
/// indices of the controls whose size changed while painting.
std::vector<std::size_t> PaintPass(const Panel& panel, const ElementPainter& paint);

/// The paint of a whole panel: passes until no control sizes itself, at most kMaxPaints;
/// `beginPass` clears the surface before each. A backend supplies only these two.
void PaintPanel(const Panel& panel, const std::function<void()>& beginPass,
                const ElementPainter& paint);

/// A paint of part of a panel: the elements whose bounds meet `area` (panel pixels) in scene
/// order through `paint`, each with its bounds within the area as `clip`. Returns the panel
/// pixels of the controls that sized themselves while painting (their old and new bounds),
/// to be painted again; empty ({}) when none did.
using AreaPainter = std::function<void(const PanelElement& element, const vcl::TRect& clip)>;
vcl::TRect PaintArea(const Panel& panel, const vcl::TRect& area, const AreaPainter& paint);

/// The tree of a menu's visible and hidden items.
Json MenuTree(const vcl::TMenuItem& parent);

inline constexpr vcl::TSize kDefaultPanelSize{640, 480};
/// The longest side of a panel, and of a picture written of one, scaled or not.
inline constexpr std::int32_t kMaxPanelSide = 16384;

} // namespace zolt

#pragma GCC visibility pop
