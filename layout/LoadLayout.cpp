/*
 * Loads one file into tables of the version 10.09.11, whichever of the two versions it has. The
 * whole file is read into memory first, then its header decides the path: a new file fills the
 * result directly, an old one goes through a temporary TzoltAllg0 and ConvertLayout.
 */
#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/LoadLayout.h>
#include <zolt/platform/Files.h>

#include <vector>

namespace zolt {

namespace {

constexpr const char* kNeitherVersionText =
    "Gelesen werden Anlagendateien der Versionen 07.08.11 und 10.09.11; diese Datei beginnt "
    "mit keiner ihrer Kennungen.";

} // namespace

LayoutError::LayoutError(const std::string& message) : std::runtime_error(message) {}

std::unique_ptr<TzoltAllg> LoadLayout(const std::string& path) {
    std::vector<std::byte> bytes;
    if (const vcl::FileStatus read = vcl::ReadRegularFile(vcl::SystemFiles(), path, bytes);
        !read.Ok()) {
        // The header could not match: to check, an unreadable file is of the wrong version.
        throw LayoutError(std::string(kWrongVersionText) + "\n" + read.Message + ".");
    }
    auto tables = std::make_unique<TzoltAllg>();
    try {
        if (HasHeader1009(bytes)) {
            ReadLayout1009(bytes, *tables);
        } else if (HasHeader0707(bytes)) {
            const auto old = std::make_unique<TzoltAllg0>();
            // This call already puts Tab15 into the result, so ConvertLayout must be given the
            // same object afterwards.
            ReadLayout0707(bytes, *old, *tables);
            ConvertLayout(*old, *tables);
        } else {
            throw LayoutError(std::string(kWrongVersionText) + "\n" +
                              (bytes.size() < kHeaderSize ? TooShortText(bytes.size())
                                                          : std::string(kNeitherVersionText)));
        }
    } catch (const LayoutFormatError& e) {
        // Only structure faults are translated here; the LayoutError thrown above is no
        // LayoutFormatError and passes through.
        throw LayoutError(e.what());
    }
    return tables;
}

} // namespace zolt
