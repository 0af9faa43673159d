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

-- What an earlier load in the same session left.
DROP TABLE IF EXISTS temp.staged;

-- The files not loaded yet.
CREATE TEMP TABLE found (file_no INTEGER PRIMARY KEY, file TEXT, file_time TEXT);
INSERT INTO found (file, file_time)
    SELECT name, strftime('%Y-%m-%dT%H:%M:%SZ', mtime, 'unixepoch')
    FROM fsdir(:folder)
    WHERE name LIKE '%.json' AND mode & 61440 = 32768 -- a regular file
      AND NOT EXISTS (SELECT 1 FROM reports AS r
                      WHERE r.file = name AND r.file_time = strftime('%Y-%m-%dT%H:%M:%SZ', mtime, 'unixepoch'))
    -- In the order the reports are numbered, so that their items are written in order.
    ORDER BY 2, 1;

-- Each file is read once and judged as it is read: its text (a UTF-8
-- byte-order mark dropped, UTF-16 decoded) and why it is not a report (NULL
-- when it may be one). "LIMIT -1 OFFSET 0" keeps each inner query a query of
-- its own, so that a file is read, and a text made, once rather than once per
-- use.
CREATE TEMP VIEW files_read AS
    SELECT file_no, doc,
           CASE WHEN doc IS NULL AND utf16 AND length(bytes) >= 4 THEN 'not UTF-16 text'
                WHEN doc IS NULL THEN 'empty or unreadable'
                -- Not UTF-8. length() counts the bytes that do not
                -- continue a character: all of them, when there is no
                -- byte 128-191. Such a text is ASCII, or has bytes above
                -- 191 that start nothing, each of which LIKE reads as
                -- U+FFFD (a quick test). Any other text is read in full
                -- by the regexp function, which reads every malformed
                -- sequence as U+FFFD; a real U+FFFD (which the program
                -- writes for bytes it could not read) is taken out first.
                WHEN CASE WHEN length(doc) = length(CAST(doc AS BLOB)) THEN doc LIKE '%' || char(65533) || '%'
                          ELSE CASE WHEN instr(doc, char(65533)) > 0 THEN replace(doc, char(65533), '')
                                    ELSE doc END REGEXP '[\ufffd]' END THEN 'not UTF-8 text'
                WHEN NOT json_valid(doc) THEN 'not JSON' END AS reason
    FROM (SELECT file_no, bytes, utf16,
                 CASE WHEN substr(bytes, 1, 3) = x'EFBBBF' THEN CAST(substr(bytes, 4) AS TEXT)
                      WHEN NOT utf16 THEN CAST(bytes AS TEXT)
                      -- UTF-16 (rare files, so no hurry): code unit by code
                      -- unit, surrogate pairs joined; NULL if any unit is
                      -- a lone surrogate or a NUL.
                      ELSE (SELECT CASE WHEN min(code) > 0 THEN group_concat(char(code), '') END
                            FROM (SELECT k, CASE WHEN unit BETWEEN 55296 AND 56319
                                                 THEN CASE WHEN after BETWEEN 56320 AND 57343
                                                           THEN 65536 + (unit - 55296) * 1024 + (after - 56320)
                                                           ELSE -1 END
                                                 WHEN unit BETWEEN 56320 AND 57343
                                                 THEN CASE WHEN before BETWEEN 55296 AND 56319 THEN NULL ELSE -1 END
                                                 ELSE unit END AS code
                                  FROM (SELECT k, lag(unit) OVER w AS before, unit, lead(unit) OVER w AS after
                                        FROM (SELECT k, CASE WHEN little THEN d3 * 4096 + d4 * 256 + d1 * 16 + d2
                                                             ELSE d1 * 4096 + d2 * 256 + d3 * 16 + d4 END AS unit
                                              FROM (SELECT s.value AS k, substr(bytes, 1, 2) = x'FFFE' AS little,
                                                           instr('0123456789ABCDEF', substr(hex(substr(bytes, 3 + 2 * s.value, 2)), 1, 1)) - 1 AS d1,
                                                           instr('0123456789ABCDEF', substr(hex(substr(bytes, 3 + 2 * s.value, 2)), 2, 1)) - 1 AS d2,
                                                           instr('0123456789ABCDEF', substr(hex(substr(bytes, 3 + 2 * s.value, 2)), 3, 1)) - 1 AS d3,
                                                           instr('0123456789ABCDEF', substr(hex(substr(bytes, 3 + 2 * s.value, 2)), 4, 1)) - 1 AS d4
                                                    FROM generate_series(0, length(bytes) / 2 - 2) AS s))
                                        WINDOW w AS (ORDER BY k))
                                  ORDER BY k)
                            WHERE code IS NOT NULL) END AS doc
          FROM (SELECT file_no, bytes, coalesce(substr(bytes, 1, 2) IN (x'FFFE', x'FEFF'), 0) AS utf16
                FROM (SELECT file_no, readfile(file) AS bytes FROM found LIMIT -1 OFFSET 0)
                LIMIT -1 OFFSET 0)
          LIMIT -1 OFFSET 0)
    LIMIT -1 OFFSET 0;

