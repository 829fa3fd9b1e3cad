# tavrel.states: states over NumPy arrays, broadcast, on all cores; NaN and a code per element,
# nothing raising for a bad element.
import os
import signal
import threading
import time

import numpy as np
import pytest

import tavrel
from conftest import same_bits, same_results


def mixed_inputs(n, seed=3):
    """Dry-bulb temperatures and humidities across the domain, a few of them out of range."""
    rng = np.random.default_rng(seed)
    tdb = rng.uniform(-110.0, 210.0, n)  # C: some below -100 and above 200
    rh = rng.uniform(-5.0, 105.0, n)  # %: some out of 0..100
    p = rng.choice([0.5, 1.01325, 10.0, 60.0], n)  # bar: 60 is out of range
    return tdb, rh, p


def test_inputs_broadcast_and_every_element_is_the_state_of_its_inputs():
    tdb = np.array([-10.0, 5.0, 20.0, 35.0])
    rh = np.array([[10.0], [50.0], [90.0]])
    r = tavrel.states(Tdb=tdb, RH=rh, P="1.01325bar", units={"Tdb": "C", "RH": "%"})
    assert set(r) == set(tavrel.SYMBOLS) | {"code"}
    assert r["Tdb"].shape == (3, 4) and r["Tdb"].dtype == np.float64 and r["code"].dtype == np.int32
    for i in range(3):
        for j in range(4):
            one = tavrel.state(Tdb=tdb[j], RH=rh[i, 0], P="1.01325bar", units={"Tdb": "C", "RH": "%"})
            assert same_bits([r[s][i, j] for s in tavrel.SYMBOLS], [one[s] for s in tavrel.SYMBOLS])


def test_scalars_give_zero_dimensional_arrays_and_lists_are_arrays():
    r = tavrel.states(Tdb=293.15, RH=0.5, P=0.101325)
    assert r["Twb"].shape == () and r["code"] == 0
    listed = tavrel.states(Tdb=[293, 294], RH=[40, 50], P=0.1, units={"RH": "%"})  # integers are numbers too
    assert listed["Tdb"].tolist() == [293.0, 294.0]
    empty = tavrel.states(Tdb=np.empty((0, 3)), RH=0.5, P=0.1)
    assert empty["Hm"].shape == (0, 3) and empty["code"].shape == (0, 3)


def test_bad_elements_have_their_code_and_nan_and_nothing_raises():
    tdb = np.array([20.0, 500.0, 20.0, 20.0, np.nan, 20.0, np.inf, 200.0])
    rh = np.array([50.0, 50.0, 150.0, 50.0, 50.0, np.nan, 50.0, 50.0])
    p = np.array([1.0, 1.0, 1.0, 99.0, 1.0, 1.0, 1.0, 1.0])
    r = tavrel.states(Tdb=tdb, RH=rh, P=p, units={"Tdb": "C", "RH": "%", "P": "bar"})
    assert r["code"].tolist() == [0, 1, 2, 3, 1, 2, 1, 4]
    values = np.array([r[s] for s in tavrel.SYMBOLS])
    assert not np.isnan(values[:, 0]).any()
    assert np.isnan(values[:, 1:7]).all()  # rejected: nothing computed
    assert np.isnan(r["Twb"][7]) and r["Tdb"][7] == 473.15  # out of range: what needs the humidity is NaN
    # Each rejected element's state() raises; states() never does.
    with pytest.raises(ValueError, match="The second argument is out of the range"):
        tavrel.state(Tdb="20C", RH="150%", P="1bar")


def test_pairs_that_no_state_has_are_refused_with_code_2_and_nothing_computed(tmp_path):
    # More water than saturated air holds at 20 C and 45 C, and a wet bulb below dry air's.
    r = tavrel.states(Tdb=[20.0, 45.0, 20.0], W=[0.05, 0.07, 0.01], P=1.01325, units={"Tdb": "C", "P": "bar"})
    assert r["code"].tolist() == [2, 2, 0]
    values = np.array([r[s] for s in tavrel.SYMBOLS])
    assert np.isnan(values[:, :2]).all()
    wet = tavrel.states(Tdb=20.0, Twb=[5.0, 10.0], P=1.01325, units={"Tdb": "C", "Twb": "C", "P": "bar"})
    assert wet["code"].tolist() == [2, 0]
    with pytest.raises(ValueError, match="no state of moist air has both Tdb = 20 °C and W = 0.05"):
        tavrel.state(Tdb="20C", W="0.05kg/kg", P="1.01325bar")
    # Refused states are not points.
    path = tmp_path / "refused.tvr"
    tavrel.write_points(path, tavrel.frame(Tdb=[20.0, 20.0], W=[0.05, 0.01], P=1.01325,
                                           units={"Tdb": "C", "P": "bar"}))
    assert len(tavrel.read_points(path)[0]) == 1


