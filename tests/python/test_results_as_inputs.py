# Results given back as inputs keep their meaning: a number without a unit is in the unit its result
# comes out in (RH a fraction, K or F, MPa or psi, ...), the result symbols Hm, Sm and Vm name the
# inputs h, s and v, and a frame's attrs name its columns' units. And the altitude Z in place of P.
import numpy as np
import pandas as pd
import pytest

import dask
import dask.array as da

import tavrel
import tavrel.dask

INPUT = {q.symbol: q for q in tavrel.INPUTS}
# The inputs of a pair that the grid's states reproduce to this relative tolerance: the solvers
# iterate to about 1e-8 (wet bulb with enthalpy), far below any change of meaning (0.5 % for 50 %).
RTOL = 1e-6
COMPARED = ("Tdb", "Twb", "Tdp", "W", "RH", "Hm", "Sm", "Vm", "P")


def base_states(english):
    """Everyday states on a grid: 7 dry bulbs, 4 humidities, at sea level, as results."""
    t = np.linspace(5.0, 35.0, 7)
    rh = np.array([[20.0], [40.0], [60.0], [80.0]])
    if english:
        return tavrel.states(Tdb=t * 1.8 + 32.0, RH=rh, P="14.696psi", units={"RH": "%"}, english=True)
    return tavrel.states(Tdb=t, RH=rh, P="1.01325bar", units={"Tdb": "C", "RH": "%"})


def assert_same_states(got, base):
    assert (got["code"] == 0).all(), got["code"]
    for s in COMPARED:
        np.testing.assert_allclose(got[s], base[s], rtol=RTOL, err_msg=s)


@pytest.mark.parametrize("english", [False, True], ids=["SI", "English"])
@pytest.mark.parametrize("pair", tavrel.PAIRS, ids=["%s-%s" % p for p in tavrel.PAIRS])
def test_every_pair_of_results_given_back_without_units_is_the_same_state(pair, english):
    base = base_states(english)
    first, second = (INPUT[s] for s in pair)
    # Under the inputs' own names, and under the names of the results they came from.
    for a, b in ((first.symbol, second.symbol), (first.result, second.result)):
        got = tavrel.states(**{a: base[first.result], b: base[second.result], "P": base["P"]}, english=english)
        assert_same_states(got, base)
    # One state at a time, from a State.
    air = tavrel.state(Tdb=base["Tdb"][1, 3], RH=base["RH"][1, 3], P=base["P"][1, 3], english=english)
    again = tavrel.state(**{first.result: air[first.result], second.result: air[second.result], "P": air["P"]},
                         english=english)
    assert again.system == air.system
    for s in COMPARED:
        assert again[s] == pytest.approx(air[s], rel=RTOL), s


@pytest.mark.parametrize("english", [False, True], ids=["SI", "English"])
def test_a_frame_names_its_units_and_given_back_by_columns_is_the_same_state(english):
    base = base_states(english)
    air = tavrel.frame(**{s: base[s].ravel() for s in ("Tdb", "RH", "P")}, english=english)
    system = "English" if english else "SI"
    assert air.attrs["system"] == system
    assert set(air.attrs["units"]) == set(air.columns)
    assert air.attrs["units"] == {**tavrel.units(system), "code": None}
    # Every pair from the frame's own columns, no units named and no english flag: the attrs say.
    for first, second in tavrel.PAIRS:
        a, b = INPUT[first].result, INPUT[second].result
        again = tavrel.frame(air, **{first: a, second: b, "P": "P"})
        assert again.attrs["system"] == system, (first, second)
        assert_same_states({s: again[s].to_numpy() for s in air.columns}, {s: air[s].to_numpy() for s in air.columns})


def test_attrs_units_of_a_column_are_read_unless_units_name_another():
    data = pd.DataFrame({"t": [20.0, 25.0], "rh": [50.0, 60.0]})
    data.attrs["units"] = {"t": "C", "rh": "%"}
    by_attrs = tavrel.frame(data, Tdb="t", RH="rh", P="1.01325bar")
    expected = tavrel.frame(Tdb=[20.0, 25.0], RH=[50.0, 60.0], P="1.01325bar", units={"Tdb": "C", "RH": "%"})
    pd.testing.assert_frame_equal(by_attrs, expected)
    kelvin = tavrel.frame(data, Tdb="t", RH="rh", P="1.01325bar", units={"Tdb": "K"})
    assert kelvin["code"].tolist() == [1, 1]  # 20 K: below the range, as named
    # A column's unit from the attrs is checked as any unit is.
    data.attrs["units"] = {"t": "furlong", "rh": "%"}
    with pytest.raises(ValueError, match='unknown unit "furlong"'):
        tavrel.frame(data, Tdb="t", RH="rh", P="1.01325bar")


