// Writes a DXF drawing as DWG through acad-ts (a DWG writer; LibreDWG's npm
// build only reads): node make_dwg.mjs IN.dxf OUT.dwg
import fs from 'node:fs';
import { DxfReader, DwgWriter, ACadVersion } from '@node-projects/acad-ts';

const [input, output] = process.argv.slice(2);
const doc = DxfReader.readFromStream(new Uint8Array(fs.readFileSync(input)));
doc.header.version = ACadVersion.AC1018;
fs.writeFileSync(output, DwgWriter.writeToBuffer(doc));
