"""Moist-air properties from the Tavrel engine: the Hyland-Wexler real-gas formulation.

A state of moist air is fixed by two of the inputs Tdb, Twb, Tdp, RH, W, h, s, v and the total
pressure P (or the altitude Z in its place), with the same names, units and pairs as
``tavrel-calc``. The engine gives 35 properties per state, from -100 C to 200 C and pressures up
to 5 MPa.

    >>> import tavrel
    >>> air = tavrel.state(Tdb="20C", RH="50%", P="1.01325bar")
    >>> air["Twb"], air.units["Twb"]          # K, as tavrel-calc --raw writes it
    >>> import numpy as np
    >>> t = np.linspace(0.0, 40.0, 1_000_001)
    >>> r = tavrel.states(Tdb=t, RH="50%", Z="1500m", units={"Tdb": "C"})
    >>> r["Hm"], r["code"]                     # float64 arrays, int32 codes

Functions
    state        one state from texts ("20C") or numbers; ValueError for bad input
    states       states over NumPy arrays (broadcast), on all cores; NaN and a code per state
    frame        the same as a pandas DataFrame, also from the columns of a DataFrame
    dataset      the same as an xarray.Dataset, from DataArrays or a Dataset's variables
    read_points  both point lists of a point file (.tvr)
    write_points a point file through the program's safe save
    process      an air-conditioning process (mix, sensible, coil, evap, steam, load), also swept
    tavrel.dask.states  over Dask arrays, Series and DataFrames, also on a cluster
    tavrel.dask.frame   the same as one Dask DataFrame

Values come out in the units of ``tavrel-calc --raw``: in SI K, MPa, kg/kg, m3/kg, kg/m3, kJ/kg,
kJ/(kg K) (RH and the other ratios as fractions); with English inputs F, psi, lb/lb, ft3/lb,
lb/ft3, Btu/lb, Btu/(lb F). PROPERTIES lists the 35 symbols with names and units.
``tavrel.__version__`` is the version of the build, the number ``tavrel-calc --version`` names.

A number given without a unit is in the unit its result comes out in (K, a fraction for RH,
kg/kg, kJ/kg, MPa, ...; with english=True F, psi, Btu/lb, ...), so results given back as inputs
keep their meaning: ``tavrel.states(Tdb=r["Tdb"], RH=r["RH"], P=r["P"])`` is r's states again, and
the result symbols Hm, Sm and Vm name the inputs h, s and v. Z, the altitude of the standard
atmosphere in m or ft, takes the place of P: ``Z="1500m"``, or ``Z=1500`` (m; ft with
english=True), or ``units={"Z": "ft"}``.
"""

import collections as _collections
import math as _math
import numbers as _numbers
import sys as _sys

import numpy as _np

from . import _tavrel

#: The version of Tavrel this module belongs to (the program's, tavrel-calc's and the package's).
__version__ = _tavrel.__version__

__all__ = [
    "State",
    "PROPERTIES",
    "SYMBOLS",
    "STORED",
    "INPUTS",
    "PAIRS",
    "state",
    "states",
    "frame",
    "read_points",
    "write_points",
    "units",
    "process",
    "Process",
    "dataset",
    "PROCESS_OPTIONS",
]

Property = _collections.namedtuple("Property", "symbol name si_unit english_unit")
Property.__doc__ = "One of the 35 properties: its symbol, name, and unit in SI and in English units."

Input = _collections.namedtuple("Input", "symbol name units si_default english_default result")
Input.__doc__ = (
    "One input quantity: symbol, name, the units it takes, the unit of a number given without "
    "one (in SI, and with english=True), and the symbol of the result that gives it back (Hm for h, "
    "Sm for s, Vm for v; taken as a name of the input too)."
)

Points = _collections.namedtuple("Points", "si english")
Points.__doc__ = "The two point lists of a point file: SI points (K, MPa) and English points (F, psi)."

#: The 35 properties in record order.
PROPERTIES = tuple(Property(*p) for p in _tavrel.PROPERTIES)
#: Their symbols: Tdb, Twb, Tdp, P, Ps, Pwb, Pdp, Xw, Xa, Ww, Wa, W, Ws, DS, RH, Va, Vi, Vw, Vv, Vm,
#: Da, Di, Dw, Dv, Dm, Ha, Hi, Hw, Hv, Hm, Sa, Si, Sw, Sv, Sm.
SYMBOLS = tuple(p.symbol for p in PROPERTIES)
#: The 14 properties a point file stores for each point.
STORED = tuple(_tavrel.STORED)
#: The input quantities: Tdb, Twb, Tdp, RH, W, h, s, v, P, and Z (the altitude in place of P).
INPUTS = tuple(Input(*q) for q in _tavrel.INPUTS)
#: The 27 pairs that fix a state together with P, as (first, second) in the solver's order.
PAIRS = tuple((first, second) for _, first, second in _tavrel.PAIRS)

# Inputs by name in lower case: their symbols, and the symbols of the results that give them back
# (Hm is h). No result gives Z back: it comes out as P.
_INPUT_BY_SYMBOL = {q.symbol.lower(): q for q in INPUTS}
_INPUT_BY_KEY = dict(_INPUT_BY_SYMBOL)
for _q in INPUTS:
    if _q.result is not None:
        _INPUT_BY_KEY.setdefault(_q.result.lower(), _q)
del _q


def units(system="SI"):
    """The unit of each of the 35 properties as the functions return them.

    ``system`` is "SI" (K, MPa, kJ/kg, ...) or "English" (F, psi, Btu/lb, ...). Returns a dict
    from symbol to unit text.
    """
    if system not in ("SI", "English"):
        raise ValueError('system is "SI" or "English", not %r' % (system,))
    return {p.symbol: (p.si_unit if system == "SI" else p.english_unit) for p in PROPERTIES}


