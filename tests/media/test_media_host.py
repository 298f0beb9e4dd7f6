"""What the video element shows (frames after a seek, two players side by side, the poster, and the placeholder
without the module), and players of sources that never answer. ORVANE_HOST names the host."""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "host"))

from clips import BLUE, LIME, RED, YELLOW, copy_host_without_module, make_media  # noqa: E402
from screenshot import Screenshot  # noqa: E402

HOST = os.environ["ORVANE_HOST"]
WHITE = (255, 255, 255)
# Colours come back through the encoder's YUV and its chroma subsampling.
TOLERANCE = 12


class Pictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temporary = tempfile.TemporaryDirectory()
        cls.folder = Path(cls.temporary.name)
        make_media(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.temporary.cleanup()

    def shoot(self, body, script="", host=HOST, log=None):
        """Runs the page until it logs "ready", and gives the last frame and the frame's commands."""
        page = self.folder / "page.html"
        page.write_text(f"<html><body style='margin:0;flex-direction:row'>{body}<script>{script}</script>"
                        "</body></html>", encoding="utf-8")
        result = subprocess.run([host, page, "--size", "200x100", "--seconds", "20", "--until", "ready",
                                 "--fixed-font", "--screenshot", "out.png", "--dump-frame", "frame.txt"],
                                cwd=self.folder, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("ready", result.stdout)
        if log is not None:
            log.append(result.stdout)
        return Screenshot(self.folder / "out.png"), (self.folder / "frame.txt").read_text(encoding="utf-8")

    def assert_colour(self, picture, point, colour):
        actual = picture[point]
        self.assertTrue(all(abs(a - b) <= TOLERANCE for a, b in zip(actual, colour)), f"{point}: {actual}")

    def test_a_seek_shows_the_frame_of_its_time(self):
        for position, colour in [(0, RED), (1500, LIME), (2500, BLUE), (1000, LIME)]:
            with self.subTest(position=position):
                picture, _ = self.shoot(
                    "<video id=v src=colours.mp4 preload=auto style='width:64px;height:48px'></video>",
                    "const v = document.getElementById('v');"
                    f"v.oncanplay = () => v.seek({position});"
                    "v.onseeked = () => setTimeout(() => console.log('ready'), 200);")
                self.assert_colour(picture, (32, 24), colour)
                self.assertEqual(picture[(100, 50)], WHITE)

    def test_two_players_show_their_own_frames(self):
        picture, _ = self.shoot(
            "<video id=a src=colours.mp4 preload=auto style='width:64px;height:48px'></video>"
            "<video id=b src=yellow.mp4 preload=auto style='width:64px;height:48px'></video>",
            "let shown = 0; for (const id of ['a', 'b']) document.getElementById(id).onfirstframe ="
            " () => { if (++shown === 2) setTimeout(() => console.log('ready'), 200); };")
        self.assert_colour(picture, (32, 24), RED)
        self.assert_colour(picture, (96, 24), YELLOW)

    def test_a_canvas_draws_the_current_frame(self):
        picture, _ = self.shoot(
            "<video id=v src=yellow.mp4 preload=auto style='width:20px;height:20px'></video>"
            "<canvas id=c width=64 height=48 style='width:64px;height:48px'></canvas>",
            "const c = document.getElementById('c').getContext('2d');"
            "c.drawImage(document.getElementById('v'), 0, 0, 64, 48);"
            "document.getElementById('v').onfirstframe = () => {"
            " c.drawImage(document.getElementById('v'), 0, 0, 64, 48);"
            " setTimeout(() => console.log('ready'), 200); };")
        # Before the first frame nothing is drawn; afterwards the picture fills the canvas.
        self.assert_colour(picture, (20 + 32, 24), YELLOW)
        self.assert_colour(picture, (20 + 62, 46), YELLOW)

    def test_a_frame_keeps_its_proportions_unless_filled(self):
        # The 32 x 32 frame in a 64 x 48 box: contained, it leaves 8 pixels at either side.
        for fit, edge in [("", WHITE), ("object-fit=fill", YELLOW)]:
            with self.subTest(fit=fit):
                picture, _ = self.shoot(
                    f"<video id=v src=yellow.mp4 preload=auto {fit} style='width:64px;height:48px'></video>",
                    "document.getElementById('v').onfirstframe = () => setTimeout(() => console.log('ready'), 200);")
                self.assert_colour(picture, (32, 24), YELLOW)
                self.assert_colour(picture, (3, 24), edge)

    def test_the_poster_fills_the_box_while_no_player_runs(self):
        # A height of auto asks for the poster without being told its size.
        for style in ["width:64px;height:48px", "width:64px;min-height:48px"]:
            with self.subTest(style=style):
                picture, frame = self.shoot(f"<video poster=poster.png style='{style}'></video>",
                                            "setTimeout(() => console.log('ready'), 300);")
                self.assertRegex(frame, r"image .* source=\(0 0 8 8\)")
                self.assert_colour(picture, (2, 2), BLUE)
                self.assert_colour(picture, (61, 45), BLUE)
                self.assertEqual(picture[(70, 24)], WHITE)

    def test_without_the_module_a_placeholder_is_drawn(self):
        host = copy_host_without_module(HOST, tempfile.mkdtemp(dir=self.folder))
        picture, frame = self.shoot(
            "<video src=colours.mp4 poster=poster.png style='width:200px;height:100px;background-color:red'></video>",
            "setTimeout(() => console.log('ready'), 300);", host=host)
        self.assertIn('text "未编译视频库"', frame)
        self.assertIn("color=#0000ffff", frame)
        # The text lies over the background; the poster is not drawn.
        self.assert_colour(picture, (199, 99), RED)
        self.assertIn(BLUE, {picture[(x, y)] for x in range(200) for y in range(0, 100, 5)})


    def test_the_module_may_have_its_second_name(self):
        host = copy_host_without_module(HOST, tempfile.mkdtemp(dir=self.folder))
        shutil.copy2(Path(HOST).parent / "OrvVideo.so", host.parent / "videoplayer.so")
        log = []
        picture, _ = self.shoot(
            "<video id=v src=yellow.mp4 preload=auto style='width:64px;height:48px'></video>",
            "document.getElementById('v').onfirstframe = () => setTimeout(() => console.log('ready'), 200);",
            host=host, log=log)
        self.assert_colour(picture, (32, 24), YELLOW)
        self.assertIn(f"getCurrentModulePath videoPath:{host.parent}/videoplayer.dll", log[0])


class Streams(unittest.TestCase):
    def run_video(self, folder, source, script, until):
        """Plays `source` in a video that the page adds, and runs the page until it logs `until`, which
        `script` does. Gives what the host printed."""
        page = Path(folder) / "page.html"
        page.write_text("<html><body><script>"
                        f"const v = document.createElement('video'); v.src = '{source}'; v.autoPlay = true;"
                        f"{script} document.body.appendChild(v);"
                        "</script></body></html>", encoding="utf-8")
        result = subprocess.run([HOST, page, "--seconds", "30", "--until", until], cwd=folder,
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(until, result.stdout)
        return result.stdout

    def test_a_stop_ends_a_source_that_never_answers(self):
        with tempfile.TemporaryDirectory() as folder, socket.socket() as server:
            # Connections are taken by the system and then left without an answer.
            server.bind(("127.0.0.1", 0))
            server.listen(4)
            self.run_video(folder, f"http://127.0.0.1:{server.getsockname()[1]}/clip.mp4",
                           "v.onloadstart = () => setTimeout(() => { v.stop(); console.log('stopped'); }, 300);",
                           "stopped")

    def test_a_source_that_never_opens_holds_neither_a_new_source_nor_the_exit(self):
        # Opening a named pipe blocks until something writes to it. The pipe itself is refused as a source; a
        # playlist of it gets past that, and its player is left to itself once a stop has waited long enough.
        for source, event in [("pipe.ts", "error Not a regular file"), ("list.m3u8", None)]:
            with self.subTest(source=source), tempfile.TemporaryDirectory() as folder:
                os.mkfifo(Path(folder) / "pipe.ts")
                (Path(folder) / "list.m3u8").write_text(
                    "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\npipe.ts\n#EXT-X-ENDLIST\n")
                log = self.run_video(folder, source,
                                     "v.onerror = () => console.log('error ' + v.error.message);"
                                     "v.onloadstart = () => setTimeout(() => { v.src = 'other.mp4';"
                                     " document.body.removeChild(v); console.log('released'); }, 300);",
                                     "released")
                if event:
                    self.assertIn(event, log)

    def test_stuck_players_stopped_together_share_one_wait_and_are_capped(self):
        # Sixteen players stuck in the open of a pipe get a new source in one script. Each stop waiting its own
        # quarter of a second held that script for four seconds; the stops share one wait instead. Once a few
        # stopped players are still stuck, new ones are refused rather than pile up threads.
        with tempfile.TemporaryDirectory() as folder:
            os.mkfifo(Path(folder) / "pipe.ts")
            (Path(folder) / "list.m3u8").write_text(
                "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\npipe.ts\n#EXT-X-ENDLIST\n")
            log = self.run_video(
                folder, "list.m3u8",
                "const all = [v]; for (let i = 1; i < 16; ++i) { const w = document.createElement('video');"
                " w.src = 'list.m3u8'; w.autoPlay = true; document.body.appendChild(w); all.push(w); }"
                "let loading = 0; for (const w of all) {"
                " w.onerror = () => console.log('error ' + w.error.message);"
                " w.onloadstart = () => { if (++loading === 16) setTimeout(() => {"
                "  const before = Date.now(); for (const x of all) x.src = 'other.mp4';"
                "  console.log('waited ' + (Date.now() - before));"
                "  setTimeout(() => console.log('released'), 500); }, 300); }; }",
                "released")
            waited = int(log.split("waited ")[1].split()[0])
            self.assertLess(waited, 16 * 250 // 2, log)
            self.assertIn("error No such file or directory", log)
            self.assertIn("error Too many players still ending", log)

if __name__ == "__main__":
    unittest.main()
