# tavrel.dask: the states over Dask arrays, Series and DataFrames, lazily, and on real clusters of
# two worker processes (distributed.LocalCluster, and a scheduler and two workers started from the
# command line, on the loopback interface), equal bit for bit to the states computed in this process.
import os
import time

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
TR = {"Tdb": "C", "RH": "%"}  # with P given as a text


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


# ---- Dask Series, arrays of unknown chunk sizes, one Dask DataFrame ----------------------------------


def hours_frame(n=3_000, seed=21):
    t, rh, p = inputs(n, seed)
    return pd.DataFrame({"t": t, "rh": rh, "p": p}, index=pd.RangeIndex(100, 100 + n))


def test_dask_series_are_aligned_by_partition_and_keep_their_index(counted):
    hours = hours_frame()
    left = dd.from_pandas(hours[["t", "p"]], npartitions=5)
    right = dd.from_pandas(hours[["rh"]], npartitions=3)  # other partitions, the same labels
    lazy = tavrel.dask.states(Tdb=left.t, RH=right.rh, P=left.p, units=UNITS)
    assert counted == []
    assert isinstance(lazy["Hm"], dd.Series) and lazy["code"].dtype == np.int32
    computed = dask.compute(lazy, scheduler="synchronous")[0]
    expected = tavrel.states(Tdb=hours.t, RH=hours.rh, P=hours.p, units=UNITS)
    for key in expected:
        pd.testing.assert_series_equal(computed[key], expected[key], check_names=False)
    # As one Dask DataFrame: the same.
    framed = tavrel.dask.frame(Tdb=left.t, RH=right.rh, P=left.p, units=UNITS).compute(scheduler="synchronous")
    pd.testing.assert_frame_equal(framed, tavrel.frame(Tdb=hours.t, RH=hours.rh, P=hours.p, units=UNITS))


def test_arrays_of_unknown_chunk_sizes_go_block_by_block():
    hours = hours_frame()
    frame = dd.from_pandas(hours, npartitions=4)
    t, rh = frame.t.values, frame.rh.values
    assert np.isnan(t.chunks[0][0])  # the columns' lengths per partition are not known
    lazy = tavrel.dask.states(Tdb=t, RH=rh, P="1.01325bar", units=TR)
    computed = dask.compute(lazy, scheduler="synchronous")[0]
    assert same_results(computed, tavrel.states(Tdb=hours.t.to_numpy(), RH=hours.rh.to_numpy(), P="1.01325bar",
                                                units=TR))
    framed = tavrel.dask.frame(Tdb=t, RH=rh, P="1.01325bar", units=TR).compute(scheduler="synchronous")
    assert len(framed) == len(hours) and framed.dtypes["code"] == np.int32
    assert same_bits(framed["Hm"].to_numpy(), computed["Hm"])
    with pytest.raises(ValueError, match="block by block"):
        tavrel.dask.states(Tdb=t, RH=da.ones(len(hours), chunks=1_000), P=0.1)


def test_one_dask_dataframe_from_arrays_indexed_over_the_whole_array():
    hours = hours_frame(2_500)
    lazy = tavrel.dask.frame(Tdb=da.from_array(hours.t.to_numpy(), chunks=1_000), RH=hours.rh.to_numpy(),
                             P=da.from_array(hours.p.to_numpy(), chunks=1_000), units=UNITS)
    assert lazy.npartitions == 3 and lazy.divisions == (0, 1_000, 2_000, 2_499)
    expected = tavrel.frame(Tdb=hours.t.to_numpy(), RH=hours.rh.to_numpy(), P=hours.p.to_numpy(), units=UNITS)
    pd.testing.assert_frame_equal(lazy.compute(scheduler="synchronous"), expected, check_index_type=False)
    # With a Dask DataFrame, frame is states.
    ddf = dd.from_pandas(hours, npartitions=2)
    pd.testing.assert_frame_equal(tavrel.dask.frame(ddf, Tdb="t", RH="rh", P="p", units=UNITS).compute(),
                                  tavrel.frame(hours, Tdb="t", RH="rh", P="p", units=UNITS))
    with pytest.raises(ValueError, match="1-D arrays"):
        tavrel.dask.frame(Tdb=da.ones((4, 4), chunks=2), RH=0.5, P=0.1)
    with pytest.raises(TypeError, match="not both"):
        tavrel.dask.states(Tdb=ddf.t, RH=da.ones(2_500, chunks=500), P=0.1)


