#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares what two PDF files draw, leaving out what differs by nature between two systems: the date, the document
identifier, the embedded fonts and so the glyphs, metrics and placement of the text. Fails unless both have the same
pages with the same boxes, the same paths, colours and line styles on each page (the content streams without their
text, every number within 0.01 units), and the same text drawn in the same order on each page.

    compare_pdf.py A.pdf B.pdf
"""
import re
import subprocess
import sys
import zlib

TOLERANCE = 0.01
# Names of a page's resources (fonts, graphics states, images, patterns) are numbered by the order in which the writer
# made its objects, which the fonts take part in.
RESOURCE_NAME = re.compile(rb"^/([A-Za-z]+)\d+$")
TOKEN = re.compile(rb"\s*(%[^\r\n]*|\((?:\\.|[^\\)])*\)|<<|>>|<[0-9A-Fa-f\s]*>|\[|\]|/[^\s/\[\]()<>{}%]*|"
                   rb"[^\s/\[\]()<>{}%]+)", re.S)


class Pdf:
    """The objects of a PDF file as the cross-reference table of its end finds them (the form a PDF writer without
    object streams writes)."""

    def __init__(self, path):
        with open(path, "rb") as file:
            self.data = file.read()
        self.offsets = {}
        start = int(re.findall(rb"startxref\s+(\d+)", self.data)[-1])
        table = re.match(rb"xref\s+(\d+)\s+(\d+)\s+", self.data[start:])
        first, count = int(table.group(1)), int(table.group(2))
        entries = self.data[start + table.end():start + table.end() + 20 * count]
        for index, (offset, kind) in enumerate(re.findall(rb"(\d{10}) \d{5} ([nf])", entries)):
            if kind == b"n":
                self.offsets[first + index] = int(offset)
        trailer = self.data[self.data.rindex(b"trailer"):]
        self.root = int(re.search(rb"/Root\s+(\d+) 0 R", trailer).group(1))

    def dictionary(self, number):
        """The text of the object up to its stream or its end."""
        start = self.data.index(b"obj", self.offsets[number]) + 3
        ends = [i for i in (self.data.find(b"stream", start), self.data.find(b"endobj", start)) if i >= 0]
        return self.data[start:min(ends)]

    def stream(self, number):
        head = self.dictionary(number)
        length = re.search(rb"/Length\s+(\d+)(\s+0\s+R)?", head)
        size = int(self.dictionary(int(length.group(1))).strip()) if length.group(2) else int(length.group(1))
        start = self.data.index(b"stream", self.offsets[number]) + len(b"stream")
        start += 2 if self.data[start:start + 2] == b"\r\n" else 1
        body = self.data[start:start + size]
        return zlib.decompress(body) if b"/FlateDecode" in head else body

    def pages(self):
        """The page objects in the order of the page tree."""
        def walk(number):
            head = self.dictionary(number)
            kids = re.search(rb"/Kids\s*\[([^\]]*)\]", head)
            if kids is None:
                return [number]
            return [page for kid in re.findall(rb"(\d+) 0 R", kids.group(1)) for page in walk(int(kid))]
        pages = re.search(rb"/Pages\s+(\d+) 0 R", self.dictionary(self.root))
        return walk(int(pages.group(1)))

    def drawing(self, page):
        """The tokens of the page's content streams without its text: the text objects, and each saved graphics state
        (q ... Q) that holds text and paints nothing else, since the matrix that places a text follows the metrics of
        its font. Resource names lose their numbers."""
        contents = re.search(rb"/Contents\s*(\[[^\]]*\]|\d+ 0 R)", self.dictionary(page)).group(1)
        tokens = []
        for number in re.findall(rb"(\d+) 0 R", contents):
            tokens += [match.group(1) for match in TOKEN.finditer(self.stream(int(number)))
                       if not match.group(1).startswith(b"%")]
        return list(without_text(nest(tokens)))

    def text(self, page):
        """The page's strings in the order they are drawn, read through the ToUnicode maps of their fonts: the order
        of drawing does not follow the fonts, where a line breaks or what the page's edge clips would."""
        resources = self.dictionary(page)
        reference = re.search(rb"/Resources\s+(\d+) 0 R", resources)
        if reference:
            resources = self.dictionary(int(reference.group(1)))
        fonts = re.search(rb"/Font\s*<<(.*?)>>", resources, re.S)
        maps = {name: self.unicode_map(int(number))
                for name, number in re.findall(rb"(/[^\s/]+)\s+(\d+) 0 R", fonts.group(1) if fonts else b"")}
        strings, font, in_text = [], {}, False
        contents = re.search(rb"/Contents\s*(\[[^\]]*\]|\d+ 0 R)", self.dictionary(page)).group(1)
        for number in re.findall(rb"(\d+) 0 R", contents):
            name = None
            for match in TOKEN.finditer(self.stream(int(number))):
                token = match.group(1)
                if token == b"BT":
                    in_text = True
                elif token == b"ET":
                    in_text = False
                elif token.startswith(b"/"):
                    name = token
                elif in_text and token == b"Tf":
                    font = maps[name]
                elif in_text and token.startswith(b"<") and not token.startswith(b"<<"):
                    codes = bytes.fromhex(token[1:-1].decode())
                    strings.append("".join(font[codes[i:i + 2]] for i in range(0, len(codes), 2)))
        # A font may map its blank to a tab or another space character.
        return re.sub(r"\s+", " ", "".join(strings))

    def unicode_map(self, font):
        """The characters of a two-byte font's codes, from its ToUnicode map."""
        reference = re.search(rb"/ToUnicode\s+(\d+) 0 R", self.dictionary(font))
        if reference is None:
            return {}
        cmap, characters = self.stream(int(reference.group(1))), {}
        def code(number):
            return number.to_bytes(2, "big")
        for block in re.findall(rb"beginbfchar(.*?)endbfchar", cmap, re.S):
            for source, target in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
                characters[bytes.fromhex(source.decode())] = bytes.fromhex(target.decode()).decode("utf-16-be")
        for block in re.findall(rb"beginbfrange(.*?)endbfrange", cmap, re.S):
            for low, high, targets in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(\[[^\]]*\]|<[^>]*>)",
                                                 block):
                low, high = int(low, 16), int(high, 16)
                if targets.startswith(b"["):
                    for offset, target in enumerate(re.findall(rb"<([0-9A-Fa-f]+)>", targets)):
                        characters[code(low + offset)] = bytes.fromhex(target.decode()).decode("utf-16-be")
                else:
                    first = int(targets[1:-1], 16)
                    for offset in range(high - low + 1):
                        characters[code(low + offset)] = chr(first + offset)
        return characters