-- The same pass takes each text apart: what the report says of itself and the
-- values of the rows of its pages. The texts themselves are never stored: with
-- tens of thousands of reports every copy of them costs more than reading them.
--
-- `staged` holds, for each file, one row of its own (caption '', page_no and
-- row_no -1) with `reason`, `head` and `pages_type`; and for each row (an object)
-- of each page (an object) with a caption of this program's, the row's values,
-- page by page, in the columns each page's table takes them in:
--
--   page               c1             c2                 c3             c4                 c5          c6
--   General            Description    Information
--   StartUp            Program        Target             Arguments      Description
--   AutoRun            Program Title  Command            Key Location
--   Installed Programs Program        Publisher          version [1]    Uninstall          RegKey
--   Processes          Program        Full Path          Owner          Description
--   Printers           Printer Description  Remarks
--   Drives             Drive          Drive Information  Serial         Size (Free Space)  TotalBytes  FreeBytes
--
--   [1] DisplayVersion; in a format 1 report, Version (as shown)
--
-- c1 is also what `changes` compares on the pages it follows.
CREATE TEMP TABLE staged (
    caption TEXT NOT NULL, file_no INTEGER NOT NULL, page_no INTEGER NOT NULL, row_no INTEGER NOT NULL,
    c1, c2, c3, c4, c5, c6,
    reason TEXT,
    head TEXT,       -- [program, format, release, computer, domain, uuid, machine_guid, written, errors]
    pages_type TEXT, -- json_type of "pages"
    PRIMARY KEY (caption, file_no, page_no, row_no)) WITHOUT ROWID;
