# What a hidden filter did to a photograph, set against the clean one:
#   judge.py CLEAN NOISY RESULT [HOT]
# prints "PSNR SSIM FLAT_GAIN DETAIL_KEPT HOT_REMOVED HIGHLIGHTS_KEPT":
# PSNR (dB) and SSIM (11 x 11 Gaussian window, the mean of the channels)
# against the clean photograph; on its flat areas (the clean photograph's
# local deviation below 1.5 levels: skies, walls, out-of-focus backgrounds)
# how much of the noise's power the result took out (1 all, 0 none); on its
# detailed areas (local deviation above 8 levels: fur, leaves, wood grain)
# the share of the clean detail (the photograph less its 5 x 5 mean) the
# result kept, its correlation with the clean detail over the clean's
# spread. With HOT, a text file of "x y" of pixels the noisy frame holds hot
# (a single bright pixel), also the share of them the result brought back
# within 16 levels of the clean, and the share of the photograph's own
# small highlights (pixels at 220 or more, 40 above the median of the 7 x 7
# around them: sparkles, lit edges of a few pixels) it kept within 16
# levels; "-" where not asked.
import sys

import cv2
import numpy as np


def read(path):
    image = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    if image is None:
        sys.exit("judge.py: cannot read " + path)
    if image.dtype == np.uint16:
        image = np.round(image / 257.0)
    return image[:, :, :3].astype(np.float64)


def ssim(a, b):
    c1, c2 = (0.01 * 255) ** 2, (0.03 * 255) ** 2
    blur = lambda x: cv2.GaussianBlur(x, (11, 11), 1.5, borderType=cv2.BORDER_REFLECT)
    values = []
    for c in range(3):
        x, y = a[..., c], b[..., c]
        mx, my = blur(x), blur(y)
        sxx, syy, sxy = blur(x * x) - mx * mx, blur(y * y) - my * my, blur(x * y) - mx * my
        values.append(((2 * mx * my + c1) * (2 * sxy + c2) / ((mx * mx + my * my + c1) * (sxx + syy + c2))).mean())
    return float(np.mean(values))


clean, noisy, result = read(sys.argv[1]), read(sys.argv[2]), read(sys.argv[3])
mse = ((result - clean) ** 2).mean()
psnr = 10 * np.log10(255.0 ** 2 / max(mse, 1e-12))
gray = clean.mean(axis=2)
mean = cv2.blur(gray, (9, 9))
deviation = np.sqrt(np.maximum(cv2.blur(gray * gray, (9, 9)) - mean * mean, 0.0))
flat, detailed = deviation < 1.5, deviation > 8.0
noise_power = ((noisy - clean) ** 2)[flat].mean() if flat.any() else 0.0
left_power = ((result - clean) ** 2)[flat].mean() if flat.any() else 0.0
flat_gain = 1.0 - left_power / noise_power if noise_power > 0 else 0.0
detail = lambda x: x - cv2.blur(x, (5, 5))
d_clean, d_result = detail(clean)[detailed], detail(result)[detailed]
kept = float((d_clean * d_result).sum() / max((d_clean * d_clean).sum(), 1e-12)) if detailed.any() else 0.0
hot, highlights = "-", "-"
if len(sys.argv) > 4:
    points = np.loadtxt(sys.argv[4], dtype=int, ndmin=2)
    back = np.abs(result[points[:, 1], points[:, 0]] - clean[points[:, 1], points[:, 0]]).max(axis=1) <= 16
    hot = "%.4f" % back.mean()
    bright = clean.max(axis=2)
    around = cv2.medianBlur(bright.astype(np.uint8), 7).astype(np.float64)
    small = (bright >= 220) & (bright >= around + 40)
    small[points[:, 1], points[:, 0]] = False
    highlights = "%.4f" % (np.abs(result - clean).max(axis=2)[small] <= 16).mean() if small.any() else "-"
print("%.2f %.4f %.3f %.3f %s %s" % (psnr, ssim(clean, result), flat_gain, kept, hot, highlights))
