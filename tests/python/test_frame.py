# tavrel.frame: states as a pandas DataFrame, from arrays or from the columns of a DataFrame.
import numpy as np
import pandas as pd
import pytest

import tavrel
from conftest import same_bits


def test_a_frame_holds_the_35_properties_and_the_code_of_each_state():
    tdb = np.array([0.0, 10.0, 20.0, 300.0])
    df = tavrel.frame(Tdb=tdb, RH=0.5, P=1.01325, units={"Tdb": "C", "P": "bar"})
    assert list(df.columns) == list(tavrel.SYMBOLS) + ["code"]
    assert len(df) == 4 and isinstance(df.index, pd.RangeIndex)
    assert (df.dtypes[list(tavrel.SYMBOLS)] == np.float64).all() and df["code"].dtype == np.int32
    r = tavrel.states(Tdb=tdb, RH=0.5, P=1.01325, units={"Tdb": "C", "P": "bar"})
    for s in tavrel.SYMBOLS:
        assert same_bits(df[s].to_numpy(), r[s])
    assert df["code"].tolist() == [0, 0, 0, 1]


def test_inputs_from_columns_of_a_dataframe_keep_its_index_and_chosen_columns():
    hours = pd.DataFrame(
        {"station": ["a", "a", "b"], "temp": [12.5, 14.0, -3.0], "rh": [80.0, 75.0, 95.0]},
        index=pd.Index([10, 11, 12], name="hour"),
    )
    df = tavrel.frame(hours, Tdb="temp", RH="rh", P="1.01325bar", units={"Tdb": "C", "RH": "%"}, keep=["station"])
    assert list(df.columns[:2]) == ["station", "Tdb"] and df.index.equals(hours.index)
    assert df["station"].tolist() == ["a", "a", "b"]
    expected = tavrel.states(Tdb=hours["temp"].to_numpy(), RH=hours["rh"].to_numpy(), P=0.101325, units={"Tdb": "C", "RH": "%"})
    assert same_bits(df["Hm"].to_numpy(), expected["Hm"])
    # Columns named like inputs are found by name when no inputs are given.
    named = pd.DataFrame({"TDB": [293.15, 300.0], "rh": [0.4, 0.6], "P": [0.1, 0.1]})
    assert same_bits(tavrel.frame(named)["Twb"].to_numpy(), tavrel.states(Tdb=[293.15, 300.0], RH=[0.4, 0.6], P=0.1)["Twb"])
    # A constant input still gives one row per row of data.
    assert len(tavrel.frame(hours, Tdb=20.0, RH="rh", P=0.1, units={"Tdb": "C", "RH": "%"})) == 3


def test_columns_named_like_inputs_complete_the_inputs_given():
    data = pd.DataFrame({"Tdb": [20.0, 25.0], "RH": [50.0, 60.0], "other": [1.0, 2.0]})
    expected = tavrel.frame(Tdb=[20.0, 25.0], RH=[50.0, 60.0], P=0.101325, units={"Tdb": "C", "RH": "%"})
    # P given: Tdb and RH are still found, and units may name them.
    found = tavrel.frame(data, P="1.01325bar", units={"Tdb": "C", "RH": "%"})
    pd.testing.assert_frame_equal(found, expected)
    # One state input given: the other is found; a given one is not taken from its column again.
    pd.testing.assert_frame_equal(tavrel.frame(data, Tdb=[20.0, 25.0], P=0.101325, units={"Tdb": "C", "RH": "%"}),
                                  expected)
    # Everything given: nothing more is taken (a result frame has all of Tdb, Twb, Tdp, W, RH).
    air = tavrel.frame(data, P=0.101325, units={"Tdb": "C", "RH": "%"})
    again = tavrel.frame(air, Tdb="Tdb", W="W", P="P")
    np.testing.assert_allclose(again["RH"], air["RH"], rtol=1e-9)
    # Too many found is said, naming the inputs.
    with pytest.raises(ValueError, match="are all given"):
        tavrel.frame(air, P="P")


@pytest.mark.parametrize(
    "call, error, text",
    [
        (dict(keep=["x"], Tdb=1.0, RH=1.0, P=0.1), ValueError, "no data"),
        (dict(data={"Tdb": [1.0]}, Tdb="Tdb", RH=1.0, P=0.1), TypeError, "pandas DataFrame"),
        (dict(data=pd.DataFrame({"Hm": [1.0], "t": [290.0]}), Tdb="t", RH=50.0, P=0.1, keep=["Hm"]), ValueError, "result column"),
        (dict(data=pd.DataFrame({"t": [290.0, 291.0]}), Tdb="t", RH=[50.0, 60.0, 70.0], P=0.1), ValueError, "broadcast"),
        (dict(data=pd.DataFrame({"temp": [290.0]}), Tdb="tmep", RH=50.0, P=0.1), ValueError,
         '"tmep" is neither a column of data nor a number with a unit'),
    ],
)
def test_bad_frames(call, error, text):
    with pytest.raises(error, match=text):
        tavrel.frame(**call)