-- CROSS JOIN keeps the files the outer loop; each inner query (LIMIT -1 OFFSET
-- 0) copies a page or a row once rather than once per use.
INSERT INTO staged (caption, file_no, page_no, row_no, c1, c2, c3, c4, c5, c6, reason, head, pages_type)
    SELECT caption, file_no, page_no, row_no,
           CASE caption WHEN 'General' THEN row ->> '$.Description'
                        WHEN 'AutoRun' THEN row ->> '$."Program Title"'
                        WHEN 'Printers' THEN row ->> '$."Printer Description"'
                        WHEN 'Drives' THEN row ->> '$.Drive'
                        WHEN '' THEN NULL
                        ELSE row ->> '$.Program' END,
           CASE caption WHEN 'General' THEN row ->> '$.Information'
                        WHEN 'StartUp' THEN row ->> '$.Target'
                        WHEN 'AutoRun' THEN row ->> '$.Command'
                        WHEN 'Installed Programs' THEN row ->> '$.Publisher'
                        WHEN 'Processes' THEN row ->> '$."Full Path"'
                        WHEN 'Printers' THEN row ->> '$.Remarks'
                        WHEN 'Drives' THEN row ->> '$."Drive Information"' END,
           CASE caption WHEN 'StartUp' THEN row ->> '$.Arguments'
                        WHEN 'AutoRun' THEN row ->> '$."Key Location"'
                        WHEN 'Installed Programs' THEN coalesce(row ->> '$.DisplayVersion', row ->> '$.Version')
                        WHEN 'Processes' THEN row ->> '$.Owner'
                        WHEN 'Drives' THEN row ->> '$.Serial' END,
           CASE caption WHEN 'StartUp' THEN row ->> '$.Description'
                        WHEN 'Installed Programs' THEN row ->> '$.Uninstall'
                        WHEN 'Processes' THEN row ->> '$.Description'
                        WHEN 'Drives' THEN row ->> '$."Size (Free Space)"' END,
           CASE caption WHEN 'Installed Programs' THEN row ->> '$.RegKey'
                        WHEN 'Drives' THEN CASE WHEN json_type(row, '$.TotalBytes') = 'integer'
                                                THEN row ->> '$.TotalBytes' END END,
           CASE WHEN caption = 'Drives' AND json_type(row, '$.FreeBytes') = 'integer' THEN row ->> '$.FreeBytes' END,
           reason, head, pages_type
    FROM (SELECT CASE WHEN dp.own THEN '' ELSE dp.caption END AS caption, dp.file_no,
                 coalesce(dp.page_no, -1) AS page_no, coalesce(r.key, -1) AS row_no, r.value AS row,
                 dp.reason, dp.head, dp.pages_type
          FROM (SELECT d.file_no, k.own, p.key AS page_no, p.value AS page, p.value ->> '$.caption' AS caption,
                       CASE WHEN k.own THEN d.reason END AS reason,
                       CASE WHEN k.own AND d.reason IS NULL
                            THEN json_extract(d.doc, '$.program', '$.format', '$.release', '$.computer', '$.domain',
                                              '$.uuid', '$.machine_guid', '$.written', '$.errors') END AS head,
                       CASE WHEN k.own AND d.reason IS NULL THEN json_type(d.doc, '$.pages') END AS pages_type
                FROM files_read AS d
                     CROSS JOIN (SELECT 1 AS own UNION ALL SELECT 0) AS k
                     LEFT JOIN json_each(CASE WHEN NOT k.own AND d.reason IS NULL
                                                   AND json_type(d.doc, '$.pages') = 'array' THEN d.doc END,
                                         '$.pages') AS p
                WHERE k.own OR (p.type = 'object'
                                AND p.value ->> '$.caption' IN ('General', 'StartUp', 'AutoRun', 'Processes',
                                                               'Installed Programs', 'Drives', 'Printers'))
                LIMIT -1 OFFSET 0) AS dp
               LEFT JOIN json_each(CASE WHEN NOT dp.own THEN dp.page END, '$.rows') AS r
          WHERE dp.own OR r.type = 'object'
          LIMIT -1 OFFSET 0);

-- What each report says of itself.
CREATE TEMP TABLE heads AS
    SELECT s.file_no, f.file, f.file_time, s.reason,
           head ->> '$[0]' AS program,
           CASE WHEN json_type(head, '$[1]') = 'integer' THEN head ->> '$[1]' END AS format,
           CASE WHEN json_type(head, '$[2]') = 'text' THEN head ->> '$[2]' END AS release,
           CASE WHEN json_type(head, '$[3]') = 'text' THEN head ->> '$[3]' END AS computer,
           CASE WHEN json_type(head, '$[4]') = 'text' THEN head ->> '$[4]' END AS domain,
           CASE WHEN json_type(head, '$[5]') = 'text' THEN head ->> '$[5]' END AS uuid,
           CASE WHEN json_type(head, '$[6]') = 'text' THEN head ->> '$[6]' END AS machine_guid,
           CASE WHEN json_type(head, '$[7]') = 'text' THEN head ->> '$[7]' END AS written,
           pages_type,
           CASE WHEN json_type(head, '$[8]') = 'array' THEN head ->> '$[8]' END AS errors
    FROM staged AS s JOIN found AS f USING (file_no)
    WHERE s.caption = '' AND s.page_no = -1;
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

-- The new reports.
CREATE TEMP TABLE fresh (
    report INTEGER PRIMARY KEY, file_no INTEGER, machine TEXT, computer TEXT, written TEXT, release TEXT,
    domain TEXT, uuid TEXT, machine_guid TEXT, errors TEXT, file TEXT, file_time TEXT);
INSERT INTO fresh
    SELECT r.id, h.file_no, r.machine, r.computer, r.written, h.release, h.domain, h.uuid, h.machine_guid, h.errors,
           r.file, r.file_time
    FROM heads AS h JOIN reports AS r ON r.file = h.file AND r.file_time = h.file_time
    WHERE h.reason IS NULL;

-- The items that `changes` compares.
INSERT OR IGNORE INTO items (report, page, item)
    SELECT f.report, s.caption, s.c1
    FROM fresh AS f CROSS JOIN staged AS s -- report by report
    WHERE s.file_no = f.file_no AND s.caption IN ('Installed Programs', 'AutoRun', 'StartUp') AND typeof(s.c1) = 'text';

