/*
 * Answers lookups on an element class's description and makes the plainest menu item. The lookups
 * scan the description's own lists and hand out pointers into them, so a result lasts only while
 * that list stays unchanged.
 */
#include <zolt/elements/ElementDescription.h>

#include <algorithm>

namespace zolt {

namespace {

// Descends through sub-menus at every depth; an empty list yields false and ends the recursion.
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

// The first match wins when names repeat, and nullptr means no match.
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

// Checked when DescribeElement hands over its result, where a missing CommandArgument would trip
// the assert.
bool detail::NeedsCommandArgument(const ElementClassDescription& description) {
    return std::any_of(description.Menus.begin(), description.Menus.end(),
                       [](const MenuDescription& menu) { return NeedsArgument(menu.Items); });
}

} // namespace zolt
