-- Loads a folder of JSON reports (WinInfo.exe /report FILE /format:json) into
-- one SQLite database that keeps every report and shows each machine's latest:
--
--   sqlite3 -bail fleet.db ".param set :folder '/srv/winreports'" ".read fleet/load.sql"
--
-- (-bail: on an error, such as a missing folder, the database stays as it was)
--
-- Every *.json file in the folder (and below it) is read with the sqlite3
-- shell's fsdir() and readfile(). A file already loaded (same name, same
-- modification time) is passed over, so loading a folder again changes
-- nothing. A file that is not a report of ours goes to `skipped` with the
-- reason and is printed; the rest loads.
--
-- A machine is known by its SMBIOS UUID and Windows' MachineGuid together
-- (either alone is shared by clones or by several installations on one
-- board); a report without either (format 1) by its computer name, whatever
-- its case. Its latest report is the one whose file reached the folder last:
-- its own clock decides nothing.

CREATE TABLE IF NOT EXISTS reports (
    id          INTEGER PRIMARY KEY,
    machine     TEXT NOT NULL,
    computer    TEXT NOT NULL, -- as that report named the machine
    written     TEXT NOT NULL, -- by the machine's clock, UTC: "2026-12-12T22:58:01Z"
    file        TEXT NOT NULL,
    file_time   TEXT NOT NULL, -- the file's modification time, UTC, same form
    format      INTEGER NOT NULL,
    clock_ahead INTEGER NOT NULL, -- 1: written more than a day after the file's time
    UNIQUE (file, file_time)
);
CREATE INDEX IF NOT EXISTS reports_by_machine ON reports (machine, file_time);

-- The first column of every row of Installed Programs, AutoRun and StartUp of
-- every report: what `changes` compares.
CREATE TABLE IF NOT EXISTS items (
    report INTEGER NOT NULL, page TEXT NOT NULL, item TEXT NOT NULL,
    PRIMARY KEY (report, page, item)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS skipped (
    file TEXT NOT NULL, file_time TEXT NOT NULL, reason TEXT NOT NULL,
    PRIMARY KEY (file, file_time)
) WITHOUT ROWID;

-- One row per machine, from its latest report.
CREATE TABLE IF NOT EXISTS machines (
    machine      TEXT PRIMARY KEY,
    computer     TEXT NOT NULL, -- its latest name
    written      TEXT NOT NULL,
    release      TEXT,
    file         TEXT,          -- the report it came from
    file_time    TEXT,
    report       INTEGER,       -- reports.id
    domain       TEXT,
    uuid         TEXT,
    machine_guid TEXT,
    errors       TEXT           -- JSON array: what went wrong while that report was collected
);
CREATE INDEX IF NOT EXISTS machines_by_computer ON machines (computer COLLATE NOCASE);
-- The General page: processor, memory, Windows, user, addresses, uptime...
CREATE TABLE IF NOT EXISTS general (
    machine TEXT NOT NULL, computer TEXT NOT NULL, written TEXT NOT NULL,
    description TEXT, information TEXT
);
CREATE TABLE IF NOT EXISTS programs (
    machine TEXT NOT NULL, computer TEXT NOT NULL, written TEXT NOT NULL,
    program TEXT,
    publisher TEXT, -- as the registry holds it (NULL from a format 1 report)
    version TEXT,   -- DisplayVersion as the registry holds it (format 1: as shown)
    uninstall TEXT, regkey TEXT,
    -- The version's first four numbers ("10.2.19041.1" gives 10, 2, 19041, 1; a
    -- missing one 0), to compare as (version_major, version_minor) < (4, 2);
    -- NULL when there is no version.
    version_major INTEGER, version_minor INTEGER, version_build INTEGER, version_revision INTEGER
);
CREATE TABLE IF NOT EXISTS processes (
    machine TEXT NOT NULL, computer TEXT NOT NULL, written TEXT NOT NULL,
    program TEXT, full_path TEXT, owner TEXT, description TEXT
);
CREATE TABLE IF NOT EXISTS startup (
    machine TEXT NOT NULL, computer TEXT NOT NULL, written TEXT NOT NULL,
    program TEXT, target TEXT, arguments TEXT, description TEXT
);
CREATE TABLE IF NOT EXISTS autorun (
    machine TEXT NOT NULL, computer TEXT NOT NULL, written TEXT NOT NULL,
    title TEXT, command TEXT, key_location TEXT
);
CREATE TABLE IF NOT EXISTS drives (
    machine TEXT NOT NULL, computer TEXT NOT NULL, written TEXT NOT NULL,
    drive TEXT, information TEXT, serial TEXT,
    size_free TEXT,       -- as shown: "252 GB (29% Free)"
    size_gb INTEGER,      -- 252 (NULL when not shown)
    free_percent INTEGER, -- 29 (NULL when not shown)
    total_bytes INTEGER,  -- NULL when unknown or from a format 1 report
    free_bytes INTEGER
);
CREATE TABLE IF NOT EXISTS printers (
    machine TEXT NOT NULL, computer TEXT NOT NULL, written TEXT NOT NULL,
    printer TEXT, remarks TEXT
);
CREATE INDEX IF NOT EXISTS general_by_machine ON general (machine);
CREATE INDEX IF NOT EXISTS programs_by_machine ON programs (machine);
CREATE INDEX IF NOT EXISTS processes_by_machine ON processes (machine);
CREATE INDEX IF NOT EXISTS startup_by_machine ON startup (machine);
CREATE INDEX IF NOT EXISTS autorun_by_machine ON autorun (machine);
CREATE INDEX IF NOT EXISTS drives_by_machine ON drives (machine);
CREATE INDEX IF NOT EXISTS printers_by_machine ON printers (machine);
CREATE INDEX IF NOT EXISTS programs_by_name ON programs (program);
CREATE INDEX IF NOT EXISTS autorun_by_title ON autorun (title);

