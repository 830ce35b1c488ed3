// Reading and writing the per-patch mesh file.

#include "mesh/sheet_mesh_file.h"

#include <OpenMesh/Core/System/omstream.hh>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "mesh/obj_text.h"
#include "mesh/quiet_openmesh_errors.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

// Reads a number at `pos` (after blanks when `skipBlanks`) as parseNumberText does. Advances `pos`
// past it on success.
bool readNumber(const std::string& line, size_t& pos, double& value, bool skipBlanks) {
  size_t p = pos;
  if (skipBlanks)
    while (p < line.size() && isBlank(line[p])) ++p;
  const char* end = parseNumberText(line.data() + p, line.data() + line.size(), value);
  if (!end) return false;
  pos = static_cast<size_t>(end - line.data());
  return true;
}

// Vertex index of an OBJ vertex reference, or -1 when it names no vertex read so far.
int vertexIndex(double reference, size_t vertexCount) {
  const double i = std::trunc(reference);
  const double n = static_cast<double>(vertexCount);
  if (i >= 1 && i <= n) return static_cast<int>(i) - 1;
  if (i <= -1 && i >= -n) return static_cast<int>(n + i);
  return -1;  // 0, beyond the vertices read so far, or not a number
}

// Parses the corners of a face line after its "f"; false on a bad vertex or normal reference.
bool readCorners(const std::string& line, size_t pos, size_t vertexCount, std::vector<int>& corners) {
  corners.clear();
  double number = 0;
  while (readNumber(line, pos, number, true)) {
    const int vertex = vertexIndex(number, vertexCount);
    if (vertex < 0) return false;
    corners.push_back(vertex);
    if (pos >= line.size() || line[pos] != '/') continue;
    ++pos;
    bool hasNormal = false;
    if (pos < line.size() && line[pos] == '/') {
      ++pos;
      hasNormal = true;
    } else {
      readNumber(line, pos, number, false);  // texture index: ignored
      if (pos < line.size() && line[pos] == '/') {
        ++pos;
        hasNormal = true;
      }
    }
    if (hasNormal && readNumber(line, pos, number, false) && !(std::trunc(number) >= 1)) return false;
  }
  return true;
}

}  // namespace

bool readSheetMeshFile(CSheetMesh& mesh, const std::string& path, MeshFileCounts* counts) {
  MeshFileCounts local;
  MeshFileCounts& c = counts ? *counts : local;
  c = MeshFileCounts();
  c.textured.assign(mesh.n_vertices(), 0);
  auto failed = [&path] {
    console().out("Read mesh " + path + " failed!\n");
    return false;
  };
  std::ifstream in;
  switch (openTextFile(path, in)) {
    case TextFileOpen::Missing:
      console().errf("%s\n", openFailureMessage(path).c_str());
      return failed();
    case TextFileOpen::NotRegular:
      return failed();
    case TextFileOpen::Opened:
      break;
  }
  const QuietOpenMeshErrors quiet;  // refused faces are counted, not printed
  std::string line;
  std::vector<int> corners;
  std::vector<OpenMesh::VertexHandle> handles;
  int lineNumber = 1;
  bool tooLong = false;
  for (; readLine(in, line, tooLong); ++lineNumber) {
    size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    // A record kind is a word of its own: "v" needs a blank after it, "vt" and "f" a blank or
    // the end of the line.
    auto startsWith = [&](const char* kind, size_t length, bool endAllowed) {
      if (line.compare(pos, length, kind) != 0) return false;
      return pos + length == line.size() ? endAllowed : isBlank(line[pos + length]);
    };
    if (startsWith("v", 1, false)) {
      pos += 1;
      double xyz[3] = {0, 0, 0};
      for (double& value : xyz) readNumber(line, pos, value, true);
      if (!isUsableCoordinate(xyz[0]) || !isUsableCoordinate(xyz[1]) || !isUsableCoordinate(xyz[2])) {
        console().errf("%s line %d: %s\n", path.c_str(), lineNumber, unusableCoordinateWords());
        return failed();
      }
      mesh.addSheetVertex(Vec3(xyz[0], xyz[1], xyz[2]));
      c.textured.push_back(0);
    } else if (startsWith("vt", 2, true)) {
      pos += 2;
      double uv[2] = {0, 0};
      for (double& value : uv) readNumber(line, pos, value, true);
      if (!isUsableCoordinate(uv[0]) || !isUsableCoordinate(uv[1])) {
        console().errf("%s line %d: %s\n", path.c_str(), lineNumber, unusableCoordinateWords());
        return failed();
      }
      // Texture coordinates bind to vertices by order; one ahead of its vertex has nowhere to go.
      const size_t k = static_cast<size_t>(c.textureLines++);
      if (k < mesh.n_vertices()) {
        mesh.setUv(mesh.vertex_handle(static_cast<int>(k)), Vec2(uv[0], uv[1]));
        c.textured[k] = 1;
      }
    } else if (startsWith("f", 1, true)) {
      if (!readCorners(line, pos + 1, mesh.n_vertices(), corners)) {
        console().errf("Error! Bad vertex reference in Line%d\n", lineNumber);
        return failed();
      }
      if (corners.empty()) continue;
      ++c.faceRecords;
      c.corners += static_cast<int>(corners.size());
      handles.clear();
      for (int corner : corners) {
        const OpenMesh::VertexHandle v = mesh.vertex_handle(corner);
        // A repeated corner would make a degenerate face the kernel cannot link.
        if (std::find(handles.begin(), handles.end(), v) != handles.end()) break;
        handles.push_back(v);
      }
      if (corners.size() < 3 || handles.size() != corners.size()) {
        ++c.skippedFaces;
        continue;
      }
      for (size_t k = 1; k + 1 < handles.size(); ++k, ++c.triangles)
        if (!mesh.addSheetFace({handles[0], handles[k], handles[k + 1]}).is_valid()) ++c.refusedTriangles;
    }
  }
  if (tooLong) {
    console().errf("%s line %d: longer than 1 MiB\n", path.c_str(), lineNumber);
    return failed();
  }
  if (in.bad()) return failed();
  for (OpenMesh::VertexHandle v : mesh.vertices()) mesh.vertexFoldId(v) = -1;
  for (OpenMesh::EdgeHandle e : mesh.edges()) mesh.edgeFoldId(e) = -1;
  console().chatter("Load model " + path + "  vn = " + std::to_string(mesh.n_vertices()) +
                    " fn = " + std::to_string(mesh.n_faces()) + "\n");
  return true;
}

bool CSheetMesh::loadMeshFile(std::string path) { return readSheetMeshFile(*this, path); }

bool CSheetMesh::saveMeshFile(std::string path) {
  NumberText text(NumberDigits::Exact);
  appendVertexLines(*this, text);
  appendUvLines(*this, text);
  appendFaceLines(*this, 0, true, text);
  return saveNumberText(text, path, ConsoleStream::Out);
}

}  // namespace corvane
