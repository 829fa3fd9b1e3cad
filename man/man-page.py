#!/usr/bin/env python3
"""Writes a program's manual page from its own --help and --version.

  man-page.py --program PATH --name NAME --description TEXT [--sections FILE] [--date YYYY-MM-DD]
              --out NAME.1

The page's text is the program's --help text, so the manual can never say other than the program:
the pairs, units, options and exit statuses are the tables the program prints. --sections adds
what only the manual tells (files, see also), written in the same plain layout as the help.
NAME.1 and NAME.1.gz (gzip -9n, for the package) are written.

The help's layout is read like this:
  - "Usage: ..." (or "Usage:" with indented lines) is the synopsis;
  - a line at the left margin followed by indented lines is a section heading ("Output",
    "Options:"), as is "Exit status: ..." at the start of a paragraph at the margin;
  - other text at the margin before the first heading is the description;
  - in a section, lines at the section's own indentation are running text, filled by the viewer;
    lines indented further, lines with columns (two spaces inside), and commands (lines that start
    with the program's name, or a run of lines that does not end a sentence) keep their layout.
"""

import argparse
import gzip
import os
import re
import subprocess
import sys

HEADING_LABEL = re.compile(r"^([A-Z][a-z]+(?: [a-z]+){0,2}):\s+(\S.*)$")


def escape(text):
    """Text as roff reads it literally: backslashes, minus signs, and characters beyond ASCII as
    named glyphs (the page reads the same whatever the viewer's input encoding)."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\e")
        elif ch == "-":
            out.append("\\-")
        elif ord(ch) > 126:
            out.append("\\[u%04X]" % ord(ch))
        else:
            out.append(ch)
    line = "".join(out)
    # A line that starts with a control character would be a request.
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def quoted(text):
    return '"' + escape(text).replace('"', "\\(dq") + '"'


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def has_columns(line):
    return "  " in line.strip()


def ends_sentence(line):
    return line.rstrip().endswith((".", ":", ")", ";", ".)", "!", "?"))


class Page:
    def __init__(self, name):
        self.name = name
        self.synopsis = []     # usage lines
        self.description = []  # lines at the margin before the first heading
        self.sections = []     # (heading, [lines])


def parse_help(name, text, page=None):
    """Splits a help text (or a sections file) into synopsis, description and sections."""
    page = page or Page(name)
    lines = text.rstrip("\n").split("\n")
    current = None  # the lines of the current section
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        following = lines[i + 1] if i + 1 < len(lines) else ""
        at_margin = line != "" and not line.startswith(" ")
        if at_margin and line.startswith("Usage:"):
            first = line[len("Usage:"):].strip()
            if first:
                page.synopsis.append(first)
            i += 1
            while i < len(lines) and lines[i].startswith(" ") and lines[i].strip():
                page.synopsis.append(lines[i].strip())
                i += 1
            current = None
            continue
        if (at_margin and following.startswith(" ") and following.strip() and len(line) < 60
                and not line.endswith((".", ",", ";"))):
            heading = line[:-1] if line.endswith(":") else line
            current = []
            page.sections.append((heading, current))
            i += 1
            continue
        if at_margin:
            label = HEADING_LABEL.match(line)
            if label and (i == 0 or not lines[i - 1].strip()):
                # "Exit status: 0 when ..." begins a section of its own, a paragraph at the margin.
                current = ["  " + label.group(2)]
                page.sections.append((label.group(1), current))
                i += 1
                while i < len(lines) and lines[i].strip() and not lines[i].startswith(" "):
                    current.append("  " + lines[i].rstrip())
                    i += 1
                current = None
                continue
            if current is None:
                page.description.append(line)
            else:
                current.append("  " + line)
            i += 1
            continue
        if current is None:
            page.description.append(line)
        else:
            current.append(line)
        i += 1
    return page


def body(lines, program):
    """The roff of a section's lines: filled paragraphs and blocks that keep their layout."""
    out = []
    text = [l for l in lines if l.strip()]
    if not text:
        return out
    base = min(indent_of(l) for l in text)
    # Runs of lines between blank lines.
    runs, run = [], []
    for l in lines + [""]:
        if l.strip():
            run.append(l)
        elif run:
            runs.append(run)
            run = []
    for run in runs:
        kinds = []
        for l in run:
            plain = indent_of(l) == base and not has_columns(l) and not l.strip().startswith(program + " ")
            kinds.append("text" if plain else "pre")
        # A run of plain lines whose last line ends no sentence is a list of commands.
        groups = []
        for l, kind in zip(run, kinds):
            if groups and groups[-1][0] == kind:
                groups[-1][1].append(l)
            else:
                groups.append((kind, [l]))
        groups = [("pre", g) if k == "text" and not ends_sentence(g[-1]) else (k, g) for k, g in groups]
        merged = []
        for kind, g in groups:
            if merged and merged[-1][0] == kind:
                merged[-1][1].extend(g)
            else:
                merged.append((kind, list(g)))
        previous = None
        for kind, g in merged:
            if kind == "text":
                # Text that goes on after a block (it starts in lower case) stays in its paragraph.
                if previous != "pre" or not g[0].strip()[:1].islower():
                    out.append(".PP")
                out.extend(escape(l.strip()) for l in g)
            else:
                if previous is None:
                    out.append(".PP")
                deepest = min(indent_of(l) for l in g)
                shift = deepest - base
                out += [".RS %d" % shift] if shift > 0 else []
                out.append(".nf")
                out.extend(escape(l[deepest:].rstrip()) for l in g)
                out.append(".fi")
                out += [".RE"] if shift > 0 else []
            previous = kind
    return out