def test_a_percent_number_for_rh_without_a_unit_is_refused_with_a_hint():
    with pytest.raises(ValueError, match=r'RH = 50: the valid range is 0 to 1.*a fraction.*RH="50%"'):
        tavrel.state(Tdb=293.15, RH=50, P=0.101325)
    assert tavrel.states(Tdb=293.15, RH=50.0, P=0.101325)["code"] == 2
    assert tavrel.state(Tdb=293.15, RH=50, P=0.101325, units={"RH": "%"}) == tavrel.state(
        Tdb=293.15, RH=0.5, P=0.101325)


# ---- the altitude Z in place of P ---------------------------------------------------------------


def test_the_altitude_is_taken_as_a_text_a_number_in_m_or_ft_and_in_units():
    expected = tavrel.state(Tdb="20C", RH="50%", Z="1500m")
    assert 0.0845 < expected["P"] < 0.0846  # the standard atmosphere at 1,500 m, MPa
    assert tavrel.state(Tdb="20C", RH="50%", Z=1500, units={"Z": "m"}) == expected
    assert tavrel.state(Tdb="20C", RH="50%", z=1500) == expected  # m without a unit, any case
    height = 1500.0 / 0.3048  # ft
    feet = tavrel.state(Tdb="68F", RH="50%", Z=height, english=True)  # ft with english=True
    assert feet == tavrel.state(Tdb="68F", RH="50%", Z="%rft" % height)
    assert feet == tavrel.state(Tdb=68.0, RH=0.5, Z=height, units={"Tdb": "F", "Z": "ft"})
    assert feet["P"] == pytest.approx(expected["P"] / 0.006894757293168, rel=1e-5)  # the same height, psi
    assert tavrel.state(Tdb="20C", RH="50%", Z="0m")["P"] == pytest.approx(0.101325, rel=1e-12)


def test_the_altitude_over_arrays_frames_and_dask():
    z = np.array([-500.0, 0.0, 1500.0, 11_000.0, 12_000.0])
    r = tavrel.states(Tdb=293.15, RH=0.5, Z=z)
    assert r["code"].tolist() == [0, 0, 0, 0, 3]  # above 11,000 m: out of range as P
    assert np.all(np.diff(r["P"][:4]) < 0)
    one = tavrel.state(Tdb=293.15, RH=0.5, Z=1500.0)
    assert r["P"][2] == one["P"] and r["Hm"][2] == one["Hm"]
    assert tavrel.states(Tdb=293.15, RH=0.5, Z="1500m")["P"] == one["P"]
    # A frame's column named Z is found like any input; or named by the keyword.
    places = pd.DataFrame({"Tdb": [20.0, 20.0], "RH": [50.0, 50.0], "Z": [0.0, 1500.0]})
    found = tavrel.frame(places, units={"Tdb": "C", "RH": "%"})
    named = tavrel.frame(places, Tdb="Tdb", RH="RH", Z="Z", units={"Tdb": "C", "RH": "%", "Z": "m"})
    pd.testing.assert_frame_equal(found, named)
    assert found["P"][1] == one["P"]
    lazy = tavrel.dask.states(Tdb=da.from_array(np.full(5, 293.15), chunks=2), RH=0.5, Z=z)
    computed = dask.compute(lazy, scheduler="synchronous")[0]
    assert computed["code"].tolist() == r["code"].tolist() and np.array_equal(computed["P"], r["P"], equal_nan=True)
    lazy = tavrel.dask.states(Tdb=da.from_array(np.full(5, 20.0), chunks=2), RH="50%", Z="1500m", units={"Tdb": "C"})
    assert np.all(lazy["P"].compute() == one["P"])


@pytest.mark.parametrize(
    "call, text",
    [
        (dict(Tdb="20C", RH="50%", Z="1500MPa"), 'Z: unknown unit "MPa"; give one of m or ft'),
        (dict(Tdb="20C", RH="50%", Z=1500, P=0.1), "P and Z are both given"),
        (dict(Tdb="20C", RH="50%", Z="1500m", units={"Z": "ft"}), "either with the value"),
        (dict(Tdb="20C", RH="50%", Z=20_000), "out of the range"),
        (dict(Tdb="20C", RH="50%", P="1500m"), "an altitude is given as Z"),
    ],
)
def test_bad_altitudes(call, text):
    with pytest.raises(ValueError, match=text):
        tavrel.state(**call)
