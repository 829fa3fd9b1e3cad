# The Python help: help(tavrel) keeps to the package's own (not the methods a dict inherits), and the
# help page's worked example runs as written: a weather year from a CSV, its states, a summary per
# month with pandas and the same on a Dask cluster of two worker processes.
import html
import os
import pydoc
import re
import subprocess
import sys
from pathlib import Path

import tavrel
import tavrel.dask

PAGE = Path(__file__).resolve().parents[2] / "res" / "help" / "python.html"


def test_help_of_the_package_shows_its_own_members():
    text = pydoc.render_doc(tavrel, renderer=pydoc.plaintext)
    assert "inherited from builtins.dict" not in text
    for name in ("state(", "states(", "frame(", "dataset(", "process(", "class State", "class Process"):
        assert name in text, name
    assert "popitem" not in text and "fromkeys" not in text
    assert len(text.splitlines()) < 400  # the package's own docstrings, not a dict's hundred lines
    # The classes' own help too; their instances are still dicts.
    assert "inherited from builtins.dict" not in pydoc.render_doc(tavrel.State, renderer=pydoc.plaintext)
    assert "items" in dir(tavrel.state(Tdb="20C", RH="50%", P="1bar"))
    assert "frame(" in pydoc.render_doc(tavrel.dask, renderer=pydoc.plaintext)


def test_the_worked_example_of_the_help_page_runs_as_written(tmp_path):
    page = PAGE.read_text(encoding="utf-8")
    blocks = [html.unescape(b) for b in re.findall(r'<pre class="example">(.*?)</pre>', page, re.S)]
    assert len(blocks) == 3, "the example: the file, pandas, Dask"
    check = (
        "\nimport numpy as np\n"
        "assert len(pd.read_csv('weather.csv')) == 8760 and len(monthly) == 12\n"
        "assert list(monthly.columns) == ['Tdb', 'Twb', 'W', 'Hm']\n"
        "assert monthly.loc[7, 'Hm'] > monthly.loc[1, 'Hm'] and monthly.loc[7, 'Tdb'] > 15\n"
        "assert int((air['code'] != 0).sum().compute()) == 0  # air is the Dask one by now\n"
        "np.testing.assert_allclose(monthly_dask.sort_index().to_numpy(), monthly.to_numpy(), rtol=1e-12)\n"
        "print('example checked')\n"
    )
    script = "\n\n".join(blocks) + check
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([str(Path(tavrel.__file__).resolve().parents[1])] +
                                        [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
    done = subprocess.run([sys.executable, "-c", script], cwd=str(tmp_path), env=env, capture_output=True,
                          text=True, timeout=300)
    assert done.returncode == 0, done.stdout[-2000:] + done.stderr[-4000:]
    assert "example checked" in done.stdout
