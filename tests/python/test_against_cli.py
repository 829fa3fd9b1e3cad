# tavrel.state and tavrel.states give what tavrel-calc --raw --digits 17 writes, bit for bit, for
# every pair of inputs in SI and English units, on a grid of states across the domain (dry to
# saturated, -100 C to 200 C, low to high pressure) and on inputs that are out of range.
import os

import numpy as np
import pytest

import tavrel
from conftest import batch_rows, run_calc, same_bits

# The solver unit of each input in each system, as the CSV header and the units dict write it.
UNITS = {
    False: {"Tdb": "K", "Twb": "K", "Tdp": "K", "RH": "%", "W": "kg/kg", "h": "kJ/kg", "s": "kJ/kgK",
            "v": "m3/kg", "P": "MPa"},
    True: {"Tdb": "F", "Twb": "F", "Tdp": "F", "RH": "%", "W": "lb/lb", "h": "Btu/lb", "s": "Btu/lbF",
           "v": "ft3/lb", "P": "psi"},
}
# Where each input's value is found in a computed record (RH is a fraction there, a percentage as input).
RECORD = {"Tdb": "Tdb", "Twb": "Twb", "Tdp": "Tdp", "RH": "RH", "W": "W", "h": "Hm", "s": "Sm", "v": "Vm"}


def base_states(english):
    """States on a grid of (Tdb, RH, P) whose records give the inputs of every pair."""
    if english:
        tdb = np.array([-148.0, -40.0, 23.0, 50.0, 77.0, 113.0, 176.0, 302.0, 392.0])
        p = np.array([10.0, 14.696, 145.0])
    else:
        tdb = np.array([173.15, 233.15, 268.15, 283.15, 298.15, 318.15, 353.15, 423.15, 473.15])
        p = np.array([0.07, 0.101325, 1.0])
    rh = np.array([0.0, 5.0, 40.0, 75.0, 100.0])
    t, r, pp = (a.ravel() for a in np.meshgrid(tdb, rh, p, indexing="ij"))
    u = UNITS[english]
    return tavrel.states(Tdb=t, RH=r, P=pp, units={"Tdb": u["Tdb"], "RH": "%", "P": u["P"]}, english=english)


def pair_inputs(base, first, second):
    """The values of (first, second, P) per state, leaving out states where one is not determined,
    and three rows out of range: P too high, the first input and the second far outside."""
    def value(name):
        v = base["P"] if name == "P" else base[RECORD[name]]
        return v * 100.0 if name == "RH" else v

    rows = np.column_stack([value(first), value(second), value("P")])
    rows = rows[np.all(np.isfinite(rows), axis=1)]
    good = rows[len(rows) // 2]
    bad = [good.copy() for _ in range(3)]
    bad[0][2] = 1.0e3
    bad[1][0] = 1.0e6
    bad[2][1] = -1.0e6
    return np.vstack([rows] + bad)


@pytest.mark.parametrize("english", [False, True], ids=["SI", "English"])
@pytest.mark.parametrize("pair", tavrel.PAIRS, ids=["%s-%s" % p for p in tavrel.PAIRS])
def test_every_pair_equals_tavrel_calc(tavrel_calc, pair, english):
    first, second = pair
    u = UNITS[english]
    rows = pair_inputs(base_states(english), first, second)
    texts = [[repr(float(x)) for x in row] for row in rows]
    header = "%s[%s],%s[%s],P[%s]" % (first, u[first], second, u[second], u["P"])
    expected = batch_rows(tavrel_calc, header, texts, english)
    assert sum(1 for _, error in expected if not error) >= 20, "too few states of the grid reach this pair"

    # The array interface: one call for the whole grid.
    arrays = tavrel.states(**{first: rows[:, 0], second: rows[:, 1], "P": rows[:, 2]},
                           units={first: u[first], second: u[second], "P": u["P"]}, english=english)
    for i, (values, error) in enumerate(expected):
        got = np.array([arrays[s][i] for s in tavrel.SYMBOLS])
        assert same_bits(got, values), (texts[i], got, values)
        assert (arrays["code"][i] in (1, 2, 3, 5)) == bool(error), (texts[i], arrays["code"][i], error)

    # The scalar interface: one call per state, the inputs written as on the command line.
    for i, (values, error) in enumerate(expected):
        inputs = {name: text + u[name] for name, text in zip((first, second, "P"), texts[i])}
        if error:
            with pytest.raises(ValueError) as raised:
                tavrel.state(english=english, **inputs)
            assert str(raised.value) == error
        else:
            got = tavrel.state(english=english, **inputs)
            assert got.system == ("English" if english else "SI")
            assert same_bits(np.array([got[s] for s in tavrel.SYMBOLS]), values), inputs


def test_the_version_is_the_version_of_tavrel_calc(tavrel_calc):
    status, out, _ = run_calc(tavrel_calc, ["--version"])
    assert status == 0
    name, number = out.split()[:2]
    assert name == "tavrel-calc"
    assert tavrel.__version__ == number
    expected = os.environ.get("TAVREL_VERSION")
    if expected:
        assert tavrel.__version__ == expected
