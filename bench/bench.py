#!/usr/bin/env python3
"""Times glyphora against its peers on the same pictures, interleaved.

Every round runs each command once per input, in turn, so that whatever else
the machine is doing weighs on all of them alike; the table gives medians over
the rounds. Wall time is measured around each process and its peak memory is
GNU time's figure for that one command. JPEG inputs are also given as a
ratio to a full djpeg decode of the same file in the same rounds, a reference
that does not depend on how fast this machine is.

    bench.py GLYPHORA WORK_DIR [--rounds N] [--only NAME,...]

First, the run of several pictures: 40 JPEGs of 1920 x 1080 in one run at
-j 1 and at -j 2, pinned to two processors, interleaved ("--only jobs" for
that alone).
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import time
import zlib

WIDTH = 160
# Colour and the formats, timed against the plain text on the big JPEG: the
# option that makes each, and the name it has in the table.
FORMATS = {
    "colour, 24-bit": ["--color=full"],
    "colour, 256": ["--color=256"],
    "HTML": ["-f", "html"],
    "HTML in colour": ["-f", "html", "--color"],
    "SVG in colour": ["-f", "svg", "--color"],
    "PNG in colour": ["-f", "png", "--color"],
}
FORMATS_INPUT = "6000x4000 JPEG q90"
# The font whose first measurement (--font with an empty cache) is timed.
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"


def convert(*args):
    # ImageMagick's own name first: a "convert" earlier on PATH may be
    # something else.
    tool = shutil.which("convert-im6.q16") or "/usr/bin/convert"
    subprocess.run([tool, *args], check=True)


def scene(path, width, height):
    """A generated photograph-like scene (smooth gradients with fine noise:
    it compresses like a photo), made once."""
    if not os.path.exists(path):
        convert("-size", f"{width}x{height}", "plasma:fractal", "-seed", "7",
                "-blur", "0x1", "+noise", "Gaussian", path)
    return path


def jpeg(source):
    return lambda path: subprocess.run(["cjpeg", "-quality", "90", "-outfile", path, source], check=True)


def ppm_rows(path):
    """The rows of a binary 8-bit PPM, and its width and height."""
    with open(path, "rb") as ppm:
        fields = []
        while len(fields) < 4:
            line = ppm.readline()
            fields += line.split(b"#")[0].split()
        width, height = int(fields[1]), int(fields[2])
        data = ppm.read(width * height * 3)
    return width, height, [data[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def write_png(path, width, height, row_at, interlaced):
    """An 8-bit RGB PNG of row_at(y), written here (ImageMagick's pixel cache
    is too small for 8192 x 8192 under Debian's policy): each row unfiltered,
    deflated at zlib's default level, interlaced through Adam7's passes or
    not."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    compressor = zlib.compressobj(6)
    data = []
    for x0, y0, dx, dy in (passes if interlaced else [(0, 0, 1, 1)]):
        if x0 >= width or y0 >= height:
            continue
        for y in range(y0, height, dy):
            row = row_at(y)
            if dx == 1:
                pixels = row
            else:
                pixels = bytearray(len(range(x0, width, dx)) * 3)
                for channel in range(3):
                    pixels[channel::3] = row[x0 * 3 + channel::dx * 3]
            data.append(compressor.compress(b"\0" + bytes(pixels)))
    data.append(compressor.flush())

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1 if interlaced else 0)))
        idat = b"".join(data)
        for at in range(0, len(idat), 1 << 20):
            out.write(chunk(b"IDAT", idat[at:at + (1 << 20)]))
        out.write(chunk(b"IEND", b""))


