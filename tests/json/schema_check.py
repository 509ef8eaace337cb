"""Checks the named JSON of Kestrix and corvane-query against the JSON Schema.

    schema_check.py BIN_DIR SCHEMA FIXTURE_DIR SHARED_DUMP_DIR

- The schema is a valid 2020-12 schema, and it rejects documents that break its rules
  (a null without its reason, an unknown field, a wrong type, another schema version).
- `Kestrix --json` and `corvane-query --json` print the same document for each fixture
  dump, and it is valid; every shared dump (skipped when the folder is absent, an error
  under CI=true) and this machine give valid documents too.
"""
import concurrent.futures
import copy
import json
import os
import subprocess
import sys

import jsonschema

bin_dir, schema_path, fixtures, shared = sys.argv[1:5]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(program, *args):
    env = {k: v for k, v in os.environ.items() if k != "KESTRIX_CPU_DUMP"}
    done = subprocess.run([os.path.join(bin_dir, program), *args], capture_output=True,
                          env=env, timeout=120)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)


def check(document, where):
    errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
    for e in errors[:5]:
        fail(f"{where}: {'/'.join(str(p) for p in e.path) or '(top)'}: {e.message[:200]}")
    return not errors


def named(program, *args):
    status, out, err = run(program, "--json", *args)
    if status != 0:
        fail(f"{program} --json {' '.join(args)}: exit status {status}: {err.strip()}")
        return None, out
    try:
        return json.loads(out), out
    except json.JSONDecodeError as e:
        fail(f"{program} --json {' '.join(args)}: not JSON: {e}")
        return None, out


# Fixture dumps: both programs, one document.
dumps = sorted(os.path.join(fixtures, f) for f in os.listdir(fixtures)
               if f.endswith(".txt") and f != "broken-line.txt")
sample = None
for dump in dumps:
    query, query_text = named("corvane-query", "--cpu-dump", dump)
    kestrix, kestrix_text = named("Kestrix", "--cpu-dump", dump)
    if query is None or kestrix is None:
        continue
    check(query, "corvane-query " + os.path.basename(dump))
    if query_text != kestrix_text:
        fail(f"{os.path.basename(dump)}: Kestrix --json and corvane-query --json differ")
    if sample is None and query["family"] is not None:
        sample = query

# The schema catches what it is there to catch.
if sample is None:
    fail("no fixture gave a document to break")
else:
    def broken(change):
        document = copy.deepcopy(sample)
        change(document)
        return document

    def drop(document, key):
        del document[key]

    breaks = {
        "a null without its reason": lambda d: d.update(family=None),
        "an unknown field": lambda d: d.update(famliy=6),
        "a number as text": lambda d: d.update(model=str(d["model"])),
        "another schema version": lambda d: d.update(schema=2),
        "a field left out": lambda d: drop(d, "flags"),
        "a cache without its size's reason": lambda d: d["caches"].append(
            {"level": 2, "type": "unified", "size_bytes": None, "fully_associative": True,
             "ways": None, "ways_reason": "fully associative", "line_size": 64,
             "shared_by": 1, "instances": 1}),
        "a clock of zero": lambda d: d["clocks"].update(current_mhz=0),
    }
    for what, change in breaks.items():
        if validator.is_valid(broken(change)):
            fail(f"the schema accepts {what}")

# This machine, both programs.
for program in ("corvane-query", "Kestrix"):
    document, _ = named(program)
    if document is not None:
        check(document, program + " on this machine")

# Every shared dump.
if os.path.isdir(shared):
    files = sorted(os.path.join(root, f) for root, _, names in os.walk(shared)
                   for f in names if f.endswith(".txt"))

    def one(dump):
        document, _ = named("corvane-query", "--cpu-dump", dump)
        return dump, document

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for dump, document in pool.map(one, files):
            if document is not None:
                check(document, os.path.relpath(dump, shared))
    print(f"{len(files)} shared dumps checked")
elif os.environ.get("CI") == "true":
    fail(f"no shared dumps at {shared}")
else:
    print(f"no shared dumps at {shared}: those skipped")

print(f"{len(dumps)} fixture dumps and this machine checked; {len(failures)} failures")
sys.exit(1 if failures else 0)
