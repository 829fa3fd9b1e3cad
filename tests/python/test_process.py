# tavrel.process: the six processes with tavrel-calc --process's options as keywords, the same
# figures bit for bit, the leaving state, and sweeps over arrays.
import csv
import io

import numpy as np
import pytest

import tavrel
from conftest import run_calc

HOT = "Tdb=35C RH=40% P=1.01325bar"
ROOM = "Tdb=24C RH=50%"
WARM_F = "Tdb=95F RH=40% P=14.696psi"

# (kind, options as keywords, English) for every process and every way of giving its leaving state.
CASES = [
    ("mix", dict(a=HOT, flow_a="0.3kg/s", b=ROOM, flow_b="1.2kg/s"), False),
    ("mix", dict(a=WARM_F, flow_a="2000cfm", b="Tdb=75F RH=50%", flow_b="9000lb/h"), True),
    ("sensible", dict(a=ROOM + " P=1.01325bar", flow_a="1kg/s", to_tdb="40C"), False),
    ("sensible", dict(a=ROOM + " P=1.01325bar", flow_a="1.2m3/s", heat="-3kW"), False),
    ("coil", dict(a="Tdb=30C RH=50% P=1.01325bar", flow_a="2kg/s", leaving="Tdb=12C RH=95%"), False),
    ("coil", dict(a="Tdb=30C RH=50% P=1.01325bar", flow_a="2kg/s", leaving="Tdb=12C W=0.008"), False),
    ("coil", dict(a="Tdb=30C RH=50% P=1.01325bar", flow_a="1kg/s", adp="10C", bf="0.1"), False),
    ("evap", dict(a="Tdb=35C RH=20% P=1.01325bar", flow_a="1kg/s", to_rh="70%"), False),
    ("evap", dict(a="Tdb=95F RH=20% P=14.696psi", flow_a="2000cfm", efficiency="85%"), True),
    ("steam", dict(a="Tdb=20C RH=20% P=1.01325bar", flow_a="1kg/s", to_rh="50%", steam_p="2bar"), False),
    ("steam", dict(a="Tdb=20C RH=20% P=1.01325bar", flow_a="1kg/s", to_w="0.009", steam_h="2700kJ/kg"), False),
    ("load", dict(a=ROOM + " P=1.01325bar", flow_a="1kg/s", b="Tdb=14C RH=90%"), False),
]


def calc_process(calc, kind, options, english):
    args = ["--process", kind, "--format", "csv", "--digits", "17"] + (["--english"] if english else [])
    for name, value in options.items():
        args += ["--" + name.replace("_", "-"), value]
    status, out, err = run_calc(calc, args)
    assert status == 0, err
    rows = list(csv.DictReader(io.StringIO(out)))
    figures = {r["key"]: (float(r["value"]) if r["value"] else np.nan, r["unit"]) for r in rows if r["part"] == "figure"}
    leaving = {r["key"]: float(r["value"]) for r in rows if r["part"] == "leaving" and r["value"]}
    return figures, leaving


@pytest.mark.parametrize("kind, options, english", CASES, ids=["%s-%d" % (c[0], i) for i, c in enumerate(CASES)])
def test_each_process_gives_the_figures_of_tavrel_calc(tavrel_calc, kind, options, english):
    expected, leaving = calc_process(tavrel_calc, kind, options, english)
    got = tavrel.process(kind, english=english, **options)
    assert got.kind == kind and got.system == ("English" if english else "SI")
    assert list(got) == list(expected)
    for key, (value, unit) in expected.items():
        if unit == "°C":  # SI temperatures come out in K, as the states' do
            assert got.units[key] == "K" and got[key] - 273.15 == value, key
        else:
            assert got.units[key] == unit and (got[key] == value or (np.isnan(value) and np.isnan(got[key]))), key
        assert got.labels[key]
    if kind == "load":
        assert got.leaving is None
    else:
        assert isinstance(got.leaving, tavrel.State) and got.leaving.system == got.system
        for symbol in ("W", "Hm", "RH"):  # shown as held, in both systems
            assert got.leaving[symbol] == leaving[symbol], symbol