class _OwnMembers(type):
    """Lists a class's own members only, so that help() on the module and the class shows what this
    package defines and not the hundred lines of methods a dict inherits (which instances still have
    and list)."""

    def __dir__(cls):
        return sorted(set(cls.__dict__) | {"__doc__", "__module__"})


_RESULT_UNITS = {system: units(system) for system in ("SI", "English")}
_PROPERTY_NAME = {p.symbol: p.name for p in PROPERTIES}


class State(dict, metaclass=_OwnMembers):
    """The 35 properties of one state: a dict from symbol to value.

    A value the engine could not determine is NaN. Attributes:

    code
        0, or 4 when the state cannot exist (its vapour pressure would reach P; the
        properties that depend on the humidity are NaN). Above the boiling point at P a state
        that exists has code 0, and its Ws and DS, which do not apply there, are NaN.
    system
        "SI" or "English": the unit system of the inputs, and so of the values.
    units
        dict from symbol to the unit of its value.
    """

    __slots__ = ("code", "system", "units")

    def __init__(self, values, code, system):
        super().__init__(zip(SYMBOLS, values))
        self.code = code
        self.system = system
        self.units = units(system)

    def __repr__(self):
        shown = ", ".join("%s=%r" % (k, v) for k, v in list(self.items())[:4])
        return "<tavrel.State %s %s, ... (%d properties, code %d)>" % (self.system, shown, len(self), self.code)

    def __reduce__(self):
        return (State, (list(self.values()), self.code, self.system))


def _input_of(name):
    if not isinstance(name, str):
        raise TypeError("input names are texts, not %r" % (name,))
    q = _INPUT_BY_KEY.get(name.strip().lower())
    if q is None:
        # The engine's own message, naming the inputs.
        _tavrel.layout([name], [None], False)
    return q


def _units_by_input(units_given, names):
    """The units dict keyed by input symbol; every key must be one of the given inputs."""
    if units_given is None:
        return {}
    if not isinstance(units_given, dict):
        raise TypeError("units is a dict from input name to unit text, e.g. {'Tdb': 'C', 'P': 'bar'}")
    given = {_input_of(n).symbol for n in names}
    result = {}
    for key, unit in units_given.items():
        symbol = _input_of(key).symbol
        if symbol not in given:
            raise ValueError("units names %s, which is not an input of this call" % symbol)
        if not isinstance(unit, str):
            raise TypeError("the unit of %s is a text such as 'C' or 'bar', not %r" % (symbol, unit))
        result[symbol] = unit
    return result


def _input_texts(inputs, units, english):
    """The inputs of one state as (symbol, "NUMBERUNIT") texts, as tavrel-calc takes them, and an RH
    number without a unit that looks like percent (for the hint when it is refused), or None."""
    per_input = _units_by_input(units, inputs)
    pairs = []
    rh_as_percent = None
    for name, value in inputs.items():
        q = _input_of(name)
        value = _scalar_of(q.symbol, value)
        if isinstance(value, str):
            if q.symbol in per_input:
                raise ValueError(
                    "%s: give the unit either with the value (%r) or in units, not both" % (q.symbol, value)
                )
            pairs.append((q.symbol, value))
        elif isinstance(value, _numbers.Real) and not isinstance(value, bool):
            if not _math.isfinite(value):
                raise ValueError("%s: %r is not a finite number" % (q.symbol, float(value)))
            unit = per_input.get(q.symbol)
            if unit is None:
                unit = q.english_default if english else q.si_default
                if q.symbol == "RH" and 1.0 < value <= 100.0:
                    rh_as_percent = value
            pairs.append((q.symbol, repr(float(value)) + unit))
        else:
            raise TypeError("%s is a number or a text such as '20C', not %r" % (q.symbol, value))
    return pairs, rh_as_percent


def _with_rh_hint(error, rh_as_percent):
    """The engine's refusal, with a hint when an RH number without a unit looked like percent."""
    if rh_as_percent is None or "RH =" not in str(error):
        return error
    return ValueError(
        "%s; a number for RH without a unit is a fraction, as results give it: RH=%g is %g %% "
        "(give RH=\"%g%%\" or units={\"RH\": \"%%\"} for percent)"
        % (error, rh_as_percent, rh_as_percent * 100.0, rh_as_percent)
    )


def _scalar_of(symbol, value):
    """A value for state(): a NumPy number or a 0-d array as the number it holds."""
    if isinstance(value, _np.ndarray) and value.ndim == 0:
        if _np.ma.is_masked(value):
            raise ValueError("%s: the value is masked (missing)" % symbol)
        if value.dtype.kind in "biuf":
            return value[()]
    if value is _np.ma.masked:
        raise ValueError("%s: the value is masked (missing)" % symbol)
    return value


