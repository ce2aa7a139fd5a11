#include "elements/ElementDescription.h"

#include <algorithm>

namespace zolt {

namespace {

bool NeedsArgument(const std::vector<MenuItemDescription>& items) {
    return std::any_of(items.begin(), items.end(), [](const MenuItemDescription& item) {
        return (item.Action == ItemAction::Command && !item.WordOnly) || NeedsArgument(item.Items);
    });
}

} // namespace

MenuItemDescription Item(std::string caption) {
    MenuItemDescription item;
    item.Caption = std::move(caption);
    return item;
}

const FieldDescription* ElementClassDescription::FindField(std::string_view name) const {
    const auto it = std::find_if(Fields.begin(), Fields.end(),
                                 [&](const FieldDescription& f) { return f.Name == name; });
    return it == Fields.end() ? nullptr : &*it;
}

const MenuDescription* ElementClassDescription::FindMenu(std::string_view name) const {
    const auto it = std::find_if(Menus.begin(), Menus.end(),
                                 [&](const MenuDescription& m) { return m.Name == name; });
    return it == Menus.end() ? nullptr : &*it;
}

bool detail::NeedsCommandArgument(const ElementClassDescription& description) {
    return std::any_of(description.Menus.begin(), description.Menus.end(),
                       [](const MenuDescription& menu) { return NeedsArgument(menu.Items); });
}

void TElementControl::BuildMenus(const ElementClassDescription& description) {
    for (const MenuDescription& menuDescription : description.Menus) {
        auto* menu = new vcl::TPopupMenu(this);
        menuDescription.Holder(*this) = menu;
        if (menuDescription.Attached) {
            PopupMenu = menu;
        }
        if (menuDescription.OnPopup) {
            menu->OnPopup = [this, &menuDescription](vcl::TObject*) {
                menuDescription.OnPopup(*this);
            };
        }
        for (const MenuItemDescription& item : menuDescription.Items) {
            AddMenuItem(menu->Items(), item, description);
        }
    }
}

void TElementControl::AddMenuItem(vcl::TMenuItem& parent, const MenuItemDescription& description,
                                  const ElementClassDescription& elementClass) {
    auto* item = new vcl::TMenuItem(this);
    item->Caption = description.Caption;
    item->Enabled = description.Enabled;
    item->Visible = description.Visible;
    parent.Add(item);
    if (description.Holder) {
        description.Holder(*this) = item;
    }
    // The event's sender is ignored: handlers act on the control alone.
    switch (description.Action) {
    case ItemAction::Handler:
        item->OnClick = [this, &description](vcl::TObject*) { description.Handler(*this); };
        break;
    case ItemAction::Command:
        item->OnClick = [this, &description, &elementClass](vcl::TObject*) {
            WriteCommand(description, elementClass);
        };
        break;
    case ItemAction::None:
        break;
    }
    for (const MenuItemDescription& sub : description.Items) {
        AddMenuItem(*item, sub, elementClass);
    }
}

void TElementControl::WriteCommand(const MenuItemDescription& item,
                                   const ElementClassDescription& elementClass) {
    const std::string text =
        item.WordOnly ? item.Word : item.Word + "," + elementClass.CommandArgument(*this);
    if (elementClass.Writing == CommandWriting::Replace) {
        ReplaceCommandText(text);
    } else {
        AppendCommandText(text, item.PromptMode);
    }
}

} // namespace zolt
