#!/usr/bin/python3
"""Writes the DXF fixtures of the import tests with ezdxf, an independent DXF
library. Run from this folder: /usr/bin/python3 make_fixtures.py. The tests
expect the values written here."""
import math

import ezdxf
from ezdxf.math import Vec3


def entities():
    # AutoCAD 2010: true colours, UTF-8 text. setup: the standard line types.
    doc = ezdxf.new("R2010", setup=True)
    doc.header["$PDMODE"] = 3  # X
    doc.header["$PDSIZE"] = 1.5
    doc.layers.add("RED", color=1, linetype="DASHED", lineweight=50)
    doc.layers.add("FROZEN").freeze()
    doc.layers.add("OFF").off()
    doc.styles.add("TIMES", font="times.ttf")
    msp = doc.modelspace()
    # 1: exact coordinates, true colour, lineweight 0.35 mm
    msp.add_line((0.1, 0.2), (1e6 / 3, -2.5), dxfattribs={"true_color": 0x123456, "lineweight": 35})
    # 2: ACI colour 3 (green), HIDDEN line type
    msp.add_arc((10, 20), 5, 30, 120, dxfattribs={"color": 3, "linetype": "HIDDEN"})
    # 3: BYLAYER colour and line type of layer RED
    msp.add_circle((-4, 4), 2.5, dxfattribs={"layer": "RED"})
    # 4: a point
    msp.add_point((7, 8), dxfattribs={"color": 5})
    # 5: text, 2.5 units high, 30 degrees, centred on its base line, style TIMES
    msp.add_text("Hello %%d", dxfattribs={"height": 2.5, "rotation": 30, "style": "TIMES",
                                          "halign": 1, "valign": 0, "insert": (0, 0),
                                          "align_point": (50, 60)})
    # 6, 7: two lines of MTEXT, attached top left
    msp.add_mtext("F\u00fcr\\PSecond", dxfattribs={"insert": (100, 100), "char_height": 4,
                                                 "attachment_point": 1, "style": "Standard"})
    # 8-11: closed LWPOLYLINE: a line, a half circle (bulge 1), a line, a closing line
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (10, 0, 0, 0, 1), (10, 10), (0, 10)], format="xyseb",
                       close=True, dxfattribs={"linetype": "DOT"})
    # 12-13: old style 2D POLYLINE, a line and a clockwise quarter arc
    pl = msp.add_polyline2d([(20, 0), (30, 0), (40, 10)], dxfattribs={"linetype": "CENTER"})
    pl.vertices[1].dxf.bulge = -math.tan(math.pi / 8)
    # a block with a BYBLOCK line and a nested block holding a DIVIDE circle
    inner = doc.blocks.new("INNER")
    inner.add_circle((0, 0), 1, dxfattribs={"linetype": "DIVIDE", "color": 0})
    outer = doc.blocks.new("OUTER", base_point=(1, 1))
    outer.add_line((1, 1), (3, 1), dxfattribs={"color": 0})
    outer.add_blockref("INNER", (5, 1))
    # 14, 15: the block at (100, 0), twice as large, turned 90 degrees, in colour 6
    msp.add_blockref("OUTER", (100, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90, "color": 6})
    # on hidden layers: entities on frozen and off layers
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "FROZEN"})
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "OFF"})
    # skipped: two hatches and a spline
    for y in (0, 5):
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, y), (1, y), (1, y + 1)], is_closed=True)
    msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
    doc.saveas("entities.dxf")


def dimension():
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle="EZDXF")
    dim.render()
    doc.saveas("dimension.dxf")


def self_insert():
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("LOOP")
    block.add_line((0, 0), (1, 0))
    block.add_blockref("LOOP", (1, 0))
    doc.modelspace().add_blockref("LOOP", (0, 0))
    doc.saveas("self_insert.dxf")


def binary():
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1, 1))
    doc.saveas("binary.dxf", fmt="bin")


entities()
dimension()
self_insert()
binary()
