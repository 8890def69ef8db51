# How far a series' frames lie from where an aligner put them:
#   align_error.py WIDTH HEIGHT MOTION OURS [PTO]
# MOTION: vzsamples' --motion-file of the series (the frames' poses); OURS:
# orvengine_align's lines; PTO: align_image_stack's project of the same
# frames (the reference first). Prints a line per frame but the reference:
# "INDEX OURS_ERROR CONFIDENCE WARNED PEER_ERROR", the errors the largest
# distance (pixels) between where the frame really shows a point of the
# reference and where the aligner has it, over a grid of the frame inset
# by 5 %; "-" for the peer without a project or without the frame.
import math
import sys

width, height = float(sys.argv[1]), float(sys.argv[2])
cx, cy = width / 2.0, height / 2.0
poses = [line.split() for line in open(sys.argv[3]) if line.strip()]
ours = [line.split() for line in open(sys.argv[4]) if line.strip()]
grid = [(width * (0.05 + 0.9 * i / 8.0), height * (0.05 + 0.9 * j / 8.0)) for i in range(9) for j in range(9)]


def rotate(a, x, y):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return c * x - s * y, s * x + c * y


def scene_pose(pose):
    return float(pose[1]), float(pose[2]), float(pose[3]), float(pose[4])


def true_point(pose, px, py):
    # The frame shows scene position c + S R(a) (q - c) + t at q; the
    # reference shows the scene as it is, so scene point p lies at
    # q = c + R(-a) (p - c - t) / S.
    tx, ty, a, s = scene_pose(pose)
    x, y = rotate(-a, px - cx - tx, py - cy - ty)
    return cx + x / s, cy + y / s


def ours_point(found, px, py):
    x, y, a, s = float(found[1]), float(found[2]), float(found[3]), float(found[4])
    rx, ry = rotate(a, px - cx, py - cy)
    return cx + s * rx + x, cy + s * ry + y


def matrix(yaw, pitch, roll):
    # The orientation of a camera of the peer's project: its yaw, roll and
    # pitch, each turning the other way from this frame's axes (x right,
    # y down, z along the view).
    def rx(t):
        c, s = math.cos(t), math.sin(t)
        return [[1, 0, 0], [0, c, -s], [0, s, c]]

    def ry(t):
        c, s = math.cos(t), math.sin(t)
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

    def rz(t):
        c, s = math.cos(t), math.sin(t)
        return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(ry(math.radians(-yaw)), mul(rz(math.radians(-roll)), rx(math.radians(-pitch))))


def peer_images(path):
    images = []
    for line in open(path):
        if not line.startswith("i "):
            continue
        fields = {}
        for word in line.split()[1:]:
            if word.startswith("n\""):
                continue
            key = "".join(ch for ch in word if ch.isalpha())
            value = word[len(key):].lstrip("=")
            try:
                fields[key] = float(value)
            except ValueError:
                fields[key] = None
        images.append(fields)
    if not images:
        return []
    base = images[0].get("v") or 50.0
    for image in images:
        if not image.get("v"):
            image["v"] = base
    return images


def peer_point(reference, image, px, py):
    # A ray of the reference's pixel, turned from the reference's camera
    # into the frame's, projected onto the frame.
    f_ref = cx / math.tan(math.radians(reference["v"]) / 2.0)
    f_img = cx / math.tan(math.radians(image["v"]) / 2.0)
    ray = [px - cx, py - cy, f_ref]
    m_ref = matrix(reference.get("y") or 0.0, reference.get("p") or 0.0, reference.get("r") or 0.0)
    world = [sum(m_ref[k][i] * ray[k] for k in range(3)) for i in range(3)]  # the transpose: the inverse
    m = matrix(image.get("y") or 0.0, image.get("p") or 0.0, image.get("r") or 0.0)
    local = [sum(m[i][k] * world[k] for k in range(3)) for i in range(3)]
    if local[2] <= 0:
        return float("inf"), float("inf")
    return cx + f_img * local[0] / local[2], cy + f_img * local[1] / local[2]


def worst(point, truth):
    return max(math.hypot(point(px, py)[0] - truth(px, py)[0], point(px, py)[1] - truth(px, py)[1]) for px, py in grid)


reference = next(i for i, found in enumerate(ours) if float(found[5]) >= 0.999 and abs(float(found[1])) + abs(float(found[2])) == 0)
images = peer_images(sys.argv[5]) if len(sys.argv) > 5 else []
# The peer's project lists the reference first, then the other frames in order.
peer_of = {}
others = [i for i in range(len(ours)) if i != reference]
if images:
    peer_of[reference] = images[0]
    for k, i in enumerate(others):
        if k + 1 < len(images):
            peer_of[i] = images[k + 1]
for i in others:
    pose = poses[i]
    truth = lambda px, py, pose=pose: true_point(pose, px, py)
    error = worst(lambda px, py: ours_point(ours[i], px, py), truth) if pose[1] != "?" else float("inf")
    warned = "LowAlignmentConfidence" in ours[i][6].split(",")
    if i in peer_of and pose[1] != "?":
        peer = "%.3f" % worst(lambda px, py: peer_point(peer_of[reference], peer_of[i], px, py), truth)
    else:
        peer = "-"
    print("%d %.3f %s %d %s" % (i, error, ours[i][5], int(warned), peer))
