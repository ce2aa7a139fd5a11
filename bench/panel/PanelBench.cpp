#include <zolt/panel/ElementRegistry.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/platform/RecordingCanvas.h>
#include <zolt/platform/qt/QtCanvas.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

constexpr int kPanelWidth = 1920;
constexpr int kPanelHeight = 1080;
constexpr int kSizes[] = {500, 2000, 8000};

// Small codes select the figures and states; the larger ones are lengths and positions.
constexpr int kIntegers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 30, 46};

// The i-th control of a class: placed on a grid at its default size (2,000 places; more
// controls lie on top of earlier ones), each other described field cycling through its values
// at a pace of its own, so every figure and state is met.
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
MakePanel(const std::vector<const zolt::ElementClassDescription*>& classes, int count) {
    zolt::Json elements = zolt::Json::array();
    for (int i = 0; i < count; ++i) {
        elements.push_back(ElementOf(*classes[static_cast<std::size_t>(i) % classes.size()], i));
    }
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
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, zolt::HostCheckBox>) {
            item.Checked = true;
        }
    });
    return panel;
}

std::vector<vcl::TGraphicControl*> ControlsOf(const zolt::Panel& panel) {
    std::vector<vcl::TGraphicControl*> controls;
    for (const zolt::PanelElement& element : panel.Elements()) {
        controls.push_back(element.Control);
    }
    return controls;
}

void PaintPanel(benchmark::State& state,
                const std::vector<const zolt::ElementClassDescription*>& classes, int count,
                vcl::TextDrawing text) {
    const auto panel = MakePanel(classes, count);
    const std::vector<vcl::TGraphicControl*> controls = ControlsOf(*panel);
    QImage image(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        vcl::PaintControls(image, controls, text);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["controls"] = static_cast<double>(controls.size());
}

// Turns the canvas calls of a replay into ready steps: QPens, QBrushes, QFonts and QStrings
// made once, each step a plain QPainter call without the canvas' pixel rules. Texts are
// measured by `measure`, the canvas the ops were recorded on.
class FloorSteps : public vcl::TCanvas {
public:
    FloorSteps(std::vector<std::function<void(QPainter&)>>& steps, vcl::TCanvas& measure)
        : steps_(steps), measure_(measure) {}

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        Box(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), false);
    }
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        Box(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), true);
    }
    void Polygon(std::span<const vcl::TPoint> points) override {
        QPolygon polygon;
        for (const vcl::TPoint& point : points) {
            polygon << QPoint(point.X, point.Y);
        }
        steps_.push_back([pen = QtPen(), brush = QtBrush(), polygon](QPainter& p) {
            p.setPen(pen);
            p.setBrush(brush);
            p.drawPolygon(polygon);
        });
    }
    void MoveTo(std::int32_t x, std::int32_t y) override { penPos_ = {x, y}; }
    void LineTo(std::int32_t x, std::int32_t y) override {
        const QLine line(penPos_.X, penPos_.Y, x, y);
        steps_.push_back([pen = QtPen(), line](QPainter& p) {
            p.setPen(pen);
            p.drawLine(line);
        });
        penPos_ = {x, y};
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override {
        const QFont font = vcl::ToQFont(Font);
        measure_.Font = Font;
        const vcl::TSize extent = measure_.TextExtent(text);
        const QString string = vcl::ToQString(text);
        const QRect box(x, y, extent.cx, extent.cy);
        const QPoint baseline(x, y + QFontMetrics(font).ascent());
        steps_.push_back([font, pen = QPen(vcl::ToQColor(Font.Color)),
                          brush = vcl::ToQColor(Brush.Color), box, baseline, string](QPainter& p) {
            p.fillRect(box, brush);
            p.setFont(font);
            p.setPen(pen);
            p.drawText(baseline, string);
        });
    }
    vcl::TSize TextExtent(const std::string&) override { return {}; }
    vcl::TRect ClipRect() const override { return {0, 0, kPanelWidth, kPanelHeight}; }

private:
    QPen QtPen() const { return QPen(vcl::ToQColor(Pen.Color), Pen.Width); }
    QBrush QtBrush() const { return QBrush(vcl::ToQColor(Brush.Color)); }
    void Box(QRect box, bool ellipse) {
        steps_.push_back([pen = QtPen(), brush = QtBrush(), box, ellipse](QPainter& p) {
            p.setPen(pen);
            p.setBrush(brush);
            if (ellipse) {
                p.drawEllipse(box);
            } else {
                p.drawRect(box);
            }
        });
    }

    std::vector<std::function<void(QPainter&)>>& steps_;
    vcl::TCanvas& measure_;
};

