#!/usr/bin/env python3
"""Lays out the fleet's reports as a share holds them over two days, with
files beside them that are not reports, loads them with fleet/load.sql through
Debian's sqlite3 and checks the machines, the current rows, the history
(`changes`), the `skipped` files and the README's queries ("Many machines").

check_fleet.py README.md load.sql WORK
(WORK/fleet-alpha/alpha.json, alpha-later.json, WORK/fleet-beta/beta.json,
beta-later.json, WORK/fleet-gamma/gamma.json, gamma-later.json)
"""
import calendar
import json
import os
import re
import shlex
import subprocess
import sys
import time

problems = []

TABLES = {
    "general": "General",
    "startup": "StartUp",
    "autorun": "AutoRun",
    "programs": "Installed Programs",
    "processes": "Processes",
    "printers": "Printers",
    "drives": "Drives",
}

ISO = "%Y-%m-%dT%H:%M:%SZ"
TIME = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")

# What each query of the README gives, in its order, once both days are loaded
# (times written as TIME); then after the first day alone, for those that ask
# what the first day already answers.
EXPECTED = [
    ["FLEET-DELTA|4.1"],  # which machines have the program (FLEET-ALPHA removed it)
    ["FLEET-ALPHA|C:\\Acme\\update.exe /quiet, /daily", "FLEET-GAMMA|D:\\Tools\\acme-update.exe"],
    ["FLEET-DELTA|M"],  # low on disk: the renamed machine under its new name
    ["TIME|removed|Installed Programs|Acme Backup Agent"],  # what changed on FLEET-ALPHA this week
    ["FLEET-DELTA|Updater|TIME"],  # which machines gained an AutoRun entry since a date
    ["FLEET-DELTA|Acme Backup Agent|4.1"],  # versions older than 4.2
]
EXPECTED_DAY1 = {0: ["FLEET-ALPHA|4.2", "FLEET-BETA|4.1"], 2: ["FLEET-BETA|M"], 3: [], 4: []}


def sqlite(database, *arguments):
    run = subprocess.run(["sqlite3", "-bail", database, *arguments], capture_output=True, encoding="utf-8",
                         errors="replace")
    if run.returncode != 0 or run.stderr:
        problems.append("sqlite3 %s: exit %d, %s" % (" ".join(arguments), run.returncode, run.stderr.strip()))
    return run.stdout


def lines(database, query):
    return [TIME.sub("TIME", line) for line in sqlite(database, query).splitlines()]


def readme_section(readme):
    text = open(readme, encoding="utf-8").read()
    return text.split("\n## Many machines\n", 1)[1].split("\n## ", 1)[0]


