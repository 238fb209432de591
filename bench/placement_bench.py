#!/usr/bin/env python3
"""Times whole dromlex runs that place N TICs of 1 KB files into three areas
with file-base numbers, in DELETE mode (with import) and in COPY mode, side
by side with the floor: plain `cp` copying the same N files into the area
directories (one cp process per area directory). The board is written to
disk (`sync`) before every timed run, as a real inbound is when a run
starts, so that deleting files costs what it costs on a board. Each figure
is the median of --repeat runs.

Prints, per size: the seconds, TICs per second, the ratio to the floor and
the peak memory (GNU time) of each run; then the growth of the cost per TIC
from the smallest to the largest size; the system calls per TIC of each mode
(strace -c -f, the whole run divided by its TICs) with the calls that
dominate; one TIC whose file is 1 GiB in each mode against `cp` of that file;
and, from a smaller run under callgrind, the instructions per TIC.

The archive case times DELETE runs whose files are ZIP archives holding a
File_Id.Diz and the same 1 KB member: unpacked for the description without
a scanner ("ZIP+DIZ"), and unpacked, searched and scanned by ClamAV behind
TBSCAN with a one-line signature database ("ZIP+SCAN").

Needs valgrind, GNU time and strace (scripts/install-deps --with-bench).

With --before, the timed runs of another build (the one before a change)
alternate with this one's, so that both meet the same load; their rows are
marked "(before)".

    bench/placement_bench.py [--bin build/bin] [--before OTHER/bin]
                             [--sizes 1000,5000,20000]
                             [--strace-tics 1000] [--big-mib 1024]
                             [--archive-sizes 200] [--callgrind-tics 200]
                             [--repeat 3] [--workdir DIR]
"""

import argparse
import io
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

# The board's programs get the system's program directories and nothing a
# shell of the machine's user added: a program of that name found first
# elsewhere (an installed rafile, say) would be timed instead of this build's.
SYSTEM_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"

AREAS = [("GAMES", "1"), ("UTILS", "2"), ("NODELIST", "3")]
PAYLOAD = bytes((i * 7) % 251 for i in range(1024))
BIG_NAME = "BIG.ZIP"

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


def write_big_file(path, mib):
    """A file of `mib` MiB with blocks on disk (no holes), so copies cost what they cost."""
    chunk = bytes(range(256)) * 4096  # 1 MiB
    with open(path, "wb") as f:
        for _ in range(mib):
            f.write(chunk)


def make_board(root, n, mode, archive=None, big_mib=0):
    """A board under `root` with N TICs (or one TIC of a `big_mib` MiB file);
    returns (bbs_dir, inbound, area_dirs)."""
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
    if big_mib:
        write_big_file(os.path.join(inbound, BIG_NAME), big_mib)
        with open(os.path.join(inbound, "B0000000.TIC"), "wb") as f:
            f.write(tic(BIG_NAME, AREAS[0][0], ""))
    for i in range(n):
        tag = AREAS[i % len(AREAS)][0]
        name = "F%07d.ZIP" % i
        with open(os.path.join(inbound, name), "wb") as f:
            f.write(payload)
        with open(os.path.join(inbound, "B%07d.TIC" % i), "wb") as f:
            f.write(tic(name, tag, ""))
    return bbs, inbound, area_dirs


