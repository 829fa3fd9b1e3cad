// Time from a click on Calculate to the filled property table, per input combination: reading
// the inputs, solving, filling the 35 value cells, storing the point, telling the views and
// painting the table.
#include "doc/CTavrelDoc.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "tests/ui/support/CFirstMainWindow.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

struct Combination {
    int function;       // entry of the function list
    const char* second; // second input at 20 °C and 1 bar
};

constexpr Combination kCombinations[] = {
    {0, "50"},    // RH %
    {1, "15"},    // Twb °C
    {2, "10"},    // Tdp °C
    {3, "0.007"}, // W kg/kg
};

void BM_ClickToFilledTable(benchmark::State& state) {
    const Combination& c = kCombinations[state.range(0)];
    CTavrelDoc doc;
    CFirstMainWindow window(doc);
    window.resize(1100, 760);
    window.show();
    CPageMainProperties& page = window.InputView()->MainPage();
    page.GetDlgItemAs<QComboBox>(IDC_FUNCTION)->setCurrentIndex(c.function);
    page.Input(1)->setText(QStringLiteral("20"));
    page.Input(2)->setText(QString::fromLatin1(c.second));
    page.Input(3)->setText(QStringLiteral("1"));
    auto* calculate = page.GetDlgItemAs<QAbstractButton>(IDC_CALCULATE);
    int messages = 0;
    const MessageBoxHook previous = SetMessageBoxHook([&messages](const QString&, unsigned) {
        ++messages;
        return IDOK;
    });
    QWidget* table = page.ResultGrid()->viewport();
    int run = 0;
    for (auto _ : state) {
        // A new dry-bulb temperature each time (19.000 … 20.999 °C), so that nothing computed for
        // the previous click can be reused.
        state.PauseTiming();
        page.Input(1)->setText(QString::number(19.0 + (run++ % 2000) * 0.001, 'f', 3));
        state.ResumeTiming();
        calculate->click();
        table->repaint(); // the filled table on the screen
        benchmark::DoNotOptimize(page.m_siRecord);
    }
    SetMessageBoxHook(previous);
    if (messages != 0)
        state.SkipWithError("the calculation showed a message");
    state.SetLabel(page.GetDlgItemAs<QComboBox>(IDC_FUNCTION)->currentText().trimmed().toStdString());
}
BENCHMARK(BM_ClickToFilledTable)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first click in a freshly started program, when no earlier calculation has warmed anything.
void BM_FirstClick(benchmark::State& state) {
    const Combination& c = kCombinations[state.range(0)];
    const MessageBoxHook previous = SetMessageBoxHook([](const QString&, unsigned) { return IDOK; });
    for (auto _ : state) {
        state.PauseTiming();
        {
            CTavrelDoc doc;
            CFirstMainWindow window(doc);
            window.resize(1100, 760);
            window.show();
            CPageMainProperties& page = window.InputView()->MainPage();
            page.GetDlgItemAs<QComboBox>(IDC_FUNCTION)->setCurrentIndex(c.function);
            page.Input(1)->setText(QStringLiteral("20"));
            page.Input(2)->setText(QString::fromLatin1(c.second));
            page.Input(3)->setText(QStringLiteral("1"));
            auto* calculate = page.GetDlgItemAs<QAbstractButton>(IDC_CALCULATE);
            QWidget* table = page.ResultGrid()->viewport();
            state.ResumeTiming();
            calculate->click();
            table->repaint();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    SetMessageBoxHook(previous);
}
BENCHMARK(BM_FirstClick)->DenseRange(0, 3)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