def big_png(work, interlaced):
    """The 8192 x 8192 PNG of the table (also converted in the web page): four
    4096 x 4096 scenes side by side, each of its own seed."""
    name = "png-8192x8192-interlaced.png" if interlaced else "png-8192x8192.png"
    path = os.path.join(work, name)
    if not os.path.exists(path):
        tiles = []
        for seed in (7, 8, 9, 10):
            tile = os.path.join(work, f"scene-4096x4096-{seed}.ppm")
            if not os.path.exists(tile):
                convert("-size", "4096x4096", "plasma:fractal", "-seed", str(seed), "-blur", "0x1",
                        "+noise", "Gaussian", "-depth", "8", tile)
            tiles.append(ppm_rows(tile)[2])
        write_png(path + ".part", 8192, 8192,
                  lambda y: tiles[2 * (y // 4096)][y % 4096] + tiles[2 * (y // 4096) + 1][y % 4096], interlaced)
        os.replace(path + ".part", path)
    return path


def made(work, file_name, make):
    path = os.path.join(work, file_name)
    if not os.path.exists(path):
        make(path)
    return path


def big_jpeg(work):
    """The 6000 x 4000 JPEG of the table (also timed in the web page)."""
    big = scene(os.path.join(work, "scene-6000x4000.ppm"), 6000, 4000)
    return made(work, "jpg-6000x4000.jpg", jpeg(big))


def progressive_jpeg(source):
    return lambda path: subprocess.run(["cjpeg", "-quality", "90", "-progressive", "-outfile", path, source],
                                       check=True)
def with_exif_orientation(source, orientation):
    """The JPEG with an Exif block (an APP1 segment after its start marker)
    saying to show it turned: a phone's photograph stored sideways."""
    def make(path):
        tiff = b"MM\x00\x2a" + struct.pack(">IH", 8, 1)
        tiff += struct.pack(">HHIHHI", 0x0112, 3, 1, orientation, 0, 0)
        payload = b"Exif\x00\x00" + tiff
        with open(source, "rb") as plain:
            jpeg = plain.read()
        with open(path, "wb") as turned:
            turned.write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + jpeg[2:])
    return make


def make_inputs(work, sample):
    """The pictures of the table, made once from generated scenes."""
    hd = scene(os.path.join(work, "scene-1920x1080.ppm"), 1920, 1080)
    # Stretched from the 6000 x 4000 scene: ImageMagick's default limits
    # refuse to draw a plasma this large.
    big_scene = scene(os.path.join(work, "scene-6000x4000.ppm"), 6000, 4000)
    square = made(work, "scene-8192x8192.ppm", lambda path: convert(big_scene, "-resize", "8192x8192!", path))
    return {
        "6000x4000 JPEG q90": big_jpeg(work),
        # Progressive, as many web sites serve photos: the default mode and
        # --fine read them from their DC coefficients alone.
        "6000x4000 progressive JPEG": made(work, "jpg-6000x4000-progressive.jpg",
                                           progressive_jpeg(big_scene)),
        "8192x8192 progressive JPEG": made(work, "jpg-8192x8192-progressive.jpg", progressive_jpeg(square)),
        "6000x4000 JPEG q90 turned (Exif 6)": made(work, "jpg-6000x4000-exif6.jpg",
                                                   with_exif_orientation(big_jpeg(work), 6)),
        "1920x1080 JPEG": made(work, "jpg-1920x1080.jpg", jpeg(hd)),
        "1920x1080 GIF": made(work, "gif-1920x1080.gif", lambda path: convert(hd, path)),
        "1920x1080 24-bit BMP": made(work, "bmp-1920x1080.bmp",
                                     lambda path: convert(hd, "-type", "TrueColor", "BMP3:" + path)),
        "60x56 sample": sample,
        "8192x8192 PNG": big_png(work, interlaced=False),
        "8192x8192 PNG interlaced": big_png(work, interlaced=True),
    }


def commands_for(name, path, glyphora):
    """Each tool's command for one input, or None where it cannot read it."""
    is_jpeg = path.endswith(".jpg")
    tools = {
        "glyphora": [glyphora, "-w", str(WIDTH), path],
        "glyphora --fine": [glyphora, "--fine", "-w", str(WIDTH), path],
        "jp2a": ["jp2a", f"--width={WIDTH}", path] if is_jpeg else None,
        "chafa": ["chafa", "--format=symbols", f"--size={WIDTH}x", "--animate=off", path],
        "img2txt": ["img2txt", "-W", str(WIDTH), path],
    }
    if is_jpeg:
        tools["djpeg"] = ["djpeg", "-outfile", os.devnull, path]
    if "progressive" in name:
        tools["djpeg -scale 1/8"] = ["djpeg", "-scale", "1/8", "-outfile", os.devnull, path]
    if name == FORMATS_INPUT:
        for format_name, options in FORMATS.items():
            tools[format_name] = [glyphora, "-w", str(WIDTH), *options, path]
    if name == "60x56 sample":
        tools["empty process"] = ["/bin/true"]
        tools["jp2a"] = None
        # A font measured afresh each time (its cache emptied first), and read
        # from the cache.
        cache = os.path.join(os.path.dirname(os.path.abspath(glyphora)), "bench-font-cache")
        font_run = f"env XDG_CACHE_HOME={cache} {glyphora} --font {FONT} -w {WIDTH} {path}"
        tools["--font, first"] = ["sh", "-c", f"rm -rf {cache} && exec {font_run}"]
        tools["--font, cached"] = ["sh", "-c", f"exec {font_run}"]
    return {tool: command for tool, command in tools.items() if command}


def run_once(command, memory_file):
    """Wall seconds, peak resident kilobytes and processor seconds (user and
    system) of one run. GNU time starts the command from its own small
    process, so the peak is the command's and not that of a copy of this
    script; the processor time is that of GNU time and the command together,
    from the kernel's account of the finished process (GNU time itself prints
    it to a hundredth of a second only). Processor time shows less of what
    other work on a shared machine does to the wall time."""
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", memory_file, *command],
                                   stdout=sink, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{command} failed with status {process.returncode}")
    with open(memory_file) as report:
        return elapsed, int(report.read().split()[-1]), usage.ru_utime + usage.ru_stime


def measure(inputs, glyphora, rounds, work):
    memory_file = os.path.join(work, "peak-memory.txt")
    samples = {}  # (input, tool) -> [(seconds, kb, processor seconds)]
    plan = [(name, tool, command)
            for name, path in inputs.items()
            for tool, command in commands_for(name, path, glyphora).items()]
    for name, tool, command in plan:  # warm the page cache once
        run_once(command, memory_file)
    for round_number in range(rounds):
        order = plan if round_number % 2 == 0 else list(reversed(plan))
        for name, tool, command in order:
            samples.setdefault((name, tool), []).append(run_once(command, memory_file))
    return samples


def median_time(values):
    return statistics.median(seconds for seconds, _, _ in values)


def median_processor_time(values):
    return statistics.median(processor for _, _, processor in values)


def median_memory_mb(values):
    return statistics.median(kb for _, kb, _ in values) / 1024


def report(samples, inputs, rounds):
    tools = ["glyphora", "glyphora --fine", "jp2a", "chafa", "img2txt"]
    print(f"Medians of {rounds} interleaved rounds, {WIDTH} characters per line.")
    print("JPEG rows: time as a ratio to a full djpeg decode of the same file.")
    print("Wall time first, processor time (user and system) in brackets.")
    print()
    print("| input | " + " | ".join(tools) + " | glyphora vs fastest peer |")
    print("|---|" + "---|" * (len(tools) + 1))
    for name in inputs:
        reference = samples.get((name, "djpeg"))
        cells = []
        peer_times = []
        peer_processor_times = []
        for tool in tools:
            values = samples.get((name, tool))
            if not values:
                cells.append("cannot read" if name != "60x56 sample" else "–")
                continue
            seconds = median_time(values)
            processor = median_processor_time(values)
            if not tool.startswith("glyphora"):
                peer_times.append(seconds)
                peer_processor_times.append(processor)
            if reference:
                timing = (f"{seconds / median_time(reference):.2f}× djpeg "
                          f"({processor / median_processor_time(reference):.2f}×)")
            else:
                timing = f"{seconds * 1000:.1f} ms ({processor * 1000:.1f} ms)"
            cells.append(f"{timing}, {median_memory_mb(values):.1f} MB")
        glyphora_values = samples[(name, "glyphora")]
        glyphora_time = median_time(glyphora_values)
        versus = "–"
        if peer_times:
            versus = (f"{glyphora_time / min(peer_times):.2f}× "
                      f"({median_processor_time(glyphora_values) / min(peer_processor_times):.2f}×)")
        if name == "60x56 sample":
            empty_values = samples[(name, "empty process")]
            empty = median_time(empty_values)
            extra = median_processor_time(glyphora_values) - median_processor_time(empty_values)
            versus += (f"; empty process {empty * 1000:.1f} ms, glyphora +{(glyphora_time - empty) * 1000:.1f} ms"
                       f" (+{extra * 1000:.1f} ms)")
        print(f"| {name} | " + " | ".join(cells) + f" | {versus} |")
    print()
    print("| input | --fine vs default (wall, processor) |")
    print("|---|---|")
    for name in inputs:
        default, fine = samples[(name, "glyphora")], samples[(name, "glyphora --fine")]
        print(f"| {name} | {median_time(fine) / median_time(default):.2f}× "
              f"({median_processor_time(fine) / median_processor_time(default):.2f}×) |")
    first, cached = samples.get(("60x56 sample", "--font, first")), samples.get(("60x56 sample", "--font, cached"))
    if first and cached:
        print()
        print(f"--font {os.path.basename(FONT)} on the sample: {median_time(first) * 1000:.0f} ms when the font "
              f"is measured ({median_memory_mb(first):.1f} MB), {median_time(cached) * 1000:.0f} ms with its "
              f"palette from the cache (both include a shell that starts it).")


JOBS_PICTURES = 40
JOBS_PROCESSORS = "0,1"


def measure_jobs(work, glyphora, rounds):
    """Wall seconds of one run over JOBS_PICTURES JPEGs of 1920 x 1080 at -j 1
    and at -j 2, both pinned to the same two processors (taskset), in
    interleaved rounds: (seconds at -j 1, seconds at -j 2) a round."""
    hd = scene(os.path.join(work, "scene-1920x1080.ppm"), 1920, 1080)
    first = made(work, "jpg-1920x1080.jpg", jpeg(hd))
    folder = os.path.join(work, "jobs")
    os.makedirs(folder, exist_ok=True)
    pictures = []
    for i in range(JOBS_PICTURES):
        path = os.path.join(folder, f"{i:02d}.jpg")
        if not os.path.exists(path):
            shutil.copyfile(first, path)
        pictures.append(path)
    memory_file = os.path.join(work, "peak-memory.txt")
    def command(jobs):
        return ["taskset", "-c", JOBS_PROCESSORS, glyphora, "-q", "-w", str(WIDTH), "-j", str(jobs), *pictures]
    run_once(command(2), memory_file)  # warm the page cache
    rounds_seen = []
    for round_number in range(rounds):
        order = (1, 2) if round_number % 2 == 0 else (2, 1)
        times = {jobs: run_once(command(jobs), memory_file)[0] for jobs in order}
        rounds_seen.append((times[1], times[2]))
    return rounds_seen


def report_jobs(rounds_seen):
    one = statistics.median(t1 for t1, _ in rounds_seen)
    two = statistics.median(t2 for _, t2 in rounds_seen)
    ratio = statistics.median(t2 / t1 for t1, t2 in rounds_seen)
    print(f"{JOBS_PICTURES} JPEGs of 1920x1080 at {WIDTH} characters in one run, pinned to processors "
          f"{JOBS_PROCESSORS}, medians of {len(rounds_seen)} interleaved rounds; the goal is -j 2 at most 0.6x -j 1.")
    print()
    print("| run | wall time | vs -j 1 |")
    print("|---|---|---|")
    print(f"| -j 1 | {one * 1000:.0f} ms | 1.00× |")
    print(f"| -j 2 | {two * 1000:.0f} ms | {ratio:.2f}× (median of the rounds' ratios) |")


def output_size(command):
    """The bytes a command writes to standard output."""
    return len(subprocess.run(command, check=True, capture_output=True).stdout)


def report_formats(samples, inputs, glyphora):
    """Each format's time as a ratio to the plain text's, from the same rounds,
    and the size of what it writes against the plain text's."""
    if FORMATS_INPUT not in inputs:
        return
    path = inputs[FORMATS_INPUT]
    plain = samples[(FORMATS_INPUT, "glyphora")]
    plain_size = output_size([glyphora, "-w", str(WIDTH), path])
    print()
    print(f"Colour and formats on the {FORMATS_INPUT} at {WIDTH} characters, against the plain text "
          f"({median_time(plain) * 1000:.0f} ms, {plain_size:,} bytes); the goal is at most 1.3× its time.")
    print()
    print("| output | time vs plain (wall, processor) | size vs plain |")
    print("|---|---|---|")
    for format_name, options in FORMATS.items():
        values = samples[(FORMATS_INPUT, format_name)]
        size = output_size([glyphora, "-w", str(WIDTH), *options, path])
        print(f"| {format_name} | {median_time(values) / median_time(plain):.2f}× "
              f"({median_processor_time(values) / median_processor_time(plain):.2f}×) "
              f"| {size:,} bytes, {size / plain_size:.1f}× |")


def report_progressive(samples, inputs):
    """The progressive JPEGs against libjpeg's own 1/8 decode of the same
    files, from the same rounds."""
    names = [name for name in inputs if "progressive" in name]
    if not names:
        return
    print()
    print("| input | default vs djpeg -scale 1/8 (wall, processor) | --fine vs djpeg -scale 1/8 "
          "| peak memory: default, --fine, djpeg -scale 1/8 |")
    print("|---|---|---|---|")
    for name in names:
        eighth = samples[(name, "djpeg -scale 1/8")]

        def against_eighth(values):
            return (f"{median_time(values) / median_time(eighth):.2f}× "
                    f"({median_processor_time(values) / median_processor_time(eighth):.2f}×)")

        fine, default = samples[(name, "glyphora --fine")], samples[(name, "glyphora")]
        print(f"| {name} | {against_eighth(default)} | {against_eighth(fine)} "
              f"| {median_memory_mb(default):.1f} MB, {median_memory_mb(fine):.1f} MB, "
              f"{median_memory_mb(eighth):.1f} MB |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("glyphora")
    parser.add_argument("work")
    parser.add_argument("--sample", required=True)
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--only", help="comma-separated input names to run")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    wanted = args.only.split(",") if args.only else []
    if not wanted or "jobs" in wanted:
        report_jobs(measure_jobs(args.work, os.path.abspath(args.glyphora), args.rounds))
        print()
        if wanted:
            wanted.remove("jobs")
            if not wanted:
                return 0
    inputs = make_inputs(args.work, args.sample)
    if wanted:
        inputs = {name: path for name, path in inputs.items() if any(w in name for w in wanted)}
    samples = measure(inputs, os.path.abspath(args.glyphora), args.rounds, args.work)
    report(samples, inputs, args.rounds)
    report_formats(samples, inputs, os.path.abspath(args.glyphora))
    report_progressive(samples, inputs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
