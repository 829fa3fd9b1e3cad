#!/usr/bin/env python3
"""Independent reference of the Tavrel engine in plain Python (standard library only).

A transcription of the Hyland-Wexler (1983) real-gas moist-air formulation as the engine
uses it: saturation pressures, virial coefficients and their derivatives, condensed phase,
Henry's law, the enhancement factor, dry air, moist air, the saturated phases, the five
inverse iterations, the mixture evaluation, the four state-point solvers and the
whole-record unit conversions.

Every iterated quantity (the enhancement factor, the molar volumes, the dew point, the wet
bulb, the relative humidity from the wet bulb, the dew point or the humidity ratio) is solved
to the rounding of the double by plain means (successive substitution, bracketing root
search), so the tables hold the roots of the equations themselves and the engine, whatever
its faster methods, must agree with them to its accuracy goal.

Python floats are IEEE doubles and math.exp/log/pow/sqrt call the platform libm, so with
the same operation order the results agree with the C++ engine to a few units in the last
place. Sums are written left to right as the formulas read, powers of T are formed by
repeated multiplication (T2 = T*T, T3 = T2*T, ...). An engine that evaluates a polynomial
by Horner's rule differs in the last bits only.

Usage:
  hw_reference.py --generate STATES.csv [--functions FUNCTIONS.csv]
  hw_reference.py --time          time the (Tdb, Twb, P) solver per state
  hw_reference.py STATE           e.g.  hw_reference.py TdbRHP 293.15 50 0.101325
"""

import argparse
import csv
import math
import random
import sys
import time

NOT_COMPUTED = -1000000.0
INF = float("inf")
NAN = float("nan")

SYMBOLS = [
    "Tdb", "Twb", "Tdp", "P", "Ps", "Pwb", "Pdp", "Xw", "Xa", "Ww", "Wa", "W", "Ws", "DS", "RH",
    "Va", "Vi", "Vw", "Vv", "Vm", "Da", "Di", "Dw", "Dv", "Dm", "Ha", "Hi", "Hw", "Hv", "Hm",
    "Sa", "Si", "Sw", "Sv", "Sm",
]
IDX = {s: i for i, s in enumerate(SYMBOLS)}  # 0-based


# ---------------------------------------------------------------------------------------------
# IEEE/C semantics for the few library calls whose Python versions raise instead.
def _exp(x):
    try:
        return math.exp(x)
    except OverflowError:
        return INF


def _log(x):
    if x > 0.0:
        return math.log(x)
    if x == 0.0:
        return -INF
    return NAN


def _sqrt(x):
    if x >= 0.0:
        return math.sqrt(x)
    return NAN


def _pow(a, b):
    try:
        return math.pow(a, b)
    except ValueError:
        return NAN
    except OverflowError:
        return INF


def _div(a, b):
    if b != 0.0:
        return a / b
    if a != a or a == 0.0:
        return NAN
    return math.copysign(INF, a) * math.copysign(1.0, b)


def _finite(x):
    return not (math.isinf(x) or math.isnan(x))


# ---------------------------------------------------------------------------------------------
# Range predicates (NaN fails every one).
def IsTemperatureInRange(t):
    return t >= 173.15 and t <= 473.15


def IsPressureInRange(p):
    return p >= 0.000001 and p <= 5.0


def IsPercentInRange(v):
    return v >= 0.0 and v <= 100.0


def IsFractionInRange(v):
    return v >= 0.0 and v <= 1.0


# ---------------------------------------------------------------------------------------------
# Saturation pressure over ice and liquid water (ASHRAE Fundamentals, Psychrometrics eq. 5, 6).
C1, C2, C3, C4, C5, C6, C7 = (-5.6745359e3, 6.3925247, -9.677843e-3, 6.2215701e-7, 2.0747825e-9,
                              -9.484024e-13, 4.1635019)
C8, C9, C10, C11, C12, C13 = (-5.8002206e3, 1.3914993, -4.8640239e-2, 4.1764768e-5, -1.4452093e-8,
                              6.5459673)


def InIceRange(t):
    return t >= 173.15 and t <= 273.16


def InWaterRange(t):
    return t >= 273.15 and t <= 473.15


def _ice_ps(t):
    t2 = t * t
    t3 = t2 * t
    t4 = t3 * t
    return _exp(C1 / t + C2 + C3 * t + C4 * t2 + C5 * t3 + C6 * t4 + C7 * _log(t))


def _water_ps(t):
    t2 = t * t
    t3 = t2 * t
    return _exp(C8 / t + C9 + C10 * t + C11 * t2 + C12 * t3 + C13 * _log(t))


def IceSaturationPressure(t):
    if not InIceRange(t):
        return NOT_COMPUTED
    return _ice_ps(t)


def WaterSaturationPressure(t):
    if not InWaterRange(t):
        return NOT_COMPUTED
    return _water_ps(t)


def WaterSaturationSlope(t):
    t2 = t * t
    return _water_ps(t) * (-C8 / t2 + C10 + 2.0 * C11 * t + 3.0 * C12 * t2 + C13 / t)


# ---------------------------------------------------------------------------------------------
# Virial coefficients (cm³/mol, cm⁶/mol²) and exact derivatives; T in K.
R = 8314410.0           # Pa·cm³/(mol·K)
R_J = 8314410.0 * 1e-6  # J/(mol·K)

A_BAA = (34.9568, -6687.72, -2101410.0, 92474600.0)
A_CAAA = (1259.75, -190905.0, 63246700.0)
A_BAW = (32.366097, -14113.8, -1244535.0, 0.0, -2348789000.0)
A_CAAW = (482.737, 105678.0, -65639400.0, 29444200000.0, -3193170000000.0)
A_CAWW = (-10.728876, 3478.02, -383383.0, 33406000.0)


def _tpowers(t, n):
    """[1, T, T², ...] up to T^n by repeated multiplication."""
    p = [1.0, t]
    for _ in range(2, n + 1):
        p.append(p[-1] * t)
    return p


def _inv_series(a, t):
    """Σ a_i / T^i, left to right."""
    tp = _tpowers(t, len(a))
    s = a[0]
    for i in range(1, len(a)):
        s = s + a[i] / tp[i]
    return s


def _inv_series_dt(a, t):
    """Σ −i·a_i / T^(i+1), left to right from i = 1."""
    tp = _tpowers(t, len(a) + 1)
    s = -1.0 * a[1] / tp[2]
    for i in range(2, len(a)):
        s = s + (-i) * a[i] / tp[i + 1]
    return s


def _poly(c, t):
    """Σ c_i·T^i, left to right."""
    tp = _tpowers(t, len(c) - 1)
    s = c[0]
    for i in range(1, len(c)):
        s = s + c[i] * tp[i]
    return s


def Baa(t):
    return _inv_series(A_BAA, t)


def Caaa(t):
    return _inv_series(A_CAAA, t)


def Baw(t):
    return _inv_series(A_BAW, t)


def Caaw(t):
    return _inv_series(A_CAAW, t)


def Caww(t):
    return -1e6 * _exp(_inv_series(A_CAWW, t))


def BaaDT(t):
    return _inv_series_dt(A_BAA, t)


def CaaaDT(t):
    return _inv_series_dt(A_CAAA, t)


def BawDT(t):
    return _inv_series_dt(A_BAW, t)


def CaawDT(t):
    return _inv_series_dt(A_CAAW, t)


def CawwDT(t):
    return Caww(t) * _inv_series_dt(A_CAWW, t)


def BPrime(t):
    return 7e-9 - 1.47184e-9 * _exp(1734.29 / t)


def CPrime(t):
    return 1.04e-15 - 3.35297e-18 * _exp(3645.09 / t)


def BPrimeDT(t):
    return 2.5525973936e-6 * _exp(1734.29 / t) / (t * t)


def CPrimeDT(t):
    return 1.22218774173e-14 * _exp(3645.09 / t) / (t * t)


def Bww(t):
    return R * t * BPrime(t)


def Cwww(t):
    rt = R * t
    bp = BPrime(t)
    return rt * rt * (CPrime(t) + bp * bp)


def BwwDT(t):
    return R * BPrime(t) + R * t * BPrimeDT(t)


def CwwwDT(t):
    rt = R * t
    bp = BPrime(t)
    return 2.0 * R * R * t * (CPrime(t) + bp * bp) + rt * rt * (CPrimeDT(t) + 2.0 * bp * BPrimeDT(t))


# ---------------------------------------------------------------------------------------------
# Condensed phase, Henry's law.
A_WVOL = (-2403.360201, -1.40758895, 0.1068287657, -0.0002914492351, 3.73497936e-7, -2.1203787e-10)


def _water_specific_volume(t):
    den = _poly(A_WVOL, t)
    if den == 0.0:
        return 0.0
    return (-3.424442728 + 0.01619785 * t) / den


def WaterMolarVolume(t):
    den = _poly(A_WVOL, t)
    if den == 0.0:
        return 0.0
    return 18015.28 * (-3.424442728 + 0.01619785 * t) / den


def IceMolarVolume(t):
    return 18015.28 * (0.001070003 - 2.49936e-8 * t + 3.71611e-10 * (t * t))


def WaterCompressibility(t):
    c = t - 273.15
    if c >= 0.0 and c <= 100.0:
        num = _poly((50.88496, 0.6163813, 0.001459187, 2.008438e-5, -5.847727e-8, 4.10411e-10), c)
        return num / (1.0 + 0.01967348 * c) * 1e-11
    if c > 100.0 and c <= 200.0:
        num = _poly((50.884917, 0.62590623, 0.0013848668, 2.1603427e-5, -7.2087667e-8, 4.6545054e-10), c)
        return num / (1.0 + 0.019859983 * c) * 1e-11
    return 0.0


def IceCompressibility(t):
    return (8.875 + 0.0165 * t) * 1e-11


def HenryO2(t):
    tau = 1000.0 / t
    a = -0.0512 * tau - 0.1076
    q = a * a + 0.0023772 * (0.8447 * tau - 0.147 * (tau * tau) - 1.0)
    return _pow(10.0, -0.00029715 * abs(_sqrt(q) - a))


