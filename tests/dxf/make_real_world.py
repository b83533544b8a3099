#!/usr/bin/python3
"""Writes the DXF fixtures of tests/dxf_real_world_test.cpp with ezdxf, an
independent DXF library: files as other programs write them. Run from this
folder or any other: /usr/bin/python3 make_real_world.py. The tests expect
the values written here."""
import io
import math
import os

import ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader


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


def texts():
    doc = ezdxf.new("R2010")  # UTF-8 text
    msp = doc.modelspace()
    # Capitals 5 high.
    msp.add_text("CAPS", dxfattribs={"height": 5, "insert": (0, 0)})
    # ALIGNED from (0, 10) to (40, 40) and FIT from (0, 50) to (30, 50): the
    # text spans its two points, at their angle.
    msp.add_text("ALIGNED", dxfattribs={"height": 1, "halign": 3, "insert": (0, 10), "align_point": (40, 40)})
    msp.add_text("FIT", dxfattribs={"height": 2, "halign": 5, "insert": (0, 50), "align_point": (30, 50)})
    msp.add_text("45%%d %%c10 %%p0.1 100%%% %%uunder%%u", dxfattribs={"height": 1, "insert": (0, 60)})
    # MTEXT codes: a font change, a paragraph break, a hard space, a
    # Unicode escape, a height change, a stacked fraction.
    msp.add_mtext("{\\fArial|b1;Bold}\\Pline\\~two \\U+2014 \\H2x;big 1\\S1/2;",
                  dxfattribs={"insert": (0, 70), "char_height": 1})
    # Beyond Windows-1252: nearest forms, and two '?' (a star and a CJK sign).
    msp.add_text("\u201cq\u201d \u2014 \u00e9 \u0113 \u0142 \u2605 \u2300 \u6f22", dxfattribs={"height": 1, "insert": (0, 80)})
    # A long text at the right: the extents hold all of it.
    msp.add_text("A long line of text at the edge", dxfattribs={"height": 10, "insert": (100, 0)})
    doc.saveas("texts.dxf")


def paper_space():
    # Only paper space holds something: it is what is drawn.
    doc = ezdxf.new("R2000")
    paper = doc.layout("Layout1")
    paper.add_line((0, 0), (100, 0))
    paper.add_text("TITLE", dxfattribs={"height": 5, "insert": (10, 10)})
    doc.saveas("paper_only.dxf")
    # Model space and paper space: paper space is left out, and said so.
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1, 1))
    paper = doc.layout("Layout1")
    paper.add_line((0, 0), (100, 0))
    paper.add_circle((50, 50), 10)
    doc.saveas("paper_and_model.dxf")


def inserts_of_nothing():
    # An external reference (its drawing is another file) and a block the
    # file does not define: both counted.
    doc = ezdxf.new("R2000")
    doc.add_xref_def("plan.dxf", "PLAN")
    msp = doc.modelspace()
    msp.add_blockref("PLAN", (0, 0))
    msp.add_blockref("UNDEFINED", (0, 0))
    msp.add_line((0, 0), (1, 0))
    doc.saveas("inserts_of_nothing.dxf")


def dimensions_without_blocks():
    # Dimensions that no program has drawn: no geometry block.
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle="EZDXF")
    msp.add_aligned_dim(p1=(20, 0), p2=(23, 4), distance=2, dimstyle="EZDXF")
    msp.add_radius_dim(center=(50, 0), radius=5, angle=90)
    msp.add_diameter_dim(center=(80, 0), radius=4, angle=0)
    msp.add_angular_dim_3p(base=(0, -20), center=(0, -30), p1=(10, -30), p2=(0, -20))
    doc.saveas("dimensions_without_blocks.dxf")


