#pragma once

#include <zolt/elements/ElementDescription.h>

#include <span>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// The element classes a scene may name, found by class name. Each class brings its own
/// description; the registry only lists them.
class ElementRegistry {
public:
    ElementRegistry() = default;
    explicit ElementRegistry(std::span<const ElementClassDescription* const> classes);

    void Add(const ElementClassDescription& elementClass);
    const ElementClassDescription* Find(std::string_view name) const;
    const std::vector<const ElementClassDescription*>& Classes() const { return classes_; }

private:
    std::vector<const ElementClassDescription*> classes_;
};

/// Every finished element class (ElementClasses()).
const ElementRegistry& StandardElements();

} // namespace zolt

#pragma GCC visibility pop
