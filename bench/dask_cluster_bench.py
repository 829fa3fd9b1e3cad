#!/usr/bin/python3
"""Dask cluster throughput of tavrel.dask.states: two million states on a local cluster of one
worker process against one of two (each worker one thread, each task one thread), on the loopback
interface. The 36 outputs of every block are reduced on the workers (a sum each), so what is timed
is the computing, not the moving of 576 MB to the client.

    PYTHONPATH=build/python /usr/bin/python3 bench/dask_cluster_bench.py [states] [runs]

Prints the best of `runs` (default 3) wall times per cluster and the speed-up of two workers.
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


if __name__ == "__main__":
    main()
