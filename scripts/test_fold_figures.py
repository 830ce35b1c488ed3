#!/usr/bin/env python3
"""Self-tests of fold_figures.py on synthetic sheets built from the analytic ideal fold surface.

Run: python3 scripts/test_fold_figures.py
"""

import contextlib
import io
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fold_figures as ff  # noqa: E402


def grid_sheet(size, h, jitter=0.0, pinned=None, seed=1):
    """A size x size sheet of squares of side h, each split along alternating diagonals (the
    squares with i + j even along the one through their lower-left corner, so the line y = x is
    made of edges). Interior vertices move by up to jitter * h unless pinned(p) holds."""
    rng = random.Random(seed)
    n = int(round(size / h))
    flat = []
    for j in range(n + 1):
        for i in range(n + 1):
            p = (i * h, j * h)
            if 0 < i < n and 0 < j < n and jitter > 0 and not (pinned and pinned(p)):
                p = (p[0] + rng.uniform(-jitter, jitter) * h, p[1] + rng.uniform(-jitter, jitter) * h)
            flat.append(p)
    tris = []
    idx = lambda i, j: j * (n + 1) + i  # noqa: E731
    for j in range(n):
        for i in range(n):
            a, b, c, d = idx(i, j), idx(i + 1, j), idx(i + 1, j + 1), idx(i, j + 1)
            if (i + j) % 2 == 0:
                tris += [(a, b, c), (a, c, d)]
            else:
                tris += [(a, b, d), (b, c, d)]
    return flat, tris


def random_rigid(seed):
    rng = random.Random(seed)
    q = tuple(rng.gauss(0, 1) for _ in range(4))
    return ff.matrix_from_quat(q), (rng.uniform(-5, 5), rng.uniform(-5, 5), rng.uniform(-5, 5))


def obj_text(meshes, clockwise=False):
    """OBJ text as Export2Obj writes it: all v lines, all vt lines, then each mesh's faces with
    its vertices numbered after those of the meshes before it."""
    lines = []
    for flat, pts, _ in meshes:
        lines += [f"v {p[0]!r} {p[1]!r} {p[2]!r}" for p in pts]
    for flat, pts, _ in meshes:
        lines += [f"vt {p[0]!r} {p[1]!r}" for p in flat]
    offset = 0
    for flat, pts, tris in meshes:
        for t in tris:
            corners = reversed(t) if clockwise else t
            lines.append("f " + " ".join(f"{offset + i + 1}/{offset + i + 1}" for i in corners) + " ")
        offset += len(flat)
    return "\n".join(lines) + "\n"


def sketch_text(size, folds):
    out = [f"1 {len(folds)} 0", "4", "0 0", f"{size} 0", f"{size} {size}", f"0 {size}"]
    for angle, width, pts in folds:
        out.append(f"{len(pts)} {angle} {width}")
        out += [f"{x} {y}" for x, y in pts]
    return "\n".join(out) + "\n"


class Files:
    def __init__(self, test):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        return path


def folded_sheet(angle, width, line, h=0.1, size=4.0, jitter=0.25, rigid_seed=None):
    x0, y0, x1, y1 = line
    length = math.hypot(x1 - x0, y1 - y0)
    d = ((x1 - x0) / length, (y1 - y0) / length)
    m = (-d[1], d[0])
    # A sharp fold needs its line made of edges: the vertices on it stay put.
    pinned = lambda p: abs((p[0] - x0) * m[0] + (p[1] - y0) * m[1]) < 1e-9  # noqa: E731
    flat, tris = grid_sheet(size, h, jitter, pinned)
    profile = ff.IdealProfile(math.radians(angle), width)
    pts = [ff.ideal_fold_point(p, (x0, y0), d, profile) for p in flat]
    if rigid_seed is not None:
        R, t = random_rigid(rigid_seed)
        pts = [ff.add(ff.mat_vec(R, p), t) for p in pts]
    return flat, pts, tris


# angle (deg), width, fold line, faces clockwise in uv, rigid motion seed, grid spacing
# (a tight fold across a jittered grid wants the finer grid for its min and max to stay within 1.5 deg)
FOLD_CASES = [
    (90, 0.0, (2, 0, 2, 4), False, None, 0.1),
    (-90, 0.0, (2, 0, 2, 4), False, 3, 0.1),
    (150, 0.0, (2, 0, 2, 4), True, None, 0.1),
    (30, 0.0, (0, 2, 4, 2), False, 4, 0.1),
    (170, 0.0, (0, 0, 4, 4), False, 5, 0.1),
    (90, 0.3, (2, 0, 2, 4), False, None, 0.1),
    (-90, 0.3, (2, 0, 2, 4), True, 6, 0.1),
    (150, 0.3, (0, 2, 4, 2), False, 7, 0.1),
    (30, 0.3, (2, 0, 2, 4), False, None, 0.1),
    (170, 0.3, (2, 0, 2, 4), False, 8, 0.1),
    (-170, 0.3, (0, 0, 4, 4), True, 9, 0.05),
    (230, 0.3, (2, 0, 2, 4), False, None, 0.1),
    (-60, 0.3, (0, 0, 4, 4), False, 10, 0.1),
]