def state(*, units=None, english=False, **inputs):
    """One state of moist air, as ``tavrel-calc --raw`` computes it.

    Give two inputs that fix a state and the pressure P (or the altitude Z), each either as a text
    with its unit (``Tdb="20C"``, ``RH="50%"``, ``P="1.01325bar"``, ``Z="1500m"``, as on the command
    line) or as a number whose unit is in ``units`` or else the unit the result comes out in: K, a
    fraction 0 to 1 for RH, kg/kg, kJ/kg, kJ/(kg K), m3/kg, MPa, and m for Z; with ``english=True``
    F, psi, Btu/lb, Btu/(lb F), ft3/lb, and ft for Z (W without a unit is the same number in both).
    So a result given back with no unit named is the same state: ``tavrel.state(Tdb=air["Tdb"],
    RH=air["RH"], P=air["P"])``, with ``english=True`` for English results. Names are the command
    line's, in any case; the result symbols Hm, Sm and Vm name the inputs h, s and v.

    Inputs: Tdb (dry bulb), Twb (wet bulb), Tdp (dew point): C, K or F; RH: % or dimensionless (a
    fraction); W: kg/kg, lb/lb or none; h (Hm): kJ/kg or Btu/lb; s (Sm): kJ/kgK or Btu/lbF; v (Vm):
    m3/kg or ft3/lb; P: bar, MPa or psi; Z in place of P: the altitude above sea level in the
    standard atmosphere, m or ft (-500 m to 11,000 m). Any two of Tdb, Twb, Tdp, RH, W, h, s, v fix
    the state, except Tdp with W. All units of one state are SI or all English; English inputs give
    English values (``english=True`` insists on them).

    Returns a State: a dict of the 35 symbols (see SYMBOLS and PROPERTIES) to values in the
    units of ``tavrel-calc --raw`` (K, MPa, kJ/kg, ..., or F, psi, Btu/lb, ...), NaN for what
    could not be determined, with ``code``, ``system`` and ``units``.

    Raises ValueError with tavrel-calc's message for an unknown input, a bad number or unit, a
    wrong set of inputs, and an input out of range, e.g. "The second argument is out of the
    range! RH = 150%: the valid range is 0 to 100 %".

    >>> tavrel.state(Tdb="20C", RH="50%", P="1.01325bar")["W"]
    >>> tavrel.state(Tdb=293.15, h=38.6, P=0.101325)["RH"]          # K, kJ/kg, MPa
    >>> tavrel.state(Tdb=20, RH=50, Z=1500, units={"Tdb": "C", "RH": "%"})["P"]
    >>> tavrel.state(Tdb=68, Twb=60, Z=4921, english=True)["Hm"]    # F, F, ft
    """
    pairs, rh_as_percent = _input_texts(inputs, units, english)
    try:
        values, code, system = _tavrel.state(pairs, bool(english))
    except ValueError as error:
        raise _with_rh_hint(error, rh_as_percent) from None
    return State(values, code, system)


def _threads(threads):
    if threads is None:
        return None
    if isinstance(threads, bool) or not isinstance(threads, _numbers.Integral) or threads < 1:
        raise ValueError("threads is a whole number of at least 1, or None for every CPU")
    return int(threads)


def _loaded_pandas():
    """pandas if it is imported already: a pandas object can only come from a program that has."""
    return _sys.modules.get("pandas")


def _is_series(value):
    pd = _loaded_pandas()
    return pd is not None and isinstance(value, pd.Series)


def _aligned_series(inputs, index=None):
    """The inputs with every pandas Series aligned on one index, as pandas arithmetic aligns them:
    the union of their indexes (a label one of them lacks is a missing value there), or index
    when given (as assigning a Series to a DataFrame's column aligns it on the frame's index).
    Returns (inputs, the index or None when no input is a Series)."""
    series = [v for v in inputs.values() if _is_series(v)]
    if not series:
        return inputs, index
    if index is None:
        index = series[0].index
        for s in series[1:]:
            if not index.equals(s.index):
                index = index.join(s.index, how="outer")
    aligned = {}
    for name, value in inputs.items():
        if _is_series(value) and not value.index.equals(index):
            value = value.reindex(index)
        aligned[name] = value
    return aligned, index


def _numbers_of(symbol, value):
    """An input's numbers as a float64 NumPy array. A masked element of a NumPy masked array and a
    missing value of pandas (pd.NA in a nullable Float64 or Int64 column, NaN, None) become NaN:
    a missing input, which gets its code."""
    if isinstance(value, _np.ma.MaskedArray):
        if value.dtype.kind not in "biuf":
            raise TypeError("%s takes numbers (an array of %s was given)" % (symbol, value.dtype))
        return _np.ma.filled(value.astype(_np.float64), _np.nan)
    pd = _loaded_pandas()
    if pd is not None and isinstance(value, (pd.Series, pd.Index, pd.api.extensions.ExtensionArray)):
        if getattr(value.dtype, "kind", "O") not in "biuf":
            raise TypeError("%s takes numbers (a pandas column of %s was given)" % (symbol, value.dtype))
        return value.to_numpy(dtype=_np.float64, na_value=_np.nan)
    array = _np.asarray(value)
    if array.dtype.kind not in "biuf":
        raise TypeError("%s takes numbers (an array of %s was given)" % (symbol, array.dtype))
    return array.astype(_np.float64, copy=False)


def _prepare(inputs, units, english, shape=None):
    """Checks names and units and turns the values into arrays of one shape.

    Returns (layout, values in the given order as floats or 1-D contiguous arrays, shape).
    """
    per_input = _units_by_input(units, inputs)
    names = []
    unit_texts = []
    arrays = []
    for name, value in inputs.items():
        q = _input_of(name)
        unit = per_input.get(q.symbol)
        if isinstance(value, str):
            symbol, number, unit_of_text = _tavrel.input_text(q.symbol, value)
            if unit is not None:
                raise ValueError(
                    "%s: give the unit either with the value (%r) or in units, not both" % (symbol, value)
                )
            value, unit = number, unit_of_text
        names.append(q.symbol)
        unit_texts.append(unit)
        arrays.append(_numbers_of(q.symbol, value))
    layout = _tavrel.layout(names, unit_texts, bool(english))
    target = _np.broadcast_shapes(*(a.shape for a in arrays)) if shape is None else shape
    values = []
    for a in arrays:
        if a.size == 1:
            if shape is not None:
                _np.broadcast_shapes(a.shape, shape)
            values.append(float(a.reshape(())))
        else:
            # Contiguous and aligned: an array that came over the network (pickled buffers) may
            # start at any byte.
            values.append(_np.require(_np.broadcast_to(a, target), _np.float64, ["C", "A"]).reshape(-1))
    return layout, values, tuple(target)


