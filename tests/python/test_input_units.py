# The input units of the unit table reach Python through the shared parser: a state given in each
# unit is the state given in the default unit, in texts and with units={...}.
import math

import pytest

import tavrel


def close(a, b, relative):
    return all(math.isclose(a[s], b[s], rel_tol=relative, abs_tol=0.0) or a[s] == b[s] for s in tavrel.SYMBOLS)


@pytest.mark.parametrize(
    "given, default, relative",
    [
        (dict(Tdb="20C", RH="50%", P="101.325kPa"), dict(Tdb="20C", RH="50%", P="1.01325bar"), 0.0),
        (dict(Tdb="20C", RH="50%", P="1013.25hPa"), dict(Tdb="20C", RH="50%", P="1.01325bar"), 0.0),
        (dict(Tdb="20C", RH="50%", P="1013.25mbar"), dict(Tdb="20C", RH="50%", P="1.01325bar"), 0.0),
        (dict(Tdb="20C", RH="50%", P="101325Pa"), dict(Tdb="20C", RH="50%", P="1.01325bar"), 0.0),
        (dict(Tdb="20C", RH="50%", P="1atm"), dict(Tdb="20C", RH="50%", P="1.01325bar"), 1e-15),
        (dict(Tdb="20C", W="7.3g/kg", P="1bar"), dict(Tdb="20C", W="0.0073kg/kg", P="1bar"), 1e-13),
        (dict(Tdb="20C", h="38600J/kg", P="1bar"), dict(Tdb="20C", h="38.6kJ/kg", P="1bar"), 1e-13),
        (dict(Tdb=20.0, RH=0.5, P=1.0, units={"Tdb": "C", "RH": "1", "P": "bar"}),
         dict(Tdb="20C", RH="50%", P="1bar"), 0.0),
        (dict(Tdb="527.67R", W="51.1gr/lb", P="29.921252401894762inHg"),
         dict(Tdb="68F", W="0.0073lb/lb", P="1atm"), 1e-13),
    ],
)
def test_a_state_in_each_unit_is_the_state_in_the_default_unit(given, default, relative):
    assert close(tavrel.state(**given), tavrel.state(**default), relative)


def test_a_unit_of_another_kind_says_so():
    with pytest.raises(ValueError, match='P: "C" is a unit of a temperature, not of a pressure'):
        tavrel.state(Tdb="20C", RH="50%", P="20C")
