#!/usr/bin/python3
"""Writes layers.dxf, the fixture of the layer import tests, with ezdxf, an
independent DXF library. Run from this folder: /usr/bin/python3
make_layers.py. The tests expect the values written here."""
import ezdxf


def layers():
    # AutoCAD 2010: UTF-8 names. setup: the standard line types.
    doc = ezdxf.new("R2010", setup=True)
    doc.layers.add("Walls", color=1, linetype="DASHED")
    doc.layers.add("FROZEN").freeze()
    doc.layers.add("OFF").off()
    doc.layers.add("LOCKED").lock()
    doc.layers.add("NOPLOT").dxf.plot = 0
    # Two names alike in their first 20 characters.
    doc.layers.add("HVAC-DUCTS-SUPPLY-LEVEL-1")
    doc.layers.add("HVAC-DUCTS-SUPPLY-LEVEL-2")
    doc.layers.add("M\u00f6bel")  # Windows-1252 has the character
    doc.layers.add("EMPTY")  # no entity is on it
    # A block with a line on layer 0, which takes the insert's layer, and a
    # circle on a layer of its own.
    block = doc.blocks.new("DOOR")
    block.add_line((0, 0), (1, 0))
    block.add_circle((0, 0), 1, dxfattribs={"layer": "Walls"})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})  # red and dashed by its layer
    msp.add_circle((5, 5), 2, dxfattribs={"layer": "FROZEN"})
    msp.add_line((0, 1), (10, 1), dxfattribs={"layer": "OFF"})
    msp.add_line((0, 2), (10, 2), dxfattribs={"layer": "LOCKED"})
    msp.add_point((3, 3), dxfattribs={"layer": "NOPLOT"})
    msp.add_line((0, 4), (10, 4), dxfattribs={"layer": "HVAC-DUCTS-SUPPLY-LEVEL-1"})
    msp.add_line((0, 5), (10, 5), dxfattribs={"layer": "HVAC-DUCTS-SUPPLY-LEVEL-2"})
    msp.add_line((0, 6), (10, 6), dxfattribs={"layer": "M\u00f6bel"})
    msp.add_line((0, 7), (10, 7))  # layer 0
    msp.add_line((0, 8), (10, 8), dxfattribs={"layer": "UNLISTED"})  # in no table entry
    msp.add_blockref("DOOR", (20, 0), dxfattribs={"layer": "LOCKED"})
    # The frozen layer's circle is the only thing far away: the window
    # opens on what is shown.
    msp.add_circle((1000, 1000), 1, dxfattribs={"layer": "FROZEN"})
    doc.saveas("layers.dxf")


layers()
