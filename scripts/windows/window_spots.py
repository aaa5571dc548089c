#!/usr/bin/env python3
"""Finds where to click in a captured window of the desktop application.

    window_spots.py toolbar INDEX IMAGE.ppm     -> "X Y" of the toolbar's INDEX-th button
    window_spots.py dialog-button INDEX IMAGE.ppm MAIN.ppm
                                                -> "X Y" of the INDEX-th button of the lowest
                                                   row of buttons of a dialog, whose buttons
                                                   have the face colour of MAIN's toolbar

IMAGE is a binary PPM (P6) of the window alone (`import -window ID ppm:FILE`); X and Y are in
the window's coordinates. The toolbar stacks "About", "Update", "Stats" and "Config" down the
window's right edge, each a face of one colour inside a border; a dialog's buttons stand in one
row at its bottom with the same face colour. Exits 1 when nothing is found.
"""
import sys

# A button's face is at least this many pixels across and down.
MIN_FACE_RUN = 8
# The column, from the right edge, that crosses the toolbar's buttons just inside their right
# borders, clear of their texts whatever the font.
TOOLBAR_PROBE_FROM_RIGHT = 2
# Where a toolbar button is clicked, from the window's right edge.
TOOLBAR_CLICK_FROM_RIGHT = 10
# The most that borders between two stacked buttons take.
TOOLBAR_GAP = 3
# How far up from a dialog's bottom edge its row of buttons is looked for.
BUTTON_ROW_SEARCH_HEIGHT = 80


def read_ppm(path):
    with open(path, "rb") as stream:
        data = stream.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit("not an 8-bit binary PPM: " + path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]

    def pixel(x, y):
        offset = 3 * (y * width + x)
        return pixels[offset:offset + 3]

    return width, height, pixel


def runs_of(colour, count, pixel_at):
    runs = []
    at = 0
    while at < count:
        end = at
        while end < count and pixel_at(end) == colour:
            end += 1
        if end - at >= MIN_FACE_RUN:
            runs.append((at, end))
        at = max(end, at + 1)
    return runs


def toolbar_button(index, width, height, pixel):
    x = width - TOOLBAR_PROBE_FROM_RIGHT
    # Just inside About's top border.
    face = pixel(x, 1)
    runs = runs_of(face, height, lambda y: pixel(x, y))
    if not runs or runs[0][0] > 2:
        return None
    # The four buttons follow each other with only borders between.
    stacked = [runs[0]]
    for run in runs[1:]:
        if run[0] - stacked[-1][1] > TOOLBAR_GAP:
            break
        stacked.append(run)
    if len(stacked) != 4 or index >= len(stacked):
        return None
    begin, end = stacked[index]
    return width - TOOLBAR_CLICK_FROM_RIGHT, (begin + end) // 2


def dialog_button(index, width, height, pixel, face):
    for y in range(height - 1, max(0, height - BUTTON_ROW_SEARCH_HEIGHT) - 1, -1):
        runs = runs_of(face, width, lambda x: pixel(x, y))
        if not runs:
            continue
        if index >= len(runs):
            return None
        begin, end = runs[index]
        # Up the face's left edge, where no text is, to the button's top border.
        x = begin + 1
        top = y
        while top > 0 and pixel(x, top - 1) == face:
            top -= 1
        return (begin + end) // 2, (top + y) // 2
    return None


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    kind, index, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    width, height, pixel = read_ppm(path)
    if kind == "toolbar":
        spot = toolbar_button(index, width, height, pixel)
    elif kind == "dialog-button":
        # The face colour of the buttons, as the toolbar's: given as a second image.
        if len(sys.argv) < 5:
            raise SystemExit("dialog-button needs the main window's image too, for the face colour")
        main_width, _, main_pixel = read_ppm(sys.argv[4])
        face = main_pixel(main_width - TOOLBAR_PROBE_FROM_RIGHT, 1)
        spot = dialog_button(index, width, height, pixel, face)
    else:
        raise SystemExit(__doc__)
    if spot is None:
        sys.exit(1)
    print(*spot)


if __name__ == "__main__":
    main()
