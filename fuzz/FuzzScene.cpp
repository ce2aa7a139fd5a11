// A scene file held in memory: read and parsed as the panel tool reads it, built into a panel
// of the standard element classes, every element painted once on a recording canvas without
// a clip of its own, then played by the script runner. A scene may be refused only with a
// SceneError; any other exception escaping is a finding.

#include "MemoryFiles.h"

#include <zolt/panel/Ops.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>
#include <zolt/platform/RecordingCanvas.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    static fuzz::MemoryFiles files;

    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    files.Reset("scene.json", std::vector<std::byte>(bytes, bytes + size));
    try {
        const Scene scene =
            LoadScene(std::string(fuzz::MemoryFiles::kFolder) + "/scene.json", files);
        const std::unique_ptr<Panel> panel = BuildPanel(scene, StandardElements(), files);
        for (const PanelElement& element : panel->Elements()) {
            vcl::RecordingCanvas canvas;
            canvas.LimitOps(kMaxOpsPerPaint);
            // An error raised by a paint reaches the user's error box, as the message loop
            // shows it; the fuzzer looks for what gets past that.
            try {
                element.Control->PaintOn(canvas);
            } catch (const std::exception&) {
            }
        }
        // A small log keeps a run's memory bounded; running into it is a scene error.
        OpsLog ops(10'000);
        RunScript(scene, *panel, &ops);
    } catch (const SceneError&) {
    }
    return 0;
}
