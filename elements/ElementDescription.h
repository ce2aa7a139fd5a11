#pragma once

#include <zolt/elements/ElementCommon.h>
#include <zolt/elements/FieldValue.h>
#include <zolt/elements/NamedValues.h>

#include <cassert>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

namespace detail {

/// A control seen as the class that declares a member. Descriptions only meet controls of
/// their own class.
template <class C, class Control> C& As(Control& control) {
    assert(dynamic_cast<C*>(&control) != nullptr && "a description met a control of another class");
    return static_cast<C&>(control);
}

template <class C>
std::function<vcl::TMenuItem*&(TElementControl&)> HolderOf(vcl::TMenuItem* C::*member) {
    return
        [member](TElementControl& control) -> vcl::TMenuItem*& { return As<C>(control).*member; };
}

template <class C> std::function<void(TElementControl&)> Bind(void (C::*handler)()) {
    return [handler](TElementControl& control) { (As<C>(control).*handler)(); };
}

} // namespace detail

/// One public field of an element class, reached by name from scenes, scripts and tests.
class FieldDescription {
public:
    /// {"ShapeCode", &TGleis::ShapeCode}: the name and the member, whose type gives the kind.
    template <class C, class V>
    FieldDescription(std::string name, V C::*member)
        : Name(std::move(name)), Kind(KindOf<V>()), get_([member](const TElementControl& control) {
              return ToFieldValue(detail::As<const C>(control).*member);
          }),
          set_([member](TElementControl& control, const FieldValue& value) {
              detail::As<C>(control).*member = FromFieldValue<V>(value);
          }) {}

    std::string Name;
    ValueKind Kind;

    /// The field with names for its coded values: ZOLT_FIELD(T, Aspect).Named(kSignalAspectNames).
    FieldDescription Named(std::span<const ValueName> names) && {
        Kind.Names = names;
        return std::move(*this);
    }

    FieldValue Get(const TElementControl& control) const { return get_(control); }
    /// Throws FieldValueError, leaving the field as it was, when the value does not fit.
    void Set(TElementControl& control, const FieldValue& value) const { set_(control, value); }

private:
    std::function<FieldValue(const TElementControl&)> get_;
    std::function<void(TElementControl&, const FieldValue&)> set_;
};

// A field described by its member, so that the name cannot differ from it:
// ZOLT_FIELD(TGleis, ShapeCode) is {"ShapeCode", &TGleis::ShapeCode}.
#define ZOLT_FIELD(Class, Member) ::zolt::FieldDescription(#Member, &Class::Member)

/// What clicking a described menu item does.
enum class ItemAction {
    None,    // separators, sub-menu parents, items without an action
    Handler, // a member function of the control (status lines, input boxes, route entry)
    Command, // writes a command into the host's command line; no handler function needed
};

/// One item of a described menu, made with Item, IdentityMenuItem, Separator, Command or SubMenu
/// below, and marked with Disabled() or Hidden() where it starts so.
struct MenuItemDescription {
    std::string Caption;
    ItemAction Action = ItemAction::None;
    std::function<void(TElementControl&)> Handler;
    /// A command item writes Word ("LOE" under the caption "LÖE"), unless WordOnly a comma
    /// and the class's command argument after it, then the prompt as PromptMode says.
    std::string Word;
    bool WordOnly = false;
    Prompt PromptMode = Prompt::Keep;
    bool Enabled = true;
    bool Visible = true;
    /// The member that holds the created item; empty for an item no code refers to.
    std::function<vcl::TMenuItem*&(TElementControl&)> Holder;
    std::vector<MenuItemDescription> Items;

    MenuItemDescription Disabled() && {
        Enabled = false;
        return std::move(*this);
    }
    MenuItemDescription Hidden() && {
        Visible = false;
        return std::move(*this);
    }
    /// A command item that writes its word alone, without comma and argument.
    MenuItemDescription WithoutArgument() && {
        WordOnly = true;
        return std::move(*this);
    }
};