def states(*, units=None, english=False, threads=None, **inputs):
    """States of moist air over NumPy arrays: every element computed as ``tavrel.state`` does.

    Give two inputs that fix a state and P (or Z, the altitude), as for ``state``: NumPy arrays,
    sequences or numbers (broadcast against each other as NumPy does), or texts with a unit for a
    value that is the same for every state (``P="1.01325bar"``, ``Z="1500m"``). ``units`` gives
    the unit of the numbers of an input (``units={"Tdb": "C", "RH": "%", "Z": "ft"}``); without
    one, numbers are in the unit their result comes out in (K, a fraction for RH, kg/kg, kJ/kg,
    kJ/(kg K), m3/kg, MPa, m for Z; with ``english=True`` F, psi, Btu/lb, Btu/(lb F), ft3/lb, ft),
    so ``tavrel.states(Tdb=r["Tdb"], Hm=r["Hm"], P=r["P"])`` gives r's states back.

    Missing values are inputs like any other: NaN, a masked element of a NumPy masked array, and
    pd.NA of a nullable pandas column (Float64, Int64) give NaN and a code. pandas Series are
    aligned on their index as pandas arithmetic aligns them (a label that one of them lacks is a
    missing value there); the result then holds pandas Series with that index. xarray DataArrays
    give an xarray.Dataset (see ``dataset``).

    Returns a dict of the 35 symbols to float64 arrays of the broadcast shape, in the units of
    ``tavrel-calc --raw`` (see ``units()``), and "code" to an int32 array:

        0  computed
        1  the first input of the pair is out of range, or no state has it at this P
        2  the second input is out of range, or no state has both (a W above saturation, a Twb
           below dry air's)
        3  P is out of range
        4  computed, but the state cannot exist (its vapour pressure would reach P):
           the properties that depend on the humidity are NaN
        5  the calculation did not converge: nothing computed

    A value that is not computed is NaN; a rejected element (1 to 3 and 5, also for NaN or infinite
    inputs) is NaN throughout. Nothing raises for a bad element; bad names, units or sets of
    inputs raise ValueError with tavrel-calc's message.

    The work releases the GIL and runs on ``threads`` threads (None: every CPU this process may
    use), handing out blocks of states as tavrel-calc --batch does. Ctrl+C stops it
    (KeyboardInterrupt). The values do not depend on the number of threads.

    >>> t = np.arange(-10.0, 40.0, 0.5)
    >>> rh = np.array([[20.0], [50.0], [80.0]])
    >>> r = tavrel.states(Tdb=t, RH=rh, P="1.01325bar", units={"Tdb": "C"})
    >>> r["Twb"].shape                         # (3, 100)
    """
    if any(_is_data_array(v) for v in inputs.values()):
        return _dataset_states(inputs, units, english, threads)
    inputs, index = _aligned_series(inputs)
    layout, values, shape = _prepare(inputs, units, english)
    count = int(_np.prod(shape, dtype=_np.int64))
    columns, codes = _tavrel.states(layout, values, count, _threads(threads))
    result = {symbol: column.reshape(shape) for symbol, column in zip(SYMBOLS, columns)}
    result["code"] = codes.reshape(shape)
    if index is not None:
        pd = _loaded_pandas()
        result = {symbol: pd.Series(values, index=index, name=symbol, copy=False) for symbol, values in result.items()}
    return result


def _pandas():
    try:
        import pandas
    except ImportError as error:  # pragma: no cover - pandas is installed with the module's set-up
        raise ImportError("tavrel.frame and DataFrames from read_points need pandas (python3-pandas)") from error
    return pandas


def _input_unit_of_column(q, text):
    """The unit of a result's column (attrs["units"] of a frame) as the input q takes it.

    A result's own unit text ("kJ/(kg dry air)", "dimensionless") is the input's default unit in
    that system; any other text is a unit as written ("kPa").
    """
    if q.result is not None:
        for system, default in (("SI", q.si_default), ("English", q.english_default)):
            if text == _RESULT_UNITS[system][q.result]:
                return default
    return text


def _column_or_value(data, name, value, column_units):
    """An input of frame(data, ...): (a column of data named by a text, or the value itself; the
    unit that data's attrs give the column, or None)."""
    if not isinstance(value, str):
        return value, None
    if value in data.columns:
        unit = column_units.get(value) if isinstance(column_units, dict) else None
        if unit is not None and not isinstance(unit, str):
            unit = None
        return data[value], unit
    try:
        _tavrel.input_text(_input_of(name).symbol, value)
    except ValueError:
        raise ValueError(
            '%s: "%s" is neither a column of data nor a number with a unit (columns: %s)'
            % (name, value, ", ".join(map(str, data.columns)))
        ) from None
    return value, None