class FoldTurningTest(unittest.TestCase):
    def measure_case(self, angle, width, line, clockwise, seed, h, reverse=False):
        files = Files(self)
        flat, pts, tris = folded_sheet(angle, width, line, h=h, rigid_seed=seed)
        obj = files.write("sheet.obj", obj_text([(flat, pts, tris)], clockwise))
        stroke = [line[:2], line[2:]]
        if reverse:
            stroke.reverse()
        skt = files.write("sheet.skt", sketch_text(4, [(angle, width, stroke)]))
        return ff.measure(obj, [skt], ideal=(angle, width), line=line)

    def test_measured_turning_is_the_fold_angle(self):
        for case in FOLD_CASES:
            angle = case[0]
            with self.subTest(case=case):
                result = self.measure_case(*case)
                fold = result["folds"][0]
                self.assertGreaterEqual(fold["samples"], 10)
                self.assertAlmostEqual(fold["median"], angle, delta=0.5)
                self.assertAlmostEqual(fold["min"], angle, delta=1.5)
                self.assertAlmostEqual(fold["max"], angle, delta=1.5)
                self.assertLess(result["ideal"]["max"], 1e-6)

    def test_reversed_stroke_gives_the_same_turning(self):
        for case in FOLD_CASES[::3]:
            with self.subTest(case=case):
                a = self.measure_case(*case)["folds"][0]
                b = self.measure_case(*case, reverse=True)["folds"][0]
                self.assertEqual(a["samples"], b["samples"])
                self.assertAlmostEqual(a["median"], b["median"], places=6)
                self.assertAlmostEqual(a["min"], b["min"], places=6)
                self.assertAlmostEqual(a["max"], b["max"], places=6)

    def test_ideal_distance_sees_a_different_fold(self):
        files = Files(self)
        flat, pts, tris = folded_sheet(90, 0.3, (2, 0, 2, 4), rigid_seed=2)
        obj = files.write("s.obj", obj_text([(flat, pts, tris)]))
        skt = files.write("s.skt", sketch_text(4, [(90, 0.3, [(2, 0), (2, 4)])]))
        for angle, width, line, least in [(80, 0.3, (2, 0, 2, 4), 0.05), (90, 0.0, (2, 0, 2, 4), 0.01),
                                          (90, 0.3, (2.5, 0, 2.5, 4), 0.05), (-90, 0.3, (2, 0, 2, 4), 0.5)]:
            with self.subTest(angle=angle, width=width, line=line):
                ideal = ff.measure(obj, [skt], ideal=(angle, width), line=line)["ideal"]
                self.assertGreater(ideal["max"], least)
                self.assertGreater(ideal["max"], ideal["rms"])

    def test_profile_is_unit_speed_with_the_normal_cdf_angle(self):
        theta, width = math.radians(120), 0.3
        prof = ff.IdealProfile(theta, width)
        sigma = width / 3
        for s in (-3.0, -0.5, -0.1, -0.013, 0.0, 0.02, 0.1, 0.17, 0.5, 2.0):
            with self.subTest(s=s):
                e = 1e-5
                a, b = prof(s - e), prof(s + e)
                tangent = ((b[0] - a[0]) / (2 * e), (b[1] - a[1]) / (2 * e))
                self.assertAlmostEqual(math.hypot(*tangent), 1.0, places=7)
                self.assertAlmostEqual(math.atan2(tangent[1], tangent[0]),
                                       theta * ff.normal_cdf(s / sigma), places=6)
        self.assertEqual(prof(0.0), (0.0, 0.0))

    def test_convention_plus_angle_lifts_the_left_side(self):
        # Fold along +y at x = 2: m = (-1, 0), so the left half (x < 2) is the one lifted.
        prof = ff.IdealProfile(math.radians(90), 0.0)
        lifted = ff.ideal_fold_point((1.0, 1.0), (2.0, 0.0), (0.0, 1.0), prof)
        flat = ff.ideal_fold_point((3.0, 1.0), (2.0, 0.0), (0.0, 1.0), prof)
        self.assertAlmostEqual(lifted[2], 1.0)
        self.assertAlmostEqual(flat[2], 0.0)


