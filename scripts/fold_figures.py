#!/usr/bin/env python3
"""Measures a folded design from its files alone: the OBJ that "Export2Obj" writes and the
sketch files (.skt) of its patches.

Usage:
  fold_figures.py [--json] OBJ SKETCH [SKETCH ...]
  fold_figures.py [--json] OBJ --project PROJECT.xml
  ... [--samples] [--ideal ANGLE_DEG WIDTH [--line X0,Y0,X1,Y1] [--ideal-patch K]]

Figures:
  * per patch and overall: the number of edges, the share of edges whose 3-D length differs from
    their flat (vt) length by more than 1 % and by more than 10 % of the flat length, and the worst
    relative change (signed);
  * per fold stroke: the measured turning across the fold (min / median / max over samples along
    the stroke, degrees, unwrapped) and the number of samples measured (--samples lists each one:
    arc length, flat position, turning; "-" where the walk across left the patch);
  * with --ideal: the distance of every vertex of one patch from the ideal isometric fold surface
    of a single straight fold, after a best rigid fit (max and RMS).

OBJ layout: "v" lines (3-D points), "vt" lines (flat layout u v), "f" lines with v/vt corner
pairs. Patches follow one another: each patch's faces use only its own, contiguous block of
vertices, so the faces split into patches where no later face uses a vertex of an earlier one.

Python 3 standard library only.
"""

import argparse
import bisect
import json
import math
import os
import re
import statistics
import sys

# ----------------------------------------------------------------------------------------------
# Small vector helpers (tuples)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    return math.sqrt(dot(a, a))


def unit(a):
    n = norm(a)
    if n == 0.0:
        raise ZeroDivisionError("zero vector")
    return (a[0] / n, a[1] / n, a[2] / n)


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def mat_t(a):
    return tuple(tuple(a[j][i] for j in range(3)) for i in range(3))


def mat_vec(a, v):
    return (dot(a[0], v), dot(a[1], v), dot(a[2], v))


def frame_from_columns(c1, c2, c3):
    """The matrix whose columns are c1, c2, c3."""
    return ((c1[0], c2[0], c3[0]), (c1[1], c2[1], c3[1]), (c1[2], c2[2], c3[2]))


def quat_from_matrix(m):
    """Unit quaternion (w, x, y, z) of a proper rotation matrix (Shepperd's method)."""
    tr = m[0][0] + m[1][1] + m[2][2]
    if tr > 0.0:
        s = math.sqrt(tr + 1.0) * 2.0
        return (0.25 * s, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s)
    if m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = math.sqrt(max(0.0, 1.0 + m[0][0] - m[1][1] - m[2][2])) * 2.0
        return ((m[2][1] - m[1][2]) / s, 0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s)
    if m[1][1] > m[2][2]:
        s = math.sqrt(max(0.0, 1.0 + m[1][1] - m[0][0] - m[2][2])) * 2.0
        return ((m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s)
    s = math.sqrt(max(0.0, 1.0 + m[2][2] - m[0][0] - m[1][1])) * 2.0
    return ((m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s)


def matrix_from_quat(q):
    w, x, y, z = q
    n = math.sqrt(w * w + x * x + y * y + z * z)
    w, x, y, z = w / n, x / n, y / n, z / n
    return (
        (1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)),
        (2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)),
        (2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)),
    )


def wrap_pi(a):
    """Into (-pi, pi]."""
    a = math.fmod(a, 2.0 * math.pi)
    if a <= -math.pi:
        a += 2.0 * math.pi
    elif a > math.pi:
        a -= 2.0 * math.pi
    return a


def angle_about(rotation, axis):
    """The signed angle (radians, in (-pi, pi]) of `rotation` about the unit `axis`: twice the
    angle of the quaternion projected on the axis."""
    w, x, y, z = quat_from_matrix(rotation)
    return wrap_pi(2.0 * math.atan2(x * axis[0] + y * axis[1] + z * axis[2], w))


# ----------------------------------------------------------------------------------------------
# Files


class InputError(Exception):
    pass


