#!/usr/bin/python3
"""Exports every DXF fixture with the program (draftwright --export) and
audits each export with ezdxf: an export that ezdxf finds anything to fix
or any error in fails the test.

Usage: audit_exports.py PROGRAM FIXTURE_DIR OUTPUT_DIR"""
import glob
import os
import subprocess
import sys

import ezdxf

# Fixtures that the program refuses to import, with the message it gives.
REFUSED = {"binary_cut.dxf": "is incomplete"}

program, fixtures, output = sys.argv[1:4]
os.makedirs(output, exist_ok=True)
failures = 0
for fixture in sorted(glob.glob(os.path.join(fixtures, "*.dxf"))):
    name = os.path.basename(fixture)
    exported = os.path.join(output, name)
    if os.path.exists(exported):
        os.remove(exported)
    run = subprocess.run([program, "--export", exported, fixture], capture_output=True, text=True)
    if name in REFUSED:
        refused = run.returncode != 0 and REFUSED[name] in run.stderr
        print(f"{name}: {'refused' if refused else 'not refused as expected: ' + run.stderr.strip()}")
        failures += not refused
        continue
    if run.returncode != 0:
        print(f"{name}: not exported: {run.stderr.strip()}")
        failures += 1
        continue
    auditor = ezdxf.readfile(exported).audit()
    found = [f"fixed {fix.message}" for fix in auditor.fixes] + [f"error {e.message}" for e in auditor.errors]
    print(f"{name}: {len(found)} found by the audit")
    for line in found:
        print("   ", line)
    failures += bool(found)
sys.exit(1 if failures else 0)