def HenryN2(t):
    tau = 1000.0 / t
    a = -0.019 * tau - 0.03741
    q = a * a + 0.4084 * (0.851 * tau - 0.1482 * (tau * tau) - 1.0)
    return _pow(10.0, -0.05105 * abs(_sqrt(q) - a))


def HenryConstant(t):
    if t < 273.15:
        return 0.0
    return 9.86923266716013e-11 * (0.22 / HenryO2(t) + 0.78 / HenryN2(t))


ENHANCEMENT_MAX_PASSES = 2000


def EnhancementFactor(t, pmpa):
    """f by successive substitution to the rounding of the double; NOT_COMPUTED when x leaves
    0…1 or when it does not settle."""
    p = 1e6 * pmpa
    if t < 273.15:
        ps = _ice_ps(t)
        vc = IceMolarVolume(t)
        kap = IceCompressibility(t)
    else:
        ps = _water_ps(t)
        vc = WaterMolarVolume(t)
        kap = WaterCompressibility(t)
    k = HenryConstant(t)
    baa, baw, bww = Baa(t), Baw(t), Bww(t)
    caaa, caaw, caww, cwww = Caaa(t), Caaw(t), Caww(t), Cwww(t)
    rt = 8314410.0 * t
    rt2 = rt * rt
    p2 = p * p
    ps2 = ps * ps
    x = _div(p - ps, p)
    fprev = 1.0
    if x < 0.0:
        return NOT_COMPUTED
    for _ in range(ENHANCEMENT_MAX_PASSES):
        if x > 1.0:
            return NOT_COMPUTED
        x2 = x * x
        x3 = x2 * x
        x4 = x3 * x
        lnf = vc * ((1.0 + kap * ps) * (p - ps) - 0.5 * kap * (p2 - ps2)) / rt
        lnf = lnf + _log(1.0 - k * x * p)
        lnf = lnf + x2 * p * baa / rt
        lnf = lnf - 2.0 * x2 * p * baw / rt
        lnf = lnf - (p - ps - x2 * p) * bww / rt
        lnf = lnf + x3 * p2 * caaa / rt2
        lnf = lnf + 3.0 * x2 * (1.0 - 2.0 * x) * p2 * caaw / (2.0 * rt2)
        lnf = lnf - 3.0 * x2 * (1.0 - x) * p2 * caww / rt2
        lnf = lnf - ((1.0 + 2.0 * x) * ((1.0 - x) * (1.0 - x)) * p2 - ps2) * cwww / (2.0 * rt2)
        lnf = lnf - x2 * (1.0 - 3.0 * x) * (1.0 - x) * p2 * baa * bww / rt2
        lnf = lnf - 2.0 * x3 * (2.0 - 3.0 * x) * p2 * baa * baw / rt2
        lnf = lnf + 6.0 * x2 * ((1.0 - x) * (1.0 - x)) * p2 * bww * baw / rt2
        lnf = lnf - 3.0 * x4 * p2 * (baa * baa) / (2.0 * rt2)
        lnf = lnf - 2.0 * x2 * (1.0 - x) * (1.0 - 3.0 * x) * p2 * (baw * baw) / rt2
        om = 1.0 - x
        lnf = lnf - (ps2 - (1.0 + 3.0 * x) * (om * om * om) * p2) * (bww * bww) / (2.0 * rt2)
        f = _exp(lnf)
        # Substituted until f no longer changes beyond its last bit.
        if abs(f - fprev) <= 4.5e-16 * abs(f):
            return f
        x = _div(p - f * ps, p)
        fprev = f
        if x < 0.0:
            return NOT_COMPUTED
    return NOT_COMPUTED


# ---------------------------------------------------------------------------------------------
# Dry air.
MOLAR_MASS_FACTOR = 28.9645 * 1000.0
A_HA = (-7907.8691, 28.709015, 0.0026431805, -1.0405863e-5, 1.866041e-8, -9.7843331e-12)
A_SA = (-161.75159, 0.0052863609, -1.5608795e-5, 2.4880547e-8, -1.2230416e-11)


def VolumeResidual(t, p, b, c, v):
    rtp = 8314410.0 * t / p
    v2 = v * v
    f = rtp * (1.0 + b / v + c / v2) - v
    df = -rtp * (b / v2 + 2.0 * c / (v2 * v)) - 1.0
    return f, df


def SolveVirialVolume(t, p, b, c, vstart, tol):
    xl = 0.7 * vstart
    xh = 1.3 * vstart
    r = vstart
    dx = dxold = abs(xl - xh)
    f, df = VolumeResidual(t, p, b, c, r)
    for _ in range(100):
        if ((r - xh) * df - f) * ((r - xl) * df - f) >= 0.0 or abs(2.0 * f) > abs(dxold * df):
            dxold = dx
            dx = (xl - xh) / 2.0
            r = xh + dx
        else:
            dxold = dx
            dx = _div(f, df)
            r = r - dx
        f, df = VolumeResidual(t, p, b, c, r)
        if abs(f) < tol:
            # Newton's steps on until the volume no longer changes beyond its last bits.
            for _ in range(8):
                step = _div(f, df)
                if not _finite(step) or abs(step) <= 2.3e-16 * abs(r):
                    break
                r = r - step
                f, df = VolumeResidual(t, p, b, c, r)
            return r
        if f < 0.0:
            xh = r
        else:
            xl = r
    return r


def _dry_p_ok(pmpa):
    return pmpa >= 0.0 and pmpa <= 5.0


def DryAirVolume(t, pmpa):
    if not IsTemperatureInRange(t) or not _dry_p_ok(pmpa):
        return NOT_COMPUTED
    p = 1e6 * pmpa
    vstart = 287.053 * t / p * MOLAR_MASS_FACTOR
    v = SolveVirialVolume(t, p, Baa(t), Caaa(t), vstart, 0.001)
    return v / MOLAR_MASS_FACTOR


def DryAirEnthalpy(t, v):
    if not IsTemperatureInRange(t) or v == NOT_COMPUTED:
        return NOT_COMPUTED
    vm = v * MOLAR_MASS_FACTOR
    rt = 8314410.0 * t
    h = _poly(A_HA, t) + 1e-6 * rt * ((Baa(t) - t * BaaDT(t)) / vm + (Caaa(t) - 0.5 * t * CaaaDT(t)) / (vm * vm))
    return h * 1000.0 / MOLAR_MASS_FACTOR


def DryAirEntropy(t, pmpa, v):
    if not IsTemperatureInRange(t) or not _dry_p_ok(pmpa) or v == NOT_COMPUTED:
        return NOT_COMPUTED
    p = 1e6 * pmpa
    vm = v * MOLAR_MASS_FACTOR
    rt = 8314410.0 * t
    s0 = _poly(A_SA, t) + 28.709015 * _log(t)
    s = (s0 - R_J * _log(p * 9.869232667160129e-06) + R_J * _log(p * vm / rt)
         - R_J * ((Baa(t) + t * BaaDT(t)) / vm + (Caaa(t) + t * CaaaDT(t)) / (2.0 * (vm * vm))))
    return s * 1000.0 / MOLAR_MASS_FACTOR


# ---------------------------------------------------------------------------------------------
# Saturated ice, liquid water and vapour. T in K; m³/kg, kJ/kg, kJ/(kg·K).
R_W = 0.46152


def IceVolume(t):
    if not InIceRange(t):
        return NOT_COMPUTED
    return 0.001070003 - 2.49936e-8 * t + 3.71611e-10 * (t * t)


def IceEnthalpy(t):
    if not InIceRange(t):
        return NOT_COMPUTED
    t2 = t * t
    t3 = t2 * t
    return -647.595 + 0.274292 * t + 0.002910583 * t2 + 1.083437e-6 * t3 + 1.07e-6 * IceSaturationPressure(t)


def IceEntropy(t):
    if not InIceRange(t):
        return NOT_COMPUTED
    pi = IceSaturationPressure(t)
    return (-4.470727 + 0.00582109 * t + 1.625155e-6 * (t * t) + 0.274292 * _log(t)
            + 0.001 * (101325.0 - pi) * (7.43288e-10 * t - 2.49936e-8))


def WaterVolume(t):
    if not InWaterRange(t):
        return NOT_COMPUTED
    return _water_specific_volume(t)


def WaterAlpha(t):
    if t >= 273.15 and t <= 373.125:
        return (_poly((-1141.138, 4.1930463, -8.134865e-5, 1.451133e-7, -1.00523e-10), t)
                - 0.563473 * _pow(10.0, -0.036 * (t - 273.15)))
    d = (-1141.837121, 4.194325677, -6.908894163e-5, 1.05555302e-7, -7.111382234e-11)
    if t > 373.125 and t <= 403.128:
        return _poly(d, t)
    if t > 403.128 and t <= 473.15:
        return _poly(d, t) - 6.059e-7 * _pow(t - 403.128, 3.1)
    return 0.0


def WaterEnthalpy(t):
    if not InWaterRange(t):
        return NOT_COMPUTED
    return WaterAlpha(t) - 0.01214 + 0.001 * t * WaterVolume(t) * WaterSaturationSlope(t)


def WaterEntropy(t):
    if not InWaterRange(t):
        return NOT_COMPUTED
    u = 0.001 * WaterVolume(t) * WaterSaturationSlope(t)
    if t <= 373.125:
        return (_poly((-23.4707325, -0.0001177858, 1.501808e-7, -8.946646e-11), t) + 4.188095 * _log(t)
                - 0.001976361 * _exp(-0.0865209 * (t - 273.15)) + u)
    g = (-23.500869, -0.00013817789, 1.58333e-7, -9.481843e-11)
    if t <= 403.128:
        return _poly(g, t) + 4.1943257 * _log(t) + u
    d = t - 403.128
    return _poly(g, t) + 4.1943257 * _log(t) - 2.02367e-9 * (d * d * d) + u


def _vapor_ps(t):
    return IceSaturationPressure(t) if t <= 273.16 else WaterSaturationPressure(t)


def _vapor_ok(t):
    return InIceRange(t) or InWaterRange(t)


def VaporVolume(t):
    if not _vapor_ok(t):
        return NOT_COMPUTED
    ps = _vapor_ps(t)
    return 1000.0 * R_W * t * (1.0 + BPrime(t) * ps + CPrime(t) * (ps * ps)) / ps


