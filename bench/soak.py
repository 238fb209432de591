#!/usr/bin/env python3
"""Soak: one DELETE-mode dromlex run over a large inbound holding every kind
of TIC, built under AddressSanitizer, then its log, its board and its file
base checked TIC by TIC.

The mix: the four producer layouts (Tick v2.00, Tick v2.10, AllFix,
FileMgr) with plain files; ZIP, ARJ and LZH archives with and without a
File_Id.Diz; EICAR test files (plain and inside a ZIP) under the scanner
(ClamAV behind TBSCAN, with a one-line signature database); NodeDiffs (ARC
archives unpacked by PKUNPAK and deleted); files that never arrived; areas
that are not configured; and TICs that replace an older release the file
base already holds.

Every TIC must be logged once with its layout and its outcome; every placed
file must be in its area directory and in the file base exactly once, with
the File_Id.Diz text or the TIC's description; every replaced file must be
gone from both; what stays in the inbound directory must be exactly the
renamed TICs (.BIC, .BAD, .VIC) and the files they name; the summary's
counts must match. Nothing else may be left anywhere on the board.

    bench/soak.py [--bin build-sanitize/bin] [--tics 10000] [--workdir DIR] [--keep]

Too long for CI; run it by hand after changes to the run sequence.
"""

import argparse
import collections
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

# The board's programs get the system's program directories and nothing a
# shell of the machine's user added: a program of that name found first
# elsewhere (an installed rafile, say) would be timed instead of this build's.
SYSTEM_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"

HERE = os.path.dirname(os.path.abspath(__file__))
EICAR = b"X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*"
SIGNATURE = b"44d88612fea8a8f36de82e1278abb02f:68:Eicar-Test-Signature\n"
AREAS = [("GAMES", "1"), ("UTILS", "2"), ("TEXTS", "3")]
PAYLOAD = bytes((i * 7) % 251 for i in range(700))
DIZ_TEXT = "Soak archive with its own description"

# (kind, weight): how often each kind comes round in every 100 TICs.
MIX = [
    ("tick200", 8), ("tick210", 8), ("allfix", 8), ("filemgr", 8),
    ("zip_diz", 8), ("zip", 6), ("arj_diz", 7), ("arj", 5), ("lzh_diz", 7), ("lzh", 5),
    ("eicar_zip", 4), ("eicar_lzh", 3), ("nodediff", 3), ("missing", 4), ("bad_area", 5),
    ("replaces", 11),
]
LAYOUT_LABEL = {"T2": "(Tick v2.00)", "T1": "(Tick v2.10)", "A": "(AllFix)", "F": "(Filemgr GAMMA/0.31)"}


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


# --- Archives -----------------------------------------------------------

def zip_archive(members):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in members:
            archive.writestr(name, data)
    return out.getvalue()


def tool_archive(tool, args, members, workdir, out_name):
    src = tempfile.mkdtemp(dir=workdir)
    for name, data in members:
        with open(os.path.join(src, name), "wb") as f:
            f.write(data)
    out = os.path.join(src, out_name)
    subprocess.run([tool] + args + [out] + [m[0] for m in members], cwd=src, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, "rb") as f:
        data = f.read()
    shutil.rmtree(src)
    return data


def archives(workdir):
    diz = ("FILE_ID.DIZ", DIZ_TEXT.encode("ascii") + b"\r\n")
    body = ("PAYLOAD.BIN", PAYLOAD)
    arj = ["a", "-y", "-+"]
    lha = ["a"]  # jlha (Debian's jlha-utils)
    return {
        "zip_diz": zip_archive([diz, body]), "zip": zip_archive([body]),
        "arj_diz": tool_archive("arj", arj, [diz, body], workdir, "X.ARJ"),
        "arj": tool_archive("arj", arj, [body], workdir, "X.ARJ"),
        "lzh_diz": tool_archive("jlha", lha, [diz, body], workdir, "X.LZH"),
        "lzh": tool_archive("jlha", lha, [body], workdir, "X.LZH"),
        "eicar_zip": zip_archive([("EICAR.COM", EICAR)]),
        "eicar_lzh": tool_archive("jlha", lha, [diz, ("EICAR.COM", EICAR)], workdir, "X.LZH"),
        "nodediff": tool_archive("arc", ["a"], [("NODEDIFF.TXT", b";A nodelist difference\r\n")],
                                 workdir, "X.ARC"),
    }


