# The README's pip install: a virtual environment with Debian's packages, the package built from the
# source tree by pip with the project's CMake build, offline; its version is the project's, and its
# states are the build tree's, bit for bit.
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import tavrel

SOURCE = Path(__file__).resolve().parents[2]
CHECK = ("import tavrel, tavrel.dask; print(tavrel.__file__); print(tavrel.__version__); "
         "print(tavrel.state(Tdb='20C', RH='50%', P='1.01325bar')['Twb'].hex())")


def readme_venv_commands():
    """The README's commands that make and use ~/tavrel-venv, in order, as written."""
    text = (SOURCE / "README.md").read_text(encoding="utf-8")
    commands = [line.strip() for line in text.splitlines() if "tavrel-venv" in line and line.startswith("    ")]
    assert commands and "pip install --no-build-isolation ./python" in " ".join(commands), commands
    return commands


def copy_of_the_sources(target):
    """The source tree without build folders: pip builds in python/build, which stays in the copy."""
    def ignored(folder, names):
        top = Path(folder) == SOURCE
        return [n for n in names if n in (".git", "__pycache__") or n.endswith(".egg-info")
                or (top and n.startswith("build")) or (Path(folder) == SOURCE / "python" and n == "build")]

    shutil.copytree(SOURCE, target, ignore=ignored, symlinks=True)


def test_the_readme_installs_the_package_into_a_venv_offline(tmp_path):
    for module in ("venv", "ensurepip", "setuptools", "wheel"):
        if subprocess.run([sys.executable, "-c", "import " + module], capture_output=True).returncode:
            pytest.skip("Debian's python3-venv, python3-setuptools and python3-wheel are not installed")
    source = tmp_path / "source"
    copy_of_the_sources(source)
    home = tmp_path / "home"
    home.mkdir()
    # Nothing from outside: pip may use no package index; the interpreter is the one the module's
    # tests run with; no build tree on the path, no sanitizer preloaded into the compilers.
    env = {k: v for k, v in os.environ.items()
           if k not in ("PYTHONPATH", "LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS") and not k.startswith("PIP_")}
    env.update(HOME=str(home), PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1",
               CMAKE_BUILD_PARALLEL_LEVEL="4")
    outputs = []
    for command in readme_venv_commands():
        command = command.replace("/usr/bin/python3", sys.executable, 1)
        done = subprocess.run(["bash", "-c", command], cwd=str(source), env=env, capture_output=True, text=True,
                              timeout=900)
        assert done.returncode == 0, command + "\n" + done.stdout[-3000:] + done.stderr[-3000:]
        outputs.append(done.stdout)
    shown = "".join(outputs)
    version = os.environ.get("TAVREL_VERSION") or tavrel.__version__
    assert re.search(r"^Name: tavrel$", shown, re.M) and re.search(r"^Version: %s$" % re.escape(version), shown, re.M)

    python = home / "tavrel-venv" / "bin" / "python"
    run = subprocess.run([str(python), "-c", CHECK], cwd=str(home), env=env, capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stderr
    where, installed_version, twb = run.stdout.split()
    assert where.startswith(str(home / "tavrel-venv")) and "site-packages" in where
    assert installed_version == version == tavrel.__version__
    assert twb == tavrel.state(Tdb="20C", RH="50%", P="1.01325bar")["Twb"].hex()  # the same engine, bit for bit

    # And it goes again as it came.
    done = subprocess.run([str(home / "tavrel-venv" / "bin" / "pip"), "uninstall", "-y", "tavrel"], env=env,
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    gone = subprocess.run([str(python), "-c", "import tavrel"], cwd=str(home), env=env, capture_output=True,
                          text=True)
    assert gone.returncode != 0 and "No module named 'tavrel'" in gone.stderr
