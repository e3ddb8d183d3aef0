"""Reading, writing and shrinking 8-bit PNG pictures with the standard library only (the web
build's icons, the browser test's screenshots and reference pictures)."""
import struct
import zlib


class Picture:
    def __init__(self, width, height, channels, pixels):
        self.width, self.height, self.channels = width, height, channels
        self.pixels = pixels  # bytearray, rows top to bottom, `channels` bytes a pixel

    def rgb(self):
        """The same picture with three channels (alpha dropped, grey spread)."""
        if self.channels == 3:
            return self
        out = bytearray(self.width * self.height * 3)
        c = self.channels
        src = self.pixels
        for i in range(self.width * self.height):
            if c >= 3:
                out[i * 3:i * 3 + 3] = src[i * c:i * c + 3]
            else:
                out[i * 3:i * 3 + 3] = bytes([src[i * c]]) * 3
        return Picture(self.width, self.height, 3, out)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, palette, trns = 8, bytearray(), None, None
    width = height = depth = ctype = interlace = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace:
        raise ValueError(f"{path}: only 8-bit, non-interlaced pictures are read")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    out = bytearray(stride * height)
    prev = bytearray(stride)
    i = 0
    for y in range(height):
        ftype = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        if ftype == 1:
            for x in range(channels, stride):
                line[x] = (line[x] + line[x - channels]) & 255
        elif ftype == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif ftype == 3:
            for x in range(stride):
                left = line[x - channels] if x >= channels else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif ftype == 4:
            for x in range(stride):
                left = line[x - channels] if x >= channels else 0
                upleft = prev[x - channels] if x >= channels else 0
                line[x] = (line[x] + _paeth(left, prev[x], upleft)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if ctype == 3:
        rgba = bytearray(width * height * 4)
        for p, index in enumerate(out):
            rgba[p * 4:p * 4 + 3] = palette[index * 3:index * 3 + 3]
            rgba[p * 4 + 3] = trns[index] if trns and index < len(trns) else 255
        return Picture(width, height, 4, rgba)
    return Picture(width, height, channels, out)


def write(path, pic):
    ctype = {1: 0, 2: 4, 3: 2, 4: 6}[pic.channels]
    stride = pic.width * pic.channels
    raw = bytearray()
    for y in range(pic.height):
        raw.append(0)
        raw += pic.pixels[y * stride:(y + 1) * stride]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", pic.width, pic.height, 8, ctype, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def shrink(pic, width, height):
    """Each target pixel the average of the source pixels under it."""
    c = pic.channels
    out = bytearray(width * height * c)
    src = pic.pixels
    for ty in range(height):
        y0 = ty * pic.height // height
        y1 = max(y0 + 1, (ty + 1) * pic.height // height)
        for tx in range(width):
            x0 = tx * pic.width // width
            x1 = max(x0 + 1, (tx + 1) * pic.width // width)
            n = (y1 - y0) * (x1 - x0)
            for ch in range(c):
                total = 0
                for y in range(y0, y1):
                    row = y * pic.width
                    total += sum(src[(row + x) * c + ch] for x in range(x0, x1))
                out[(ty * width + tx) * c + ch] = (total + n // 2) // n
    return Picture(width, height, c, out)
