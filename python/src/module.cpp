// tavrel._tavrel: the engine for Python. One state with the command line's messages, states over
// NumPy arrays on all cores, and the point file through the program's document. The package's
// Python code (tavrel/__init__.py) gives these their public form.
#include "doc/CTavrelDoc.h"
#include "engine/SolverTable.h"
#include "platform/core/VersionInfo.h"
#include "quantities/Batch.h"
#include "quantities/NumberText.h"
#include "quantities/ParallelBlocks.h"
#include "quantities/PointFileAccess.h"
#include "quantities/ProcessArguments.h"
#include "quantities/ProcessTexts.h"
#include "quantities/PropertyTexts.h"
#include "quantities/Solve.h"
#include "quantities/StateArguments.h"
#include "quantities/StateInput.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace py = pybind11;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// States handed to a worker at a time. A multiple of eight doubles, so that two workers never
// write into the same cache line of an output array.
constexpr std::size_t kBlockStates = 64;

// How often a long computation looks for Ctrl+C (KeyboardInterrupt) while the GIL is released.
constexpr auto kSignalCheckInterval = std::chrono::milliseconds(100);

// The record's fields are its 35 doubles in record order, copied as they are.
static_assert(std::is_trivially_copyable_v<MoistAirProperties> &&
              sizeof(MoistAirProperties) == kPropertyCount * sizeof(double));

double ShownValue(double v) {
    return v == NOT_COMPUTED ? kNaN : v;
}

// The default unit of a number given without one: the unit its result comes out in, so that a
// result given back as an input means what it meant. That is the solver's unit in the state's
// system, but for RH, which comes out as a fraction 0…1. A humidity ratio without a unit is the
// same number in both systems (kg/kg and lb/lb).
std::string DefaultUnitText(InputQuantity q, bool english) {
    if (q == InputQuantity::W)
        return "";
    if (q == InputQuantity::RH)
        return quantities::InputUnitText(quantities::InputUnit::Fraction);
    const InputQuantityInfo& info = InputInfo(q);
    return english ? info.englishUnit : info.siUnit;
}

// The same for a name: Z, the altitude in place of P, is in m (SI) or ft (English).
std::optional<std::string> DefaultUnitOfName(std::string_view name, bool english) {
    name = quantities::Trim(name);
    if (quantities::IsAltitudeName(name))
        return std::string(quantities::InputUnitText(english ? quantities::InputUnit::AltitudeFt
                                                             : quantities::InputUnit::AltitudeM));
    if (const auto kind = quantities::InputKindFromName(name))
        return DefaultUnitText(*kind, english);
    return std::nullopt;
}

// The property a state gives for an input, by symbol: the input h comes out as the moist air's
// enthalpy Hm, s as Sm, v as Vm; the others under their own symbol. Python takes these symbols as
// names of the inputs too, so that a result's columns can be given back by name.
const char* ResultSymbol(InputQuantity q) {
    switch (q) {
    case InputQuantity::h:
        return "Hm";
    case InputQuantity::s:
        return "Sm";
    case InputQuantity::v:
        return "Vm";
    default:
        return InputInfo(q).symbol;
    }
}

// A complete set of inputs for arrays: the layout and, for each solver input, which of the given
// inputs it is.
struct ArrayLayout {
    quantities::InputLayout layout;
    std::array<int, 3> order{};
};

ArrayLayout MakeArrayLayout(const std::vector<std::string>& names,
                            const std::vector<std::optional<std::string>>& units, bool english) {
    if (names.size() != units.size())
        throw py::value_error("one unit (or None) per input");
    std::vector<quantities::InputColumn> columns(names.size());
    std::string error;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A unit left out is the default of the input, known once its name is.
        std::string text;
        if (units[i])
            text = *units[i];
        else if (auto unit = DefaultUnitOfName(names[i], english))
            text = std::move(*unit);
        if (!quantities::ParseInputNameAndUnit(names[i], text, columns[i], error))
            throw py::value_error(error);
    }
    const auto layout = quantities::MakeInputLayout(columns, english, error);
    if (!layout)
        throw py::value_error(error);
    ArrayLayout result;
    result.layout = *layout;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].kind == layout->inputs[i].kind)
                result.order[i] = static_cast<int>(c);
    return result;
}