def VaporEnthalpy(t):
    if not _vapor_ok(t):
        return NOT_COMPUTED
    ps = _vapor_ps(t)
    h = (1997.98, 1.8035706, 0.00036400463, -1.4677622e-6, 2.8726608e-9, -1.7508262e-12)
    return _poly(h, t) - R_W * (t * t) * (ps * BPrimeDT(t) + 0.5 * (ps * ps) * CPrimeDT(t))


def VaporEntropy(t):
    if not _vapor_ok(t):
        return NOT_COMPUTED
    ps = _vapor_ps(t)
    s = (1.92703, 0.0010959485, -3.892708e-6, 8.2520238e-9, -8.0622878e-12, 3.0897984e-15)
    return (_poly(s, t) + 1.7920705 * _log(t) - R_W * _log(ps) - R_W * ps * (BPrime(t) + t * BPrimeDT(t))
            - 0.5 * R_W * (ps * ps) * (CPrime(t) + t * CPrimeDT(t)))


# ---------------------------------------------------------------------------------------------
# Moist air. T in K, P in MPa, RH as a fraction.
A_HA_M = (6.3290874, 28.709015, 0.0026431805, -1.0405863e-5, 1.866041e-8, -9.7843331e-12)
A_HW_M = (-0.005008, 32.491829, 0.0065576345, -2.6442147e-5, 5.1751789e-8, -3.1541624e-11)
A_SA_M = (34.373874, 0.0052863609, -1.5608795e-5, 2.4880547e-8, -1.2230416e-11)
A_SW_M = (2.196603, 0.019743819, -7.0128225e-5, 1.4866252e-7, -1.4524437e-10, 5.5663583e-14)


def SaturationPressure(t):
    if t < 273.16:
        return IceSaturationPressure(t)
    return WaterSaturationPressure(t)


class MoistAir:
    """Mixture scratch state of the most recent SetSaturationFractions/MolarVolume."""

    def __init__(self):
        self.Bm = 0.0
        self.Cm = 0.0
        self.xa = 0.0
        self.xw = 0.0

    def SetSaturationFractions(self, t, pmpa):
        ps = SaturationPressure(t)
        f = EnhancementFactor(t, pmpa)
        p = 1e6 * pmpa
        self.xw = f * ps / p
        self.xa = (p - f * ps) / p
        return f

    def MolarVolume(self, t, rh, pmpa):
        f = self.SetSaturationFractions(t, pmpa)
        if f == NOT_COMPUTED or SaturationPressure(t) == NOT_COMPUTED:
            return NOT_COMPUTED
        self.xw = rh * self.xw
        self.xa = 1.0 - self.xw
        xa, xw = self.xa, self.xw
        self.Bm = xa * xa * Baa(t) + 2.0 * xa * xw * Baw(t) + xw * xw * Bww(t)
        self.Cm = (xa * xa * xa * Caaa(t) + 3.0 * xa * xa * xw * Caaw(t) + 3.0 * xa * xw * xw * Caww(t)
                   + xw * xw * xw * Cwww(t))
        p = 1e6 * pmpa
        vstart = 287.053 * t / p * 28.9645 * 1000.0
        return SolveVirialVolume(t, p, self.Bm, self.Cm, vstart, 1e-6)

    def BmDT(self, t):
        xa, xw = self.xa, self.xw
        return xa * xa * BaaDT(t) + 2.0 * xa * xw * BawDT(t) + xw * xw * BwwDT(t)

    def CmDT(self, t):
        xa, xw = self.xa, self.xw
        return (xa * xa * xa * CaaaDT(t) + 3.0 * xa * xa * xw * CaawDT(t) + 3.0 * xa * xw * xw * CawwDT(t)
                + xw * xw * xw * CwwwDT(t))

    def EnthalpyAtVolume(self, t, vm):
        if not self.xa > 0.0:  # no dry air left (NaN fails too)
            return NOT_COMPUTED
        xa, xw = self.xa, self.xw
        rt = 8314410.0 * t
        h = (xa * (_poly(A_HA_M, t) - 7914.1982) + xw * (_poly(A_HW_M, t) + 35994.17)
             + 1e-6 * rt * ((self.Bm - t * self.BmDT(t)) / vm + (self.Cm - 0.5 * t * self.CmDT(t)) / (vm * vm)))
        return h / (28.9645 * xa)

    def EntropyAtVolume(self, t, pmpa, vm):
        if not self.xa > 0.0:
            return NOT_COMPUTED
        xa, xw = self.xa, self.xw
        p = 1e6 * pmpa
        rt = 8314410.0 * t
        lnt = _log(t)
        sa0 = _poly(A_SA_M, t) + 28.709015 * lnt - 196.125465
        sw0 = _poly(A_SW_M, t) + 32.284652 * lnt - 63.31449
        s = xa * sa0 + xw * sw0 + R_J * (xa * _log(p * vm / (rt * xa)) - _log(p * 9.869232667160129e-06))
        if xw != 0.0:
            s = s + R_J * xw * _log(p * vm / (rt * xw))
        s = s - R_J * ((self.Bm + t * self.BmDT(t)) / vm + (self.Cm + t * self.CmDT(t)) / (2.0 * (vm * vm)))
        return s / (28.9645 * xa)

    def Volume(self, t, rh, pmpa):
        vm = self.MolarVolume(t, rh, pmpa)
        if vm == NOT_COMPUTED or not self.xa > 0.0:
            return NOT_COMPUTED
        return vm / (28.9645 * 1000.0 * self.xa)

    def Enthalpy(self, t, rh, pmpa):
        vm = self.MolarVolume(t, rh, pmpa)
        if vm == NOT_COMPUTED:
            return NOT_COMPUTED
        return self.EnthalpyAtVolume(t, vm)

    def Entropy(self, t, rh, pmpa):
        vm = self.MolarVolume(t, rh, pmpa)
        if vm == NOT_COMPUTED:
            return NOT_COMPUTED
        return self.EntropyAtVolume(t, pmpa, vm)

    @staticmethod
    def HumidityRatio(t, rh, pmpa):
        ps = SaturationPressure(t)
        f = EnhancementFactor(t, pmpa)
        if f == NOT_COMPUTED or ps == NOT_COMPUTED:
            return NOT_COMPUTED
        p = 1e6 * pmpa
        if abs(p - ps) < 0.001:
            ps = p
        x = rh * f * ps / p
        if not x < 1.0:
            return NOT_COMPUTED  # no dry air left (or NaN)
        return 0.62198 * x / (1.0 - x)

    # ---- inverse iterations -------------------------------------------------------------------
    # _Fail marks an iteration that ends because a formulation value was NOT_COMPUTED or not
    # finite, or because the root finder failed; it ends every enclosing iteration as well.
    # A NOT_COMPUTED that an iteration returns by its own steps (no dew point below RH 1e-6, a
    # failed bracket check, the RH scan passing 1) is an ordinary number to its caller.

    def _ws(self, t, pmpa):
        return _chk(self.HumidityRatio(t, 1.0, pmpa))

    def _w(self, t, rh, pmpa):
        return _chk(self.HumidityRatio(t, rh, pmpa))

    def _h(self, t, rh, pmpa):
        return _chk(self.Enthalpy(t, rh, pmpa))

    @staticmethod
    def _hc(t):
        return _chk(IceEnthalpy(t) if t < 273.15 else WaterEnthalpy(t))

    # Each iteration brackets its root as the scans of the calculator's definition do and then
    # solves it to the rounding of the double (RootToRounding), so that its result is the root
    # of the equation itself, not of a stopping rule.

    def _dew_point(self, tdb, rh, pmpa):
        if rh < 0.000001:
            return NOT_COMPUTED
        if rh == 1.0:
            return tdb
        t = self._w(tdb, rh, pmpa)

        def ws_or_inf(T):
            # Just below the boiling point saturated air holds no dry air at all (Ws cannot be
            # formed): more than any air at Tdb holds, and the dew point lies lower.
            try:
                return self._ws(T, pmpa)
            except _Fail:
                return INF

        T = tdb
        g = ws_or_inf(T)
        th, gh = T, g
        while g > t and T > 173.15:
            th, gh = T, g
            T = T - 5.0
            if T < 173.15:
                T = 173.15
            g = ws_or_inf(T)
        if t < g:
            return NOT_COMPUTED
        if g == t:
            return T
        # An upper end where Ws cannot be formed: bisect until one where it can.
        for _ in range(200):
            if _finite(gh):
                break
            mid = 0.5 * (T + th)
            if mid == T or mid == th:
                raise _Fail()
            gm = ws_or_inf(mid)
            if gm > t:
                th, gh = mid, gm
            else:
                T, g = mid, gm
        if not _finite(gh):
            raise _Fail()

        def F(x):
            return _chk(self._ws(x, pmpa) - t)

        return RootToRounding(F, T, th, g - t, gh - t)

    def _wet_bulb(self, tdb, rh, pmpa):
        """The highest T at or below Tdb where the adiabatic-saturation balance G meets the air's
        enthalpy: G rises with T over ice and over water but falls at 273.15 K, where the
        condensed phase turns to water, so a scan down from Tdb meets the water wet bulb first."""
        if rh == 1.0:
            return tdb
        w0 = self._w(tdb, rh, pmpa)
        t = self._h(tdb, rh, pmpa)

        def G(T):
            return _chk(self._h(T, 1.0, pmpa) - (self._ws(T, pmpa) - w0) * self._hc(T))

        def G_or_none(T):
            # Near the boiling point saturated air cannot be formed at T (the enhancement
            # factor gives out); the wet bulb lies lower, where it can.
            try:
                return G(T)
            except _Fail:
                return None

        T = tdb
        g = G_or_none(T)
        if g is not None and g <= t:
            return tdb  # at Tdb within rounding
        th, gh = T, g
        while g is None or g > t:
            if T <= 173.15:
                if g is None:
                    raise _Fail()
                return NOT_COMPUTED
            th, gh = T, g
            T = T - 10.0
            if T < 173.15:
                T = 173.15
            g = G_or_none(T)
        # An upper end where G cannot be formed: bisect until one where it can.
        for _ in range(200):
            if gh is not None:
                break
            mid = 0.5 * (T + th)
            if mid == T or mid == th:
                raise _Fail()
            gm = G_or_none(mid)
            if gm is None or gm > t:
                th, gh = mid, gm
            else:
                T, g = mid, gm
        if gh is None:
            raise _Fail()
        if T < 273.15 <= th:
            g0 = G(273.15)
            if g0 <= t:
                T, g = 273.15, g0

        def F(x):
            return G(x) - t

        return RootToRounding(F, T, th, g - t, gh - t)

    def _rh_from_wet_bulb(self, tdb, twb, pmpa):
        """RH from the balance of adiabatic saturation at Twb, which rises with RH:
        H(Tdb, RH) + (Ws(Twb) - W(Tdb, RH))·hc(Twb) = H(Twb, 1)."""
        if tdb - twb <= 2.220446049250313e-13:
            return 1.0
        if tdb <= twb:
            return NOT_COMPUTED
        hwb = self._h(twb, 1.0, pmpa)
        wswb = self._ws(twb, pmpa)
        hc = self._hc(twb)

        def F(r):
            return _chk(self._h(tdb, r, pmpa) + (wswb - self._w(tdb, r, pmpa)) * hc - hwb)

        f0 = F(0.0)
        hi, f1 = _top_of_rh(F)
        if f0 > 0.0:
            return NOT_COMPUTED
        if f1 < 0.0:
            # Saturated air at Tdb is already past the balance: Twb lies below 0 degC on the
            # step of the wet bulb where the condensed phase turns to water, and no state has
            # it as its own wet bulb.
            return NOT_COMPUTED
        return RootToRounding(F, 0.0, hi, f0, f1)

    def _rh_from_dew_point(self, tdb, tdp, pmpa):
        """RH at which the air holds the water of saturated air at Tdp: W(Tdb, RH) = Ws(Tdp)."""
        # Air at its dew point is saturated: the same margin, tested first, as for the wet bulb.
        if tdb - tdp <= 2.220446049250313e-13:
            return 1.0
        if tdb < tdp:
            return NOT_COMPUTED
        wdp = self._ws(tdp, pmpa)

        def F(r):
            return _chk(self._w(tdb, r, pmpa) - wdp)

        f0 = F(0.0)
        hi, f1 = _top_of_rh(F)
        if f0 > 0.0:
            return NOT_COMPUTED
        if f1 < 0.0:
            # Saturated air at Tdp holds more water than at Tdb: Tdp lies on the step of Ws at
            # 273.15 K (ice below, water above), which the dew point of RH below 1 jumps over.
            return 1.0
        return RootToRounding(F, 0.0, hi, f0, f1)

    def _rh_from_humidity_ratio(self, tdb, w, pmpa):
        if tdb <= 173.15 or tdb >= 473.15:
            return NOT_COMPUTED
        ws0 = self._ws(tdb, pmpa)
        if (ws0 < w or w < 0.0) and abs(w - ws0) >= 0.001:
            return NOT_COMPUTED
        if w == 0.0:
            return 0.0  # bone-dry air
        # A W a little above saturation, or a little below zero, has its root beyond 0…1; the
        # bracket follows it there (the solver refuses such an RH).
        lo, hi = 0.0, 1.0
        step = 0.1
        while w < self._w(tdb, lo, pmpa):
            lo = lo - step
            step = 2.0 * step
        step = 0.1
        while self._w(tdb, hi, pmpa) < w:
            hi = hi + step
            step = 2.0 * step

        def F(r):
            return _chk(self._w(tdb, r, pmpa) - w)

        rh = RootToRounding(F, lo, hi, F(lo), F(hi))
        # The humidity ratio of saturated air itself gives back RH 1 within rounding.
        return 1.0 if 1.0 < rh <= 1.0 + 1e-12 else rh

    def DewPointFromRH(self, tdb, rh, pmpa):
        return _public(self._dew_point, tdb, rh, pmpa)

    def WetBulbFromRH(self, tdb, rh, pmpa):
        return _public(self._wet_bulb, tdb, rh, pmpa)

    def RHFromWetBulb(self, tdb, twb, pmpa):
        return _public(self._rh_from_wet_bulb, tdb, twb, pmpa)

    def RHFromDewPoint(self, tdb, tdp, pmpa):
        return _public(self._rh_from_dew_point, tdb, tdp, pmpa)

    def RHFromHumidityRatio(self, tdb, w, pmpa):
        return _public(self._rh_from_humidity_ratio, tdb, w, pmpa)


