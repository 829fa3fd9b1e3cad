# tavrel.state: one state with tavrel-calc's names, units, pairs and messages.
import csv
import io
import math
import pickle

import numpy as np
import pytest

import tavrel
from conftest import run_calc, same_bits


def values_of(state):
    return np.array([state[s] for s in tavrel.SYMBOLS])


def test_a_state_maps_the_35_symbols_to_values_in_the_raw_units():
    air = tavrel.state(Tdb="20C", RH="50%", P="1.01325bar")
    assert list(air) == list(tavrel.SYMBOLS) and len(air) == 35
    assert air.code == 0 and air.system == "SI"
    assert air["Tdb"] == 293.15 and air["P"] == 0.101325 and air["RH"] == 0.5
    assert air.units["Tdb"] == "K" and air.units["P"] == "MPa" and air.units["Hm"] == "kJ/(kg dry air)"
    assert 286.9 < air["Twb"] < 287.0 and 0.0072 < air["W"] < 0.0074
    assert tavrel.units("English")["Tdb"] == "°F"
    assert [p.symbol for p in tavrel.PROPERTIES] == list(tavrel.SYMBOLS)
    assert pickle.loads(pickle.dumps(air)) == air


@pytest.mark.parametrize(
    "args",
    [
        ["Tdb=20C", "RH=50%", "P=1.01325bar"],
        ["Tdb=68F", "Twb=60F", "P=14.696psi"],
        ["Tdb=293.15K", "W=0.0073", "P=0.101325MPa"],
        ["RH=40%", "h=50kJ/kg", "P=1bar"],
        ["Tdb=200C", "RH=50%", "P=1bar"],  # out of range: code 4
        ["tdb=-100C", "rh=0%", "p=50bar"],  # names in any case, bounds as written
    ],
)
def test_a_state_equals_tavrel_calc(tavrel_calc, args):
    status, out, _ = run_calc(tavrel_calc, args + ["--raw", "--digits", "17", "--format", "csv"])
    assert status == 0
    table = list(csv.DictReader(io.StringIO(out)))
    expected = {row["symbol"]: float(row["value"]) if row["value"] else math.nan for row in table}
    air = tavrel.state(**dict(a.split("=", 1) for a in args))
    assert same_bits(values_of(air), np.array([expected[s] for s in tavrel.SYMBOLS]))


@pytest.mark.parametrize(
    "args",
    [
        ["Tdb=20C", "RH=150%", "P=1bar"],
        ["Tdb=20C", "Twb=25C", "P=1bar"],
        ["RH=50%", "h=-200kJ/kg", "P=1bar"],
        ["Tdb=20C", "RH=50%", "P=60bar"],
        ["Tdb=20C", "P=1bar"],
        ["Tdb=20C", "Tdp=10C", "W=0.01", "P=1bar"],
        ["Tdp=10C", "W=0.01", "P=1bar"],
        ["Tdb=20C", "RH=50", "P=1bar"],
        ["Tdb=abc", "RH=50%", "P=1bar"],
        ["Tdb=1e999C", "RH=50%", "P=1bar"],
        ["Tdb=20C", "tdb=21C", "P=1bar"],
        ["Foo=1C", "RH=50%", "P=1bar"],
        ["Tdb=20C", "RH=50%", "P=14psi"],
        ["Tdb=20C", "RH=50%", "P=1atm"],
    ],
)
def test_bad_input_raises_value_error_with_the_command_lines_message(tavrel_calc, args):
    status, _, err = run_calc(tavrel_calc, args)
    assert status in (1, 2)
    message = err.splitlines()[0]
    assert message.startswith("tavrel-calc: ")
    with pytest.raises(ValueError) as raised:
        tavrel.state(**dict(a.split("=", 1) for a in args))
    assert str(raised.value) == message[len("tavrel-calc: "):]


def test_english_is_required_as_on_the_command_line(tavrel_calc):
    _, _, err = run_calc(tavrel_calc, ["--english", "Tdb=20C", "RH=50%", "P=1bar"])
    with pytest.raises(ValueError, match="--english takes English units") as raised:
        tavrel.state(Tdb="20C", RH="50%", P="1bar", english=True)
    assert "tavrel-calc: " + str(raised.value) == err.splitlines()[0]