def _found_columns(columns, inputs):
    """The columns (or a Dataset's variables) named like inputs (Tdb, RH, P, Z, ..., in any case) that complete the
    given inputs: a pressure (P or Z) when none is given, state inputs when fewer than two are."""
    given = [_input_of(n).symbol for n in inputs]
    has_pressure = any(s in ("P", "Z") for s in given)
    state_inputs = sum(1 for s in given if s not in ("P", "Z"))
    found = {}
    for c in columns:
        if not isinstance(c, str):
            continue
        q = _INPUT_BY_SYMBOL.get(c.strip().lower())
        if q is None or q.symbol in given or q.symbol in (_input_of(n).symbol for n in found):
            continue
        if q.symbol in ("P", "Z"):
            if not has_pressure:
                found[c] = c
        elif state_inputs < 2:
            found[c] = c
    return found


def frame(data=None, *, units=None, english=False, threads=None, keep=None, **inputs):
    """States as a pandas DataFrame: the 35 properties as float64 columns and an int32 "code".

    Without ``data`` the inputs are as for ``states`` (the result is flattened to rows). With a
    DataFrame ``data``, an input given as a text that names a column of it takes that column
    (``tavrel.frame(df, Tdb="temp", RH="rh", P="1.01325bar", units={"Tdb": "C"})``); other texts
    and numbers are the same for every row. Inputs not given are found among the columns named
    like inputs (Tdb, Twb, Tdp, RH, W, h, s, v, P or Z, in any case): a pressure when neither P
    nor Z is given, state inputs when fewer than two are (``tavrel.frame(df, P="1.01325bar",
    units={"Tdb": "C"})`` takes the columns Tdb and RH). The result has data's index, and the
    columns named in ``keep`` are carried over in front. A pandas Series given as an input is
    aligned on data's index, as assigning it to a column would align it; without data, Series are
    aligned on each other's index as for ``states`` and the result has that index. pd.NA in a
    nullable column is a missing value: NaN and a code.

    The result's ``attrs["units"]`` maps every column to its unit (None for the code and for a kept
    column of no known unit) and ``attrs["system"]`` is "SI" or "English". A column of data whose
    unit its ``attrs["units"]`` names is read in that unit unless ``units`` names another: a result
    given back keeps its meaning (``tavrel.frame(air, Tdb="Tdb", RH="RH", P="P")`` is ``air``'s
    states again, in SI and in English).

    >>> tavrel.frame(Tdb=[0.0, 10.0, 20.0], RH=0.5, P=1.01325, units={"Tdb": "C", "P": "bar"})
    """
    pd = _pandas()
    index = None
    kept = {}
    kept_units = {}
    shape = None
    if data is not None:
        if not isinstance(data, pd.DataFrame):
            raise TypeError("data is a pandas DataFrame, not %s" % type(data).__name__)
        inputs = dict(inputs)
        inputs.update(_found_columns(data.columns, inputs))
        column_units = data.attrs.get("units") or {}
        taken = {name: _column_or_value(data, name, value, column_units) for name, value in inputs.items()}
        inputs = {name: value for name, (value, _) in taken.items()}
        attrs_units = {}
        for name, (_, unit) in taken.items():
            q = _input_of(name)
            if unit is not None:
                attrs_units[q.symbol] = _input_unit_of_column(q, unit)
        if attrs_units:
            named = {_input_of(n).symbol for n in (units or {})} if isinstance(units, dict) else set()
            units = {**{s: u for s, u in attrs_units.items() if s not in named}, **(units or {})}
        inputs, index = _aligned_series(inputs, data.index)
        shape = (len(data),)
        for column in keep or ():
            if column in SYMBOLS or column == "code":
                raise ValueError("keep: the column %r has the name of a result column" % (column,))
            kept[column] = data[column].array
            unit = column_units.get(column) if isinstance(column_units, dict) else None
            kept_units[column] = unit if isinstance(unit, str) else None
    elif keep:
        raise ValueError("keep names columns of data, and no data is given")
    else:
        inputs, index = _aligned_series(inputs)
    layout, values, shape = _prepare(inputs, units, english, shape)
    count = int(_np.prod(shape, dtype=_np.int64))
    columns, codes = _tavrel.states(layout, values, count, _threads(threads))
    table = dict(kept)
    table.update(zip(SYMBOLS, columns))
    table["code"] = codes
    result = pd.DataFrame(table, index=index, copy=False)
    result.attrs["units"] = {**kept_units, **_RESULT_UNITS[layout.system], "code": None}
    result.attrs["system"] = layout.system
    return result


# ---- xarray ---------------------------------------------------------------------------------------


def _loaded_xarray():
    return _sys.modules.get("xarray")


def _is_data_array(value):
    xr = _loaded_xarray()
    return xr is not None and isinstance(value, xr.DataArray)


def _dataset_states(inputs, units, english, threads):
    """The states of DataArrays (and numbers or texts) as an xarray.Dataset: aligned and broadcast
    as xarray arithmetic aligns them, the coords and dims kept, each variable's unit in its attrs;
    lazy (Dask-backed) when an input is."""
    xr = _loaded_xarray()
    named = {_input_of(n).symbol for n in (units or {})} if isinstance(units, dict) else set()
    arrays, constants, attrs_units = {}, {}, {}
    for name, value in inputs.items():
        if _is_data_array(value):
            arrays[name] = value
            unit = value.attrs.get("units")
            q = _input_of(name)
            if isinstance(unit, str) and q.symbol not in named:
                attrs_units[q.symbol] = _input_unit_of_column(q, unit)
        elif isinstance(value, str) or _np.ndim(value) == 0:
            constants[name] = value
        else:
            raise TypeError("%s: with DataArrays, give arrays as DataArrays too (a %s was given), so that "
                            "their dims say how they go together" % (name, type(value).__name__))
    units = {**attrs_units, **(units or {})}
    # Names, units and the pair checked at once (before any Dask work), and the unit system.
    layout, _, _ = _prepare({**{n: _np.empty(0) for n in arrays}, **constants}, units or None, english)
    system = layout.system
    aligned = xr.broadcast(*xr.align(*arrays.values(), join=xr.core.options.OPTIONS["arithmetic_join"]))
    template = aligned[0]
    data = dict(zip(arrays, (a.data for a in aligned)))
    if any(not isinstance(d, _np.ndarray) for d in data.values()):
        import tavrel.dask

        result = tavrel.dask.states(units=units or None, english=english, threads=threads or 1, **data, **constants)
    else:
        result = states(units=units or None, english=english, threads=threads, **data, **constants)
    shown = _RESULT_UNITS[system]
    variables = {}
    for symbol, values in result.items():
        attrs = {"units": shown[symbol], "long_name": _PROPERTY_NAME[symbol]} if symbol != "code" else {
            "long_name": "result code: 0 computed, 1 to 3 the input out of range, 4 the state out of range"}
        variables[symbol] = xr.DataArray(values, dims=template.dims, coords=template.coords, attrs=attrs)
    return xr.Dataset(variables, attrs={"system": system})


