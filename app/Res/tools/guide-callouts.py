#!/usr/bin/env python3
# Draws the callouts of the first-start guide pages onto screenshots of the
# running program (1100 x 700: s1.png in document mode with the Camera tab,
# s3.png with the Img Set tab) taken with `import -window root` under Xvfb.
# Usage: guide-callouts.py <folder with s1.png, s3.png>; writes <folder>/out/Help1-3.png.
# Needs ImageMagick and the DejaVu fonts.
import math, os, subprocess, sys
ACC = "#28A4FF"
def arrow(x0, y0, x1, y1):
    a = math.atan2(y1 - y0, x1 - x0); L = 16; W = 8
    bx, by = x1 - L * math.cos(a), y1 - L * math.sin(a)
    px, py = -math.sin(a) * W, math.cos(a) * W
    return [
        "-stroke", "#0B0D10", "-strokewidth", "7", "-draw", f"line {x0},{y0} {bx:.0f},{by:.0f}",
        "-stroke", ACC, "-strokewidth", "3", "-draw", f"line {x0},{y0} {bx:.0f},{by:.0f}",
        "-stroke", "#0B0D10", "-strokewidth", "1", "-fill", ACC,
        "-draw", f"polygon {x1},{y1} {bx+px:.0f},{by+py:.0f} {bx-px:.0f},{by-py:.0f}",
        "-fill", ACC, "-draw", f"circle {x0},{y0} {x0+4},{y0}",
    ]
def bubble(x0, y0, x1, y1, title, lines, num=None):
    a = ["-stroke", ACC, "-strokewidth", "2", "-fill", "#15191Dee",
         "-draw", f"roundrectangle {x0},{y0} {x1},{y1} 10,10", "-stroke", "none"]
    tx = x0 + 14
    if num is not None:
        a += ["-fill", ACC, "-draw", f"circle {x0+24},{y0+22} {x0+36},{y0+22}",
              "-fill", "white", "-font", "DejaVu-Sans-Bold", "-pointsize", "15",
              "-annotate", f"+{x0+19 if num < 10 else x0+15}+{y0+28}", str(num)]
        tx = x0 + 46
    a += ["-fill", ACC, "-font", "DejaVu-Sans-Bold", "-pointsize", "17", "-annotate", f"+{tx}+{y0+28}", title]
    y = y0 + 52
    for l in lines:
        a += ["-fill", "#E8EAED", "-font", "DejaVu-Sans", "-pointsize", "14", "-annotate", f"+{x0+14}+{y}", l]
        y += 20
    return a
def frame(x0, y0, x1, y1):
    x0, y0 = max(x0, 5), max(y0, 5)
    x1, y1 = min(x1, 1094), min(y1, 694)
    return ["-fill", "none", "-stroke", "#0B0D10", "-strokewidth", "6",
            "-draw", f"roundrectangle {x0-3},{y0-3} {x1+3},{y1+3} 6,6",
            "-stroke", ACC, "-strokewidth", "3", "-draw", f"roundrectangle {x0-3},{y0-3} {x1+3},{y1+3} 6,6"]
def make(src, out, regions, draws):
    # Dim the screen, then bring back the explained parts at full brightness.
    cmd = ["convert", src, "-fill", "#000000", "-colorize", "62%"]
    for (x0, y0, x1, y1) in regions:
        cmd += ["(", src, "-crop", f"{x1-x0}x{y1-y0}+{x0}+{y0}", "+repage", ")",
                "-geometry", f"+{x0}+{y0}", "-composite"]
    for (x0, y0, x1, y1) in regions:
        cmd += frame(x0, y0, x1, y1)
    cmd += draws
    cmd += ["+dither", "-colors", "192", "-strip", "PNG8:" + out]
    subprocess.run(cmd, check=True)