PAINTING = {b"S", b"s", b"f", b"F", b"f*", b"B", b"B*", b"b", b"b*", b"n", b"sh", b"Do", b"BI"}


def nest(tokens):
    """The tokens as a tree of saved graphics states: a list for each q ... Q, a text object as one tuple."""
    stack, text = [[]], None
    for token in tokens:
        if text is not None:
            text.append(token)
            if token == b"ET":
                stack[-1].append(tuple(text))
                text = None
        elif token == b"BT":
            text = [token]
        elif token == b"q":
            stack.append([])
        elif token == b"Q" and len(stack) > 1:
            group = stack.pop()
            stack[-1].append(group)
        else:
            stack[-1].append(token)
    while len(stack) > 1:
        group = stack.pop()
        stack[-1].append(group)
    return stack[0]


def holds(items, test):
    return any(holds(item, test) if isinstance(item, list) else test(item) for item in items)


def without_text(items):
    for item in items:
        if isinstance(item, tuple):
            continue
        if isinstance(item, list):
            if holds(item, lambda x: isinstance(x, tuple)) and not holds(item, lambda x: x in PAINTING):
                continue
            yield b"q"
            yield from without_text(item)
            yield b"Q"
        else:
            name = RESOURCE_NAME.match(item)
            yield b"/" + name.group(1) + b"#" if name else item


def number(token):
    try:
        return float(token)
    except ValueError:
        return None


def same_drawing(a, b):
    """None when the two token lists are the same within the tolerance, else where they first differ."""
    for index, (x, y) in enumerate(zip(a, b)):
        u, v = number(x), number(y)
        if (u is None or v is None or abs(u - v) > TOLERANCE) and x != y:
            return f"token {index}: {x.decode(errors='replace')} against {y.decode(errors='replace')}"
    if len(a) != len(b):
        return f"{len(a)} tokens against {len(b)}"
    return None


def boxes(path, count):
    """The boxes of every page as pdfinfo reads them (an independent reader)."""
    text = subprocess.run(["pdfinfo", "-box", "-f", "1", "-l", str(count), path], check=True, capture_output=True,
                          text=True).stdout
    return [line for line in text.splitlines() if re.match(r"Page\s+\d+\s+(size|rot|\w+Box):", line)]


def main(first, second):
    a, b = Pdf(first), Pdf(second)
    pages_a, pages_b = a.pages(), b.pages()
    problems = []
    if len(pages_a) != len(pages_b):
        problems.append(f"{len(pages_a)} pages against {len(pages_b)}")
    else:
        if boxes(first, len(pages_a)) != boxes(second, len(pages_b)):
            problems.append("the page boxes differ:\n" + "\n".join(
                f"  {x}  |  {y}" for x, y in zip(boxes(first, len(pages_a)), boxes(second, len(pages_b))) if x != y))
        for index, (page_a, page_b) in enumerate(zip(pages_a, pages_b), start=1):
            drawn_a, drawn_b = a.drawing(page_a), b.drawing(page_b)
            if not drawn_a:
                problems.append(f"page {index} draws nothing")
            difference = same_drawing(drawn_a, drawn_b)
            if difference:
                problems.append(f"page {index} draws differently, {difference}")
            text_a, text_b = a.text(page_a), b.text(page_b)
            if text_a != text_b:
                start = next((i for i, (x, y) in enumerate(zip(text_a, text_b)) if x != y), min(len(text_a), len(text_b)))
                problems.append(f"page {index} has other text from letter {start}: {text_a[start:start + 40]!r} "
                                f"against {text_b[start:start + 40]!r}")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{len(pages_a)} pages, the same boxes, drawings and text")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