def load(readme, database, load_sql, folder):
    """Runs the README's load command with this database, folder and script; its output."""
    command = next(line for block in re.findall(r"```sh\n(.*?)```", readme_section(readme), re.S)
                   for line in block.splitlines() if line.startswith("sqlite3 "))
    arguments = shlex.split(command)
    arguments = [{"fleet.db": database}.get(a, a) for a in arguments]
    arguments = [re.sub(r":folder '[^']*'", ":folder '%s'" % folder, a).replace("fleet/load.sql", load_sql)
                 for a in arguments]
    run = subprocess.run(arguments, capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        problems.append("%s: exit %d, %s" % (" ".join(arguments), run.returncode, run.stderr.strip()))
    return run.stdout


def readme_queries(readme):
    return re.findall(r"```sql\n(.*?)```", readme_section(readme), re.S)


def expect(what, got, wanted):
    if got != wanted:
        problems.append("%s: %r, expected %r" % (what, got, wanted))


def place(source, target, written, file_time, encoding=None):
    """Copies a report into the share with its `written` and its file's time set."""
    text = open(source, encoding="utf-8").read()
    text = re.sub(r'"written": "[^"]*"', '"written": "%s"' % time.strftime(ISO, time.gmtime(written)), text, count=1)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as out:
        out.write(text.encode(encoding) if encoding else text.encode("utf-8"))
    os.utime(target, (file_time, file_time))


def place_format1(source, target, computer, written, file_time):
    """A report as the program wrote it before format 2: no identity, no format; no rows here."""
    report = json.load(open(source, encoding="utf-8"))
    old = {"program": report["program"], "release": report["release"], "computer": computer,
           "written": time.strftime(ISO, time.gmtime(written)), "pages": []}
    with open(target, "w", encoding="utf-8") as out:
        json.dump(old, out)
    os.utime(target, (file_time, file_time))


def rows_match_reports(database, reports):
    """Each machine's rows in each table are as many as its latest report has on that page, once."""
    for computer, path in reports:
        report = json.load(open(path, encoding="utf-8-sig"))
        machine = sqlite(database, "SELECT machine FROM machines WHERE computer = '%s'" % computer).strip()
        expect(computer + " is one machine", len(machine.splitlines()), 1)
        for table, caption in TABLES.items():
            page = next(p for p in report["pages"] if p["caption"] == caption)
            count = sqlite(database, "SELECT count(*), count(DISTINCT computer || written) FROM %s WHERE machine = '%s'"
                           % (table, machine)).strip()
            expect("%s rows of %s" % (table, computer), count, "%d|%d" % (len(page["rows"]), 1 if page["rows"] else 0))


def main():
    readme, load_sql, work = sys.argv[1:4]
    database = os.path.join(work, "fleet.db")
    share = os.path.join(work, "share")
    if os.path.exists(database):
        os.remove(database)
    queries = readme_queries(readme)
    expect("queries in the README", len(queries), len(EXPECTED))
    if problems:
        return

    # Day 1 yesterday, day 2 today, each file on the share a minute after it was
    # written; gamma's clock said 2099 on day 1. Beta's second report comes in
    # UTF-16, gamma's with a UTF-8 byte-order mark, as editors and copies leave them.
    now = int(time.time())
    day1, day2 = now - 86400, now - 600
    report = lambda machine, name: os.path.join(work, machine, name + ".json")
    place(report("fleet-alpha", "alpha"), os.path.join(share, "day1", "FLEET-ALPHA.json"), day1, day1 + 60)
    place(report("fleet-beta", "beta"), os.path.join(share, "day1", "FLEET-BETA.json"), day1 + 5, day1 + 65)
    place(report("fleet-gamma", "gamma"), os.path.join(share, "day1", "FLEET-GAMMA.json"),
          calendar.timegm((2099, 1, 1, 8, 0, 0)), day1 + 70)
    place(report("fleet-alpha", "alpha-later"), os.path.join(share, "day2", "FLEET-ALPHA.json"), day2, day2 + 60)
    place(report("fleet-beta", "beta-later"), os.path.join(share, "day2", "FLEET-DELTA.json"), day2 + 5, day2 + 65,
          "utf-16")
    place(report("fleet-gamma", "gamma-later"), os.path.join(share, "day2", "FLEET-GAMMA.json"), day2 + 10,
          day2 + 70, "utf-8-sig")
    # A machine known only by its name, whose case changed; its clock 23 hours
    # ahead of the share on day 1, 25 hours on day 2.
    place_format1(report("fleet-alpha", "alpha"), os.path.join(share, "day1", "OLDBOX.json"), "OLDBOX",
                  day1 + 80 + 23 * 3600, day1 + 80)
    place_format1(report("fleet-alpha", "alpha"), os.path.join(share, "day2", "oldbox.json"), "oldbox",
                  day2 + 80 + 25 * 3600, day2 + 80)
    # Beside them: a report cut short, a JSON file of another program that names a
    # machine, one in the ANSI code page, one with a stray byte, and a UTF-16 file
    # that is not JSON.
    alpha = open(report("fleet-alpha", "alpha"), encoding="utf-8").read()
    bad = {
        "cut.json": (alpha[: len(alpha) // 2].encode("utf-8"), "not JSON"),
        "other.json": (b'{"computer": "FLEET-ALPHA", "written": "2099-01-01T00:00:00Z", "pages": []}',
                       "not a report of this program"),
        "ansi.json": (alpha.replace("FLEET-ALPHA", "CAF\u00c9").encode("cp1252", "replace"), "not UTF-8 text"),
        # Good UTF-8 (alpha's AutoRun entry) but for one byte that continues nothing.
        "stray.json": (alpha.replace("FLEET-ALPHA", "FLEET-\x00").encode("utf-8").replace(b"\x00", b"\xa9"),
                       "not UTF-8 text"),
        "notes.json": ("\ufeffnotes, not JSON".encode("utf-16-le"), "not JSON"),
    }
    for name, (data, _) in bad.items():
        with open(os.path.join(share, name), "wb") as out:
            out.write(data)

    # The first day alone.
    load(readme, database, load_sql, os.path.join(share, "day1"))
    for index, wanted in EXPECTED_DAY1.items():
        expect("day 1: " + queries[index].strip(), lines(database, queries[index]), wanted)
    expect("day 1 machines", lines(database, "SELECT computer FROM machines ORDER BY 1"),
           ["FLEET-ALPHA", "FLEET-BETA", "FLEET-GAMMA", "OLDBOX"])
    rows_match_reports(database, [("FLEET-ALPHA", report("fleet-alpha", "alpha")),
                                  ("FLEET-BETA", report("fleet-beta", "beta")),
                                  ("FLEET-GAMMA", report("fleet-gamma", "gamma"))])
    expect("the AutoRun entry with a name outside ASCII",
           lines(database, "SELECT command FROM autorun WHERE title = 'Café Größe'"), ["C:\\Outils\\été.exe"])

    # The whole share: the second day and the files that are not reports.
    printed = load(readme, database, load_sql, share)
    skipped = sorted("%s|%s" % (os.path.join(share, name), reason) for name, (_, reason) in bad.items())
    expect("skipped", lines(database, "SELECT file, reason FROM skipped ORDER BY file"), skipped)
    expect("what the load printed", sorted(printed.splitlines()),
           sorted("skipped %s: %s" % tuple(line.split("|")) for line in skipped))
    expect("machines", lines(database, "SELECT computer, domain FROM machines ORDER BY 1"),
           ["FLEET-ALPHA|WORKGROUP", "FLEET-DELTA|WORKGROUP", "FLEET-GAMMA|WORKGROUP", "oldbox|"])
    expect("reports", lines(database, "SELECT computer, format, clock_ahead FROM reports ORDER BY file_time"),
           ["FLEET-ALPHA|2|0", "FLEET-BETA|2|0", "FLEET-GAMMA|2|1", "OLDBOX|1|0", "FLEET-ALPHA|2|0",
            "FLEET-DELTA|2|0", "FLEET-GAMMA|2|0", "oldbox|1|1"])
    # The report that reached the share last counts, not the one its clock put last.
    expect("gamma's latest", sqlite(database, "SELECT written FROM machines WHERE computer = 'FLEET-GAMMA'").split(),
           [time.strftime(ISO, time.gmtime(day2 + 10))])
    rows_match_reports(database, [("FLEET-ALPHA", report("fleet-alpha", "alpha-later")),
                                  ("FLEET-DELTA", report("fleet-beta", "beta-later")),
                                  ("FLEET-GAMMA", report("fleet-gamma", "gamma-later"))])
    expect("programs apart from their publishers",
           lines(database, "SELECT computer, publisher, version, version_major, version_minor FROM programs "
                           "WHERE program IN ('Acme Backup Agent', 'Gamma Tools') ORDER BY 1"),
           ["FLEET-DELTA|Fleet|4.1|4|1", "FLEET-GAMMA|Fleet|2.5|2|5"])
    expect("drive M in bytes", lines(database, "SELECT total_bytes > 0, free_bytes < total_bytes / 10 FROM drives "
                                               "WHERE computer = 'FLEET-DELTA' AND drive = 'M'"), ["1|1"])
    day2_written = {computer: time.strftime(ISO, time.gmtime(t))
                    for computer, t in (("FLEET-ALPHA", day2), ("FLEET-DELTA", day2 + 5), ("FLEET-GAMMA", day2 + 10))}
    expect("changes", sqlite(database, "SELECT * FROM changes ORDER BY computer, page, item").splitlines(),
           ["FLEET-ALPHA|Installed Programs|Acme Backup Agent|removed|" + day2_written["FLEET-ALPHA"],
            "FLEET-DELTA|AutoRun|Updater|added|" + day2_written["FLEET-DELTA"],
            "FLEET-GAMMA|Installed Programs|Gamma Tools|added|" + day2_written["FLEET-GAMMA"]])
    for query, wanted in zip(queries, EXPECTED):
        expect(query.strip(), lines(database, query), wanted)
    indexed = lines(database, "SELECT m.name FROM sqlite_schema AS m, pragma_index_info(m.name) AS i "
                              "WHERE m.type = 'index' AND i.seqno = 0 AND i.name = 'machine' ORDER BY 1")
    expect("tables with an index on their machine column", len(indexed), 9)

    # The same share again: nothing changes, the same files are listed.
    before = sqlite(database, ".dump")
    printed = load(readme, database, load_sql, share)
    expect("the database after loading the same share again", sqlite(database, ".dump") == before, True)
    expect("printed again", len(printed.splitlines()), len(bad))


if __name__ == "__main__":
    main()
    for problem in problems:
        print("FAIL fleet: %s" % problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("ok fleet: three machines over two days (one renamed, one with its clock in 2099), "
          "the changes, the skipped files, the README's queries, loading again")