// The floor: the ops the controls draw, recorded once (with Qt's text extents and clips)
// and replayed into ready steps (FloorSteps). No painter-based panel can draw the same shapes
// for less.
std::vector<std::function<void(QPainter&)>> ReplayOf(const zolt::Panel& panel) {
    QImage scratch(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    QPainter painter(&scratch);
    vcl::QtCanvas canvas(painter, {}, {});
    std::vector<std::function<void(QPainter&)>> steps;
    FloorSteps floor(steps, canvas);
    for (vcl::TGraphicControl* control : ControlsOf(panel)) {
        const QRect clip = vcl::ControlClip(*control, scratch.rect());
        canvas.Reset({control->Left, control->Top}, clip);
        vcl::RecordingCanvas recorder(&canvas);
        control->PaintOn(recorder);
        const QPoint origin(control->Left, control->Top);
        steps.push_back([clip, origin](QPainter& p) {
            p.resetTransform();
            p.setClipRect(clip);
            p.translate(origin);
        });
        for (const vcl::DrawOp& op : recorder.Ops()) {
            vcl::Replay(op, floor);
        }
    }
    return steps;
}

void ReplayPanel(benchmark::State& state, int count) {
    const auto panel = MakePanel(zolt::StandardElements().Classes(), count);
    const auto steps = ReplayOf(*panel);
    QImage image(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        for (const auto& step : steps) {
            step(painter);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["controls"] = static_cast<double>(count);
}

std::string MixedName(const char* kind, int count) {
    return std::string(kind) + "/" + std::to_string(count);
}

// Full repaints of panels of 500, 2,000 and 8,000 controls of every class in mixed states,
// each drawn three ways: ours (texts shaped once per process), ours shaping every text on
// every paint (the painting before the text cache), and the floor. Then 2,000 controls of
// each class alone. Every operating-area frame is shown.
void RegisterBenchmarks() {
    const auto& classes = zolt::StandardElements().Classes();
    for (const int count : kSizes) {
        benchmark::RegisterBenchmark(MixedName("BM_FullRepaintMixed", count).c_str(), PaintPanel,
                                     classes, count, vcl::TextDrawing::Cached)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(MixedName("BM_FullRepaintMixedUncachedText", count).c_str(),
                                     PaintPanel, classes, count, vcl::TextDrawing::Direct)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(MixedName("BM_QPainterReplayFloor", count).c_str(),
                                     ReplayPanel, count)
            ->Unit(benchmark::kMillisecond);
    }
    for (const zolt::ElementClassDescription* d : classes) {
        const std::vector<const zolt::ElementClassDescription*> one{d};
        benchmark::RegisterBenchmark(("BM_FullRepaintOfClass/" + d->Name).c_str(), PaintPanel, one,
                                     2000, vcl::TextDrawing::Cached)
            ->Unit(benchmark::kMillisecond);
    }
}

// The console report, then the mixed repaints' CPU times (medians when repeated) as ratios:
// ours against the floor and against the uncached text, per panel size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name.empty() || run.aggregate_name == "median") {
                cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%8s %12s %14s %12s %10s %10s %12s\n", "controls", "ours CPU ms",
                    "uncached ms", "floor ms", "ours/floor", "before/floor", "ours/before");
        for (const int count : kSizes) {
            const double ours = cpu_[MixedName("BM_FullRepaintMixed", count)];
            const double before = cpu_[MixedName("BM_FullRepaintMixedUncachedText", count)];
            const double floor = cpu_[MixedName("BM_QPainterReplayFloor", count)];
            if (ours > 0 && before > 0 && floor > 0) {
                std::printf("%8d %12.2f %14.2f %12.2f %9.2fx %11.2fx %11.2fx\n", count, ours,
                            before, floor, ours / floor, before / floor, ours / before);
            }
        }
    }

private:
    std::map<std::string, double> cpu_;
};

} // namespace

// Text drawing needs a QGuiApplication; the benchmark runs it offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    RegisterBenchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
