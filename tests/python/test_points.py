# tavrel.read_points and tavrel.write_points: the program's point files, read and written through
# its document, byte for byte as tavrel-calc writes them.
import csv
import io
import math
import os

import numpy as np
import pandas as pd
import pytest

import tavrel
from conftest import run_calc, same_bits

SI_ROWS = [(20.0, 50.0, 1.01325), (-20.0, 80.0, 0.9), (35.0, 10.0, 1.2), (150.0, 30.0, 1.0), (20.0, 150.0, 1.0)]
ENGLISH_ROWS = [(68.0, 50.0, 14.696), (95.0, 30.0, 14.0), (-10.0, 60.0, 15.0)]


def si_frame():
    t, rh, p = (np.array(c) for c in zip(*SI_ROWS))
    return tavrel.frame(Tdb=t, RH=rh, P=p, units={"Tdb": "C", "RH": "%", "P": "bar"})


def english_frame():
    t, rh, p = (np.array(c) for c in zip(*ENGLISH_ROWS))
    return tavrel.frame(Tdb=t, RH=rh, P=p, units={"Tdb": "F", "RH": "%", "P": "psi"})


def csv_of(header, rows):
    return header + "\n" + "".join("%r,%r,%r\n" % row for row in rows)


def appended_by_tavrel_calc(calc, path):
    run_calc(calc, ["--append", path, "--batch"], csv_of("Tdb[C],RH[%],P[bar]", SI_ROWS))
    run_calc(calc, ["--append", path, "--batch"], csv_of("Tdb[F],RH[%],P[psi]", ENGLISH_ROWS))


def listed_by_tavrel_calc(calc, path):
    """tavrel-calc --list --raw --digits 17 as {list name: (n, 14) array}."""
    status, out, err = run_calc(calc, ["--list", path, "--format", "csv", "--raw", "--digits", "17"])
    assert status == 0, err
    lists = {"SI": [], "English": []}
    reader = csv.reader(io.StringIO(out))
    header = [h.split("[")[0].strip() for h in next(reader)]
    columns = [header.index(s) for s in tavrel.STORED]
    for fields in reader:
        if fields and fields[0] in lists:
            lists[fields[0]].append([float(fields[c]) if fields[c] else math.nan for c in columns])
    return {k: np.array(v).reshape(-1, len(tavrel.STORED)) for k, v in lists.items()}


def as_array(points):
    return np.column_stack([np.asarray(points[s]) for s in tavrel.STORED])


def test_written_points_are_the_bytes_tavrel_calc_appends(tavrel_calc, tmp_path):
    by_calc = str(tmp_path / "calc.tvr")
    appended_by_tavrel_calc(tavrel_calc, by_calc)
    by_python = tmp_path / "python.tvr"
    counts = tavrel.write_points(by_python, si_frame(), english_frame())
    assert counts == (4, 3)  # the state rejected (RH 150 %) is no point
    assert by_python.read_bytes() == open(by_calc, "rb").read()
    assert sorted(os.listdir(tmp_path)) == ["calc.tvr", "python.tvr"]  # no temporary file left


def test_read_points_gives_what_tavrel_calc_lists(tavrel_calc, tmp_path):
    path = str(tmp_path / "points.tvr")
    appended_by_tavrel_calc(tavrel_calc, path)
    points = tavrel.read_points(path)
    listed = listed_by_tavrel_calc(tavrel_calc, path)
    assert isinstance(points.si, pd.DataFrame) and list(points.si.columns) == list(tavrel.STORED)
    assert same_bits(as_array(points.si), listed["SI"]) and same_bits(as_array(points.english), listed["English"])
    # The point out of range keeps NaN where its file holds "not computed".
    assert math.isnan(points.si["Twb"][3]) and not math.isnan(points.si["Tdb"][3])
    plain = tavrel.read_points(path, frames=False)
    assert isinstance(plain.si, dict) and same_bits(as_array(plain.si), listed["SI"])


def test_a_file_read_and_written_again_is_unchanged(tavrel_calc, tmp_path):
    original = tmp_path / "original.tvr"
    appended_by_tavrel_calc(tavrel_calc, str(original))
    copy = tmp_path / "copy.tvr"
    tavrel.write_points(copy, *tavrel.read_points(original))
    assert copy.read_bytes() == original.read_bytes()
    tavrel.write_points(copy, *tavrel.read_points(original, frames=False))
    assert copy.read_bytes() == original.read_bytes()


def test_append_adds_to_the_points_of_the_file(tmp_path):
    path = tmp_path / "year.tvr"
    assert tavrel.write_points(path, si_frame()) == (4, 0)
    assert tavrel.write_points(path, None, english_frame(), append=True) == (4, 3)
    assert tavrel.write_points(path, si_frame(), append=True) == (8, 3)
    points = tavrel.read_points(path)
    assert same_bits(as_array(points.si[:4]), as_array(points.si[4:]))
    assert tavrel.write_points(path, si_frame()) == (4, 0)  # without append the file is replaced


def test_an_empty_file_and_empty_lists(tmp_path):
    path = tmp_path / "empty.tvr"
    path.write_bytes(b"")
    points = tavrel.read_points(path)
    assert len(points.si) == 0 and len(points.english) == 0
    assert tavrel.write_points(path) == (0, 0)
    assert len(tavrel.read_points(path).si) == 0


def test_errors_leave_files_as_they_were(tmp_path):
    with pytest.raises(FileNotFoundError):
        tavrel.read_points(tmp_path / "missing.tvr")
    garbage = tmp_path / "notes.tvr"
    garbage.write_bytes(b"this is not a point file")
    with pytest.raises(ValueError, match="Unexpected file format"):
        tavrel.read_points(garbage)
    with pytest.raises(ValueError, match="Unexpected file format"):
        tavrel.write_points(garbage, si_frame(), append=True)
    assert garbage.read_bytes() == b"this is not a point file"
    with pytest.raises(OSError):
        tavrel.write_points(tmp_path / "no folder" / "x.tvr", si_frame())
    with pytest.raises(ValueError, match="lack the column Hm"):
        tavrel.write_points(tmp_path / "x.tvr", si_frame().drop(columns=["Hm"]))
    with pytest.raises(OSError):
        tavrel.write_points(tmp_path, si_frame())  # a folder
    assert sorted(os.listdir(tmp_path)) == ["notes.tvr"]
