#!/usr/bin/python3
"""Writes the DXF fixtures of tests/dxf_real_world_test.cpp with ezdxf, an
independent DXF library: files as other programs write them. Run from this
folder: /usr/bin/python3 make_real_world.py. The tests expect the values
written here."""
import ezdxf


def mtext_columns():
    # An MTEXT in two static columns: R2018 writes them as an embedded
    # object after group 101 that repeats the codes 10, 11, 40 and 41.
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_mtext_static_columns(["First column", "Second column"], width=50, gutter_width=5, height=30,
                                 dxfattribs={"insert": (10, 20), "char_height": 2.5})
    # An MTEXT after it keeps its own values.
    msp.add_mtext("After", dxfattribs={"insert": (0, -10), "char_height": 2, "attachment_point": 7})
    doc.saveas("mtext_columns.dxf")


def white():
    # White as other programs use it for "the foreground": colour 7, the
    # true colour FFFFFF, index 255, and layers and blocks of those.
    doc = ezdxf.new("R2010")
    doc.layers.add("SEVEN", color=7)
    doc.layers.add("TRUEWHITE").rgb = (255, 255, 255)
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0), dxfattribs={"color": 7})
    msp.add_line((0, 1), (1, 1), dxfattribs={"true_color": 0xFFFFFF})
    msp.add_line((0, 2), (1, 2), dxfattribs={"color": 255})
    msp.add_line((0, 3), (1, 3), dxfattribs={"layer": "SEVEN"})
    msp.add_line((0, 4), (1, 4), dxfattribs={"layer": "TRUEWHITE"})
    block = doc.blocks.new("BYBLOCK_LINE")
    block.add_line((0, 5), (1, 5), dxfattribs={"color": 0})
    msp.add_blockref("BYBLOCK_LINE", (0, 0), dxfattribs={"true_color": 0xFFFFFF})
    # Not white: red, and a grey close to white.
    msp.add_line((0, 6), (1, 6), dxfattribs={"color": 1})
    msp.add_line((0, 7), (1, 7), dxfattribs={"true_color": 0xFEFEFE})
    doc.saveas("white.dxf")


mtext_columns()
white()
