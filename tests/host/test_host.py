"""Tests of orvane-host as a program, and of the page-test runner. ORVANE_HOST names the program."""

import base64
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from screenshot import Screenshot

HOST = os.environ["ORVANE_HOST"]
ROOT = Path(__file__).resolve().parents[2]
WHITE, BLACK, RED, LIME, BLUE = (255, 255, 255), (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)


class HostTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)

    def page(self, body):
        path = self.folder / "page.html"
        path.write_text(f"<html><body style='width:100%;height:100%'>{body}</body></html>", encoding="utf-8")
        return path

    def run_host(self, *arguments, code=0, env=None):
        result = subprocess.run([HOST, *arguments], cwd=self.folder, capture_output=True, text=True, env=env)
        self.assertEqual(result.returncode, code, result.stdout + result.stderr)
        if code != 2:
            self.assertEqual(result.stderr, "")
        return result.stdout + result.stderr

    def picture(self, body, *options):
        self.log = self.run_host(self.page(body), "--size", "120x80", "--frames", "5", "--screenshot", "out.png",
                                 *options)
        return Screenshot(self.folder / "out.png")

    def assert_pixels(self, picture, expected):
        self.assertEqual({point: picture[point] for point in expected}, expected)


class CommandLine(HostTest):
    def test_bad_usage(self):
        self.assertIn("--screenshot", self.run_host("--help"))
        for arguments in ["", "a b", "a --nonsense", "a --size 10", "a --size 0x5", "a --frames", "a --frames -1",
                          "a --seconds nan", "a --frames 1 --seconds 1", "a --screenshot no/such/folder.png"]:
            with self.subTest(arguments):
                self.run_host(*arguments.split(), code=2)

    def test_a_bad_input_line_is_named(self):
        for line in ["jump", "move 1", "move 1 2 3", "move 1 x", "key 65 hyper", "touch lifted 1 2 3", "wait 0"]:
            with self.subTest(line):
                (self.folder / "bad.input").write_text(f"# A comment\n\nmove 1 2\n{line}\n")
                self.assertIn("bad.input, line 4: ", self.run_host("a", "--input", "bad.input", code=2))
        self.assertIn("cannot read", self.run_host("a", "--input", "missing.input", code=2))

    def test_input_makes_the_sample_react(self):
        (self.folder / "play.input").write_text("screenshot before.png\nmove 570 200\nscreenshot hover.png\n"
                                                "click 570 200\nclick 1010 648\n")
        log = self.run_host(ROOT / "samples/inventory/index.html", "--fixed-font", "--input", "play.input")
        self.assertIn('external_message {"action":"Equip","item":"Crown of Dusk"}', log)
        self.assertNotEqual((self.folder / "before.png").read_bytes(), (self.folder / "hover.png").read_bytes())

    def test_the_sample_made_of_components_reacts(self):
        (self.folder / "play.input").write_text("click 200 240\nwait 2\nclick 600 270\nwait 3\n")
        log = self.run_host(ROOT / "samples/quests/index.html", "--fixed-font", "--input", "play.input")
        self.assertNotRegex(log, r"\[(warning|error)\]")
        self.assertRegex(log, r"quests finished: 1\n(.*\n)*.*quests finished: 2")

    def test_the_minimap_sample_draws_and_takes_a_waypoint(self):
        (self.folder / "play.input").write_text("wait 10\nclick 500 200\nwait 5\nscreenshot map.png\n")
        log = self.run_host(ROOT / "samples/minimap/index.html", "--size", "640x360", "--input", "play.input")
        self.assertNotRegex(log, r"\[(warning|error)\]")
        self.assertIn("waypoint 134 142", log)
        picture = Screenshot(self.folder / "map.png")
        ring, lake, ground = picture[507, 200], picture[556, 128], picture[486, 100]
        self.assertTrue(ring[0] > 200 and ring[1] < 140, ring)
        self.assertTrue(lake[2] > lake[0] + 60 and lake[2] > lake[1], lake)
        self.assertTrue(ground[1] > ground[0] + 30 and ground[1] > ground[2] + 30, ground)

    def test_failures_exit_with_one(self):
        self.assertIn("load failed with code 404", self.run_host("missing.html", code=1))
        self.assertIn("[jserr] Error: broken", self.run_host(self.page("<script>throw Error('broken')</script>"), code=1))

    def test_log_and_dump(self):
        self.page("<div id=a style='margin:5px;width:20px;background-color:red'>Hi</div><script>console.warn('w')</script>")
        self.assertIn("[warning] w\n", self.run_host("page.html", "--fixed-font", "--dump-frame", "frame.txt"))
        dump = (self.folder / "frame.txt").read_text()
        self.assertIn('rect id="a" matrix=(1 0 0 1 5 5) rect=(0 0 20 12) color=#ff0000ff', dump)
        self.assertRegex(dump, r'\n +text "Hi" .*box=\(0 0 12 12\)')

    def test_numbers_after_arabic_look_ahead_past_the_pieces_of_a_line(self):
        # The two fields differ only after the span, so their Arabic and numbers are drawn in the same order.
        field = '<text id={} style="width:200px;font-size:11px">\u0628\u0643\u0645 12 12 <span>12 world,</span>{}</text>'
        self.page(field.format("a", "12") + field.format("b", ""))
        self.run_host("page.html", "--fixed-font", "--frames", "10", "--dump-frame", "frame.txt")
        drawn = re.findall(r'text "([^"]*)" id="(\w)"', (self.folder / "frame.txt").read_text())
        first = {field: text for text, field in reversed(drawn)}
        self.assertEqual(first["a"], first["b"])
        self.assertTrue(first["a"].endswith(" "), first["a"])

    def test_the_sample_runs_cleanly(self):
        log = self.run_host(ROOT / "samples/inventory/index.html", "--dump-frame", "frame.txt")
        self.assertNotRegex(log, r"\[(warning|error)\]")
        self.assertIn('text "Twin Embers"', (self.folder / "frame.txt").read_text())


