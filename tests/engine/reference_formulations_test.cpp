// The formulations against an independent plain transcription of the same equations
// (tests/tools/hw_reference.py, tables in tests/data/reference_functions.csv). The two evaluate
// the same formulas in a different operation order (Horner here, left-to-right sums of powers
// there), so they agree to rounding, not bit for bit; the sentinel must agree exactly.
#include "engine/DryAir.h"
#include "engine/MoistAir.h"
#include "engine/MoistAirProperties.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string function;
    double a, b, c, value;
    int line;
};

double ParseNumber(const std::string& text) {
    // strtod reads "nan", "inf" and "-inf" as written by the generator.
    return std::strtod(text.c_str(), nullptr);
}

std::vector<Row> ReadRows() {
    std::vector<Row> rows;
    std::ifstream in(std::string(TAVREL_TEST_DATA) + "/reference_functions.csv");
    std::string line;
    int number = 0;
    std::getline(in, line); // header
    ++number;
    while (std::getline(in, line)) {
        ++number;
        std::stringstream fields(line);
        std::string f, a, b, c, v;
        std::getline(fields, f, ',');
        std::getline(fields, a, ',');
        std::getline(fields, b, ',');
        std::getline(fields, c, ',');
        std::getline(fields, v, ',');
        rows.push_back({f, ParseNumber(a), ParseNumber(b), ParseNumber(c), ParseNumber(v), number});
    }
    return rows;
}

// 1/xa for the functions per kilogram of dry air at (T, RH, P), else 1.
double DryAirAmplification(const Row& row) {
    const std::string& f = row.function;
    if (f != "HumidityRatio" && f != "MolarVolume" && f.rfind("MoistAir", 0) != 0)
        return 1.0;
    MoistAir air;
    air.SetSaturationFractions(row.a, row.c);
    const double xa = 1.0 - row.b * air.xw;
    return xa > 0.0 && xa < 1.0 ? 1.0 / xa : 1.0;
}

using Evaluator = std::function<double(double, double, double)>;

std::map<std::string, Evaluator> Evaluators() {
    static const WaterSubstance water;
    static const DryAir dry;
    static MoistAir air;
    std::map<std::string, Evaluator> m;
    auto t1 = [&m](const std::string& name, std::function<double(double)> f) {
        m[name] = [f](double a, double, double) { return f(a); };
    };
    t1("IceSaturationPressure", [](double t) { return water.IceSaturationPressure(t); });
    t1("WaterSaturationPressure", [](double t) { return water.WaterSaturationPressure(t); });
    t1("WaterSaturationSlope", [](double t) { return water.WaterSaturationSlope(t); });
    t1("SaturationPressure", [](double t) { return air.SaturationPressure(t); });
    t1("InIceRange", [](double t) { return water.InIceRange(t) ? 1.0 : 0.0; });
    t1("InWaterRange", [](double t) { return water.InWaterRange(t) ? 1.0 : 0.0; });
    t1("Baa", [](double t) { return water.Baa(t); });
    t1("Caaa", [](double t) { return water.Caaa(t); });
    t1("Baw", [](double t) { return water.Baw(t); });
    t1("Caaw", [](double t) { return water.Caaw(t); });
    t1("Caww", [](double t) { return water.Caww(t); });
    t1("Bww", [](double t) { return water.Bww(t); });
    t1("Cwww", [](double t) { return water.Cwww(t); });
    t1("BaaDT", [](double t) { return water.BaaDT(t); });
    t1("CaaaDT", [](double t) { return water.CaaaDT(t); });
    t1("BawDT", [](double t) { return water.BawDT(t); });
    t1("CaawDT", [](double t) { return water.CaawDT(t); });
    t1("CawwDT", [](double t) { return water.CawwDT(t); });
    t1("BwwDT", [](double t) { return water.BwwDT(t); });
    t1("CwwwDT", [](double t) { return water.CwwwDT(t); });
    t1("BPrime", [](double t) { return water.BPrime(t); });
    t1("CPrime", [](double t) { return water.CPrime(t); });
    t1("BPrimeDT", [](double t) { return water.BPrimeDT(t); });
    t1("CPrimeDT", [](double t) { return water.CPrimeDT(t); });
    t1("WaterMolarVolume", [](double t) { return water.WaterMolarVolume(t); });
    t1("IceMolarVolume", [](double t) { return water.IceMolarVolume(t); });
    t1("WaterCompressibility", [](double t) { return water.WaterCompressibility(t); });
    t1("IceCompressibility", [](double t) { return water.IceCompressibility(t); });
    t1("HenryO2", [](double t) { return water.HenryO2(t); });
    t1("HenryN2", [](double t) { return water.HenryN2(t); });
    t1("HenryConstant", [](double t) { return water.HenryConstant(t); });
    t1("IceVolume", [](double t) { return water.IceVolume(t); });
    t1("IceEnthalpy", [](double t) { return water.IceEnthalpy(t); });
    t1("IceEntropy", [](double t) { return water.IceEntropy(t); });
    t1("WaterVolume", [](double t) { return water.WaterVolume(t); });
    t1("WaterAlpha", [](double t) { return water.WaterAlpha(t); });
    t1("WaterEnthalpy", [](double t) { return water.WaterEnthalpy(t); });
    t1("WaterEntropy", [](double t) { return water.WaterEntropy(t); });
    t1("VaporVolume", [](double t) { return water.VaporVolume(t); });
    t1("VaporEnthalpy", [](double t) { return water.VaporEnthalpy(t); });
    t1("VaporEntropy", [](double t) { return water.VaporEntropy(t); });
    m["EnhancementFactor"] = [](double t, double p, double) { return water.EnhancementFactor(t, p); };
    m["DryAirVolume"] = [](double t, double p, double) { return dry.Volume(t, p); };
    // The generator passes the volume of the same state as the third argument.
    m["DryAirEnthalpy"] = [](double t, double p, double) { return dry.Enthalpy(t, dry.Volume(t, p)); };
    m["DryAirEntropy"] = [](double t, double p, double) { return dry.Entropy(t, p, dry.Volume(t, p)); };
    m["HumidityRatio"] = [](double t, double rh, double p) { return air.HumidityRatio(t, rh, p); };
    m["MolarVolume"] = [](double t, double rh, double p) { return air.MolarVolume(t, rh, p); };
    m["MoistAirVolume"] = [](double t, double rh, double p) { return air.Volume(t, rh, p); };
    m["MoistAirEnthalpy"] = [](double t, double rh, double p) { return air.Enthalpy(t, rh, p); };
    m["MoistAirEntropy"] = [](double t, double rh, double p) { return air.Entropy(t, rh, p); };
    return m;
}

