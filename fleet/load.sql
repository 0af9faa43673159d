-- Loads a folder of JSON reports (WinInfo.exe /report FILE /format:json) into
-- one SQLite database, one set of rows per machine:
--
--   sqlite3 -bail fleet.db ".param set :folder '/srv/winreports'" ".read fleet/load.sql"
--
-- (-bail: on an error, such as a missing folder, the database stays as it was)
--
-- Every *.json file in the folder (and below it) is read with the sqlite3
-- shell's fsdir(). A machine is known by its computer name; its rows carry the
-- time its report was written (UTC). A report older than or as old as the one
-- loaded for its machine changes nothing, so loading a folder again is
-- harmless; a newer one replaces all of that machine's rows.

CREATE TABLE IF NOT EXISTS machines (
    computer TEXT PRIMARY KEY,
    written  TEXT NOT NULL, -- "2026-12-12T22:58:01Z"
    release  TEXT,
    file     TEXT           -- the report it came from
);
-- The General page: processor, memory, Windows, user, addresses, uptime...
CREATE TABLE IF NOT EXISTS general (
    computer TEXT NOT NULL, written TEXT NOT NULL,
    description TEXT, information TEXT
);
CREATE TABLE IF NOT EXISTS programs (
    computer TEXT NOT NULL, written TEXT NOT NULL,
    program TEXT, version TEXT, uninstall TEXT, regkey TEXT
);
CREATE TABLE IF NOT EXISTS processes (
    computer TEXT NOT NULL, written TEXT NOT NULL,
    program TEXT, full_path TEXT, owner TEXT, description TEXT
);
CREATE TABLE IF NOT EXISTS startup (
    computer TEXT NOT NULL, written TEXT NOT NULL,
    program TEXT, target TEXT, arguments TEXT, description TEXT
);
CREATE TABLE IF NOT EXISTS autorun (
    computer TEXT NOT NULL, written TEXT NOT NULL,
    title TEXT, command TEXT, key_location TEXT
);
CREATE TABLE IF NOT EXISTS drives (
    computer TEXT NOT NULL, written TEXT NOT NULL,
    drive TEXT, information TEXT, serial TEXT,
    size_free TEXT,      -- as shown: "252 GB (29% Free)"
    size_gb INTEGER,     -- 252 (NULL when not shown)
    free_percent INTEGER -- 29 (NULL when not shown)
);
CREATE TABLE IF NOT EXISTS printers (
    computer TEXT NOT NULL, written TEXT NOT NULL,
    printer TEXT, remarks TEXT
);
CREATE INDEX IF NOT EXISTS programs_by_name ON programs (program);
CREATE INDEX IF NOT EXISTS autorun_by_title ON autorun (title);

BEGIN;

CREATE TEMP TABLE incoming AS
    SELECT name AS file, CAST(data AS TEXT) AS doc
    FROM fsdir(:folder)
    WHERE name LIKE '%.json' AND data IS NOT NULL AND json_valid(CAST(data AS TEXT));

-- Of several reports of one machine in the folder, the newest (then the first by name).
CREATE TEMP TABLE newest AS
    SELECT doc ->> '$.computer' AS computer, doc ->> '$.written' AS written, doc, file
    FROM incoming AS i
    WHERE (doc ->> '$.computer') <> '' -- a report without a computer name belongs to no machine
      AND NOT EXISTS (
          SELECT 1 FROM incoming AS j
          WHERE (j.doc ->> '$.computer') = (i.doc ->> '$.computer')
            AND ((j.doc ->> '$.written') > (i.doc ->> '$.written')
                 OR ((j.doc ->> '$.written') = (i.doc ->> '$.written') AND j.file < i.file)));

-- Only what is newer than the database holds.
DELETE FROM newest
WHERE EXISTS (SELECT 1 FROM machines AS m WHERE m.computer = newest.computer AND m.written >= newest.written);

DELETE FROM general   WHERE computer IN (SELECT computer FROM newest);
DELETE FROM programs  WHERE computer IN (SELECT computer FROM newest);
DELETE FROM processes WHERE computer IN (SELECT computer FROM newest);
DELETE FROM startup   WHERE computer IN (SELECT computer FROM newest);
DELETE FROM autorun   WHERE computer IN (SELECT computer FROM newest);
DELETE FROM drives    WHERE computer IN (SELECT computer FROM newest);
DELETE FROM printers  WHERE computer IN (SELECT computer FROM newest);

INSERT OR REPLACE INTO machines (computer, written, release, file)
    SELECT computer, written, doc ->> '$.release', file FROM newest;

-- Every row of every page, with the page it is on.
CREATE TEMP VIEW incoming_rows AS
    SELECT n.computer, n.written, p.value ->> '$.caption' AS page, r.value AS row
    FROM newest AS n, json_each(n.doc, '$.pages') AS p, json_each(p.value, '$.rows') AS r;

INSERT INTO general
    SELECT computer, written, row ->> '$.Description', row ->> '$.Information'
    FROM incoming_rows WHERE page = 'General';
INSERT INTO programs
    SELECT computer, written, row ->> '$.Program', row ->> '$.Version', row ->> '$.Uninstall', row ->> '$.RegKey'
    FROM incoming_rows WHERE page = 'Installed Programs';
INSERT INTO processes
    SELECT computer, written, row ->> '$.Program', row ->> '$."Full Path"', row ->> '$.Owner', row ->> '$.Description'
    FROM incoming_rows WHERE page = 'Processes';
INSERT INTO startup
    SELECT computer, written, row ->> '$.Program', row ->> '$.Target', row ->> '$.Arguments', row ->> '$.Description'
    FROM incoming_rows WHERE page = 'StartUp';
INSERT INTO autorun
    SELECT computer, written, row ->> '$."Program Title"', row ->> '$.Command', row ->> '$."Key Location"'
    FROM incoming_rows WHERE page = 'AutoRun';
INSERT INTO printers
    SELECT computer, written, row ->> '$."Printer Description"', row ->> '$.Remarks'
    FROM incoming_rows WHERE page = 'Printers';
INSERT INTO drives
    SELECT computer, written, row ->> '$.Drive', row ->> '$."Drive Information"', row ->> '$.Serial', size_free,
           CASE WHEN instr(size_free, ' GB') > 0
                THEN CAST(replace(substr(size_free, 1, instr(size_free, ' GB') - 1), ',', '') AS INTEGER) END,
           CASE WHEN instr(size_free, '% Free)') > instr(size_free, '(')
                THEN CAST(trim(substr(size_free, instr(size_free, '(') + 1,
                                      instr(size_free, '% Free)') - instr(size_free, '(') - 1)) AS INTEGER) END
    FROM (SELECT computer, written, row, row ->> '$."Size (Free Space)"' AS size_free
          FROM incoming_rows WHERE page = 'Drives');

DROP VIEW incoming_rows;
DROP TABLE newest;
DROP TABLE incoming;

COMMIT;