-- For each machine and each two reports in a row (by the files' times), the
-- items of the later one that the earlier one lacked ('added') and those it
-- no longer has ('removed'); `written` is the later report's.
CREATE VIEW IF NOT EXISTS changes (computer, page, item, change, written) AS
    WITH pairs AS (
        SELECT id, machine, written,
               lag(id) OVER (PARTITION BY machine ORDER BY file_time, written, file) AS previous
        FROM reports)
    SELECT m.computer, i.page, i.item, 'added', p.written
    FROM pairs AS p JOIN machines AS m USING (machine) JOIN items AS i ON i.report = p.id
    WHERE p.previous IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM items AS o WHERE o.report = p.previous AND o.page = i.page AND o.item = i.item)
    UNION ALL
    SELECT m.computer, o.page, o.item, 'removed', p.written
    FROM pairs AS p JOIN machines AS m USING (machine) JOIN items AS o ON o.report = p.previous
    WHERE NOT EXISTS (SELECT 1 FROM items AS i WHERE i.report = p.id AND i.page = o.page AND i.item = o.item);

-- Room for the indexes and the temporary tables of a large load (256 MB each at
-- most), so that inserts seldom wait for the disk as the fleet grows.
PRAGMA main.cache_size = -262144;
PRAGMA temp.cache_size = -262144;

BEGIN;

-- The files not loaded yet, as text: a UTF-8 byte-order mark is dropped, UTF-16
-- (with its mark) is decoded below; anything else is taken as UTF-8.
CREATE TEMP TABLE found AS
    SELECT name AS file, strftime('%Y-%m-%dT%H:%M:%SZ', mtime, 'unixepoch') AS file_time
    FROM fsdir(:folder)
    WHERE name LIKE '%.json' AND mode & 61440 = 32768 -- a regular file
      AND NOT EXISTS (SELECT 1 FROM reports AS r
                      WHERE r.file = name AND r.file_time = strftime('%Y-%m-%dT%H:%M:%SZ', mtime, 'unixepoch'));

CREATE TEMP TABLE incoming (
    id INTEGER PRIMARY KEY, file TEXT, file_time TEXT, bytes BLOB, doc TEXT, reason TEXT);
INSERT INTO incoming (file, file_time, bytes)
    SELECT file, file_time, readfile(file) FROM found;
UPDATE incoming SET
    doc = CASE WHEN substr(bytes, 1, 3) = x'EFBBBF' THEN CAST(substr(bytes, 4) AS TEXT)
               WHEN substr(bytes, 1, 2) IN (x'FFFE', x'FEFF') THEN NULL
               ELSE CAST(bytes AS TEXT) END,
    bytes = CASE WHEN substr(bytes, 1, 2) IN (x'FFFE', x'FEFF') THEN bytes END;

