#!/usr/bin/env python3
"""Writes the toolbar pictures data/icons/*.svg and data/icons/icons.qrc.

Each toolbar picture is a 16 x 16 drawing made of a few shapes and letters;
the program's own icons (main window and desktop entry, document windows)
are 48 x 48. Run it from the source tree after changing a picture; its
output is committed."""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")

INK = "#333"
PAPER = "#fff"
BLUE = "#2f6fb5"
GREEN = "#2e8b3c"
RED = "#c0392b"
YELLOW = "#e8b923"
GREY = "#8a8a8a"
PURPLE = "#7a3fa0"
TEAL = "#1f8a8a"


def text(s, x=8, y=12.5, size=11, fill=INK, weight="bold", style="normal", anchor="middle"):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" font-weight="{weight}" '
            f'font-style="{style}" text-anchor="{anchor}" fill="{fill}">{s}</text>')


def page(x=0, y=0, fill=PAPER):
    return (f'<g transform="translate({x} {y})"><path d="M3 1.5h6.5l3.5 3.5v9.5h-10z" fill="{fill}" stroke="{INK}"/>'
            f'<path d="M9.5 1.5v3.5h3.5" fill="none" stroke="{INK}"/></g>')


def lines(x, y, w, n, gap=2.5, colour=GREY, widths=None):
    out = []
    for i in range(n):
        lw = widths[i] if widths else w
        out.append(f'<path d="M{x} {y + i * gap}h{lw}" stroke="{colour}" stroke-width="1.2"/>')
    return "".join(out)


def rect(x, y, w, h, fill=PAPER, stroke=INK, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" stroke="{stroke}"/>'


def window(x, y, w, h, bar=BLUE):
    return rect(x, y, w, h) + f'<rect x="{x}" y="{y}" width="{w}" height="2.5" fill="{bar}"/>'


def arrow(d, colour=BLUE, head=""):
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="1.6"/>' + (
        f'<path d="{head}" fill="{colour}"/>' if head else "")


def tags(fill=PURPLE, size=9, y=11):
    return text("<>", 8, y, size, fill)


def check(x=9, y=10, colour=GREEN):
    return f'<path d="M{x} {y + 2}l2 2l4-5" fill="none" stroke="{colour}" stroke-width="1.8"/>'


def cross(x=10, y=10, colour=RED, s=4.5):
    return (f'<path d="M{x} {y}l{s} {s}M{x + s} {y}l-{s} {s}" stroke="{colour}" stroke-width="1.8"/>')


def flag(colour=RED):
    return (f'<path d="M3.5 1.5v13" stroke="{INK}" stroke-width="1.2"/>'
            f'<path d="M4 2h8l-2 3l2 3h-8z" fill="{colour}" stroke="{INK}" stroke-width="0.6"/>')


def disk(x=0, y=0, colour=BLUE):
    return (f'<g transform="translate({x} {y})"><path d="M1.5 1.5h10l3 3v10h-13z" fill="{colour}" stroke="{INK}"/>'
            f'<rect x="4" y="1.5" width="6" height="4" fill="{PAPER}"/><rect x="3.5" y="9" width="9" height="5.5" '
            f'fill="{PAPER}" stroke="{INK}" stroke-width="0.6"/></g>')


def grid(colour=BLUE):
    return (rect(1.5, 2.5, 13, 11) + f'<rect x="1.5" y="2.5" width="13" height="3" fill="{colour}"/>'
            f'<path d="M1.5 9.5h13M6 2.5v11M10.5 2.5v11" stroke="{INK}" stroke-width="0.8"/>')


def badge(letter, colour):
    return (f'<circle cx="12" cy="12" r="3.6" fill="{colour}" stroke="{PAPER}" stroke-width="0.8"/>'
            + text(letter, 12, 14.3, 6, PAPER))