def test_the_values_do_not_depend_on_the_threads():
    tdb, rh, p = mixed_inputs(20_000)
    units = {"Tdb": "C", "RH": "%", "P": "bar"}
    one = tavrel.states(Tdb=tdb, RH=rh, P=p, units=units, threads=1)
    assert same_results(one, tavrel.states(Tdb=tdb, RH=rh, P=p, units=units))
    assert same_results(one, tavrel.states(Tdb=tdb, RH=rh, P=p, units=units, threads=3))
    # In pieces, as Dask computes blocks: the same.
    halves = [tavrel.states(Tdb=tdb[s], RH=rh[s], P=p[s], units=units) for s in (slice(0, 7_777), slice(7_777, None))]
    assert same_results(one, {k: np.concatenate([h[k] for h in halves]) for k in one})
    assert set(np.unique(one["code"])) == {0, 1, 2, 3, 4}


def test_a_text_scalar_and_non_contiguous_or_integer_arrays():
    tdb = np.arange(0.0, 40.0, 0.5)
    expected = tavrel.states(Tdb=tdb, RH=60.0, P=0.101325, units={"Tdb": "C", "RH": "%"})
    assert same_results(expected, tavrel.states(Tdb=tdb, RH="60%", P="1.01325bar", units={"Tdb": "C"}))
    wide = np.repeat(tdb, 2)[::2]  # a strided view
    assert same_results(expected, tavrel.states(Tdb=wide, RH=60, P=0.101325, units={"Tdb": "C", "RH": "%"}))
    assert same_results(
        tavrel.states(Tdb=np.arange(250, 300, dtype=np.float64), RH=0.6, P=0.1),
        tavrel.states(Tdb=np.arange(250, 300, dtype=np.int16), RH=0.6, P=0.1),
    )


@pytest.mark.parametrize(
    "call, error, text",
    [
        (dict(Tdb=[1.0, 2.0], RH=[1.0, 2.0, 3.0], P=0.1), ValueError, "broadcast"),
        (dict(Tdb=["a", "b"], RH=50, P=0.1), TypeError, "takes numbers"),
        (dict(Tdb=1.0, RH=50, P=0.1, threads=0), ValueError, "threads"),
        (dict(Tdb=1.0, RH=50, P=0.1, units={"Tdb": "kelvin"}), ValueError, 'unknown unit "kelvin"'),
        (dict(Tdb=1.0, Twb=1.0, RH=50, P=0.1), ValueError, "are all given"),
        (dict(Tdb=1.0, RH="50", P=0.1), ValueError, "the unit is missing"),
        (dict(Tdb=1.0, RH="50%", P=0.1, units={"RH": "%"}), ValueError, "either with the value"),
        (dict(Tdb=1.0, Rh=50, rH=40, P=0.1), ValueError, "RH is given twice"),
    ],
)
def test_bad_calls_raise(call, error, text):
    with pytest.raises(error, match=text):
        tavrel.states(**call)


def test_the_work_releases_the_gil():
    # While one thread computes, another runs Python code; with the GIL held it could not run in
    # the middle of the call at all.
    tdb, rh, p = mixed_inputs(60_000)
    window = {}

    def compute():
        window["start"] = time.perf_counter()
        tavrel.states(Tdb=tdb, RH=rh, P=p, units={"Tdb": "C", "RH": "%", "P": "bar"}, threads=1)
        window["end"] = time.perf_counter()

    worker = threading.Thread(target=compute)
    ticks = []
    worker.start()
    while worker.is_alive():
        ticks.append(time.perf_counter())
        time.sleep(0.001)
    worker.join()
    start, end = window["start"], window["end"]
    middle = [t for t in ticks if start + 0.3 * (end - start) < t < end - 0.3 * (end - start)]
    assert middle, "no Python code ran during the computation"


def test_ctrl_c_stops_a_long_computation():
    # Expensive states (wet bulb with entropy), far more than a second's work on one thread.
    twb = np.full(400_000, 290.0)
    s = np.full(400_000, 0.1)
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    start = time.perf_counter()
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            tavrel.states(Twb=twb, s=s, P=0.101325, threads=1)
    finally:
        timer.cancel()
    # The call ends soon after the signal, not after the whole run (about 25 s of work).
    assert time.perf_counter() - start < 10.0


def test_arrays_that_start_at_any_byte_are_read_as_aligned_ones():
    # Arrays received over the network (pickled buffers on a Dask worker) need not be aligned.
    tdb = np.linspace(250.0, 320.0, 1_000)
    raw = np.empty(tdb.size * 8 + 1, dtype=np.uint8)
    unaligned = raw[1:].view(np.float64)
    unaligned[:] = tdb
    assert not unaligned.flags.aligned
    expected = tavrel.states(Tdb=tdb, RH=0.4, P=0.1)
    assert same_results(expected, tavrel.states(Tdb=unaligned, RH=0.4, P=0.1))
    # Also past the package's own preparation, straight into the extension.
    layout = tavrel._tavrel.layout(["Tdb", "RH", "P"], [None, None, None], False)
    columns, codes = tavrel._tavrel.states(layout, [unaligned, 0.4, 0.1], tdb.size, 1)
    assert same_bits(columns[tavrel.SYMBOLS.index("Hm")], expected["Hm"])