class _Fail(Exception):
    pass


def _top_of_rh(F):
    """(r, F(r)) for the top of an RH bracket: r = 1, or, just below the boiling point, where
    air of RH 1 would hold no dry air (W cannot be formed), the highest r found by bisection at
    which F can be formed and is not negative (F grows without bound towards that limit)."""
    try:
        return 1.0, F(1.0)
    except _Fail:
        pass
    good, bad = 0.0, 1.0
    for _ in range(200):
        mid = 0.5 * (good + bad)
        if mid == good or mid == bad:
            break
        try:
            fm = F(mid)
        except _Fail:
            bad = mid
            continue
        if fm >= 0.0:
            return mid, fm
        good = mid
    raise _Fail()


def _chk(v):
    if v == NOT_COMPUTED or not _finite(v):
        raise _Fail()
    return v


def _public(fn, *args):
    try:
        v = fn(*args)
    except _Fail:
        return NOT_COMPUTED
    if not _finite(v):
        return NOT_COMPUTED
    return v


def RootToRounding(F, xl, xh, fl, fh):
    """Root of F in [xl, xh] (fl = F(xl), fh = F(xh) of opposite signs, or one of them 0), to the
    rounding of the double: Ridders' steps, each followed by keeping the narrowest pair of the
    points evaluated that still brackets the sign change, until the bracket is a few units in the
    last place wide. Where F steps over zero instead of crossing it, that is the step."""
    if fl == 0.0:
        return xl
    if fh == 0.0:
        return xh
    if (fl > 0.0) == (fh > 0.0):
        raise _Fail()
    for _ in range(200):
        if abs(xh - xl) <= 4.5e-16 * max(abs(xl), abs(xh)) or abs(xh - xl) < 1e-300:
            break
        xm = (xl + xh) * 0.5
        fm = F(xm)
        if fm == 0.0:
            return xm
        s = _sqrt(fm * fm - fl * fh)
        sigma = 1.0 if fl >= fh else -1.0
        x = xm + (xm - xl) * (sigma * fm / s)
        if not (min(xl, xh) < x < max(xl, xh)) or x == xm:
            pts = [(xl, fl), (xm, fm), (xh, fh)]
        else:
            fx = F(x)
            if fx == 0.0:
                return x
            pts = [(xl, fl), (xm, fm), (x, fx), (xh, fh)]
        pts.sort()
        best = None
        for (a, fa), (b, fb) in zip(pts, pts[1:]):
            if (fa > 0.0) != (fb > 0.0) and (best is None or b - a < best[2] - best[0]):
                best = (a, fa, b, fb)
        xl, fl, xh, fh = best
    return xl if abs(fl) <= abs(fh) else xh


# ---------------------------------------------------------------------------------------------
# Calculator: mixture evaluation, solvers, conversions.
KIND = (["T"] * 3 + ["P"] * 4 + ["-"] * 8 + ["V"] * 5 + ["D"] * 5 + ["H"] * 5 + ["S"] * 5)
TO_ENGLISH = {"P": 145.03683935719673, "V": 16.018453258153393, "D": 0.06242976651267324,
              "H": 0.42992261392949266, "S": 0.23884589662749595}
TO_SI = {"P": 0.0068948, "V": 0.062428, "D": 16.018, "H": 2.326, "S": 4.1868}


def ConvertSIToEnglish(r):
    for i, k in enumerate(KIND):
        v = r[i]
        if v == NOT_COMPUTED or k == "-":
            continue
        r[i] = v * 1.8 - 459.67 if k == "T" else v * TO_ENGLISH[k]
    return r


def ConvertEnglishToSI(r):
    for i, k in enumerate(KIND):
        v = r[i]
        if v == NOT_COMPUTED or k == "-":
            continue
        r[i] = (v + 459.67) * 0.5555555555555556 if k == "T" else v * TO_SI[k]
    return r


HUMIDITY_DEPENDENT = ["Xw", "Xa", "Ww", "Wa", "W", "Ws", "DS", "Vm", "Dm", "Hm", "Sm"]