const char* SystemName(const quantities::InputLayout& layout) {
    return quantities::UnitSystemName(layout.system);
}

// One state from (name, "NUMBERUNIT") pairs, as tavrel-calc NAME=NUMBERUNIT ... computes it.
py::tuple SolveOne(const std::vector<std::pair<std::string, std::string>>& inputs, bool english) {
    std::vector<quantities::StateArgument> arguments;
    for (const auto& [name, text] : inputs)
        arguments.push_back({name, text});
    std::array<double, 3> values{};
    std::string error;
    const auto layout = quantities::ParseStateArguments(arguments, english, values, error);
    if (!layout)
        throw py::value_error(error);
    MoistAirCalculator calculator;
    const quantities::StateResult result = quantities::SolveState(calculator, *layout, values);
    if (!result.ok)
        throw py::value_error(result.error);
    py::list record;
    for (const PropertyInfo& p : kProperties)
        record.append(ShownValue(result.record[p.index]));
    return py::make_tuple(record, result.code, SystemName(*layout));
}

// An input written as text, "20C": its name's symbol, the number and the unit as written (which
// the input takes).
py::tuple InputText(const std::string& name, const std::string& text) {
    quantities::InputColumn column{};
    double value = 0.0;
    std::string error;
    if (!quantities::ParseStateArgument({name, text}, column, value, error))
        throw py::value_error(error);
    std::string_view unit;
    quantities::SplitNumberAndUnit(text, value, unit);
    return py::make_tuple(quantities::InputName(column.kind), value, std::string(quantities::Trim(unit)));
}

// One input of an array call: a single number for every state, or one number per state.
struct InputValues {
    const double* data = nullptr;
    double scalar = 0.0;
    double At(std::size_t i) const { return data != nullptr ? data[i] : scalar; }
};

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The states of count inputs: returns the 35 properties (1-D arrays, NaN where not computed or
// rejected) and the result codes (0 computed, 1 to 3 the input that is out of range or has no
// state with the others, 4 computed with the state out of range, 5 not converged).
py::tuple SolveArrays(const ArrayLayout& layout, const std::vector<py::object>& given, std::size_t count,
                      std::optional<unsigned> threads) {
    if (given.size() != 3)
        throw py::value_error("three inputs");
    std::array<InputValues, 3> inputs;
    std::vector<DoubleArray> held; // keeps the arrays alive while the GIL is released
    for (std::size_t i = 0; i < 3; ++i) {
        const py::object& x = given[static_cast<std::size_t>(layout.order[i])];
        if (py::isinstance<py::float_>(x)) {
            inputs[i].scalar = x.cast<double>();
            continue;
        }
        DoubleArray array = DoubleArray::ensure(x);
        if (!array || array.ndim() != 1 || static_cast<std::size_t>(array.shape(0)) != count)
            throw py::value_error("an input array must hold one number per state");
        if (reinterpret_cast<std::uintptr_t>(array.data()) % alignof(double) != 0) {
            // Read doubles only where doubles may be: an aligned copy of a buffer that starts at
            // any byte (as arrays received over the network may).
            DoubleArray aligned(array.shape(0));
            std::memcpy(aligned.mutable_data(), array.data(), count * sizeof(double));
            array = std::move(aligned);
        }
        inputs[i].data = array.data();
        held.push_back(std::move(array));
    }

    std::array<DoubleArray, kPropertyCount> outputs;
    std::array<double*, kPropertyCount> out{};
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        outputs[k] = DoubleArray(static_cast<py::ssize_t>(count));
        out[k] = outputs[k].mutable_data();
    }
    py::array_t<std::int32_t> codes(static_cast<py::ssize_t>(count));
    std::int32_t* code = codes.mutable_data();

    const unsigned workers = threads ? *threads : quantities::AvailableCpus();
    std::vector<std::unique_ptr<MoistAirCalculator>> calculators;
    const std::size_t blocks = (count + kBlockStates - 1) / kBlockStates;
    for (std::size_t t = 0; t < std::max<std::size_t>(1, std::min<std::size_t>(workers, blocks)); ++t)
        calculators.push_back(std::make_unique<MoistAirCalculator>());

    bool interrupted = false;
    {
        py::gil_scoped_release release;
        auto lastCheck = std::chrono::steady_clock::now();
        const auto poll = [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastCheck < kSignalCheckInterval)
                return false;
            lastCheck = now;
            py::gil_scoped_acquire acquire;
            interrupted = PyErr_CheckSignals() != 0;
            return interrupted;
        };
        const auto work = [&](MoistAirCalculator& calculator, std::size_t begin, std::size_t end) {
            // The block's records first, then each property's run of values: the engine works in
            // cache, and each output array is written in one contiguous stretch.
            std::array<std::array<double, kPropertyCount>, kBlockStates> rows;
            MoistAirProperties record;
            for (std::size_t i = begin; i < end; ++i) {
                const std::array<double, 3> values{inputs[0].At(i), inputs[1].At(i), inputs[2].At(i)};
                std::array<double, kPropertyCount>& row = rows[i - begin];
                int result = 0;
                if (quantities::SolveValues(calculator, layout.layout, values, record, result)) {
                    std::memcpy(row.data(), &record, sizeof record); // the fields in record order
                    for (double& v : row)
                        v = ShownValue(v);
                } else {
                    row.fill(kNaN);
                }
                code[i] = result;
            }
            for (std::size_t k = 0; k < out.size(); ++k) {
                double* column = out[k] + begin;
                for (std::size_t i = 0; i < end - begin; ++i)
                    column[i] = rows[i][k];
            }
        };
        quantities::ComputeInBlocks(count, kBlockStates, calculators,
                                    static_cast<unsigned>(calculators.size()), work, poll);
    }
    if (interrupted)
        throw py::error_already_set();

    py::list columns;
    for (DoubleArray& array : outputs)
        columns.append(std::move(array));
    return py::make_tuple(columns, codes);
}

