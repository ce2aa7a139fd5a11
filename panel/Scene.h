#pragma once

#include "Panel.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#pragma GCC visibility push(default)

namespace zolt {

/// A scene file as read, before anything is built from it.
struct Scene {
    std::string Name;                ///< the path as the user gave it, for messages
    std::filesystem::path Directory; ///< the folder relative paths in the scene start from
    Json Document;
};

/// What the tool reads at most: a scene file larger than kMaxSceneBytes, or nested deeper
/// than kMaxSceneNesting arrays and objects, and a layout file larger than kMaxLayoutBytes
/// are refused as scene errors.
inline constexpr std::uint64_t kMaxSceneBytes = std::uint64_t{16} << 20;
inline constexpr std::size_t kMaxSceneNesting = 64;
inline constexpr std::uint64_t kMaxLayoutBytes = std::uint64_t{1} << 30;

/// The keys a scene may hold at its top.
inline constexpr const char* kSceneKeys[] = {"size",   "host",     "layout",
                                             "tables", "elements", "actions"};

/// Reads and parses the scene file; throws SceneError when it cannot be read or parsed.
Scene LoadScene(const std::string& path, vcl::FileServices& files = vcl::SystemFiles());
/// Builds a panel from a scene: size, host items, layout file, table records, elements.
std::unique_ptr<Panel> BuildPanel(const Scene& scene, const ElementRegistry& registry,
                                  vcl::FileServices& files = vcl::SystemFiles());

} // namespace zolt

#pragma GCC visibility pop
