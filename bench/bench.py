#!/usr/bin/env python3
"""Measures Wycenix on generated workspaces against the 6-offer workspace; run by bench/run.sh.

Every figure is a ratio to a reference measured in the same round (the 6-offer workspace, or the
read-and-parse floor on the same files), and the table gives the median over the rounds: these
machines are shared and noisy, so absolute times say little. Memory is the process's peak
resident set (the kernel's maxRSS, as `/usr/bin/time -v` reports it), in MB.
"""

import argparse
import datetime
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from generate_workspace import generate

ROUTES = ["/offers", "/dashboard", "/settings"]
REFERENCE = 6
# The screen that lists no offer: its memory beyond the empty workspace is what the loaded
# offers hold.
HOLDING_ROUTE = "/settings"
# The first frame the window rendered, logged by Qt's render loop with the monotonic clock.
FRAME_LINE = re.compile(r"^\s*(\d+\.\d+) qt\.scenegraph\.time\.renderloop .*Frame (prepared|rendered with)")


QUOTE_VS_FLOOR = "`wycenix-cli quote` ÷ read-and-parse floor"
QUOTE_VS_2000 = "`wycenix-cli quote` ÷ quote with 2,000 offers"
FRAME_VS_REFERENCE = "first frame ÷ 6 offers"
COLD_VS_REFERENCE = '"/offers" on the first start (no summaries kept yet) ÷ 6 offers'
HELD_PER_THOUSAND = f'MB held per 1,000 offers beyond the empty workspace ("{HOLDING_ROUTE}")'


def time_key(route):
    return f'"{route}" time ÷ 6 offers'


def peak_key(route):
    return f'"{route}" peak MB'


def mb(kilobytes):
    return kilobytes / 1024


def load_average():
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