-- Each machine's latest report, where it is a new one.
CREATE TEMP TABLE latest AS
    SELECT f.* FROM fresh AS f
    WHERE f.report IN (SELECT id FROM (SELECT id, row_number() OVER (PARTITION BY machine
                                                                    ORDER BY file_time DESC, written DESC, file DESC) AS n
                                       FROM reports WHERE machine IN (SELECT machine FROM fresh))
                       WHERE n = 1)
    -- Machine by machine, so that each table's index on its machine is written in order.
    ORDER BY f.machine;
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
CREATE TEMP VIEW latest_rows AS
    SELECT l.machine, l.computer, l.written, s.caption AS page, s.c1, s.c2, s.c3, s.c4, s.c5, s.c6
    FROM latest AS l CROSS JOIN staged AS s -- in the order of `latest`
    WHERE s.file_no = l.file_no AND s.page_no >= 0;

INSERT INTO general
    SELECT machine, computer, written, c1, c2 FROM latest_rows WHERE page = 'General';
-- A version's first four numbers: "10.2.19041.1" gives 10, 2, 19041, 1 (a
-- missing one 0). Written out in full: a query of its own for each step would
-- copy every row once more.
INSERT INTO programs
    SELECT machine, computer, written, c1, c2, c3, c4, c5,
           CASE WHEN c3 <> '' THEN CAST(c3 AS INTEGER) END,
           CASE WHEN c3 <> '' THEN
               CASE WHEN instr(c3, '.') > 0
                    THEN CAST(substr(c3, instr(c3, '.') + 1) AS INTEGER) ELSE 0 END END,
           CASE WHEN c3 <> '' THEN
               CASE WHEN instr(c3, '.') > 0 AND instr(substr(c3, instr(c3, '.') + 1), '.') > 0
                    THEN CAST(substr(substr(c3, instr(c3, '.') + 1),
                                     instr(substr(c3, instr(c3, '.') + 1), '.') + 1) AS INTEGER) ELSE 0 END END,
           CASE WHEN c3 <> '' THEN
               CASE WHEN instr(c3, '.') > 0 AND instr(substr(c3, instr(c3, '.') + 1), '.') > 0
                         AND instr(substr(substr(c3, instr(c3, '.') + 1),
                                          instr(substr(c3, instr(c3, '.') + 1), '.') + 1), '.') > 0
                    THEN CAST(substr(substr(substr(c3, instr(c3, '.') + 1),
                                            instr(substr(c3, instr(c3, '.') + 1), '.') + 1),
                                     instr(substr(substr(c3, instr(c3, '.') + 1),
                                                  instr(substr(c3, instr(c3, '.') + 1), '.') + 1), '.') + 1)
                              AS INTEGER) ELSE 0 END END
    FROM latest_rows WHERE page = 'Installed Programs';
INSERT INTO processes
    SELECT machine, computer, written, c1, c2, c3, c4 FROM latest_rows WHERE page = 'Processes';
INSERT INTO startup
    SELECT machine, computer, written, c1, c2, c3, c4 FROM latest_rows WHERE page = 'StartUp';
INSERT INTO autorun
    SELECT machine, computer, written, c1, c2, c3 FROM latest_rows WHERE page = 'AutoRun';
INSERT INTO printers
    SELECT machine, computer, written, c1, c2 FROM latest_rows WHERE page = 'Printers';
INSERT INTO drives
    SELECT machine, computer, written, c1, c2, c3, c4,
           CASE WHEN instr(c4, ' GB') > 0 THEN CAST(replace(substr(c4, 1, instr(c4, ' GB') - 1), ',', '') AS INTEGER) END,
           CASE WHEN instr(c4, '% Free)') > instr(c4, '(')
                THEN CAST(trim(substr(c4, instr(c4, '(') + 1, instr(c4, '% Free)') - instr(c4, '(') - 1)) AS INTEGER) END,
           c5, c6
    FROM latest_rows WHERE page = 'Drives';

-- `staged` is left to go with the connection: dropping it would read it all again.
DROP VIEW latest_rows;
DROP TABLE latest;
DROP TABLE fresh;
DROP TABLE heads;
DROP VIEW files_read;
DROP TABLE found;

COMMIT;