class Calculator:
    def __init__(self):
        self.ma = MoistAir()

    def IsPointInRange(self, tdb, pmpa):
        p = pmpa * 1000000.0
        ps = SaturationPressure(tdb)
        q = (p - ps) / p
        return q >= 0.0 and q <= 1.0

    def EvaluateMixture(self, r, bad):
        g = lambda s: r[IDX[s]]

        def put(s, v):
            r[IDX[s]] = v

        tdb, p, rh = g("Tdb"), g("P"), g("RH")
        for ts, ps in (("Tdb", "Ps"), ("Twb", "Pwb"), ("Tdp", "Pdp")):
            t = g(ts)
            put(ps, NOT_COMPUTED if t == NOT_COMPUTED else SaturationPressure(t) * 0.000001)
        # A state without a determinable enhancement factor, or with no dry air, is a bad point
        # for every humidity-dependent property.
        f = NOT_COMPUTED if bad else EnhancementFactor(tdb, p)
        if not bad and f == NOT_COMPUTED:
            bad = True
        if not bad:
            psv = g("Ps")
            xw = rh * psv * f / p
            if not xw < 1.0:
                bad = True
        if not bad:
            put("Xw", xw)
            put("Xa", 1.0 - xw)
            if xw != 1.0:
                put("W", 0.62198 * xw / (1.0 - xw))
            xws = f * psv / p
            if xws != 1.0:
                put("Ws", 0.62198 * xws / (1.0 - xws))
            if g("Ws") != 0.0:
                put("DS", g("W") / g("Ws"))
            put("Ww", g("W") / (1.0 + g("W")))
            put("Wa", 1.0 / (1.0 + g("W")))
        cold = tdb < 273.15
        # volumes
        put("Va", DryAirVolume(tdb, p))
        if cold:
            put("Vi", IceVolume(tdb))
        else:
            put("Vw", WaterVolume(tdb))
        put("Vv", VaporVolume(tdb))
        vm = hm = sm = NOT_COMPUTED
        if not bad:
            vm = self.ma.Volume(tdb, rh, p)
            hm = self.ma.Enthalpy(tdb, rh, p)
            sm = self.ma.Entropy(tdb, rh, p)
            if vm == NOT_COMPUTED or hm == NOT_COMPUTED or sm == NOT_COMPUTED:
                bad = True
                vm = hm = sm = NOT_COMPUTED
        put("Vm", vm)
        # densities
        for vs, ds in (("Va", "Da"), ("Vi", "Di"), ("Vw", "Dw"), ("Vv", "Dv")):
            if g(vs) != 0.0:
                put(ds, 1.0 / g(vs))
        if g("Vm") != 0.0:
            put("Dm", NOT_COMPUTED if bad else 1.0 / g("Vm"))
        # enthalpies
        put("Ha", DryAirEnthalpy(tdb, g("Va")))
        if cold:
            put("Hi", IceEnthalpy(tdb))
        else:
            put("Hw", WaterEnthalpy(tdb))
        put("Hv", VaporEnthalpy(tdb))
        put("Hm", hm)
        # entropies
        put("Sa", DryAirEntropy(tdb, p, g("Va")))
        if cold:
            put("Si", IceEntropy(tdb))
        else:
            put("Sw", WaterEntropy(tdb))
        put("Sv", VaporEntropy(tdb))
        put("Sm", sm)
        if bad:
            for s in HUMIDITY_DEPENDENT:
                put(s, NOT_COMPUTED)
        return True

    def _frame(self, name, a, b, p, english):
        """Returns (ok, code, record) after conversion and validation; record is SI."""
        r = [0.0] * 35
        code = 0
        if english:
            a = (a + 459.67) * 0.5555555555555556
            if name in ("TdbTwbP", "TdbTdpP"):
                b = (b + 459.67) * 0.5555555555555556
            p = p * 0.0068948
        if not IsTemperatureInRange(a):
            return False, 1, r, a, b, p, False
        if name in ("TdbTwbP", "TdbTdpP"):
            ok2 = IsTemperatureInRange(b) and b <= a
        elif name == "TdbRHP":
            ok2 = IsPercentInRange(b)
        else:
            ok2 = IsFractionInRange(b)
        if not ok2:
            return False, 2, r, a, b, p, False
        if not IsPressureInRange(p):
            return False, 3, r, a, b, p, False
        bad = False
        if not self.IsPointInRange(a, p):
            code = 4
            bad = True
        return True, code, r, a, b, p, bad

    def _has_wet_bulb(self, tdb, twb, rh, p):
        """Whether twb is the wet bulb of the state (tdb, rh): not for a Twb below dry air's, nor
        for a Twb below 0 degC of a state that also balances over water at 0 degC or above."""
        ma = self.ma
        if rh == NOT_COMPUTED:
            dry = ma.WetBulbFromRH(tdb, 0.0, p)
            return not (dry != NOT_COMPUTED and twb < dry)
        if twb < 273.15 <= tdb:
            h0 = ma.Enthalpy(273.15, 1.0, p)
            ws0 = MoistAir.HumidityRatio(273.15, 1.0, p)
            w = MoistAir.HumidityRatio(tdb, rh, p)
            h = ma.Enthalpy(tdb, rh, p)
            if NOT_COMPUTED not in (h0, ws0, w, h) and h >= h0 - (ws0 - w) * WaterEnthalpy(273.15):
                return False
        return True

    def Solve(self, name, a, b, p, english=False):
        ok, code, r, tdb, x, p, bad = self._frame(name, a, b, p, english)
        if not ok:
            return False, code, r
        if not CanSaturate(tdb, p):
            ok, code, r = SolveAboveSaturation(name, tdb, x, p)
            if ok and english:
                ConvertSIToEnglish(r)
            return ok, code, r
        ma = self.ma
        put = lambda s, v: r.__setitem__(IDX[s], v)

        def check_t(s):
            if not IsTemperatureInRange(r[IDX[s]]):
                put(s, NOT_COMPUTED)

        def check_rh():
            nonlocal bad
            if not IsFractionInRange(r[IDX["RH"]]):
                put("RH", NOT_COMPUTED)
                bad = True
                return False
            return True

        put("Tdb", tdb)
        put("P", p)
        if name == "TdbRHP":
            rh = x * 0.01
            put("RH", rh)
            put("Twb", NOT_COMPUTED if bad else ma.WetBulbFromRH(tdb, rh, p))
            check_t("Twb")
            put("Tdp", NOT_COMPUTED if bad else ma.DewPointFromRH(tdb, rh, p))
            check_t("Tdp")
        elif name == "TdbTwbP":
            put("Twb", x)
            put("RH", NOT_COMPUTED if bad else ma.RHFromWetBulb(tdb, x, p))
            if not bad and not self._has_wet_bulb(tdb, x, r[IDX["RH"]], p):
                return False, 2, [0.0] * 35
            if not check_rh():
                put("Tdp", NOT_COMPUTED)
            else:
                put("Tdp", NOT_COMPUTED if bad else ma.DewPointFromRH(tdb, r[IDX["RH"]], p))
            check_t("Tdp")
        elif name == "TdbTdpP":
            put("Tdp", x)
            put("RH", NOT_COMPUTED if bad else ma.RHFromDewPoint(tdb, x, p))
            if not check_rh():
                put("Twb", NOT_COMPUTED)
            else:
                put("Twb", NOT_COMPUTED if bad else ma.WetBulbFromRH(tdb, r[IDX["RH"]], p))
            check_t("Twb")
        elif name == "TdbWP":
            if not bad:
                # More water than saturated air holds is no state; a rounding above is saturated.
                ws = MoistAir.HumidityRatio(tdb, 1.0, p)
                if ws != NOT_COMPUTED and _finite(ws):
                    if x > ws * (1.0 + 1e-9):
                        return False, 2, [0.0] * 35
                    x = min(x, ws)
            put("RH", NOT_COMPUTED if bad else ma.RHFromHumidityRatio(tdb, x, p))
            if not check_rh():
                put("Twb", NOT_COMPUTED)
            else:
                put("Twb", NOT_COMPUTED if bad else ma.WetBulbFromRH(tdb, r[IDX["RH"]], p))
            check_t("Twb")
            put("Tdp", NOT_COMPUTED if bad else ma.DewPointFromRH(tdb, r[IDX["RH"]], p))
            check_t("Tdp")
        else:
            raise ValueError(name)
        self.EvaluateMixture(r, bad)
        if english:
            ConvertSIToEnglish(r)
        return True, code, r


# ---------------------------------------------------------------------------------------------
# Moist air at a Tdb where it cannot be saturated at its pressure (at and above the boiling point,
# where the enhancement-factor equation has no solution). Written for this reference on its own
# terms, not after the engine: the state is fixed by its vapour mole fraction xw, the molar volume
# comes from successive substitution in the virial equation, and every unknown (the mole
# fraction, the wet bulb, the dew point, the highest saturable temperature) from plain bisection.
# RH is the vapour pressure over the saturation pressure at Tdb; Ws and DS do not apply.


def CanSaturate(t, pmpa):
    ps = SaturationPressure(t)
    return ps != NOT_COMPUTED and ps <= 1e6 * pmpa and EnhancementFactor(t, pmpa) != NOT_COMPUTED


def _bisect(F, lo, hi):
    """Root of F, increasing over [lo, hi] with F(lo) <= 0 <= F(hi), to the last bit."""
    for _ in range(400):
        mid = 0.5 * (lo + hi)
        if mid == lo or mid == hi:
            break
        if F(mid) <= 0.0:
            lo = mid
        else:
            hi = mid
    return lo


def _substitution_volume(t, p, b, c):
    """v (cm3/mol) with p v = R T (1 + B/v + C/v^2), by v <- RT/p (1 + B/v + C/v^2)."""
    rt = 8314410.0 * t
    v = rt / p
    for _ in range(500):
        vn = rt / p * (1.0 + b / v + c / (v * v))
        if abs(vn - v) <= 1e-15 * abs(v):
            return vn
        v = vn
    return v


def MixtureAtFraction(t, xw, pmpa):
    """(v m3/kg da, h kJ/kg da, s kJ/(kg da K)) of moist air of vapour mole fraction xw."""
    ma = MoistAir()
    xa = 1.0 - xw
    ma.xa, ma.xw = xa, xw
    ma.Bm = xa * xa * Baa(t) + 2.0 * xa * xw * Baw(t) + xw * xw * Bww(t)
    ma.Cm = (xa * xa * xa * Caaa(t) + 3.0 * xa * xa * xw * Caaw(t) + 3.0 * xa * xw * xw * Caww(t)
             + xw * xw * xw * Cwww(t))
    vm = _substitution_volume(t, 1e6 * pmpa, ma.Bm, ma.Cm)
    return vm / (28.9645 * 1000.0 * xa), ma.EnthalpyAtVolume(t, vm), ma.EntropyAtVolume(t, pmpa, vm)


def _saturated_evaluable(t, pmpa):
    ma = MoistAir()
    if not CanSaturate(t, pmpa) or MoistAir.HumidityRatio(t, 1.0, pmpa) == NOT_COMPUTED:
        return False
    return all(v != NOT_COMPUTED and _finite(v) for v in
               (ma.Volume(t, 1.0, pmpa), ma.Enthalpy(t, 1.0, pmpa), ma.Entropy(t, 1.0, pmpa)))


def HighestSaturableTemperature(pmpa):
    """The highest temperature at which saturated air can be evaluated at P, by bisection."""
    if _saturated_evaluable(473.15, pmpa):
        return 473.15
    lo, hi = 173.15, 473.15
    for _ in range(400):
        mid = 0.5 * (lo + hi)
        if mid == lo or mid == hi:
            break
        if _saturated_evaluable(mid, pmpa):
            lo = mid
        else:
            hi = mid
    return lo


def _saturated(t, pmpa):
    """(Ws, H(T, 1), hc) of saturated air at t."""
    ma = MoistAir()
    hc = IceEnthalpy(t) if t < 273.15 else WaterEnthalpy(t)
    return MoistAir.HumidityRatio(t, 1.0, pmpa), ma.Enthalpy(t, 1.0, pmpa), hc


