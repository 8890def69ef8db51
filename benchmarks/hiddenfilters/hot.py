# A photograph with hot pixels, as a long exposure or a warm sensor leaves
# them: hot.py CLEAN OUT POINTS puts one in 2000 pixels, at places of a fixed
# seed, single pixels lifted by 100 to 200 levels in one channel or in all
# three; POINTS gets their "x y".
import sys

import cv2
import numpy as np

image = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED)
rng = np.random.default_rng(2000)
h, w = image.shape[:2]
count = h * w // 2000
xs, ys = rng.integers(2, w - 2, count), rng.integers(2, h - 2, count)
lift = rng.integers(100, 201, count)
channel = rng.integers(0, 4, count)  # 3: all three
wide = image.astype(np.int32)
for x, y, l, c in zip(xs, ys, lift, channel):
    if c == 3:
        wide[y, x, :3] += l
    else:
        wide[y, x, c] += l
cv2.imwrite(sys.argv[2], np.clip(wide, 0, 255).astype(np.uint8))
np.savetxt(sys.argv[3], np.stack([xs, ys], axis=1), fmt="%d")
