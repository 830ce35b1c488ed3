/*
 * Appends a mesh's OBJ lines to a NumberText. Vertex and uv lines follow one vertex order, so face
 * lines can use a single number for both indices.
 */
#include "mesh/obj_text.h"

#include "mesh/sheet_mesh.h"

namespace corvane {

void appendVertexLines(const CSheetMesh& mesh, NumberText& out) {
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    out << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
  }
}

void appendUvLines(const CSheetMesh& mesh, NumberText& out) {
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const Vec2& uv = mesh.uv(v);
    out << "vt " << uv.x() << ' ' << uv.y() << '\n';
  }
}

void appendFaceLines(const CSheetMesh& mesh, int offset, bool firstThreeCorners, NumberText& out) {
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    out << 'f';
    OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(f);
    const OpenMesh::HalfedgeHandle first = h;
    // The corner == 0 test lets the full walk start while h still equals first; it then stops on
    // returning there.
    for (int corner = 0; firstThreeCorners ? corner < 3 : corner == 0 || h != first; ++corner) {
      // Vertex 4 with offset 10 is written as 15/15.
      const int index = mesh.to_vertex_handle(h).idx() + 1 + offset;
      out << ' ' << index << '/' << index;
      h = mesh.next_halfedge_handle(h);
    }
    out << (firstThreeCorners ? "\n" : " \n");
  }
}

}  // namespace corvane