def _dew_point_of(w, pmpa, top):
    if not w > 0.0 or MoistAir.HumidityRatio(173.15, 1.0, pmpa) > w or MoistAir.HumidityRatio(top, 1.0, pmpa) < w:
        return NOT_COMPUTED
    return _bisect(lambda t: MoistAir.HumidityRatio(t, 1.0, pmpa) - w, 173.15, top)


def _wet_bulb_of(w, h, pmpa, top):
    def G(t):
        ws, hs, hc = _saturated(t, pmpa)
        return hs - (ws - w) * hc - h
    if G(173.15) > 0.0 or G(top) < 0.0:
        return NOT_COMPUTED
    return _bisect(G, 173.15, top)


def SolveAboveSaturation(name, tdb, x, pmpa):
    """(ok, code, SI record) of a Tdb solver at a Tdb where air cannot be saturated at P."""
    r = [0.0] * 35
    put = lambda s, v: r.__setitem__(IDX[s], v)
    p = 1e6 * pmpa
    ps = SaturationPressure(tdb)
    top = HighestSaturableTemperature(pmpa)
    xmax = min(1.0 - 1e-12, ps / p)
    xw = NAN

    def cannot_exist():
        put("Tdb", tdb)
        put("P", pmpa)
        put("RH", x * 0.01 if name == "TdbRHP" else NOT_COMPUTED)
        put("Twb", x if name == "TdbTwbP" else NOT_COMPUTED)
        put("Tdp", x if name == "TdbTdpP" else NOT_COMPUTED)
        Calculator().EvaluateMixture(r, True)
        return True, 4, r

    twb = tdp = NOT_COMPUTED
    if name == "TdbRHP":
        xw = x * 0.01 * ps / p
        if not xw < 1.0:
            return cannot_exist()
    elif name == "TdbWP":
        xw = x / (0.62198 + x)
        if not xw <= ps / p:
            return cannot_exist()
    elif name == "TdbTdpP":
        w = MoistAir.HumidityRatio(x, 1.0, pmpa) if x <= top else NOT_COMPUTED
        if w == NOT_COMPUTED:
            return cannot_exist()
        xw = w / (0.62198 + w)
        if not xw <= ps / p:
            return cannot_exist()
        tdp = x
    else:  # TdbTwbP
        if not x <= top:
            return cannot_exist()
        ws, hs, hc = _saturated(x, pmpa)

        def F(xv):
            return MixtureAtFraction(tdb, xv, pmpa)[1] - (hs - (ws - 0.62198 * xv / (1.0 - xv)) * hc)
        if F(0.0) > 0.0 or F(xmax) < 0.0:
            return False, 2, r
        xw = _bisect(F, 0.0, xmax)
        twb = x
    v, h, s_ = MixtureAtFraction(tdb, xw, pmpa)
    w = 0.62198 * xw / (1.0 - xw)
    put("Tdb", tdb)
    put("P", pmpa)
    put("Ps", ps * 1e-6)
    put("Xw", xw)
    put("Xa", 1.0 - xw)
    put("W", w)
    put("Ww", w / (1.0 + w))
    put("Wa", 1.0 / (1.0 + w))
    put("Ws", NOT_COMPUTED)
    put("DS", NOT_COMPUTED)
    put("RH", min(1.0, xw * p / ps))
    put("Twb", twb if twb != NOT_COMPUTED else _wet_bulb_of(w, h, pmpa, top))
    put("Tdp", tdp if tdp != NOT_COMPUTED else _dew_point_of(w, pmpa, top))
    for ts, pss in (("Twb", "Pwb"), ("Tdp", "Pdp")):
        t = r[IDX[ts]]
        put(pss, NOT_COMPUTED if t == NOT_COMPUTED else SaturationPressure(t) * 1e-6)
    cold = tdb < 273.15
    put("Va", DryAirVolume(tdb, pmpa))
    put("Vw" if not cold else "Vi", WaterVolume(tdb) if not cold else IceVolume(tdb))
    put("Vv", VaporVolume(tdb))
    put("Vm", v)
    for vs, ds in (("Va", "Da"), ("Vi", "Di"), ("Vw", "Dw"), ("Vv", "Dv"), ("Vm", "Dm")):
        if r[IDX[vs]] != 0.0:
            put(ds, 1.0 / r[IDX[vs]])
    put("Ha", DryAirEnthalpy(tdb, r[IDX["Va"]]))
    put("Hw" if not cold else "Hi", WaterEnthalpy(tdb) if not cold else IceEnthalpy(tdb))
    put("Hv", VaporEnthalpy(tdb))
    put("Hm", h)
    put("Sa", DryAirEntropy(tdb, pmpa, r[IDX["Va"]]))
    put("Sw" if not cold else "Si", WaterEntropy(tdb) if not cold else IceEntropy(tdb))
    put("Sv", VaporEntropy(tdb))
    put("Sm", s_)
    return True, 0, r


def IdealGasAboveSaturation(tdb, w, pmpa):
    """(v, h) of the ideal-gas mixture: v = R_a T (1 + W/0.62198) / P, and h from the ideal-gas
    enthalpies of the formulation (the limit that the real mixture approaches as P falls)."""
    xw = w / (0.62198 + w)
    xa = 1.0 - xw
    v = 8.31441 * tdb / (1e6 * pmpa) * 1000.0 / 28.9645 / xa
    h = (xa * (_poly(A_HA_M, tdb) - 7914.1982) + xw * (_poly(A_HW_M, tdb) + 35994.17)) / (28.9645 * xa)
    return v, h


SOLVERS = ("TdbRHP", "TdbTwbP", "TdbTdpP", "TdbWP")


# ---------------------------------------------------------------------------------------------
# Formulation-level functions by name, as the engine exposes them.
_MA = MoistAir()


def _dry_enthalpy_at(t, p):
    return DryAirEnthalpy(t, DryAirVolume(t, p))


def _dry_entropy_at(t, p):
    return DryAirEntropy(t, p, DryAirVolume(t, p))


FUNCS_T = {
    "IceSaturationPressure": IceSaturationPressure, "WaterSaturationPressure": WaterSaturationPressure,
    "WaterSaturationSlope": WaterSaturationSlope, "SaturationPressure": SaturationPressure,
    "InIceRange": lambda t: 1.0 if InIceRange(t) else 0.0,
    "InWaterRange": lambda t: 1.0 if InWaterRange(t) else 0.0,
    "Baa": Baa, "Caaa": Caaa, "Baw": Baw, "Caaw": Caaw, "Caww": Caww, "Bww": Bww, "Cwww": Cwww,
    "BaaDT": BaaDT, "CaaaDT": CaaaDT, "BawDT": BawDT, "CaawDT": CaawDT, "CawwDT": CawwDT,
    "BwwDT": BwwDT, "CwwwDT": CwwwDT, "BPrime": BPrime, "CPrime": CPrime, "BPrimeDT": BPrimeDT,
    "CPrimeDT": CPrimeDT, "WaterMolarVolume": WaterMolarVolume, "IceMolarVolume": IceMolarVolume,
    "WaterCompressibility": WaterCompressibility, "IceCompressibility": IceCompressibility,
    "HenryO2": HenryO2, "HenryN2": HenryN2, "HenryConstant": HenryConstant,
    "IceVolume": IceVolume, "IceEnthalpy": IceEnthalpy, "IceEntropy": IceEntropy,
    "WaterVolume": WaterVolume, "WaterAlpha": WaterAlpha, "WaterEnthalpy": WaterEnthalpy,
    "WaterEntropy": WaterEntropy, "VaporVolume": VaporVolume, "VaporEnthalpy": VaporEnthalpy,
    "VaporEntropy": VaporEntropy,
}
FUNCS_TP = {
    "EnhancementFactor": EnhancementFactor, "DryAirVolume": DryAirVolume,
    "DryAirEnthalpy": _dry_enthalpy_at, "DryAirEntropy": _dry_entropy_at,
    "IsPointInRange": lambda t, p: 1.0 if Calculator().IsPointInRange(t, p) else 0.0,
}
FUNCS_TXP = {
    "HumidityRatio": lambda t, rh, p: MoistAir.HumidityRatio(t, rh, p),
    "MolarVolume": lambda t, rh, p: MoistAir().MolarVolume(t, rh, p),
    "MoistAirVolume": lambda t, rh, p: MoistAir().Volume(t, rh, p),
    "MoistAirEnthalpy": lambda t, rh, p: MoistAir().Enthalpy(t, rh, p),
    "MoistAirEntropy": lambda t, rh, p: MoistAir().Entropy(t, rh, p),
    "DewPointFromRH": lambda t, rh, p: MoistAir().DewPointFromRH(t, rh, p),
    "WetBulbFromRH": lambda t, rh, p: MoistAir().WetBulbFromRH(t, rh, p),
    "RHFromWetBulb": lambda t, x, p: MoistAir().RHFromWetBulb(t, x, p),
    "RHFromDewPoint": lambda t, x, p: MoistAir().RHFromDewPoint(t, x, p),
    "RHFromHumidityRatio": lambda t, x, p: MoistAir().RHFromHumidityRatio(t, x, p),
}

T_GRID = [150.0, 173.1499, 173.15, 173.16, 180.0, 193.15, 200.0, 213.15, 223.15, 233.15, 250.0, 263.15,
          270.0, 273.149, 273.15, 273.155, 273.16, 273.1601, 275.0, 283.15, 293.15, 298.15, 303.15, 313.15,
          323.15, 333.15, 343.15, 353.15, 363.15, 373.1, 373.125, 373.13, 373.15, 373.2, 383.15, 393.15,
          403.128, 403.13, 413.15, 423.15, 443.15, 463.15, 473.15, 473.16, 500.0]
P_GRID = [0.000001, 0.00001, 0.0001, 0.001, 0.01, 0.101325, 0.5, 1.0, 2.0, 5.0]
RH_GRID = [0.0, 0.1, 0.5, 0.9, 1.0]


def boiling_temperature(pmpa):
    """Tdb at which SaturationPressure(Tdb) reaches P, by bisection (NaN when outside)."""
    p = pmpa * 1e6
    lo, hi = 273.16, 473.15
    if SaturationPressure(hi) < p:
        return NAN
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if mid == lo or mid == hi:
            break
        if SaturationPressure(mid) <= p:
            lo = mid
        else:
            hi = mid
    return lo