class StationTest(unittest.TestCase):
    def test_ends_inside_the_patch_are_left_out(self):
        files = Files(self)
        flat, tris = grid_sheet(4, 0.1)
        pts = [(x, y, 0.0) for x, y in flat]
        obj = files.write("f.obj", obj_text([(flat, pts, tris)]))
        # fold stroke, stations expected (length / 0.1 minus those within 1.5 width + 0.1 of an inner end)
        cases = [
            ([(2, 0), (2, 4)], 0.3, 40),
            ([(2, 0), (2, 2)], 0.2, 16),
            ([(2, 2), (2, 0)], 0.2, 16),
            ([(2, 1), (2, 3)], 0.0, 18),
            ([(1, 1), (3, 1), (3, 3), (1, 3), (1, 1)], 0.3, 80),
        ]
        for stroke, width, expected in cases:
            with self.subTest(stroke=stroke, width=width):
                skt = files.write("f.skt", sketch_text(4, [(45, width, stroke)]))
                fold = ff.measure(obj, [skt])["folds"][0]
                self.assertEqual(fold["stations"], expected)
                self.assertEqual(fold["samples"], expected)
                self.assertAlmostEqual(fold["median"], 0.0, places=9)

    def test_walks_leaving_the_patch_are_skipped(self):
        files = Files(self)
        flat, tris = grid_sheet(4, 0.1)
        pts = [(x, y, 0.0) for x, y in flat]
        obj = files.write("f.obj", obj_text([(flat, pts, tris)]))
        # Band reaching 0.3 + 0.2 across: a stroke 0.3 from the border loses every walk.
        skt = files.write("f.skt", sketch_text(4, [(45, 0.3, [(0.3, 0), (0.3, 4)])]))
        fold = ff.measure(obj, [skt])["folds"][0]
        self.assertEqual((fold["stations"], fold["samples"], fold["median"]), (40, 0, None))


class EdgeChangeTest(unittest.TestCase):
    def test_edge_shares(self):
        files = Files(self)
        flat, tris = grid_sheet(2, 0.1)
        n = 20
        x_edges, y_edges, diagonals = n * (n + 1), n * (n + 1), n * n
        total = x_edges + y_edges + diagonals
        # 3-D placement, % over 1 %, % over 10 %, worst %
        cases = [
            ("flat", lambda p: (p[0], p[1], 0.0), 0.0, 0.0, 0.0),
            ("flat moved", lambda p: (p[1] + 3, -p[0], 7.0), 0.0, 0.0, 0.0),
            ("x stretched 5%", lambda p: (1.05 * p[0], p[1], 0.0),
             100.0 * (x_edges + diagonals) / total, 0.0, 5.0),
            ("x shrunk 20%", lambda p: (0.8 * p[0], p[1], 0.0),
             100.0 * (x_edges + diagonals) / total, 100.0 * x_edges / total, -20.0),
        ]
        for name, place, over1, over10, worst in cases:
            with self.subTest(name):
                obj = files.write("e.obj", obj_text([(flat, [place(p) for p in flat], tris)]))
                skt = files.write("e.skt", sketch_text(2, []))
                figs = ff.measure(obj, [skt])["overall"]
                self.assertEqual(figs["edges"], total)
                self.assertAlmostEqual(figs["pct_over_1"], over1, places=9)
                self.assertAlmostEqual(figs["pct_over_10"], over10, places=9)
                self.assertAlmostEqual(figs["worst_pct"], worst, places=6)

    def test_x_aligned_edges_of_a_stretched_sheet(self):
        flat, tris = grid_sheet(2, 0.1)
        faces = [[(i, i) for i in t] for t in tris]
        pts = [(1.05 * x, y, 0.0) for x, y in flat]
        changes = ff.edge_changes(faces, pts, flat)
        x_aligned = []
        for t in tris:
            for a, b in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
                if flat[a][1] == flat[b][1]:
                    x_aligned.append(abs(pts[a][0] - pts[b][0]) / abs(flat[a][0] - flat[b][0]) - 1)
        self.assertTrue(x_aligned)
        self.assertTrue(all(0.01 < c < 0.10 for c in x_aligned))
        self.assertTrue(all(c <= 0.10 for c in changes))

    def test_patches_split_and_measured_each_alone(self):
        files = Files(self)
        flat_a, tris_a = grid_sheet(2, 0.1)
        flat_b, tris_b = grid_sheet(2, 0.1)
        flat_b = [(x + 5, y) for x, y in flat_b]  # the second patch drawn elsewhere
        pts_a = [(x, y, 0.0) for x, y in flat_a]
        pts_b = [(1.05 * x, y, 1.0) for x, y in flat_b]
        obj = files.write("two.obj", obj_text([(flat_a, pts_a, tris_a), (flat_b, pts_b, tris_b)]))
        ska = files.write("shape2d/a.skt", sketch_text(2, []))
        skb = files.write("shape2d/b.skt", "1 0 0\n4\n5 0\n7 0\n7 2\n5 2\n")
        project = files.write("p.xml", "<?xml version=1 ?>\n<PATCH>\n<sketchfile>shape2d\\a.skt</sketchfile>\n"
                              "</PATCH>\n<PATCH>\n<sketchfile>shape2d\\b.skt</sketchfile>\n</PATCH>\n")
        self.assertEqual(ff.read_project(project), [os.path.join(files.dir.name, "shape2d/a.skt"),
                                                    os.path.join(files.dir.name, "shape2d/b.skt")])
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(ff.main([obj, "--project", project, "--json"]), 0)
        result = json.loads(out.getvalue())
        a, b = result["patches"]
        self.assertEqual((a["faces"], b["faces"]), (800, 800))
        self.assertEqual(a["pct_over_1"], 0.0)
        self.assertAlmostEqual(b["pct_over_1"], 100.0 * (420 + 400) / 1240, places=9)
        self.assertAlmostEqual(result["overall"]["pct_over_1"], 100.0 * 820 / 2480, places=9)
        # One sketch too few for the meshes: refused, not silently merged.
        with contextlib.redirect_stderr(io.StringIO()):
            self.assertEqual(ff.main([obj, ska]), 1)