ICONS = {
    # files
    "mnunew": page() + '<path d="M12 9.5l0.9 1.8l2 0.3l-1.5 1.4l0.4 2l-1.8-1l-1.8 1l0.4-2l-1.5-1.4l2-0.3z" fill="#f5c518" stroke="#a07800" stroke-width="0.5"/>',
    "mnuBlank": page(),
    "mnuopen": '<path d="M1.5 4.5v9h11l2-6h-10l-2 5" fill="#f3d27a" stroke="' + INK + '"/><path d="M1.5 13.5v-10h4l1 1.5h5v2.5" fill="none" stroke="' + INK + '"/>',
    "mnusave": disk(),
    "mnusaveall": disk(-1, -1, GREY) + disk(1, 1),
    "mnuPrintNow": rect(4.5, 1.5, 7, 5) + rect(1.5, 6.5, 13, 6, "#ccc") + rect(4.5, 10.5, 7, 4) + lines(6, 12.2, 4, 1, colour=INK),
    # editing
    "mnucut": '<circle cx="4.5" cy="12" r="2.3" fill="none" stroke="' + INK + '" stroke-width="1.3"/><circle cx="11.5" cy="12" r="2.3" fill="none" stroke="' + INK + '" stroke-width="1.3"/><path d="M6 10.5l6-9M10 10.5l-6-9" stroke="' + GREY + '" stroke-width="1.4"/>',
    "mnucopy": page(-1.5, -1) + page(2, 1.5),
    "munpaste": rect(2.5, 2.5, 10, 12, "#c8a46e", rx=1) + rect(5, 1.5, 5, 2.5, GREY) + page(3, 3),
    "mnudelete": cross(3, 3, RED, 10),
    "mnuUndo": arrow("M13 13a5 5 0 0 0-5-8h-4", BLUE, "M1.5 5l4-3.5v7z"),
    "mnuRedo": arrow("M3 13a5 5 0 0 1 5-8h4", BLUE, "M14.5 5l-4-3.5v7z"),
    "mnuRepeatLastTag": tags(size=8, y=10) + arrow("M3 13.5h9", GREEN, "M15 13.5l-3.5-2.5v5z"),
    # windows
    "mnuHorizontal": window(1.5, 1.5, 13, 6) + window(1.5, 8.5, 13, 6),
    "mnuTileVertical": window(1.5, 1.5, 6, 13) + window(8.5, 1.5, 6, 13),
    "mnucascade": window(1.5, 1.5, 9, 7, GREY) + window(5.5, 6.5, 9, 8),
    "mnuMaximise": window(1.5, 1.5, 13, 13),
    "mnuFloatingToolBox": rect(1.5, 5.5, 13, 9, "#d9534f") + '<path d="M5.5 5.5v-2.5h5v2.5" fill="none" stroke="' + INK + '" stroke-width="1.3"/><path d="M1.5 9.5h13" stroke="' + INK + '"/>' + rect(7, 8.5, 2, 2, YELLOW),
    # help
    "mnuTips": '<circle cx="8" cy="6.5" r="5" fill="#ffe066" stroke="' + INK + '"/>' + rect(5.5, 11.5, 5, 3, GREY) + '<path d="M6.5 8.5l1.5-2l1.5 2" fill="none" stroke="#a07800"/>',
    "mnuHTMLReferenceLibrary": '<path d="M2 2.5h5.5l0.5 1l0.5-1h5.5v11h-5.5l-0.5 1l-0.5-1h-5.5z" fill="' + PAPER + '" stroke="' + INK + '"/><path d="M8 3.5v10" stroke="' + INK + '"/>' + lines(3.5, 6, 3, 3) + lines(9.5, 6, 3, 3),
    "mnuContents": '<circle cx="8" cy="8" r="6.5" fill="' + BLUE + '" stroke="' + INK + '"/>' + text("?", 8, 12, 10, PAPER),
    # markup
    "btnBold": text("B", 8, 13, 13),
    "btnItalics": text("I", 8, 13, 13, INK, "bold", "italic"),
    "mnuCenter": lines(2, 3, 12, 5, 2.5, INK, [12, 8, 12, 8, 12]).replace('M2 5.5h8', 'M4 5.5h8').replace('M2 10.5h8', 'M4 10.5h8'),
    "mnuParagraph": text("\u00b6", 8, 13, 13),
    "mnuLineBreak": arrow("M13 2.5v6h-9", BLUE, "M1.5 8.5l4-3v6z"),
    "mnuNBSP": text("nb", 8, 10, 8) + '<path d="M3 12v2h10v-2" fill="none" stroke="' + INK + '" stroke-width="1.2"/>',
    "mnuHorizontalRule": lines(2, 3.5, 12, 1) + '<rect x="1.5" y="7" width="13" height="2.5" fill="' + INK + '"/>' + lines(2, 13, 12, 1),
    "mnuComment": '<path d="M1.5 2.5h13v8h-7l-3 3v-3h-3z" fill="#f2f2c4" stroke="' + INK + '"/>' + text("!", 8, 9.5, 7),
    # tools
    "drpfullSideBar": window(1.5, 1.5, 13, 13) + '<rect x="2" y="4" width="4" height="10" fill="#cfe0f3"/><path d="M6 4v10.5" stroke="' + INK + '"/>',
    "mnuSpelling": text("abc", 7, 8, 7) + check(6, 9),
    "mnuSortAscending": text("A", 4.5, 7, 7) + text("Z", 4.5, 15, 7) + arrow("M12 2v10", GREEN, "M12 15l-3-4h6z"),
    "mnuSortDescending": text("Z", 4.5, 7, 7) + text("A", 4.5, 15, 7) + arrow("M12 2v10", RED, "M12 15l-3-4h6z"),
    "mnuColourCode": '<path d="M8 1.5a6.5 6.5 0 1 0 0 13c1.5 0 1.5-1.5 0.8-2.5c-0.7-1 0-2 1.2-2h2a2.5 2.5 0 0 0 2.5-2.5c0-3.5-3-6-6.5-6z" fill="#f1dcb4" stroke="' + INK + '"/><circle cx="5" cy="6" r="1.3" fill="' + RED + '"/><circle cx="8.5" cy="4.5" r="1.3" fill="' + GREEN + '"/><circle cx="11.5" cy="6.5" r="1.3" fill="' + BLUE + '"/><circle cx="4.5" cy="9.8" r="1.3" fill="' + YELLOW + '"/>',
    "wizFontBuilder": text("A", 5.5, 13, 12, INK, "bold", "normal") + text("a", 12, 13, 8, BLUE),
    "mnuedittag": tags(size=8, y=8) + '<path d="M4 14.5l1-3l7-7l2 2l-7 7z" fill="' + YELLOW + '" stroke="' + INK + '" stroke-width="0.8"/>',
    "mnuMatchTag": text("<", 3.5, 11, 9, PURPLE) + text(">", 12.5, 11, 9, PURPLE) + '<path d="M5 14h6" stroke="' + GREEN + '" stroke-width="1.6"/><path d="M5 12.5v3M11 12.5v3" stroke="' + GREEN + '" stroke-width="1.2"/>',
    "mnuCheckTag": tags(size=8, y=8) + check(5, 9),
    "menuBrowsers": '<circle cx="8" cy="8" r="6.5" fill="#bfe3f7" stroke="' + INK + '"/><ellipse cx="8" cy="8" rx="2.8" ry="6.5" fill="none" stroke="' + BLUE + '" stroke-width="0.9"/><path d="M1.5 8h13M3 4.5h10M3 11.5h10" stroke="' + BLUE + '" stroke-width="0.9"/>',
    # builders
    "wizURL": text("www", 8, 10, 6.5, BLUE) + '<path d="M2 12.5h12" stroke="' + BLUE + '" stroke-width="1.2"/>',
    "wizLinkBuilder": '<rect x="1.5" y="5.5" width="7" height="5" rx="2.5" fill="none" stroke="' + BLUE + '" stroke-width="1.6"/><rect x="7.5" y="5.5" width="7" height="5" rx="2.5" fill="none" stroke="' + BLUE + '" stroke-width="1.6"/>',
    "wizListBuilder": "".join(f'<circle cx="3" cy="{y}" r="1.3" fill="{BLUE}"/><path d="M6 {y}h8" stroke="{INK}" stroke-width="1.3"/>' for y in (3.5, 8, 12.5)),
    "wizImageBuilder": rect(1.5, 2.5, 13, 11, "#d6ecff") + '<path d="M2 13l4-5l3 3l2-2l3.5 4z" fill="' + GREEN + '"/><circle cx="11" cy="6" r="1.6" fill="' + YELLOW + '"/>',
    "wizDocumentBuilder": page() + text("T", 8, 12.5, 8, BLUE),
    "wizTableBuilder": grid(),
    "wizFormBuilder": rect(1.5, 2.5, 13, 4) + '<path d="M3 4.5h2" stroke="' + INK + '"/>' + rect(6.5, 9.5, 8, 4, "#ddd", rx=1) + rect(1.5, 10, 3.5, 3.5),
    "wizMarqueeBuilder": rect(1.5, 4.5, 13, 7, "#fff4d6") + arrow("M13 8h-8", RED, "M2.5 8l3.5-2.5v5z"),
    "wizSoundBuilder": '<path d="M2 6h3l4-3.5v11l-4-3.5h-3z" fill="' + GREY + '" stroke="' + INK + '"/><path d="M11 5.5a3.5 3.5 0 0 1 0 5M12.5 3.5a6 6 0 0 1 0 9" fill="none" stroke="' + BLUE + '" stroke-width="1.2"/>',
    "wizFrameBuilder": rect(1.5, 1.5, 13, 13) + '<path d="M6 1.5v13M6 7.5h8.5" stroke="' + BLUE + '" stroke-width="1.4"/>',
    "wizHomePageBuilder": '<path d="M1.5 8l6.5-6l6.5 6" fill="none" stroke="' + RED + '" stroke-width="1.6"/><path d="M3.5 7v7.5h9v-7.5" fill="' + PAPER + '" stroke="' + INK + '"/>' + rect(6.5, 10, 3, 4.5, "#c8a46e"),
    "wizHorizontalRuleBuilder": page() + '<rect x="4" y="8" width="8" height="2" fill="' + BLUE + '"/>',
    # markers
    "mnuMarkLine": flag(),
    "mnuNextMarker": flag() + arrow("M12.5 9v3.5", GREEN, "M12.5 15.5l-2.5-3h5z"),
    "mnuPreviousMarker": flag() + arrow("M12.5 15v-3.5", GREEN, "M12.5 8.5l-2.5 3h5z"),
    "mnuClearMarkers": flag(GREY) + cross(9.5, 9.5, RED, 5),
    # development
    "devASP": text("<%", 8, 11.5, 9, TEAL),
    "devIndent": lines(7, 3, 7, 4, 3, INK) + arrow("M1.5 7.5h3", BLUE, "M6.5 7.5l-2.5-2.5v5z"),
    "devOutdent": lines(7, 3, 7, 4, 3, INK) + arrow("M6.5 7.5h-3", BLUE, "M1.5 7.5l2.5-2.5v5z"),
    "devASPComment": text("<%", 6, 9, 7, TEAL) + text("'", 12.5, 14, 11, GREEN),
    "devASPUnComment": text("<%", 6, 9, 7, TEAL) + text("'", 12, 14, 11, GREY) + cross(9.5, 10, RED, 4),
    "toolTable": grid(GREEN),
}


