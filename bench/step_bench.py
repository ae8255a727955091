#!/usr/bin/env python3
"""STEP import against the web stack: each complete STEP fixture opened by Wycenix's reader
(wycenix_bench_step: empty cache, helper not yet started) and by occt-import-js in Node (a fresh
process per file), interleaved, medians over the rounds. See README, Bench.

    step_bench.py --build BUILD --fixtures DIR [--rounds 5] [--out DIR]
"""
import argparse
import json
import statistics
import subprocess
import sys
from pathlib import Path

BENCH = Path(__file__).resolve().parent
GOALS = [("first open", "firstMs", 0.35), ("re-open", "reopenMs", 0.05), ("peak memory", "peakMB", 0.3)]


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
    parser.add_argument("--out")
    args = parser.parse_args()
    files = sorted(p for p in Path(args.fixtures).iterdir()
                   if p.suffix.lower() in (".step", ".stp") and not p.name.startswith("truncated-"))
    subjects = {
        "wycenix": lambda f: [str(Path(args.build) / "bench" / "wycenix_bench_step"), str(f)],
        "occt-import-js": lambda f: ["node", str(BENCH / "occt-import.js"), str(f)],
    }
    samples = {(s, f.name): [] for s in subjects for f in files}
    for _ in range(args.rounds):
        for f in files:
            for subject, command in subjects.items():
                samples[(subject, f.name)].append(measure(command(f)))

    def median(subject, name, key):
        return statistics.median(sample[key] for sample in samples[(subject, name)])

    rows = ["| file | first open ms (wycenix / occt-import-js) | ratio | re-open ms | ratio | peak MB | ratio |",
            "|---|---|---|---|---|---|---|"]
    worst = {key: 0.0 for _, key, _ in GOALS}
    measurements = []
    for f in files:
        cells = [f"`{f.name}`"]
        for _, key, _ in GOALS:
            ours, theirs = median("wycenix", f.name, key), median("occt-import-js", f.name, key)
            ratio = ours / theirs if theirs > 0 else float("inf")
            worst[key] = max(worst[key], ratio)
            cells += [f"{ours:.1f} / {theirs:.1f}", f"{ratio:.2f}×"]
        rows.append("| " + " | ".join(cells) + " |")
        for subject in subjects:
            measurements.append({"case": "step.open", "subject": subject, "file": f.name,
                                 **{key: median(subject, f.name, key) for _, key, _ in GOALS}})
    goals = [{"id": f"step.{key}", "value": worst[key], "limit": limit, "met": worst[key] <= limit}
             for _, key, limit in GOALS]
    rows += ["", "| goal | worst file | |", "|---|---|---|"]
    for (label, key, limit), goal in zip(GOALS, goals):
        rows.append(f"| {label} ≤ {limit}× occt-import-js | {worst[key]:.2f}× | {'PASS' if goal['met'] else 'FAIL'} |")
    table = "\n".join(rows)
    print(f"STEP import, {args.rounds} rounds, medians\n\n{table}")
    if args.out:
        out = Path(args.out)
        out.mkdir(parents=True, exist_ok=True)
        (out / "step-bench.md").write_text(table + "\n")
        (out / "step-bench.json").write_text(json.dumps({"measurements": measurements, "goals": goals}, indent=2))


if __name__ == "__main__":
    sys.exit(main())
