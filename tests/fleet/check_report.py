#!/usr/bin/env python3
"""Checks one JSON report against the schema and against the text report of
the same machine written just before it.

check_report.py SCHEMA REPORT.json REPORT.txt CODE_PAGE COMPUTER [checks...]
checks: --program NAME, --no-program NAME, --autorun "TITLE=COMMAND",
        --no-autorun TITLE, --drive LETTER (a listed drive)
"""
import argparse
import datetime
import json
import sys

import jsonschema

# Values that change between the two reports: the uptime, the free memory and
# disk space, and the processes running at that moment.
CHANGING = {("General", "Up Time"), ("General", "Memory")}
CHANGING_COLUMNS = {("Drives", "Size (Free Space)")}

problems = []


def fail(text):
    problems.append(text)


def text_sections(text):
    """The text report's sections: (caption, row lines) in order."""
    lines = text.split("\r\n")
    if lines[-2:] != ["*** End-of-Report ***", ""] and lines[-3:] != ["*** End-of-Report ***", "", ""]:
        fail("the text report does not end with its end mark")
    sections = []
    i = 6
    while i < len(lines) and lines[i] != "*** End-of-Report ***":
        caption, rows = lines[i], []
        i += 2
        while i < len(lines) and lines[i].startswith("- "):
            rows.append(lines[i])
            i += 1
        i += 2
        sections.append((caption, rows))
    return sections


def row_line(values):
    return "- " + values[0] + " = " + "".join(value + "," for value in values[1:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("schema")
    parser.add_argument("json_report")
    parser.add_argument("text_report")
    parser.add_argument("code_page")
    parser.add_argument("computer")
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--no-program", action="append", default=[])
    parser.add_argument("--autorun", action="append", default=[])
    parser.add_argument("--no-autorun", action="append", default=[])
    parser.add_argument("--drive", action="append", default=[])
    args = parser.parse_args()

    raw = open(args.json_report, "rb").read()
    if raw.startswith(b"\xef\xbb\xbf"):
        fail("the JSON report starts with a byte-order mark")
    report = json.loads(raw.decode("utf-8"))  # strict: fails on anything but UTF-8
    schema = json.load(open(args.schema, encoding="utf-8"))
    for error in jsonschema.Draft202012Validator(schema).iter_errors(report):
        fail("schema: %s at %s" % (error.message, "/".join(str(p) for p in error.absolute_path)))
    if problems:
        return

    if report["computer"] != args.computer:
        fail("computer %r, expected %r" % (report["computer"], args.computer))
    written = datetime.datetime.strptime(report["written"], "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
    off = abs((datetime.datetime.now(datetime.timezone.utc) - written).total_seconds())
    if off > 600:
        fail("written %s is not the time in UTC (off by %d s)" % (report["written"], off))

    # The program's code page is UTF-8 where Windows honours its manifest (wine
    # does); elsewhere it is the system's ANSI one.
    raw_text = open(args.text_report, "rb").read()
    try:
        text = raw_text.decode("utf-8")
    except UnicodeDecodeError:
        text = raw_text.decode("cp" + args.code_page)
    title = text.split("\r\n")[1]
    if title != report["program"] + " - Release " + report["release"]:
        fail("program and release %r, %r against the caption %r" % (report["program"], report["release"], title))
    sections = text_sections(text)
    if [page["caption"] for page in report["pages"]] != [caption for caption, _ in sections]:
        fail("pages %s, text sections %s" % ([p["caption"] for p in report["pages"]], [c for c, _ in sections]))
        return
    for page, (caption, lines) in zip(report["pages"], sections):
        rows = [[row[column] for column in page["columns"]] for row in page["rows"]]
        if caption == "Processes":
            for name in ("WinInfo.exe",):
                if not any(r[0] == name for r in rows) or not any(l.startswith("- %s = " % name) for l in lines):
                    fail("%s is not among the processes of both reports" % name)
            continue
        if len(rows) != len(lines):
            fail("%s: %d rows, the text report has %d" % (caption, len(rows), len(lines)))
            continue
        for values, line in zip(rows, lines):
            # A changing value: the texts before it must agree.
            changing = [index for index, column in enumerate(page["columns"])
                        if index > 0 and ((caption, values[0]) in CHANGING or (caption, column) in CHANGING_COLUMNS)]
            if changing:
                known = row_line(values[: changing[0]])
                if not line.startswith(known):
                    fail("%s: %r does not start as %r" % (caption, line, known))
                continue
            expected = row_line(values)
            # A list with fewer than four columns hides the last sub-items: only their commas are known.
            if line != expected if len(values) == 4 else not (line.startswith(expected) and line.endswith(",")):
                fail("%s: text %r, JSON %r" % (caption, line, values))

    def page_rows(caption):
        page = next(p for p in report["pages"] if p["caption"] == caption)
        return page["rows"]

    programs = [row["Program"] for row in page_rows("Installed Programs")]
    autorun = {row["Program Title"]: row["Command"] for row in page_rows("AutoRun")}
    drives = [row["Drive"] for row in page_rows("Drives")]
    for name in args.program:
        if name not in programs:
            fail("program %r missing from %s" % (name, programs))
    for name in args.no_program:
        if name in programs:
            fail("program %r listed" % name)
    for entry in args.autorun:
        title, command = entry.split("=", 1)
        if autorun.get(title) != command:
            fail("AutoRun %r: %r, expected %r" % (title, autorun.get(title), command))
    for title in args.no_autorun:
        if title in autorun:
            fail("AutoRun %r listed" % title)
    for letter in args.drive:
        if letter not in drives:
            fail("drive %s missing from %s" % (letter, drives))


if __name__ == "__main__":
    main()
    for problem in problems:
        print("FAIL %s: %s" % (sys.argv[2], problem), file=sys.stderr)
    if problems:
        sys.exit(1)
    print("ok %s" % sys.argv[2])