def run_dromlex(bin_dir, bbs, root, wrapper=()):
    """One run of dromlex on the board; the board is synced to disk first."""
    env = dict(os.environ, DOS_DRIVES="C=" + root, PATH=SYSTEM_PATH, TERM="dumb")
    cmd = list(wrapper) + [os.path.join(bin_dir, "dromlex"), r"C:\BBS\RUN.LOG"]
    os.sync()
    start = time.perf_counter()
    proc = subprocess.run(cmd, cwd=bbs, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return time.perf_counter() - start, proc


def check_run(proc, mode, n, placed, inbound, text):
    left = len([x for x in os.listdir(inbound) if x.endswith(".TIC")])
    if proc.returncode != 0 or placed < n:
        sys.exit("dromlex %s run failed (exit %d, %d of %d placed):\n%s"
                 % (mode, proc.returncode, placed, n, text[-2000:]))
    if mode == "DELETE" and left:
        sys.exit("DELETE run left %d TICs" % left)


def timed_run(bin_dir, n, mode, workdir, archive=None, big_mib=0):
    """(seconds, peak KB) of one run on a fresh board."""
    root = tempfile.mkdtemp(dir=workdir)
    bbs, inbound, area_dirs = make_board(root, n, mode, archive, big_mib)
    seconds, proc = run_dromlex(bin_dir, bbs, root, ["/usr/bin/time", "-v"])
    text = proc.stderr.decode("latin-1")
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    placed = sum(len(os.listdir(d)) for d in area_dirs)
    described = described_entries(bin_dir, bbs, root) if archive else 0
    if big_mib:
        big = os.path.join(area_dirs[0], BIG_NAME)
        if not os.path.isfile(big) or os.path.getsize(big) != big_mib << 20:
            sys.exit("dromlex %s run did not place the %d MiB file:\n%s" % (mode, big_mib, text[-2000:]))
    check_run(proc, mode, n + (1 if big_mib else 0), placed, inbound, text)
    shutil.rmtree(root)
    if archive and (described != n or placed != n):
        sys.exit("archive run (%s): %d of %d files placed, %d with their File_Id.Diz"
                 % (archive, placed, n, described))
    return seconds, int(rss.group(1)) if rss else 0


def described_entries(bin_dir, bbs, root):
    """File-base entries whose description came from the archive's File_Id.Diz."""
    env = dict(os.environ, DOS_DRIVES="C=" + root, PATH=SYSTEM_PATH)
    out = subprocess.run([os.path.join(bin_dir, "rafile"), "list"], cwd=bbs, env=env,
                         stdin=subprocess.DEVNULL, capture_output=True).stdout
    return out.count(b"Benchmark archive version 1 with a description")


def floor_run(n, workdir, big_mib=0):
    """Seconds of plain `cp` copying the board's files into the area directories."""
    root = tempfile.mkdtemp(dir=workdir)
    _, inbound, area_dirs = make_board(root, n, "DELETE", big_mib=big_mib)
    groups = [[] for _ in AREAS]
    if big_mib:
        groups[0].append(os.path.join(inbound, BIG_NAME))
    for i in range(n):
        groups[i % len(AREAS)].append(os.path.join(inbound, "F%07d.ZIP" % i))
    os.sync()
    start = time.perf_counter()
    for files, target in zip(groups, area_dirs):
        if files:
            subprocess.run(["cp", "-t", target] + files, check=True)
    seconds = time.perf_counter() - start
    shutil.rmtree(root)
    return seconds


def median_runs(count, run):
    """The median seconds and the largest peak memory of `count` runs of `run`."""
    results = [run() for _ in range(count)]
    seconds = statistics.median(r[0] if isinstance(r, tuple) else r for r in results)
    rss = max((r[1] for r in results if isinstance(r, tuple)), default=0)
    return seconds, rss


def strace_counts(bin_dir, n, mode, workdir):
    """{system call: (calls, errors)} of one whole run, children included."""
    root = tempfile.mkdtemp(dir=workdir)
    bbs, inbound, area_dirs = make_board(root, n, mode)
    out = os.path.join(root, "strace.out")
    _, proc = run_dromlex(bin_dir, bbs, root, ["strace", "-c", "-f", "-o", out])
    text = proc.stderr.decode("latin-1")
    check_run(proc, mode, n, sum(len(os.listdir(d)) for d in area_dirs), inbound, text)
    counts = {}
    with open(out) as f:
        for line in f:
            fields = line.split()
            # "% time  seconds  usecs/call  calls  [errors]  syscall"
            if len(fields) < 5 or not re.match(r"^[\d.]+$", fields[0]):
                continue
            calls = int(fields[3])
            errors = int(fields[4]) if len(fields) == 6 else 0
            counts[fields[-1]] = (calls, errors)
    shutil.rmtree(root)
    if "total" not in counts:
        sys.exit("strace gave no summary")
    return counts


def print_strace(bin_dir, n, workdir, label=""):
    for mode in ("DELETE", "COPY"):
        counts = strace_counts(bin_dir, n, mode, workdir)
        calls, errors = counts.pop("total")
        print("strace %-6s %6.1f system calls per TIC (%.1f failing; %d TICs, whole run)%s"
              % (mode, calls / n, errors / n, n, label))
        top = sorted(counts.items(), key=lambda item: -item[1][0])[:10]
        print("       " + ", ".join("%s %.1f%s" % (name, c / n, " (%.1f failing)" % (e / n) if e else "")
                                    for name, (c, e) in top))
        sys.stdout.flush()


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


def print_row(n, label, seconds, floor, rss):
    print("%6d  %-17s %9.3f %10.0f %8.2f %10s"
          % (n, label, seconds, n / seconds if n else 0, seconds / floor, rss if rss else "-"))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    parser.add_argument("--before", default=None,
                        help="another build's bin directory, timed alternately with --bin")
    parser.add_argument("--sizes", default="1000,5000,20000")
    parser.add_argument("--strace-tics", type=int, default=1000,
                        help="TICs of the strace runs (0: none)")
    parser.add_argument("--big-mib", type=int, default=1024,
                        help="size of the one-big-file case in MiB (0: none)")
    parser.add_argument("--archive-sizes", default="200",
                        help="TIC counts of the archive case (empty: none)")
    parser.add_argument("--callgrind-tics", type=int, default=200)
    parser.add_argument("--repeat", type=int, default=3, help="median of this many runs")
    parser.add_argument("--workdir", default=None, help="where the boards are built")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    repeat = args.repeat
    builds = [(bin_dir, "")]
    if args.before:
        builds = [(os.path.abspath(args.before), " (before)")] + builds

    print("%6s  %-17s %9s %10s %8s %10s" % ("TICs", "run", "seconds", "TICs/s", "x floor", "peak KB"))
    per_tic = {"DELETE": [], "COPY": []}
    for n in [int(x) for x in args.sizes.split(",") if x]:
        floor, _ = median_runs(repeat, lambda: floor_run(n, args.workdir))
        print_row(n, "cp", floor, floor, 0)
        for mode in ("DELETE", "COPY"):
            results = {label: [] for _, label in builds}
            for _ in range(repeat):
                for build, label in builds:
                    results[label].append(timed_run(build, n, mode, args.workdir))
            for build, label in builds:
                seconds = statistics.median(r[0] for r in results[label])
                rss = max(r[1] for r in results[label])
                if not label:
                    per_tic[mode].append((n, seconds / n))
                print_row(n, mode + label, seconds, floor, rss)
    for mode, costs in per_tic.items():
        if len(costs) > 1:
            (n0, c0), (n1, c1) = costs[0], costs[-1]
            print("growth %-6s %.0f us per TIC at %d, %.0f us at %d: %+.0f%%"
                  % (mode, c0 * 1e6, n0, c1 * 1e6, n1, (c1 / c0 - 1) * 100))
    sys.stdout.flush()

    if args.strace_tics > 0 and shutil.which("strace"):
        for build, label in builds:
            print_strace(build, args.strace_tics, args.workdir, label)

    if args.big_mib > 0:
        floor, _ = median_runs(repeat, lambda: floor_run(0, args.workdir, args.big_mib))
        for build, label in builds:
            print("%d MiB%s: cp %.3f s" % (args.big_mib, label, floor), end="")
            for mode in ("DELETE", "COPY"):
                seconds, rss = median_runs(
                    repeat, lambda: timed_run(build, 0, mode, args.workdir, big_mib=args.big_mib))
                print(", %s %.3f s (%.2f x cp, peak %d KB)" % (mode, seconds, seconds / floor, rss),
                      end="")
            print()
            sys.stdout.flush()

    for n in [int(x) for x in args.archive_sizes.split(",") if x]:
        floor, _ = median_runs(repeat, lambda: floor_run(n, args.workdir))
        for archive, label in (("diz", "ZIP+DIZ"), ("scan", "ZIP+SCAN")):
            seconds, rss = median_runs(
                repeat, lambda: timed_run(bin_dir, n, "DELETE", args.workdir, archive))
            print_row(n, label, seconds, floor, rss)

    if args.callgrind_tics > 0 and shutil.which("valgrind"):
        for build, label in builds:
            instructions = callgrind_instructions(build, args.callgrind_tics, args.workdir)
            print("callgrind: %.0f instructions per TIC (DELETE mode, %d TICs, less an empty run)%s"
                  % (instructions, args.callgrind_tics, label))


if __name__ == "__main__":
    main()
