# pandas and NumPy conventions: Series aligned on their index as pandas arithmetic aligns them, the
# index kept; missing values (pd.NA of nullable columns, masked elements) as NaN with a code; a 0-d
# array as a number.
import numpy as np
import pandas as pd
import pytest

import tavrel
from conftest import same_bits, same_results

UNITS = {"Tdb": "C", "RH": "%"}


def test_series_are_aligned_on_their_index_and_the_result_keeps_it():
    tdb = pd.Series([10.0, 20.0, 30.0], index=["a", "b", "c"])
    rh = pd.Series([70.0, 50.0, 30.0], index=["c", "b", "a"])  # the same labels, the other way round
    r = tavrel.states(Tdb=tdb, RH=rh, P="1.01325bar", units=UNITS)
    assert isinstance(r["Hm"], pd.Series) and r["Hm"].index.equals(tdb.index) and r["Hm"].name == "Hm"
    assert r["code"].dtype == np.int32
    expected = tavrel.states(Tdb=[10.0, 20.0, 30.0], RH=[30.0, 50.0, 70.0], P="1.01325bar", units=UNITS)
    assert same_results({k: v.to_numpy() for k, v in r.items()}, expected)
    # As pandas arithmetic: labels of one only are missing in the other (NaN and a code).
    partial = tavrel.states(Tdb=tdb, RH=pd.Series([50.0, 60.0], index=["b", "z"]), P="1.01325bar", units=UNITS)
    assert list(partial["code"].index) == list((tdb + pd.Series([0, 0], index=["b", "z"])).index)
    assert partial["code"].to_dict() == {"a": 2, "b": 0, "c": 2, "z": 1}
    assert np.isnan(partial["Hm"]["a"]) and partial["Hm"]["b"] == expected["Hm"][1]
    # Numbers, texts and arrays go with Series as they go with arrays.
    mixed = tavrel.states(Tdb=tdb, RH=np.array([30.0, 50.0, 70.0]), P=0.101325, units=UNITS)
    assert mixed["RH"].index.equals(tdb.index) and same_bits(mixed["Hm"].to_numpy(), expected["Hm"])
    # frame without data: the aligned index; with data: aligned on data's index, as a column is.
    framed = tavrel.frame(Tdb=tdb, RH=rh, P="1.01325bar", units=UNITS)
    assert framed.index.equals(tdb.index) and same_bits(framed["Hm"].to_numpy(), expected["Hm"])
    data = pd.DataFrame({"t": [10.0, 20.0, 30.0]}, index=["a", "b", "c"])
    on_data = tavrel.frame(data, Tdb="t", RH=rh, P="1.01325bar", units=UNITS)
    assert on_data.index.equals(data.index) and same_bits(on_data["Hm"].to_numpy(), expected["Hm"])


def test_nullable_columns_take_pd_na_as_a_missing_value():
    data = pd.DataFrame({
        "Tdb": pd.array([20.0, None, 25.0, 30.0], dtype="Float64"),
        "RH": pd.array([50, 60, None, 70], dtype="Int64"),
    })
    air = tavrel.frame(data, P="1.01325bar", units=UNITS)
    assert air["code"].tolist() == [0, 1, 2, 0]
    assert air.loc[[1, 2], list(tavrel.SYMBOLS)].isna().all().all()
    plain = tavrel.frame(Tdb=[20.0, 30.0], RH=[50.0, 70.0], P="1.01325bar", units=UNITS)
    assert same_bits(air["Hm"].to_numpy()[[0, 3]], plain["Hm"].to_numpy())
    # A nullable Series and a pandas array, without a frame.
    r = tavrel.states(Tdb=data["Tdb"], RH=pd.array([0.5, 0.5, pd.NA, 0.5], dtype="Float64"), P=0.101325,
                      units={"Tdb": "C"})
    assert r["code"].tolist() == [0, 1, 2, 0]
    with pytest.raises(TypeError, match="takes numbers"):
        tavrel.states(Tdb=pd.Series(["20", "25"]), RH=0.5, P=0.1)


def test_masked_elements_are_missing_values():
    tdb = np.ma.masked_array([[20.0, 25.0], [30.0, 35.0]], mask=[[False, True], [False, False]])
    p = np.ma.masked_array([0.101325, 0.101325], mask=[False, True])
    r = tavrel.states(Tdb=tdb, RH=0.5, P=p, units={"Tdb": "C"})
    assert r["code"].tolist() == [[0, 1], [0, 3]]  # the first input is looked at first
    r = tavrel.states(Tdb=tdb, RH=0.5, P=0.101325, units={"Tdb": "C"})
    assert r["code"].tolist() == [[0, 1], [0, 0]]
    assert np.isnan(r["Hm"][0, 1]) and not isinstance(r["Hm"], np.ma.MaskedArray)
    plain = tavrel.states(Tdb=tdb.data, RH=0.5, P=0.101325, units={"Tdb": "C"})
    assert same_bits(r["Hm"][~tdb.mask], plain["Hm"][~tdb.mask])
    # Nothing masked: the plain states.
    assert same_results(tavrel.states(Tdb=np.ma.masked_array(tdb.data), RH=0.5, P=0.101325, units={"Tdb": "C"}),
                        plain)


def test_state_takes_numpy_numbers_and_zero_dimensional_arrays():
    expected = tavrel.state(Tdb=293.15, RH=0.5, P=0.101325)
    assert tavrel.state(Tdb=np.array(293.15), RH=np.array(0.5), P=np.float64(0.101325)) == expected
    assert tavrel.state(Tdb=np.array(20), RH=np.array(50), P=0.101325, units=UNITS) == expected
    with pytest.raises(ValueError, match="Tdb: the value is masked"):
        tavrel.state(Tdb=np.ma.masked, RH=0.5, P=0.101325)
    with pytest.raises(ValueError, match="RH: the value is masked"):
        tavrel.state(Tdb=293.15, RH=np.ma.masked_array(0.5, mask=True), P=0.101325)
    with pytest.raises(TypeError, match="a number or a text"):
        tavrel.state(Tdb=np.array([293.15]), RH=0.5, P=0.101325)
