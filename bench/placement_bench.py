#!/usr/bin/env python3
"""Times whole dromlex runs that place N TICs of 1 KB files into three areas
with file-base numbers, in DELETE mode (with import) and in COPY mode, side
by side with the floor: plain `cp` copying the same N files into the area
directories (one cp process per area directory). Prints TICs per second, the
ratio of each run to the floor, the peak memory of each run and, from a
smaller run under callgrind, the instructions per TIC.

The archive case times DELETE runs whose files are ZIP archives holding a
File_Id.Diz and the same 1 KB member: unpacked for the description without
a scanner ("ZIP+DIZ"), and unpacked, searched and scanned by ClamAV behind
TBSCAN with a one-line signature database ("ZIP+SCAN").

    bench/placement_bench.py [--bin build/bin] [--sizes 1000,5000]
                             [--archive-sizes 200] [--callgrind-tics 200]
                             [--repeat 3]
"""

import argparse
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

AREAS = [("GAMES", "1"), ("UTILS", "2"), ("NODELIST", "3")]
PAYLOAD = bytes((i * 7) % 251 for i in range(1024))


EICAR_SIGNATURE = b"44d88612fea8a8f36de82e1278abb02f:68:Eicar-Test-Signature\n"


def zip_with_description():
    """A ZIP archive of File_Id.Diz and the payload, as the archive case sends it."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("FILE_ID.DIZ", "Benchmark archive, version 1\r\nwith a description\r\n")
        archive.writestr("PAYLOAD.BIN", PAYLOAD)
    return out.getvalue()


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def config(mode, archive=None):
    """archive: None (plain files), "diz" (File_Id.Diz, no scanner) or "scan"."""
    scanner = ["TBAV", r"C:\SCAN"] if archive == "scan" else ["NONE"]
    diz = "Y" if archive else "N"
    settings = ["1", mode] + scanner + ["N", "Y", "N", diz, r"C:\ARC", r"C:\FD\IN", "N"]
    areas = []
    for tag, number in AREAS:
        areas += [tag, number, "C:\\FILES\\" + tag]
    return crlf(settings + ["---"] + areas)


def tic(file_name, tag, replaces):
    # FileMgr layout (the TIC's name does not begin with T or A).
    lines = ["File " + file_name]
    if replaces:
        lines.append("Replaces " + replaces)
    lines += ["Desc Benchmark file " + file_name, "Area " + tag, "Crc 12345678",
              "Origin 2:2/0", "From 2:2/0", "Path 2:2/0 0 Fri Dec 22 12:00:00 2023 UTC"]
    return crlf(lines)


def make_board(root, n, mode, archive=None):
    """A board under `root` with N TICs; returns (bbs_dir, inbound, area_dirs)."""
    bbs = os.path.join(root, "BBS")
    inbound = os.path.join(root, "FD", "IN")
    os.makedirs(bbs)
    os.makedirs(inbound)
    os.makedirs(os.path.join(root, "ARC"))
    os.makedirs(os.path.join(root, "SCAN"))
    with open(os.path.join(root, "SCAN", "test.hdb"), "wb") as f:
        f.write(EICAR_SIGNATURE)
    payload = zip_with_description() if archive else PAYLOAD
    area_dirs = []
    for tag, _ in AREAS:
        d = os.path.join(root, "FILES", tag)
        os.makedirs(d)
        area_dirs.append(d)
    with open(os.path.join(bbs, "DROMLEX.CFG"), "wb") as f:
        f.write(config(mode, archive))
    for i in range(n):
        tag = AREAS[i % len(AREAS)][0]
        name = "F%07d.ZIP" % i
        with open(os.path.join(inbound, name), "wb") as f:
            f.write(payload)
        with open(os.path.join(inbound, "B%07d.TIC" % i), "wb") as f:
            f.write(tic(name, tag, ""))
    return bbs, inbound, area_dirs


def run_dromlex(bin_dir, bbs, root, wrapper=()):
    env = dict(os.environ, DOS_DRIVES="C=" + root, TERM="dumb")
    cmd = list(wrapper) + [os.path.join(bin_dir, "dromlex"), r"C:\BBS\RUN.LOG"]
    start = time.perf_counter()
    proc = subprocess.run(cmd, cwd=bbs, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return time.perf_counter() - start, proc


def timed_run(bin_dir, n, mode, workdir, archive=None):
    root = tempfile.mkdtemp(dir=workdir)
    bbs, inbound, area_dirs = make_board(root, n, mode, archive)
    seconds, proc = run_dromlex(bin_dir, bbs, root, ["/usr/bin/time", "-v"])
    text = proc.stderr.decode("latin-1")
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    placed = sum(len(os.listdir(d)) for d in area_dirs)
    left = len([x for x in os.listdir(inbound) if x.endswith(".TIC")])
    described = described_entries(bin_dir, bbs, root) if archive else 0
    shutil.rmtree(root)
    if archive and (described != n or placed != n):
        sys.exit("archive run (%s): %d of %d files placed, %d with their File_Id.Diz"
                 % (archive, placed, n, described))
    if proc.returncode != 0 or placed < n:
        sys.exit("dromlex %s run failed (exit %d, %d of %d placed):\n%s"
                 % (mode, proc.returncode, placed, n, text[-2000:]))
    if mode == "DELETE" and left:
        sys.exit("DELETE run left %d TICs" % left)
    return seconds, int(rss.group(1)) if rss else 0


def described_entries(bin_dir, bbs, root):
    """File-base entries whose description came from the archive's File_Id.Diz."""
    env = dict(os.environ, DOS_DRIVES="C=" + root)
    out = subprocess.run([os.path.join(bin_dir, "rafile"), "list"], cwd=bbs, env=env,
                         stdin=subprocess.DEVNULL, capture_output=True).stdout
    return out.count(b"Benchmark archive version 1 with a description")


