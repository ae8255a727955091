#!/usr/bin/env python3
"""Trials of the writers against sudden death and against each other (not a test; run by trials.sh).

1. Kills: `wycenix-cli invoke` of `write_collection`, `save_offer` and `save_production_order`, each
   writing one of two multi-MB documents over the one before, is killed with SIGKILL at a random
   moment; the document left must be whole: it parses and equals a version that was written.
2. Two processes each create offers with `wycenix-cli new-offer` at once in one workspace: every
   offer keeps its own folder, document and number; none is overwritten.
"""

import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path


def versions(size_mb):
    """Two valid documents of about size_mb each, and the small one that is there first."""
    body = lambda letter: {"id": "T", "notes": letter * (size_mb << 20), "components": []}
    return [{"id": "T", "initial": True}, body("a"), body("b")]


def kills(cli, count, size_mb, rng):
    documents = versions(size_mb)
    texts = [json.dumps(d, ensure_ascii=False, indent=2) for d in documents]
    killed = 0
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        workspace = scratch / "ws"
        targets = {
            "write_collection": (lambda t: {"workspace": str(workspace), "name": "settings", "contents": t},
                                 workspace / "settings.json"),
            "save_offer": (lambda t: {"workspace": str(workspace), "folder": "OF-1", "contents": t},
                           workspace / "OF-1" / "oferta.json"),
            "save_production_order": (lambda t: {"workspace": str(workspace), "folder": "ZP-1", "contents": t},
                                      workspace / "_production" / "ZP-1" / "zlecenie.json"),
        }
        subprocess.run([cli, "invoke", "init_workspace", json.dumps({"path": str(workspace)})],
                       check=True, capture_output=True)
        arguments = {}
        for command, (make, document) in targets.items():
            for version in (0, 1, 2):
                path = scratch / f"{command}-{version}.json"
                path.write_text(json.dumps(make(texts[version])))
                arguments[command, version] = path
            subprocess.run([cli, "invoke", command, "-"], stdin=arguments[command, 0].open(), check=True,
                           capture_output=True)
        commands = list(targets)
        for attempt in range(count):
            command = commands[attempt % len(commands)]
            with arguments[command, 1 + attempt % 2].open() as given:
                child = subprocess.Popen([cli, "invoke", command, "-"], stdin=given,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(rng.uniform(0, 0.25))
                child.send_signal(signal.SIGKILL)
                killed += child.wait() == -signal.SIGKILL
            left = targets[command][1].read_text()
            if json.loads(left) not in documents:
                print(f"attempt {attempt} ({command}) left a torn document of {len(left)} bytes")
                return False, killed
    print(f"kills: {count} writers of ~{size_mb} MB, {killed} killed before they ended, every document whole")
    return True, killed


def racing_offers(cli, per_process):
    with tempfile.TemporaryDirectory() as scratch:
        workspace = Path(scratch) / "ws"
        subprocess.run([cli, "invoke", "init_workspace", json.dumps({"path": str(workspace)})],
                       check=True, capture_output=True)
        created = {0: [], 1: []}
        failures = []

        def create(process):
            for i in range(per_process):
                done = subprocess.run([cli, "new-offer", str(workspace), "--title", f"P{process}-{i}"],
                                      capture_output=True, text=True)
                if done.returncode != 0:
                    failures.append(done.stderr.strip())
                    continue
                offer = json.loads(done.stdout)
                created[process].append((offer["id"], offer["number"], offer["folder"], offer["title"]))

        threads = [threading.Thread(target=create, args=(p,)) for p in (0, 1)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        every = created[0] + created[1]
        stored = {}
        for folder in workspace.iterdir():
            if folder.is_dir() and folder.name != "_production":
                document = json.loads((folder / "oferta.json").read_text())
                stored[folder.name] = (document["id"], document["number"], document["folder"], document["title"])
        sound = (not failures and len(every) == 2 * per_process and len(stored) == len(every)
                 and len({o[1] for o in every}) == len(every)
                 and all(stored.get(o[2]) == o for o in every))
        print(f"racing: 2 processes × {per_process} offers, {len(stored)} folders, "
              f"{len({o[1] for o in every})} distinct numbers, {len(failures)} failures"
              + ("" if sound else " — NOT SOUND"))
        for failure in failures[:5]:
            print("  " + failure)
        return sound


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--size-mb", type=int, default=4)
    parser.add_argument("--offers", type=int, default=200, help="offers each of the two processes creates")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    arguments = parser.parse_args()
    whole, _ = kills(arguments.cli, arguments.kills, arguments.size_mb, random.Random(arguments.seed))
    raced = racing_offers(arguments.cli, arguments.offers)
    return 0 if whole and raced else 1


if __name__ == "__main__":
    sys.exit(main())
