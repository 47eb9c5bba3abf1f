"""The picture set of the fidelity table: photographs that Debian ships with
scikit-image (python3-skimage), and pictures drawn here: gradients, line art,
a logo and a silhouette. Each is written once as a PNG into the work folder."""
import math
import os

import numpy as np
from PIL import Image, ImageDraw

PHOTOS = ("astronaut", "camera", "coffee", "chelsea", "rocket")


def make(folder):
    """[(name, path)] of the whole set, made where missing."""
    os.makedirs(folder, exist_ok=True)
    made = []
    for name in PHOTOS:
        path = os.path.join(folder, name + ".png")
        if not os.path.exists(path):
            from skimage import data
            Image.fromarray(getattr(data, name)()).save(path)
        made.append((name, path))
    for name, draw in (("gradients", gradients), ("line-art", line_art), ("logo", logo),
                       ("silhouette", silhouette)):
        path = os.path.join(folder, name + ".png")
        if not os.path.exists(path):
            draw().save(path)
        made.append((name, path))
    return made


def gradients():
    """A linear ramp above, a radial one below, and a soft diagonal across."""
    w, h = 640, 480
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    ramp = x / (w - 1)
    radial = np.clip(1 - np.hypot(x - w / 2, y - h * 0.72) / (h * 0.45), 0, 1)
    picture = np.where(y < h * 0.42, ramp, 0.15 + 0.8 * radial)
    picture = picture * 0.85 + 0.15 * (0.5 + 0.5 * np.sin((x + y) / 60.0))
    return Image.fromarray((np.clip(picture, 0, 1) * 255).astype(np.uint8), mode="L")


def line_art():
    """Strokes of a few widths on white: circles, a house, a spiral, hatching."""
    image = Image.new("L", (640, 480), 255)
    draw = ImageDraw.Draw(image)
    draw.ellipse((40, 40, 260, 260), outline=0, width=6)
    draw.ellipse((90, 90, 210, 210), outline=60, width=3)
    draw.polygon([(330, 250), (450, 120), (570, 250)], outline=0, width=5)
    draw.rectangle((350, 250, 550, 420), outline=0, width=5)
    draw.rectangle((420, 330, 480, 420), outline=0, width=4)
    points = [(160 + 6 * t * math.cos(t), 360 + 6 * t * math.sin(t) * 0.7) for t in np.linspace(0, 18, 400)]
    draw.line(points, fill=0, width=3)
    for i in range(0, 140, 10):
        draw.line((30 + i, 470, 30 + i + 80, 390), fill=30, width=2)
    return image


def logo():
    """Flat colours: a disc, a bar and lettering on a coloured ground."""
    image = Image.new("RGB", (600, 400), (250, 246, 235))
    draw = ImageDraw.Draw(image)
    draw.ellipse((50, 60, 330, 340), fill=(200, 30, 40))
    draw.rectangle((360, 90, 560, 150), fill=(20, 40, 120))
    draw.rectangle((360, 180, 520, 230), fill=(240, 170, 20))
    draw.rectangle((360, 260, 560, 310), fill=(30, 30, 30))
    draw.ellipse((130, 140, 250, 260), fill=(250, 246, 235))
    return image


def silhouette():
    """Black and white only: a cat's head and a tree against white."""
    image = Image.new("L", (600, 400), 255)
    draw = ImageDraw.Draw(image)
    draw.ellipse((60, 120, 300, 340), fill=0)
    draw.polygon([(80, 190), (100, 60), (170, 140)], fill=0)
    draw.polygon([(280, 190), (260, 60), (190, 140)], fill=0)
    draw.rectangle((440, 250, 470, 380), fill=0)
    draw.ellipse((360, 60, 550, 280), fill=0)
    return image


def black_and_white(path):
    """True for a picture of pure black and white only."""
    values = np.asarray(Image.open(path).convert("L"))
    return bool(np.all((values < 8) | (values > 247)))