def gradient_grid(count, size=600):
    """A Lottie animation of `count` small squares that turn, each filled with a gradient of its own."""
    def fixed(value):
        return {"a": 0, "k": value}

    def square(i):
        x, y = i % 100 * 6 + 3, i // 100 * 6 + 3
        stops = [0, i * 37 % 256 / 255, i * 91 % 256 / 255, i * 53 % 256 / 255,
                 1, i * 13 % 256 / 255, i * 7 % 256 / 255, i * 171 % 256 / 255]
        return {"ty": "gr", "it": [
            {"ty": "rc", "d": 1, "s": fixed([5, 5]), "p": fixed([x, y]), "r": fixed(0)},
            {"ty": "gf", "t": 1, "r": 1, "o": fixed(100), "s": fixed([x - 2, y]), "e": fixed([x + 2, y]),
             "g": {"p": 2, "k": fixed(stops)}},
            {"ty": "tr", "p": fixed([0, 0]), "a": fixed([0, 0]), "s": fixed([100, 100]), "r": fixed(0), "o": fixed(100)}]}

    turn = {"a": 1, "k": [{"t": 0, "s": [0], "e": [360], "i": {"x": [1], "y": [1]}, "o": {"x": [0], "y": [0]}}, {"t": 60}]}
    layer = {"ty": 4, "ind": 1, "ip": 0, "op": 60, "st": 0, "sr": 1, "shapes": [square(i) for i in range(count)],
             "ks": {"o": fixed(100), "p": fixed([0, 0, 0]), "a": fixed([0, 0, 0]), "s": fixed([100, 100, 100]), "r": turn}}
    return {"v": "5.5.0", "fr": 30, "ip": 0, "op": 60, "w": size, "h": size, "layers": [layer]}


