// Writes the lines of a DWG drawing as a DXF file that the floor background
// reader takes: lines, polylines and the inserts of blocks, in model space
// and in the blocks. Everything else of the drawing is left out.
//
//   node dwg2dxf.mjs DRAWING.dwg OUT.dxf
//
// A DRAWING.json instead holds the drawing as LibreDWG's reader gives it
// (its tables.BLOCK_RECORD.entries), so that the writing can be checked on
// its own.
//
// Exit status: 0 written; 2 the file is not a DWG that can be read; 1 the
// reader itself failed (missing module, out of memory).

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  process.stderr.write('uso: dwg2dxf.mjs DISEGNO.dwg USCITA.dxf\n');
  process.exit(1);
}

const here = path.dirname(fileURLToPath(import.meta.url));
const wasmDir = path.join(here, 'node_modules', '@mlightcad', 'libredwg-web', 'wasm');

// LibreDWG's errors from this value on mean that nothing usable was read.
const CRITICAL_ERROR = 128;

function fail(status, text) {
  process.stderr.write(text + '\n');
  process.exit(status);
}

let content;
try {
  content = fs.readFileSync(input);
} catch (e) {
  fail(2, `lettura di ${input}: ${e.message}`);
}

async function readDwg() {
  const { LibreDwg } = await import('@mlightcad/libredwg-web');
  // The reader logs its warnings to the console: they would mix with ours.
  console.log = console.warn = console.info = console.debug = () => {};
  const lib = await LibreDwg.create(wasmDir);
  const name = 'in.dwg';
  lib.FS.writeFile(name, new Uint8Array(content));
  const read = lib.dwg_read_file(name);
  lib.FS.unlink(name);
  if (!read || !read.data || read.error >= CRITICAL_ERROR)
    fail(2, `disegno non leggibile (codice ${read ? read.error : '?'})`);
  const db = lib.convert(read.data);
  lib.dwg_free(read.data);
  return db;
}

let db;
if (input.toLowerCase().endsWith('.json')) {
  try {
    db = JSON.parse(content.toString('utf8'));
  } catch (e) {
    fail(2, `lettura di ${input}: ${e.message}`);
  }
} else {
  db = await readDwg();
}

const out = [];
const put = (code, value) => out.push(String(code), String(value));
const finite = (v) => (Number.isFinite(v) ? v : 0);
const xy = (p, cx = 10) => {
  put(cx, finite(p.x));
  put(cx + 10, finite(p.y));
};

function writeEntity(e) {
  switch (e.type) {
    case 'LINE':
      put(0, 'LINE');
      put(8, '0');
      xy(e.startPoint, 10);
      xy(e.endPoint, 11);
      break;
    case 'LWPOLYLINE':
      put(0, 'LWPOLYLINE');
      put(8, '0');
      put(90, e.vertices.length);
      // A light polyline's flag is the one DWG stores: 512 is closed (1 is
      // an extrusion given), unlike the DXF code 70 written here.
      put(70, e.flag & 512 ? 1 : 0);
      for (const v of e.vertices) xy(v);
      break;
    case 'POLYLINE2D':
    case 'POLYLINE3D':
      // Only the drawn vertices: spline frame points and mesh faces are no outline.
      put(0, 'POLYLINE');
      put(8, '0');
      put(66, 1);
      put(70, e.flag & 1);
      for (const v of e.vertices) {
        if ((v.flag ?? 0) & (16 | 128)) continue;
        put(0, 'VERTEX');
        put(8, '0');
        xy(v);
      }
      put(0, 'SEQEND');
      break;
    case 'INSERT':
      put(0, 'INSERT');
      put(8, '0');
      put(2, e.name);
      xy(e.insertionPoint);
      put(41, finite(e.xScale ?? 1));
      put(42, finite(e.yScale ?? 1));
      put(50, (finite(e.rotation ?? 0) * 180) / Math.PI);
      put(70, Math.max(1, e.columnCount ?? 1));
      put(71, Math.max(1, e.rowCount ?? 1));
      put(44, finite(e.columnSpacing ?? 0));
      put(45, finite(e.rowSpacing ?? 0));
      break;
    default:
      break;
  }
}

const records = db.tables.BLOCK_RECORD.entries;
const isModel = (r) => /^\*model_space$/i.test(r.name);
const isPaper = (r) => /^\*paper_space/i.test(r.name);

put(0, 'SECTION');
put(2, 'BLOCKS');
for (const r of records) {
  if (isModel(r) || isPaper(r) || !r.name) continue;
  put(0, 'BLOCK');
  put(8, '0');
  put(2, r.name);
  put(70, 0);
  xy(r.basePoint ?? { x: 0, y: 0 });
  put(3, r.name);
  for (const e of r.entities) writeEntity(e);
  put(0, 'ENDBLK');
  put(8, '0');
}
put(0, 'ENDSEC');
put(0, 'SECTION');
put(2, 'ENTITIES');
for (const r of records) if (isModel(r)) for (const e of r.entities) writeEntity(e);
put(0, 'ENDSEC');
put(0, 'EOF');

// Written beside and renamed, so that a half-written file is never read.
const partial = output + '.part';
fs.writeFileSync(partial, out.join('\n') + '\n');
fs.renameSync(partial, output);