def test_numbers_take_their_unit_from_units_or_the_solvers_unit():
    by_text = tavrel.state(Tdb="20C", RH="50%", P="1.01325bar")
    assert tavrel.state(Tdb=20, RH=50, P=1.01325, units={"Tdb": "C", "RH": "%", "P": "bar"}) == by_text
    assert tavrel.state(Tdb=293.15, RH=0.5, P=0.101325) == by_text  # K, a fraction, MPa
    english = tavrel.state(Tdb=68, RH=0.5, P=14.696, english=True)  # F, a fraction, psi
    assert english == tavrel.state(Tdb="68F", RH="50%", P="14.696psi") and english.system == "English"
    # A humidity ratio without a unit is the same number in both systems.
    assert tavrel.state(Tdb=68, W=0.01, P=14.696, english=True)["W"] == pytest.approx(0.01, rel=1e-12)
    assert tavrel.state(Tdb="20C", W=0.01, P="1bar") == tavrel.state(Tdb="20C", W="0.01", P="1bar")
    assert tavrel.state(Tdb="20C", W=0.01, P="1bar")["W"] == pytest.approx(0.01, rel=1e-12)


def test_a_state_out_of_range_has_code_4_and_nan_for_what_depends_on_the_humidity():
    air = tavrel.state(Tdb="200C", RH="50%", P="1bar")
    assert air.code == 4
    assert math.isnan(air["Twb"]) and math.isnan(air["W"])
    assert air["Tdb"] == 473.15 and air["Ha"] > 0


@pytest.mark.parametrize(
    "call, error, text",
    [
        (dict(Tdb=20, RH=50, P=1, units={"Tdp": "C"}), ValueError, "not an input of this call"),
        (dict(Tdb="20C", RH=50, P=1, units={"Tdb": "K"}), ValueError, "either with the value"),
        (dict(Tdb=[20.0], RH=50, P=0.1), TypeError, "a number or a text"),
        (dict(Tdb=True, RH=50, P=0.1), TypeError, "a number or a text"),
        (dict(Tdb=293.15, RH=50, P=math.nan), ValueError, "P: nan is not a finite number"),
        (dict(Tdb=math.inf, RH=50, P=0.1), ValueError, "Tdb: inf is not a finite number"),
        (dict(Tdb=20, RH=50, P=1, units={"Tdb": 5}), TypeError, "text such as"),
    ],
)
def test_bad_arguments(call, error, text):
    with pytest.raises(error, match=text):
        tavrel.state(**call)


def test_the_tables_of_inputs_and_pairs():
    assert [q.symbol for q in tavrel.INPUTS] == ["Tdb", "Twb", "Tdp", "RH", "W", "h", "s", "v", "P", "Z"]
    assert [q.result for q in tavrel.INPUTS] == ["Tdb", "Twb", "Tdp", "RH", "W", "Hm", "Sm", "Vm", "P", None]
    assert all(q.result in tavrel.SYMBOLS for q in tavrel.INPUTS[:-1])
    assert len(tavrel.PAIRS) == 27 and ("Tdp", "W") not in tavrel.PAIRS and ("W", "Tdp") not in tavrel.PAIRS
    assert len(tavrel.STORED) == 14 and tavrel.STORED[:4] == ("Tdb", "Twb", "Tdp", "P")


def test_a_state_above_the_boiling_point_and_the_range_that_fits():
    # 150 °C at 1 atm with W = 0.1 is a gas mixture: computed, with Ws and DS not applicable (NaN).
    r = tavrel.state(Tdb="150C", W=0.1, P="1.01325bar")
    assert r.code == 0
    assert r["W"] == pytest.approx(0.1, rel=1e-12)
    assert math.isnan(r["Ws"]) and math.isnan(r["DS"])
    assert 332.0 < r["Twb"] < 333.0
    # A pair no state has: the message gives the range the second input takes at the first.
    with pytest.raises(ValueError) as e:
        tavrel.state(Twb="20C", h="50kJ/kg", P="1.01325bar")
    assert "with Twb = 20 °C the states at this pressure have h from 56.315 to 57.5531 kJ/kg" in str(e.value)
