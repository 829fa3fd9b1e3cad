"""tavrel.dask: moist-air states over Dask arrays and Dask DataFrames, on one machine or a cluster.

``states`` maps ``tavrel.states`` over the blocks of Dask arrays, or ``tavrel.frame`` over the
partitions of a Dask DataFrame. Nothing is computed until you ask for it: the output's metadata
(shapes, chunks, columns, dtypes) is declared from the inputs, and names, units and pairs are
checked at once, so a wrong call fails before any work is sent out.

On a cluster every worker needs the tavrel module installed (``cmake --install``) and access to
the data (a shared file system or object store for files read with ``dd.read_csv``):

    $ dask scheduler                                # on the scheduler's host: tcp://HOST:8786
    $ dask worker tcp://HOST:8786 --nworkers 1 --nthreads 8    # on each worker host

    >>> from distributed import Client
    >>> client = Client("tcp://HOST:8786")
    >>> import dask.dataframe as dd, tavrel.dask
    >>> hours = dd.read_csv("/data/stations/*.csv")  # station,time,temp_c,rh_pct,p_hpa
    >>> hours["p_bar"] = hours["p_hpa"] / 1000.0
    >>> air = tavrel.dask.states(hours, Tdb="temp_c", RH="rh_pct", P="p_bar",
    ...                          units={"Tdb": "C", "RH": "%", "P": "bar"}, keep=["station"])
    >>> high = tavrel.dask.states(Tdb=t, RH=rh, Z="1500m", units={"Tdb": "C", "RH": "%"})  # altitude
    >>> air.groupby("station")[["Hm", "W", "Twb"]].mean().compute()

Each task computes its block on ``threads`` threads (default 1: Dask's worker threads are the
parallelism; ``tavrel.states`` releases the GIL, so a worker with 8 threads runs 8 blocks at once).
"""

import numpy as _np

import dask.array as _da

import tavrel as _tavrel

__all__ = ["states"]

_ROWS = len(_tavrel.SYMBOLS) + 1  # the 35 properties and the code, stacked along a new first axis


def _states_of_block(*blocks, names, constants, units, english, threads):
    """One block: the states of the arrays' blocks, stacked as (36, *shape) float64."""
    inputs = dict(zip(names, blocks))
    inputs.update(constants)
    shape = _np.broadcast_shapes(*(b.shape for b in blocks))
    result = _tavrel.states(units=units, english=english, threads=threads, **inputs)
    out = _np.empty((_ROWS,) + shape)
    for row, symbol in enumerate(_tavrel.SYMBOLS):
        out[row] = result[symbol]
    out[_ROWS - 1] = result["code"]
    return out


def _check(inputs, units, english):
    """Checks names, units and the pair at once, on no states at all."""
    probe = {name: (_np.empty(0) if isinstance(v, _da.Array) else v) for name, v in inputs.items()}
    _tavrel.states(units=units, english=english, threads=1, **probe)


def _array_states(inputs, units, english, threads):
    arrays = {}
    constants = {}
    for name, value in inputs.items():
        if isinstance(value, _da.Array):
            arrays[name] = value
        elif isinstance(value, str) or _np.ndim(value) == 0:
            constants[name] = value
        else:
            arrays[name] = _da.asarray(value)
    if not arrays:
        raise TypeError("tavrel.dask.states needs at least one Dask array or a Dask DataFrame; "
                        "for NumPy arrays use tavrel.states")
    _check({**arrays, **constants}, units, english)
    for name, array in arrays.items():
        if array.dtype.kind not in "biuf":
            raise TypeError("%s takes numbers (a Dask array of %s was given)" % (name, array.dtype))
    blocks = _da.broadcast_arrays(*arrays.values())
    ndim = blocks[0].ndim
    stacked = _da.map_blocks(
        _states_of_block,
        *blocks,
        names=tuple(arrays),
        constants=constants,
        units=units,
        english=english,
        threads=threads,
        new_axis=0,
        chunks=((_ROWS,),) + blocks[0].chunks,
        dtype=_np.float64,
        meta=_np.empty((0,) * (ndim + 1), dtype=_np.float64),
    )
    result = {symbol: stacked[row] for row, symbol in enumerate(_tavrel.SYMBOLS)}
    result["code"] = stacked[_ROWS - 1].astype(_np.int32)
    return result


def _frame_states(data, inputs, units, english, threads, keep):
    # The meta is tavrel.frame of the empty partition that Dask keeps: the same columns, dtypes
    # and index as every computed partition, and the inputs checked now.
    meta = _tavrel.frame(data._meta, units=units, english=english, threads=1, keep=keep, **inputs)
    return data.map_partitions(
        _tavrel.frame, units=units, english=english, threads=threads, keep=keep, meta=meta, **inputs
    )


def states(data=None, *, units=None, english=False, threads=1, keep=None, **inputs):
    """``tavrel.states`` over Dask arrays, or ``tavrel.frame`` over a Dask DataFrame, lazily.

    Arrays: give the inputs as Dask arrays (NumPy arrays and numbers are broadcast against them,
    texts such as ``P="1.01325bar"`` or ``Z="1500m"`` are the same for every state), with ``units``
    and ``english`` as for ``tavrel.states`` (a number without a unit is in the unit its result
    comes out in: RH a fraction, Z in m or, with english=True, ft). Returns a dict of the 35 symbols to float64 Dask arrays of the
    broadcast shape and chunks, and "code" to an int32 Dask array; all of them come from one
    task per block, so computing them together (``dask.compute(*result.values())``) computes each
    block once.

    DataFrame: ``data`` is a Dask DataFrame and the inputs name its columns, as for
    ``tavrel.frame`` (``Tdb="temp_c"``; no inputs: the columns named like inputs). Returns a Dask
    DataFrame with the same partitions and index: the columns named in ``keep``, the 35 properties
    and "code".

    ``threads`` is the threads of each task (default 1; None: every CPU). Nothing is computed
    here; bad names, units or pairs raise ValueError at once.
    """
    if data is not None:
        import dask.dataframe as dd

        if not isinstance(data, dd.DataFrame):
            raise TypeError("data is a Dask DataFrame, not %s" % type(data).__name__)
        return _frame_states(data, inputs, units, english, threads, keep)
    if keep:
        raise ValueError("keep names columns of data, and no data is given")
    return _array_states(inputs, units, english, threads)
