#!/usr/bin/env python3
"""Generates a shop's workspace: N offers of 8 components, each component with its drawing.

The documents have the shape and size the program writes (about 19 KB per `oferta.json`, keys in
their documented order, two-space indentation); the same seed gives the same workspace.

    bench/generate_workspace.py DIR --offers 2000 [--components 8] [--seed 11]
"""

import argparse
import datetime
import json
import random
from pathlib import Path

CLIENT_COUNT = 60
FIRST_DAY = datetime.datetime(2023, 1, 2, 8, 0, tzinfo=datetime.timezone.utc)
SPAN_DAYS = 3 * 365

MATERIALS = [
    ("Stal S355", 7.85, 6.5),
    ("Stal nierdzewna 1.4301", 7.9, 24),
    ("Aluminium PA6 (2017A)", 2.79, 19),
    ("Aluminium PA4 (6082)", 2.7, 16.5),
    ("Mosiądz CuZn39Pb3", 8.47, 38),
    ("Stal C45", 7.85, 7.2),
]
OPERATIONS = [
    ("Frezowanie CNC 3-osiowe", 180),
    ("Frezowanie CNC 5-osiowe", 260),
    ("Toczenie CNC", 170),
    ("Wiercenie i gwintowanie", 140),
    ("Szlifowanie płaszczyzn", 200),
]
SERVICES = ["Anodowanie", "Hartowanie", "Cynkowanie galwaniczne", "Malowanie proszkowe", "Czernienie"]
PARTS = ["Korpus", "Pokrywa", "Wałek", "Tuleja", "Płyta bazowa", "Wspornik", "Kołnierz", "Łożysko"]
TITLES = ["Korpusy pompy", "Wałki napędowe", "Oprzyrządowanie linii", "Części zamienne prasy",
          "Płyty montażowe", "Tuleje prowadzące", "Elementy przenośnika", "Zestaw uchwytów"]
PEOPLE = ["Jan Nowak", "Anna Wiśniewska", "Piotr Zieliński"]
STATUSES = ["draft", "sent", "sent", "accepted", "accepted", "rejected"]

# One small page, the same for every drawing: the load lists drawings and never opens them.
DRAWING = (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           b"2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           b"3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 842 595]>>endobj\n"
           b"trailer<</Root 1 0 R>>\n%%EOF\n")


def iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + f"{moment.microsecond // 1000:03d}Z"


class Ids:
    """Identifiers as the program makes them: the time in base 36, then six random digits."""

    DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"

    def __init__(self, rng):
        self.rng = rng

    def base36(self, value):
        text = ""
        while value:
            value, digit = divmod(value, 36)
            text = self.DIGITS[digit] + text
        return text or "0"

    def new(self, moment):
        millis = int(moment.timestamp() * 1000)
        return self.base36(millis) + "".join(self.rng.choice(self.DIGITS) for _ in range(6))

    def short(self):
        return "".join(self.rng.choice(self.DIGITS.lower()) for _ in range(8))


def component(rng, ids, moment, drawing, title):
    name, density, price = rng.choice(MATERIALS)
    round_bar = rng.random() < 0.3
    machining = []
    for operation, rate in rng.sample(OPERATIONS, 2):
        machining.append({
            "id": ids.short(), "name": operation,
            "setupTimeMin": rng.choice([15, 30, 45, 60]),
            "programmingTimeMin": rng.choice([0, 20, 40, 90]),
            "runTimeMinPerPart": round(rng.uniform(2, 40), 1),
            "programmingRate": 150, "setupRate": 150, "millRate": rate,
            "fineToleranceFactor": rng.choice([1, 1, 1.15, 1.3]),
            "complexityFactor": rng.choice([1, 1, 1.2]),
        })
    post = [{"id": ids.short(), "name": service, "costPerPart": round(rng.uniform(2, 30), 2),
             "costFlat": rng.choice([0, 80, 150]), "enabled": rng.random() < 0.6}
            for service in rng.sample(SERVICES, 2)]
    other = [{"id": ids.short(), "name": "Opakowanie i zabezpieczenie",
              "costPerPart": round(rng.uniform(1, 8), 2), "costFlat": 0}]
    volume = round(rng.uniform(5, 900), 3)
    return {
        "id": ids.new(moment),
        "pdf": drawing,
        "title": title,
        "quantity": rng.choice([1, 2, 5, 10, 20, 50, 100]),
        "material": {
            "name": name, "shape": "round" if round_bar else "block",
            "length": rng.choice([40, 60, 80, 120, 200]),
            "width": 0 if round_bar else rng.choice([30, 50, 80]),
            "height": 0 if round_bar else rng.choice([10, 20, 40]),
            "diameter": rng.choice([20, 32, 50, 80]) if round_bar else 0,
            "density": density, "pricePerKg": price, "scrapFactor": rng.choice([1.1, 1.15, 1.2]),
        },
        "machining": machining,
        "postProcessing": post,
        "otherCosts": other,
        "commercial": {"marginPct": rng.choice([20, 25, 30, 35]), "shippingFlat": 0, "currency": "PLN"},
        "status": "quoted",
        "createdAt": iso(moment),
        "updatedAt": iso(moment + datetime.timedelta(minutes=rng.randint(5, 600))),
        "stepNetVolumeCm3": volume,
        "stepNetSurfaceAreaCm2": round(volume * rng.uniform(2, 6), 3),
        "stepNetMassKg": round(volume * density / 1000, 4),
        "aiSummary": (f"{title} z materiału {name}; " + rng.choice([
            "obróbka z dwóch stron, tolerancje ogólne ISO 2768-m, krawędzie stępione 0,5×45°.",
            "pasowanie H7 otworów łożyskowych, chropowatość Ra 1,6 na powierzchniach roboczych.",
            "gwinty M8 i M10 przelotowe, fazowanie otworów, bez obróbki cieplnej."])),
        "aiFilled": {"material": True, "operations": True, "externalServices": rng.random() < 0.5},
        "aiUnmatched": {"material": None, "operations": [], "externalServices": []},
    }


