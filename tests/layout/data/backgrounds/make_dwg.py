#!/usr/bin/env python3
"""Writes pianta.dxf, the drawing behind the DWG fixture pianta.dwg.

A 10 x 8 m room drawn in centimetres as a closed light polyline, a partition
line, an open light polyline, a closed old-style polyline and a door block
inserted turned a quarter at scale 2.

    /usr/bin/python3 make_dwg.py            # ezdxf (Debian's python3-ezdxf)
    npm install @node-projects/acad-ts@3.2.0  # MIT; only to write the fixture
    node make_dwg.mjs pianta.dxf pianta.dwg   # AutoCAD 2004 (AC1018)
    rm pianta.dxf
"""
import os
import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))

doc = ezdxf.new('R2000')
# The DWG writer looks the header's dimension style up among the styles.
doc.header['$DIMSTYLE'] = 'Standard'
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (1000, 0), (1000, 800), (0, 800)], close=True)
msp.add_line((600, 0), (600, 800))
msp.add_lwpolyline([(100, 100), (200, 100), (200, 150)])
msp.add_polyline2d([(700, 100), (900, 100), (800, 300)], close=True)
door = doc.blocks.new(name='PORTA')
door.add_line((0, 0), (45, 0))
msp.add_blockref('PORTA', (200, 800), dxfattribs={'rotation': 90, 'xscale': 2, 'yscale': 2})
doc.saveas(os.path.join(HERE, 'pianta.dxf'))
