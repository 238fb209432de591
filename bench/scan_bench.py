#!/usr/bin/env python3
"""Times whole dromlex runs whose archives are scanned by the built-in TBSCAN
with a large synthetic signature database, each way the scan engine knows,
beside the per-archive clamscan that the scanner used to start:

  clamd      a clamd started here on a socket of its own, with the
             database loaded into it once before the timed runs; the
             scanner's directory is its database directory, whose
             clamd.conf names the socket;
  libclamav  the database loaded into dromlex once per run;
  clamscan   a host `tbscan` in the scanner's directory that runs clamscan
             on every archive (each start loads the whole database);
  none       no scanner, the archives still unpacked for their File_Id.Diz:
             what a TIC costs without any scan, for reference.

The database (default 500,000 signatures: 60% MD5 hashes, 40% body
patterns, plus the EICAR test signature in an .hdb of its own) is generated
once in the work directory and packed by sigtool into one unsigned
database file (.cud), as freshclam's databases come packed (.cvd, .cld);
ClamAV's own count of what it loaded is printed. With --plain the
signatures stay in plain .hdb and .ndb files: libclamav reads those a
character at a time through stdio, which locks for each character in a
process with a second thread (dromlex has one), so that loading them in
process takes about twice as long as in clamscan; a packed database loads
as fast in dromlex as in clamscan.

Each board has 1 or 20 TICs of ZIP archives with a File_Id.Diz; in the
20-TIC runs the last archive carries EICAR and must be reported infected,
every other one clean (checked in the log). The external utility of each
run records dromlex's resident memory while it runs, after the scan engine
has given its database back, next to the run's peak.

The ways take turns run by run. Prints, per way: the median seconds of a
run of 1 and of 20 archive TICs, their ratio, the cost of each TIC after
the first, the CPU time of a run of one and of each TIC after the first
(dromlex, its children, and with clamd clamd's share: on a busy machine it
varies less than the seconds), and the memory. Then the targets: with
libclamav 20 TICs cost at most 3x one (the database is loaded once); with
clamd a scanned archive TIC, a run of one as each one more, stays under
50 ms. With clamd no run loads a database, so what 20 TICs cost beside one
is the TICs' own work (unpacking, placing, importing), as in the run
without a scanner printed beside it. Exits 1 when a target is missed.

    bench/scan_bench.py [--bin build/bin] [--signatures 500000] [--plain]
                        [--repeat 3] [--workdir DIR]
"""

import argparse
import io
import os
import random
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

EICAR = (b"X5O!P%@AP[4\\PZX54(P^)7CC)7}$" + b"EICAR-STANDARD-ANTIVIRUS-TEST-FILE!" + b"$H+H*")
EICAR_SIGNATURE = b"44d88612fea8a8f36de82e1278abb02f:68:Eicar-Test-Signature\n"
PAYLOAD = bytes((i * 7) % 251 for i in range(16 * 1024))
WAYS = ("clamd", "libclamav", "clamscan", "none")

# The per-archive clamscan as a sysop's own scanner program would run it:
# the scan batch's current directory is the unpacked archive.
CLAMSCAN_TBSCAN = """#!/bin/sh
clamscan --database='{db}' -r --no-summary . >/dev/null 2>&1
case $? in 0) exit 0;; 1) exit 4;; *) exit 2;; esac
"""

# The external utility: dromlex's resident memory while it runs.
MEMORY_UTILITY = """#!/bin/sh
grep -E '^(VmRSS|VmHWM):' /proc/$PPID/status >'{out}'
"""


def write_database(directory, count, plain):
    """The synthetic database of `count` signatures (packed into SYNTH.CUD
    unless `plain`) and the EICAR one."""
    os.makedirs(directory, exist_ok=True)
    source = tempfile.mkdtemp(dir=os.path.dirname(directory)) if not plain else directory
    rng = random.Random(22)
    hashes = count * 6 // 10
    with open(os.path.join(source, "synth.hdb"), "w") as f:
        for i in range(hashes):
            f.write("%032x:%d:Synthetic.Hash.%d\n" % (rng.getrandbits(128), rng.randint(64, 1 << 20), i))
    with open(os.path.join(source, "synth.ndb"), "w") as f:
        for i in range(count - hashes):
            f.write("Synthetic.Body.%d:0:*:%032x\n" % (i, rng.getrandbits(128)))
    with open(os.path.join(directory, "EICAR.HDB"), "wb") as f:
        f.write(EICAR_SIGNATURE)
    if plain:
        return
    with open(os.path.join(source, "COPYING"), "w") as f:
        f.write("synthetic signatures for a benchmark\n")
    built = subprocess.run(["sigtool", "--unsigned", "--build=synth.cud", "--cvd-version=1", "--max-bad-sigs=0",
                            "--datadir=" + source], cwd=source, input=b"scan_bench\n", capture_output=True)
    if built.returncode != 0:
        sys.exit("sigtool could not pack the database:\n" + built.stdout.decode() + built.stderr.decode())
    shutil.move(os.path.join(source, "synth.cud"), os.path.join(directory, "SYNTH.CUD"))
    shutil.rmtree(source)


