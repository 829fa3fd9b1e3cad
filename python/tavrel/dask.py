"""tavrel.dask: moist-air states over Dask arrays, Series and DataFrames, on one machine or a cluster.

``states`` maps ``tavrel.states`` over the blocks of Dask arrays (also of unknown chunk sizes, as
``ddf.col.values`` gives them), or ``tavrel.frame`` over the partitions of Dask Series or of a
Dask DataFrame; ``frame`` gives the result as one Dask DataFrame. Nothing is computed until you
ask for it: the output's metadata
(shapes, chunks, columns, dtypes) is declared from the inputs, and names, units and pairs are
checked at once, so a wrong call fails before any work is sent out.

On a cluster every worker needs the tavrel module installed (``cmake --install`` or ``pip
install``) and access to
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

__all__ = ["states", "frame"]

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


def _has_unknown_chunks(array):
    return any(_np.isnan(c) for chunks in array.chunks for c in chunks)


def _split_inputs(inputs):
    """(Dask arrays, Dask Series, constants) of the inputs; NumPy arrays become Dask arrays."""
    import dask.dataframe as dd

    arrays, series, constants = {}, {}, {}
    for name, value in inputs.items():
        if isinstance(value, _da.Array):
            arrays[name] = value
        elif isinstance(value, dd.Series):
            series[name] = value
        elif isinstance(value, dd.DataFrame):
            raise TypeError("%s is a Dask DataFrame: give it as data and name its columns" % name)
        elif isinstance(value, str) or _np.ndim(value) == 0:
            constants[name] = value
        else:
            arrays[name] = _da.asarray(value)
    if series and arrays:
        raise TypeError("give the inputs as Dask Series (aligned by partition) or as Dask arrays (by block), "
                        "not both: %s are Series, %s arrays" % (", ".join(series), ", ".join(arrays)))
    if not arrays and not series:
        raise TypeError("tavrel.dask.states needs at least one Dask array, Dask Series or a Dask DataFrame; "
                        "for NumPy arrays use tavrel.states")
    return arrays, series, constants


def _stacked_states(arrays, constants, units, english, threads):
    """The (36, *shape) Dask array of the states of Dask arrays, one task per block."""
    for name, array in arrays.items():
        if array.dtype.kind not in "biuf":
            raise TypeError("%s takes numbers (a Dask array of %s was given)" % (name, array.dtype))
    if any(_has_unknown_chunks(a) for a in arrays.values()):
        # Arrays of unknown chunk sizes (the columns of a Dask DataFrame, ``ddf.col.values``) cannot
        # be broadcast; they go block by block, the i-th block of each together, as the i-th
        # partition of their frame.
        if any(a.ndim != 1 for a in arrays.values()) or len({a.numblocks for a in arrays.values()}) != 1:
            raise ValueError(
                "arrays of unknown chunk sizes are taken block by block: give 1-D arrays of as many blocks "
                "(%s)" % ", ".join("%s %d-D in %s blocks" % (n, a.ndim, a.numblocks) for n, a in arrays.items()))
        blocks = list(arrays.values())
    else:
        blocks = _da.broadcast_arrays(*arrays.values())
    ndim = blocks[0].ndim
    return _da.map_blocks(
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


def _array_states(arrays, constants, units, english, threads):
    _check({**arrays, **constants}, units, english)
    stacked = _stacked_states(arrays, constants, units, english, threads)
    result = {symbol: stacked[row] for row, symbol in enumerate(_tavrel.SYMBOLS)}
    result["code"] = stacked[_ROWS - 1].astype(_np.int32)
    return result


def _frame_of_partitions(*parts, names, constants, units, english, threads):
    """tavrel.frame of one partition of each Series (aligned on their index within it)."""
    return _tavrel.frame(units=units, english=english, threads=threads, **dict(zip(names, parts)), **constants)


def _series_frame(series, constants, units, english, threads):
    """A Dask DataFrame of the states of Dask Series: partition by partition, aligned as Dask aligns
    partitions (by divisions where they are known), then on the index within each partition."""
    import dask.dataframe as dd

    meta = _tavrel.frame(units=units, english=english, threads=1, **{n: s._meta for n, s in series.items()},
                         **constants)
    return dd.map_partitions(_frame_of_partitions, *series.values(), names=tuple(series), constants=constants,
                             units=units, english=english, threads=threads, meta=meta)


def _frame_of_block(stacked):
    import pandas as pd

    table = {symbol: stacked[row] for row, symbol in enumerate(_tavrel.SYMBOLS)}
    table["code"] = stacked[_ROWS - 1].astype(_np.int32)
    return pd.DataFrame(table)


def _frame_of_arrays(arrays, constants, units, english, threads):
    """A Dask DataFrame of the states of 1-D Dask arrays: a partition per block, indexed 0, 1, ...
    over the whole array where the chunk sizes are known (from 0 in each partition where not)."""
    import dask
    import dask.dataframe as dd

    _check({**arrays, **constants}, units, english)
    stacked = _stacked_states(arrays, constants, units, english, threads)
    if stacked.ndim != 2:
        raise ValueError("tavrel.dask.frame takes 1-D arrays (one state per row): ravel them first")
    meta = _frame_of_block(_np.empty((_ROWS, 0)))
    parts = [dask.delayed(_frame_of_block)(block) for block in stacked.to_delayed().ravel()]
    chunks = stacked.chunks[1]
    if any(_np.isnan(c) for c in chunks):
        return dd.from_delayed(parts, meta=meta)
    offsets = _np.concatenate([[0], _np.cumsum(chunks)]).astype(_np.int64)
    parts = [dask.delayed(_shifted)(part, int(offset)) for part, offset in zip(parts, offsets[:-1])]
    divisions = [int(o) for o in offsets[:-1]] + [int(offsets[-1]) - 1] if offsets[-1] > 0 else None
    return dd.from_delayed(parts, meta=meta, divisions=divisions)


def _shifted(part, offset):
    import pandas as pd

    part.index = pd.RangeIndex(offset, offset + len(part))
    return part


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

    Arrays of unknown chunk sizes (``ddf.temp.values``) are taken block by block, the i-th block of
    each together: 1-D arrays of as many blocks.

    Series: Dask Series (``ddf.temp``, ``ddf.rh``) are aligned by partition, as Dask aligns them
    (on their divisions where known), and on the index within each partition, as pandas Series
    are. Returns a dict of the 35 symbols and "code" to Dask Series with the Series' partitions
    and index, all from one task per partition.

    DataFrame: ``data`` is a Dask DataFrame and the inputs name its columns, as for
    ``tavrel.frame`` (``Tdb="temp_c"``; inputs not given are found among the columns named like
    inputs). Returns a Dask DataFrame with the same partitions and index: the columns named in
    ``keep``, the 35 properties and "code". ``tavrel.dask.frame`` gives a Dask DataFrame from
    arrays and Series too.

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
    arrays, series, constants = _split_inputs(inputs)
    if series:
        air = _series_frame(series, constants, units, english, threads)
        return {column: air[column] for column in air.columns}
    return _array_states(arrays, constants, units, english, threads)


def frame(data=None, *, units=None, english=False, threads=1, keep=None, **inputs):
    """The states as one Dask DataFrame: the 35 properties as float64 columns and an int32 "code".

    ``data`` and the inputs are as for ``states``. With a Dask DataFrame, or Dask Series, the
    result has their partitions and index; with 1-D Dask arrays, a partition per block, indexed
    0, 1, ... over the whole array (each partition from 0 when the chunk sizes are unknown, as for
    the columns of a Dask DataFrame taken with ``.values``). Nothing is computed here.
    """
    if data is not None:
        return states(data, units=units, english=english, threads=threads, keep=keep, **inputs)
    if keep:
        raise ValueError("keep names columns of data, and no data is given")
    arrays, series, constants = _split_inputs(inputs)
    if series:
        return _series_frame(series, constants, units, english, threads)
    return _frame_of_arrays(arrays, constants, units, english, threads)