def dataset(data=None, *, units=None, english=False, threads=None, keep=None, **inputs):
    """States as an xarray.Dataset: the 35 properties and "code" as variables over the inputs' dims.

    The inputs are xarray DataArrays (and numbers or texts the same everywhere), or, with an
    xarray.Dataset ``data``, texts naming its variables (``tavrel.dataset(ds, Tdb="t2m",
    RH="rh", P="sp")``); inputs not given are found among the variables named like inputs, as for
    ``frame``. DataArrays are aligned and broadcast as xarray arithmetic does (on their coords,
    the join of ``xarray.set_options(arithmetic_join=...)``, inner by default); the result has
    their dims and coords, each variable its unit and name in its attrs ("units", "long_name"),
    and the Dataset the unit system in ``attrs["system"]``. An input's ``attrs["units"]`` is the
    unit of its numbers unless ``units`` names another, so a result's variables given back keep
    their meaning. Variables named in ``keep`` are carried over. When an input is Dask-backed the
    result is too, and nothing is computed until asked (``.compute()``, ``.load()``).

    >>> ds = xarray.open_dataset("era.nc", chunks={"time": 24})   # t2m and d2m in K
    >>> air = tavrel.dataset(ds, Tdb="t2m", Tdp="d2m", P="1.01325bar", units={"Tdb": "K", "Tdp": "K"})
    >>> air["Hm"].mean("time").compute()
    """
    xr = _loaded_xarray()
    if xr is None:
        import xarray as xr  # noqa: F811 - imported on first use
    kept = {}
    if data is not None:
        if not isinstance(data, xr.Dataset):
            raise TypeError("data is an xarray.Dataset, not %s" % type(data).__name__)
        inputs = dict(inputs)
        inputs.update(_found_columns(list(data.data_vars), inputs))
        taken = {}
        for name, value in inputs.items():
            if isinstance(value, str) and value in data.data_vars:
                taken[name] = data[value]
            else:
                taken[name] = value
        inputs = taken
        for variable in keep or ():
            if variable in SYMBOLS or variable == "code":
                raise ValueError("keep: the variable %r has the name of a result variable" % (variable,))
            kept[variable] = data[variable]
    elif keep:
        raise ValueError("keep names variables of data, and no data is given")
    if not any(_is_data_array(v) for v in inputs.values()):
        raise TypeError("tavrel.dataset takes DataArrays, or a Dataset and the names of its variables")
    result = _dataset_states(inputs, units, english, threads)
    if kept:
        system = result.attrs["system"]
        result = xr.merge([xr.Dataset(kept), result], combine_attrs="drop")
        result.attrs["system"] = system
    return result


# ---- processes ------------------------------------------------------------------------------------

#: The options of tavrel.process, as tavrel-calc --process names them with "--" and "-" for "_".
PROCESS_OPTIONS = ("a", "b", "flow_a", "flow_b", "to_tdb", "heat", "leaving", "adp", "bf", "to_rh", "efficiency",
                   "to_w", "steam_p", "steam_h")
_STATE_OPTIONS = ("a", "b", "leaving")


class Process(dict, metaclass=_OwnMembers):
    """The figures of a process: a dict from key ("total_heat", "shr", ...) to value.

    Values are in SI as the engine holds them (temperatures in K, heat rates in kW, flows in kg/s
    and m3/s, enthalpies in kJ/kg) or, for English states, in the units of ``tavrel-calc
    --process`` (F, Btu/h, lb/h, cfm, Btu/lb). Attributes:

    kind
        the process's keyword: "mix", "sensible", "coil", "evap", "steam" or "load".
    system
        "SI" or "English".
    units, labels
        dicts from key to the figure's unit and to its name ("Total cooling rate").
    leaving
        the leaving state (mixed state of a mix) as a State; None for a load.
    error
        for a sweep, the refusal of each element ("" where it was computed); None for one process.

    For a sweep (arrays given) the values are float64 arrays of the broadcast shape, NaN where a
    process was refused, and ``leaving`` a dict of the 35 symbols to arrays.
    """

    __slots__ = ("kind", "system", "units", "labels", "leaving", "error")

    def __repr__(self):
        shown = ", ".join("%s=%r" % (k, v) for k, v in list(self.items())[:3])
        return "<tavrel.Process %s %s %s, ... (%d figures)>" % (self.kind, self.system, shown, len(self))


