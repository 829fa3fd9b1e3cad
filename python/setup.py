"""Builds tavrel._tavrel with the project's CMake build, for pip and setuptools.

The extension is the CMake target tavrel_python of the whole source tree (the engine, the point
file and the quantities layer go into it), built without the desktop program and the tests, for
the interpreter that runs this build. The package's version is the project's.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent  # the project: its CMakeLists.txt builds the module with everything it needs


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(\s*Tavrel\s+VERSION\s+([0-9][0-9.]*)", text)
    if not found:
        raise RuntimeError("no project(Tavrel VERSION ...) in %s" % (SOURCE / "CMakeLists.txt"))
    return found.group(1)


class BuildWithCMake(build_ext):
    """build_ext through CMake: configure, build the target tavrel_python, copy the module."""

    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DTAVREL_BUILD_UI=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON",
            "-DTAVREL_BUILD_TESTS=OFF", "-DTAVREL_BUILD_BENCH=OFF",
            "-DPython3_EXECUTABLE=" + sys.executable,
        ]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        command = ["cmake", "--build", str(build), "--target", "tavrel_python"]
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            command += ["--parallel", str(os.cpu_count() or 1)]
        subprocess.run(command, check=True)
        built = sorted((build / "python" / "tavrel").glob("_tavrel*.so"))
        if not built:
            raise RuntimeError("the CMake build made no tavrel/_tavrel*.so in %s" % build)
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=project_version(),
    ext_modules=[Extension("tavrel._tavrel", sources=[])],
    cmdclass={"build_ext": BuildWithCMake},
)
