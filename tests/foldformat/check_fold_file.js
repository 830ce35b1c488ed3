// Checks a FOLD file with the reference FOLD package: it parses, every index is in range, the
// per-edge arrays have one entry per edge, the edges rebuilt from the faces are the file's edges
// and the rebuilt border is the file's "B" edges, faces run counter-clockwise in the flat frame and
// fold angles agree with their letters. Prints "ok V E F" or the first fault, exit status 0 or 1.
// Usage: node check_fold_file.js FILE.fold (the package found through NODE_PATH).
const fs = require('fs');
const FOLD = require('fold');

function fail(why) {
  console.log('fault: ' + why);
  process.exit(1);
}

const text = fs.readFileSync(process.argv[2], 'utf8');
const file = FOLD.convert.convertFrom(JSON.parse(text), 'fold');
const vertices = FOLD.filter.numVertices(file);
const edges = FOLD.filter.numEdges(file);
const faces = FOLD.filter.numFaces(file);
if (!(vertices > 0 && edges > 0 && faces > 0)) fail(`empty: ${vertices} vertices, ${edges} edges, ${faces} faces`);
for (const key of ['file_creator', 'frame_unit']) if (typeof file[key] !== 'string') fail(`${key} missing`);

const inRange = (i) => Number.isInteger(i) && i >= 0 && i < vertices;
file.edges_vertices.forEach((e, k) => {
  if (e.length !== 2 || !e.every(inRange)) fail(`edges_vertices[${k}] = ${JSON.stringify(e)}`);
});
file.faces_vertices.forEach((f, k) => {
  if (f.length < 3 || !f.every(inRange)) fail(`faces_vertices[${k}] = ${JSON.stringify(f)}`);
});
for (const key of FOLD.filter.keysStartingWith(file, 'edges_'))
  if (file[key].length !== edges) fail(`${key} has ${file[key].length} entries for ${edges} edges`);
for (const key of FOLD.filter.keysStartingWith(file, 'faces_'))
  if (file[key].length !== faces) fail(`${key} has ${file[key].length} entries for ${faces} faces`);

const key = (e) => (e[0] < e[1] ? `${e[0]},${e[1]}` : `${e[1]},${e[0]}`);
const rebuilt = FOLD.convert.faces_vertices_to_edges({faces_vertices: FOLD.convert.deepCopy(file.faces_vertices)});
const own = new Map(file.edges_vertices.map((e, k) => [key(e), file.edges_assignment[k]]));
if (rebuilt.edges_vertices.length !== edges) fail(`the faces make ${rebuilt.edges_vertices.length} edges, not ${edges}`);
rebuilt.edges_vertices.forEach((e, k) => {
  if (!own.has(key(e))) fail(`edge ${key(e)} of the faces is not in edges_vertices`);
  const border = rebuilt.edges_assignment[k] === 'B';
  if (border !== (own.get(key(e)) === 'B')) fail(`edge ${key(e)} is ${own.get(key(e))}, the faces say ${border ? 'B' : 'inner'}`);
});

file.faces_vertices.forEach((f, k) => {
  const points = f.map((v) => file.vertices_coords[v]);
  if (FOLD.geom.polygonOrientation(points) <= 0) fail(`faces_vertices[${k}] is not counter-clockwise`);
});
file.edges_assignment.forEach((letter, k) => {
  const angle = file.edges_foldAngle[k];
  const agrees = letter === 'V' ? angle > 0 : letter === 'M' ? angle < 0 : angle === 0;
  if (!agrees) fail(`edges_foldAngle[${k}] = ${angle} on a "${letter}" edge`);
});
for (const frame of file.file_frames || [])
  if (frame.vertices_coords && frame.vertices_coords.length !== vertices)
    fail(`a frame has ${frame.vertices_coords.length} vertices, not ${vertices}`);
console.log(`ok ${vertices} ${edges} ${faces}`);