def synopsis(page):
    out = [".SH SYNOPSIS", ".nf"]
    for line in page.synopsis:
        if line.startswith(page.name):
            out.append("\\fB" + escape(page.name) + "\\fR" + escape(line[len(page.name):]))
        else:
            out.append(escape(line))
    out.append(".fi")
    return out


def heading(text):
    # Upper case as manual sections are, but a parenthesis keeps its spelling (file names).
    at = text.find(" (")
    head, rest = (text, "") if at < 0 else (text[:at], text[at:])
    return ".SH " + quoted(head.upper() + rest)


def roff(page, description, version, date):
    out = [
        '.\\" The manual page of %s, written from its --help by man/man-page.py.' % page.name,
        ".TH %s 1 %s %s %s" % (quoted(page.name.upper()), quoted(date), quoted(version), quoted("User Commands")),
        ".nh",
        ".ad l",
        ".SH NAME",
        escape(page.name) + " \\- " + escape(description),
    ]
    if page.synopsis:
        out += synopsis(page)
    out.append(".SH DESCRIPTION")
    out += body(["  " + l if l.strip() else "" for l in page.description], page.name) or [".PP"]
    for title, lines in page.sections:
        out.append(heading(title))
        out += body(lines, page.name)
    return "\n".join(out) + "\n"


def run(program, option):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    done = subprocess.run([program, option], capture_output=True, env=env, timeout=120)
    if done.returncode != 0:
        sys.exit("%s %s failed (%d): %s" % (program, option, done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout.decode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--description", required=True)
    parser.add_argument("--sections")
    parser.add_argument("--date", default="")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    page = parse_help(args.name, run(args.program, "--help"))
    if args.sections:
        with open(args.sections, encoding="utf-8") as f:
            extra = parse_help(args.name, f.read())
        page.sections += extra.sections
    version_line = run(args.program, "--version").split("\n")[0]
    # "tavrel-calc 1.2.0 (commit ...)": the page names the release, not the commit.
    words = version_line.split()
    version = "Tavrel " + (words[1] if len(words) > 1 else "")
    text = roff(page, args.description, version, args.date)

    with open(args.out, "w", encoding="ascii") as f:
        f.write(text)
    with open(args.out + ".gz", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as z:
            z.write(text.encode("ascii"))


if __name__ == "__main__":
    main()