def _state_option_text(option, value, english):
    """A state option as tavrel-calc takes it: "Tdb=35C RH=40% P=1.01325bar"."""
    if isinstance(value, str):
        return value
    if isinstance(value, State):
        # Its dry bulb, humidity ratio and pressure, in its own system's units, to the last digit.
        t, p = ("K", "MPa") if value.system == "SI" else ("F", "psi")
        return "Tdb=%r%s W=%r P=%r%s" % (float(value["Tdb"]), t, float(value["W"]), float(value["P"]), p)
    if isinstance(value, dict):
        pairs, _ = _input_texts(value, None, english)
        return " ".join("%s=%s" % pair for pair in pairs)
    raise TypeError('%s is a state: a text such as "Tdb=35C RH=40%% P=1.01325bar", a dict such as '
                    '{"Tdb": "35C", "RH": "40%%"} or a State, not %r' % (option, value))


def _option_text(option, value, unit):
    """A figure option as tavrel-calc takes it: "0.3kg/s", or a number with its unit from units."""
    if isinstance(value, str):
        if unit is not None:
            raise ValueError("%s: give the unit either with the value (%r) or in units, not both" % (option, value))
        return value
    value = _scalar_of(option, value)
    if isinstance(value, _numbers.Real) and not isinstance(value, bool):
        return repr(float(value)) + (unit or "")
    raise TypeError("%s is a number or a text such as '0.3kg/s', not %r" % (option, value))


def _is_inputs_dict(value):
    return isinstance(value, dict) and not isinstance(value, State)


def _is_swept(value):
    return not isinstance(value, (str, dict, State)) and _np.ndim(value) > 0


def process(kind, *, units=None, english=False, **options):
    """An air-conditioning process, as ``tavrel-calc --process`` computes it: figures and leaving state.

    ``kind`` is "mix", "sensible", "coil", "evap", "steam" or "load"; the options are tavrel-calc's
    without "--" and with "_" for "-" (PROCESS_OPTIONS):

        mix       a, flow_a, b, flow_b                  two streams mixed adiabatically
        sensible  a, flow_a, and to_tdb or heat         heating or cooling at constant W
        coil      a, flow_a, and leaving, or adp and bf  cooling and dehumidifying coil
        evap      a, flow_a, and to_rh or efficiency    adiabatic humidification
        steam     a, flow_a, to_rh or to_w, steam_p or steam_h   steam humidification
        load      a, flow_a, b                          the heat and water rates from a to b

    States (a, b, leaving) are texts as on the command line ("Tdb=35C RH=40% P=1.01325bar"; b and
    leaving take a's P when they name none), dicts of inputs as for ``state`` ({"Tdb": "35C", "RH":
    0.4, "P": "1.01325bar"}) or States (a result fed on to the next process). The other options
    are texts with their unit ("0.3kg/s", "1.2m3/s", "2000cfm", "14C", "-25kW", "80%", "2bar"), or
    numbers whose unit ``units`` names (``units={"flow_a": "kg/s", "to_tdb": "C"}``; bf, efficiency
    and to_w take fractions without one).

    Any number, including those in a state's dict, may be an array: the process is computed for
    each element of the broadcast arrays (a sweep of mixing ratios, coil leaving temperatures,
    ...), and the result holds arrays, NaN and the refusal's message in ``error`` where an element
    is refused.

    Returns a Process: a dict of figures with ``units``, ``labels``, ``leaving`` (a State), ``kind``
    and ``system``. Raises ValueError with tavrel-calc's message for a wrong or missing option and,
    for one process, for a state or a process the engine refuses.

    >>> p = tavrel.process("mix", a="Tdb=35C RH=40% P=1.01325bar", flow_a="0.3kg/s",
    ...                    b="Tdb=24C RH=50%", flow_b="1.2kg/s")
    >>> p["fraction_a"], p.leaving["Tdb"]
    >>> sweep = tavrel.process("coil", a="Tdb=30C RH=50% P=1.01325bar", flow_a="2kg/s",
    ...                        leaving={"Tdb": np.arange(283.15, 289.0), "RH": "95%"})   # K
    >>> sweep["total_heat"]                      # kW for each leaving temperature
    """
    if not isinstance(kind, str):
        raise TypeError("kind is a text: mix, sensible, coil, evap, steam or load")
    for name in options:
        if name not in PROCESS_OPTIONS:
            raise TypeError("tavrel.process got an unknown keyword %r; the options are %s"
                            % (name, ", ".join(PROCESS_OPTIONS)))
    if units is not None and not isinstance(units, dict):
        raise TypeError("units is a dict from option to unit text, e.g. {'flow_a': 'kg/s'}")
    for name, unit in (units or {}).items():
        if name not in options or name in _STATE_OPTIONS:
            raise ValueError("units names %r, which is not a figure option of this call" % (name,))
        if not isinstance(unit, str):
            raise TypeError("the unit of %s is a text such as 'kg/s', not %r" % (name, unit))

    # The swept numbers: options and numbers inside the states' dicts that are arrays.
    swept = []
    for name, value in options.items():
        if _is_inputs_dict(value):
            swept += [((name, key), v) for key, v in value.items() if _is_swept(v)]
        elif _is_swept(value):
            swept.append(((name, None), value))
    arrays = [_numbers_of(name if key is None else key, v) for (name, key), v in swept]
    shape = _np.broadcast_shapes(*(a.shape for a in arrays)) if arrays else None

    def texts_at(index):
        chosen = {where: float(a[index]) for (where, _), a in zip(swept, arrays)} if arrays else {}
        texts = {}
        for name, value in options.items():
            if _is_inputs_dict(value):
                value = {k: chosen.get((name, k), v) for k, v in value.items()}
            else:
                value = chosen.get((name, None), value)
            if name in _STATE_OPTIONS:
                texts[name] = _state_option_text(name, value, english)
            else:
                texts[name] = _option_text(name, value, (units or {}).get(name))
        return texts

    def run(texts):
        ok, refused, message, figures, leaving, system = _tavrel.process(kind, texts, bool(english))
        if not ok and not refused:
            raise ValueError(message)
        return ok, message, figures, leaving, system

    if shape is None:
        ok, message, figures, leaving, system = run(texts_at(None))
        if not ok:
            raise ValueError(message)
        result = Process((key, value) for key, _, value, _ in figures)
        result.kind, result.system, result.error = kind.lower(), system, None
        result.units = {key: unit for key, _, _, unit in figures}
        result.labels = {key: label for key, label, _, _ in figures}
        result.leaving = None if leaving is None else State(leaving, 0, system)
        return result

    arrays = [_np.broadcast_to(a, shape) for a in arrays]
    count = int(_np.prod(shape, dtype=_np.int64))
    values, units_of, labels = {}, {}, {}
    leaving_values = None
    errors = _np.full(count, "", dtype=object)
    system = None
    for i, index in enumerate(_np.ndindex(*shape)):
        ok, message, figures, leaving, system_i = run(texts_at(index))
        system = system or system_i
        if not ok:
            errors[i] = message
            continue
        for key, label, value, unit in figures:
            if key not in values:
                values[key] = _np.full(count, _np.nan)
                units_of[key], labels[key] = unit, label
            values[key][i] = value
        if leaving is not None:
            if leaving_values is None:
                leaving_values = _np.full((len(SYMBOLS), count), _np.nan)
            leaving_values[:, i] = leaving
    result = Process((key, v.reshape(shape)) for key, v in values.items())
    result.kind, result.system = kind.lower(), system
    result.units, result.labels = units_of, labels
    result.leaving = None
    if leaving_values is not None:
        result.leaving = {symbol: leaving_values[j].reshape(shape) for j, symbol in enumerate(SYMBOLS)}
    result.error = errors.reshape(shape)
    return result


