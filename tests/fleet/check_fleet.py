#!/usr/bin/env python3
"""Loads the fleet's reports with fleet/load.sql through Debian's sqlite3 and
runs the README's queries ("Many machines") against them.

check_fleet.py README.md load.sql WORK   (WORK/share: the first reports,
WORK/later: a newer report of FLEET-ALPHA)
"""
import json
import os
import re
import shlex
import subprocess
import sys

problems = []

# The machines each query of the README must name, in its order.
EXPECTED = [
    ["FLEET-ALPHA", "FLEET-BETA"],  # which machines have the program
    ["FLEET-ALPHA", "FLEET-GAMMA"],  # where the AutoRun entry appears
    ["FLEET-BETA"],  # which machines are low on disk
]

TABLES = {
    "general": "General",
    "startup": "StartUp",
    "autorun": "AutoRun",
    "programs": "Installed Programs",
    "processes": "Processes",
    "printers": "Printers",
    "drives": "Drives",
}


def sqlite(database, *arguments):
    run = subprocess.run(["sqlite3", "-bail", database, *arguments], capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        problems.append("sqlite3 %s: exit %d, %s" % (" ".join(arguments), run.returncode, run.stderr.strip()))
    return run.stdout


def readme_section(readme):
    text = open(readme, encoding="utf-8").read()
    return text.split("\n## Many machines\n", 1)[1].split("\n## ", 1)[0]


def load(readme, database, load_sql, folder):
    """Runs the README's load command with this database, folder and script."""
    command = next(line for block in re.findall(r"```sh\n(.*?)```", readme_section(readme), re.S)
                   for line in block.splitlines() if line.startswith("sqlite3 "))
    arguments = shlex.split(command)
    arguments = [{"fleet.db": database}.get(a, a) for a in arguments]
    arguments = [re.sub(r":folder '[^']*'", ":folder '%s'" % folder, a).replace("fleet/load.sql", load_sql)
                 for a in arguments]
    run = subprocess.run(arguments, capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        problems.append("%s: exit %d, %s" % (" ".join(arguments), run.returncode, run.stderr.strip()))


def readme_queries(readme):
    return re.findall(r"```sql\n(.*?)```", readme_section(readme), re.S)


def machines(database, query):
    return [line.split("|")[0] for line in sqlite(database, query).splitlines()]


def expect(what, got, wanted):
    if got != wanted:
        problems.append("%s: %r, expected %r" % (what, got, wanted))


def rows_match_reports(database, reports):
    """Each machine's rows in each table are as many as its report has on that page, once."""
    for path in reports:
        report = json.load(open(path, encoding="utf-8"))
        computer = report["computer"]
        expect(computer + " written", sqlite(database, "SELECT written FROM machines WHERE computer = '%s'" % computer).strip(),
               report["written"])
        for table, caption in TABLES.items():
            page = next(p for p in report["pages"] if p["caption"] == caption)
            count = sqlite(database, "SELECT count(*) FROM %s WHERE computer = '%s' AND written = '%s'" %
                           (table, computer, report["written"])).strip()
            total = sqlite(database, "SELECT count(*) FROM %s WHERE computer = '%s'" % (table, computer)).strip()
            expect("%s rows of %s" % (table, computer), (count, total), (str(len(page["rows"])),) * 2)


def main():
    readme, load_sql, work = sys.argv[1:4]
    database = os.path.join(work, "fleet.db")
    share, later = os.path.join(work, "share"), os.path.join(work, "later")
    if os.path.exists(database):
        os.remove(database)
    queries = readme_queries(readme)
    expect("queries in the README", len(queries), len(EXPECTED))
    if problems:
        return

    load(readme, database, load_sql, share)
    for query, wanted in zip(queries, EXPECTED):
        expect(query.strip(), machines(database, query), wanted)
    expect("machines", machines(database, "SELECT computer FROM machines ORDER BY 1"),
           ["FLEET-ALPHA", "FLEET-BETA", "FLEET-GAMMA"])
    reports = [os.path.join(share, name) for name in sorted(os.listdir(share))]
    rows_match_reports(database, reports)
    non_ascii = sqlite(database, "SELECT command FROM autorun WHERE title = 'Café Größe'").strip()
    expect("the AutoRun entry with a name outside ASCII", non_ascii, "C:\\Outils\\été.exe")

    # The same reports again: one copy.
    before = sqlite(database, ".dump")
    load(readme, database, load_sql, share)
    expect("the database after loading the same reports again", sqlite(database, ".dump") == before, True)

    # A newer report of FLEET-ALPHA, without the program: its older rows go.
    load(readme, database, load_sql, later)
    expect("after the newer report: " + queries[0].strip(), machines(database, queries[0]), ["FLEET-BETA"])
    rows_match_reports(database, [os.path.join(later, "FLEET-ALPHA.json")] + reports[1:])
    # The older report once more changes nothing.
    before = sqlite(database, ".dump")
    load(readme, database, load_sql, share)
    expect("the database after loading the older report again", sqlite(database, ".dump") == before, True)


if __name__ == "__main__":
    main()
    for problem in problems:
        print("FAIL fleet: %s" % problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("ok fleet: three machines, the README's queries, loading again and a newer report")