def offer(rng, ids, index_in_year, moment, components):
    number = f"OF-{moment.year}-{index_in_year:04d}"
    status = rng.choice(STATUSES)
    person = rng.choice(PEOPLE)
    history = [{"status": "draft", "at": iso(moment), "by": person}]
    if status != "draft":
        history.append({"status": "sent", "at": iso(moment + datetime.timedelta(days=1)), "by": person})
    if status in ("accepted", "rejected"):
        history.append({"status": status, "at": iso(moment + datetime.timedelta(days=9)), "by": person})
    euro = rng.random() < 0.15
    parts = [f"{PARTS[i % len(PARTS)]} {number[-4:]}-{i + 1:02d}" for i in range(components)]
    drawings = [f"{number}-{i + 1:02d}.pdf" for i in range(components)]
    return {
        "id": ids.new(moment),
        "number": number,
        "folder": number,
        "clientId": f"K{rng.randrange(CLIENT_COUNT):03d}",
        "title": f"{rng.choice(TITLES)} — zapytanie {index_in_year}",
        "components": [component(rng, ids, moment, drawing, part) for drawing, part in zip(drawings, parts)],
        "status": status,
        "statusHistory": history,
        "validUntil": iso(moment + datetime.timedelta(days=30)),
        "paymentConditions": "Przelew 14 dni",
        "deliveryDays": rng.choice([14, 21, 28, 42]),
        "notes": "Cena nie zawiera transportu. Termin realizacji liczony od daty zamówienia.",
        "preparedBy": person,
        "currency": "EUR" if euro else "PLN",
        "exchangeRate": 4.3215 if euro else 1,
        "shippingFlat": rng.choice([0, 0, 150]),
        "discountPct": rng.choice([0, 0, 0, 3, 5]),
        "pdfGeneratedAt": iso(moment + datetime.timedelta(days=1)) if status != "draft" else None,
        "productionOrderId": None,
        "productionOrderNumber": None,
        "createdAt": iso(moment),
        "updatedAt": iso(moment + datetime.timedelta(days=1)),
    }, drawings


def settings():
    clients = [{
        "id": f"K{i:03d}", "company": f"Zakład Mechaniczny {i + 1} Sp. z o.o.",
        "nip": f"52{i:08d}", "address": f"ul. Przemysłowa {i + 1}", "postalCode": "30-001",
        "city": ["Kraków", "Łódź", "Gdańsk", "Poznań", "Wrocław"][i % 5], "country": "Polska",
        "contactName": "", "email": f"zakupy{i}@example.com", "phone": "", "notes": "",
        "defaultPaymentConditions": "Przelew 14 dni",
        "createdAt": iso(FIRST_DAY), "updatedAt": iso(FIRST_DAY),
    } for i in range(CLIENT_COUNT)]
    return {"onboardingDone": True, "theme": "dark", "defaultCurrency": "PLN", "clients": clients}


def write_text(path, value):
    # Two-space indentation with ", " / ": " separators, as the program writes its documents.
    path.write_text(json.dumps(value, ensure_ascii=False, indent=2), encoding="utf-8")


def generate(workspace, offers, components=8, seed=11):
    """Writes the workspace; answers the mean size of its `oferta.json` in bytes."""
    rng = random.Random(seed)
    ids = Ids(rng)
    workspace = Path(workspace)
    workspace.mkdir(parents=True, exist_ok=True)
    write_text(workspace / "settings.json", settings())
    step_seconds = SPAN_DAYS * 86400 / max(offers, 1)
    per_year = {}
    total = 0
    for n in range(offers):
        moment = FIRST_DAY + datetime.timedelta(seconds=int(n * step_seconds),
                                                milliseconds=rng.randrange(1000))
        per_year[moment.year] = per_year.get(moment.year, 0) + 1
        document, drawings = offer(rng, ids, per_year[moment.year], moment, components)
        folder = workspace / document["folder"]
        folder.mkdir(exist_ok=True)
        write_text(folder / "oferta.json", document)
        total += (folder / "oferta.json").stat().st_size
        for drawing in drawings:
            (folder / drawing).write_bytes(DRAWING)
    return total / offers if offers else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("workspace")
    parser.add_argument("--offers", type=int, required=True)
    parser.add_argument("--components", type=int, default=8)
    parser.add_argument("--seed", type=int, default=11)
    arguments = parser.parse_args()
    mean = generate(arguments.workspace, arguments.offers, arguments.components, arguments.seed)
    print(f"{arguments.offers} offers, {mean / 1024:.1f} KB per oferta.json")


if __name__ == "__main__":
    main()
