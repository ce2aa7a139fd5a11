#pragma once

// A layout file as the element controls read it, in one call, for host applications.

#include <zolt/layout/zoltAllg.h>

#include <memory>
#include <stdexcept>
#include <string>

#pragma GCC visibility push(default)

namespace zolt {

/// A layout file that cannot be loaded. what() is the reason in German, as
/// `zolt-layout check` gives it: a first line such as "Falsche Dateiversion", then, where
/// there is one, a line that says why.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const std::string& message);
};

/// Reads the layout file at `path` into tables of version 10.09.11, the tables the element
/// controls read. A file of version 07.08.11 is converted in memory by the conversion rules;
/// the file itself is only read, never changed. Throws LayoutError when the file cannot be
/// read, is of neither version, or is incomplete or damaged.
std::unique_ptr<TzoltAllg> LoadLayout(const std::string& path);

} // namespace zolt

#pragma GCC visibility pop