def _obj_index(token, count, what, line_no):
    i = int(token)
    if i < 0:
        i = count + i
    else:
        i -= 1
    if not 0 <= i < count:
        raise InputError(f"line {line_no}: {what} index {token} out of range")
    return i


def read_obj(path):
    """Returns (points, uvs, faces): faces are lists of (v, vt) index pairs (0-based). Other lines
    ("o", "g", "vn", ...) are ignored."""
    points, uvs, faces = [], [], []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line_no, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            key = words[0]
            if key == "v":
                points.append(tuple(float(t) for t in words[1:4]))
            elif key == "vt":
                uvs.append((float(words[1]), float(words[2])))
            elif key == "f":
                corners = []
                for tok in words[1:]:
                    fields = tok.split("/")
                    if len(fields) < 2 or fields[1] == "":
                        raise InputError(f"{path}: line {line_no}: face corner without a vt index")
                    corners.append((_obj_index(fields[0], len(points), "v", line_no),
                                    _obj_index(fields[1], len(uvs), "vt", line_no)))
                if len(corners) >= 3:
                    faces.append(corners)
    return points, uvs, faces


def read_sketch(path):
    """{'loops': [[(x, y)...]], 'folds': [{'angle', 'width', 'points', 'closed'}], 'arcs': [...]}"""
    with open(path, encoding="utf-8", errors="replace") as f:
        tokens = f.read().split()
    pos = 0

    def take():
        nonlocal pos
        if pos >= len(tokens):
            raise InputError(f"{path}: ends early")
        pos += 1
        return tokens[pos - 1]

    def count():
        return int(take())

    def point():
        return (float(take()), float(take()))

    n_loops, n_folds, n_arcs = count(), count(), count()
    loops = []
    for _ in range(n_loops):
        n = count()
        loops.append([point() for _ in range(n)])
    folds = []
    for _ in range(n_folds):
        n = count()
        angle = float(take())
        width = float(take())
        pts = [point() for _ in range(n)]
        closed = False
        if len(pts) > 1 and (pts[-1][0] - pts[0][0]) ** 2 + (pts[-1][1] - pts[0][1]) ** 2 < 1e-4:
            closed = True
            pts.pop()
        folds.append({"angle": angle, "width": width, "points": pts, "closed": closed})
    arcs = []
    for _ in range(n_arcs):
        n = count()
        arcs.append([point() for _ in range(n)])
    return {"loops": loops, "folds": folds, "arcs": arcs}