class Lottie(HostTest):
    def test_a_frame_under_way_when_the_game_quits_ends_with_it(self):
        # Each frame takes tens of milliseconds and fills rlottie's cache of gradients, so one is being drawn
        # when the host closes the engine. Freed memory is overwritten, which shows a use of what was freed.
        (self.folder / "grid.json").write_text(json.dumps(gradient_grid(6000)))
        self.page("<lottie src='grid.json' autoplay='true' loop='true' style='width:600px;height:600px'></lottie>")
        for run in range(5):
            with self.subTest(run):
                self.run_host("page.html", "--frames", "10", env={**os.environ, "MALLOC_PERTURB_": "165"})


class Pictures(HostTest):
    def test_images_gradients_and_slots(self):
        data = (ROOT / "tests/pages/images/data").as_uri()
        place = "position:absolute;width:32px;height:16px;"
        picture = self.picture(f"""
            <img src="{data}/quad.webp" style="{place}left:0;top:0">
            <div style="{place}left:40px;top:0;width:64px;background-image:url({data}/quad.gif)"></div>
            <lottie src="{data}/jump.json" style="{place}left:0;top:20px"></lottie>
            <div style="{place}left:40px;top:20px;background-image:linear-gradient(90deg,red 20%,blue 80%)"></div>
            <div style="{place}left:80px;top:20px;background-image:linear-gradient(red 20%,blue 80%)"></div>
            <orvslot src="a" style="{place}left:0;top:40px"></orvslot>""", "--fixed-font", "--frames", "10")
        self.assert_pixels(picture, {
            (4, 4): RED, (28, 4): LIME, (4, 12): BLUE, (76, 4): RED, (100, 4): LIME, (24, 28): WHITE,
            (42, 28): RED, (69, 28): BLUE, (96, 21): RED, (96, 34): BLUE, (24, 48): (200, 210, 230), (7, 50): (40, 50, 80)})
        self.assertIn(picture[8, 28], [(255, 127, 127), (255, 128, 128)])

    def test_written_values(self):
        data = (ROOT / "tests/pages/images/data").as_uri()
        place = "position:absolute;width:40px;height:16px;"
        picture = self.picture(f"""
            <div style="{place}left:0;top:0;background-image:linear-gradient(to right, red, blue)"></div>
            <div style="{place}left:0;top:20px;
                        background-image:linear-gradient(90deg, red, blue), linear-gradient(90deg, lime, lime)"></div>
            <div style="{place}left:50px;top:0;width:32px;background-image:url( {data}/quad.png )"></div>
            <div style="{place}left:60px;top:40px;width:20px;height:20px;background-color:lime;
                        transform:scale(0.5);transform-origin:right bottom"></div>
            <div style="{place}left:90px;top:40px;width:10px;height:10px;background-color:blue;
                        font-size:10px;transform:translateY(2em)"></div>""", "--fixed-font")
        self.assert_pixels(picture, {
            (54, 4): RED, (78, 4): LIME, (54, 12): BLUE, (62, 42): WHITE, (77, 57): LIME, (95, 45): WHITE,
            (95, 65): BLUE})
        for y in (4, 28):
            left, right = picture[1, y], picture[38, y]
            self.assertTrue(left[0] > 230 and left[2] < 25 and right[0] < 25 and right[2] > 230, (y, left, right))
            self.assertEqual(picture[1, y], picture[1, y + 6], "the colour changes across, not down")

    def test_nested_transforms_and_clips(self):
        picture = self.picture("""
            <div style="margin:10px;width:40px;height:40px;overflow:hidden;-orvane-render-layer:composite">
              <div style="margin:20px;width:90px;height:90px;background-color:red"></div></div>
            <div style="position:absolute;left:70px;top:10px;width:40px;height:40px;transform:rotate(90deg)">
              <div style="width:10px;height:10px;background-color:blue"></div></div>
            <div style="transform:scale(0);overflow:hidden"><div>singular</div></div>
            <div style="position:absolute;left:0px;top:70px;width:10px;height:10px;background-color:lime"></div>""")
        self.assert_pixels(picture, {(29, 35): WHITE, (35, 29): WHITE, (30, 30): RED, (49, 49): RED, (50, 49): WHITE,
                                     (49, 50): WHITE, (105, 15): BLUE, (75, 15): WHITE, (75, 45): WHITE, (5, 75): LIME})

    def test_borders_radii_and_shadows(self):
        picture = self.picture("""
            <div style="margin:10px;width:40px;height:40px;border:6px solid red;border-top-color:blue;
                        border-left-style:double;border-bottom-right-radius:16px"></div>
            <div style="position:absolute;left:70px;top:10px;width:40px;height:20px;background-color:lime;
                        box-shadow:0px 34px 6px 0px black"></div>""")
        self.assert_pixels(picture, {(30, 12): BLUE, (47, 25): RED, (30, 30): WHITE, (10, 30): RED, (12, 30): WHITE,
                                     (49, 49): WHITE, (10, 48): RED, (90, 20): LIME, (90, 54): BLACK, (90, 78): WHITE})
        self.assertTrue(90 < picture[90, 64][0] < 190, "the shadow's edge is half dark")

    def test_canvas(self):
        data = (ROOT / "tests/pages/images/data").as_uri()
        script = """
            const g = document.getElementById("c").getContext("2d");
            const gradient = (made, stops) => {
                for (const [offset, color] of stops) made.addColorStop(offset, color);
                return made;
            };
            document.getElementById("i").onload = (event) => {
                g.fillStyle = "red"; g.fillRect(4, 4, 16, 16);
                g.beginPath(); g.moveTo(24, 4); g.lineTo(56, 4); g.lineTo(40, 12); g.lineTo(56, 20); g.lineTo(24, 20);
                g.fillStyle = "lime"; g.fill();
                g.strokeStyle = "blue"; g.lineWidth = 4; g.beginPath(); g.moveTo(60, 12); g.lineTo(116, 12); g.stroke();
                g.fillStyle = gradient(g.createLinearGradient(4, 0, 34, 0), [[0, "red"], [1, "blue"]]);
                g.fillRect(4, 24, 30, 16);
                g.fillStyle = gradient(g.createRadialGradient(50, 32, 0, 50, 32, 10), [[0, "yellow"], [1, "black"]]);
                g.fillRect(40, 24, 20, 16);
                g.fillStyle = gradient(g.createConicGradient(0, 75, 32), [[0, "red"], [0.5, "lime"], [1, "red"]]);
                g.fillRect(64, 24, 22, 16);
                g.drawImage(event.target, 88, 24);
                g.fillStyle = "black"; g.font = "20px serif"; g.fillText("ab", 4, 64);
                g.fillStyle = "lime"; g.save(); g.fillStyle = "red"; g.restore(); g.fillRect(40, 56, 8, 8);
                g.fillStyle = "black"; g.fillRect(56, 56, 16, 16); g.clearRect(60, 60, 8, 8);
                g.fillStyle = "rgba(0, 0, 0, 0)"; g.globalAlpha = 0.5;
                g.fillStyle = gradient(g.createLinearGradient(0, 0, 1, 0), [[0, "blue"]]); g.fillRect(100, 60, 16, 16);
                g.globalAlpha = 1;
                g.fillStyle = "blue"; g.setTransform(1, 0, 0, 1, NaN, 0); g.arc(0, 0, Infinity, NaN, 1); g.restore();
                for (const [width, height] of [[100000, 100000], [0, 10]]) {
                    const other = document.body.appendChild(document.createElement("canvas"));
                    other.style.cssText = "position:absolute;left:0;top:0;width:1px;height:1px";
                    Object.assign(other, {width, height}).getContext("2d").fillRect(0, 0, 10, 10);
                }
                let frames = 0;
                const later = () => ++frames < 4 ? requestAnimationFrame(later) : console.log(g.canvas.toDataURL());
                requestAnimationFrame(later);
            };"""
        picture = self.picture(f"""<div style="position:absolute;left:0;top:0">
            <canvas id="c" width="120" height="80"></canvas></div>
            <img id="i" src="{data}/quad.png" style="position:absolute;left:0;top:0;visibility:hidden">
            <script>{script}</script>""", "--fixed-font", "--frames", "600", "--until", "data:image/png;base64,")
        expected = {(10, 10): RED, (28, 10): LIME, (52, 10): WHITE, (80, 12): BLUE, (80, 17): WHITE,
                    (5, 32): RED, (33, 32): BLUE, (50, 32): (255, 255, 0), (59, 24): BLACK, (84, 32): RED,
                    (66, 32): LIME, (92, 28): RED, (116, 28): LIME, (92, 36): BLUE, (8, 58): BLACK,
                    (16, 58): BLACK, (30, 58): WHITE, (44, 60): LIME, (58, 58): BLACK, (64, 64): WHITE}
        near = {point: color for point, color in expected.items()
                if all(abs(a - b) <= 24 for a, b in zip(picture[point], color))}
        self.assertEqual({point: picture[point] for point in expected if point not in near},
                         {point: color for point, color in expected.items() if point not in near}, self.log)
        self.assertTrue(100 < picture[19, 32][0] < 155 and 100 < picture[19, 32][2] < 155, "half way")
        self.assertTrue(all(abs(a - b) <= 2 for a, b in zip(picture[108, 68], (127, 127, 255))), "faded by the global alpha")

        url = next(line for line in self.log.splitlines() if "data:image/png;base64," in line)
        (self.folder / "url.png").write_bytes(base64.b64decode(url.split("base64,")[1]))
        decoded = Screenshot(self.folder / "url.png")
        self.assertEqual((decoded.width, decoded.height, decoded[64, 64]), (120, 80, (0, 0, 0, 0)))
        for point in expected:
            if picture[point] != WHITE:
                self.assertEqual(decoded[point], (*picture[point], 255), point)

    def test_fixed_font_text(self):
        picture = self.picture('<div style="margin:10px;font-size:20px;color:blue">a b</div>', "--fixed-font")
        self.assert_pixels(picture, {(10, 10): BLUE, (19, 29): BLUE, (25, 20): WHITE, (35, 20): BLUE, (35, 30): WHITE})

    def test_other_scripts_fall_back_to_fonts_that_have_them(self):
        def ink(character):
            return self.picture(f'<div style="font-size:40px">{character}</div>').rows

        # A font that lacks two characters draws the same box for both.
        for first, second in ["中文", "بح", "ကဂ"]:
            with self.subTest(first):
                self.assertTrue(ink(first) != ink(second))