def badge(x, y, n):
    return ["-stroke", "#0B0D10", "-strokewidth", "2", "-fill", ACC, "-draw", f"circle {x},{y} {x+13},{y}",
            "-stroke", "none", "-fill", "white", "-font", "DejaVu-Sans-Bold", "-pointsize", "15",
            "-annotate", f"+{x-5}+{y+6}", str(n)]
def header(x0, y0, x1, y1, title, sub):
    return ["-stroke", ACC, "-strokewidth", "2", "-fill", ACC,
            "-draw", f"roundrectangle {x0},{y0} {x1},{y1} 10,10", "-stroke", "none",
            "-fill", "white", "-font", "DejaVu-Sans-Bold", "-pointsize", "20", "-annotate", f"+{x0+16}+{y0+32}", title,
            "-font", "DejaVu-Sans", "-pointsize", "14", "-annotate", f"+{x0+16}+{y0+56}", sub]

D = sys.argv[1].rstrip("/") + "/"
os.makedirs(D + "out", exist_ok=True)
# Page 1: preview, capture, rotation, help line.
make(D + "s1.png", D + "out/Help1.png",
     [(148, 228, 692, 634), (739, 571, 811, 643), (790, 388, 828, 474), (0, 672, 840, 700)],
     header(20, 44, 430, 116, "Welcome to Kestrava  (1/3)", "This guide explains the screen. Click to go on.")
     + bubble(460, 44, 830, 136, "Live preview", ["The camera's picture. The blue outline marks", "the document that will be cut out."], 1)
     + arrow(560, 136, 500, 250)
     + bubble(852, 462, 1088, 550, "Capture", ["Click the button to scan", "(or press the Space key)."], 2)
     + arrow(852, 506, 805, 566)
     + bubble(852, 362, 1088, 450, "Turn the preview", ["Rotates the picture left", "or right by 90 degrees."], 3)
     + arrow(852, 416, 832, 416)
     + bubble(852, 566, 1088, 654, "Help line", ["Tips for what you are", "doing change here."], 4)
     + arrow(880, 654, 836, 667))
# Page 2: mode tabs, tiles, options.
make(D + "s1.png", D + "out/Help2.png",
     [(0, 158, 440, 193), (10, 34, 418, 155), (434, 64, 541, 124)],
     bubble(40, 250, 420, 340, "Scanning modes", ["Doc, Id Card, Sheet or Book: choose", "what you scan. Each has its own bar."], 1)
     + arrow(200, 250, 200, 196)
     + bubble(460, 250, 830, 360, "Output of the mode", ["Original, Auto Cutting, Optimization or", "Gray: click a tile to choose what", "is saved."], 2)
     + arrow(600, 250, 425, 140)
     + bubble(580, 34, 830, 122, "Saving", ["Save Directly stores each scan;", "otherwise choose, then Save."], 3)
     + arrow(580, 92, 545, 92)
     + header(140, 548, 720, 620, "Modes and their options  (2/3)", "The bar above the preview changes with the chosen mode. Click to go on."))
# Page 3: settings zone.
make(D + "s3.png", D + "out/Help3.png",
     [(1056, 30, 1100, 350), (840, 30, 1056, 672)],
     bubble(420, 40, 820, 130, "Camera", ["Device, resolution and format; brightness,", "contrast, saturation; second camera; timer."], 1)
     + bubble(420, 150, 820, 240, "Img Set", ["File format, naming rule and prefix, JPG", "quality, rotation and watermarks."], 2)
     + bubble(420, 260, 820, 350, "Image list", ["The scanned images: open, print, copy,", "or export them to PDF and Word."], 3)
     + bubble(380, 390, 780, 480, "Settings of the chosen tab", ["Everything the tab chosen on the right", "edge lets you set."], 4)
     + arrow(780, 435, 834, 435)
     + badge(1056, 100, 1) + badge(1056, 212, 2) + badge(1056, 318, 3)
     + header(60, 548, 660, 620, "The settings zone  (3/3)", "Tabs on the right edge switch the settings. Two more clicks close the guide."))
