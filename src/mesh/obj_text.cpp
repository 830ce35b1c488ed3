#include "mesh/obj_text.h"

#include <charconv>

#include "mesh/sheet_mesh.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

void appendInt(std::string& out, int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void appendCorner(std::string& out, int index) {
  appendInt(out, index);
  out += '/';
  appendInt(out, index);
}

}  // namespace

bool writeTextFile(const std::string& path, const std::string& text) {
  StagedFile file(path);
  if (!file.isOpen()) return false;
  file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.finish() && file.commit();
}

void appendNumber(std::string& out, double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  out.append(buffer, result.ptr);
}

void appendVertexLines(const CSheetMesh& mesh, std::string& out) {
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    out += "v ";
    appendNumber(out, p[0]);
    out += ' ';
    appendNumber(out, p[1]);
    out += ' ';
    appendNumber(out, p[2]);
    out += '\n';
  }
}

void appendUvLines(const CSheetMesh& mesh, std::string& out) {
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const Vec2& uv = mesh.uv(v);
    out += "vt ";
    appendNumber(out, uv.x());
    out += ' ';
    appendNumber(out, uv.y());
    out += '\n';
  }
}

void appendFaceLines(const CSheetMesh& mesh, int offset, bool firstThreeCorners, std::string& out) {
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    out += 'f';
    OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(f);
    const OpenMesh::HalfedgeHandle first = h;
    for (int corner = 0; firstThreeCorners ? corner < 3 : corner == 0 || h != first; ++corner) {
      out += ' ';
      appendCorner(out, mesh.to_vertex_handle(h).idx() + 1 + offset);
      h = mesh.next_halfedge_handle(h);
    }
    out += firstThreeCorners ? "\n" : " \n";
  }
}

}  // namespace corvane