# --- TICs ---------------------------------------------------------------

def tic_text(layout, file_name, area, desc, replaces):
    """The TIC in one producer's line order (values at their positions)."""
    if layout in ("T2", "T1"):
        lines = ["Area " + area, "Origin 2:280/1", "From 2:280/100", "File " + file_name,
                 "Desc " + desc, "CRC 0B31C7AA"]
        if layout == "T2":
            lines += ["Created by Tick v2.00 (c) 2:280/1", "Size 700", "Date 11-02-95"]
        else:
            lines += ["Created by Tick v2.10 (c) 2:280/1", "Size 700", "Date 11-02-95",
                      "App 2:280/1 Tick 2.10", "Release 11-02-95"]
        if replaces:
            lines.append("Replaces " + replaces)
        lines += ["Path 2:280/1 815323200 Thu Nov 02 12:00:00 1995 GMT", "Seenby 2:280/100", "Pw HUSH"]
    elif layout == "A":
        lines = ["Area " + area, "Origin 1:100/1", "From 1:100/10", "Created by AllFix v4.33",
                 "Size 700"]
        if replaces:
            lines.append("Replaces " + replaces)
        lines += ["Magic SOAK", "File " + file_name, "Desc " + desc, "Crc 1234ABCD",
                  "Path 1:100/1 812345678", "Seenby 1:100/10", "Pw X"]
    else:
        lines = ["Created by FileMgr GAMMA/0.31", "File " + file_name]
        if replaces:
            lines.append("Replaces " + replaces)
        lines += ["Desc " + desc, "Area " + area, "Crc 0F0F0F0F", "Dummy", "From 1:300/1",
                  "Path 1:300/1 813000000", "Seenby 1:300/2"]
    return crlf(lines)


Tic = collections.namedtuple("Tic", "tic_name layout kind file_name area desc replaces content")


def kinds_in_order(n):
    """n kinds, the MIX weights spread evenly (weighted round robin)."""
    total = sum(w for _, w in MIX)
    credit = {k: 0.0 for k, _ in MIX}
    order = []
    for _ in range(n):
        for k, w in MIX:
            credit[k] += w / total
        kind = max(credit, key=credit.get)
        credit[kind] -= 1
        order.append(kind)
    return order


def make_tics(n, blobs):
    tics = []
    layouts = ["T2", "T1", "A", "F"]
    nodediffs = 0
    for i, kind in enumerate(kinds_in_order(n)):
        layout = {"tick200": "T2", "tick210": "T1", "allfix": "A", "filemgr": "F"}.get(kind, layouts[i % 4])
        prefix = {"T2": "T", "T1": "T", "A": "A", "F": "B"}[layout]
        tic_name = "%s%07d.TIC" % (prefix, i)
        area = AREAS[i % len(AREAS)][0]
        desc = "Soak file number %d" % i
        replaces = ""
        content = PAYLOAD
        if kind in blobs:
            extension = {"zip": "ZIP", "arj": "ARJ", "lzh": "LZH", "nodediff": "ARC"}[kind.split("_")[-1]
                                                                                 if kind.startswith("eicar")
                                                                                 else kind.split("_")[0]]
            content = blobs[kind]
            file_name = "F%07d.%s" % (i, extension)
        else:
            file_name = "F%07d.BIN" % i
        if kind == "nodediff":
            file_name = "NODEDIFF.%s%02d" % ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"[nodediffs // 100], nodediffs % 100)
            nodediffs += 1
            area = "NODEDIFF"
        if kind == "bad_area":
            area = "NOSUCHAREA"
        if kind == "replaces":
            replaces = "O%07d.BIN" % i
        tics.append(Tic(tic_name, layout, kind, file_name, area, desc, replaces, content))
    return tics


