#!/usr/bin/env python3
"""Makes a fleet's reports from one real JSON report: COUNT machines, each with
an identity of its own (UUID, MachineGuid, computer name), and two days of
reports in FOLDER/day1 and FOLDER/day2, whose files carry the day's time.
Between the two days each machine loses one program, gains one, and every
tenth gains an AutoRun entry.

fleet_reports.py BASE.json FOLDER COUNT
"""
import json
import os
import sys
import uuid

DAY1 = 1796457600  # 2026-12-05T07:30:00Z
DAY2 = DAY1 + 86400


def iso(seconds):
    import time
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(seconds))


def main():
    base_path, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    base = json.load(open(base_path, encoding="utf-8"))
    pages = base["pages"]
    captions = [page["caption"] for page in pages]
    programs = pages[captions.index("Installed Programs")]
    autorun = pages[captions.index("AutoRun")]

    def page_text(page, rows):
        return ('{"caption": %s, "columns": %s, "rows": [\n      %s\n    ]}'
                % (json.dumps(page["caption"]), json.dumps(page["columns"]),
                   ",\n      ".join(rows)))

    # Every page but the two that change, written once.
    fixed = {page["caption"]: page_text(page, [json.dumps(row, ensure_ascii=False) for row in page["rows"]])
             for page in pages}
    program_rows = [json.dumps(row, ensure_ascii=False) for row in programs["rows"]]
    autorun_rows = [json.dumps(row, ensure_ascii=False) for row in autorun["rows"]]

    def extra_program(name):
        row = {column: "" for column in programs["columns"]}
        row.update({"Program": name, "Version": "Fleet 1.0", "Publisher": "Fleet", "DisplayVersion": "1.0"})
        return json.dumps(row)

    def extra_autorun(title):
        row = {column: "" for column in autorun["columns"]}
        row.update({"Program Title": title, "Command": "C:\\Fleet\\%s.exe" % title})
        return json.dumps(row)

    for day in ("day1", "day2"):
        os.makedirs(os.path.join(folder, day), exist_ok=True)
    for i in range(count):
        computer = "PC-%06d" % i
        identity = uuid.UUID(int=(0x5EED << 112) + i)
        guid = uuid.UUID(int=(0xC0DE << 112) + i)
        for day, stamp in (("day1", DAY1), ("day2", DAY2)):
            rows = list(program_rows)
            runs = list(autorun_rows)
            rows.append(extra_program("Fleet Agent %d" % (i % 5)))
            if day == "day2":
                if rows:
                    del rows[i % len(rows)]
                rows.append(extra_program("Fleet Update %d" % (i % 3)))
                if i % 10 == 0:
                    runs.append(extra_autorun("FleetHelper"))
            written = stamp + i % 600
            head = ('{\n  "program": %s,\n  "format": 2,\n  "release": %s,\n  "computer": "%s",\n'
                    '  "domain": "FLEET",\n  "uuid": "%s",\n  "machine_guid": "%s",\n  "written": "%s",\n'
                    '  "errors": [],\n  "pages": [\n    '
                    % (json.dumps(base["program"]), json.dumps(base["release"]), computer,
                       str(identity).upper(), guid, iso(written)))
            body = []
            for page in pages:
                if page is programs:
                    body.append(page_text(page, rows))
                elif page is autorun:
                    body.append(page_text(page, runs))
                else:
                    body.append(fixed[page["caption"]])
            path = os.path.join(folder, day, computer + ".json")
            with open(path, "w", encoding="utf-8") as out:
                out.write(head + ",\n    ".join(body) + "\n  ]\n}\n")
            os.utime(path, (written + 30, written + 30))


if __name__ == "__main__":
    main()