def read_project(path):
    """The sketch files a project file names, in patch order, resolved against its folder."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    folder = os.path.dirname(os.path.abspath(path))
    out = []
    for name in re.findall(r"<sketchfile>\s*(.*?)\s*</sketchfile>", text, re.S):
        name = name.replace("\\", "/")
        out.append(name if os.path.isabs(name) else os.path.join(folder, name))
    return out


# ----------------------------------------------------------------------------------------------
# Patches


def split_faces(faces, n_patches=None, uvs=None, sketches=None):
    """Splits the faces into patches: blocks end where no later face uses a vertex of an earlier
    one. When the number of blocks differs from the number of sketches (a patch whose mesh falls
    to pieces, or one without a mesh), blocks are given in order to the sketches whose outline box
    holds their flat layout."""
    if not faces:
        return [[] for _ in range(n_patches or 0)]
    n = len(faces)
    prefix_max = []
    m = -1
    for face in faces:
        m = max(m, max(v for v, _ in face))
        prefix_max.append(m)
    suffix_min = [0] * n
    m = float("inf")
    for i in range(n - 1, -1, -1):
        m = min(m, min(v for v, _ in faces[i]))
        suffix_min[i] = m
    bounds = [0] + [k for k in range(1, n) if suffix_min[k] > prefix_max[k - 1]] + [n]
    blocks = [faces[bounds[i]:bounds[i + 1]] for i in range(len(bounds) - 1)]
    if n_patches is None or len(blocks) == n_patches:
        return blocks
    if uvs is None or sketches is None:
        raise InputError(f"the OBJ holds {len(blocks)} separate meshes, not {n_patches}")
    out = [[] for _ in range(n_patches)]
    current = 0
    for block in blocks:
        us = [uvs[t][0] for face in block for _, t in face]
        vs = [uvs[t][1] for face in block for _, t in face]
        placed = False
        for k in range(current, n_patches):
            loops = sketches[k]["loops"]
            if not loops:
                continue
            xs = [p[0] for p in loops[0]]
            ys = [p[1] for p in loops[0]]
            tol = 0.02 * max(max(xs) - min(xs), max(ys) - min(ys), 1e-9)
            if (min(us) >= min(xs) - tol and max(us) <= max(xs) + tol and
                    min(vs) >= min(ys) - tol and max(vs) <= max(ys) + tol):
                out[k].extend(block)
                current = k
                placed = True
                break
        if not placed:
            raise InputError("a mesh of the OBJ lies in no remaining patch outline")
    return out


def triangles_of(faces):
    """Fan triangles (v0, v1, v2, t0, t1, t2) of polygon faces."""
    tris = []
    for face in faces:
        for i in range(1, len(face) - 1):
            a, b, c = face[0], face[i], face[i + 1]
            tris.append((a[0], b[0], c[0], a[1], b[1], c[1]))
    return tris


def edge_changes(faces, points, uvs):
    """Relative length changes (3-D minus flat, over flat) of the distinct edges of `faces`."""
    seen = {}
    for face in faces:
        k = len(face)
        for i in range(k):
            (va, ta), (vb, tb) = face[i], face[(i + 1) % k]
            key = (va, vb) if va < vb else (vb, va)
            if key in seen:
                continue
            flat = math.hypot(uvs[ta][0] - uvs[tb][0], uvs[ta][1] - uvs[tb][1])
            if flat <= 0.0:
                continue
            seen[key] = (norm(sub(points[va], points[vb])) - flat) / flat
    return list(seen.values())


def edge_figures(changes):
    n = len(changes)
    worst = max(changes, key=abs) if changes else 0.0
    return {
        "edges": n,
        "pct_over_1": 100.0 * sum(1 for c in changes if abs(c) > 0.01) / n if n else 0.0,
        "pct_over_10": 100.0 * sum(1 for c in changes if abs(c) > 0.10) / n if n else 0.0,
        "worst_pct": 100.0 * worst,
    }


class PatchMesh:
    """The triangles of one patch with each face's rotation from its flat to its 3-D frame and a
    uniform grid for locating flat points."""

    def __init__(self, faces, points, uvs):
        self.tris = []
        self.rot = []
        flat_lengths = []
        for v0, v1, v2, t0, t1, t2 in triangles_of(faces):
            a, b, c = (uvs[t] + (0.0,) for t in (t0, t1, t2))
            A, B, C = points[v0], points[v1], points[v2]
            n2 = cross(sub(b, a), sub(c, a))
            n3 = cross(sub(B, A), sub(C, A))
            if norm(n2) <= 1e-300 or norm(n3) <= 1e-300 or norm(sub(b, a)) == 0 or norm(sub(B, A)) == 0:
                continue
            e1 = unit(sub(b, a))
            e3 = (0.0, 0.0, 1.0 if n2[2] > 0 else -1.0)  # a clockwise flat triangle looks down
            F2 = frame_from_columns(e1, cross(e3, e1), e3)
            E1 = unit(sub(B, A))
            E3 = unit(n3)
            F3 = frame_from_columns(E1, cross(E3, E1), E3)
            self.tris.append((a[:2], b[:2], c[:2]))
            self.rot.append(mat_mul(F3, mat_t(F2)))
            flat_lengths += [norm(sub(b, a)), norm(sub(c, b)), norm(sub(a, c))]
        if not self.tris:
            raise InputError("a patch without usable triangles")
        self.edge = statistics.median(flat_lengths)
        xs = [p[0] for t in self.tris for p in t]
        ys = [p[1] for t in self.tris for p in t]
        self.x0, self.y0 = min(xs), min(ys)
        self.cell = self.edge
        self.nx = int((max(xs) - self.x0) / self.cell) + 1
        self.ny = int((max(ys) - self.y0) / self.cell) + 1
        self.grid = {}
        for i, (a, b, c) in enumerate(self.tris):
            i0, j0 = self._cell(min(a[0], b[0], c[0]), min(a[1], b[1], c[1]))
            i1, j1 = self._cell(max(a[0], b[0], c[0]), max(a[1], b[1], c[1]))
            for ci in range(i0, i1 + 1):
                for cj in range(j0, j1 + 1):
                    self.grid.setdefault((ci, cj), []).append(i)

    def _cell(self, x, y):
        return (min(max(int((x - self.x0) / self.cell), 0), self.nx - 1),
                min(max(int((y - self.y0) / self.cell), 0), self.ny - 1))

    def locate(self, p):
        """The face holding flat point p (the one it lies deepest in), or -1."""
        x, y = p
        if not (self.x0 - self.cell <= x <= self.x0 + (self.nx + 1) * self.cell and
                self.y0 - self.cell <= y <= self.y0 + (self.ny + 1) * self.cell):
            return -1
        best, best_depth = -1, -1e-9
        for i in self.grid.get(self._cell(x, y), ()):
            a, b, c = self.tris[i]
            det = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])
            l1 = ((x - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (y - a[1])) / det
            l2 = ((b[0] - a[0]) * (y - a[1]) - (x - a[0]) * (b[1] - a[1])) / det
            depth = min(l1, l2, 1.0 - l1 - l2)
            if depth > best_depth:
                best, best_depth = i, depth
        return best


# ----------------------------------------------------------------------------------------------
# Fold turning


def _seg_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / ll))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def inside_outline(p, loops, margin):
    """True when p lies inside the outline (even-odd over all loops) farther than `margin` from it."""
    inside = False
    for loop in loops:
        n = len(loop)
        for i in range(n):
            a, b = loop[i], loop[(i + 1) % n]
            if _seg_distance(p, a, b) <= margin:
                return False
            if (a[1] > p[1]) != (b[1] > p[1]):
                x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
                if x > p[0]:
                    inside = not inside
    return inside


def sample_stations(points, closed, spacing, skip_start=0.0, skip_end=0.0):
    """Stations (arc length, point, unit tangent) every about `spacing` along the polyline, at the
    middles of equal pieces; those closer than skip_start / skip_end to the ends are left out."""
    pts = list(points) + ([points[0]] if closed else [])
    cum = [0.0]
    for i in range(1, len(pts)):
        cum.append(cum[-1] + math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]))
    total = cum[-1]
    if total <= 0.0:
        return []
    n = max(1, int(round(total / spacing)))
    out = []
    for k in range(n):
        s = (k + 0.5) * total / n
        if not closed and (s < skip_start or total - s < skip_end):
            continue
        i = min(max(bisect.bisect_right(cum, s) - 1, 0), len(pts) - 2)
        while cum[i + 1] - cum[i] == 0.0 and i + 1 < len(pts) - 1:
            i += 1
        seg = cum[i + 1] - cum[i]
        u = (s - cum[i]) / seg if seg > 0 else 0.0
        a, b = pts[i], pts[i + 1]
        p = (a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]))
        d = ((b[0] - a[0]) / seg, (b[1] - a[1]) / seg)
        out.append((s, p, d))
    return out


def turning_across(mesh, p, d, r, step):
    """Unwrapped turning (radians) walking from p - r m to p + r m, or None when the walk leaves
    the patch."""
    m = (-d[1], d[0])
    axis = (d[0], d[1], 0.0)
    n = max(2, int(math.ceil(2.0 * r / step)))
    prev = -1
    total = 0.0
    for k in range(n + 1):
        s = -r + 2.0 * r * k / n
        f = mesh.locate((p[0] + s * m[0], p[1] + s * m[1]))
        if f < 0:
            return None
        if prev >= 0 and f != prev:
            total += angle_about(mat_mul(mat_t(mesh.rot[prev]), mesh.rot[f]), axis)
        prev = f
    return total


def measure_fold(mesh, fold, loops):
    """Turning figures (degrees) of one fold stroke on its patch mesh."""
    h = mesh.edge
    w = max(fold["width"], 0.0)
    pts = fold["points"]
    skip = 1.5 * w + h
    skip_start = skip if not fold["closed"] and inside_outline(pts[0], loops, 0.5 * h) else 0.0
    skip_end = skip if not fold["closed"] and inside_outline(pts[-1], loops, 0.5 * h) else 0.0
    stations = sample_stations(pts, fold["closed"], h, skip_start, skip_end)
    r = (w if w > 0 else 0.0) + 2.0 * h
    values, listing = [], []
    for s, p, d in stations:
        t = turning_across(mesh, p, d, r, h / 10.0)
        if t is not None:
            values.append(math.degrees(t))
        listing.append({"s": s, "x": p[0], "y": p[1], "turning": None if t is None else math.degrees(t)})
    out = {"angle": fold["angle"], "width": fold["width"], "closed": fold["closed"],
           "stations": len(stations), "samples": len(values), "sample_list": listing}
    if values:
        out.update({"min": min(values), "median": statistics.median(values), "max": max(values)})
    else:
        out.update({"min": None, "median": None, "max": None})
    return out


# ----------------------------------------------------------------------------------------------
# The ideal fold surface and the rigid fit

_GL_X = (-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640)
_GL_W = (0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665, 0.2369268850561891)


def normal_cdf(x):
    return 0.5 * (1.0 + math.erf(x / math.sqrt(2.0)))


class IdealProfile:
    """The cross-section curve gamma(s) of the ideal fold: unit speed in the (m, z) plane,
    gamma(0) = 0, tangent angle theta * Phi(s / sigma), sigma = width / 3; a sharp corner for
    width 0."""

    PIECES = 64  # pieces of sigma / 8 on each side: out to 8 sigma, straight beyond

    def __init__(self, theta, width):
        self.theta = theta
        self.sigma = width / 3.0 if width > 0 else 0.0
        if self.sigma > 0:
            h = self.sigma / 8.0
            self.h = h
            self.knots_pos = [(0.0, 0.0)]
            self.knots_neg = [(0.0, 0.0)]
            for k in range(self.PIECES):
                self.knots_pos.append(self._add(self.knots_pos[-1], self._piece(k * h, (k + 1) * h)))
                self.knots_neg.append(self._add(self.knots_neg[-1], self._piece(-k * h, -(k + 1) * h)))

    @staticmethod
    def _add(a, b):
        return (a[0] + b[0], a[1] + b[1])

    def _phi(self, s):
        return self.theta * normal_cdf(s / self.sigma)

    def _piece(self, a, b):
        """Integral of (cos, sin) of the tangent angle from a to b (5-point Gauss-Legendre)."""
        half, mid = 0.5 * (b - a), 0.5 * (b + a)
        cx = cy = 0.0
        for x, wgt in zip(_GL_X, _GL_W):
            phi = self._phi(mid + half * x)
            cx += wgt * math.cos(phi)
            cy += wgt * math.sin(phi)
        return (half * cx, half * cy)

    def __call__(self, s):
        if self.sigma <= 0:
            if s < 0:
                return (s, 0.0)
            return (s * math.cos(self.theta), s * math.sin(self.theta))
        knots = self.knots_pos if s >= 0 else self.knots_neg
        sign = 1.0 if s >= 0 else -1.0
        k = int(abs(s) / self.h)
        if k >= self.PIECES:
            end = knots[self.PIECES]
            rest = s - sign * self.PIECES * self.h
            phi = self.theta if s >= 0 else 0.0
            return (end[0] + rest * math.cos(phi), end[1] + rest * math.sin(phi))
        start = knots[k]
        piece = self._piece(sign * k * self.h, s)
        return (start[0] + piece[0], start[1] + piece[1])


def ideal_fold_point(p, p0, d, profile):
    """The 3-D point of flat point p on the ideal fold along the line through p0 with direction d."""
    m = (-d[1], d[0])
    t = (p[0] - p0[0]) * d[0] + (p[1] - p0[1]) * d[1]
    s = (p[0] - p0[0]) * m[0] + (p[1] - p0[1]) * m[1]
    g = profile(s)
    return (t * d[0] + g[0] * m[0], t * d[1] + g[0] * m[1], g[1])


def jacobi_eigen(a, sweeps=100):
    """Eigenvalues and eigenvectors (columns) of a symmetric matrix by cyclic Jacobi rotations."""
    n = len(a)
    a = [list(row) for row in a]
    v = [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]
    for _ in range(sweeps):
        off = sum(a[i][j] ** 2 for i in range(n) for j in range(n) if i != j)
        scale_ = sum(a[i][i] ** 2 for i in range(n))
        if off <= 1e-30 * max(scale_, 1e-300):
            break
        for p in range(n - 1):
            for q in range(p + 1, n):
                if a[p][q] == 0.0:
                    continue
                theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q])
                t = (1.0 if theta >= 0 else -1.0) / (abs(theta) + math.sqrt(theta * theta + 1.0))
                c = 1.0 / math.sqrt(t * t + 1.0)
                s = t * c
                for k in range(n):
                    akp, akq = a[k][p], a[k][q]
                    a[k][p] = c * akp - s * akq
                    a[k][q] = s * akp + c * akq
                for k in range(n):
                    apk, aqk = a[p][k], a[q][k]
                    a[p][k] = c * apk - s * aqk
                    a[q][k] = s * apk + c * aqk
                for k in range(n):
                    vkp, vkq = v[k][p], v[k][q]
                    v[k][p] = c * vkp - s * vkq
                    v[k][q] = s * vkp + c * vkq
    return [a[i][i] for i in range(n)], v


def horn_fit(src, dst):
    """The rotation R and translation t minimising sum |R src_i + t - dst_i|^2 (Horn's quaternion
    method)."""
    n = len(src)
    cs = scale(tuple(sum(p[k] for p in src) for k in range(3)), 1.0 / n)
    cd = scale(tuple(sum(p[k] for p in dst) for k in range(3)), 1.0 / n)
    S = [[0.0] * 3 for _ in range(3)]
    for a, b in zip(src, dst):
        a, b = sub(a, cs), sub(b, cd)
        for i in range(3):
            for j in range(3):
                S[i][j] += a[i] * b[j]
    (sxx, sxy, sxz), (syx, syy, syz), (szx, szy, szz) = S
    N = [
        [sxx + syy + szz, syz - szy, szx - sxz, sxy - syx],
        [syz - szy, sxx - syy - szz, sxy + syx, szx + sxz],
        [szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy],
        [sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz],
    ]
    values, vectors = jacobi_eigen(N)
    k = max(range(4), key=lambda i: values[i])
    R = matrix_from_quat(tuple(vectors[i][k] for i in range(4)))
    return R, sub(cd, mat_vec(R, cs))


def ideal_distances(faces, points, uvs, angle_deg, width, line):
    """Distances of the patch's vertices from the ideal fold surface after a best rigid fit."""
    x0, y0, x1, y1 = line
    length = math.hypot(x1 - x0, y1 - y0)
    if length == 0:
        raise InputError("--line needs two distinct points")
    d = ((x1 - x0) / length, (y1 - y0) / length)
    profile = IdealProfile(math.radians(angle_deg), width)
    uv_of = {}
    for face in faces:
        for v, t in face:
            uv_of.setdefault(v, t)
    verts = sorted(uv_of)
    ideal = [ideal_fold_point(uvs[uv_of[v]], (x0, y0), d, profile) for v in verts]
    actual = [points[v] for v in verts]
    R, t = horn_fit(ideal, actual)
    dist = [norm(sub(add(mat_vec(R, q), t), x)) for q, x in zip(ideal, actual)]
    return {"vertices": len(dist), "max": max(dist),
            "rms": math.sqrt(sum(x * x for x in dist) / len(dist))}


