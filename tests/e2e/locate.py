"""Finds the editor's controls on a screenshot by what they look like, so the end-to-end tests
click where a person would without knowing the window layout of the platform's style.

usage: locate.py SCREENSHOT QUERY...   one "X Y" line (window pixels) per query:
  canvas          the top-left pixel of the canvas (a blank icon with the grid switched off)
  swatch R,G,B    the centre of the palette swatch of that colour
  tool N          the centre of tool button N (1 Selector ... 8 Filled Circle)
  zoom-down S     the down arrow of the zoom control's scroll bar at display scale S
  grid C          the top-left pixel of a canvas whose grid lines are one pixel wide and C apart
                  (fails when they are not)
  largest R,G,B   the centre of the largest area of about that colour (a title bar, say,
                  drawn as a gradient)
"""
import sys
from PIL import Image

BUTTON_HEIGHT = 34  # the tool buttons stand one under the other, each this high


def components(image, colour, tolerance=0):
    """Bounding boxes and sizes of the 4-connected areas of one colour (each channel within
    tolerance of it)."""
    width, height = image.size
    pixels = image.load()
    seen = set()
    found = []

    def near(pixel):
        return pixel == colour or (tolerance > 0 and
                                   max(abs(a - b) for a, b in zip(pixel, colour)) <= tolerance)

    for y in range(height):
        for x in range(width):
            if (x, y) in seen or not near(pixels[x, y]):
                continue
            stack, count = [(x, y)], 0
            seen.add((x, y))
            left, top, right, bottom = x, y, x, y
            while stack:
                px, py = stack.pop()
                count += 1
                left, top = min(left, px), min(top, py)
                right, bottom = max(right, px), max(bottom, py)
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if 0 <= nx < width and 0 <= ny < height and (nx, ny) not in seen \
                            and near(pixels[nx, ny]):
                        seen.add((nx, ny))
                        stack.append((nx, ny))
            found.append((left, top, right - left + 1, bottom - top + 1, count))
    return found


def solid(boxes, least):
    """The areas that fill their bounding box and are at least `least` pixels on each side."""
    return [b for b in boxes if b[2] >= least and b[3] >= least and b[4] == b[2] * b[3]]


def grid_lines(image, cell):
    """Columns and rows whose longest black run covers most of a canvas of that cell size."""
    pixels = image.load()
    width, height = image.size
    def lines(length, across, at):
        found = []
        for i in range(across):
            run = best = 0
            for j in range(length):
                if at(i, j) == (0, 0, 0):
                    run += 1
                    best = max(best, run)
                else:
                    run = 0
            if 24 * cell <= best <= 33 * cell:
                found.append(i)
        return found
    return (lines(height, width, lambda i, j: pixels[i, j]),
            lines(width, height, lambda i, j: pixels[j, i]))


def centre(box):
    return box[0] + box[2] // 2, box[1] + box[3] // 2


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    queries = sys.argv[2:]
    while queries:
        what = queries.pop(0)
        if what == "canvas":
            # At a fractional display scale a pixel or two of its corners may be blended.
            blocks = [b for b in components(image, (255, 255, 255))
                      if b[2] >= 200 and b[3] >= 200 and b[4] >= 0.99 * b[2] * b[3]]
            if len(blocks) != 1:
                sys.exit(f"no single blank canvas: {blocks}")
            print(blocks[0][0], blocks[0][1])
        elif what == "swatch":
            colour = tuple(int(v) for v in queries.pop(0).split(","))
            blocks = [b for b in solid(components(image, colour), 8) if b[2] < 40]
            if len(blocks) != 1:
                sys.exit(f"no single swatch of {colour}: {blocks}")
            print(*centre(blocks[0]))
        elif what == "tool":
            number = int(queries.pop(0))
            # The pencil's yellow body is the one yellow area that does not fill its box.
            bodies = [b for b in components(image, (255, 255, 0))
                      if b[2] >= 10 and b[3] >= 10 and b[4] < b[2] * b[3]]
            if len(bodies) != 1:
                sys.exit(f"no single pencil picture: {bodies}")
            x, y = centre(bodies[0])
            print(x, y + (number - 2) * BUTTON_HEIGHT)
        elif what == "grid":
            cell = int(queries.pop(0))
            corner = []
            for name, found in zip(("columns", "rows"), grid_lines(image, cell)):
                gaps = [b - a for a, b in zip(found, found[1:])]
                if len(found) < 30 or any(g != cell for g in gaps):
                    sys.exit(f"{name}: grid lines not one pixel wide and {cell} apart: {found}")
                corner.append(found[0] - cell)  # the first line closes the first cell
            print(*corner)
        elif what == "largest":
            colour = tuple(int(v) for v in queries.pop(0).split(","))
            blocks = components(image, colour, tolerance=48)
            if not blocks:
                sys.exit(f"no area of {colour}")
            print(*centre(max(blocks, key=lambda b: b[4])))
        elif what == "zoom-down":
            scale = float(queries.pop(0))
            # The zoom label is the one box drawn as a black outline (one or two pixels wide)
            # about 28 x 17 pixels at 100 %; the scroll bar stands 2 pixels to its right,
            # reaching 8 pixels lower.
            boxes = [b for b in components(image, (0, 0, 0))
                     if 25 * scale <= b[2] <= 31 * scale and 14 * scale <= b[3] <= 20 * scale
                     and b[4] <= 4 * (b[2] + b[3])]
            if len(boxes) != 1:
                sys.exit(f"no single zoom label: {boxes}")
            left, top = boxes[0][0], boxes[0][1]
            print(round(left + 36 * scale), round(top + 19 * scale))
        else:
            sys.exit(f"unknown query {what}")


main()
