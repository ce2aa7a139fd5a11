// The dump of a layout file of either version, as `zolt-layout dump` makes it from the file's
// bytes. The input's length picks the form (odd: records with a non-zero byte only) and
// whether one table alone is dumped, so that trailing bytes, which the reader allows, steer it.

#include <zolt/layout/Dump.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Tables.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    static const auto old = std::make_unique<TzoltAllg0>();
    static const auto neu = std::make_unique<TzoltAllg>();

    const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
    const bool nonZero = size % 2 == 1;
    // A table of the version, a name no version knows (which must be refused), or all tables.
    const std::size_t pick = size / 2 % (kTableCount + 2);
    std::optional<std::string> table;
    if (pick == kTableCount) {
        table = "KeineTab";
    } else if (pick < kTableCount) {
        table = HasHeader1009(file) ? kTables1009[pick].Name : kTables0707[pick].Name;
    }
    try {
        neu->Clear();
        if (HasHeader0707(file)) {
            old->Clear();
            ReadLayout0707(file, *old, *neu);
            DumpLayout0707(*old, neu->Tab15, table, nonZero);
        } else if (HasHeader1009(file)) {
            ReadLayout1009(file, *neu);
            DumpLayout1009(*neu, table, nonZero);
        }
    } catch (const LayoutFormatError&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
