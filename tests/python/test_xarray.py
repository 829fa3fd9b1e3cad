# xarray: DataArrays and Datasets in, an xarray.Dataset out with the inputs' dims and coords, each
# variable's unit in its attrs, lazy when the inputs are Dask-backed.
import numpy as np
import pytest

import tavrel
from conftest import same_bits, same_results

xr = pytest.importorskip("xarray")
da = pytest.importorskip("dask.array")


def grid():
    """Dry bulbs over (time, site) in C, humidities per site in %, with coords and units."""
    t = xr.DataArray(np.linspace(-5.0, 35.0, 24).reshape(8, 3), dims=("time", "site"),
                     coords={"time": np.arange(8), "site": ["north", "coast", "south"]}, attrs={"units": "C"})
    rh = xr.DataArray([30.0, 80.0, 55.0], dims="site", coords={"site": ["north", "coast", "south"]},
                      attrs={"units": "%"})
    return t, rh


def test_data_arrays_give_a_dataset_with_their_dims_coords_and_units():
    t, rh = grid()
    air = tavrel.states(Tdb=t, RH=rh, P="1.01325bar")
    assert isinstance(air, xr.Dataset) and air.attrs["system"] == "SI"
    assert air["Hm"].dims == ("time", "site") and list(air["Hm"].site.values) == ["north", "coast", "south"]
    assert air["Hm"].attrs["units"] == tavrel.units()["Hm"] and air["Tdb"].attrs["units"] == "K"
    assert air["code"].dtype == np.int32 and set(air.data_vars) == set(tavrel.SYMBOLS) | {"code"}
    expected = tavrel.states(Tdb=t.values, RH=rh.values, P="1.01325bar", units={"Tdb": "C", "RH": "%"})
    assert same_results({k: air[k].values for k in air.data_vars}, expected)
    # Aligned on coords, not by position: the sites in another order are the same sites.
    shuffled = rh.sel(site=["south", "north", "coast"])
    again = tavrel.states(Tdb=t, RH=shuffled, P="1.01325bar")
    assert same_bits(again["Hm"].transpose("time", "site").sel(site=["north", "coast", "south"]).values,
                     air["Hm"].values)
    # units names a unit over the attrs; a result given back keeps its meaning.
    kelvin = tavrel.states(Tdb=t + 273.15, RH=rh, P="1.01325bar", units={"Tdb": "K"})
    assert np.allclose(kelvin["Hm"].values, air["Hm"].values, rtol=1e-12)
    back = tavrel.states(Tdb=air["Tdb"], RH=air["RH"], P=air["P"])
    assert np.allclose(back["Hm"].values, air["Hm"].values, rtol=1e-12)


def test_a_dataset_s_variables_are_named_or_found():
    t, rh = grid()
    data = xr.Dataset({"Tdb": t, "rh_pct": rh, "station_height": ("site", [10.0, 2.0, 300.0])})
    named = tavrel.dataset(data, RH="rh_pct", P="1.01325bar", keep=["station_height"])
    assert "station_height" in named and named.attrs["system"] == "SI"
    assert same_bits(named["Hm"].transpose("time", "site").values,
                     tavrel.states(Tdb=t, RH=rh, P="1.01325bar")["Hm"].values)
    at_height = tavrel.dataset(data, RH="rh_pct", Z="station_height", units={"Z": "m"})
    assert at_height["P"].sel(site="south").values[0] < at_height["P"].sel(site="coast").values[0]
    with pytest.raises(TypeError, match="xarray.Dataset"):
        tavrel.dataset({"Tdb": t}, RH=0.5, P=0.1)
    with pytest.raises(TypeError, match="as DataArrays too"):
        tavrel.states(Tdb=t, RH=np.array([0.3, 0.5, 0.7]), P=0.1)


def test_dask_backed_inputs_give_a_lazy_dataset(monkeypatch):
    t, rh = grid()
    calls = []
    states = tavrel.states

    def counting(**kwargs):
        result = states(**kwargs)
        if not isinstance(result, xr.Dataset) and np.size(result["code"]):
            calls.append(np.size(result["code"]))
        return result

    lazy_t = t.chunk({"time": 3})
    monkeypatch.setattr(tavrel, "states", counting)
    air = tavrel.dataset(xr.Dataset({"Tdb": lazy_t, "RH": rh}), P="1.01325bar")
    assert isinstance(air["Hm"].data, da.Array) and calls == []  # nothing computed yet
    assert air["Hm"].chunks == ((3, 3, 2), (3,))
    computed = air.compute(scheduler="synchronous")
    assert sum(calls) == 24  # each block once for all 36 variables
    monkeypatch.setattr(tavrel, "states", states)
    assert same_results({k: computed[k].values for k in computed.data_vars},
                        {k: v.values for k, v in tavrel.states(Tdb=t, RH=rh, P="1.01325bar").items()})
