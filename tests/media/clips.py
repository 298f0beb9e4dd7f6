"""The media that the tests play, made by ffmpeg, an encoder of its own, so that what they show is known."""

import shutil
import subprocess
from pathlib import Path

RED, LIME, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)


def colour_run(name, size, seconds_per_colour):
    """A clip of 10 frames a second that shows each colour in turn, with key frames twice a second."""
    inputs, labels = [], ""
    for index, colour in enumerate(seconds_per_colour):
        inputs += ["-f", "lavfi", "-i", f"color=c={colour}:s={size}:r=10:d={seconds_per_colour[colour]}"]
        labels += f"[{index}]"
    graph = f"{labels}concat=n={len(seconds_per_colour)}:v=1:a=0"
    return inputs + ["-filter_complex", graph, "-c:v", "mpeg4", "-q:v", "2", "-g", "5", "-pix_fmt", "yuv420p",
                     name]


MEDIA = [
    # 3 s: a second each of red, lime and blue.
    colour_run("colours.mp4", "64x48", {"red": 1, "lime": 1, "blue": 1}),
    # 0.5 s of yellow, at another size.
    colour_run("yellow.mp4", "32x32", {"yellow": 0.5}),
    # Tones of 1.5 s and 0.75 s.
    ["-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", "-c:a", "pcm_s16le", "tone.wav"],
    ["-f", "lavfi", "-i", "sine=frequency=880:duration=0.75", "-c:a", "pcm_s16le", "short.wav"],
    # An image for posters.
    ["-f", "lavfi", "-i", "color=c=blue:s=8x8", "-frames:v", "1", "poster.png"],
]


def make_media(folder):
    folder = Path(folder)
    for arguments in MEDIA:
        subprocess.run(["ffmpeg", "-v", "error", "-y", *arguments], cwd=folder, check=True)
    # The start of a real clip whose index never comes: no player can open it.
    (folder / "corrupt.mp4").write_bytes((folder / "colours.mp4").read_bytes()[:64] + bytes(range(256)) * 8)


def copy_host_without_module(host, folder):
    """A copy of the host beside copies of the plug-in and the page compiler, and no video module."""
    bin_folder = Path(folder) / "bin"
    bin_folder.mkdir()
    host = Path(host)
    for file in [host, host.parent / "libOrvane_Unity.so", host.parent / "ofbs"]:
        shutil.copy2(file, bin_folder)
    return bin_folder / host.name