def test_nullable_columns_of_a_dask_dataframe_are_missing_values():
    hours = pd.DataFrame({"Tdb": pd.array([20.0, None, 25.0, 30.0], dtype="Float64"), "RH": [50.0, 60.0, 70.0, 80.0]})
    lazy = tavrel.dask.states(dd.from_pandas(hours, npartitions=2), P="1.01325bar", units=TR)
    assert lazy.compute()["code"].tolist() == [0, 1, 0, 0]


# ---- a cluster started as users start one: a scheduler and two workers, each a process of its own ---


@pytest.fixture(scope="module")
def command_line_cluster(tmp_path_factory):
    distributed = pytest.importorskip("distributed")
    import shutil
    import subprocess

    if shutil.which("dask"):
        scheduler_command, worker_command = ["dask", "scheduler"], ["dask", "worker"]
    elif shutil.which("dask-scheduler"):
        scheduler_command, worker_command = ["dask-scheduler"], ["dask-worker"]
    else:
        pytest.skip("neither dask nor dask-scheduler is on PATH (python3-distributed)")
    folder = tmp_path_factory.mktemp("cluster")
    address_file = folder / "scheduler.json"
    # The workers import the tavrel this test imports, as every host of a cluster has it installed.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [os.path.dirname(os.path.dirname(os.path.abspath(tavrel.__file__)))] + os.environ.get("PYTHONPATH", "").split(os.pathsep)))
    started = []
    try:
        started.append(subprocess.Popen(
            scheduler_command + ["--host", "127.0.0.1", "--port", "0", "--no-dashboard",
                                 "--scheduler-file", str(address_file)],
            cwd=str(folder), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for i in range(2):
            started.append(subprocess.Popen(
                worker_command + ["--scheduler-file", str(address_file), "--nworkers", "1", "--nthreads", "1",
                                  "--host", "127.0.0.1", "--no-dashboard",
                                  "--local-directory", str(folder / ("worker%d" % i))],
                cwd=str(folder), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + 60
        while not address_file.exists() and time.monotonic() < deadline:
            time.sleep(0.1)
        client = distributed.Client(scheduler_file=str(address_file), timeout=60)
        client.wait_for_workers(2, timeout=60)
        yield client, [p.pid for p in started[1:]]
        client.close()
    finally:
        for p in started:
            p.terminate()
        for p in started:
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def test_a_scheduler_and_two_workers_started_from_the_command_line(command_line_cluster):
    client, worker_launchers = command_line_cluster
    pids = set(client.run(lambda: __import__("os").getpid()).values())
    assert len(pids) == 2 and os.getpid() not in pids
    hours = hours_frame(200_000, seed=8)
    frame = dd.from_pandas(hours, npartitions=8)
    expected = tavrel.states(Tdb=hours.t, RH=hours.rh, P=hours.p, units=UNITS)
    # Arrays, arrays of unknown chunk sizes, Series and a DataFrame: each as in this process.
    arrays = tavrel.dask.states(Tdb=da.from_array(hours.t.to_numpy(), chunks=25_000), RH=frame.rh.to_dask_array(True),
                                P=da.from_array(hours.p.to_numpy(), chunks=25_000), units=UNITS)
    unknown = tavrel.dask.states(Tdb=frame.t.values, RH=frame.rh.values, P=frame.p.values, units=UNITS)
    series = tavrel.dask.states(Tdb=frame.t, RH=frame.rh, P=frame.p, units=UNITS)
    table = tavrel.dask.frame(frame, Tdb="t", RH="rh", P="p", units=UNITS)
    arrays, unknown, series, table = client.compute([arrays, unknown, series, table], sync=True)
    plain = {k: v.to_numpy() for k, v in expected.items()}
    assert same_results(arrays, plain) and same_results(unknown, plain)
    for key in expected:
        pd.testing.assert_series_equal(series[key], expected[key], check_names=False)
    pd.testing.assert_frame_equal(table, tavrel.frame(hours, Tdb="t", RH="rh", P="p", units=UNITS))
    # Both workers took part.
    executed = client.run(lambda dask_worker: dask_worker.state.executed_count)
    assert len(executed) == 2 and all(n > 0 for n in executed.values()), executed