def floor_run(n, workdir):
    root = tempfile.mkdtemp(dir=workdir)
    _, inbound, area_dirs = make_board(root, n, "DELETE")
    groups = [[] for _ in AREAS]
    for i in range(n):
        groups[i % len(AREAS)].append(os.path.join(inbound, "F%07d.ZIP" % i))
    start = time.perf_counter()
    for files, target in zip(groups, area_dirs):
        subprocess.run(["cp", "-t", target] + files, check=True)
    seconds = time.perf_counter() - start
    shutil.rmtree(root)
    return seconds


def callgrind_instructions(bin_dir, n, workdir):
    """Instructions of a DELETE run with `n` TICs less those of an empty run."""
    def total(count):
        root = tempfile.mkdtemp(dir=workdir)
        bbs, _, _ = make_board(root, count, "DELETE")
        out = os.path.join(root, "callgrind.out")
        _, proc = run_dromlex(bin_dir, bbs, root,
                              ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out])
        text = proc.stderr.decode("latin-1")
        shutil.rmtree(root)
        m = re.search(r"Collected : (\d+)", text)
        if not m:
            sys.exit("callgrind gave no count:\n" + text[-2000:])
        return int(m.group(1))
    return (total(n) - total(0)) / n


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    parser.add_argument("--sizes", default="1000,5000")
    parser.add_argument("--archive-sizes", default="200",
                        help="TIC counts of the archive case (empty: none)")
    parser.add_argument("--callgrind-tics", type=int, default=200)
    parser.add_argument("--repeat", type=int, default=3, help="best of this many runs")
    parser.add_argument("--workdir", default=None, help="where the boards are built")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)

    print("%6s  %-7s %9s %10s %8s %10s" % ("TICs", "run", "seconds", "TICs/s", "x floor", "peak KB"))
    for n in [int(x) for x in args.sizes.split(",")]:
        floor = min(floor_run(n, args.workdir) for _ in range(args.repeat))
        print("%6d  %-7s %9.3f %10.0f %8s %10s" % (n, "cp", floor, n / floor, "1.00", "-"))
        for mode in ("DELETE", "COPY"):
            runs = [timed_run(bin_dir, n, mode, args.workdir) for _ in range(args.repeat)]
            seconds = min(r[0] for r in runs)
            rss = max(r[1] for r in runs)
            print("%6d  %-7s %9.3f %10.0f %8.2f %10d"
                  % (n, mode, seconds, n / seconds, seconds / floor, rss))
        sys.stdout.flush()
    for n in [int(x) for x in args.archive_sizes.split(",") if x]:
        floor = min(floor_run(n, args.workdir) for _ in range(args.repeat))
        for archive, label in (("diz", "ZIP+DIZ"), ("scan", "ZIP+SCAN")):
            runs = [timed_run(bin_dir, n, "DELETE", args.workdir, archive) for _ in range(args.repeat)]
            seconds = min(r[0] for r in runs)
            rss = max(r[1] for r in runs)
            print("%6d  %-8s%9.3f %10.0f %8.2f %10d"
                  % (n, label, seconds, n / seconds, seconds / floor, rss))
        sys.stdout.flush()
    if args.callgrind_tics > 0 and shutil.which("valgrind"):
        per_tic = callgrind_instructions(bin_dir, args.callgrind_tics, args.workdir)
        print("callgrind: %.0f instructions per TIC (DELETE mode, %d TICs, less an empty run)"
              % (per_tic, args.callgrind_tics))


if __name__ == "__main__":
    main()
