# Shared fixtures of the Python module's tests: the module from the build tree (PYTHONPATH, set by
# CTest), the tavrel-calc beside it, and bit-for-bit comparison of float64 values.
import csv
import io
import os
import subprocess

import numpy as np
import pytest

import tavrel


def pytest_report_header(config):
    return "tavrel from %s" % os.path.dirname(tavrel.__file__)


@pytest.fixture(scope="session")
def tavrel_calc():
    path = os.environ.get("TAVREL_CALC")
    if not path or not os.path.exists(path):
        pytest.skip("TAVREL_CALC does not name a built tavrel-calc")
    return path


def run_calc(calc, args, stdin=None):
    """tavrel-calc with args: (exit status, standard output, standard error)."""
    done = subprocess.run([calc] + list(args), input=stdin, capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def batch_rows(calc, header, rows, english=False):
    """tavrel-calc --batch --raw --digits 17 over CSV rows: per row (35 floats, NaN for an empty field;
    the error field)."""
    text = header + "\n" + "".join(",".join(row) + "\n" for row in rows)
    args = ["--batch", "--raw", "--digits", "17"] + (["--english"] if english else [])
    _, out, err = run_calc(calc, args, text)
    table = list(csv.reader(io.StringIO(out)))
    assert table, err
    assert table[0] == list(tavrel.SYMBOLS) + ["error"], table[0]
    result = []
    for fields in table[1:]:
        values = np.array([float(f) if f else np.nan for f in fields[:35]])
        result.append((values, fields[35]))
    assert len(result) == len(rows), err
    return result


def same_bits(a, b):
    """True when two float64 arrays hold the same doubles bit for bit (NaN matching NaN)."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    b = np.ascontiguousarray(b, dtype=np.float64)
    if a.shape != b.shape:
        return False
    nan_a, nan_b = np.isnan(a), np.isnan(b)
    return bool(np.array_equal(nan_a, nan_b) and np.array_equal(a[~nan_a].view(np.uint64), b[~nan_b].view(np.uint64)))


def same_results(r1, r2):
    """Two results of tavrel.states (dicts of arrays) hold the same values and codes."""
    return set(r1) == set(r2) and all(
        np.array_equal(r1[k], r2[k]) if k == "code" else same_bits(r1[k], r2[k]) for k in r1
    )