# The program's own icons, drawn on a 48 x 48 grid, in fixed colours: they
# stand on title bars and desktops of any colour.
def big_page(x, y, w, h, fold=10):
    return (f'<path d="M{x} {y}h{w - fold}l{fold} {fold}v{h - fold}h-{w}z" fill="{PAPER}" stroke="#2b2b2b" stroke-width="2"/>'
            f'<path d="M{x + w - fold} {y}v{fold}h{fold}" fill="#dde6f0" stroke="#2b2b2b" stroke-width="2"/>')


PROGRAM_ICONS = {
    "tarnwick": '<rect x="2" y="2" width="44" height="44" rx="9" fill="' + BLUE + '"/>'
                + big_page(11, 7, 26, 34)
                + '<text x="24" y="32" font-family="sans-serif" font-size="15" font-weight="bold" text-anchor="middle" fill="'
                + PURPLE + '">&lt;/&gt;</text>'
                + '<path d="M30 44l3-8l12-12l5 5l-12 12z" fill="' + YELLOW + '" stroke="#2b2b2b" stroke-width="1.5"/>',
    "tarnwickdoc": big_page(7, 3, 34, 42, 12)
                   + '<rect x="8" y="4" width="21" height="6" fill="' + BLUE + '"/>'
                   + '<text x="24" y="33" font-family="sans-serif" font-size="16" font-weight="bold" text-anchor="middle" fill="'
                   + PURPLE + '">&lt;&gt;</text>',
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".svg"):
            os.remove(os.path.join(OUT, old))
    for name, body in sorted(ICONS.items()):
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">'
               + body + "</svg>\n")
        with open(os.path.join(OUT, name + ".svg"), "w", newline="\n") as f:
            f.write(svg)
    for name, body in sorted(PROGRAM_ICONS.items()):
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">'
               + body + "</svg>\n")
        with open(os.path.join(OUT, name + ".svg"), "w", newline="\n") as f:
            f.write(svg)
    with open(os.path.join(OUT, "icons.qrc"), "w", newline="\n") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/icons">\n')
        for name in sorted({**ICONS, **PROGRAM_ICONS}):
            f.write(f'    <file>{name}.svg</file>\n')
        f.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