def function_rows():
    rows = []
    for t in T_GRID:
        for name, fn in FUNCS_T.items():
            if name == "WaterSaturationSlope" and not InWaterRange(t):
                continue  # only called after the liquid-water range test
            if name in ("HenryO2", "HenryN2") and t < 273.15:
                continue  # only used from 273.15 K (the N2 fit's root turns imaginary below ~245 K)
            rows.append((name, t, 0.0, 0.0, fn(t)))
    for t in T_GRID:
        for p in P_GRID:
            for name, fn in FUNCS_TP.items():
                rows.append((name, t, p, 0.0, fn(t, p)))
    ma_t = [t for t in T_GRID if 173.15 <= t <= 473.15]
    for t in ma_t:
        for p in P_GRID:
            if not Calculator().IsPointInRange(t, p):
                continue
            for rh in RH_GRID:
                for name in ("HumidityRatio", "MolarVolume", "MoistAirVolume", "MoistAirEnthalpy",
                             "MoistAirEntropy"):
                    rows.append((name, t, rh, p, FUNCS_TXP[name](t, rh, p)))
    # Iterations at a sparser set of states.
    it_t = [173.15, 193.15, 233.15, 263.15, 273.15, 273.16, 293.15, 313.15, 353.15, 393.15, 473.15]
    it_p = [0.000001, 0.001, 0.101325, 1.0, 5.0]
    for t in it_t:
        for p in it_p:
            if not Calculator().IsPointInRange(t, p):
                continue
            for rh in (0.0, 0.3, 0.7, 1.0):
                rows.append(("DewPointFromRH", t, rh, p, FUNCS_TXP["DewPointFromRH"](t, rh, p)))
                rows.append(("WetBulbFromRH", t, rh, p, FUNCS_TXP["WetBulbFromRH"](t, rh, p)))
            for rh in (0.3, 0.7):
                twb = _MA.WetBulbFromRH(t, rh, p)
                tdp = _MA.DewPointFromRH(t, rh, p)
                w = MoistAir.HumidityRatio(t, rh, p)
                if twb != NOT_COMPUTED:
                    rows.append(("RHFromWetBulb", t, twb, p, FUNCS_TXP["RHFromWetBulb"](t, twb, p)))
                if tdp != NOT_COMPUTED:
                    rows.append(("RHFromDewPoint", t, tdp, p, FUNCS_TXP["RHFromDewPoint"](t, tdp, p)))
                if w != NOT_COMPUTED:
                    rows.append(("RHFromHumidityRatio", t, w, p, FUNCS_TXP["RHFromHumidityRatio"](t, w, p)))
    # Edges of the iterations: RH near 0 and 1, targets at and just inside the saturation margins,
    # W above saturation, and non-finite arguments.
    for t, p in ((173.15, 0.101325), (173.16, 5.0), (233.15, 0.001), (273.15, 0.101325), (293.15, 0.101325),
                 (353.15, 1.0), (473.15, 5.0), (473.14, 2.0)):
        for rh in (0.000001, 0.0000010000001, 0.00001, 0.05, 0.99, 0.9999999, 1.0 - 2.0 ** -52):
            rows.append(("DewPointFromRH", t, rh, p, FUNCS_TXP["DewPointFromRH"](t, rh, p)))
            rows.append(("WetBulbFromRH", t, rh, p, FUNCS_TXP["WetBulbFromRH"](t, rh, p)))
        # Only Twb, Tdp ≤ Tdb: the solvers reject a larger one with code 2 before any iteration,
        # and whether the saturation margin or the order test comes first above Tdb is not
        # observable through them.
        for d in (0.0, 1e-13, 2e-13, 3e-13, 1e-9, 1e-6):
            rows.append(("RHFromWetBulb", t, t - d, p, FUNCS_TXP["RHFromWetBulb"](t, t - d, p)))
            rows.append(("RHFromDewPoint", t, t - d, p, FUNCS_TXP["RHFromDewPoint"](t, t - d, p)))
        ws = MoistAir.HumidityRatio(t, 1.0, p)
        for w in (0.0, -0.0, -1e-4, ws + 0.0005, ws + 0.0011, ws + 0.01, 0.5 * ws):
            rows.append(("RHFromHumidityRatio", t, w, p, FUNCS_TXP["RHFromHumidityRatio"](t, w, p)))
    rows.append(("DewPointFromRH", 293.15, 0.0, 0.101325, FUNCS_TXP["DewPointFromRH"](293.15, 0.0, 0.101325)))
    for a, b, c in ((NAN, 0.5, 0.101325), (293.15, NAN, 0.101325), (293.15, 0.5, NAN), (INF, 0.5, 0.101325),
                    (293.15, 0.5, -INF)):
        for name in ("DewPointFromRH", "WetBulbFromRH", "HumidityRatio", "MoistAirVolume", "MoistAirEnthalpy",
                     "MoistAirEntropy"):
            rows.append((name, a, b, c, FUNCS_TXP[name](a, b, c)))
        for name in ("RHFromWetBulb", "RHFromDewPoint", "RHFromHumidityRatio"):
            x = 290.0 if name != "RHFromHumidityRatio" else 0.005
            rows.append((name, a, x if b == 0.5 else b, c, FUNCS_TXP[name](a, x if b == 0.5 else b, c)))
    for t in (NAN, INF, -INF, 0.0, -1.0):
        for name in ("IceSaturationPressure", "WaterSaturationPressure", "SaturationPressure", "InIceRange",
                     "InWaterRange", "IceVolume", "IceEnthalpy", "IceEntropy", "WaterVolume", "WaterEnthalpy",
                     "WaterEntropy", "VaporVolume", "VaporEnthalpy", "VaporEntropy"):
            rows.append((name, t, 0.0, 0.0, FUNCS_T[name](t)))
        for p in (0.101325, NAN):
            for name in ("EnhancementFactor", "DryAirVolume", "DryAirEnthalpy", "DryAirEntropy"):
                if name == "EnhancementFactor" and t <= 0.0:
                    continue  # no range test of its own; 1/T is not defined there
                rows.append((name, t, p, 0.0, FUNCS_TP[name](t, p)))
    for p in (NAN, INF, -1.0, 5.000001):
        for name in ("EnhancementFactor", "DryAirVolume", "DryAirEnthalpy", "DryAirEntropy"):
            rows.append((name, 293.15, p, 0.0, FUNCS_TP[name](293.15, p)))
    # Whole-record unit conversions, one property at a time: arg1 = 1-based index, arg2 = value.
    for idx in range(1, 36):
        for v in (NOT_COMPUTED, 0.0, 68.0, 293.15, 14.7, 0.101325, 0.0073, 1234.5):
            for name, conv in (("ConvertSIToEnglish", ConvertSIToEnglish), ("ConvertEnglishToSI", ConvertEnglishToSI)):
                r = [0.0] * 35
                r[idx - 1] = v
                rows.append((name, float(idx), v, 0.0, conv(r)[idx - 1]))
    # Near the boiling boundary, where the enhancement factor gives out.
    for p in (0.01, 0.101325, 1.0, 1.5):
        tb = boiling_temperature(p)
        if math.isnan(tb):
            continue
        for dt in (1e-3, 1e-6, 1e-8, 1e-10, 0.0):
            t = tb - dt
            rows.append(("EnhancementFactor", t, p, 0.0, EnhancementFactor(t, p)))
            for rh in (0.5, 1.0):
                rows.append(("HumidityRatio", t, rh, p, MoistAir.HumidityRatio(t, rh, p)))
                rows.append(("MoistAirVolume", t, rh, p, MoistAir().Volume(t, rh, p)))
                rows.append(("MoistAirEnthalpy", t, rh, p, MoistAir().Enthalpy(t, rh, p)))
    return rows


