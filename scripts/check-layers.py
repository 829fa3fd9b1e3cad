#!/usr/bin/env python3
"""Checks every #include of the tree against the layers' dependency matrix.

  check-layers.py                       the layering check
  check-layers.py --compile-commands build/compile_commands.json
                                        also: every translation unit that compiles engine code
                                        (an engine source, or one that includes an engine header,
                                        directly or through other headers) is compiled with
                                        -ffp-contract=off and without fast-math

A quoted include is looked for beside the including file, then from the top of the tree, and
belongs to the layer of the folder it is found in. An angled include is a standard C++ (or C)
header, a POSIX header, a Qt header (of the module whose include folder holds it), or a test or
benchmark framework header; any other header is an error until it is added to a list below.
Exits with 1 and one line per fault when something is wrong.
"""

import argparse
import glob
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# Who may include whom. "std" is the C++ standard library (with the C headers it contains),
# "posix" the system's POSIX headers, "qt:<Module>" a Qt module and "qt:*" any Qt module.
QT_WIDGETS = {"qt:*"}
ALLOWED = {
    "engine": {"std"},
    "platform/core": {"std", "posix"},
    "doc": {"std", "engine", "platform/core"},
    # Between the engine and the fronts: values with units, texts, CSV and JSON, the batch. It asks
    # the system whether it writes to a terminal and how many processors it may use.
    "quantities": {"std", "posix", "engine", "doc", "platform/core"},
    # tavrel-calc's own front: options, help, main. Nobody includes it.
    "cli": {"std", "posix", "quantities", "engine", "doc", "platform/core"},
    "res": {"std", "qt:Core", "qt:Gui"},
    "platform": {"std", "platform/core", "res"} | QT_WIDGETS,
    "ui": {"std", "posix", "engine", "platform/core", "doc", "quantities", "res", "platform"} | QT_WIDGETS,
    # The Python module: the engine, the point file and the quantities layer's parsing, never Qt.
    "python": {"std", "posix", "engine", "platform/core", "doc", "quantities", "pybind11"},
}
LAYERS = list(ALLOWED)

# Tests and benchmarks: a test folder may use what its layer may use, the layer itself, its own
# folder and the test framework.
TEST_FRAMEWORK = {"gtest", "posix"}
for layer in LAYERS:
    ALLOWED["tests/" + layer] = ALLOWED[layer] | {layer, "tests/" + layer} | TEST_FRAMEWORK
ALLOWED["tests/fuzz"] = ALLOWED["doc"] | {"doc", "tests/fuzz"}
# tavrel-calc's tests share the text splitting and the JSON reader of the quantities layer's tests.
ALLOWED["tests/cli"] = ALLOWED["tests/cli"] | {"tests/quantities"}
# The process texts are tested on the process inputs of the engine's tests.
ALLOWED["tests/quantities"] = ALLOWED["tests/quantities"] | {"tests/engine"}
# The point file's tests share the temporary folder of the framework core's tests.
ALLOWED["tests/doc"] = ALLOWED["tests/doc"] | {"tests/platform"}
# Benchmarks may also use the window tests' support (the input page's small host window).
ALLOWED["bench"] = ALLOWED["ui"] | {"ui", "cli", "bench", "benchmark", "tests/ui", "pybind11"}
ALLOWED["res/tools"] = ALLOWED["res"] | {"res"}

SOURCE_DIRS = ["engine", "platform", "doc", "quantities", "cli", "res", "ui", "python", "tests", "bench"]