-- UTF-16: code unit by code unit (rare files, so no hurry), surrogate pairs joined.
WITH
    hexed AS MATERIALIZED (
        SELECT id, hex(substr(bytes, 3)) AS h, substr(bytes, 1, 2) = x'FFFE' AS little
        FROM incoming WHERE bytes IS NOT NULL),
    digits AS (
        SELECT x.id, s.value AS k, x.little,
               instr('0123456789ABCDEF', substr(x.h, 4 * s.value + 1, 1)) - 1 AS d1,
               instr('0123456789ABCDEF', substr(x.h, 4 * s.value + 2, 1)) - 1 AS d2,
               instr('0123456789ABCDEF', substr(x.h, 4 * s.value + 3, 1)) - 1 AS d3,
               instr('0123456789ABCDEF', substr(x.h, 4 * s.value + 4, 1)) - 1 AS d4
        FROM hexed AS x, generate_series(0, length(x.h) / 4 - 1) AS s),
    units AS (
        SELECT id, k, lag(unit) OVER w AS before, unit, lead(unit) OVER w AS after
        FROM (SELECT id, k, CASE WHEN little THEN d3 * 4096 + d4 * 256 + d1 * 16 + d2
                                 ELSE d1 * 4096 + d2 * 256 + d3 * 16 + d4 END AS unit FROM digits)
        WINDOW w AS (PARTITION BY id ORDER BY k)),
    points AS (
        SELECT id, k,
               CASE WHEN unit BETWEEN 55296 AND 56319
                    THEN CASE WHEN after BETWEEN 56320 AND 57343 THEN 65536 + (unit - 55296) * 1024 + (after - 56320)
                              ELSE -1 END -- a lone surrogate
                    WHEN unit BETWEEN 56320 AND 57343
                    THEN CASE WHEN before BETWEEN 55296 AND 56319 THEN NULL ELSE -1 END
                    ELSE unit END AS code
        FROM units),
    texts AS (
        SELECT id, min(code) AS lowest, group_concat(char(code), '') AS text
        FROM (SELECT id, code FROM points WHERE code IS NOT NULL ORDER BY id, k) GROUP BY id)
UPDATE incoming SET doc = CASE WHEN t.lowest > 0 THEN t.text END,
                    reason = CASE WHEN t.lowest <= 0 THEN 'not UTF-16 text' END
FROM texts AS t WHERE t.id = incoming.id;
UPDATE incoming SET reason = 'empty or unreadable' WHERE reason IS NULL AND doc IS NULL;

-- The regexp function reads a malformed UTF-8 sequence as U+FFFD; a real U+FFFD
-- (which the program writes for bytes it could not read) is taken out first.
UPDATE incoming SET reason = 'not UTF-8 text'
WHERE reason IS NULL
  AND CASE WHEN instr(doc, char(65533)) > 0 THEN replace(doc, char(65533), '') ELSE doc END REGEXP '[\ufffd]';
UPDATE incoming SET reason = 'not JSON' WHERE reason IS NULL AND NOT json_valid(doc);

-- Each document is parsed once into its top-level members, and its pages once
-- into rows: an expression that reads a large JSON text again for every row
-- would make the load grow with the square of a report's size.
CREATE TEMP TABLE members AS
    SELECT i.id, m.key, CASE WHEN m.key <> 'pages' THEN m.value END AS value, m.type
    FROM incoming AS i, json_each(i.doc) AS m WHERE i.reason IS NULL;
CREATE INDEX temp.members_by_id ON members (id, key);

-- What each report says of itself.
CREATE TEMP TABLE heads AS
    SELECT i.id, i.file, i.file_time, i.reason,
           max(CASE WHEN m.key = 'program' THEN m.value END) AS program,
           max(CASE WHEN m.key = 'format' AND m.type = 'integer' THEN m.value END) AS format,
           max(CASE WHEN m.key = 'release' AND m.type = 'text' THEN m.value END) AS release,
           max(CASE WHEN m.key = 'computer' AND m.type = 'text' THEN m.value END) AS computer,
           max(CASE WHEN m.key = 'domain' AND m.type = 'text' THEN m.value END) AS domain,
           max(CASE WHEN m.key = 'uuid' AND m.type = 'text' THEN m.value END) AS uuid,
           max(CASE WHEN m.key = 'machine_guid' AND m.type = 'text' THEN m.value END) AS machine_guid,
           max(CASE WHEN m.key = 'written' AND m.type = 'text' THEN m.value END) AS written,
           max(CASE WHEN m.key = 'pages' THEN m.type END) AS pages_type,
           max(CASE WHEN m.key = 'errors' AND m.type = 'array' THEN m.value END) AS errors
    FROM incoming AS i LEFT JOIN members AS m ON m.id = i.id
    GROUP BY i.id;
