# tavrel.dask: the states over Dask arrays and DataFrames, lazily, and on a real cluster of two
# worker processes (distributed.LocalCluster on the loopback interface), equal bit for bit to the
# states computed in this process.
import numpy as np
import pandas as pd
import pytest

import dask
import dask.array as da
import dask.dataframe as dd

import tavrel
import tavrel.dask
from conftest import same_bits, same_results

UNITS = {"Tdb": "C", "RH": "%", "P": "bar"}


def inputs(n, seed=11):
    rng = np.random.default_rng(seed)
    return rng.uniform(-40.0, 60.0, n), rng.uniform(0.0, 100.0, n), rng.choice([0.8, 1.01325, 1.2, 99.0], n)


@pytest.fixture
def counted(monkeypatch):
    """Counts the states tavrel.states and tavrel.frame compute (calls on no state at all are checks)."""
    computed = []
    states, frame = tavrel.states, tavrel.frame

    def counting_states(**kwargs):
        result = states(**kwargs)
        if result["code"].size:
            computed.append(result["code"].size)
        return result

    def counting_frame(*args, **kwargs):
        result = frame(*args, **kwargs)
        if len(result):
            computed.append(len(result))
        return result

    monkeypatch.setattr(tavrel, "states", counting_states)
    monkeypatch.setattr(tavrel, "frame", counting_frame)
    return computed


def test_arrays_are_computed_only_when_asked_and_equal_the_in_process_states(counted):
    t, rh, p = inputs(10_000)
    result = tavrel.dask.states(Tdb=da.from_array(t, chunks=1_500), RH=da.from_array(rh, chunks=4_000),
                                P=da.from_array(p, chunks=2_500), units=UNITS)
    assert counted == []  # the graph is built; nothing is computed
    assert result["Hm"].shape == (10_000,) and result["Hm"].dtype == np.float64 and result["code"].dtype == np.int32
    assert isinstance(result["Hm"]._meta, np.ndarray)
    computed = dask.compute(result, scheduler="synchronous")[0]
    assert sum(counted) == 10_000  # every block once, for all 36 outputs together
    assert same_results(computed, tavrel.states(Tdb=t, RH=rh, P=p, units=UNITS))


def test_arrays_broadcast_with_numpy_arrays_numbers_and_texts():
    t = np.linspace(-20.0, 40.0, 60).reshape(6, 10)
    rh = np.array([20.0, 40.0, 60.0, 80.0, 100.0, 10.0, 30.0, 50.0, 70.0, 90.0])
    lazy = tavrel.dask.states(Tdb=da.from_array(t, chunks=(2, 5)), RH=rh, P="1.01325bar", units={"Tdb": "C", "RH": "%"})
    assert lazy["Twb"].chunks == ((2, 2, 2), (5, 5))
    computed = dask.compute(lazy, scheduler="threads")[0]
    assert same_results(computed, tavrel.states(Tdb=t, RH=rh, P="1.01325bar", units={"Tdb": "C", "RH": "%"}))


def test_a_dataframe_keeps_its_partitions_index_and_chosen_columns(counted):
    t, rh, p = inputs(3_000)
    hours = pd.DataFrame({"station": np.repeat(["a", "b", "c"], 1_000), "t": t, "rh": rh, "p": p})
    lazy = tavrel.dask.states(dd.from_pandas(hours, npartitions=4), Tdb="t", RH="rh", P="p", units=UNITS,
                              keep=["station"])
    assert counted == []
    assert lazy.npartitions == 4
    assert list(lazy.columns) == ["station"] + list(tavrel.SYMBOLS) + ["code"]
    assert lazy.dtypes["code"] == np.int32 and lazy.dtypes["Hm"] == np.float64
    computed = lazy.compute(scheduler="synchronous")
    assert sum(counted) == 3_000
    expected = tavrel.frame(hours, Tdb="t", RH="rh", P="p", units=UNITS, keep=["station"])
    pd.testing.assert_frame_equal(computed, expected)
    assert computed.dtypes.equals(lazy._meta.dtypes)