/// An item no member holds and no click reaches beyond the menu.
MenuItemDescription Item(std::string caption);

/// An item held by a member, without an action: a sub-menu's parent or an inactive item.
template <class C> MenuItemDescription Item(std::string caption, vcl::TMenuItem* C::*holder) {
    MenuItemDescription item;
    item.Caption = std::move(caption);
    item.Holder = detail::HolderOf(holder);
    return item;
}

/// An item whose click runs a member function of the control.
template <class C>
MenuItemDescription Item(std::string caption, vcl::TMenuItem* C::*holder, void (C::*handler)()) {
    MenuItemDescription item = Item(std::move(caption), holder);
    item.Action = ItemAction::Handler;
    item.Handler = detail::Bind(handler);
    return item;
}

/// The identity item: the first top-level item, captioned by every paint and empty before.
template <class C> MenuItemDescription IdentityMenuItem(vcl::TMenuItem* C::*holder) {
    return Item("", holder);
}
template <class C>
MenuItemDescription IdentityMenuItem(vcl::TMenuItem* C::*holder, void (C::*handler)()) {
    return Item("", holder, handler);
}

template <class C> MenuItemDescription Separator(vcl::TMenuItem* C::*holder) {
    return Item("-", holder);
}

/// A plain command item captioned with its command word (see MenuItemDescription::Word).
template <class C>
MenuItemDescription Command(std::string word, Prompt prompt, vcl::TMenuItem* C::*holder) {
    std::string caption = word;
    return Command(std::move(caption), std::move(word), prompt, holder);
}
/// The same with a caption that differs from the word.
template <class C>
MenuItemDescription Command(std::string caption, std::string word, Prompt prompt,
                            vcl::TMenuItem* C::*holder) {
    MenuItemDescription item = Item(std::move(caption), holder);
    item.Action = ItemAction::Command;
    item.Word = std::move(word);
    item.PromptMode = prompt;
    return item;
}

/// An item whose sub-items open beside it.
template <class C>
MenuItemDescription SubMenu(std::string caption, vcl::TMenuItem* C::*holder,
                            std::vector<MenuItemDescription> items) {
    MenuItemDescription item = Item(std::move(caption), holder);
    item.Items = std::move(items);
    return item;
}

/// A popup menu of an element class, named like the member that holds it.
struct MenuDescription {
    std::string Name;
    std::function<vcl::TPopupMenu*&(TElementControl&)> Holder;
    /// Attached menus are the control's PopupMenu and open on a right click; a control that
    /// opens its menus from its own mouse-down handler leaves them unattached.
    bool Attached = true;
    /// The menu's OnPopup: runs before every opening, while items can still change.
    std::function<void(TElementControl&)> OnPopup;
    std::vector<MenuItemDescription> Items;

    /// The menu as the control created it.
    vcl::TPopupMenu* Of(TElementControl& control) const { return Holder(control); }
};

/// How the plain command items of a class write into the host's command line.
enum class CommandWriting {
    Append,  // after what the line holds, so commands queue up
    Replace, // instead of it; the prompt is then always written
};

/// Everything about an element class besides its drawing, written once next to its
/// members: the class's name, how to create one, its fields by name (Left, Top, Width and
/// Height first), its menus and how its command items write. The constructor builds its
/// menus from it; the panel tool, the tests and the benchmarks reach fields and menus
/// through it.
struct ElementClassDescription {
    /// Left, Top, Width and Height: the first fields of every class.
    static constexpr std::size_t kGeometryFields = 4;

    std::string Name;
    std::function<TElementControl*(vcl::TComponent* owner, Host& host)> Create;
    std::vector<FieldDescription> Fields;
    std::vector<MenuDescription> Menus;
    CommandWriting Writing = CommandWriting::Append;
    /// What follows the comma in a command (the identity text, for most classes).
    std::function<std::string(const TElementControl&)> CommandArgument;

