#!/usr/bin/env python3
"""Merges the bench's results in one folder into OUT/bench-results.json and OUT/bench-results.md:
every OUT/<name>-results.json ({"measurements": [...], "goals": [...]}) and, when present, the
workspace figures of bench.py (OUT/bench.json). Run last by bench/run.sh. See README, Bench.

    report.py --out DIR
"""
import argparse
import json
import statistics
import sys
from pathlib import Path

MERGED = "bench-results"
WORKSPACE_ROUTES = ["/dashboard", "/offers"]
WORKSPACE_REFERENCE = "6"
LARGEST_WORKSPACE = "4000"


def median_ms(seconds):
    return statistics.median(seconds) * 1000


def workspace_results(bench):
    """bench.py's samples in the shared form: the whole-workspace quote against the read-and-parse
    floor at each size, and the screens' peak memory."""
    samples = bench["samples"]
    sizes = sorted((size for size in samples if "quote" in samples[size] and int(size) >= 1000), key=int)
    measurements = []
    for size in sizes:
        for subject, key in (("wycenix", "quote"), ("floor", "floor")):
            measurements.append({"case": "workspace.load", "subject": subject, "offers": int(size),
                                 "ms": median_ms(samples[size][key]), "cpuMs": None, "peakMB": None})
    for size in [WORKSPACE_REFERENCE] + sizes:
        for route in WORKSPACE_ROUTES:
            measurements.append({"case": "memory", "subject": "wycenix", "route": route, "offers": int(size),
                                 "ms": median_ms(samples[size][route]), "cpuMs": None,
                                 "peakMB": statistics.median(samples[size][route + " peak"])})
    goals = []
    if sizes:
        # Each round's quote against that round's floor, as bench.py judges it.
        worst = max(statistics.median(quote / floor for quote, floor in
                                      zip(samples[size]["quote"], samples[size]["floor"])) for size in sizes)
        goals.append({"id": "workspace.load.floor", "value": round(worst, 3), "limit": 1.3, "met": worst <= 1.3})
    if "1000" in sizes and LARGEST_WORKSPACE in sizes:
        per_offer = [statistics.median(samples[size]["quote"]) / int(size) for size in ("1000", LARGEST_WORKSPACE)]
        linearity = per_offer[1] / per_offer[0]
        goals.append({"id": "workspace.load.linearity", "value": round(linearity, 3), "limit": 1.25,
                      "met": linearity <= 1.25})
    if LARGEST_WORKSPACE in samples:
        for route in WORKSPACE_ROUTES:
            above = (statistics.median(samples[LARGEST_WORKSPACE][route + " peak"])
                     - statistics.median(samples[WORKSPACE_REFERENCE][route + " peak"]))
            goals.append({"id": f"memory.{route.strip('/')}", "value": round(above, 1), "limit": 60,
                          "met": above <= 60})
    return {"measurements": measurements, "goals": goals}


def cell(value):
    if value is None:
        return "–"
    return f"{value:.1f}" if isinstance(value, float) else str(value)


def markdown(merged, sources):
    lines = ["Wycenix bench: medians over the rounds; from " + ", ".join(f"`{name}`" for name in sources) + ".",
             "", "| goal | value | limit | |", "|---|---|---|---|"]
    lines += [f"| `{goal['id']}` | {goal['value']} | {goal['limit']} | {'PASS' if goal['met'] else 'FAIL'} |"
              for goal in merged["goals"]]
    lines += ["", "| case | subject | on | ms | CPU ms | peak MB |", "|---|---|---|---|---|---|"]
    for m in merged["measurements"]:
        on = " ".join(f"{key} {m[key]}" for key in ("file", "offers", "route") if key in m)
        lines.append(f"| `{m['case']}` | {m['subject']} | {on} | {cell(m['ms'])} | {cell(m['cpuMs'])} | "
                     f"{cell(m['peakMB'])} |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    merged = {"measurements": [], "goals": []}
    sources = []
    for path in sorted(args.out.glob("*-results.json")):
        if path.stem == MERGED:
            continue
        results = json.loads(path.read_text(encoding="utf-8"))
        merged["measurements"] += results["measurements"]
        merged["goals"] += results["goals"]
        sources.append(path.name)
    bench = args.out / "bench.json"
    if bench.exists():
        results = workspace_results(json.loads(bench.read_text(encoding="utf-8")))
        merged["measurements"] += results["measurements"]
        merged["goals"] += results["goals"]
        sources.append(bench.name)
    if not sources:
        sys.exit(f"no results in {args.out}")
    (args.out / f"{MERGED}.json").write_text(json.dumps(merged, ensure_ascii=False, indent=2), encoding="utf-8")
    table = markdown(merged, sources)
    (args.out / f"{MERGED}.md").write_text(table, encoding="utf-8")
    print(table)
    print(f"written: {args.out / (MERGED + '.md')}, {args.out / (MERGED + '.json')}", file=sys.stderr)


if __name__ == "__main__":
    main()