@pytest.mark.parametrize(
    "call, error, text",
    [
        (dict(Tdb=da.ones(4), RH=50.0, P=0.1, units={"Tdb": "kelvin"}), ValueError, "unknown unit"),
        (dict(Tdb=da.ones(4), Tdp=da.ones(4), W=0.01, P=0.1), ValueError, "are all given"),
        (dict(Tdb=1.0, RH=50.0, P=0.1), TypeError, "at least one Dask array"),
        (dict(data=pd.DataFrame({"t": [1.0]}), Tdb="t", RH=50.0, P=0.1), TypeError, "Dask DataFrame"),
        (dict(data=dd.from_pandas(pd.DataFrame({"t": [1.0]}), 1), Tdb="t", RH=50.0, P=0.1, units={"P": "atm"}),
         ValueError, 'unknown unit "atm"'),
    ],
)
def test_bad_calls_fail_at_once(call, error, text):
    with pytest.raises(error, match=text):
        tavrel.dask.states(**call)


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    distributed = pytest.importorskip("distributed")
    cluster = distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1", dashboard_address=None,
        local_directory=str(tmp_path_factory.mktemp("dask")), silence_logs=40,
    )
    client = distributed.Client(cluster, timeout=60)
    yield client
    client.close()
    cluster.close()


def test_two_worker_processes_compute_states_equal_to_the_in_process_ones(client):
    assert len(client.scheduler_info()["workers"]) == 2
    t, rh, p = inputs(240_000, seed=5)
    lazy = tavrel.dask.states(Tdb=da.from_array(t, chunks=20_000), RH=da.from_array(rh, chunks=20_000),
                              P=da.from_array(p, chunks=20_000), units=UNITS)
    computed = client.compute(lazy).result(timeout=300)
    # Both workers took part, each in a process of its own.
    assert len(set(client.run(lambda: __import__("os").getpid()).values())) == 2
    expected = tavrel.states(Tdb=t, RH=rh, P=p, units=UNITS)
    assert same_results(computed, expected)
    assert set(np.unique(expected["code"])) >= {0, 3}


def test_the_stations_example_on_the_cluster(client, tmp_path):
    # An hourly year for a few stations, one CSV file per station, read by the workers.
    hours = pd.date_range("2025-01-01", periods=8_760, freq="h")
    day = 2 * np.pi * np.arange(8_760) / 24.0
    season = 2 * np.pi * np.arange(8_760) / 8_760.0
    stations = {"north": 0.0, "coast": 6.0, "south": 12.0}
    for name, warmer in stations.items():
        pd.DataFrame({
            "station": name,
            "time": hours,
            "temp_c": warmer + 10.0 - 12.0 * np.cos(season) + 5.0 * np.sin(day),
            "rh_pct": 70.0 - 20.0 * np.sin(day),
            "p_hpa": 1013.25 - 0.1 * warmer,
        }).to_csv(tmp_path / ("%s.csv" % name), index=False)

    # As in the help: hPa are read as bar by scaling the column first.
    frame = dd.read_csv(str(tmp_path / "*.csv"))
    frame["p_bar"] = frame["p_hpa"] / 1000.0
    air = tavrel.dask.states(frame, Tdb="temp_c", RH="rh_pct", P="p_bar", units={"Tdb": "C", "RH": "%", "P": "bar"},
                             keep=["station"])
    summary = client.compute(air.groupby("station")[["Hm", "W", "Twb"]].mean()).result(timeout=300)

    local = pd.concat(pd.read_csv(tmp_path / ("%s.csv" % name)) for name in sorted(stations))
    local["p_bar"] = local["p_hpa"] / 1000.0
    expected = tavrel.frame(local, Tdb="temp_c", RH="rh_pct", P="p_bar", units={"Tdb": "C", "RH": "%", "P": "bar"},
                            keep=["station"]).groupby("station")[["Hm", "W", "Twb"]].mean()
    assert sorted(summary.index) == sorted(stations)
    pd.testing.assert_frame_equal(summary.sort_index(), expected.sort_index(), rtol=1e-12)
    assert summary.loc["south", "Hm"] > summary.loc["north", "Hm"]