STD_CXX = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
execution expected filesystem format forward_list fstream functional future initializer_list iomanip
ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new
numbers numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector version
assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
""".split())

POSIX = set("""
unistd.h fcntl.h sched.h pthread.h dirent.h poll.h termios.h pwd.h grp.h spawn.h dlfcn.h
libgen.h fnmatch.h glob.h strings.h syslog.h utime.h wait.h
""".split())
POSIX_PREFIXES = ("sys/", "arpa/", "netinet/")

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    """The layer (or test/benchmark folder) a file of the tree belongs to, or None."""
    parts = rel.split("/")
    if parts[0] == "platform":
        return "platform/core" if len(parts) > 2 and parts[1] == "core" else "platform"
    if parts[0] == "res" and len(parts) > 2 and parts[1] == "tools":
        return "res/tools"
    if parts[0] == "tests" and len(parts) > 2:
        return "tests/" + parts[1]
    if parts[0] in ALLOWED:
        return parts[0]
    return None


def qt_include_dirs():
    """The include folders of the Qt modules, by module name ({"Core": ".../QtCore", ...})."""
    roots = []
    try:
        out = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], capture_output=True, text=True,
                             check=False).stdout.strip()
        if out:
            roots.append(out)
    except OSError:
        pass
    roots += glob.glob("/usr/include/*/qt6") + glob.glob("/usr/include/qt6")
    modules = {}
    for root in roots:
        for d in glob.glob(os.path.join(root, "Qt*")):
            modules.setdefault(os.path.basename(d)[2:], d)
    return modules


QT_MODULES = qt_include_dirs()


def classify_angled(name):
    if name in STD_CXX:
        return "std"
    if name in POSIX or name.startswith(POSIX_PREFIXES):
        return "posix"
    if name.startswith(("gtest/", "gmock/")):
        return "gtest"
    if name.startswith("benchmark/"):
        return "benchmark"
    if name.startswith("pybind11/") or name == "Python.h":
        return "pybind11"
    m = re.match(r"^Qt([A-Za-z]+)/", name)
    if m:
        return "qt:" + m.group(1)
    if re.match(r"^Q[A-Za-z0-9]+$", name):
        for module, folder in QT_MODULES.items():
            if os.path.exists(os.path.join(folder, name)):
                return "qt:" + module
        return "qt:?"  # Qt is not installed here: its module cannot be told
    return None


def resolve_quoted(including, name):
    """The file of the tree a quoted include names (relative to the top), or None."""
    for base in (os.path.dirname(including), ROOT):
        path = os.path.realpath(os.path.join(base, name))
        if os.path.isfile(path):
            return path
    return None


def includes_of(path):
    """(line number, kind, name) of every #include of a file, outside block comments."""
    result = []
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if in_comment:
                if "*/" not in line:
                    continue
                line = line.split("*/", 1)[1]
                in_comment = False
            m = INCLUDE_RE.match(line)
            if m:
                result.append((number, m.group(1), m.group(2)))
            elif "/*" in line and "*/" not in line.split("/*", 1)[1]:
                in_comment = True
    return result


def source_files():
    for top in SOURCE_DIRS:
        for dirpath, _, names in os.walk(os.path.join(ROOT, top)):
            for n in sorted(names):
                if n.endswith((".cpp", ".h")):
                    yield os.path.join(dirpath, n)


def rel(path):
    return os.path.relpath(path, ROOT)


def permits(allowed, used):
    return used in allowed or (used.startswith("qt:") and "qt:*" in allowed)


def check_layers():
    faults = []
    for path in source_files():
        layer = layer_of(rel(path))
        if layer is None:
            continue
        allowed = ALLOWED[layer] | {layer}
        for number, kind, name in includes_of(path):
            where = f"{rel(path)}:{number}"
            if kind == '"':
                target = resolve_quoted(path, name)
                if target is None:
                    if name.endswith(".moc") and any(a.startswith("qt:") for a in allowed):
                        continue  # generated by moc
                    faults.append(f'{where}: "{name}" is not a file of the tree')
                    continue
                if not target.startswith(ROOT + os.sep):
                    faults.append(f'{where}: "{name}" lies outside the tree')
                    continue
                used = layer_of(rel(target))
                if used is None:
                    faults.append(f'{where}: "{name}" belongs to no layer')
                elif not permits(allowed, used):
                    faults.append(f'{where}: {layer} may not include "{name}" ({used})')
            else:
                used = classify_angled(name)
                if used is None:
                    faults.append(f"{where}: <{name}> is no known standard, POSIX, Qt or test header "
                                  f"(add it to scripts/check-layers.py if it is one)")
                elif used == "qt:?":
                    if not any(a.startswith("qt:") for a in allowed):
                        faults.append(f"{where}: {layer} may not include the Qt header <{name}>")
                elif not permits(allowed, used):
                    faults.append(f"{where}: {layer} may not include <{name}> ({used})")
    return faults


def compiles_engine_code(path, memo):
    """Whether a file is of the engine or reaches an engine header through quoted includes."""
    if path in memo:
        return memo[path]
    memo[path] = False  # a cycle adds nothing
    found = path.startswith(os.path.join(ROOT, "engine") + os.sep)
    if not found and os.path.isfile(path):
        for _, kind, name in includes_of(path):
            if kind == '"':
                target = resolve_quoted(path, name)
                if target and compiles_engine_code(target, memo):
                    found = True
                    break
    memo[path] = found
    return found


def check_fp_contract(compile_commands):
    faults = []
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    memo = {}
    for e in entries:
        source = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if not compiles_engine_code(source, memo):
            continue
        args = e.get("arguments") or shlex.split(e["command"])
        contract = [a for a in args if a.startswith("-ffp-contract=")]
        shown = rel(source) if source.startswith(ROOT + os.sep) else source
        if not contract or contract[-1] != "-ffp-contract=off":
            faults.append(f"{shown}: compiles engine code without -ffp-contract=off")
        if "-ffast-math" in args or "-Ofast" in args:
            faults.append(f"{shown}: compiles engine code with fast-math")
    return faults


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--compile-commands", metavar="FILE", help="also check the engine's floating-point flags")
    args = ap.parse_args(argv)
    faults = check_layers()
    if args.compile_commands:
        faults += check_fp_contract(args.compile_commands)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
