#pragma once

#include <zolt/panel/Panel.h>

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

/// The keys a scene may hold at its top, in the order a saved scene writes them.
inline constexpr const char* kSceneKeys[] = {"format", "size",     "host",   "layout",
                                             "tables", "elements", "actions"};

/// The scene format this program writes, and the newest it reads. Saved scenes carry it as
/// "format"; a scene without one is read as format 1, the form scenes had before they were
/// counted. A scene of a newer format is refused rather than read wrongly.
inline constexpr std::int64_t kSceneFormat = 1;

/// Refuses a scene whose "format" is newer than kSceneFormat, or no format number at all, with
/// a SceneError that says what to do.
void CheckSceneFormat(const Scene& scene);

/// The scene as a saved file: "format" first, the other keys in the order of kSceneKeys; each
/// element its class, place and size, then the fields that differ from a new control of its
/// class, in the order of the class's fields, coded values by their names; the host items that
/// differ from a new host's; layout, tables and actions as they are. Two spaces indent, one
/// newline at the end. So two saves of the same panel are the same bytes, and a change shows as
/// a small diff. Throws SceneError as BuildPanel does for what cannot be used.
std::string SceneText(const Scene& scene, const ElementRegistry& registry);
/// The scene's document in that form.
Json NormalisedScene(const Scene& scene, const ElementRegistry& registry);
/// The class an element of a scene names ({"class": "TGleis", ...}); throws SceneError naming
/// the known classes when it names none.
const ElementClassDescription& ElementClassOf(const Json& element, const ElementRegistry& registry,
                                              const std::string& where);
/// One element ({"class": ..., fields}) in that form; `where` prefixes error messages.
Json NormalisedElement(const Json& element, const ElementRegistry& registry,
                       const std::string& where);

/// Reads and parses the scene file; throws SceneError when it cannot be read or parsed.
Scene LoadScene(const std::string& path, vcl::FileServices& files = vcl::SystemFiles());
/// Builds a panel from a scene: size, host items, layout file, table records, elements.
std::unique_ptr<Panel> BuildPanel(const Scene& scene, const ElementRegistry& registry,
                                  vcl::FileServices& files = vcl::SystemFiles());

} // namespace zolt

#pragma GCC visibility pop
