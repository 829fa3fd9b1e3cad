# cmake --install puts the package where Debian's Python looks for it: the module then imports
# without the build tree.
import os
import subprocess
import sys

import pytest


def test_the_installed_package_imports_from_the_prefix_without_the_build_tree(tmp_path):
    build = os.environ.get("TAVREL_BUILD_DIR")
    cmake = os.environ.get("TAVREL_CMAKE")
    relative = os.environ.get("TAVREL_PYTHON_INSTALL_DIR")
    if not (build and cmake and relative):
        pytest.skip("TAVREL_BUILD_DIR, TAVREL_CMAKE and TAVREL_PYTHON_INSTALL_DIR are set by CTest")
    prefix = tmp_path / "prefix"
    done = subprocess.run([cmake, "--install", build, "--prefix", str(prefix), "--component", "python"],
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stdout + done.stderr
    package = prefix / relative / "tavrel"
    files = sorted(os.listdir(package))
    assert "__init__.py" in files and "dask.py" in files
    assert any(f.startswith("_tavrel.") and f.endswith(".so") for f in files), files

    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PYTHONPATH"] = str(prefix / relative)
    check = ("import tavrel, tavrel.dask; print(tavrel.__file__); "
             "print(tavrel.state(Tdb='20C', RH='50%', P='1.01325bar')['W'])")
    run = subprocess.run([sys.executable, "-c", check], cwd=str(tmp_path), env=env, capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stderr
    where, w = run.stdout.split()
    assert where == str(package / "__init__.py")
    assert 0.0072 < float(w) < 0.0074

    # Installed with the prefix /usr/local (or /usr), the folder is on the interpreter's own path.
    paths = subprocess.run([sys.executable, "-I", "-c", "import sys; print('\\n'.join(sys.path))"],
                           capture_output=True, text=True, timeout=60).stdout.split("\n")
    assert os.path.join("/usr/local", relative) in paths or os.path.join(sys.prefix, relative) in paths
