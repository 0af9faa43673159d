#!/usr/bin/env python3
"""Checks the archives ZipDll.dll wrote (ours/manifest.txt) with Info-ZIP unzip,
7-Zip and Python's zipfile: each must pass their tests with its password and
hold exactly the listed entries with the bytes of their sources."""
import collections
import os
import subprocess
import sys
import zipfile

root = os.path.join(sys.argv[1], "ours")
archives = collections.OrderedDict()
# The manifest is in the Windows ANSI code page (1252), the names in the archive in the OEM one.
with open(os.path.join(root, "manifest.txt"), encoding="cp1252") as manifest:
    for line in manifest:
        name, password, entry, source = line.rstrip("\n").split("\t")
        archives.setdefault((name, password), []).append((entry, source))

passed = failed = 0
def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAILED:", what)

for (name, password), entries in archives.items():
    path = os.path.join(root, name)
    pw = ["-P", password] if password else []
    unzip = subprocess.run(["unzip", "-t"] + pw + [path], capture_output=True, text=True, errors="replace")
    check(unzip.returncode == 0 and "No errors detected" in unzip.stdout, f"unzip -t {name}: {unzip.stdout}{unzip.stderr}")
    seven = subprocess.run(["7z", "t", "-p" + password, path], capture_output=True, text=True, errors="replace")
    check(seven.returncode == 0 and "Everything is Ok" in seven.stdout, f"7z t {name}: {seven.stdout}{seven.stderr}")
    try:
        with zipfile.ZipFile(path) as z:
            if password:
                z.setpassword(password.encode("latin-1"))
            check(z.testzip() is None, f"zipfile testzip {name}")
            check(z.namelist() == [e for e, _ in entries], f"zipfile names {name}: {z.namelist()}")
            for entry, source in entries:
                if not source:
                    continue
                with open(os.path.join(root, source), "rb") as f:
                    check(z.read(entry) == f.read(), f"zipfile content {name}:{entry}")
                info = z.getinfo(entry)
                check(bool(info.flag_bits & 1) == bool(password), f"encryption flag {name}:{entry}")
    except Exception as e:  # a reader that cannot open the archive at all
        check(False, f"zipfile {name}: {e!r}")

print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
