# What a tone path did to the highlights it pushed to white and beyond:
#   highlights.py ORIGINAL RESULT
# prints "PUSHED COLORED HUE GAINED": the share of the photograph's pixels
# the result brought to white or near it (L* >= 85 or a channel at 250 or
# more, where the original was below L* 80) and, of those that had a color
# (chromaticity at least 0.02 from white in CIE 1976 u'v'), the share; their
# hue shift (the angle of their chromaticity about white, degrees; the mean
# weighted by how far from white they still are, counting only those still
# 0.01 away); and the share of them whose chromaticity moved away from
# white (by more than 5 % and 0.002), where going towards white it comes
# nearer.
import sys

import cv2
import numpy as np

WHITE = np.array([0.1978, 0.4683])  # D65 in u'v'
TO_XYZ = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])


def read(path):
    image = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if image is None:
        sys.exit("highlights.py: cannot read " + path)
    scale = 65535.0 if image.dtype == np.uint16 else 255.0
    encoded = image[:, :, 2::-1].astype(np.float64) / scale  # RGB
    linear = np.where(encoded <= 0.04045, encoded / 12.92, ((encoded + 0.055) / 1.055) ** 2.4)
    xyz = linear @ TO_XYZ.T
    denominator = xyz[..., 0] + 15.0 * xyz[..., 1] + 3.0 * xyz[..., 2]
    safe = np.maximum(denominator, 1e-9)
    uv = np.stack([4.0 * xyz[..., 0] / safe, 9.0 * xyz[..., 1] / safe], axis=-1)
    uv[denominator < 1e-9] = WHITE
    lightness = cv2.cvtColor(encoded[:, :, ::-1].astype(np.float32), cv2.COLOR_BGR2Lab)[..., 0]
    return uv - WHITE, lightness, encoded.max(axis=2) * 255.0


before, lightness_before, _ = read(sys.argv[1])
after, lightness_after, top = read(sys.argv[2])
if before.shape != after.shape:
    sys.exit("highlights.py: the images differ in size")
far_before = np.hypot(before[..., 0], before[..., 1])
far_after = np.hypot(after[..., 0], after[..., 1])
pushed = ((lightness_after >= 85.0) | (top >= 250.0)) & (lightness_before < 80.0)
colored = pushed & (far_before >= 0.02)
showing = colored & (far_after >= 0.01)
hue_before = np.degrees(np.arctan2(before[..., 1], before[..., 0]))
hue_after = np.degrees(np.arctan2(after[..., 1], after[..., 0]))
shift = np.abs((hue_after - hue_before + 180.0) % 360.0 - 180.0)
weights = far_after[showing]
hue = float((shift[showing] * weights).sum() / weights.sum()) if weights.size else 0.0
away = far_after > far_before * 1.05 + 0.002
gained = float(away[colored].mean()) if colored.any() else 0.0
print("%.4f %.4f %.2f %.4f" % (pushed.mean(), colored.sum() / max(pushed.sum(), 1), hue, gained))