TEST(ReferenceFormulations, AgreeWithTheIndependentTranscription) {
    const std::vector<Row> rows = ReadRows();
    ASSERT_GT(rows.size(), 1000u) << "reference_functions.csv missing or short";
    const auto evaluators = Evaluators();
    int compared = 0;
    double worst = 0.0;
    std::string worstAt;
    for (const Row& row : rows) {
        const auto it = evaluators.find(row.function);
        if (it == evaluators.end())
            continue; // the inverse iterations and the point check are compared elsewhere
        ++compared;
        const double got = it->second(row.a, row.b, row.c);
        const std::string where = row.function + "(" + std::to_string(row.a) + ", " + std::to_string(row.b) +
                                  ", " + std::to_string(row.c) + ") line " + std::to_string(row.line);
        if (!std::isfinite(row.value)) {
            // Where the plain transcription yields NaN or infinity (a solubility fit far below
            // its range, a NaN humidity), the engine keeps its invariant and says NOT_COMPUTED.
            EXPECT_EQ(got, NOT_COMPUTED) << where << ": reference " << row.value;
            continue;
        }
        if (row.value == NOT_COMPUTED || got == NOT_COMPUTED) {
            EXPECT_EQ(got, row.value) << where;
            continue;
        }
        // Relative agreement to rounding; values that are sums cancelling to near zero
        // (enthalpies and entropies near their reference states) agree absolutely instead.
        // Close to the boiling point almost no dry air is left, and the humidity ratio and the
        // properties per kilogram of dry air divide by xa = 1 − RH·f·ps/p: they magnify the last
        // bits of the enhancement factor (solved by different steps on the two sides) by 1/xa.
        const double scale = std::max(std::fabs(row.value), 1e-3) * DryAirAmplification(row);
        const double diff = std::fabs(got - row.value) / scale;
        EXPECT_LE(diff, 1e-11) << where << ": got " << got << ", reference " << row.value;
        if (diff > worst) {
            worst = diff;
            worstAt = where;
        }
    }
    EXPECT_GT(compared, 8000);
    std::cout << "compared " << compared << " values; largest relative difference " << worst << " at "
              << worstAt << "\n";
}

} // namespace
