#!/usr/bin/env python3
"""Checks the archives ZipDll.dll wrote (ours/manifest.txt) with Info-ZIP unzip,
7-Zip and Python's zipfile: each must pass their tests with its password (and
fail 7-Zip's with a wrong one) and hold exactly the listed entries with the
bytes of their sources. AES entries are checked by 7-Zip alone (Info-ZIP unzip
and zipfile do not decrypt them); those of 20 bytes or more are AE-1 and carry
the CRC of their source, which 7-Zip's test checks too. Names in UTF-8 are read
back by all three."""
import collections
import os
import subprocess
import struct
import sys
import zipfile
import zlib

def aes_version(extra):
    """The vendor version of an AES field 0x9901 in an extra field, or None."""
    pos = 0
    while pos + 4 <= len(extra):
        field_id, length = struct.unpack_from("<HH", extra, pos)
        if field_id == 0x9901 and length >= 7:
            return struct.unpack_from("<H", extra, pos + 4)[0]
        pos += 4 + length
    return None

root = os.path.join(sys.argv[1], "ours")
archives = collections.OrderedDict()
# The manifest is in the Windows ANSI code page (1252), the names in the archive in the OEM one or UTF-8.
with open(os.path.join(root, "manifest.txt"), encoding="cp1252") as manifest:
    for line in manifest:
        name, password, entry, source, scheme = line.rstrip("\n").split("\t")
        archives.setdefault((name, password, scheme), []).append((entry, source))

# Names printed as UTF-8 whatever the caller's locale.
utf8_env = dict(os.environ, LC_ALL="C.UTF-8")

passed = failed = 0
def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAILED:", what)

def run(args):
    return subprocess.run(args, capture_output=True, env=utf8_env)

for (name, password, scheme), entries in archives.items():
    path = os.path.join(root, name)
    aes = scheme == "aes"
    names = [e for e, _ in entries]
    if not aes:
        pw = ["-P", password] if password else []
        unzip = subprocess.run(["unzip", "-t"] + pw + [path], capture_output=True, text=True, errors="replace")
        check(unzip.returncode == 0 and "No errors detected" in unzip.stdout, f"unzip -t {name}: {unzip.stdout}{unzip.stderr}")
    seven = subprocess.run(["7z", "t", "-p" + password, path], capture_output=True, text=True, errors="replace")
    check(seven.returncode == 0 and "Everything is Ok" in seven.stdout, f"7z t {name}: {seven.stdout}{seven.stderr}")
    if password:
        wrong = subprocess.run(["7z", "t", "-p" + password + "x", path], capture_output=True, text=True, errors="replace")
        has_data = any(source and os.path.getsize(os.path.join(root, source)) for _, source in entries)
        if has_data:
            check(wrong.returncode != 0, f"7z t {name} with a wrong password passed")
    if aes:
        for entry, source in entries:
            if not source:
                continue
            out = run(["7z", "e", "-so", "-p" + password, path, entry])
            with open(os.path.join(root, source), "rb") as f:
                check(out.returncode == 0 and out.stdout == f.read(), f"7z e {name}:{entry}: {out.stderr!r}")
    if name.startswith("utf8-"):
        # Names in UTF-8 as the other readers list them.
        listed = run(["unzip", "-Z1", path]).stdout.decode("utf-8", "replace").splitlines()
        check(listed == names, f"unzip -Z1 {name}: {listed} != {names}")
        slt = run(["7z", "l", "-slt", path]).stdout.decode("utf-8", "replace").splitlines()
        paths = [l[len("Path = "):] for l in slt if l.startswith("Path = ")][1:]
        check(paths == [n.rstrip("/") for n in names], f"7z l {name}: {paths} != {names}")
    try:
        with zipfile.ZipFile(path) as z:
            check(z.namelist() == names, f"zipfile names {name}: {z.namelist()}")
            if aes:
                sources = dict(entries)
                for info in z.infolist():
                    if not info.is_dir():
                        check(info.compress_type == 99 and info.flag_bits & 1, f"AES entry {name}:{info.filename}")
                        ae1 = info.file_size >= 20
                        check(aes_version(info.extra) == (1 if ae1 else 2), f"AE-1 from 20 bytes {name}:{info.filename}")
                        source = sources.get(info.filename)
                        if ae1 and source:
                            with open(os.path.join(root, source), "rb") as f:
                                check(info.CRC == zlib.crc32(f.read()), f"AE-1 CRC {name}:{info.filename}")
                        elif not ae1:
                            check(info.CRC == 0, f"AE-2 without CRC {name}:{info.filename}")
                continue
            if password:
                z.setpassword(password.encode("latin-1"))
            check(z.testzip() is None, f"zipfile testzip {name}")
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