# ----------------------------------------------------------------------------------------------
# Whole design


def measure(obj_path, sketch_paths, ideal=None, line=None, ideal_patch=0, samples=False):
    points, uvs, faces = read_obj(obj_path)
    sketches = [read_sketch(p) for p in sketch_paths]
    patches = split_faces(faces, len(sketches), uvs, sketches)
    result = {"obj": obj_path, "patches": [], "folds": []}
    all_changes = []
    for k, (path, sketch, pfaces) in enumerate(zip(sketch_paths, sketches, patches)):
        changes = edge_changes(pfaces, points, uvs)
        all_changes += changes
        entry = {"patch": k, "sketch": path, "faces": len(pfaces)}
        entry.update(edge_figures(changes))
        result["patches"].append(entry)
        if not pfaces:
            continue
        mesh = PatchMesh(pfaces, points, uvs)
        entry["edge_length"] = mesh.edge
        for j, fold in enumerate(sketch["folds"]):
            figures = {"patch": k, "fold": j}
            figures.update(measure_fold(mesh, fold, sketch["loops"]))
            if not samples:
                del figures["sample_list"]
            result["folds"].append(figures)
    result["overall"] = edge_figures(all_changes)
    if ideal is not None:
        if line is None:
            folds = sketches[ideal_patch]["folds"]
            if len(folds) != 1 or len(folds[0]["points"]) < 2:
                raise InputError("--ideal needs --line unless the patch has exactly one fold stroke")
            a, b = folds[0]["points"][0], folds[0]["points"][-1]
            line = (a[0], a[1], b[0], b[1])
        result["ideal"] = {"patch": ideal_patch, "angle": ideal[0], "width": ideal[1], "line": list(line)}
        result["ideal"].update(ideal_distances(patches[ideal_patch], points, uvs, ideal[0], ideal[1], line))
    return result