def long_lines():
    # Values of thousands of characters: a text, an MTEXT's text in one
    # group 1, extended data's 1000, an XRECORD's 1 and 304.
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_text("T" * 5000, dxfattribs={"height": 1, "insert": (0, 0)})
    mtext = msp.add_mtext("", dxfattribs={"insert": (0, 10), "char_height": 1})
    mtext.text = "first" + "x" * 3000 + "\\Plast"
    doc.appids.new("LONG")
    line = msp.add_line((0, 20), (5, 20))
    line.set_xdata("LONG", [(1000, "y" * 4000)])
    record = doc.objects.add_xrecord(doc.rootdict.dxf.handle)
    record.reset([(1, "z" * 6000), (304, "w" * 5000)])
    doc.rootdict["LONGRECORD"] = record
    msp.add_line((0, 30), (5, 30))
    doc.saveas("long_lines.dxf")
    # ezdxf writes an MTEXT's text in chunks of 250 (groups 3 before the
    # last, group 1); other programs write it as one group 1.
    with open("long_lines.dxf", encoding="utf-8") as f:
        lines = f.read().split("\n")
    first = lines.index("first" + "x" * 245)
    last = lines.index("  1", first)
    chunks = [lines[i] for i in range(first, last + 2, 2)]
    lines[first - 1:last + 2] = ["  1", "".join(chunks)]
    with open("long_lines.dxf", "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def entities():
    # The entities other programs use everywhere, and a file of points on
    # each spline as ezdxf computes them (spline_points.txt).
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    splines = [
        # cubic, by control points, clamped knots
        msp.add_open_spline([(0, 0), (10, 20), (30, -10), (40, 10), (50, 0)]),
        # rational quadratic: a quarter of the circle of radius 10 round (100, 0)
        msp.add_rational_spline([(110, 0), (110, 10), (100, 10)], weights=[1, math.sqrt(0.5), 1], degree=2),
        # degree 5 and uneven knots
        msp.add_open_spline([(0, 50), (10, 70), (20, 40), (30, 80), (40, 50), (50, 60), (60, 50)], degree=5,
                            knots=[0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 3, 3, 3]),
        # by fit points, with end tangents
        msp.add_spline([(0, 100), (10, 110), (25, 95), (40, 105)]),
        # by fit points, without them
        msp.add_spline([(0, 150), (10, 160), (25, 145), (40, 155), (50, 150)]),
    ]
    splines[3].dxf.start_tangent = (0, 1, 0)
    splines[3].dxf.end_tangent = (1, -1, 0)
    with open("spline_points.txt", "w") as f:
        for spline in splines:
            points = list(spline.construction_tool().approximate(2000))
            f.write(f"spline {len(points)}\n")
            for p in points:
                f.write(f"{p.x!r} {p.y!r}\n")
    # SOLID: corners 1, 2, 4, 3 round; with equal third and fourth a
    # triangle. TRACE the same.
    msp.add_solid([(200, 0), (210, 0), (200, 10), (210, 10)])
    msp.add_solid([(220, 0), (230, 0), (225, 10)])
    msp.add_trace([(240, 0), (250, 0), (240, 2), (250, 2)])
    # 3DFACE with its third edge (from the third corner to the fourth) hidden.
    msp.add_3dface([(300, 0, 0), (310, 0, 0), (310, 10, 5), (300, 10, 5)], dxfattribs={"invisible": 4})
    # HATCH: a polyline path with a bulge, and an edge path of lines and a
    # clockwise arc.
    hatch = msp.add_hatch(color=1)
    hatch.paths.add_polyline_path([(400, 0, 0), (410, 0, 1), (410, 10, 0), (400, 10, 0)], is_closed=True)
    hatch = msp.add_hatch(color=3)
    path = hatch.paths.add_edge_path()
    path.add_line((420, 0), (430, 0))
    path.add_arc((430, 5), radius=5, start_angle=270, end_angle=90, ccw=True)
    path.add_line((430, 10), (420, 10))
    path.add_arc((420, 5), radius=5, start_angle=90, end_angle=270, ccw=False)
    # LEADER with an arrowhead at its first point.
    msp.add_leader([(500, 0), (510, 10), (520, 10)])
    # ATTRIBs of an insert: the visible one is drawn, the invisible one not.
    block = doc.blocks.new("TAG")
    block.add_circle((0, 0), 1)
    ref = msp.add_blockref("TAG", (600, 0))
    ref.add_attrib("NAME", "shown", (600, -3), dxfattribs={"height": 1})
    ref.add_attrib("HIDDEN", "hidden", (600, -5), dxfattribs={"height": 1, "flags": 1})
    # WIPEOUT: nothing to draw, counted.
    msp.add_wipeout([(700, 0), (710, 0), (710, 10)])
    doc.saveas("entities_real_world.dxf")


def multileader_and_attdef():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    # A MULTILEADER of one leader line from (-20, -10) to the landing at the
    # text's left, with a dogleg, and its text.
    leader = msp.add_multileader_mtext("Standard")
    leader.set_content("Note", char_height=2.5)
    leader.add_leader_line(mleader.ConnectionSide.left, [Vec2(-20, -10)])
    leader.build(insert=Vec2(10, 5))
    # ATTDEFs outside blocks show their tag, unless invisible; those of a
    # block definition are not drawn.
    msp.add_attdef("PART_NO", (0, 20), dxfattribs={"height": 2})
    msp.add_attdef("SECRET", (0, 25), dxfattribs={"height": 2, "flags": 1})
    block = doc.blocks.new("WITH_ATTDEF")
    block.add_attdef("INSIDE", (0, 0))
    block.add_line((0, 0), (1, 0))
    msp.add_blockref("WITH_ATTDEF", (0, 30))
    doc.saveas("multileader.dxf")


def seen_from_below():
    # An ELLIPSE whose plane is seen from below (extrusion 0, 0, -1): in
    # world coordinates, its quarter from (14, 5) to (10, 3).
    doc = ezdxf.new("R2010")
    doc.modelspace().add_ellipse((10, 5), major_axis=(4, 0), ratio=0.5, start_param=0, end_param=math.pi / 2,
                                 dxfattribs={"extrusion": (0, 0, -1)})
    doc.saveas("ellipse_from_below.dxf")


def binary_and_utf16():
    # The same drawing as binary DXF of R12 and of R2018, each beside its
    # ASCII twin; a binary file cut short.
    for version in ("R12", "R2018"):
        doc = ezdxf.new(version)
        msp = doc.modelspace()
        attribs = {"color": 1} if version == "R12" else {"true_color": 0x204080, "lineweight": 50}
        msp.add_line((0.1, 0.2), (1e6 / 3, -2.5), dxfattribs=attribs)
        msp.add_circle((-4, 4), 2.5)
        msp.add_arc((10, 20), 5, 30, 120)
        msp.add_text("Gr\u00f6\u00dfe 10\u00b0", dxfattribs={"height": 2, "insert": (5, 5), "rotation": 15})
        if version == "R12":
            msp.add_polyline2d([(0, 0), (10, 0), (10, 10)])
        else:
            msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 10)], format="xyseb")
        name = "binary_" + version.lower()
        doc.saveas(name + ".dxf", fmt="bin")
        doc.saveas(name + "_ascii.dxf")
    with open("binary_r2018.dxf", "rb") as f:
        whole = f.read()
    with open("binary_cut.dxf", "wb") as f:
        f.write(whole[: len(whole) // 2])
    # An R2000 file, whose text would be Windows-1252, saved as UTF-16 with
    # its byte-order mark.
    doc = ezdxf.new("R2000")
    doc.modelspace().add_text("Gr\u00f6\u00dfe \u201cx\u201d", dxfattribs={"height": 2})
    doc.modelspace().add_line((0, 0), (1, 1))
    stream = io.StringIO()
    doc.write(stream)
    with open("utf16.dxf", "wb") as f:
        f.write(stream.getvalue().encode("utf-16"))


os.chdir(os.path.dirname(os.path.abspath(__file__)))
mtext_columns()
white()
texts()
paper_space()
inserts_of_nothing()
dimensions_without_blocks()
long_lines()
entities()
multileader_and_attdef()
binary_and_utf16()
seen_from_below()
