// Cost of painting through the Qt canvas: a panel repaints hundreds of controls at once
// through one painter, so per-control and per-primitive overhead matters.
#include <zolt/platform/qt/QtCanvas.h>

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Draws what a typical element control draws: a frame, a bar, a bent polygon, a lamp,
// two lines and a label.
class TypicalControl : public vcl::TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    bool WithText = true;
    void Paint() override {
        vcl::CanvasLock lock(*Canvas);
        Canvas->Pen.Color = vcl::clGreen;
        Canvas->Brush.Color = vcl::clOlive;
        Canvas->Rectangle(0, 0, Width, Height);
        Canvas->Pen.Color = vcl::clYellow;
        Canvas->Brush.Color = vcl::clYellow;
        Canvas->Rectangle(0, 6, Width - 1, 10);
        const vcl::TPoint bend[] = {{0, 26}, {20, 26}, {30, 6},  {58, 6},
                                    {58, 9}, {32, 9},  {22, 29}, {0, 29}};
        Canvas->Polygon(bend);
        Canvas->Pen.Color = vcl::clRed;
        Canvas->Brush.Color = vcl::clRed;
        Canvas->Ellipse(40, 30, 52, 42);
        Canvas->Pen.Width = 2;
        Canvas->MoveTo(2, 45);
        Canvas->LineTo(Width - 2, 45);
        Canvas->Pen.Width = 1;
        Canvas->LineTo(2, 52);
        if (WithText) {
            Canvas->Font.Color = vcl::clWhite;
            Canvas->Brush.Color = vcl::clBlack;
            Canvas->TextOut(20, 2, " 10G1 ");
        }
    }
};

void BM_PaintPanel(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    vcl::TComponent owner(nullptr);
    std::vector<vcl::TGraphicControl*> controls;
    for (int i = 0; i < count; ++i) {
        auto* control = new TypicalControl(&owner);
        control->Left = (i % 25) * 64;
        control->Top = (i / 25) * 60;
        control->Width = 60;
        control->Height = 56;
        control->WithText = state.range(1) != 0;
        controls.push_back(control);
    }
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (auto _ : state) {
        vcl::PaintControls(image, controls);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PaintPanel)
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond);

// One primitive on a canvas that stays in place, to see each primitive's own cost.
template <typename Draw> void PrimitiveLoop(benchmark::State& state, Draw draw) {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    vcl::QtCanvas canvas(painter, {10, 10}, QRect(10, 10, 150, 80));
    for (auto _ : state) {
        draw(canvas);
    }
}

void BM_Rectangle(benchmark::State& state) {
    PrimitiveLoop(state, [](vcl::TCanvas& c) { c.Rectangle(0, 0, 60, 56); });
}
BENCHMARK(BM_Rectangle);

void BM_Polygon(benchmark::State& state) {
    const vcl::TPoint bend[] = {{0, 26}, {20, 26}, {30, 6},  {58, 6},
                                {58, 9}, {32, 9},  {22, 29}, {0, 29}};
    PrimitiveLoop(state, [&](vcl::TCanvas& c) { c.Polygon(bend); });
}
BENCHMARK(BM_Polygon);

void BM_Ellipse(benchmark::State& state) {
    PrimitiveLoop(state, [](vcl::TCanvas& c) { c.Ellipse(0, 0, 12, 12); });
}
BENCHMARK(BM_Ellipse);

void BM_TextOut(benchmark::State& state) {
    PrimitiveLoop(state, [](vcl::TCanvas& c) { c.TextOut(2, 2, " 10G1 "); });
}
BENCHMARK(BM_TextOut);

// Huge coordinates are clamped, so they cost no more than visible ones.
void BM_HugeLine(benchmark::State& state) {
    PrimitiveLoop(state, [](vcl::TCanvas& c) {
        c.MoveTo(-2'000'000'000, -1'999'999'000);
        c.LineTo(2'000'000'000, 2'000'000'007);
    });
}
BENCHMARK(BM_HugeLine);

} // namespace