def _fmt(x, digits=2):
    return "-" if x is None else f"{x:.{digits}f}"


def format_text(result):
    lines = [f"OBJ {result['obj']}"]

    def edge_line(label, e):
        return (f"{label}: edges {e['edges']}, changed >1%: {e['pct_over_1']:.2f}%, "
                f">10%: {e['pct_over_10']:.2f}%, worst {e['worst_pct']:+.2f}%")

    for p in result["patches"]:
        lines.append(edge_line(f"patch {p['patch']} ({os.path.basename(p['sketch'])}, {p['faces']} faces)", p))
    lines.append(edge_line("overall", result["overall"]))
    for f in result["folds"]:
        lines.append(f"fold {f['patch']}.{f['fold']} (angle {f['angle']:g}, width {f['width']:g}"
                     f"{', closed' if f['closed'] else ''}): turning min {_fmt(f['min'])}, "
                     f"median {_fmt(f['median'])}, max {_fmt(f['max'])} deg; "
                     f"{f['samples']} of {f['stations']} samples")
        for e in f.get("sample_list", ()):
            lines.append(f"  s {e['s']:.3f} at ({e['x']:.3f}, {e['y']:.3f}): {_fmt(e['turning'])}")
    if "ideal" in result:
        i = result["ideal"]
        lines.append(f"ideal fold {i['angle']:g} deg width {i['width']:g} on patch {i['patch']}: "
                     f"distance max {i['max']:.3g}, rms {i['rms']:.3g} over {i['vertices']} vertices")
    return "\n".join(lines)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("obj")
    ap.add_argument("sketches", nargs="*")
    ap.add_argument("--project", help="project file (.xml) naming the sketch files")
    ap.add_argument("--json", action="store_true", help="print a JSON object")
    ap.add_argument("--samples", action="store_true", help="also list every sample of every fold")
    ap.add_argument("--ideal", nargs=2, type=float, metavar=("ANGLE_DEG", "WIDTH"),
                    help="distance from the ideal surface of one straight fold")
    ap.add_argument("--line", help="X0,Y0,X1,Y1 of the ideal fold (default: the patch's only fold)")
    ap.add_argument("--ideal-patch", type=int, default=0, help="patch measured by --ideal (default 0)")
    args = ap.parse_args(argv)
    sketches = list(args.sketches)
    if args.project:
        if sketches:
            ap.error("give sketch files or --project, not both")
        sketches = read_project(args.project)
    if not sketches:
        ap.error("no sketch files")
    line = None
    if args.line:
        line = tuple(float(x) for x in args.line.split(","))
        if len(line) != 4:
            ap.error("--line needs X0,Y0,X1,Y1")
    try:
        result = measure(args.obj, sketches, args.ideal, line, args.ideal_patch, args.samples)
    except (InputError, OSError, ValueError, IndexError) as e:
        print(f"fold_figures: {e}", file=sys.stderr)
        return 1
    print(json.dumps(result, indent=1) if args.json else format_text(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