# --- The board ----------------------------------------------------------

def config():
    settings = ["2", "DELETE", "TBAV", r"C:\SCAN", "N", "Y", "Y", "PKUNPAK", "Y", r"C:\NODEDIFF",
                "Y", r"C:\ARC", r"C:\FD\IN", "N"]
    areas = []
    for tag, number in AREAS:
        areas += [tag, number, "C:\\FILES\\" + tag]
    areas += ["NODEDIFF", "", r"C:\FILES\NODEDIFF"]
    return crlf(settings + ["---"] + areas)


def make_board(root, tics, env, bin_dir):
    for d in ["BBS", "FD/IN", "ARC", "SCAN", "NODEDIFF", "FILES/NODEDIFF"] + ["FILES/" + t for t, _ in AREAS]:
        os.makedirs(os.path.join(root, d))
    with open(os.path.join(root, "SCAN", "test.hdb"), "wb") as f:
        f.write(SIGNATURE)
    with open(os.path.join(root, "BBS", "DROMLEX.CFG"), "wb") as f:
        f.write(config())
    inbound = os.path.join(root, "FD", "IN")
    old_lists = collections.defaultdict(list)
    for t in tics:
        if t.kind != "missing":
            with open(os.path.join(inbound, t.file_name), "wb") as f:
                f.write(t.content)
        with open(os.path.join(inbound, t.tic_name), "wb") as f:
            f.write(tic_text(t.layout, t.file_name, t.area, t.desc, t.replaces))
        if t.replaces:
            with open(os.path.join(root, "FILES", t.area, t.replaces), "wb") as f:
                f.write(b"an older release\r\n")
            old_lists[t.area].append(t.replaces + " Older release of " + t.file_name)
    # The older releases are in the file base before the run.
    for tag, number in AREAS:
        if not old_lists[tag]:
            continue
        area_dir = os.path.join(root, "FILES", tag)
        with open(os.path.join(area_dir, "OLD.LST"), "wb") as f:
            f.write(crlf(old_lists[tag]))
        rafile(bin_dir, root, env, ["import", number, "C:\\FILES\\%s\\OLD.LST" % tag])
        os.remove(os.path.join(area_dir, "OLD.LST"))


def rafile(bin_dir, root, env, args):
    proc = subprocess.run([os.path.join(bin_dir, "rafile")] + args, cwd=os.path.join(root, "BBS"),
                          env=env, stdin=subprocess.DEVNULL, capture_output=True)
    if proc.returncode != 0:
        sys.exit("rafile %s failed: %s" % (" ".join(args), proc.stdout + proc.stderr))
    return proc.stdout.decode("latin-1")


# --- Checks -------------------------------------------------------------

class Failures:
    def __init__(self):
        self.items = []

    def check(self, condition, message):
        if not condition:
            self.items.append(message)


def tic_blocks(log_lines):
    """The log's lines per TIC: from its "** Processing" line to the next."""
    blocks = collections.defaultdict(list)
    current = None
    for line in log_lines:
        m = re.match(r"\d\d:\d\d:\d\d  \*\* Processing (\S+) (\(.*\))$", line)
        if m:
            current = m.group(1)
            blocks[current].append(line)
        elif current:
            blocks[current].append(line)
    return blocks


