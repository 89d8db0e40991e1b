#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The behaviour table as nodnok-behaviour-table prints it: JSON that json.tool takes, holding
# every row of every table in behaviour.h (read from the header itself, by the first text of each
# row), each row with every field of its struct, and no row twice.
#     check_behaviour_table.py HEADER PROGRAM
import json
import re
import subprocess
import sys

header_path, program = sys.argv[1], sys.argv[2]
header = open(header_path, encoding="utf-8").read()

failures = []
printed = subprocess.run([program], capture_output=True, check=False)
if printed.returncode != 0:
    failures.append(f"the program exited with {printed.returncode}")
tool = subprocess.run([sys.executable, "-m", "json.tool"], input=printed.stdout, capture_output=True, check=False)
if tool.returncode != 0:
    print("FAIL: json.tool refuses the output:", tool.stderr.decode(errors="replace").strip())
    sys.exit(1)
table = json.loads(printed.stdout.decode("utf-8"))

# Each struct's fields, in order, and each table's rows: struct Name { type field; ... };
structs = {}
for name, body in re.findall(r"struct (\w+) \{(.*?)\n\};", header, re.S):
    structs[name] = re.findall(r"^\s+[\w:*<> ]+?[\s*](\w+)(?: = [^;]*)?;", body, re.M)
# The JSON's keys are the tables' names without the k, in snake case.
tables = re.findall(r"inline constexpr (\w+) k(\w+)\[\] = \{(.*?)\n\};", header, re.S)
if not tables:
    failures.append("no table found in the header")
for row_type, name, body in tables:
    key = re.sub(r"(?<!^)([A-Z])", r"_\1", name).lower()
    want = re.findall(r'^\s+\{"((?:[^"\\]|\\.)*)"', body, re.M)
    rows = table.get(key)
    if not isinstance(rows, list):
        failures.append(f"{key}: no list in the output")
        continue
    first_field = structs[row_type][0]
    got = [row.get(first_field) for row in rows]
    for missing in [w for w in want if w not in got]:
        failures.append(f"{key}: row {missing!r} is missing")
    for extra in [g for g in got if g not in want]:
        failures.append(f"{key}: row {extra!r} is not in the header")
    if len(set(got)) != len(got):
        failures.append(f"{key}: a row name is used twice")
    for row in rows:
        if list(row) != structs[row_type]:
            failures.append(f"{key}: row {row.get(first_field)!r} has fields {list(row)}, want {structs[row_type]}")
    print(f"{key}: {len(rows)} rows")

for look in ("command_error_look", "startup_error_look"):
    if sorted(table.get(look, {})) != sorted(structs["BoxLook"]):
        failures.append(f"{look}: fields {sorted(table.get(look, {}))}")
if "{resource}" not in table.get("missing_description_text", ""):
    failures.append("missing_description_text has no {resource}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
