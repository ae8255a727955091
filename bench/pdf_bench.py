#!/usr/bin/env python3
"""The offer document against the web stack: one offer of 60 quoted drawings (the six complete
unencrypted PDF fixtures, ten copies each, every copy its own file) exported by Wycenix's
export code in-process (wycenix_bench_pdf), by pdf-lib in Node (bench/pdf-lib-export.js: the
sheet as a JPEG, the stamp font embedded once, each drawing loaded, copied and stamped, saved)
and merely joined by `qpdf --empty --pages` (the whole process). Rounds interleave the subjects;
medians are reported. Without Node or pdf-lib (bench/package.json), pdf-lib is left out and said
so. See README, Bench.

    pdf_bench.py --build BUILD --fixtures DIR [--rounds 5] [--out DIR]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BENCH = Path(__file__).resolve().parent
DRAWINGS = ["P0011_REV_E.pdf", "P0019_REV_B.pdf", "Test-plusminus.pdf", "issue14497.pdf",
            "issue14847.pdf", "sizes.pdf"]
COPIES = 10
# (goal id, measured key, the subject compared with, limit)
GOALS = [("pdf.export.pdf_lib", "ms", "pdf-lib", 0.35),
         ("pdf.export.qpdf", "ms", "qpdf", 1.0),
         ("pdf.export.memory", "peakMB", "pdf-lib", 0.3)]


def run_measured(command):
    """Runs `command`; its own wall time, CPU time and peak memory as the kernel counts them."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    ms = (time.perf_counter() - start) * 1000
    process.returncode = os.waitstatus_to_exitcode(status)
    stdout, stderr = process.stdout.read().decode(), process.stderr.read().decode()
    process.stdout.close()
    process.stderr.close()
    if process.returncode != 0:
        raise SystemExit(f"{' '.join(map(str, command))} failed: {stderr.strip()[-2000:]}")
    return stdout, {"ms": ms, "cpuMs": (usage.ru_utime + usage.ru_stime) * 1000, "peakMB": usage.ru_maxrss / 1024}


def reported(command):
    """A subject that times its own export window and prints one JSON line."""
    stdout, _ = run_measured(command)
    return json.loads(stdout.strip().splitlines()[-1])


def dejavu_dir(build):
    cache = Path(build) / "CMakeCache.txt"
    for line in cache.read_text().splitlines():
        if line.startswith("WYCENIX_DEJAVU_DIR:"):
            return Path(line.split("=", 1)[1])
    return Path("/usr/share/fonts/truetype/dejavu")


def pdf_lib_available():
    if shutil.which("node") is None:
        return "Node is not installed"
    for module in ("pdf-lib", "@pdf-lib/fontkit"):
        if not (BENCH / "node_modules" / module).is_dir():
            return f"{module} is not installed (npm ci in bench/)"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--out")
    args = parser.parse_args()
    subprocess.run(["cmake", "--build", args.build, "--target", "wycenix_bench_pdf"], check=True,
                   stdout=subprocess.DEVNULL)
    program = Path(args.build) / "bench" / "wycenix_bench_pdf"

    with tempfile.TemporaryDirectory(prefix="wycenix-pdf-bench-") as scratch:
        scratch = Path(scratch)
        drawings = scratch / "drawings"
        drawings.mkdir()
        files = []
        for copy in range(1, COPIES + 1):
            for name in DRAWINGS:
                target = drawings / f"{copy:02d}-{name}"
                shutil.copyfile(Path(args.fixtures) / name, target)
                files.append(str(target))
        files.sort()
        sheet = scratch / "sheet.jpg"
        run_measured([program, drawings, "--sheet-jpeg", sheet])
        font = dejavu_dir(args.build) / "DejaVuSans-Bold.ttf"

        subjects = {
            "wycenix": lambda: reported([program, drawings, scratch / "wycenix.pdf"]),
            "pdf-lib": lambda: reported(["node", BENCH / "pdf-lib-export.js", drawings, sheet, font,
                                         scratch / "pdf-lib.pdf"]),
            "qpdf": lambda: run_measured(["qpdf", "--empty", "--pages", *files, "--",
                                          scratch / "qpdf.pdf"])[1],
        }
        missing = pdf_lib_available()
        if missing:
            print(f"pdf-lib left out: {missing}", file=sys.stderr)
            del subjects["pdf-lib"]
        samples = {subject: [] for subject in subjects}
        for _ in range(args.rounds):
            for subject, measure in subjects.items():
                samples[subject].append(measure())
        pages = subprocess.run(["qpdf", "--show-npages", scratch / "qpdf.pdf"], capture_output=True,
                               text=True, check=False).stdout.strip()

    label = f"{len(files)} drawings, {pages} pages"
    medians = {subject: {key: statistics.median(sample[key] for sample in taken)
                         for key in ("ms", "cpuMs", "peakMB")}
               for subject, taken in samples.items()}
    measurements = [{"case": "pdf.export", "subject": subject, "file": label, **values}
                    for subject, values in medians.items()]
    goals = []
    for goal, key, other, limit in GOALS:
        if other not in medians:
            continue
        value = medians["wycenix"][key] / medians[other][key]
        goals.append({"id": goal, "value": round(value, 3), "limit": limit, "met": value <= limit})

    rows = [f"Offer PDF export, {label}, {args.rounds} rounds, medians", "",
            "| subject | ms | CPU ms | peak MB |", "|---|---|---|---|"]
    rows += [f"| {m['subject']} | {m['ms']:.0f} | {m['cpuMs']:.0f} | {m['peakMB']:.1f} |" for m in measurements]
    rows += ["", "| goal | value | limit | |", "|---|---|---|---|"]
    rows += [f"| `{g['id']}` | {g['value']:.2f} | {g['limit']} | {'PASS' if g['met'] else 'FAIL'} |" for g in goals]
    print("\n".join(rows))
    if args.out:
        out = Path(args.out)
        out.mkdir(parents=True, exist_ok=True)
        (out / "pdf-results.json").write_text(json.dumps({"measurements": measurements, "goals": goals},
                                                         indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
