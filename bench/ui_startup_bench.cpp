// Start-up of the program: from the application object's construction to the first paint of the
// main window (profile, icons, the document, the frame with its bars, splitters and three views,
// shown maximised). The process start and the toolkit's own start (QApplication) are measured
// once, before the first iteration, as "toolkit_ms".
#include "ui/CMainFrame.h"
#include "ui/CTavrelApp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>

namespace {

double g_toolkitMs = 0.0;

// Notes the first paint of any widget of the main window.
class FirstPaint : public QObject {
public:
    QWidget* window = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && window != nullptr) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->window() == window) {
                painted = true;
            }
        }
        return false;
    }
};

void BM_StartToFirstPaint(benchmark::State& state) {
    QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    FirstPaint probe;
    qApp->installEventFilter(&probe);
    double firstMs = -1.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto app = std::make_unique<CTavrelApp>();
        probe.painted = false;
        probe.window = nullptr;
        if (!app->InitInstance({QStringLiteral("tavrel")}, true)) {
            state.SkipWithError("start-up failed");
            break;
        }
        app->MainFrame()->SetQuitOnClose(false);
        probe.window = app->MainFrame();
        while (!probe.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        if (firstMs < 0.0) {
            firstMs = seconds * 1e3; // the cold start: fonts, styles and icons loaded for the first time
        }
        state.SetIterationTime(seconds);
        state.PauseTiming();
        probe.window = nullptr;
        app.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&probe);
    state.counters["toolkit_ms"] = g_toolkitMs;
    state.counters["first_ms"] = firstMs;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QElapsedTimer toolkit;
    toolkit.start();
    QApplication app(argc, argv);
    g_toolkitMs = static_cast<double>(toolkit.nsecsElapsed()) / 1e6;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