def archive(infected):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("FILE_ID.DIZ", "Benchmark archive\r\n")
        z.writestr("PAYLOAD.BIN", PAYLOAD)
        if infected:
            z.writestr("EICAR.COM", EICAR)
    return out.getvalue()


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def make_board(root, n, way, database):
    """A board of `n` archive TICs scanned by TBSCAN in C:\\SCAN; the last of
    several carries EICAR. Returns the BBS directory."""
    bbs, inbound, scan, util = (os.path.join(root, d) for d in ("BBS", "IN", "SCAN", "UTIL"))
    for d in (bbs, inbound, util, os.path.join(root, "ARC"), os.path.join(root, "FILES")):
        os.makedirs(d)
    if way == "clamd":
        os.symlink(database, scan)
    else:
        os.makedirs(scan)
        for name in os.listdir(database):
            if name != "clamd.conf":
                os.symlink(os.path.join(database, name), os.path.join(scan, name))
    if way == "clamscan":
        with open(os.path.join(scan, "tbscan"), "w") as f:
            f.write(CLAMSCAN_TBSCAN.format(db=database))
        os.chmod(os.path.join(scan, "tbscan"), 0o755)
    with open(os.path.join(util, "memory"), "w") as f:
        f.write(MEMORY_UTILITY.format(out=os.path.join(root, "memory.txt")))
    os.chmod(os.path.join(util, "memory"), 0o755)
    scanner = ["NONE"] if way == "none" else ["TBAV", r"C:\SCAN"]
    settings = ["1", "DELETE"] + scanner + ["N", "N", "N", "Y", r"C:\ARC", r"C:\IN",
                                            "Y", r"C:\UTIL", "memory", "", "N"]
    with open(os.path.join(bbs, "DROMLEX.CFG"), "wb") as f:
        f.write(crlf(settings + ["---", "GAMES", "1", r"C:\FILES"]))
    for i in range(n):
        name = "F%07d.ZIP" % i
        with open(os.path.join(inbound, name), "wb") as f:
            f.write(archive(infected=n > 1 and i == n - 1))
        with open(os.path.join(inbound, "B%07d.TIC" % i), "wb") as f:
            f.write(crlf(["File " + name, "Desc Benchmark", "Area GAMES", "Crc 12345678", "Origin 2:2/0",
                          "From 2:2/0", "Path 2:2/0 0 Fri Dec 22 12:00:00 2023 UTC"]))
    return bbs


def check_log(bbs, n, way):
    with open(os.path.join(bbs, "RUN.LOG"), "rb") as f:
        log = f.read().decode("latin-1")
    clean = log.count("reported no viruses found" if way != "none" else "-not- being scanned")
    infected = log.count("WAS INFECTED WITH A VIRUS")
    want_infected = 1 if n > 1 and way != "none" else 0
    if clean != n - want_infected or infected != want_infected or "critical" in log:
        sys.exit("%s run of %d TICs: %d clean, %d infected reports:\n%s" % (way, n, clean, infected, log[-3000:]))


def kilobytes(text, key):
    m = re.search(key + r":\s+(\d+) kB", text)
    return int(m.group(1)) if m else 0