def read_points(path, *, frames=None):
    """Both point lists of a point file (.tvr), as the program and ``tavrel-calc --list`` read it.

    Returns Points(si, english): each a pandas DataFrame (or, with ``frames=False`` or without
    pandas, a dict of float64 arrays) with the 14 stored properties as columns (STORED: Tdb, Twb,
    Tdp, P, W, RH, Va, Vm, Da, Dm, Ha, Hm, Sa, Sm), one row per point, oldest first. SI points are
    in K, MPa, ...; English points in F, psi, .... A value the file holds as not computed is NaN.

    Raises FileNotFoundError, PermissionError or another OSError when the file cannot be read,
    and ValueError ("Unexpected file format.") when it is not a point file.
    """
    si, english = _tavrel.read_points(_path_text(path))
    if frames is None:
        try:
            pd = _pandas()
        except ImportError:
            pd = None
    else:
        pd = _pandas() if frames else None
    if pd is None:
        return Points(*({s: a[:, j].copy() for j, s in enumerate(STORED)} for a in (si, english)))
    return Points(*(pd.DataFrame(a, columns=list(STORED)) for a in (si, english)))


def _path_text(path):
    import os

    path = os.fspath(path)
    if isinstance(path, bytes):
        path = os.fsdecode(path)
    return path


def _stored_values(points, what):
    """An (n, 14) float64 array of a point list given as a DataFrame or a mapping of columns."""
    if points is None:
        return _np.empty((0, len(STORED)))
    try:
        columns = [_np.asarray(points[s], dtype=_np.float64).reshape(-1) for s in STORED]
    except KeyError as error:
        raise ValueError(
            "the %s points lack the column %s: a point list has the stored properties %s"
            % (what, error.args[0], ", ".join(STORED))
        ) from None
    count = len(columns[0])
    if any(len(c) != count for c in columns):
        raise ValueError("the columns of the %s points differ in length" % what)
    values = _np.column_stack(columns) if count else _np.empty((0, len(STORED)))
    try:
        code = points["code"]
    except (KeyError, IndexError):
        code = None
    if code is not None:
        # Rejected states (codes 1 to 3, and 5 for a calculation that did not converge) hold
        # nothing: as tavrel-calc --append, they are not points.
        keep = ~_np.isin(_np.asarray(code).reshape(-1), (1, 2, 3, 5))
        values = values[keep]
    return _np.ascontiguousarray(values)


def write_points(path, si=None, english=None, *, append=False):
    """Writes a point file (.tvr) the program opens, through its own safe save.

    ``si`` and ``english`` are the SI and English point lists (K, MPa, ... and F, psi, ...), each a
    DataFrame or a mapping of columns with at least the 14 stored properties (STORED), or None
    for an empty list: what ``read_points``, ``frame`` and ``states`` return fits. Rows whose
    "code" is 1, 2, 3 or 5 (rejected, nothing computed) are left out; NaN is stored as a value not
    computed; other columns are ignored.

    The file is locked while it is written; the points go to a temporary file beside it that is
    renamed over it when complete, so the old file stays as it was when anything fails. With
    ``append=True`` the points are added to those the file holds (as ``tavrel-calc --append``).

    Returns (SI points, English points) now in the file. Raises OSError (with the document's
    message) when the file cannot be written, ValueError when an existing file to append to is not
    a point file.
    """
    si_values = _stored_values(si, "SI")
    english_values = _stored_values(english, "English")
    return _tavrel.write_points(_path_text(path), si_values, english_values, bool(append))


def cpus():
    """The number of CPUs this process may run on: the threads ``states`` uses by default."""
    return _tavrel.cpus()


