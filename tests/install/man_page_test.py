#!/usr/bin/env python3
"""The manual page of a program says what its --help says: every paragraph of the help, word for
word, is in the page as a reader sees it (rendered by groff, headings in capitals, the usage as
the synopsis), the page
names the version of --version, and groff formats it without a warning.

  man_page_test.py --program PATH --page NAME.1
Exits 0 when the page is right, 1 with the first difference, 77 when groff is not installed.
"""

import argparse
import gzip
import shutil
import subprocess
import sys

# What groff's UTF-8 output makes of ASCII punctuation, back to ASCII.
GLYPHS = str.maketrans({"\u2212": "-", "\u2010": "-", "\u2019": "'", "\u2018": "'", "\u201c": '"',
                        "\u201d": '"', "\u00a0": " "})


def words(text):
    """The words a reader compares: in any case, and without the colon of a heading ("Options:" is
    the section OPTIONS), "Usage" being the manual's SYNOPSIS."""
    found = []
    for word in text.translate(GLYPHS).casefold().split():
        word = word[:-1] if word.endswith(":") and len(word) > 1 else word
        found.append("synopsis" if word == "usage" else word)
    return found


def follows(page, start, chunk):
    """Whether the words of chunk are in page from start on, in order, with at most a few words
    between two of them (a heading, a tag the page adds)."""
    at = start
    for word in chunk:
        end = min(len(page), at + 8)
        try:
            at = page.index(word, at, end) + 1
        except ValueError:
            return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--page", required=True)
    args = parser.parse_args()
    if shutil.which("groff") is None:
        print("groff is not installed")
        return 77

    help_text = subprocess.run([args.program, "--help"], capture_output=True, check=True).stdout.decode()
    version = subprocess.run([args.program, "--version"], capture_output=True, check=True).stdout.decode()
    with open(args.page, encoding="ascii") as f:
        source = f.read()
    with gzip.open(args.page + ".gz", "rt", encoding="ascii") as f:
        if f.read() != source:
            print("%s.gz is not %s" % (args.page, args.page))
            return 1

    # A line length that keeps the help's tables and commands on one line each.
    render = subprocess.run(["groff", "-ww", "-man", "-Tutf8", "-P", "-cbou", "-rLL=250n"], input=source.encode(),
                            capture_output=True)
    if render.returncode != 0 or render.stderr:
        print("groff: " + render.stderr.decode(errors="replace"))
        return 1
    page = words(render.stdout.decode("utf-8"))

    # Every paragraph of the help (the text between blank lines), word for word in its order, in
    # one place of the page: the page may put the usage before the description, but it leaves out
    # nothing and does not scatter a paragraph.
    chunks = [words(chunk) for chunk in help_text.split("\n\n") if chunk.strip()]
    for chunk in chunks:
        if not any(follows(page, start, chunk) for start in range(len(page)) if page[start] == chunk[0]):
            print("the page lacks the help's paragraph: " + " ".join(chunk)[:400])
            return 1
    wanted = sum(len(chunk) for chunk in chunks)

    number = version.split()[1]
    th = next((line for line in source.splitlines() if line.startswith(".TH ")), "")
    if '"Tavrel %s"' % number not in th:
        print("the page's title line %r does not name version %s" % (th, number))
        return 1
    print("%s: %d words of --help found in order in %s" % (args.program, wanted, args.page))
    return 0


if __name__ == "__main__":
    sys.exit(main())
