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


mtext_columns()