def test_states_given_as_dicts_or_states_are_the_states_of_their_texts():
    by_text = tavrel.process("mix", a=HOT, flow_a="0.3kg/s", b=ROOM, flow_b="1.2kg/s")
    by_dict = tavrel.process("mix", a={"Tdb": "35C", "RH": 0.4, "P": 0.101325}, flow_a=0.3, b={"Tdb": 297.15, "RH": "50%"},
                             flow_b="1.2kg/s", units={"flow_a": "kg/s"})
    assert dict(by_dict) == dict(by_text) and by_dict.leaving == by_text.leaving
    # The leaving state of one process is the entering state of the next.
    heated = tavrel.process("sensible", a=by_text.leaving, flow_a="1.5kg/s", to_tdb="40C")
    assert heated["leaving_w"] == pytest.approx(by_text.leaving["W"], rel=1e-12)
    assert heated.leaving["Tdb"] == pytest.approx(313.15, abs=1e-9)


def test_a_sweep_gives_arrays_each_element_the_process_of_its_values():
    # Mixing ratios: stream A's flow swept, stream B fixed; 0 kg/s is refused.
    flows = np.array([0.0, 0.3, 0.6, 1.2])
    sweep = tavrel.process("mix", a=HOT, flow_a=flows, b=ROOM, flow_b="1.2kg/s", units={"flow_a": "kg/s"})
    assert sweep["fraction_a"].shape == (4,) and sweep.leaving["Tdb"].shape == (4,)
    assert np.isnan(sweep["fraction_a"][0]) and np.isnan(sweep.leaving["Hm"][0])
    assert "greater than 0" in sweep.error[0] and list(sweep.error[1:]) == ["", "", ""]
    for i, flow in enumerate(flows[1:], start=1):
        one = tavrel.process("mix", a=HOT, flow_a="%rkg/s" % flow, b=ROOM, flow_b="1.2kg/s")
        assert {k: v[i] for k, v in sweep.items()} == dict(one)
        assert all(sweep.leaving[s][i] == one.leaving[s] or np.isnan(one.leaving[s]) for s in tavrel.SYMBOLS)
    # Coil leaving temperatures against two flows: broadcast to (2, 6), a number inside a state's dict.
    coil = tavrel.process("coil", a="Tdb=30C RH=50% P=1.01325bar", flow_a=np.array([[1.0], [2.0]]),
                          leaving={"Tdb": np.arange(283.15, 289.0), "RH": "95%"}, units={"flow_a": "kg/s"})
    assert coil["total_heat"].shape == (2, 6) and (coil.error == "").all()
    np.testing.assert_allclose(coil["total_heat"][1], 2.0 * coil["total_heat"][0], rtol=1e-12)
    assert np.all(np.diff(coil["total_heat"][0]) < 0)  # a warmer leaving air takes less heat out
    one = tavrel.process("coil", a="Tdb=30C RH=50% P=1.01325bar", flow_a="2kg/s", leaving="Tdb=285.15K RH=95%")
    assert coil["total_heat"][1, 2] == one["total_heat"]


@pytest.mark.parametrize(
    "kind, options, error, text",
    [
        ("mix", dict(a=HOT, flow_a="0.3kg/s"), ValueError, "tavrel.process mix needs b"),
        ("fly", dict(a=HOT), ValueError, 'unknown process "fly"'),
        ("mix", dict(a=3, flow_a="1kg/s"), TypeError, "a is a state"),
        ("sensible", dict(a=HOT, flow_a="1kg/s", to_tdb="300C"), ValueError, "out of range"),
        ("sensible", dict(a=HOT, flow_a=1.0, to_tdb="30C"), ValueError, 'flow_a: unknown flow unit ""'),
        ("sensible", dict(a=HOT, flow_a="1kg/s", to_tdb="30C", heat="1kW"), ValueError, "to_tdb and heat cannot"),
        ("sensible", dict(a=HOT, flow_a="1kg/s", to_tdb="30C", bf="0.1"), ValueError, "bf does not apply"),
        ("sensible", dict(a=HOT, flow_a="1kg/s", to_tdb="30C", fan="on"), TypeError, "unknown keyword 'fan'"),
        ("sensible", dict(a="Tdb=20C RH=50%", flow_a="1kg/s", to_tdb="30C"), ValueError, 'a needs the total pressure'),
        # A wrong unit in a sweep is a wrong call, raised at once, not a refusal per element.
        ("sensible", dict(a=HOT, flow_a="1kg/s", to_tdb=np.array([30.0, 31.0]), units={"to_tdb": "furlong"}),
         ValueError, "unknown unit"),
        ("sensible", dict(a=HOT, flow_a="1kg/s", to_tdb="30C", units={"a": "C"}), ValueError, "not a figure option"),
    ],
)
def test_bad_processes(kind, options, error, text):
    with pytest.raises(error, match=text):
        tavrel.process(kind, **options)
