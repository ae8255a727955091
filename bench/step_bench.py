#!/usr/bin/env python3
"""STEP import against the web stack: each complete STEP fixture opened by Wycenix's reader
(wycenix_bench_step: empty cache, helper not yet started, the view's reading) and by
occt-import-js in Node (a fresh process per file), interleaved, medians over the rounds. Writes
OUT/step-results.json for bench/report.py and prints a table. See README, Bench.

    step_bench.py --build BUILD --fixtures DIR [--rounds 5] --out DIR
"""
import argparse
import json
import statistics
import subprocess
import sys
from pathlib import Path

BENCH = Path(__file__).resolve().parent
CASES = {"step.first_open": "first", "step.reopen": "reopen"}
# Goal id, case, measured key, limit: each file's Wycenix median ÷ occt-import-js median.
GOALS = [("step.first_open.time", "step.first_open", "ms", 0.35),
         ("step.reopen.time", "step.reopen", "ms", 0.05),
         ("step.first_open.memory", "step.first_open", "peakMB", 0.3)]


def measure(command):
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(map(str, command))} failed: {done.stderr.strip()}")
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    files = sorted(p for p in Path(args.fixtures).iterdir()
                   if p.suffix.lower() in (".step", ".stp") and not p.name.startswith("truncated-"))
    subjects = {
        "wycenix": lambda f: [str(Path(args.build) / "bench" / "wycenix_bench_step"), str(f)],
        "occt-import-js": lambda f: ["node", str(BENCH / "occt-import.js"), str(f)],
    }
    samples = {(s, f.name): [] for s in subjects for f in files}
    for round_index in range(args.rounds):
        print(f"STEP round {round_index + 1}/{args.rounds}", file=sys.stderr, flush=True)
        for f in files:
            for subject, command in subjects.items():
                samples[(subject, f.name)].append(measure(command(f)))

    measurements = []
    for f in files:
        for case, prefix in CASES.items():
            for subject in subjects:
                taken = samples[(subject, f.name)]
                measurements.append({"case": case, "subject": subject, "file": f.name, **{
                    key: statistics.median(sample[prefix + suffix] for sample in taken)
                    for key, suffix in (("ms", "Ms"), ("cpuMs", "CpuMs"), ("peakMB", "PeakMB"))}})

    def value(case, subject, name, key):
        return next(m[key] for m in measurements
                    if (m["case"], m["subject"], m["file"]) == (case, subject, name))

    ratios = {(goal, f.name): value(case, "wycenix", f.name, key) / value(case, "occt-import-js", f.name, key)
              for goal, case, key, _ in GOALS for f in files}
    goals = []
    for goal, _, _, limit in GOALS:
        worst = max(ratios[(goal, f.name)] for f in files)
        goals.append({"id": goal, "value": round(worst, 3), "limit": limit, "met": worst <= limit})

    rows = ["| file | first open ms (wycenix / occt-import-js) | ratio | re-open ms | ratio | "
            "first-open peak MB | ratio |", "|---|---|---|---|---|---|---|"]
    for f in files:
        cells = [f"`{f.name}`"]
        for goal, case, key, _ in GOALS:
            cells += [f"{value(case, 'wycenix', f.name, key):.1f} / {value(case, 'occt-import-js', f.name, key):.1f}",
                      f"{ratios[(goal, f.name)]:.2f}×"]
        rows.append("| " + " | ".join(cells) + " |")
    print(f"STEP import, {args.rounds} rounds, medians\n\n" + "\n".join(rows), flush=True)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    (out / "step-results.json").write_text(json.dumps({"measurements": measurements, "goals": goals}, indent=2))


if __name__ == "__main__":
    sys.exit(main())