UPDATE heads SET reason = 'not a report of this program'
WHERE reason IS NULL
  AND (program IS NOT 'Windows INFO @ Lumora' OR pages_type IS NOT 'array' OR computer IS NULL OR written IS NULL
       OR written NOT GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z');
UPDATE heads SET reason = 'no computer name and no identity'
WHERE reason IS NULL AND computer = '' AND coalesce(uuid, '') = '' AND coalesce(machine_guid, '') = '';

INSERT OR REPLACE INTO skipped (file, file_time, reason)
    SELECT file, file_time, reason FROM heads WHERE reason IS NOT NULL;
DELETE FROM skipped WHERE file IN (SELECT file FROM heads WHERE reason IS NULL);
SELECT 'skipped ' || file || ': ' || reason FROM heads WHERE reason IS NOT NULL ORDER BY file;

INSERT INTO reports (id, machine, computer, written, file, file_time, format, clock_ahead)
    SELECT NULL,
           CASE WHEN coalesce(uuid, '') <> '' OR coalesce(machine_guid, '') <> ''
                THEN 'id ' || upper(coalesce(uuid, '')) || ' ' || lower(coalesce(machine_guid, ''))
                ELSE 'name ' || lower(computer) END,
           computer, written, file, file_time, coalesce(format, 1),
           written > strftime('%Y-%m-%dT%H:%M:%SZ', file_time, '+1 day')
    FROM heads WHERE reason IS NULL ORDER BY file_time, file;

-- The new reports, and their pages (objects only: anything else is passed over).
CREATE TEMP TABLE fresh (
    report INTEGER PRIMARY KEY, incoming INTEGER, machine TEXT, computer TEXT, written TEXT, release TEXT,
    domain TEXT, uuid TEXT, machine_guid TEXT, errors TEXT, file TEXT, file_time TEXT);
INSERT INTO fresh
    SELECT r.id, h.id, r.machine, r.computer, r.written, h.release, h.domain, h.uuid, h.machine_guid, h.errors,
           r.file, r.file_time
    FROM heads AS h JOIN reports AS r ON r.file = h.file AND r.file_time = h.file_time
    WHERE h.reason IS NULL;
CREATE TEMP TABLE pages AS
    SELECT f.report, p.value ->> '$.caption' AS caption, p.value AS page
    FROM fresh AS f JOIN incoming AS i ON i.id = f.incoming, json_each(i.doc, '$.pages') AS p
    WHERE p.type = 'object';
CREATE INDEX temp.pages_by_report ON pages (report);
-- The documents are read: their room in the temporary store goes to what follows.
UPDATE incoming SET doc = NULL;

INSERT OR IGNORE INTO items (report, page, item)
    SELECT report, caption, item
    FROM (SELECT p.report, p.caption,
                 CASE WHEN p.caption = 'AutoRun' THEN r.value ->> '$."Program Title"'
                      ELSE r.value ->> '$.Program' END AS item
          FROM pages AS p, json_each(p.page, '$.rows') AS r
          WHERE p.caption IN ('Installed Programs', 'AutoRun', 'StartUp') AND r.type = 'object')
    WHERE typeof(item) = 'text';

-- Each machine's latest report, where it is a new one.
CREATE TEMP TABLE latest AS
    SELECT f.* FROM fresh AS f
    WHERE f.report IN (SELECT id FROM (SELECT id, row_number() OVER (PARTITION BY machine
                                                                    ORDER BY file_time DESC, written DESC, file DESC) AS n
                                       FROM reports WHERE machine IN (SELECT machine FROM fresh))
                       WHERE n = 1);
CREATE INDEX temp.latest_by_machine ON latest (machine);

DELETE FROM general   WHERE machine IN (SELECT machine FROM latest);
DELETE FROM programs  WHERE machine IN (SELECT machine FROM latest);
DELETE FROM processes WHERE machine IN (SELECT machine FROM latest);
DELETE FROM startup   WHERE machine IN (SELECT machine FROM latest);
DELETE FROM autorun   WHERE machine IN (SELECT machine FROM latest);
DELETE FROM drives    WHERE machine IN (SELECT machine FROM latest);
DELETE FROM printers  WHERE machine IN (SELECT machine FROM latest);

INSERT OR REPLACE INTO machines (machine, computer, written, release, file, file_time, report, domain, uuid,
                                 machine_guid, errors)
    SELECT machine, computer, written, release, file, file_time, report, domain, uuid, machine_guid, errors
    FROM latest;

-- Every row of every page of the latest reports, with the page it is on.
CREATE TEMP TABLE latest_rows AS
    SELECT l.machine, l.computer, l.written, p.caption AS page, r.value AS row
    FROM latest AS l JOIN pages AS p ON p.report = l.report, json_each(p.page, '$.rows') AS r
    WHERE r.type = 'object';

INSERT INTO general
    SELECT machine, computer, written, row ->> '$.Description', row ->> '$.Information'
    FROM latest_rows WHERE page = 'General';
INSERT INTO programs
    WITH read AS MATERIALIZED (
             SELECT machine, computer, written, row ->> '$.Program' AS program, row ->> '$.Publisher' AS publisher,
                    coalesce(row ->> '$.DisplayVersion', row ->> '$.Version') AS version,
                    row ->> '$.Uninstall' AS uninstall, row ->> '$.RegKey' AS regkey
             FROM latest_rows WHERE page = 'Installed Programs'),
         split1 AS MATERIALIZED (
             SELECT *, CASE WHEN instr(version, '.') > 0 THEN substr(version, instr(version, '.') + 1) END AS after1
             FROM read),
         split2 AS MATERIALIZED (
             SELECT *, CASE WHEN instr(after1, '.') > 0 THEN substr(after1, instr(after1, '.') + 1) END AS after2
             FROM split1)
    SELECT machine, computer, written, program, publisher, version, uninstall, regkey,
           CASE WHEN version <> '' THEN CAST(version AS INTEGER) END,
           CASE WHEN version <> '' THEN CAST(coalesce(after1, '0') AS INTEGER) END,
           CASE WHEN version <> '' THEN CAST(coalesce(after2, '0') AS INTEGER) END,
           CASE WHEN version <> '' THEN CAST(coalesce(CASE WHEN instr(after2, '.') > 0
                                                           THEN substr(after2, instr(after2, '.') + 1) END, '0')
                                             AS INTEGER) END
    FROM split2;
INSERT INTO processes
    SELECT machine, computer, written, row ->> '$.Program', row ->> '$."Full Path"', row ->> '$.Owner',
           row ->> '$.Description'
    FROM latest_rows WHERE page = 'Processes';
INSERT INTO startup
    SELECT machine, computer, written, row ->> '$.Program', row ->> '$.Target', row ->> '$.Arguments',
           row ->> '$.Description'
    FROM latest_rows WHERE page = 'StartUp';
INSERT INTO autorun
    SELECT machine, computer, written, row ->> '$."Program Title"', row ->> '$.Command', row ->> '$."Key Location"'
    FROM latest_rows WHERE page = 'AutoRun';
INSERT INTO printers
    SELECT machine, computer, written, row ->> '$."Printer Description"', row ->> '$.Remarks'
    FROM latest_rows WHERE page = 'Printers';
INSERT INTO drives
    SELECT machine, computer, written, row ->> '$.Drive', row ->> '$."Drive Information"', row ->> '$.Serial', size_free,
           CASE WHEN instr(size_free, ' GB') > 0
                THEN CAST(replace(substr(size_free, 1, instr(size_free, ' GB') - 1), ',', '') AS INTEGER) END,
           CASE WHEN instr(size_free, '% Free)') > instr(size_free, '(')
                THEN CAST(trim(substr(size_free, instr(size_free, '(') + 1,
                                      instr(size_free, '% Free)') - instr(size_free, '(') - 1)) AS INTEGER) END,
           CASE WHEN json_type(row, '$.TotalBytes') = 'integer' THEN row ->> '$.TotalBytes' END,
           CASE WHEN json_type(row, '$.FreeBytes') = 'integer' THEN row ->> '$.FreeBytes' END
    FROM (SELECT machine, computer, written, row, row ->> '$."Size (Free Space)"' AS size_free
          FROM latest_rows WHERE page = 'Drives');

DROP TABLE latest_rows;
DROP TABLE pages;
DROP TABLE members;
DROP TABLE latest;
DROP TABLE fresh;
DROP TABLE heads;
DROP TABLE incoming;
DROP TABLE found;

COMMIT;
