#include "panel/ElementRegistry.h"
#include "panel/Panel.h"
#include "platform/qt/QtCanvas.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

constexpr int kControls = 2000;
constexpr int kPanelWidth = 1920;
constexpr int kPanelHeight = 1080;

// Small codes select the figures and states; the larger ones are lengths and positions.
constexpr int kIntegers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 30, 46};

// The i-th control of a class: placed on a grid at its default size, each other described
// field cycling through its values at a pace of its own, so every figure and state is met.
zolt::Json ElementOf(const zolt::ElementClassDescription& d, int i) {
    const int columns = 40;
    zolt::Json e{
        {"class", d.Name}, {"Left", (i % columns) * 48}, {"Top", ((i / columns) % 50) * 21}};
    int k = 0;
    for (const zolt::FieldDescription& field :
         std::span(d.Fields).subspan(zolt::ElementClassDescription::kGeometryFields)) {
        ++k;
        switch (field.Kind.Type) {
        case zolt::FieldType::Integer:
            e[field.Name] =
                kIntegers[static_cast<std::size_t>(i / (k % 3 + 1) + 5 * k) % std::size(kIntegers)];
            break;
        case zolt::FieldType::Boolean:
            e[field.Name] = ((i >> (k % 5)) & 1) != 0;
            break;
        case zolt::FieldType::String:
            e[field.Name] = std::to_string(i % 100);
            break;
        }
    }
    return e;
}

std::unique_ptr<zolt::Panel>
MakePanel(const std::vector<const zolt::ElementClassDescription*>& classes) {
    zolt::Json elements = zolt::Json::array();
    for (int i = 0; i < kControls; ++i)
        elements.push_back(ElementOf(*classes[static_cast<std::size_t>(i) % classes.size()], i));
    const zolt::Scene scene{
        "bench", {}, zolt::Json{{"size", {kPanelWidth, kPanelHeight}}, {"elements", elements}}};
    auto panel = zolt::BuildPanel(scene, zolt::StandardElements());
    // Classes that leave their size to the host or to their own paint (level crossings,
    // other elements) start at zero size and would draw nothing: they get a crossing's size.
    for (const zolt::PanelElement& element : panel->Elements()) {
        vcl::TGraphicControl& control = *element.Control;
        if (control.Width == 0 && control.Height == 0) {
            control.Width = 76;
            control.Height = 66;
        }
    }
    // Every operating-area frame shown.
    zolt::ForEachHostItem(panel->HostWindow(), [](std::string_view, auto& item) {
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, zolt::HostCheckBox>)
            item.Checked = true;
    });
    return panel;
}

void PaintPanel(benchmark::State& state,
                const std::vector<const zolt::ElementClassDescription*>& classes) {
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

// A full repaint of a panel of 2,000 controls of every finished class in mixed states, and
// of 2,000 controls of each class alone, with every operating-area frame shown.
void RegisterBenchmarks() {
    const auto& classes = zolt::StandardElements().Classes();
    benchmark::RegisterBenchmark("BM_FullRepaintMixed", PaintPanel, classes)
        ->Unit(benchmark::kMillisecond);
    for (const zolt::ElementClassDescription* d : classes) {
        const std::vector<const zolt::ElementClassDescription*> one{d};
        benchmark::RegisterBenchmark(("BM_FullRepaintOfClass/" + d->Name).c_str(), PaintPanel, one)
            ->Unit(benchmark::kMillisecond);
    }
}
// Registered as the program starts, as BENCHMARK registers, so that the shared main runs them.
[[maybe_unused]] const bool registered = (RegisterBenchmarks(), true);

} // namespace
