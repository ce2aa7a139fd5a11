/*
 * Keeps pointers to element class descriptions in the order they were added and finds them by a
 * linear search on the name. Descriptions are not copied, so they must outlive the registry.
 */
#include <zolt/elements/ElementClasses.h>
#include <zolt/panel/ElementRegistry.h>

#include <algorithm>
#include <cassert>

namespace zolt {

ElementRegistry::ElementRegistry(std::span<const ElementClassDescription* const> classes) {
    for (const ElementClassDescription* elementClass : classes) {
        Add(*elementClass);
    }
}

void ElementRegistry::Add(const ElementClassDescription& elementClass) {
    assert(!Find(elementClass.Name) && "element class registered twice");
    classes_.push_back(&elementClass);
}

const ElementClassDescription* ElementRegistry::Find(std::string_view name) const {
    const auto it = std::find_if(classes_.begin(), classes_.end(),
                                 [&](const ElementClassDescription* c) { return c->Name == name; });
    return it == classes_.end() ? nullptr : *it;
}

const ElementRegistry& StandardElements() {
    // Built on the first call and shared by later ones, so callers may keep the reference.
    static const ElementRegistry registry(ElementClasses());
    return registry;
}

} // namespace zolt
