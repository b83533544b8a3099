#!/usr/bin/python3
"""Reads a DXF file written by the program with ezdxf and prints what it
finds: the number of errors ezdxf's audit reports, the point header
variables, then one line per model space entity. With --layers after the
file's name: the audit's errors and fixes, one line per layer with its
flags, then each model space entity's kind and layer."""
import sys

import ezdxf

sys.stdout.reconfigure(encoding="utf-8")
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
if sys.argv[2:] == ["--layers"]:
    print("audit errors", len(auditor.errors), "fixes", len(auditor.fixes))
    for layer in doc.layers:
        flags = [name for name, on in (("off", layer.is_off()), ("frozen", layer.is_frozen()),
                                       ("locked", layer.is_locked()), ("noplot", not layer.dxf.plot)) if on]
        print("LAYER", layer.dxf.name, *flags)
    for e in doc.modelspace():
        print(e.dxftype(), "on", e.dxf.layer)
    sys.exit(0)
print("audit errors", len(auditor.errors))
for error in auditor.errors:
    print("  ", error.message)
print("header PDMODE", doc.header["$PDMODE"], "PDSIZE", doc.header["$PDSIZE"])


def rgb(e):
    return "rgb %d %d %d" % e.rgb if e.rgb else "aci %d" % e.dxf.color


for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LINE":
        print("LINE", e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, rgb(e),
              "ltype", e.dxf.linetype, "lw", e.dxf.lineweight)
    elif kind == "ARC":
        print("ARC", e.dxf.center.x, e.dxf.center.y, "r", e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle,
              rgb(e), "ltype", e.dxf.linetype, "lw", e.dxf.lineweight)
    elif kind == "CIRCLE":
        print("CIRCLE", e.dxf.center.x, e.dxf.center.y, "r", e.dxf.radius, rgb(e),
              "ltype", e.dxf.linetype, "lw", e.dxf.lineweight)
    elif kind == "POINT":
        print("POINT", e.dxf.location.x, e.dxf.location.y, rgb(e))
    elif kind == "TEXT":
        at = e.dxf.align_point if e.dxf.halign or e.dxf.valign else e.dxf.insert
        family = doc.styles.get(e.dxf.style).get_extended_font_data()[0]
        print("TEXT", repr(e.dxf.text), at.x, at.y, "h", e.dxf.height, "rot", e.dxf.rotation,
              "align", e.dxf.halign, e.dxf.valign, "style", e.dxf.style, "family", family, rgb(e))
    else:
        print(kind)