    const FieldDescription* FindField(std::string_view name) const;
    const MenuDescription* FindMenu(std::string_view name) const;
};

namespace detail {
/// Whether a command item of the class writes the command argument.
bool NeedsCommandArgument(const ElementClassDescription& description);
} // namespace detail

/// Builds the description of element class T, e.g.
///   DescribeElement<TGleis>("TGleis")
///       .Fields({ZOLT_FIELD(TGleis, TableIndex), ZOLT_FIELD(TGleis, ShapeCode)})
///       .CommandArgument(&TGleis::Identity)
///       .Menu("Menu", &TGleis::Menu,
///             {IdentityMenuItem(&TGleis::IdentityItem, &TGleis::IdentityClick),
///              Separator(&TGleis::SeparatorItem),
///              Command("FAE", Prompt::Keep, &TGleis::FAEItem)});
template <class T> class DescribeElement {
public:
    explicit DescribeElement(std::string name) {
        static_assert(std::is_base_of_v<TElementControl, T>);
        d_.Name = std::move(name);
        d_.Create = [](vcl::TComponent* owner, Host& host) -> TElementControl* {
            return new T(owner, host);
        };
        d_.Fields = {{"Left", &vcl::TGraphicControl::Left},
                     {"Top", &vcl::TGraphicControl::Top},
                     {"Width", &vcl::TGraphicControl::Width},
                     {"Height", &vcl::TGraphicControl::Height}};
        assert(d_.Fields.size() == ElementClassDescription::kGeometryFields);
    }

    /// The class's own fields, in the order of its declaration.
    DescribeElement&& Fields(std::vector<FieldDescription> fields) && {
        for (FieldDescription& field : fields) {
            d_.Fields.push_back(std::move(field));
        }
        return std::move(*this);
    }

    /// The argument of every command: a member function (the identity text) or a string
    /// field (the line's name).
    DescribeElement&& CommandArgument(std::string (T::*identity)() const) && {
        d_.CommandArgument = [identity](const TElementControl& control) {
            return (detail::As<const T>(control).*identity)();
        };
        return std::move(*this);
    }
    DescribeElement&& CommandArgument(std::string T::*field) && {
        d_.CommandArgument = [field](const TElementControl& control) {
            return detail::As<const T>(control).*field;
        };
        return std::move(*this);
    }

    /// Command items replace the command line instead of appending to it.
    DescribeElement&& ReplacingCommands() && {
        d_.Writing = CommandWriting::Replace;
        return std::move(*this);
    }

    DescribeElement&& Menu(std::string name, vcl::TPopupMenu* T::*holder,
                           std::vector<MenuItemDescription> items) && {
        MenuDescription menu;
        menu.Name = std::move(name);
        menu.Holder = [holder](TElementControl& control) -> vcl::TPopupMenu*& {
            return detail::As<T>(control).*holder;
        };
        menu.Items = std::move(items);
        d_.Menus.push_back(std::move(menu));
        return std::move(*this);
    }

    /// The menu added last runs `handler` before every opening.
    DescribeElement&& OnPopup(void (T::*handler)()) && {
        assert(!d_.Menus.empty() && "OnPopup follows the Menu it belongs to");
        d_.Menus.back().OnPopup = detail::Bind(handler);
        return std::move(*this);
    }

    /// The control opens the menu added last itself; it is not its PopupMenu.
    DescribeElement&& OpenedByTheControl() && {
        assert(!d_.Menus.empty() && "OpenedByTheControl follows the Menu it belongs to");
        d_.Menus.back().Attached = false;
        return std::move(*this);
    }

    operator ElementClassDescription() && {
        assert((d_.CommandArgument || !detail::NeedsCommandArgument(d_)) &&
               "command items with an argument need the class's CommandArgument");
        return std::move(d_);
    }

private:
    ElementClassDescription d_;
};

} // namespace zolt

#pragma GCC visibility pop
