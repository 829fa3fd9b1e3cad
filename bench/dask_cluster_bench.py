#!/usr/bin/python3
"""Dask cluster throughput of tavrel.dask.states: two million states on a local cluster of one
worker process against one of two (each worker one thread, each task one thread), on the loopback
interface. The 36 outputs of every block are reduced on the workers (a sum each), so what is timed
is the computing, not the moving of 576 MB to the client. Then, on the two workers, the same states
given four ways: Dask arrays of known chunks, the columns of a Dask DataFrame as arrays of unknown
chunk sizes (``ddf.t.values``), as Dask Series (``ddf.t``), and as the DataFrame's column names.

    PYTHONPATH=build/python /usr/bin/python3 bench/dask_cluster_bench.py [states] [runs]

Prints the best of `runs` (default 3) wall times per cluster and the speed-up of two workers, and
the best time of each way of giving the inputs.
"""

import sys
import time

import numpy as np

import dask
import dask.array as da
from distributed import Client, LocalCluster

import tavrel
import tavrel.dask


def job(n):
    """(Tdb, RH, P) of n everyday states as Dask arrays of 50 blocks, and the reductions to compute."""
    rng = np.random.default_rng(2026)
    chunks = max(1, n // 50)
    tdb = da.from_array(rng.uniform(-20.0, 45.0, n), chunks=chunks)
    rh = da.from_array(rng.uniform(5.0, 95.0, n), chunks=chunks)
    result = tavrel.dask.states(Tdb=tdb, RH=rh, P="1.01325bar", units={"Tdb": "C", "RH": "%"})
    return [da.nansum(result[s]) for s in tavrel.SYMBOLS] + [result["code"].sum()]


def inputs_by_path(n):
    """The inputs of n states in 50 partitions, given each way: name -> the states' outputs to reduce."""
    import pandas as pd
    import dask.dataframe as dd

    rng = np.random.default_rng(2026)
    chunks = max(1, n // 50)
    hours = pd.DataFrame({"t": rng.uniform(-20.0, 45.0, n), "rh": rng.uniform(5.0, 95.0, n)})
    frame = dd.from_pandas(hours, chunksize=chunks)
    units = {"Tdb": "C", "RH": "%"}
    known = tavrel.dask.states(Tdb=da.from_array(hours.t.to_numpy(), chunks=chunks),
                               RH=da.from_array(hours.rh.to_numpy(), chunks=chunks), P="1.01325bar", units=units)
    unknown = tavrel.dask.states(Tdb=frame.t.values, RH=frame.rh.values, P="1.01325bar", units=units)
    series = tavrel.dask.states(Tdb=frame.t, RH=frame.rh, P="1.01325bar", units=units)
    columns = tavrel.dask.states(frame, Tdb="t", RH="rh", P="1.01325bar", units=units)
    return {
        "arrays, known chunks": [da.nansum(known[s]) for s in tavrel.SYMBOLS] + [known["code"].sum()],
        "arrays, unknown chunks (ddf.t.values)": [da.nansum(unknown[s]) for s in tavrel.SYMBOLS]
        + [unknown["code"].sum()],
        "Dask Series (ddf.t)": [series[s].sum() for s in tavrel.SYMBOLS] + [series["code"].sum()],
        "DataFrame columns (data=ddf)": [columns[s].sum() for s in tavrel.SYMBOLS] + [columns["code"].sum()],
    }


def timed_paths(n, runs):
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None, silence_logs=40) as cluster, Client(cluster) as client:
        client.wait_for_workers(2)
        client.run(lambda: __import__("tavrel").state(Tdb="20C", RH="50%", P="1bar"))
        best = {}
        for _ in range(runs):
            for name, work in inputs_by_path(n).items():
                start = time.perf_counter()
                dask.compute(*work)
                best[name] = min(best.get(name, float("inf")), time.perf_counter() - start)
        return best


def timed(workers, n, runs):
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None, silence_logs=40) as cluster, Client(cluster) as client:
        client.wait_for_workers(workers)
        client.run(lambda: __import__("tavrel").state(Tdb="20C", RH="50%", P="1bar"))  # imported on each
        best = float("inf")
        sums = None
        for _ in range(runs):
            work = job(n)
            start = time.perf_counter()
            sums = dask.compute(*work)
            best = min(best, time.perf_counter() - start)
        return best, sums


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 2_000_000
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    one, sums_one = timed(1, n, runs)
    two, sums_two = timed(2, n, runs)
    assert all(np.array_equal(a, b) for a, b in zip(sums_one, sums_two)), "the clusters disagree"
    print("states: %d in 50 blocks, best of %d runs" % (n, runs))
    print("one worker:  %.2f s  (%.2f us per state)" % (one, one / n * 1e6))
    print("two workers: %.2f s  (%.2f us per state)" % (two, two / n * 1e6))
    print("speed-up:    %.2fx" % (one / two))
    print("two workers, each way of giving the inputs (best of %d):" % runs)
    for name, seconds in timed_paths(n, runs).items():
        print("  %-40s %.2f s  (%.2f us per state)" % (name, seconds, seconds / n * 1e6))


if __name__ == "__main__":
    main()
