"""Moist-air properties from the Tavrel engine: the Hyland-Wexler real-gas formulation.

A state of moist air is fixed by two of the inputs Tdb, Twb, Tdp, RH, W, h, s, v and the total
pressure P, with the same names, units and pairs as ``tavrel-calc``. The engine gives 35
properties per state, from -100 C to 200 C and pressures up to 5 MPa.

    >>> import tavrel
    >>> air = tavrel.state(Tdb="20C", RH="50%", P="1.01325bar")
    >>> air["Twb"], air.units["Twb"]          # K, as tavrel-calc --raw writes it
    >>> import numpy as np
    >>> t = np.linspace(0.0, 40.0, 1_000_001)
    >>> r = tavrel.states(Tdb=t, RH=50.0, P=1.01325, units={"Tdb": "C", "P": "bar"})
    >>> r["Hm"], r["code"]                     # float64 arrays, int32 codes

Functions
    state        one state from texts ("20C") or numbers; ValueError for bad input
    states       states over NumPy arrays (broadcast), on all cores; NaN and a code per state
    frame        the same as a pandas DataFrame, also from the columns of a DataFrame
    read_points  both point lists of a point file (.tvr)
    write_points a point file through the program's safe save
    tavrel.dask.states  over Dask arrays and Dask DataFrames, also on a cluster

Values come out in the units of ``tavrel-calc --raw``: in SI K, MPa, kg/kg, m3/kg, kg/m3, kJ/kg,
kJ/(kg K) (RH and the other ratios as fractions); with English inputs F, psi, lb/lb, ft3/lb,
lb/ft3, Btu/lb, Btu/(lb F). PROPERTIES lists the 35 symbols with names and units.
``tavrel.__version__`` is the version of the build, the number ``tavrel-calc --version`` names.
"""

import collections as _collections
import math as _math
import numbers as _numbers

import numpy as _np

from . import _tavrel
from ._version import __version__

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
]

Property = _collections.namedtuple("Property", "symbol name si_unit english_unit")
Property.__doc__ = "One of the 35 properties: its symbol, name, and unit in SI and in English units."

