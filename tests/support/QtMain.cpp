// The main of every Qt test program and, built with ZOLT_BENCHMARK_MAIN, of every Qt
// benchmark program: fonts, images, dialogs and widgets need an application object. Without
// a display the programs run on the offscreen platform.
#include <QApplication>

#ifdef ZOLT_BENCHMARK_MAIN
#include <benchmark/benchmark.h>
#else
#include <gtest/gtest.h>
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef ZOLT_BENCHMARK_MAIN
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
#else
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
#endif
}