# ---------------------------------------------------------------------------------------------
# State-point rows.
def state_inputs():
    """(solver, english, a, b, p) tuples across the domain, boundaries and special cases."""
    calc = Calculator()
    out = []
    seen = set()

    def add(name, eng, a, b, p):
        key = (name, eng, repr(a), repr(b), repr(p))
        if key not in seen:
            seen.add(key)
            out.append((name, eng, a, b, p))

    def family(tdb, rh_pct, p, eng=False):
        """One (Tdb, RH, P) state and the three other solvers fed its Twb, Tdp and W."""
        add("TdbRHP", eng, tdb, rh_pct, p)
        ok, code, r = calc.Solve("TdbRHP", tdb, rh_pct, p, eng)
        if not ok:
            return
        twb, tdp, w = r[IDX["Twb"]], r[IDX["Tdp"]], r[IDX["W"]]
        # Bone-dry and saturated states are left to the explicit cases below: fed back, their root
        # lies exactly at an end of the bracket, where a difference in the last bit of an
        # evaluation decides whether the RH comes out as 0 (or 1) or just outside and is rejected.
        if not 0.0 < rh_pct < 100.0:
            if rh_pct == 0.0 and w != NOT_COMPUTED:
                add("TdbWP", eng, tdb, w, p)  # W = 0 exactly: bone-dry air
            return
        if twb != NOT_COMPUTED:
            add("TdbTwbP", eng, tdb, twb, p)
        if tdp != NOT_COMPUTED:
            add("TdbTdpP", eng, tdb, tdp, p)
        if w != NOT_COMPUTED:
            add("TdbWP", eng, tdb, w, p)

    # Grid over the domain: °C as the input page converts (c + 273.15), P in log steps.
    tc = [-100.0, -90.0, -70.0, -50.0, -30.0, -15.0, -5.0, 0.0, 0.01, 5.0, 15.0, 20.0, 30.0, 45.0, 60.0,
          80.0, 95.0, 110.0, 130.0, 160.0, 185.0, 200.0]
    pm = [0.000001, 0.00001, 0.0001, 0.001, 0.01, 0.101325, 0.3, 1.0, 2.5, 5.0]
    rhs = [0.0, 3.0, 20.0, 50.0, 80.0, 97.0, 100.0]
    k = 0
    for c in tc:
        for p in pm:
            tdb = c + 273.15
            # a rotating RH per (T, P) keeps the file small while covering 0…100 %
            rh = rhs[k % len(rhs)]
            k += 1
            ok = IsTemperatureInRange(tdb) and calc.IsPointInRange(tdb, p)
            if ok:
                family(tdb, rh, p)
            else:
                add("TdbRHP", False, tdb, rh, p)
    # Boundary temperatures, pressures and RH 0 / 100.
    for tdb in (173.15, 273.15, 273.16, 473.15):
        for p in (0.000001, 0.101325, 5.0):
            for rh in (0.0, 50.0, 100.0):
                if calc.IsPointInRange(tdb, p):
                    family(tdb, rh, p)
                else:
                    add("TdbRHP", False, tdb, rh, p)
                    add("TdbTwbP", False, tdb, tdb - 1.0, p)
                    add("TdbTdpP", False, tdb, tdb - 1.0, p)
                    add("TdbWP", False, tdb, 0.01, p)
    # The narrow bands where branches change: ice/liquid at 273.15 and 273.16 K, the pieces of the
    # liquid-water fits at 373.125 and 403.128 K, and the lowest pressures near 173.15 K.
    for tdb in (273.149, 273.15 + 1e-9, 273.151, 273.155, 273.159, 273.16 - 1e-9, 273.1600001, 274.0, 283.0):
        for p in (0.101325, 1.0):
            for rh in (20.0, 60.0, 95.0):
                family(tdb, rh, p)
    for tdb in (373.125, 373.126, 403.128, 403.129):
        for p in (0.2, 2.0):
            for rh in (30.0, 90.0):
                family(tdb, rh, p)
    for tdb in (173.16, 175.0, 180.0, 185.0):
        for rh in (10.0, 70.0):
            family(tdb, rh, 0.000001)
    # Saturation and dryness edges.
    for tdb, p in ((293.15, 0.101325), (173.15, 0.101325), (173.15, 5.0), (233.15, 1.0), (353.15, 0.101325),
                   (473.15, 5.0)):
        add("TdbTwbP", False, tdb, tdb, p)
        add("TdbTdpP", False, tdb, tdb, p)
        ws = MoistAir.HumidityRatio(tdb, 1.0, p)
        add("TdbWP", False, tdb, 0.0, p)
        add("TdbWP", False, tdb, ws + 0.01, p)
        add("TdbWP", False, tdb, ws + 0.0005, p)
        add("TdbTdpP", False, tdb, 173.15, p)
    add("TdbWP", False, 293.15, 1.0, 0.101325)
    # Code 4: saturation pressure at Tdb above P.
    for tdb, p in ((473.15, 0.1), (373.15, 0.101325), (293.15, 0.001), (253.15, 0.0001)):
        for name, b in (("TdbRHP", 50.0), ("TdbTwbP", tdb - 5.0), ("TdbTdpP", tdb - 5.0), ("TdbWP", 0.005)):
            add(name, False, tdb, b, p)
    # Above the boiling point at 1 atm and at 0.5 MPa: dryers, ovens, exhausts. Each (Tdb, W) state
    # and the other three solvers fed its RH, Twb and Tdp, in SI and in English units.
    def above_family(tdb, w, p, eng):
        si_tdb = tdb
        if eng:
            tdb = tdb * 1.8 - 459.67
            p_in = p / 0.0068948
        else:
            p_in = p
        add("TdbWP", eng, tdb, w, p_in)
        ok, code, r = calc.Solve("TdbWP", tdb, w, p_in, eng)
        if not ok or code != 0 or CanSaturate(si_tdb, p):
            return
        add("TdbRHP", eng, tdb, r[IDX["RH"]] * 100.0, p_in)
        add("TdbTwbP", eng, tdb, r[IDX["Twb"]], p_in)
        add("TdbTdpP", eng, tdb, r[IDX["Tdp"]], p_in)

    for p in (0.101325, 0.5):
        for c in range(105, 205, 5):
            for w in (0.01, 0.1, 0.5):
                above_family(c + 273.15, w, p, c % 20 == 0)
    # Near boiling: Tdb just below the temperature at which Ps reaches P.
    for p in (0.01, 0.101325, 1.0, 1.5):
        tb = boiling_temperature(p)
        if math.isnan(tb):
            continue
        for dt in (0.5, 1e-3, 1e-6, 1e-9, 0.0):
            for rh in (0.0, 50.0, 100.0):
                add("TdbRHP", False, tb - dt, rh, p)
            add("TdbTwbP", False, tb - dt, tb - dt - 2.0, p)
            add("TdbTdpP", False, tb - dt, tb - dt - 2.0, p)
            add("TdbWP", False, tb - dt, 0.05, p)
    # Input errors: codes 1, 2, 3 and non-finite inputs.
    errs = [("TdbRHP", 173.1499, 50.0, 0.1), ("TdbRHP", 293.15, 101.0, 0.1), ("TdbRHP", 293.15, -1.0, 0.1),
            ("TdbRHP", 293.15, 50.0, 0.0), ("TdbRHP", 293.15, 50.0, 5.0000001),
            ("TdbTwbP", 293.15, 293.151, 0.1), ("TdbTdpP", 293.15, 293.151, 0.1), ("TdbWP", 293.15, 1.01, 0.1),
            ("TdbRHP", 1000.0, 200.0, 10.0), ("TdbRHP", NAN, 50.0, 0.1), ("TdbRHP", 293.15, NAN, 0.1),
            ("TdbRHP", 293.15, 50.0, NAN), ("TdbTwbP", 293.15, NAN, 0.1), ("TdbTdpP", INF, 280.0, 0.1),
            ("TdbWP", 293.15, -INF, 0.1), ("TdbWP", 293.15, 0.01, INF)]
    for e in errs:
        add(e[0], False, *e[1:])
    # Random states over the whole domain (seeded, so the table is reproducible): Tdb uniform,
    # P uniform in log, RH uniform; states out of range are kept as code-4 cases.
    rng = random.Random(20261218)
    for _ in range(170):
        tdb = 173.15 + 300.0 * rng.random()
        p = math.exp(math.log(0.000001) + (math.log(5.0) - math.log(0.000001)) * rng.random())
        rh = 0.5 + 99.0 * rng.random()
        if calc.IsPointInRange(tdb, p):
            family(tdb, rh, p)
        else:
            add("TdbRHP", False, tdb, rh, p)
    for _ in range(25):
        f = -148.0 + 540.0 * rng.random()
        p = math.exp(math.log(0.000146) + (math.log(725.0) - math.log(0.000146)) * rng.random())
        rh = 0.5 + 99.0 * rng.random()
        tk = (f + 459.67) * 0.5555555555555556
        if IsTemperatureInRange(tk) and calc.IsPointInRange(tk, p * 0.0068948):
            family(f, rh, p, True)
    # English inputs (°F, psi): a subset.
    for f, p in ((68.0, 14.7), (-148.0, 14.7), (-40.0, 14.696), (32.0, 14.696), (100.0, 50.0), (392.0, 725.0),
                 (150.0, 14.696), (0.0, 0.01), (300.0, 200.0)):
        for rh in (0.0, 50.0, 100.0):
            tk = (f + 459.67) * 0.5555555555555556
            if IsTemperatureInRange(tk) and calc.IsPointInRange(tk, p * 0.0068948):
                family(f, rh, p, True)
            else:
                add("TdbRHP", True, f, rh, p)
    add("TdbTwbP", True, 68.0, 68.0, 14.7)
    add("TdbTdpP", True, 68.0, 68.0, 14.7)
    return out


def state_rows(inputs, progress=False):
    calc = Calculator()
    rows = []
    for i, (name, eng, a, b, p) in enumerate(inputs):
        ok, code, r = calc.Solve(name, a, b, p, eng)
        rows.append((name, eng, a, b, p, ok, code, r))
        if progress and i % 50 == 0:
            print(f"  {i}/{len(inputs)}", file=sys.stderr)
    return rows


def write_states(path, rows):
    with open(path, "w", newline="") as fh:
        w = csv.writer(fh, lineterminator="\n")
        w.writerow(["solver", "english", "in1", "in2", "in3", "ok", "code"] + SYMBOLS)
        for name, eng, a, b, p, ok, code, r in rows:
            w.writerow([name, int(eng), repr(a), repr(b), repr(p), int(ok), code] + [repr(v) for v in r])


def write_functions(path, rows):
    with open(path, "w", newline="") as fh:
        w = csv.writer(fh, lineterminator="\n")
        w.writerow(["function", "arg1", "arg2", "arg3", "value"])
        for name, a, b, c, v in rows:
            w.writerow([name, repr(a), repr(b), repr(c), repr(v)])


def time_twb():
    calc = Calculator()
    states = [(t + 273.15, rh, 0.101325) for t in range(0, 50, 5) for rh in range(10, 100, 10)]
    inputs = []
    for tdb, rh, p in states:
        inputs.append((tdb, calc.ma.WetBulbFromRH(tdb, rh / 100.0, p), p))
    t0 = time.perf_counter()
    for tdb, twb, p in inputs:
        calc.Solve("TdbTwbP", tdb, twb, p)
    dt = (time.perf_counter() - t0) / len(inputs)
    print(f"(Tdb, Twb, P) solver in Python: {dt * 1000:.1f} ms per state over {len(inputs)} states")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--generate", metavar="STATES_CSV")
    ap.add_argument("--functions", metavar="FUNCTIONS_CSV",
                    help="default: reference_functions.csv beside STATES_CSV")
    ap.add_argument("--time", action="store_true")
    ap.add_argument("state", nargs="*", help="SOLVER A B P [english]")
    args = ap.parse_args(argv)
    if args.time:
        time_twb()
    if args.generate:
        import os
        fpath = args.functions or os.path.join(os.path.dirname(args.generate) or ".", "reference_functions.csv")
        write_functions(fpath, function_rows())
        inputs = state_inputs()
        print(f"{len(inputs)} states", file=sys.stderr)
        write_states(args.generate, state_rows(inputs, progress=True))
    if args.state:
        name, a, b, p = args.state[:4]
        eng = len(args.state) > 4 and args.state[4] not in ("0", "false")
        ok, code, r = Calculator().Solve(name, float(a), float(b), float(p), eng)
        print(f"ok={ok} code={code}")
        for s, v in zip(SYMBOLS, r):
            print(f"{s:4s} {v!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
