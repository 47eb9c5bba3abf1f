#!/usr/bin/python3
"""The HTML and SVG files the program writes, read back by real parsers.

Each HTML file must parse without a single error in html5lib's strict mode,
and each SVG file in xml.etree; the text the parsers find must be the plain
text's lines exactly (with the header, which names the picture). Pictures
with names that are markup (<b>x</b>.bmp, a&b"c'.bmp, ]]>.bmp) show that
names are escaped, in colour and without.

    markup_parses.py GLYPHORA PICTURE
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import html5lib

SVG = "{http://www.w3.org/2000/svg}"
NAMES = ["<b>x</b>.bmp", "a&b\"c'.bmp", "]]>.bmp", "plain.bmp"]


def run(program, args, folder):
    done = subprocess.run([program] + args, cwd=folder, capture_output=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}: {done.stderr.decode()}")
    return done.stdout


def plain_lines(program, name, extra, folder):
    text = run(program, extra + ["--", name], folder).decode("utf-8")
    assert text.endswith("\r\n"), "the plain text ends with CR LF"
    return text[: -len("\r\n")].split("\r\n")


def check_html(program, name, extra, folder, expected):
    page = run(program, extra + ["-f", "html", "--", name], folder)
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    tree = parser.parse(page)  # strict: the first parse error raises
    title = tree.find("head/title").text
    assert title == expected[0], f"title {title!r}, not {expected[0]!r}"
    pre = tree.find("body/pre")
    shown = "".join(pre.itertext()).split("\n")
    assert shown == expected, f"the <pre> shows {shown[:2]}..., not {expected[:2]}..."
    spans = pre.findall(".//span")
    return len(spans)


def check_svg(program, name, extra, folder, expected):
    picture = run(program, extra + ["-f", "svg", "--", name], folder)
    root = ElementTree.fromstring(picture)
    assert root.tag == SVG + "svg", root.tag
    title = root.find(SVG + "title").text
    assert title == expected[0], f"title {title!r}, not {expected[0]!r}"
    texts = root.findall(SVG + "text")
    shown = ["".join(text.itertext()) for text in texts]
    assert shown == expected, f"the <text>s show {shown[:2]}..., not {expected[:2]}..."
    for text in texts:
        assert text.get("{http://www.w3.org/XML/1998/namespace}space") == "preserve"
    return len(root.findall(f".//{SVG}tspan"))


def main():
    program, picture = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name in NAMES:
            path = os.path.join(folder, name)  # "<b>x</b>.bmp" is b>.bmp in the folder "<b>x<"
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(picture, path)
            expected = plain_lines(program, name, ["-w", "24"], folder)
            assert name in expected[0], f"the header {expected[0]!r} names {name!r}"
            for colour, extra in (("black", ["-w", "24"]), ("colour", ["-w", "24", "--color=full"])):
                for check in (check_html, check_svg):
                    try:
                        runs = check(program, name, extra, folder, expected)
                        if (runs > 0) != (colour == "colour"):
                            raise AssertionError(f"{runs} coloured runs in {colour}")
                    except Exception as error:  # every failure is reported, not only the first
                        failures.append(f"{check.__name__} {name!r} in {colour}: {type(error).__name__}: {error}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(f"PASS: HTML (html5lib strict) and SVG (xml.etree) of {len(NAMES)} names, in colour and without")


if __name__ == "__main__":
    main()