// ---- Processes ----------------------------------------------------------------------------------

// The options as Python's keywords, in the order of ProcessOption.
constexpr quantities::ProcessOptionNames kProcessKeywords = {
    {"a", "b", "flow_a", "flow_b", "to_tdb", "heat", "leaving", "adp", "bf", "to_rh", "efficiency", "to_w",
     "steam_p", "steam_h"},
    "tavrel.process",
    "=",
};

// A figure's value and unit as Python gives it: SI as the engine holds it (temperatures in K, as the
// states' values), English as tavrel-calc shows it.
std::pair<double, std::string> FigureValue(const ProcessFigure& f, bool english) {
    if (!english && f.unit == FigureUnit::Temperature)
        return {f.value, "K"};
    return {process_units::Shown(f.unit, f.value, english), process_units::UnitText(f.unit, english)};
}

// One process from its options as texts, as tavrel-calc --process reads them. Returns (ok, refused,
// message, figures as (key, label, value, unit), the leaving state's 35 values or None, system).
py::tuple Process(const std::string& keyword, const std::map<std::string, std::string>& options,
                  bool english) {
    const auto kind = quantities::ProcessKindFromKeyword(keyword);
    if (!kind)
        throw py::value_error("unknown process \"" + keyword +
                              "\"; the processes are mix, sensible, coil, evap, steam and load");
    quantities::ProcessOptionValues values;
    for (const auto& [name, text] : options) {
        std::size_t i = 0;
        while (i < quantities::kProcessOptionCount && name != kProcessKeywords.names[i])
            ++i;
        if (i == quantities::kProcessOptionCount)
            throw py::type_error("tavrel.process got an unknown keyword " + name);
        values[i] = text;
    }
    MoistAirCalculator calculator;
    const quantities::ProcessArguments arguments =
        quantities::ReadProcessArguments(calculator, *kind, values, english, kProcessKeywords);
    if (!arguments.ok)
        return py::make_tuple(false, arguments.refused, arguments.error, py::none(), py::none(), py::none());
    const ProcessResult result = RunProcess(calculator, arguments.input);
    const char* system = quantities::UnitSystemName(arguments.english ? quantities::UnitSystem::English
                                                                      : quantities::UnitSystem::SI);
    if (!result.ok)
        return py::make_tuple(false, true, ProcessMessage(result.failure, arguments.english), py::none(),
                              py::none(), system);
    int count = 0;
    const auto figures = ProcessFigures(arguments.input, result, count);
    py::list listed;
    for (int i = 0; i < count; ++i) {
        const ProcessFigure& f = figures[static_cast<std::size_t>(i)];
        const auto [value, unit] = FigureValue(f, arguments.english);
        listed.append(py::make_tuple(f.key, f.label, value, unit));
    }
    py::object leaving = py::none();
    if (arguments.input.kind != ProcessKind::Load) {
        MoistAirProperties state = result.leaving;
        if (arguments.english)
            calculator.ConvertSIToEnglish(state);
        py::list record;
        for (const PropertyInfo& p : kProperties)
            record.append(ShownValue(state[p.index]));
        leaving = record;
    }
    return py::make_tuple(true, false, "", listed, leaving, system);
}

