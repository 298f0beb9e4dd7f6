"""Reads the PNG files that orvane-host writes: 8-bit RGB or RGBA, not interlaced."""

import struct
import zlib


def paeth(left, up, corner):
    return min((left, up, corner), key=lambda value: abs(left + up - corner - value))


PREDICTORS = [lambda l, u, c: 0, lambda l, u, c: l, lambda l, u, c: u, lambda l, u, c: (l + u) // 2, paeth]


class Screenshot:
    """screenshot[x, y] is (red, green, blue), and alpha after them in a picture that has it."""

    def __init__(self, path):
        data, chunks, at = path.read_bytes(), {}, 8
        while at < len(data):
            size, name = struct.unpack_from(">I4s", data, at)
            chunks[name] = chunks.get(name, b"") + data[at + 8 : at + 8 + size]
            at += size + 12
        self.width, self.height, _, color_type = struct.unpack_from(">IIBB", chunks[b"IHDR"])
        self.channels = 4 if color_type == 6 else 3
        n = self.channels
        stream, stride = zlib.decompress(chunks[b"IDAT"]), 1 + n * self.width

        # Each row starts with a black pixel, which the predictors read as the left neighbour of the first.
        self.rows, above = [], bytes(stride + n - 1)
        for start in range(0, len(stream), stride):
            predict, row = PREDICTORS[stream[start]], bytearray(n) + stream[start + 1 : start + stride]
            for i in range(n, len(row)):
                row[i] = (row[i] + predict(row[i - n], above[i], above[i - n])) & 255
            self.rows.append(above := row)

    def __getitem__(self, point):
        x, y = point
        n = self.channels
        return tuple(self.rows[y][n * x + n : n * x + 2 * n])