Input = _collections.namedtuple("Input", "symbol name units si_default english_default")
Input.__doc__ = (
    "One input quantity: symbol, name, the units it takes, and the unit of a number given without "
    "one (in SI, and with english=True)."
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
#: The nine input quantities (Tdb, Twb, Tdp, RH, W, h, s, v, P).
INPUTS = tuple(Input(*q) for q in _tavrel.INPUTS)
#: The 27 pairs that fix a state together with P, as (first, second) in the solver's order.
PAIRS = tuple((first, second) for _, first, second in _tavrel.PAIRS)

_INPUT_BY_KEY = {q.symbol.lower(): q for q in INPUTS}


def units(system="SI"):
    """The unit of each of the 35 properties as the functions return them.

    ``system`` is "SI" (K, MPa, kJ/kg, ...) or "English" (F, psi, Btu/lb, ...). Returns a dict
    from symbol to unit text.
    """
    if system not in ("SI", "English"):
        raise ValueError('system is "SI" or "English", not %r' % (system,))
    return {p.symbol: (p.si_unit if system == "SI" else p.english_unit) for p in PROPERTIES}


class State(dict):
    """The 35 properties of one state: a dict from symbol to value.

    A value the engine could not determine is NaN. Attributes:

    code
        0, or 4 when the state is out of range (the saturation pressure at Tdb exceeds P; the
        properties that depend on the humidity are NaN).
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


def state(*, units=None, english=False, **inputs):
    """One state of moist air, as ``tavrel-calc --raw`` computes it.

    Give two inputs that fix a state and the pressure P, each either as a text with its unit
    (``Tdb="20C"``, ``RH="50%"``, ``P="1.01325bar"``, as on the command line) or as a number whose
    unit is in ``units`` or else the default (the solver's unit: K, %, kg/kg, kJ/kg, kJ/(kg K),
    m3/kg, MPa; with ``english=True`` F, %, lb/lb, Btu/lb, Btu/(lb F), ft3/lb, psi; W without a
    unit is the same number in both). Names are the command line's, in any case.

    Inputs: Tdb (dry bulb), Twb (wet bulb), Tdp (dew point): C, K or F; RH: %; W: kg/kg, lb/lb or
    none; h: kJ/kg or Btu/lb; s: kJ/kgK or Btu/lbF; v: m3/kg or ft3/lb; P: bar, MPa or psi. Any two
    of Tdb, Twb, Tdp, RH, W, h, s, v fix the state, except Tdp with W. All units of one state are
    SI or all English; English inputs give English values (``english=True`` insists on them).

    Returns a State: a dict of the 35 symbols (see SYMBOLS and PROPERTIES) to values in the
    units of ``tavrel-calc --raw`` (K, MPa, kJ/kg, ..., or F, psi, Btu/lb, ...), NaN for what
    could not be determined, with ``code``, ``system`` and ``units``.

    Raises ValueError with tavrel-calc's message for an unknown input, a bad number or unit, a
    wrong set of inputs, and an input out of range, e.g. "The second argument is out of the
    range! RH = 150%: the valid range is 0 to 100 %".

    >>> tavrel.state(Tdb="20C", RH="50%", P="1.01325bar")["W"]
    >>> tavrel.state(Tdb=293.15, h=38.6, P=0.101325)["RH"]
    >>> tavrel.state(Tdb=68, Twb=60, P=14.696, english=True)["Hm"]
    """
    per_input = _units_by_input(units, inputs)
    pairs = []
    for name, value in inputs.items():
        q = _input_of(name)
        if isinstance(value, str):
            if q.symbol in per_input:
                raise ValueError(
                    "%s: give the unit either with the value (%r) or in units, not both" % (q.symbol, value)
                )
            pairs.append((name, value))
        elif isinstance(value, _numbers.Real) and not isinstance(value, bool):
            if not _math.isfinite(value):
                raise ValueError("%s: %r is not a finite number" % (q.symbol, float(value)))
            unit = per_input.get(q.symbol, q.english_default if english else q.si_default)
            pairs.append((name, repr(float(value)) + unit))
        else:
            raise TypeError("%s is a number or a text such as '20C', not %r" % (q.symbol, value))
    values, code, system = _tavrel.state(pairs, bool(english))
    return State(values, code, system)


def _threads(threads):
    if threads is None:
        return None
    if isinstance(threads, bool) or not isinstance(threads, _numbers.Integral) or threads < 1:
        raise ValueError("threads is a whole number of at least 1, or None for every CPU")
    return int(threads)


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
            symbol, number, unit_of_text = _tavrel.input_text(name, value)
            if unit is not None:
                raise ValueError(
                    "%s: give the unit either with the value (%r) or in units, not both" % (symbol, value)
                )
            value, unit = number, unit_of_text
        array = _np.asarray(value)
        if array.dtype.kind not in "biuf":
            raise TypeError("%s takes numbers (an array of %s was given)" % (q.symbol, array.dtype))
        names.append(name)
        unit_texts.append(unit)
        arrays.append(array.astype(_np.float64, copy=False))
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

    Give two inputs that fix a state and P, as for ``state``: NumPy arrays, sequences or numbers
    (broadcast against each other as NumPy does), or texts with a unit for a value that is the
    same for every state (``P="1.01325bar"``). ``units`` gives the unit of the numbers of an
    input (``units={"Tdb": "C", "P": "bar"}``); without one, numbers are in the solver's unit (K,
    %, kg/kg, kJ/kg, kJ/(kg K), m3/kg, MPa; with ``english=True`` F, %, lb/lb, Btu/lb, Btu/(lb F),
    ft3/lb, psi).

    Returns a dict of the 35 symbols to float64 arrays of the broadcast shape, in the units of
    ``tavrel-calc --raw`` (see ``units()``), and "code" to an int32 array:

        0  computed
        1  the first input of the pair is out of range, or no state has it at this P
        2  the second input is out of range, or no state has both
        3  P is out of range
        4  computed, but the state is out of range (the saturation pressure at Tdb exceeds P):
           the properties that depend on the humidity are NaN

    A value that is not computed is NaN; a rejected element (1 to 3, also for NaN or infinite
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
    layout, values, shape = _prepare(inputs, units, english)
    count = int(_np.prod(shape, dtype=_np.int64))
    columns, codes = _tavrel.states(layout, values, count, _threads(threads))
    result = {symbol: column.reshape(shape) for symbol, column in zip(SYMBOLS, columns)}
    result["code"] = codes.reshape(shape)
    return result


def _pandas():
    try:
        import pandas
    except ImportError as error:  # pragma: no cover - pandas is installed with the module's set-up
        raise ImportError("tavrel.frame and DataFrames from read_points need pandas (python3-pandas)") from error
    return pandas


def _column_or_value(data, name, value):
    """An input of frame(data, ...): a column of data named by a text, or the value itself."""
    if not isinstance(value, str):
        return value
    if value in data.columns:
        return data[value].to_numpy(dtype=_np.float64)
    try:
        _tavrel.input_text(name, value)
    except ValueError:
        raise ValueError(
            '%s: "%s" is neither a column of data nor a number with a unit (columns: %s)'
            % (name, value, ", ".join(map(str, data.columns)))
        ) from None
    return value


def frame(data=None, *, units=None, english=False, threads=None, keep=None, **inputs):
    """States as a pandas DataFrame: the 35 properties as float64 columns and an int32 "code".

    Without ``data`` the inputs are as for ``states`` (the result is flattened to rows). With a
    DataFrame ``data``, an input given as a text that names a column of it takes that column
    (``tavrel.frame(df, Tdb="temp", RH="rh", P="1.01325bar", units={"Tdb": "C"})``); other texts
    and numbers are the same for every row; with no inputs at all, the columns named like inputs
    (Tdb, RH, P, ..., in any case) are used. The result has data's index, and the columns named
    in ``keep`` are carried over in front.

    >>> tavrel.frame(Tdb=[0.0, 10.0, 20.0], RH=50.0, P=1.01325, units={"Tdb": "C", "P": "bar"})
    """
    pd = _pandas()
    index = None
    kept = {}
    shape = None
    if data is not None:
        if not isinstance(data, pd.DataFrame):
            raise TypeError("data is a pandas DataFrame, not %s" % type(data).__name__)
        if not inputs:
            inputs = {c: c for c in data.columns if isinstance(c, str) and c.strip().lower() in _INPUT_BY_KEY}
        inputs = {name: _column_or_value(data, name, value) for name, value in inputs.items()}
        index = data.index
        shape = (len(data),)
        for column in keep or ():
            if column in SYMBOLS or column == "code":
                raise ValueError("keep: the column %r has the name of a result column" % (column,))
            kept[column] = data[column].array
    elif keep:
        raise ValueError("keep names columns of data, and no data is given")
    layout, values, shape = _prepare(inputs, units, english, shape)
    count = int(_np.prod(shape, dtype=_np.int64))
    columns, codes = _tavrel.states(layout, values, count, _threads(threads))
    table = dict(kept)
    table.update(zip(SYMBOLS, columns))
    table["code"] = codes
    return pd.DataFrame(table, index=index, copy=False)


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
        # Rejected states (codes 1 to 3) hold nothing: as tavrel-calc --append, they are not points.
        keep = ~_np.isin(_np.asarray(code).reshape(-1), (1, 2, 3))
        values = values[keep]
    return _np.ascontiguousarray(values)


def write_points(path, si=None, english=None, *, append=False):
    """Writes a point file (.tvr) the program opens, through its own safe save.

    ``si`` and ``english`` are the SI and English point lists (K, MPa, ... and F, psi, ...), each a
    DataFrame or a mapping of columns with at least the 14 stored properties (STORED), or None
    for an empty list: what ``read_points``, ``frame`` and ``states`` return fits. Rows whose
    "code" is 1, 2 or 3 (rejected, nothing computed) are left out; NaN is stored as a value not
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