// ---- Point files --------------------------------------------------------------------------------

[[noreturn]] void RaisePointFileError(DocError error, int osError, const std::string& message,
                                      const std::string& path) {
    if (error == DocError::OutOfMemory)
        throw std::bad_alloc();
    if (error == DocError::BadFormat)
        throw py::value_error(path + ": " + message);
    const py::object oserror = py::module_::import("builtins").attr("OSError");
    // OSError(errno, ...) gives the matching subclass (FileNotFoundError, PermissionError, ...).
    const py::object exception =
        osError != 0 ? oserror(osError, message, path) : oserror(path + ": " + message);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
}

// A list's 14 stored values per point as an (n, 14) array, NaN for a value not computed.
DoubleArray StoredValues(const std::vector<const MoistAirProperties*>& points) {
    DoubleArray values(
        {static_cast<py::ssize_t>(points.size()), static_cast<py::ssize_t>(kMainPropertyIndices.size())});
    auto v = values.mutable_unchecked<2>();
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = 0; j < kMainPropertyIndices.size(); ++j)
            v(static_cast<py::ssize_t>(i), static_cast<py::ssize_t>(j)) =
                ShownValue((*points[i])[kMainPropertyIndices[j]]);
    return values;
}

py::tuple ReadPoints(const std::string& path) {
    quantities::PointLists lists;
    std::string error;
    bool read = false;
    {
        py::gil_scoped_release release;
        read = quantities::ReadPointLists(path, lists, error);
    }
    if (!read) {
        int osError = lists.doc->LastOsError();
        std::error_code ec;
        if (osError == 0 && !std::filesystem::exists(path, ec))
            osError = ENOENT; // so that Python raises FileNotFoundError
        RaisePointFileError(lists.doc->LastError(), osError, error, path);
    }
    return py::make_tuple(StoredValues(lists.si), StoredValues(lists.english));
}

// Records from an (n, 14) array of stored values: NaN becomes NOT_COMPUTED, and so are the 21
// values a point file does not store, as for a point read from a file.
std::vector<MoistAirProperties> RecordsOf(const DoubleArray& values) {
    if (values.ndim() != 2 || values.shape(1) != static_cast<py::ssize_t>(kMainPropertyIndices.size()))
        throw py::value_error("a point list holds the 14 stored values of each point");
    std::vector<MoistAirProperties> records(static_cast<std::size_t>(values.shape(0)));
    const auto v = values.unchecked<2>();
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].Fill(NOT_COMPUTED);
        for (std::size_t j = 0; j < kMainPropertyIndices.size(); ++j) {
            const double x = v(static_cast<py::ssize_t>(i), static_cast<py::ssize_t>(j));
            records[i][kMainPropertyIndices[j]] = std::isnan(x) ? NOT_COMPUTED : x;
        }
    }
    return records;
}

py::tuple WritePoints(const std::string& path, const DoubleArray& si, const DoubleArray& english,
                      bool append) {
    const std::vector<MoistAirProperties> siRecords = RecordsOf(si);
    const std::vector<MoistAirProperties> englishRecords = RecordsOf(english);
    quantities::PointFileAppender file;
    std::string error;
    bool written = false;
    std::size_t siCount = 0;
    std::size_t englishCount = 0;
    {
        py::gil_scoped_release release;
        // The lock is held from reading (or emptying) to the replace, as for tavrel-calc --append.
        if (append ? file.Open(path, error) : file.OpenEmpty(path, error)) {
            for (const MoistAirProperties& r : siRecords)
                file.Add(r, quantities::UnitSystem::SI);
            for (const MoistAirProperties& r : englishRecords)
                file.Add(r, quantities::UnitSystem::English);
            written = file.Save(error);
            siCount = file.SICount();
            englishCount = file.EnglishCount();
        }
    }
    if (!written)
        RaisePointFileError(file.LastError(), file.LastOsError(), error, path);
    return py::make_tuple(siCount, englishCount);
}

} // namespace