class PageRunner(HostTest):
    def test_verdicts(self):
        passing = "test('t', async () => { await frames(2); assertEqual([1, {a: 2}], [1, {a: 2}]); });"
        cases = {
            passing: None,
            passing + "expectLog('boom'); throw Error('boom');": None,
            passing + "console.warn('surprise');": "unannounced warning: surprise",
            passing + "expectLog('absent');": "never logged: absent",
            "": "has no tests",
            "test('t', () => assertEqual([1, {a: 2}], [1, {a: 3}], 'deep'));": "deep: expected [1, {a: 3}]",
            "test('t', () => assertEqual(document.body, document.body.parentNode));": "FAILED t",
            "test('t', () => assertNear(NaN, 0, 1));": "FAILED t",
            "test('t', () => assertThrows(() => {}));": "nothing was thrown",
            "test('t', () => new Promise(() => {}));": "did not finish",
        }
        for script, problem in cases.items():
            with self.subTest(script):
                page = self.page(f"<script src='{ROOT}/tests/pages/harness.js'></script><script>{script}</script>")
                command = [sys.executable, ROOT / "tests/pages/run_page.py", HOST, page, "--frames", "30"]
                result = subprocess.run(command, capture_output=True, text=True)
                self.assertEqual(result.returncode, 1 if problem else 0, result.stdout + result.stderr)
                self.assertIn(problem or "passed t", result.stdout)


if __name__ == "__main__":
    unittest.main()
