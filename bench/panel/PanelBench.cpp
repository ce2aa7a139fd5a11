#include "panel/ElementRegistry.h"
#include "panel/Panel.h"
#include "platform/qt/QtCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kControls = 2000;
constexpr int kPanelWidth = 1920;
constexpr int kPanelHeight = 1080;

// The fields of the i-th control of a class, cycling through its figures and states so
// every drawing branch is met.
zolt::Json ElementOf(const std::string& className, int i) {
    const int columns = 40;
    zolt::Json e{
        {"class", className}, {"Left", (i % columns) * 48}, {"Top", ((i / columns) % 50) * 21}};
    const int state = (i / 3) % 5 == 4 ? 8 : (1 << ((i / 3) % 5)) >> 1;
    if (className == "TGleis" || className == "TGleisB") {
        const int shape = i % 9;
        e.update({{"ShapeCode", shape},
                  {"StateBits", state},
                  {"TrackLength", 46},
                  {"Width", 48},
                  {"Height", 56},
                  {"BendX", shape >= 6 ? 30 : 16},
                  {"LeftY", (i / 9) % 2 ? 20 : 0},
                  {"RightY", (i / 9) % 2 ? 0 : 20},
                  {"ElementName", std::to_string(i)}});
    } else if (className == "THauptgleis" || className == "THauptgleisB") {
        const int mode = i % 4;
        e.update({{"FigureMode", mode},
                  {"StateBits", state},
                  {"Width", mode == 3 ? 12 : 46},
                  {"Height", mode == 3 ? 40 : 12},
                  {"TrainNumber", std::to_string(i % 100)},
                  {"NumberColour", i % 3}});
        if (className == "THauptgleis")
            e.update({{"CircleLeft", i % 2 == 0},
                      {"CircleRight", i % 3 == 0},
                      {"ArrowLeft", i % 5 == 0},
                      {"ArrowRight", i % 7 == 0},
                      {"PlainEndMark", i % 11 == 0}});
    } else {
        e.update({{"LineState", i % 4}, {"Mirrored", (i / 4) % 2 == 1}});
    }
    return e;
}

std::unique_ptr<zolt::Panel> MakePanel(const std::vector<std::string>& classes) {
    zolt::Json elements = zolt::Json::array();
    for (int i = 0; i < kControls; ++i)
        elements.push_back(ElementOf(classes[static_cast<std::size_t>(i) % classes.size()], i));
    const zolt::Scene scene{"bench",
                            {},
                            zolt::Json{{"size", {kPanelWidth, kPanelHeight}},
                                       {"host", {{"ShowBlock", true}, {"ShowGleis", true}}},
                                       {"elements", elements}}};
    return zolt::BuildPanel(scene, zolt::StandardElements());
}

void PaintPanel(benchmark::State& state, const std::vector<std::string>& classes) {
    const auto panel = MakePanel(classes);
    std::vector<vcl::TGraphicControl*> controls;
    for (const zolt::PanelElement& element : panel->Elements())
        controls.push_back(element.Control);
    QImage image(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        vcl::PaintControls(image, controls);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["controls"] = static_cast<double>(controls.size());
}

// A full repaint of a panel of 2,000 controls of every finished family in mixed states.
void BM_FullRepaintMixed(benchmark::State& state) {
    PaintPanel(state,
               {"TGleis", "TGleisB", "THauptgleis", "THauptgleisB", "TStrecke", "TStreckeB"});
}
BENCHMARK(BM_FullRepaintMixed)->Unit(benchmark::kMillisecond);

// 2,000 controls of one class.
void BM_FullRepaintOfClass(benchmark::State& state, const char* className) {
    PaintPanel(state, {className});
}
BENCHMARK_CAPTURE(BM_FullRepaintOfClass, TGleis, "TGleis")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaintOfClass, TGleisB, "TGleisB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaintOfClass, THauptgleis, "THauptgleis")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaintOfClass, THauptgleisB, "THauptgleisB")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaintOfClass, TStrecke, "TStrecke")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaintOfClass, TStreckeB, "TStreckeB")->Unit(benchmark::kMillisecond);

} // namespace

// Text drawing needs a QGuiApplication; the benchmark runs it offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