PYBIND11_MODULE(_tavrel, m) {
    m.doc() = "The Tavrel engine (Hyland-Wexler real-gas moist air) for Python; use the tavrel package.";
    // The project's version, from CMake: the program, tavrel-calc and this module are one release.
    m.attr("__version__") = std::string(version::Number());

    py::list properties;
    for (const PropertyInfo& p : kProperties)
        properties.append(py::make_tuple(p.symbol, p.name, p.siRawUnit, p.englishUnit));
    m.attr("PROPERTIES") = py::tuple(properties);

    py::list stored;
    for (int index : kMainPropertyIndices)
        stored.append(kProperties[static_cast<std::size_t>(index - 1)].symbol);
    m.attr("STORED") = py::tuple(stored);

    py::list inputs;
    for (const InputQuantityInfo& q : kInputQuantities)
        inputs.append(py::make_tuple(q.symbol, q.name, quantities::ValidUnitsText(q.quantity),
                                     DefaultUnitText(q.quantity, false), DefaultUnitText(q.quantity, true),
                                     ResultSymbol(q.quantity)));
    // Z, the altitude of the standard atmosphere, in place of P.
    const quantities::InputColumn altitude{InputQuantity::P, quantities::InputUnit::AltitudeM};
    inputs.append(py::make_tuple(quantities::InputColumnName(altitude),
                                 "Altitude above sea level, in place of P", "m or ft",
                                 *DefaultUnitOfName("Z", false), *DefaultUnitOfName("Z", true), py::none()));
    m.attr("INPUTS") = py::tuple(inputs);

    py::list pairs;
    for (const SolverInfo& s : kSolvers)
        pairs.append(py::make_tuple(s.name, InputInfo(s.first).symbol, InputInfo(s.second).symbol));
    m.attr("PAIRS") = py::tuple(pairs);

    m.def("cpus", &quantities::AvailableCpus, "The number of CPUs this process may run on.");

    py::class_<ArrayLayout>(m, "Layout",
                            "The inputs of an array call, checked: their solver and unit system.")
        .def_property_readonly("system", [](const ArrayLayout& l) { return SystemName(l.layout); })
        .def_property_readonly(
            "solver", [](const ArrayLayout& l) { return std::string("Calc") + l.layout.solver->name; })
        .def_property_readonly(
            "order", [](const ArrayLayout& l) { return py::make_tuple(l.order[0], l.order[1], l.order[2]); });

    m.def("layout", &MakeArrayLayout, py::arg("names"), py::arg("units"), py::arg("english"),
          "Checks input names and units (None: the default unit) as tavrel-calc does; ValueError with its "
          "message.");
    m.def(
        "state", &SolveOne, py::arg("inputs"), py::arg("english"),
        "One state from (name, 'NUMBERUNIT') pairs: (35 values, code, system); ValueError with tavrel-calc's "
        "message.");
    m.def("input_text", &InputText, py::arg("name"), py::arg("text"),
          "An input written 'NUMBERUNIT': (symbol, number, unit); ValueError with tavrel-calc's message.");
    m.def("states", &SolveArrays, py::arg("layout"), py::arg("inputs"), py::arg("count"), py::arg("threads"),
          "States of 1-D float64 arrays or floats in the order given to layout: (35 arrays, codes).");
    m.def("process", &Process, py::arg("kind"), py::arg("options"), py::arg("english"),
          "One process from its options as texts: (ok, refused, message, figures, leaving values, system).");
    m.def("read_points", &ReadPoints, py::arg("path"), "Both lists of a point file as (n, 14) arrays.");
    m.def("write_points", &WritePoints, py::arg("path"), py::arg("si"), py::arg("english"), py::arg("append"),
          "Writes (n, 14) arrays as a point file through the document's safe save; the counts in the file.");
}
