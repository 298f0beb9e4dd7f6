#!/usr/bin/env python3
"""Writes the grid page that the frame benchmark loads: grid_page.py CARDS OUT.

The page is 1920x1080 and holds CARDS cards of four elements each; the first 500 fill the screen.
#probe is the count of the first card; class "compact" on #grid resizes every card, and class "pulse"
animates the opacity and transform of every card.
"""
import sys
from pathlib import Path

# Rules apply class by class, in the order of the element's class attribute, so a rule of `.card` loses to one of
# the rarity that follows it there: the hover is written for each rarity.
STYLE = """\
body { display: flex; flex-direction: column; box-sizing: border-box; width: 1920px; height: 1080px;
  margin: 0; background-color: #10141c; color: #e8e8e8; font-family: "DejaVu Sans"; font-size: 10px; }
.grid { display: flex; flex-direction: row; flex-wrap: wrap; align-content: flex-start;
  align-items: flex-start; box-sizing: border-box; width: 1920px; height: 1080px; overflow: hidden; }
.card { display: flex; flex-direction: column; align-items: center; flex-shrink: 0; box-sizing: border-box;
  width: 72px; height: 50px; margin: 2px; padding: 2px; background-color: #202838; }
.icon { display: flex; flex-direction: row; flex-shrink: 0; box-sizing: border-box; width: 18px; height: 18px;
  background-color: #888888; border: 1px solid #ffffff; }
.title { display: flex; flex-direction: row; flex-shrink: 0; box-sizing: border-box; width: 60px; height: 12px; }
.count { display: flex; flex-direction: row; flex-shrink: 0; box-sizing: border-box; width: 60px; height: 12px;
  color: #a0b0c0; }
.common { background-color: #283040; }
.rare { background-color: #203860; }
.epic { background-color: #402860; }
.legendary { background-color: #604818; }
.rare .title { color: #80b8ff; }
.epic .title { color: #d098ff; }
.legendary .title { color: #ffd060; }
.weapon { background-color: #c04040; }
.armour { background-color: #4060c0; }
.potion { background-color: #40a060; }
.card.selected .icon { border-color: #ffe000; }
.common:hover, .rare:hover, .epic:hover, .legendary:hover { background-color: #506080; }
.compact .card { width: 64px; height: 46px; }
.pulse .card { animation: pulse 1s linear infinite alternate; }
@keyframes pulse { from { opacity: 1; transform: scale(1); } to { opacity: 0.5; transform: scale(0.9); } }
"""
RARITIES = ("common", "rare", "epic", "legendary")
KINDS = ("weapon", "armour", "potion")


def card(index):
    classes = ["card", RARITIES[index % len(RARITIES)]] + (["selected"] if index % 50 == 0 else [])
    probe = ' id="probe"' if index == 0 else ""
    return (f'<div class="{" ".join(classes)}"><div class="icon {KINDS[index % len(KINDS)]}"></div>'
            f'<text class="title">Item {index}</text>'
            f'<text class="count"{probe}>x{index * 7 % 1000}</text></div>')


def main(arguments):
    if len(arguments) != 2 or not arguments[0].isdigit():
        sys.exit(__doc__)
    cards = "".join(card(index) for index in range(int(arguments[0])))
    Path(arguments[1]).write_text(f'<!DOCTYPE html>\n<html><head><style>\n{STYLE}</style></head>\n'
                                  f'<body><div class="grid" id="grid">{cards}</div></body></html>\n')


if __name__ == "__main__":
    main(sys.argv[1:])