def expected_outcome(t):
    """(lines that must be in the TIC's block, where its files end up)."""
    if t.kind == "missing":
        return ["Renamed %s to %s.BIC." % (t.tic_name, t.tic_name[:-4])], "bic"
    if t.kind == "bad_area":
        return ["Renamed %s to %s.BAD." % (t.tic_name, t.tic_name[:-4])], "bad"
    if t.kind.startswith("eicar"):
        return ["TBSCAN.EXE REPORTED %s WAS INFECTED WITH A VIRUS!!" % t.file_name,
                "RENAMED %s TO %s.VIC." % (t.tic_name, t.tic_name[:-4])], "vic"
    if t.kind == "nodediff":
        return ["Decompressing %s to C:\\NODEDIFF with Pkunpak.Exe." % t.file_name,
                "Deleting %s and %s" % (t.file_name, t.tic_name)], "nodediff"
    lines = []
    if t.kind.endswith("_diz"):
        lines.append("Searching %s for File_Id.Diz." % t.file_name)
    if t.replaces:
        lines.append("Killing file %s using Rafile.Exe." % t.replaces)
    return lines, "placed"


def check_everything(root, tics, log_text, bin_dir, env, failures):
    log_lines = log_text.split("\r\n")
    blocks = tic_blocks(log_lines)
    inbound = os.path.join(root, "FD", "IN")
    left = set(os.listdir(inbound))
    expected_left = set()
    area_files = {tag: set(os.listdir(os.path.join(root, "FILES", tag))) for tag, _ in AREAS}
    base = collections.defaultdict(list)  # (area number, name) -> descriptions
    listing = rafile(bin_dir, root, env, ["list"])
    area_number = None
    for line in listing.splitlines():
        m = re.match(r"^; Area (\d+)$", line)
        if m:
            area_number = m.group(1)
        elif line.strip():
            name, _, description = line.partition(" ")
            base[(area_number, name)].append(description.strip())
    numbers = dict(AREAS)
    counts = collections.Counter()
    placed_bytes = 0
    for t in tics:
        block = blocks.get(t.tic_name)
        failures.check(block is not None, "%s (%s) is not in the log" % (t.tic_name, t.kind))
        if block is None:
            continue
        processing = [l for l in block if "** Processing " + t.tic_name in l]
        failures.check(len(processing) == 1, "%s logged %d times" % (t.tic_name, len(processing)))
        failures.check(block[0].endswith(LAYOUT_LABEL[t.layout]),
                       "%s read as %s" % (t.tic_name, block[0]))
        text = "\n".join(block)
        must, where = expected_outcome(t)
        for piece in must:
            failures.check(piece in text, "%s (%s): no '%s' in\n%s" % (t.tic_name, t.kind, piece, text))
        stem = t.tic_name[:-4]
        # A TIC whose file never arrived counts as bad, not as processed.
        counts["processed" if where != "bic" else "bad"] += 1
        if where == "bic":
            expected_left.add(stem + ".BIC")
        elif where == "bad":
            expected_left |= {stem + ".BAD", t.file_name}
            counts["bad"] += 1
        elif where == "vic":
            expected_left.add(stem + ".VIC")
            counts["virus"] += 1
        elif where == "nodediff":
            counts["nodediffs"] += 1
        else:
            number = numbers[t.area]
            failures.check(t.file_name in area_files[t.area], "%s not in %s" % (t.file_name, t.area))
            entries = base.get((number, t.file_name), [])
            failures.check(len(entries) == 1, "%s is %d times in the file base" % (t.file_name, len(entries)))
            want = DIZ_TEXT if t.kind.endswith("_diz") else t.desc
            if entries:
                failures.check(entries[0].startswith(want),
                               "%s described as %r, not %r" % (t.file_name, entries[0], want))
            if t.replaces:
                failures.check(t.replaces not in area_files[t.area], "%s still on disk" % t.replaces)
                failures.check((number, t.replaces) not in base, "%s still in the file base" % t.replaces)
            counts["placed"] += 1
            placed_bytes += len(t.content)
    # An infected file is renamed by "ren NAME *.V*": its extension starts with V.
    infected = {n for n in left if n.startswith("F") and "." in n and n.split(".")[1].startswith("V")}
    vic_files = {t.file_name for t in tics if t.kind.startswith("eicar")}
    failures.check(len(infected) == len(vic_files),
                   "%d infected files kept for %d virus TICs" % (len(infected), len(vic_files)))
    unexpected = left - expected_left - infected
    failures.check(not unexpected, "left in the inbound: %s" % sorted(unexpected)[:20])
    missing = expected_left - left
    failures.check(not missing, "gone from the inbound: %s" % sorted(missing)[:20])
    for tag, _ in AREAS:
        placed_here = {t.file_name for t in tics if t.area == tag and expected_outcome(t)[1] == "placed"}
        extra = area_files[tag] - placed_here
        failures.check(not extra, "unexpected in %s: %s" % (tag, sorted(extra)[:20]))
    failures.check(len(base) == counts["placed"],
                   "%d file-base entries for %d placed files" % (len(base), counts["placed"]))
    leftovers = [os.path.join(d, f) for d, _, files in os.walk(root) for f in files
                 if f.startswith(".") or f.lower().endswith(".cap") or f.upper() == "TICFILE.DAT"]
    failures.check(not leftovers, "temporary files left: %s" % leftovers[:20])
    summary = {
        "processed": r"Number of Tics Processed\.+: +(\d+)",
        "bad": r"Bad Tics Processed\.+: +(\d+)",
        "nodediffs": r"NodeDiffs Processed\.+: +(\d+)",
        "virus": r"Tics Reported Virus Infected: +(\d+)",
        "placed": r"(\d+) File\(s\) Moved/Copied",
        "bytes": r"Totaling +([\d,]+) bytes",
    }
    counts["bytes"] = placed_bytes
    for key, pattern in summary.items():
        m = re.search(pattern, log_text)
        failures.check(m is not None, "no %s count in the summary" % key)
        if m:
            failures.check(int(m.group(1).replace(",", "")) == counts[key],
                           "summary says %s %s, expected %d" % (key, m.group(1), counts[key]))
    return counts, placed_bytes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(HERE, "..", "build-sanitize", "bin"))
    parser.add_argument("--tics", type=int, default=10000)
    parser.add_argument("--workdir", default=None)
    parser.add_argument("--keep", action="store_true", help="keep the board for a look")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)

    root = tempfile.mkdtemp(prefix="dromlex-soak-", dir=args.workdir)
    env = dict(os.environ, DOS_DRIVES="C=" + root, PATH=SYSTEM_PATH, TERM="dumb",
               ASAN_OPTIONS="detect_leaks=1:abort_on_error=1",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
    tics = make_tics(args.tics, archives(root))
    make_board(root, tics, env, bin_dir)
    print("soak: %d TICs on %s" % (len(tics), root))
    print("  " + ", ".join("%s %d" % (k, c) for k, c in sorted(collections.Counter(t.kind for t in tics).items())))
    sys.stdout.flush()

    start = time.perf_counter()
    proc = subprocess.run([os.path.join(bin_dir, "dromlex"), r"C:\BBS\RUN.LOG"], cwd=os.path.join(root, "BBS"),
                          env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    failures = Failures()
    stderr = proc.stderr.decode("latin-1")
    failures.check(proc.returncode == 0, "dromlex exit status %d:\n%s" % (proc.returncode, stderr[-3000:]))
    failures.check("Sanitizer" not in stderr, "sanitizer report:\n" + stderr[-3000:])
    with open(os.path.join(root, "BBS", "RUN.LOG"), "rb") as f:
        log_text = f.read().decode("latin-1")
    counts, placed_bytes = check_everything(root, tics, log_text, bin_dir, env, failures)
    print("  run: %.1f s, %.1f TICs/s; %s; %d bytes placed" % (
        seconds, len(tics) / seconds, ", ".join("%s %d" % kv for kv in sorted(counts.items())), placed_bytes))
    if failures.items:
        print("soak FAILED: %d findings" % len(failures.items))
        for item in failures.items[:40]:
            print("  - " + item)
        print("board kept in " + root)
        sys.exit(1)
    print("soak passed: every TIC logged once with its outcome, every file where it belongs")
    if not args.keep:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
