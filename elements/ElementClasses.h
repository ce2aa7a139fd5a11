#pragma once

#include <zolt/elements/ElementDescription.h>

#include <span>

#pragma GCC visibility push(default)

namespace zolt {

/// Every finished element class, in the order of the host's arrays (main track first). A
/// class listed here is known to scene files, scripts, render and show, and to the tests
/// and benchmarks that go through every class.
std::span<const ElementClassDescription* const> ElementClasses();

} // namespace zolt

#pragma GCC visibility pop