class NumericsTest(unittest.TestCase):
    def test_horn_recovers_a_rigid_motion(self):
        rng = random.Random(5)
        src = [(rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(30)]
        for seed in range(6):
            with self.subTest(seed=seed):
                R, t = random_rigid(seed)
                dst = [ff.add(ff.mat_vec(R, p), t) for p in src]
                R2, t2 = ff.horn_fit(src, dst)
                for i in range(3):
                    for j in range(3):
                        self.assertAlmostEqual(R2[i][j], R[i][j], places=9)
                    self.assertAlmostEqual(t2[i], t[i], places=9)

    def test_angle_about_axis(self):
        for deg in (-179, -90, -1, 0, 30, 150, 180):
            for axis in ((1.0, 0.0, 0.0), (0.6, 0.8, 0.0)):
                with self.subTest(deg=deg, axis=axis):
                    h = math.radians(deg) / 2
                    R = ff.matrix_from_quat((math.cos(h),) + tuple(math.sin(h) * a for a in axis))
                    self.assertAlmostEqual(math.degrees(ff.angle_about(R, axis)), deg, places=7)
                    flipped = tuple(-a for a in axis)
                    expected = -deg if deg != 180 else 180
                    self.assertAlmostEqual(math.degrees(ff.angle_about(R, flipped)), expected, places=7)


@unittest.skipUnless(os.environ.get("CORVANE_CLI"), "CORVANE_CLI names no corvane-cli to fold with")
class CorvaneFoldsTest(unittest.TestCase):
    """Corvane's own folds, measured from its exported files: a straight soft fold across a meshed
    panel, oblique to the panel's sides, is the ideal fold to the precision of the OBJ's digits."""

    def fold_and_measure(self, angle, width, stroke):
        files = Files(self)
        obj = os.path.join(files.dir.name, "panel.obj")
        project = os.path.join(files.dir.name, "panel", "panel.xml")
        steps = ["--set", "mesh reso=0.15", "--patch=0,0 4,0 4,3 0,3",
                 "--fold=%g %g %s" % (angle, width, " ".join("%g,%g" % p for p in stroke)),
                 "Export2Obj=" + obj, "Save Shapes=" + project, "-q"]
        run = subprocess.run([os.path.abspath(os.environ["CORVANE_CLI"])] + steps, capture_output=True, text=True, cwd=files.dir.name)
        self.assertEqual(run.returncode, 0, run.stderr)
        return ff.measure(obj, ff.read_project(project), ideal=(angle, width), line=stroke[0] + stroke[-1])

    def test_an_oblique_soft_fold_is_the_ideal_fold(self):
        for angle, width in ((90, 0.3), (-150, 0.1), (30, 0.5)):
            with self.subTest(angle=angle, width=width):
                result = self.fold_and_measure(angle, width, [(0.5, -0.5), (3.5, 3.5)])
                fold = result["folds"][0]
                self.assertGreater(fold["samples"], 10)
                self.assertAlmostEqual(fold["median"], angle, delta=0.5)
                self.assertLess(result["ideal"]["max"], 1e-4)


if __name__ == "__main__":
    unittest.main()