def timed_run(bin_dir, n, way, database, workdir, clamd):
    """(seconds, CPU seconds, peak KB, KB while the external utility ran) of
    one run on a fresh board. The CPU time is dromlex's and its children's,
    and with clamd what clamd spent meanwhile: on a busy machine it varies
    less than the seconds."""
    root = tempfile.mkdtemp(dir=workdir)
    bbs = make_board(root, n, way, database)
    env = dict(os.environ, DOS_DRIVES="C=" + root, TERM="dumb")
    os.sync()
    clamd_before = clamd.cpu_seconds()
    start = time.perf_counter()
    proc = subprocess.Popen([os.path.join(bin_dir, "dromlex"), r"C:\BBS\RUN.LOG"], cwd=bbs, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    cpu = usage.ru_utime + usage.ru_stime + (clamd.cpu_seconds() - clamd_before if way == "clamd" else 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("%s run of %d TICs ended with %d:\n%s" % (way, n, proc.returncode, err.decode("latin-1")))
    check_log(bbs, n, way)
    with open(os.path.join(root, "memory.txt")) as f:
        memory = f.read()
    shutil.rmtree(root)
    return seconds, cpu, kilobytes(memory, "VmHWM"), kilobytes(memory, "VmRSS")


class Clamd:
    """clamd on a socket of its own, loaded with the database before any
    timed run; its clamd.conf lies in the database directory."""

    def __init__(self, workdir, database):
        self.dir = tempfile.mkdtemp(dir=workdir)
        self.socket = os.path.join(self.dir, "clamd.sock")
        conf = os.path.join(database, "clamd.conf")
        with open(conf, "w") as f:
            f.write("LocalSocket %s\nDatabaseDirectory %s\nLogFile %s\nTemporaryDirectory %s\nForeground yes\n"
                    % (self.socket, database, os.path.join(self.dir, "clamd.log"), self.dir))
        start = time.perf_counter()
        self.proc = subprocess.Popen(["/usr/sbin/clamd", "--config-file=" + conf],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while not self.answers():
            if self.proc.poll() is not None or time.perf_counter() - start > 300:
                sys.exit("clamd did not start: " + self.log())
            time.sleep(0.05)
        self.load_seconds = time.perf_counter() - start

    def answers(self):
        try:
            with socket.socket(socket.AF_UNIX) as s:
                s.settimeout(5)
                s.connect(self.socket)
                s.sendall(b"zPING\0")
                return s.recv(16).startswith(b"PONG")
        except OSError:
            return False

    def log(self):
        try:
            with open(os.path.join(self.dir, "clamd.log")) as f:
                return f.read()
        except OSError:
            return ""

    def cpu_seconds(self):
        """What clamd's threads have run so far."""
        total = 0
        task_dir = "/proc/%d/task" % self.proc.pid
        for task in os.listdir(task_dir):
            try:
                with open(os.path.join(task_dir, task, "schedstat")) as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass  # a thread that just ended
        return total / 1e9

    def signatures(self):
        m = re.search(r"Loaded (\d+) signatures", self.log())
        return int(m.group(1)) if m else 0

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait()
        shutil.rmtree(self.dir)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    parser.add_argument("--signatures", type=int, default=500000)
    parser.add_argument("--plain", action="store_true", help="plain .hdb/.ndb files instead of a packed .cud")
    parser.add_argument("--repeat", type=int, default=3, help="median of this many runs")
    parser.add_argument("--workdir", default=None, help="where the database and the boards are made")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    workdir = tempfile.mkdtemp(dir=args.workdir, prefix="scan-bench-")
    database = os.path.join(workdir, "database")
    write_database(database, args.signatures, args.plain)
    clamd = Clamd(workdir, database)
    print("database: %d signatures generated (%s), %d loaded by clamd in %.2f s"
          % (args.signatures + 1, "plain .hdb/.ndb" if args.plain else "packed .cud", clamd.signatures(),
             clamd.load_seconds))
    print("%-10s %9s %9s %6s %11s %11s %11s %9s %10s" % ("way", "1 TIC s", "20 TICs s", "20/1", "per TIC ms",
                                                         "1 TIC CPU", "per TIC CPU", "peak KB", "utility KB"))
    results = {}
    try:
        # The ways take turns, so that what else the machine does meets each alike.
        runs = {(way, n): [] for way in WAYS for n in (1, 20)}
        for _ in range(args.repeat):
            for way in WAYS:
                for n in (1, 20):
                    runs[(way, n)].append(timed_run(bin_dir, n, way, database, workdir, clamd))
        for way in WAYS:
            median = {n: [statistics.median(r[i] for r in runs[(way, n)]) for i in (0, 1)] for n in (1, 20)}
            peak = max(r[2] for r in runs[(way, 20)])
            at_utility = max(r[3] for r in runs[(way, 20)])
            per_tic = (median[20][0] - median[1][0]) / 19
            per_tic_cpu = (median[20][1] - median[1][1]) / 19
            results[way] = (median[1][0], median[20][0], per_tic)
            print("%-10s %9.3f %9.3f %6.2f %11.1f %11.1f %11.1f %9d %10d"
                  % (way, median[1][0], median[20][0], median[20][0] / median[1][0], per_tic * 1000,
                     median[1][1] * 1000, per_tic_cpu * 1000, peak, at_utility))
    finally:
        clamd.stop()
        shutil.rmtree(workdir)

    missed = []
    one, twenty, _ = results["libclamav"]
    if twenty > 3 * one:
        missed.append("libclamav: 20 TICs take %.2fx one" % (twenty / one))
    one, twenty, per_tic = results["clamd"]
    if one >= 0.050 or per_tic >= 0.050:
        missed.append("clamd: a scanned archive TIC takes %.1f ms (a run of one) / %.1f ms (each more)"
                      % (one * 1000, per_tic * 1000))
    # With clamd no run loads a database: what 20 TICs cost beside one is
    # the TICs' own work, as without any scanner.
    none_one, none_twenty, none_per_tic = results["none"]
    print("clamd: 20 TICs take %.2fx one, without a scanner %.2fx; the scan adds %.1f ms to a TIC"
          % (twenty / one, none_twenty / none_one, (per_tic - none_per_tic) * 1000))
    print("targets: " + ("met" if not missed else "MISSED: " + "; ".join(missed)))
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
