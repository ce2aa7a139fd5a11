#include "ElementRegistry.h"

#include <algorithm>

namespace zolt {

const ElementField* ElementClass::FindField(std::string_view name) const {
    const auto it = std::find_if(Fields.begin(), Fields.end(),
                                 [&](const ElementField& f) { return f.Name == name; });
    return it == Fields.end() ? nullptr : &*it;
}

const ElementMenu* ElementClass::FindMenu(std::string_view name) const {
    const auto it = std::find_if(Menus.begin(), Menus.end(),
                                 [&](const ElementMenu& m) { return m.Name == name; });
    return it == Menus.end() ? nullptr : &*it;
}

void ElementRegistry::Add(ElementClass elementClass) {
    assert(!Find(elementClass.Name) && "element class registered twice");
    classes_.push_back(std::move(elementClass));
}

const ElementClass* ElementRegistry::Find(std::string_view name) const {
    const auto it = std::find_if(classes_.begin(), classes_.end(),
                                 [&](const ElementClass& c) { return c.Name == name; });
    return it == classes_.end() ? nullptr : &*it;
}

} // namespace zolt
