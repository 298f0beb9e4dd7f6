"""Reads the PNG files that orvane-host writes: 8-bit RGB, not interlaced."""

import struct
import zlib


def paeth(left, up, corner):
    return min((left, up, corner), key=lambda value: abs(left + up - corner - value))


PREDICTORS = [lambda l, u, c: 0, lambda l, u, c: l, lambda l, u, c: u, lambda l, u, c: (l + u) // 2, paeth]


class Screenshot:
    """screenshot[x, y] is (red, green, blue)."""

    def __init__(self, path):
        data, chunks, at = path.read_bytes(), {}, 8
        while at < len(data):
            size, name = struct.unpack_from(">I4s", data, at)
            chunks[name] = chunks.get(name, b"") + data[at + 8 : at + 8 + size]
            at += size + 12
        self.width, self.height = struct.unpack_from(">II", chunks[b"IHDR"])
        stream, stride = zlib.decompress(chunks[b"IDAT"]), 1 + 3 * self.width

        # Each row starts with a black pixel, which the predictors read as the left neighbour of the first.
        self.rows, above = [], bytes(stride + 2)
        for start in range(0, len(stream), stride):
            predict, row = PREDICTORS[stream[start]], bytearray(3) + stream[start + 1 : start + stride]
            for i in range(3, len(row)):
                row[i] = (row[i] + predict(row[i - 3], above[i], above[i - 3])) & 255
            self.rows.append(above := row)

    def __getitem__(self, point):
        x, y = point
        return tuple(self.rows[y][3 * x + 3 : 3 * x + 6])
