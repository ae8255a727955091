#!/usr/bin/env python3
"""Seeded mutations of the STEP fixtures through `wycenix-cli measure`.

Every mutated file must end in a measurement (exit 0) or the Polish failure (exit 1, one line on
standard error); a signal, a hang or anything else is a finding, kept in the output folder with
the command's output beside it. The same seed gives the same files.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

NUMBER = re.compile(rb"-?\d+\.?\d*(?:E[-+]?\d+)?")
REFERENCE = re.compile(rb"#\d+")
ODD_NUMBERS = [b"0.", b"-0.", b"1.E308", b"-1.E308", b"1.E-308", b"NaN", b"1.E400", b"99999999999999999999"]


def mutate(data: bytes, rng: random.Random) -> bytes:
    """One to four edits of the kinds a damaged or hostile file shows."""
    for _ in range(rng.randint(1, 4)):
        kind = rng.randrange(7)
        if not data:
            return data
        at = rng.randrange(len(data))
        if kind == 0:  # flipped bytes
            data = data[:at] + bytes([data[at] ^ (1 << rng.randrange(8))]) + data[at + 1:]
        elif kind == 1:  # cut short
            data = data[:at]
        elif kind == 2:  # a line dropped
            lines = data.split(b"\n")
            del lines[rng.randrange(len(lines))]
            data = b"\n".join(lines)
        elif kind == 3:  # a line repeated elsewhere
            lines = data.split(b"\n")
            lines.insert(rng.randrange(len(lines)), lines[rng.randrange(len(lines))])
            data = b"\n".join(lines)
        elif kind == 4:  # a number made extreme
            numbers = list(NUMBER.finditer(data))
            if numbers:
                m = rng.choice(numbers)
                data = data[:m.start()] + rng.choice(ODD_NUMBERS) + data[m.end():]
        elif kind == 5:  # a reference pointed elsewhere, possibly at itself or nowhere
            references = list(REFERENCE.finditer(data))
            if references:
                m = rng.choice(references)
                target = rng.choice(references).group() if rng.random() < 0.8 else b"#999999999"
                data = data[:m.start()] + target + data[m.end():]
        else:  # a block of the file repeated
            end = min(len(data), at + rng.randint(1, 4096))
            data = data[:end] + data[at:end] + data[end:]
    return data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--out", required=True, help="folder for the findings")
    parser.add_argument("--seconds", type=float, default=3600)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--step-timeout", type=int, default=20)
    arguments = parser.parse_args()

    fixtures = sorted(p for p in Path(arguments.fixtures).iterdir()
                      if p.suffix.lower() in (".step", ".stp") and not p.name.startswith("truncated"))
    sources = [(p.name, p.read_bytes()) for p in fixtures]
    rng = random.Random(arguments.seed)
    out = Path(arguments.out)
    deadline = time.monotonic() + arguments.seconds
    tried = findings = 0
    with tempfile.TemporaryDirectory() as scratch:
        environment = dict(os.environ, WYCENIX_CACHE_DIR=str(Path(scratch) / "cache"),
                           WYCENIX_STEP_TIMEOUT_S=str(arguments.step_timeout))
        mutated = Path(scratch) / "mutated.step"
        while time.monotonic() < deadline:
            name, data = rng.choice(sources)
            mutated.write_bytes(mutate(data, rng))
            try:
                done = subprocess.run([arguments.cli, "measure", str(mutated)], env=environment,
                                      capture_output=True, timeout=arguments.step_timeout + 30)
                error_lines = done.stderr.decode(errors="replace").strip().splitlines()
                sound = done.returncode == 0 or (done.returncode == 1 and len(error_lines) >= 1
                                                 and error_lines[-1].startswith("Nie udało się "))
                report = f"exit {done.returncode}\n{done.stderr.decode(errors='replace')}"
            except subprocess.TimeoutExpired:
                sound, report = False, "hang\n"
            tried += 1
            if not sound:
                findings += 1
                out.mkdir(parents=True, exist_ok=True)
                kept = out / f"{name}.seed{arguments.seed}.{tried}.step"
                kept.write_bytes(mutated.read_bytes())
                kept.with_suffix(".txt").write_text(report)
                print(f"finding: {kept}: {report.splitlines()[0]}", file=sys.stderr)
    print(f"step: {tried} mutated files (seed {arguments.seed}), {findings} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