class Runner:
    def __init__(self, build, scratch):
        self.app = build / "app" / "wycenix"
        self.cli = build / "cli" / "wycenix-cli"
        self.floor = build / "bench" / "wycenix_bench_floor"
        self.scratch = scratch
        self.env = {key: value for key, value in os.environ.items() if not key.startswith("WYCENIX_")}
        # Nothing of this machine's user, no outside service asked.
        self.env["WYCENIX_USER_DATA_DIR"] = str(scratch / "user-data")
        # The offer summaries the program keeps per user (see README, Configuration), here the bench's own.
        self.env["WYCENIX_CACHE_DIR"] = str(scratch / "cache")
        self.env["QT_LOGGING_RULES"] = "qt.scenegraph.time.renderloop=true"
        self.env["QT_MESSAGE_PATTERN"] = "%{time boot} %{category} %{message}"

    def run(self, command, env=None):
        """Runs to the end; answers (seconds, peak MB, standard error, monotonic start)."""
        start = time.monotonic()
        process = subprocess.Popen(command, env=env or self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        errors = process.stderr.read()
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.monotonic() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            sys.exit(f"{' '.join(map(str, command))} failed ({process.returncode}):\n{errors[-2000:]}")
        return seconds, mb(usage.ru_maxrss), errors, start

    def quote(self, workspace, number):
        """The whole load: every offer read, and its summary kept, into an empty cache folder."""
        cache = Path(tempfile.mkdtemp(dir=self.scratch))
        try:
            return self.run([self.cli, "quote", workspace, number], {**self.env, "WYCENIX_CACHE_DIR": str(cache)})[0]
        finally:
            shutil.rmtree(cache)

    def floor_time(self, workspace):
        return self.run([self.floor, workspace])[0]

    def screen(self, workspace, route):
        """Answers the seconds to the picture, the peak MB and the seconds to the first frame."""
        picture = self.scratch / "screen.png"
        seconds, peak, errors, start = self.run(
            [self.app, "--workspace", workspace, "--screenshot", route, picture])
        frames = [float(match.group(1)) for match in map(FRAME_LINE.match, errors.splitlines()) if match]
        if not frames or not picture.exists():
            sys.exit(f"{route} on {workspace} gave no frame or no picture:\n{errors[-2000:]}")
        picture.unlink()
        return seconds, peak, frames[0] - start


def measure(runner, workspaces, rounds):
    """Answers samples[size][measure] = one value per round, the sizes taken in turn each round."""
    samples = {size: {} for size in workspaces}
    order = list(workspaces)
    # A workstation has opened its workspace before: the first start, which reads every offer and
    # keeps their summaries, is measured once, before the rounds.
    for size in order:
        samples[size]["cold"] = [runner.screen(workspaces[size][0], "/offers")[0]]
    for round_index in range(rounds):
        print(f"round {round_index + 1}/{rounds}", file=sys.stderr, flush=True)
        for size in order:
            workspace, number = workspaces[size]
            taken = samples[size]
            if number:
                taken.setdefault("quote", []).append(runner.quote(workspace, number))
                taken.setdefault("floor", []).append(runner.floor_time(workspace))
            for route in ROUTES:
                seconds, peak, frame = runner.screen(workspace, route)
                taken.setdefault(route, []).append(seconds)
                taken.setdefault(route + " peak", []).append(peak)
                taken.setdefault("frame", []).append(frame)
        order = order[1:] + order[:1]
    return samples


def ratio(samples, size, measure, reference_size, reference_measure):
    """The median over the rounds of one measure against another taken in the same round."""
    mine = samples[size][measure]
    theirs = samples[reference_size][reference_measure]
    return statistics.median(a / b for a, b in zip(mine, theirs))


def summarise(samples, sizes):
    """Ratios and memory per size, the goals at the sizes run."""
    rows = {}
    empty = statistics.median(samples[0][HOLDING_ROUTE + " peak"])
    for size in [0, REFERENCE] + sizes:
        row = {}
        if "quote" in samples[size]:
            row[QUOTE_VS_FLOOR] = ratio(samples, size, "quote", size, "floor")
        if size in sizes and 2000 in sizes:
            row[QUOTE_VS_2000] = ratio(samples, size, "quote", 2000, "quote")
        for route in ROUTES:
            row[time_key(route)] = ratio(samples, size, route, REFERENCE, route)
        row[FRAME_VS_REFERENCE] = ratio(samples, size, "frame", REFERENCE, "frame")
        row[COLD_VS_REFERENCE] = samples[size]["cold"][0] / samples[REFERENCE]["cold"][0]
        for route in ROUTES:
            row[peak_key(route)] = statistics.median(samples[size][route + " peak"])
        if size in sizes:
            row[HELD_PER_THOUSAND] = (row[peak_key(HOLDING_ROUTE)] - empty) / (size / 1000)
        rows[size] = row

    largest = max(sizes)
    at = rows[largest]
    reference = rows[REFERENCE]
    worst_screen = max(ROUTES, key=lambda route: at[time_key(route)])
    worst_quote = max(sizes, key=lambda size: rows[size][QUOTE_VS_FLOOR])
    worst_memory = max(sizes, key=lambda size: rows[size][HELD_PER_THOUSAND])
    n = f"{largest:,}"
    goals = [
        (f'"/offers" with {n} offers ≤ 1.6× the 6-offer time',
         f'{at[time_key("/offers")]:.2f}×', at[time_key("/offers")] <= 1.6),
        (f'"/offers" peak with {n} offers ≤ the 6-offer peak + 60 MB',
         f'{at[peak_key("/offers")] - reference[peak_key("/offers")]:+.0f} MB',
         at[peak_key("/offers")] <= reference[peak_key("/offers")] + 60),
        (f"first frame with {n} offers ≤ 1.1× the 6-offer time",
         f'{at[FRAME_VS_REFERENCE]:.2f}×', at[FRAME_VS_REFERENCE] <= 1.1),
        (f"every screen with {n} offers ≤ 1.6× the 6-offer time",
         f'worst "{worst_screen}" {at[time_key(worst_screen)]:.2f}×',
         at[time_key(worst_screen)] <= 1.6),
        ("quote ≤ 1.3× the read-and-parse floor at every size",
         f'worst {worst_quote:,} offers {rows[worst_quote][QUOTE_VS_FLOOR]:.2f}×',
         rows[worst_quote][QUOTE_VS_FLOOR] <= 1.3),
    ]
    if 2000 in sizes and 4000 in sizes:
        linear = rows[4000][QUOTE_VS_2000]
        goals.append(("quote with 4,000 offers ≤ 2.2× the 2,000-offer quote",
                      f"{linear:.2f}×", linear <= 2.2))
    goals.append(("memory per 1,000 offers ≤ 15 MB beyond the empty workspace",
                  f'worst {worst_memory:,} offers {rows[worst_memory][HELD_PER_THOUSAND]:.1f} MB',
                  rows[worst_memory][HELD_PER_THOUSAND] <= 15))
    return rows, goals


def markdown(rows, goals, context):
    sizes = list(rows)
    lines = [f"Wycenix bench, {context['date']}: {context['rounds']} rounds, medians of per-round "
             f"ratios; {context['kbPerDocument']:.1f} KB per oferta.json, {context['components']} "
             f"components per offer; {context['cores']} cores, load average {context['loadBefore']} "
             f"before, {context['loadAfter']} after.",
             "",
             "| | " + " | ".join(f"{size:,} offers" for size in sizes) + " |",
             "|---|" + "---|" * len(sizes)]
    for name in rows[sizes[-1]]:
        cells = []
        for size in sizes:
            value = rows[size].get(name)
            if value is None:
                cells.append("–")
            elif name == HELD_PER_THOUSAND:
                cells.append(f"{value:.1f}")
            elif "MB" in name:
                cells.append(f"{value:.0f}")
            else:
                cells.append(f"{value:.2f}×")
        lines.append(f"| {name} | " + " | ".join(cells) + " |")
    reference = context["referenceSeconds"]
    lines += ["", "6-offer medians for scale: "
              + ", ".join(f"{name} {seconds * 1000:.0f} ms" for name, seconds in reference.items()),
              "", "| goal | measured | |", "|---|---|---|"]
    lines += [f"| {goal} | {measured} | {'PASS' if passed else 'FAIL'} |" for goal, measured, passed in goals]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--sizes", default="1000,2000,4000")
    parser.add_argument("--quick", action="store_true", help="1,000 offers only")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--out", type=Path)
    parser.add_argument("--keep", action="store_true", help="keep the generated workspaces")
    arguments = parser.parse_args()
    sizes = [1000] if arguments.quick else sorted({int(size) for size in arguments.sizes.split(",")})
    if any(size <= REFERENCE for size in sizes) or arguments.rounds < 1:
        sys.exit(f"sizes must be above {REFERENCE} offers and rounds at least 1")
    out = arguments.out or arguments.build / "bench"
    out.mkdir(parents=True, exist_ok=True)

    scratch = Path(tempfile.mkdtemp(prefix="wycenix-bench-"))
    try:
        workspaces = {}
        kilobytes = []
        for size in [0, REFERENCE] + sizes:
            print(f"generating {size:,} offers", file=sys.stderr, flush=True)
            workspace = scratch / f"offers-{size}"
            mean = generate(workspace, size)
            if size:
                kilobytes.append(mean / 1024)
            workspaces[size] = (workspace, "OF-2023-0001" if size else None)
        runner = Runner(arguments.build.resolve(), scratch)
        load_before = load_average()
        # One untimed pass, so that no round pays for the first start of the programs.
        runner.screen(workspaces[REFERENCE][0], ROUTES[0])
        samples = measure(runner, workspaces, arguments.rounds)
        load_after = load_average()
    finally:
        if not arguments.keep:
            shutil.rmtree(scratch, ignore_errors=True)

    rows, goals = summarise(samples, sizes)
    context = {
        "date": datetime.datetime.now().isoformat(timespec="minutes"),
        "rounds": arguments.rounds,
        "cores": os.cpu_count(),
        "loadBefore": load_before,
        "loadAfter": load_after,
        "components": 8,
        "kbPerDocument": statistics.mean(kilobytes),
        "referenceSeconds": {name: statistics.median(samples[REFERENCE][name])
                             for name in ["quote", "floor"] + ROUTES + ["frame"]},
    }
    table = markdown(rows, goals, context)
    (out / "bench.md").write_text(table, encoding="utf-8")
    (out / "bench.json").write_text(json.dumps({
        "context": context,
        "ratios": {str(size): row for size, row in rows.items()},
        "goals": [{"goal": goal, "measured": measured, "pass": passed} for goal, measured, passed in goals],
        "samples": {str(size): taken for size, taken in samples.items()},
        "workspaces": {str(size): str(workspace) for size, (workspace, _) in workspaces.items()}
        if arguments.keep else {},
    }, ensure_ascii=False, indent=2), encoding="utf-8")
    print(table)
    print(f"written: {out / 'bench.md'}, {out / 'bench.json'}", file=sys.stderr)


if __name__ == "__main__":
    main()
