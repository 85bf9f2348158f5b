"""Finding the drawing's grid on a screenshot and mapping cells to screen pixels.

The view paints a one-pixel black frame around the cells: its left and top
lines are document pixel 0, and cell (c, r) starts at (c*w + 1, r*h + 1). The
frame is W*w + 2 pixels wide and H*h + 2 high, so finding the frame gives both
the origin and the cell size without knowing the font."""

from .checks import ScenarioFailure

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
MIN_RUN = 40


class GridGeometry:
    def __init__(self, left, top, w, h, columns, rows):
        self.left, self.top, self.w, self.h = left, top, w, h
        self.columns, self.rows = columns, rows

    def __repr__(self):
        return "grid at (%d, %d), cells %d x %d, %d x %d cells" % (
            self.left, self.top, self.w, self.h, self.columns, self.rows)

    def cell_origin(self, c, r):
        return self.left + c * self.w + 1, self.top + r * self.h + 1

    def centre(self, c, r):
        x, y = self.cell_origin(c, r)
        return x + self.w // 2, y + self.h // 2

    def dot(self, c, r):
        return self.left + c * self.w + self.w // 2 + 1, self.top + r * self.h + self.h // 2 + 1

    def cell_pixels(self, shot, c, r):
        x0, y0 = self.cell_origin(c, r)
        return [shot.pixel(x, y) for y in range(y0, y0 + self.h) for x in range(x0, x0 + self.w)]

    def cell_is_blank(self, shot, c, r):
        """No ink in the cell: only white, the blue grid dot and the red mark."""
        return all(p in (WHITE, BLUE, RED) for p in self.cell_pixels(shot, c, r))


def _run_length(shot, x, y, dx, dy, colour, limit):
    n = 0
    while n < limit and 0 <= x < shot.width and 0 <= y < shot.height and shot.pixel(x, y) == colour:
        n += 1
        x += dx
        y += dy
    return n


def locate_grid(shot, window_rect, columns, rows):
    wx, wy, ww, wh = window_rect
    x0, x1 = max(0, wx), min(shot.width, wx + ww)
    needle = b"\x00" * (3 * MIN_RUN)
    for y in range(max(0, wy), min(shot.height, wy + wh)):
        row = shot.row(y, x0, x1)
        start = row.find(needle)
        while start != -1 and start % 3:
            start = row.find(needle, start + 1)
        if start == -1:
            continue
        left = x0 + start // 3
        if _run_length(shot, left, y, 0, 1, BLACK, MIN_RUN) < MIN_RUN:
            continue
        if shot.pixel(left + 1, y + 1) == BLACK:
            continue
        width = _run_length(shot, left, y, 1, 0, BLACK, shot.width)
        height = _run_length(shot, left, y, 0, 1, BLACK, shot.height)
        if (width - 2) % columns or (height - 2) % rows:
            raise ScenarioFailure(
                "a grid frame of %d x %d cells: width - 2 a multiple of %d, height - 2 of %d"
                % (columns, rows, columns, rows),
                "a black frame at (%d, %d) of %d x %d pixels" % (left, y, width, height))
        w, h = (width - 2) // columns, (height - 2) // rows
        if not (4 <= w <= 40 and w < h <= 4 * w):
            raise ScenarioFailure("cells of a fixed-pitch font, taller than wide, for a %d x %d grid"
                                  % (columns, rows),
                                  "a frame of %d x %d pixels, giving cells of %d x %d" % (width, height, w, h))
        # The right and bottom lines close the frame.
        if (_run_length(shot, left + width - 1, y, 0, 1, BLACK, height) != height
                or _run_length(shot, left, y + height - 1, 1, 0, BLACK, width) != width):
            raise ScenarioFailure("a closed one-pixel frame around the cells",
                                  "an open frame at (%d, %d), %d x %d" % (left, y, width, height))
        return GridGeometry(left, y, w, h, columns, rows)
    raise ScenarioFailure("the grid's black frame inside the main window %r" % (window_rect,),
                          "no black line of %d pixels" % MIN_RUN)
