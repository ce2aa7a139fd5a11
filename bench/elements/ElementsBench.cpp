// Paint cost of the element controls on a recording canvas: a panel repaints hundreds of
// them at once, so one paint must stay far below a millisecond.
#include "tests/support/TestHost.h"

#include <zolt/elements/Gleis.h>
#include <zolt/elements/Hauptgleis.h>
#include <zolt/elements/Strecke.h>
#include <zolt/platform/RecordingCanvas.h>

#include <benchmark/benchmark.h>

namespace {

using zolt::test::TestHost;

template <class Control> void PaintLoop(benchmark::State& state, Control& control) {
    vcl::RecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Clear();
        control.PaintOn(canvas);
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
}

void BM_TrackBend(benchmark::State& state) {
    TestHost host;
    host.ShowGleis.Checked = true;
    zolt::TGleis track(nullptr, host);
    track.ShapeCode = 7;
    track.LeftY = 40;
    track.TrackLength = 60;
    track.BendX = 20;
    PaintLoop(state, track);
}
BENCHMARK(BM_TrackBend);

void BM_MainTrackFull(benchmark::State& state) {
    TestHost host;
    host.ShowBlock.Checked = true;
    zolt::THauptgleis block(nullptr, host);
    block.CircleLeft = block.CircleRight = block.ArrowLeft = block.ArrowRight = true;
    block.TrainNumber = "4711";
    PaintLoop(state, block);
}
BENCHMARK(BM_MainTrackFull);

// A dashed bar across a wide panel: one rectangle per 15 pixels.
void BM_MainTrackDashed(benchmark::State& state) {
    TestHost host;
    zolt::THauptgleis block(nullptr, host);
    block.FigureMode = 2;
    block.Width = static_cast<std::int32_t>(state.range(0));
    PaintLoop(state, block);
}
BENCHMARK(BM_MainTrackDashed)->Arg(100)->Arg(2000);

void BM_Line(benchmark::State& state) {
    TestHost host;
    zolt::TStrecke line(nullptr, host);
    line.LineState = 3;
    PaintLoop(state, line);
}
BENCHMARK(BM_Line);

} // namespace
